// Shapes turned into triangles: tops to stand on, sides that block, whatever
// the transform.
#include "tests/platform/navigation/nav_fixture.h"

#include <cmath>

using Engine::Matrix4x4;
using Engine::NavGeometry;
using Engine::NavMeshHit;
using Engine::Quaternion;
using Engine::Vector3;
using NavTest::kCell;

namespace {

// The empty settings select the defaults, whose agent radius of 0.5 is what the expected stopping
// points below subtract.
Engine::NavBuildResult Build(const NavGeometry& g) {
  return Engine::NavMeshBuilder::Build(g.vertices, g.triangles, {});
}

// The slab spans y = -0.5 to 0 and x = -10 to 10, so the ray of StoppedAtX, from -8 to 8, starts
// and ends over it.
NavGeometry FloorGeometry() {
  NavGeometry g;
  g.AddBox(Matrix4x4::identity(), {0, -0.25f, 0}, {20, 0.5f, 20});
  return g;
}

}  // namespace

TEST_F(NavigationTest, BoxTopIsWalkableAndItsSidesBlockUnderAnyTransform) {
  struct Case {
    const char* name;
    Matrix4x4 toWorld;
    // The size before toWorld is applied. For "scaled", {3, 2, 2} times {2, 0.5, 3} gives 6 x 1 x
    // 6; for "on its side", the quarter turn about z brings the 1 upright.
    Vector3 size;
  };
  // Each puts a 6 x 1 x 6 block on the floor, with its top at y = 1.
  const Case cases[] = {
      {"identity", Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::identity(), {1, 1, 1}), {6, 1, 6}},
      {"turned", Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1}), {6, 1, 6}},
      {"on its side", Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::Euler(0, 0, 90), {1, 1, 1}), {1, 6, 6}},
      {"scaled", Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::identity(), {2, 0.5f, 3}), {3, 2, 2}},
      {"mirrored", Matrix4x4::TRS({0, 0.5f, 0}, Quaternion::identity(), {-1, 1, 1}), {6, 1, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavGeometry g = FloorGeometry();
    g.AddBox(c.toWorld, {0, 0, 0}, c.size);
    Engine::NavBuildResult built = Build(g);
    ASSERT_TRUE(built.data) << built.error;
    // Queries take no mesh and search whatever is placed, so the instance lives only for its own
    // case and the next one doesn't meet this block.
    Engine::NavMeshInstance placed(built.data);
    NavMeshHit hit;
    // The floor lies 1 below this point, out of the 0.2 range, so only the block's top can answer.
    ASSERT_TRUE(Engine::NavMesh::SamplePosition({0, 1, 0}, 0.2f, hit));
    EXPECT_NEAR(hit.position.y, 1, 0.1);
    EXPECT_NEAR(NavTest::StoppedAtX(), -3 - 0.5f, kCell);
  }
}

TEST_F(NavigationTest, RoundShapesBlockTheFloorAroundThem) {
  struct Case {
    const char* name;
    Vector3 a, b;
    float radius;
    float blockedAtX;  // the shape's nearest side, less the agent radius
  };
  // Equal end points make the capsule a sphere. The lying one reaches x = -2 - 0.5 = -2.5, and the
  // agent radius moves the stop to -3.
  const Case cases[] = {
      {"sphere", {0, 0.5f, 0}, {0, 0.5f, 0}, 1.0f, -1.5f},
      {"standing capsule", {0, 0, 0}, {0, 3, 0}, 1.5f, -2.0f},
      {"lying capsule", {-2, 0.5f, 0}, {2, 0.5f, 0}, 0.5f, -3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavGeometry g = FloorGeometry();
    g.AddCapsule(c.a, c.b, c.radius);
    Engine::NavBuildResult built = Build(g);
    ASSERT_TRUE(built.data) << built.error;
    Engine::NavMeshInstance placed(built.data);
    EXPECT_NEAR(NavTest::StoppedAtX(), c.blockedAtX, kCell);
  }
}

TEST_F(NavigationTest, MeshTrianglesFaceTheWayTheyAreWound) {
  // A floor quad, clockwise seen from above.
  const std::vector<Vector3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
  struct Case {
    const char* name;
    std::vector<int> indices;
    Matrix4x4 toWorld;
    bool walkable;
  };
  // A mirroring scale alone would reverse the winding, so the mirrored quad stays walkable only if
  // AddMesh makes up for it. The half turn about x really does face the quad down.
  const Case cases[] = {
      {"clockwise", {0, 1, 2, 0, 2, 3}, Matrix4x4::identity(), true},
      {"anticlockwise", {0, 2, 1, 0, 3, 2}, Matrix4x4::identity(), false},
      {"clockwise, mirrored", {0, 1, 2, 0, 2, 3}, Matrix4x4::TRS({}, Quaternion::identity(), {-1, 1, 1}), true},
      {"upside down", {0, 1, 2, 0, 2, 3}, Matrix4x4::TRS({}, Quaternion::Euler(180, 0, 0), {1, 1, 1}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No floor is added: the quad is all there is to stand on, so whether the build yields data
    // tells which way it faces.
    NavGeometry g;
    ASSERT_TRUE(g.AddMesh(c.toWorld, quad, c.indices));
    EXPECT_EQ(bool(Build(g).data), c.walkable);
  }
}

TEST_F(NavigationTest, ConvexTrianglesFaceOutwardsHoweverWound) {
  // The eight corners of a 6 x 1 x 6 block and its faces, whose two
  // triangles are wound opposite ways: one of them faces inwards.
  std::vector<Vector3> corners;
  // Bit 0 of i picks the x side, bit 1 the height and bit 2 the z side: corner 6 is (-3, 1, 3).
  for (int i = 0; i < 8; ++i) corners.push_back({(i & 1) ? 3.0f : -3.0f, (i & 2) ? 1.0f : 0.0f, (i & 4) ? 3.0f : -3.0f});
  const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  std::vector<int> indices;
  // The top face {2, 3, 7, 6} becomes 2, 3, 7, anticlockwise from above, and 2, 6, 7, clockwise.
  // The first, on the +x, -z side, is the one AddConvex has to turn over.
  for (const auto& f : faces) indices.insert(indices.end(), {f[0], f[1], f[2], f[0], f[3], f[2]});
  NavGeometry g = FloorGeometry();
  ASSERT_TRUE(g.AddConvex(Matrix4x4::identity(), corners, indices));
  Engine::NavBuildResult built = Build(g);
  ASSERT_TRUE(built.data) << built.error;
  Engine::NavMeshInstance placed(built.data);
  NavMeshHit hit;
  // Both halves of the top, the one wound wrong included.
  EXPECT_TRUE(Engine::NavMesh::SamplePosition({1.5f, 1, -1.5f}, 0.2f, hit));
  EXPECT_TRUE(Engine::NavMesh::SamplePosition({-1.5f, 1, 1.5f}, 0.2f, hit));
  EXPECT_NEAR(NavTest::StoppedAtX(), -3.5f, kCell);
}

TEST_F(NavigationTest, TrianglesWithBadIndicesAreRefused) {
  const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  // Index 3 is one past the last point, -1 lies before the first, and two indices don't make a
  // triangle.
  for (const std::vector<int>& indices : {std::vector<int>{0, 1, 3}, std::vector<int>{0, -1, 2}, std::vector<int>{0, 1}}) {
    NavGeometry g;
    EXPECT_FALSE(g.AddMesh(Matrix4x4::identity(), points, indices));
    EXPECT_FALSE(g.AddConvex(Matrix4x4::identity(), points, indices));
    // Refusal is all or nothing: the valid indices ahead of a bad one must leave no vertices or
    // triangles behind.
    EXPECT_TRUE(g.vertices.empty() && g.triangles.empty());
  }
}
