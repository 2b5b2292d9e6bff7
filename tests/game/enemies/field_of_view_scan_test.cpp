// The scan: targets in reach, inside the angle and in plain sight, and
// targets whose shape crosses one of the cone's two edge rays.
#include "tests/game/enemies/field_of_view_fixture.h"

#include <string>
#include <vector>

namespace FovTests {
namespace {

using Engine::Vector3;

std::vector<std::string> Names(const std::vector<Engine::GameObject*>& objects) {
  std::vector<std::string> names;
  for (const Engine::GameObject* o : objects) names.push_back(o->name());
  return names;
}

struct Body {
  const char* name;
  Vector3 position;
  float radius;
};

struct Block {
  Vector3 centre, size;
};

struct ScanCase {
  const char* name;
  std::vector<Body> targets;  // on "EnemyRagdoll"
  std::vector<Block> walls;   // on "Obstacle"
  bool targetsBlockSight;     // "EnemyRagdoll" is one of the obstacle layers too
  std::vector<std::string> listed;
};

// The cone stands at eye height facing +z: 10 m reach, 25 degrees either side.
TEST_F(FovTest, AScanListsTargetsInReachInsideTheAngleAndInSight) {
  const ScanCase cases[] = {
      {"inside reach and angle, nothing between", {{"T", AtYaw(10, 5), 0.3f}}, {}, false, {"T"}},
      // 40 degrees off the axis; the shape spans asin(0.3 / 5) = 3.4 degrees
      // either side, far from the 25-degree edge ray.
      {"outside the angle", {{"T", AtYaw(40, 5), 0.3f}}, {}, false, {}},
      // 11 m away: the shape's nearest side is 10.7 m out.
      {"beyond the reach", {{"T", AtYaw(0, 11), 0.3f}}, {}, false, {}},
      {"behind a wall", {{"T", AtYaw(0, 6), 0.3f}}, {{{0, kEye, 3}, {2, 3, 0.2f}}}, false, {}},
      // 5 m ahead and 5 m up: 45 degrees above the facing, outside the angle.
      {"far above eye level", {{"T", {0, kEye + 5, 5}, 0.3f}}, {}, false, {}},
      // When targets are obstacles too, a target's own shape is what its ray
      // meets first: A is listed; B is behind the narrow wall, which covers
      // atan(0.3 / 2.9) = 5.9 degrees either side of the axis.
      {"targets on the obstacle layers",
       {{"A", AtYaw(-15, 6), 0.3f}, {"B", AtYaw(0, 6), 0.3f}},
       {{{0, kEye, 3}, {0.6f, 3, 0.2f}}},
       true,
       {"A"}},
      // Centres 27 degrees out, but shapes of radius 0.5 at 5 m reach over
      // the edge rays (they pass 5 sin 2 = 0.17 m from the centres): the left
      // edge ray finds L, then the right one finds R.
      {"shapes across both edge rays",
       {{"R", AtYaw(27, 5), 0.5f}, {"L", AtYaw(-27, 5), 0.5f}},
       {},
       false,
       {"L", "R"}},
      {"across an edge ray, with a wall on it in front",
       {{"R", AtYaw(27, 6), 0.5f}},
       {{AtYaw(25, 3), {0.6f, 3, 0.6f}}},
       false,
       {}},
      // The wall on the edge ray stands 3 m behind the target: it hides nothing.
      {"across an edge ray, with a wall on it behind",
       {{"R", AtYaw(27, 5), 0.5f}},
       {{AtYaw(25, 8), {0.6f, 3, 0.6f}}},
       false,
       {"R"}},
      // 24 degrees: inside the angle, and the right edge ray meets it too.
      {"inside the angle and across an edge ray: listed once", {{"T", AtYaw(24, 5), 0.5f}}, {}, false, {"T"}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScene();
    for (const Block& w : c.walls) Box("Wall", w.centre, w.size);
    for (const Body& t : c.targets) Target(t.name, t.position, t.radius);
    nlohmann::json fields = nlohmann::json::object();
    if (c.targetsBlockSight) fields["_obstacleMask"] = {"Obstacle", "EnemyRagdoll"};
    Tarnwick::FieldOfView* cone = Cone(fields);
    cone->FindVisibleTargets();
    EXPECT_EQ(Names(cone->VisibleTargets()), c.listed);
  }
}

TEST_F(FovTest, AnInactiveConeNeitherDrawsNorScansAndKeepsItsLastList) {
  Engine::GameObject* target = Target("T", AtYaw(0, 5), 0.3f);
  Tarnwick::FieldOfView* cone = Cone();
  cone->FindVisibleTargets();
  cone->DrawFieldOfView();
  ASSERT_EQ(Names(cone->VisibleTargets()), std::vector<std::string>{"T"});
  const uint32_t drawn = MeshOf(cone).version();

  Box("Wall", {0, kEye, 2.5f}, {2, 3, 0.2f});
  cone->gameObject()->SetActive(false);
  cone->FindVisibleTargets();
  cone->DrawFieldOfView();
  EXPECT_EQ(Names(cone->VisibleTargets()), std::vector<std::string>{"T"});
  EXPECT_EQ(MeshOf(cone).version(), drawn);

  cone->gameObject()->SetActive(true);
  cone->FindVisibleTargets();
  cone->DrawFieldOfView();
  EXPECT_TRUE(cone->VisibleTargets().empty()) << "the wall now hides " << target->name();
  EXPECT_NE(MeshOf(cone).version(), drawn);
}

TEST_F(FovTest, ATargetDestroyedAfterTheScanLeavesTheList) {
  Engine::GameObject* gone = Target("Gone", AtYaw(-10, 5), 0.3f);
  Target("Stays", AtYaw(10, 5), 0.3f);
  Tarnwick::FieldOfView* cone = Cone();
  cone->FindVisibleTargets();
  ASSERT_EQ(Names(cone->VisibleTargets()), (std::vector<std::string>{"Gone", "Stays"}));
  Engine::World::Get().Destroy(gone);
  Frame();  // destruction happens at the end of the frame
  EXPECT_EQ(Names(cone->VisibleTargets()), std::vector<std::string>{"Stays"});
}

TEST_F(FovTest, SetColorTweensTheConesOwnMaterialAndTheLatestCallWins) {
  const Engine::Color designed = material_->color();
  Tarnwick::FieldOfView* cone = Cone();
  Tarnwick::FieldOfView* other = Cone();
  ASSERT_EQ(cone->CurrentColor(), designed);

  const Engine::Color red{1, 0, 0, 0.6f};
  cone->SetColor(red, 0.3f);
  Seconds(0.15f);
  const Engine::Color halfway = cone->CurrentColor();
  EXPECT_NE(halfway, designed);
  EXPECT_NE(halfway, red);
  Seconds(0.15f);
  EXPECT_EQ(cone->CurrentColor(), red);
  EXPECT_EQ(other->CurrentColor(), designed) << "the other cone shares the material asset";
  EXPECT_EQ(material_->color(), designed);

  // A long change to blue, then a short one back to red before it ends:
  // red stays once both would have ended.
  const Engine::Color blue{0, 0, 1, 1};
  cone->SetColor(blue, 1);
  Seconds(0.2f);
  cone->SetColor(red, 0.2f);
  Seconds(1);
  EXPECT_EQ(cone->CurrentColor(), red);
}

}  // namespace
}  // namespace FovTests
