// The build from triangles and the queries over the placed meshes.
#include "tests/platform/navigation/nav_fixture.h"

#include <cmath>
#include <string>

using Engine::NavBuildSettings;
using Engine::NavMesh::CalculatePath;
using Engine::NavMesh::Raycast;
using Engine::NavMesh::SamplePosition;
using Engine::NavMeshHit;
using Engine::NavMeshPath;
using Engine::NavMeshPathStatus;
using Engine::Vector3;
using NavTest::Level;

namespace {

// Where a segment between two corners crosses the plane x = 0, if it does.
bool CrossesAt(Vector3 a, Vector3 b, float& z) {
  // A corner exactly on x = 0 counts as the positive side, so a path with a corner there is not
  // counted as crossing twice. Passing this check also means a.x and b.x differ, which keeps the
  // division below from being by zero.
  if ((a.x < 0) == (b.x < 0)) return false;
  // The share of the segment before the plane, applied to z: from (-1, z 6) to (3, z 8) it is 1/4,
  // which gives z = 6.5.
  z = a.z + (b.z - a.z) * (-a.x / (b.x - a.x));
  return true;
}

}  // namespace

TEST_F(NavigationTest, FloorEdgeKeepsTheAgentRadiusAway) {
  Place(Level().Floor(10, 10));
  NavMeshHit hit;
  // The nearest mesh point is straight below, so x is kept and the distance is the 0.3 of height.
  ASSERT_TRUE(SamplePosition({1, 0.3f, 2}, 1.0f, hit));
  EXPECT_NEAR(hit.position.x, 1, 1e-3);
  EXPECT_NEAR(hit.position.y, 0, 0.1);
  EXPECT_NEAR(hit.distance, 0.3f, 0.1);

  // This point is over the floor but in the 0.5 strip the agent radius takes off its edge, so the
  // answer moves in to 4.5.
  ASSERT_TRUE(SamplePosition({4.95f, 0, 0}, 1.0f, hit));
  EXPECT_NEAR(hit.position.x, 5 - 0.5f, NavTest::kCell);
  // The mesh ends 2.5 away, beyond the range of 1. The same hit was filled by the query before, so
  // the check after this shows that a miss clears it.
  EXPECT_FALSE(SamplePosition({7, 0, 0}, 1.0f, hit));
  EXPECT_FALSE(hit.hit);
}

TEST_F(NavigationTest, BadInputGivesAnErrorAndNoMesh) {
  const Level floor = Level().Floor(10, 10);
  const auto& v = floor.geometry.vertices;
  const auto& t = floor.geometry.triangles;
  // Changes one field of the default settings, so that each case fails for that field alone.
  auto with = [](auto change) {
    NavBuildSettings s;
    change(s);
    return s;
  };
  struct Case {
    const char* name;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    NavBuildSettings settings;
    const char* message;
  };
  // An upright quad: its indices and vertices are valid, so it passes the input checks and fails
  // only because no face can be stood on.
  const std::vector<Vector3> wall = {{0, 0, 0}, {0, 3, 0}, {0, 3, 5}, {0, 0, 5}};
  // The index v.size() is the first one out of range. At a cell size of 0.001 the 10 x 10 floor
  // would need 10,000 x 10,000 cells, which must be refused rather than attempted.
  const Case cases[] = {
      {"zero cell size", v, t, with([](NavBuildSettings& s) { s.cellSize = 0; }), "cellSize"},
      {"negative height", v, t, with([](NavBuildSettings& s) { s.agentHeight = -1; }), "agentHeight"},
      {"vertical slope", v, t, with([](NavBuildSettings& s) { s.agentSlope = 90; }), "agentSlope"},
      {"radius not a number", v, t, with([](NavBuildSettings& s) { s.agentRadius = std::nanf(""); }), "agentRadius"},
      {"no triangles", v, {}, {}, "no triangles"},
      {"index count", v, {0, 1, 2, 3}, {}, "multiple of three"},
      {"index out of range", v, {0, 1, int(v.size())}, {}, "outside"},
      {"negative index", v, {0, -1, 2}, {}, "outside"},
      {"vertex not finite", {{0, 0, 0}, {0, 0, INFINITY}, {1, 0, 0}}, {0, 1, 2}, {}, "finite"},
      {"only a wall", wall, {0, 1, 2, 0, 2, 3}, {}, "nowhere"},
      {"far too fine", v, t, with([](NavBuildSettings& s) { s.cellSize = 0.001f; }), "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::NavBuildResult built = Engine::NavMeshBuilder::Build(c.vertices, c.triangles, c.settings);
    EXPECT_FALSE(built.data);
    EXPECT_NE(built.error.find(c.message), std::string::npos) << built.error;
  }
}

TEST_F(NavigationTest, SlopesSteeperThanTheLimitAreNotWalkable) {
  struct Case {
    float rampDegrees;
    float agentSlope;
    bool walkable;
  };
  // The 35 degree ramp is tried under both limits, so it is the setting that decides and not the
  // angle alone.
  for (const Case c : {Case{20, 45, true}, Case{35, 45, true}, Case{35, 30, false}, Case{50, 45, false}}) {
    SCOPED_TRACE(testing::Message() << c.rampDegrees << " degrees, limit " << c.agentSlope);
    // The ramp runs 6 along z, so its height is 6 times the tangent: about 2.18 at 20 degrees and
    // 7.15 at 50.
    const float rise = 6 * std::tan(c.rampDegrees * Engine::Mathf::Deg2Rad);
    // A 6 m ramp up along +z, clockwise seen from above.
    const std::vector<Vector3> ramp = {{-3, 0, 0}, {-3, rise, 6}, {3, rise, 6}, {3, 0, 0}};
    NavBuildSettings settings;
    settings.agentSlope = c.agentSlope;
    Engine::NavBuildResult built = Engine::NavMeshBuilder::Build(ramp, {0, 1, 2, 0, 2, 3}, settings);
    // The ramp is the only surface, so one that is too steep leaves nothing to build and no data
    // comes back.
    EXPECT_EQ(bool(built.data), c.walkable) << built.error;
  }
}

TEST_F(NavigationTest, PathGoesRoundTheWallsEnd) {
  Place(NavTest::WallLevel());
  NavMeshPath path;
  ASSERT_TRUE(CalculatePath({-5, 0, -5}, {5, 0, -5}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  // A straight path has two corners, its ends; going round the wall needs at least one more.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(Vector3::Distance(path.corners.front(), {-5, 0, -5}), 0, 0.1);
  EXPECT_NEAR(Vector3::Distance(path.corners.back(), {5, 0, -5}), 0, 0.1);
  int crossings = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    float z;
    if (!CrossesAt(path.corners[i - 1], path.corners[i], z)) continue;
    ++crossings;
    // The wall ends at z = 6 and the agent radius adds 0.5; with 0.3 allowed for the voxels, the
    // lowest crossing accepted is 6.2.
    EXPECT_GE(z, 6 + 0.5f - 0.3f) << "crossed through the wall";
  }
  // Exactly one crossing: none would mean the path never reached the other side, and more that it
  // wandered back.
  EXPECT_EQ(crossings, 1);
  // Up to the wall's end, kept the agent radius off it, and back down.
  const float offWall = 0.25f + 0.5f;
  // Each leg runs 4.25 in x and 11.5 in z, about 12.26 long. Two of them and the 1.5 past the
  // wall's end make about 26.
  EXPECT_NEAR(path.Length(), 2 * std::hypot(5 - offWall, 6.5f + 5) + 2 * offWall, 0.5);
}

TEST_F(NavigationTest, PathStatusTellsHowFarTheGoalCanBeReached) {
  Level level;
  level.Floor(20, 20).Box({5, 1, 5}, {4, 2, 4});
  level.Box({30, -0.25f, 0}, {6, 0.5f, 6});  // an island no walk reaches
  Place(level);
  struct Case {
    const char* name;
    Vector3 from, to;
    NavMeshPathStatus status;
  };
  // Partial covers goals that lie near or on some mesh but can't be walked to, such as the island
  // 17 beyond the floor's edge. Invalid is for an end with no mesh near it at all.
  const Case cases[] = {
      {"on the floor", {-5, 0, -5}, {-5, 0, 7}, NavMeshPathStatus::Complete},
      {"inside the box", {-5, 0, -5}, {5, 0, 5}, NavMeshPathStatus::Partial},
      {"just off the floor", {-5, 0, -5}, {11, 0, 0}, NavMeshPathStatus::Partial},
      {"on the island", {-5, 0, -5}, {30, 0, 0}, NavMeshPathStatus::Partial},
      {"far from any mesh", {-5, 0, -5}, {100, 0, 100}, NavMeshPathStatus::Invalid},
      {"start off the mesh", {100, 0, 0}, {-5, 0, -5}, NavMeshPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshPath path;
    // A partial path still returns true, so a caller that must arrive has to look at the status as
    // well.
    EXPECT_EQ(CalculatePath(c.from, c.to, path), c.status != NavMeshPathStatus::Invalid);
    EXPECT_EQ(path.status, c.status);
    if (c.status == NavMeshPathStatus::Invalid) {
      EXPECT_TRUE(path.corners.empty());
      continue;
    }
    // Every path ends on the floor this start stands on, outside the box.
    const Vector3 end = path.corners.back();
    EXPECT_LE(std::fabs(end.x), 10 - 0.5f + 0.1f);
    EXPECT_LE(std::fabs(end.z), 10 - 0.5f + 0.1f);
    // The box's top is at y = 2, so this rules out a path that ends on top of it.
    EXPECT_NEAR(end.y, 0, 0.1);
    EXPECT_TRUE(std::fabs(end.x - 5) >= 2 || std::fabs(end.z - 5) >= 2);
  }
}

TEST_F(NavigationTest, RaycastStopsAtTheEdgeBeforeAWall) {
  Place(NavTest::WallLevel());
  NavMeshHit hit;
  EXPECT_TRUE(Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_TRUE(hit.hit);
  // The wall's side is at -0.25 and the agent radius moves the mesh edge to -0.75, which is 4.25
  // from the source.
  EXPECT_NEAR(hit.position.x, -0.25f - 0.5f, NavTest::kCell);
  EXPECT_NEAR(hit.position.z, 0, 1e-3);
  EXPECT_NEAR(hit.distance, 5 - 0.75f, NavTest::kCell);
  // The normal points back towards the side the ray came from.
  EXPECT_NEAR(hit.normal.x, -1, 1e-3);

  // z = 8 lies between the wall's end with the radius added, 6.5, and the floor's edge less the
  // radius, 9.5. An unblocked ray returns false and reports its own end as the position.
  EXPECT_FALSE(Raycast({-5, 0, 8}, {5, 0, 8}, hit));
  EXPECT_FALSE(hit.hit);
  EXPECT_NEAR(Vector3::Distance(hit.position, {5, 0, 8}), 0, 0.1);

  EXPECT_TRUE(Raycast({100, 0, 0}, {5, 0, 0}, hit)) << "a source off the mesh is blocked at once";
  EXPECT_EQ(hit.distance, 0);
}

TEST_F(NavigationTest, QueriesSeeAMeshOnlyWhileItIsPlaced) {
  Engine::NavBuildResult a = Level().Floor(10, 10).Build();
  Engine::NavBuildResult b = Level().Box({30, -0.25f, 0}, {10, 0.5f, 10}).Build();
  ASSERT_TRUE(a.data && b.data);
  NavMeshHit hit;
  Engine::NavMeshInstance first(a.data);
  Engine::NavMeshInstance second(b.data);
  EXPECT_TRUE(SamplePosition({0, 0, 0}, 0.5f, hit));
  EXPECT_TRUE(SamplePosition({30, 0, 0}, 0.5f, hit));

  // Paths stay on the mesh they start on.
  NavMeshPath path;
  // The island in the test above shares one built mesh with its floor and gives a partial path.
  // Here the two are separate meshes, and the call fails.
  EXPECT_FALSE(CalculatePath({0, 0, 0}, {30, 0, 0}, path));

  // From here the second mesh is placed twice, by both instances, and the first not at all.
  first = Engine::NavMeshInstance(b.data);  // replacing an instance removes what it placed
  EXPECT_FALSE(SamplePosition({0, 0, 0}, 0.5f, hit));
  second.Remove();
  EXPECT_TRUE(SamplePosition({30, 0, 0}, 0.5f, hit)) << "still placed by the other instance";
  first.Remove();
  EXPECT_FALSE(SamplePosition({30, 0, 0}, 0.5f, hit));
}

// A floor turned by 45 degrees: its polygons' bounds reach far past its
// edges, where a point must not count as near the mesh. A level built while
// the old one is still placed once put enemies metres away this way.
TEST_F(NavigationTest, NearestPointsStayInsideTheSearchBox) {
  Level diamond;
  // The turned floor's edges are 5 from the centre and its mesh edges 4.5, so the mesh's corners
  // reach about 6.36 along each axis. A box round it therefore holds (5, 5), although that point
  // is 7.07 from the centre.
  diamond.geometry.AddBox(Engine::Matrix4x4::TRS({0, 0, 0}, Engine::Quaternion::Euler(0, 45, 0), {1, 1, 1}),
                          {0, -0.25f, 0}, {10, 0.5f, 10});
  Place(diamond);
  const Vector3 offTheCorner{5, 0, 5};  // about 2 m past the nearest edge
  const Vector3 extents{0.6f, 1.8f, 0.6f};
  EXPECT_FALSE(Engine::NavMesh::Locate(offTheCorner, extents));
  // This point is 4.67 from the centre: over the floor but past the mesh edge at 4.5, so it is
  // found only because the search box reaches back to the mesh.
  EXPECT_TRUE(Engine::NavMesh::Locate({3.3f, 0, 3.3f}, extents)) << "just inside the edge";

  Engine::NavMeshAgent* agent = SpawnAgent(offTheCorner);
  Frames(2);
  EXPECT_FALSE(agent->isOnNavMesh());
  // Compared exactly, since even a small pull towards the mesh would be wrong.
  EXPECT_EQ(agent->transform()->position(), offTheCorner) << "an agent with no mesh near it stays where it was put";
}
