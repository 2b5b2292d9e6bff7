// The cone mesh: a fan of rays from the apex, cut short by obstacles, with
// extra rim points placed by bisection at every obstacle edge.
#include "tests/game/enemies/field_of_view_fixture.h"

#include <vector>

namespace FovTests {
namespace {

using Engine::Vector3;

// With the default 50 degrees at 0.4 rays per degree there are
// round(50 * 0.4) = 20 steps of 50 / 20 = 2.5 degrees: 21 rays at
// yaws -25, -22.5, ..., 25, each at most 10 metres long.
constexpr int kRays = 21;
constexpr float kRadius = 10;

// The rim point at `distance` along the local yaw `degrees` (the cone's own space).
Vector3 Rim(float degrees, float distance) { return AtYaw(degrees, distance, 0); }
// Where the local yaw `degrees` meets the plane z = `depth`: (depth * tan a, 0, depth).
Vector3 OnPlane(float degrees, float depth) {
  return {depth * std::tan(degrees * Engine::Mathf::PI / 180), 0, depth};
}

struct Checked {
  int vertex;
  Vector3 local;
  float v;  // the texture's v: the point's distance over the radius
};

struct Wall {
  Vector3 centre, size;
};

struct DrawCase {
  const char* name;
  Vector3 position;
  float yaw;
  std::vector<Wall> walls;  // in world space
  int rimPoints;
  std::vector<Checked> checked;
};

// Every ray of an uncut cone: vertex i + 1 is ray i at full reach.
std::vector<Checked> FullFan() {
  std::vector<Checked> all;
  for (int i = 0; i < kRays; ++i) all.push_back({i + 1, Rim(-25 + 2.5f * float(i), kRadius), 1});
  return all;
}

// A wall 3 m high whose front face is at z = 4.9 (0.2 thick around z = 5),
// `halfWidth` either side of the cone's axis.
Wall FrontWall(float halfWidth) { return {{0, kEye, 5}, {2 * halfWidth, 3, 0.2f}}; }

TEST_F(FovTest, TheConeIsAFanOfRimPointsCutWhereObstaclesStandWithPointsAtTheirEdges) {
  const DrawCase cases[] = {
      // 21 rim points at full reach, 22 vertices, 20 triangles, every rim v = 1.
      {"open floor", {0, kEye, 0}, 0, {}, kRays, FullFan()},
      // The same fan in the object's own space wherever it stands and looks.
      {"open floor, moved and turned", {3, kEye, -2}, 90, {}, kRays, FullFan()},
      // A wall 1 m either side: a ray meets its front when 4.9 tan|a| <= 1,
      // |a| <= atan(1 / 4.9) = 11.53 degrees, so rays -10 ... 10 (9 of them)
      // hit and -12.5 and 12.5 miss: two edges.
      //
      // Left edge, between -12.5 (miss) and -10 (hit), each step against the
      // missing ray: -11.25 hits (differs: far side), -11.875 misses (near),
      // -11.5625 misses (near), -11.40625 hits (far). Near point: the full
      // reach at -11.5625; far point: the wall at -11.40625.
      // Right edge, between 10 (hit, 4.9 / cos 10 = 4.976 m) and 12.5 (miss),
      // against the hitting ray: 11.25 hits 4.996 m (same: near), 11.875
      // misses (far), 11.5625 misses (far), 11.40625 hits (near). Near: the
      // wall at 11.40625; far: full reach at 11.5625.
      // Rim: 6 rays -25 ... -12.5 (vertices 1-6), the left edge pair (7, 8),
      // 9 rays -10 ... 10 (9-17), the right edge pair (18, 19), 6 rays
      // 12.5 ... 25 (20-25): 21 + 4 = 25 points, 26 vertices, 24 triangles.
      {"a wall across the middle",
       {0, kEye, 0},
       0,
       {FrontWall(1)},
       25,
       {{6, Rim(-12.5f, kRadius), 1},
        {7, Rim(-11.5625f, kRadius), 1},
        {8, OnPlane(-11.40625f, 4.9f), 4.9f / std::cos(11.40625f * Engine::Mathf::PI / 180) / kRadius},
        {9, OnPlane(-10, 4.9f), 4.9f / std::cos(10 * Engine::Mathf::PI / 180) / kRadius},
        {13, OnPlane(0, 4.9f), 0.49f},
        {18, OnPlane(11.40625f, 4.9f), 4.9f / std::cos(11.40625f * Engine::Mathf::PI / 180) / kRadius},
        {19, Rim(11.5625f, kRadius), 1},
        {20, Rim(12.5f, kRadius), 1}}},
      // The same wall before a wide one whose front face is at z = 8 (0.2
      // thick around z = 8.1). Every ray hits; the edges are now
      // distance jumps (8 / cos 12.5 = 8.19 m against 4.98 m, more than the
      // 1 m threshold) and the bisection runs as above, the near side of the
      // left edge and the far side of the right one landing on the far wall.
      {"a wall before a farther wall",
       {0, kEye, 0},
       0,
       {FrontWall(1), {{0, kEye, 8.1f}, {20, 3, 0.2f}}},
       25,
       {{1, OnPlane(-25, 8), 8 / std::cos(25 * Engine::Mathf::PI / 180) / kRadius},
        {7, OnPlane(-11.5625f, 8), 8 / std::cos(11.5625f * Engine::Mathf::PI / 180) / kRadius},
        {8, OnPlane(-11.40625f, 4.9f), 4.9f / std::cos(11.40625f * Engine::Mathf::PI / 180) / kRadius},
        {18, OnPlane(11.40625f, 4.9f), 4.9f / std::cos(11.40625f * Engine::Mathf::PI / 180) / kRadius},
        {19, OnPlane(11.5625f, 8), 8 / std::cos(11.5625f * Engine::Mathf::PI / 180) / kRadius}}},
      // A wall whose edges are at atan(w / 4.9) = 10.1 degrees (w = 4.9 tan
      // 10.1 = 0.8728): both edges lie in the last sixteenth of their gap.
      // Left edge, against the missing -12.5: -11.25, -10.625, -10.3125 and
      // -10.15625 all miss (near side every time), so only the near point
      // (full reach at -10.15625) is added. Right edge, against the hitting
      // 10: 11.25, 10.625, 10.3125 and 10.15625 all miss (far side every
      // time), so only the far point (full reach at 10.15625) is added.
      // Rim: rays -25 ... -12.5 (1-6), the near point (7), rays -10 ... 10
      // (8-16), the far point (17), rays 12.5 ... 25 (18-23): 23 points.
      {"edges found on one side only",
       {0, kEye, 0},
       0,
       {FrontWall(4.9f * std::tan(10.1f * Engine::Mathf::PI / 180))},
       23,
       {{6, Rim(-12.5f, kRadius), 1},
        {7, Rim(-10.15625f, kRadius), 1},
        {8, OnPlane(-10, 4.9f), 4.9f / std::cos(10 * Engine::Mathf::PI / 180) / kRadius},
        {16, OnPlane(10, 4.9f), 4.9f / std::cos(10 * Engine::Mathf::PI / 180) / kRadius},
        {17, Rim(10.15625f, kRadius), 1},
        {18, Rim(12.5f, kRadius), 1}}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScene();
    std::vector<Engine::GameObject*> walls;
    for (const Wall& w : c.walls) walls.push_back(Box("Wall", w.centre, w.size));
    Tarnwick::FieldOfView* cone = Cone({}, c.position, c.yaw);
    ASSERT_EQ(MeshOf(cone).name(), "ViewMesh");
    cone->DrawFieldOfView();

    const Engine::Mesh& mesh = MeshOf(cone);
    ASSERT_EQ(mesh.vertexCount(), c.rimPoints + 1);
    ASSERT_EQ(mesh.uv().size(), size_t(c.rimPoints + 1));
    ASSERT_EQ(mesh.triangleCount(), c.rimPoints - 1);
    EXPECT_TRUE(Near(Vector3::zero(), mesh.vertices()[0]));
    EXPECT_EQ(mesh.uv()[0].y, 0);
    for (int k = 0; k < c.rimPoints - 1; ++k) {
      EXPECT_EQ(mesh.triangles()[size_t(3 * k)], 0);
      EXPECT_EQ(mesh.triangles()[size_t(3 * k + 1)], k + 1);
      EXPECT_EQ(mesh.triangles()[size_t(3 * k + 2)], k + 2);
    }
    // The fan winds so that it faces up, seen from above.
    for (const Vector3& n : mesh.normals()) EXPECT_TRUE(Near(Vector3::up(), n));
    for (const Checked& want : c.checked) {
      SCOPED_TRACE("vertex " + std::to_string(want.vertex));
      EXPECT_TRUE(Near(want.local, mesh.vertices()[size_t(want.vertex)]));
      EXPECT_EQ(mesh.uv()[size_t(want.vertex)].x, 0);
      EXPECT_NEAR(mesh.uv()[size_t(want.vertex)].y, want.v, 1e-4f);
    }
  }
}

TEST_F(FovTest, ATooNarrowConeStillDrawsItsTwoEdgeRays) {
  // 10 degrees at 0.04 rays per degree rounds to 0 steps; one step instead:
  // rays at -5 and 5, two rim points, one triangle.
  Tarnwick::FieldOfView* cone = Cone({{"_viewAngle", 10}, {"_meshResolution", 0.04f}});
  cone->DrawFieldOfView();
  const Engine::Mesh& mesh = MeshOf(cone);
  ASSERT_EQ(mesh.vertexCount(), 3);
  ASSERT_EQ(mesh.triangleCount(), 1);
  EXPECT_TRUE(Near(Rim(-5, kRadius), mesh.vertices()[1]));
  EXPECT_TRUE(Near(Rim(5, kRadius), mesh.vertices()[2]));
}

TEST_F(FovTest, DirectionsOfLocalAndWorldYaws) {
  struct Case {
    float objectYaw, angle;
    bool isGlobal;
    Vector3 expected;
  };
  const Case cases[] = {
      {0, 0, true, {0, 0, 1}},
      {90, 0, true, {0, 0, 1}},
      {90, 0, false, {1, 0, 0}},
      {90, -90, false, {0, 0, 1}},
      {0, 30, true, {0.5f, 0, 0.8660254f}},
      {-45, -45, false, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.objectYaw) + " " + std::to_string(c.angle) + (c.isGlobal ? " world" : " local"));
    Tarnwick::FieldOfView* cone = Cone({}, {0, kEye, 0}, c.objectYaw);
    EXPECT_TRUE(Near(c.expected, cone->DirFromAngle(c.angle, c.isGlobal), 1e-5f));
  }
}

}  // namespace
}  // namespace FovTests
