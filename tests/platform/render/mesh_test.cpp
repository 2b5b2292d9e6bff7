/*
 * Checks that a mesh can be refilled without moving its storage, refuses triangles that do not fit
 * its vertices and weighs normals by area, and that the built-in primitives have the expected
 * sizes and winding. The tests fill a Mesh vertices first and triangles second, because
 * SetTriangles judges indices against the vertices already there. MakeFan supplies the shapes for
 * the refill test, and a table of counts and extents drives the primitive test.
 */
#include "tests/platform/render/render_fixture.h"

#include <cmath>
#include <vector>

namespace RenderTestSupport {
namespace {

using MeshTest = RenderTest;

// A flat fan like a guard's view cone: the apex and `rays` points on an arc
// of `range` spanning `angle` degrees about +Z.
struct Fan {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};

// Needs at least two rays, since the step divides by rays - 1. 200 rays over 90 degrees give 201
// vertices, the arc running from -45 to +45 degrees, and 199 triangles that share vertex 0.
Fan MakeFan(int rays, float range, float angle) {
  Fan fan;
  fan.vertices.push_back(Vector3::zero());
  for (int i = 0; i < rays; ++i) {
    const float a = (-angle * 0.5f + angle * float(i) / float(rays - 1)) * Mathf::Deg2Rad;
    fan.vertices.push_back({range * std::sin(a), 0, range * std::cos(a)});
  }
  for (int i = 1; i < rays; ++i) fan.triangles.insert(fan.triangles.end(), {0, i, i + 1});
  return fan;
}

TEST_F(MeshTest, RefillingKeepsTheStorageAndTheBoundsFollow) {
  Mesh mesh;
  // The largest fan goes in first, so the later ones, of 201, 121 and 201 vertices, fit in the
  // storage it made.
  const Fan widest = MakeFan(200, 8.0f, 90.0f);
  mesh.SetVertices(widest.vertices);
  ASSERT_TRUE(mesh.SetTriangles(widest.triangles));
  const Vector3* vertexStorage = mesh.vertices().data();
  const int* triangleStorage = mesh.triangles().data();

  struct Shape {
    int rays;
    float range, angle;
  };
  for (const Shape& s : {Shape{200, 5.0f, 60.0f}, Shape{120, 2.0f, 90.0f}, Shape{200, 8.0f, 30.0f}}) {
    SCOPED_TRACE(testing::Message() << s.rays << " rays, range " << s.range << ", " << s.angle << " degrees");
    const Fan fan = MakeFan(s.rays, s.range, s.angle);
    // Read before Clear, so a rise at any step of the refill counts.
    const uint32_t version = mesh.version();
    mesh.Clear();
    EXPECT_EQ(0, mesh.vertexCount());
    mesh.SetVertices(fan.vertices);
    ASSERT_TRUE(mesh.SetTriangles(fan.triangles));

    EXPECT_GT(mesh.version(), version);  // a GPU copy would be refreshed
    EXPECT_EQ(vertexStorage, mesh.vertices().data());
    EXPECT_EQ(triangleStorage, mesh.triangles().data());
    EXPECT_EQ(s.rays + 1, mesh.vertexCount());
    EXPECT_EQ(s.rays - 1, mesh.triangleCount());
    // From the apex out to the arc, as wide as the arc's ends.
    const float halfWidth = s.range * std::sin(s.angle * 0.5f * Mathf::Deg2Rad);
    // The apex has the lowest z and the arc's middle the highest. An even ray count leaves no
    // point exactly on the axis: 120 rays over 90 degrees at range 2 fall about 0.00004 short,
    // which the tolerance absorbs.
    EXPECT_TRUE(Near({0, 0, s.range * 0.5f}, mesh.bounds().center, 1e-4f));
    EXPECT_TRUE(Near({halfWidth, 0, s.range * 0.5f}, mesh.bounds().extents, 1e-4f));
  }
}

TEST_F(MeshTest, TrianglesThatDoNotFitTheVerticesAreRefused) {
  Mesh mesh;
  const std::vector<Vector3> three{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  mesh.SetVertices(three);
  ASSERT_TRUE(mesh.SetTriangles(std::vector<int>{0, 1, 2}));
  // A count that is no multiple of three, a negative index, and an index equal to the vertex
  // count. Each refusal has to leave the earlier triangles in place.
  const std::vector<std::vector<int>> bad{{0, 1}, {0, 1, -1}, {0, 1, 3}};
  for (const auto& triangles : bad) {
    EXPECT_FALSE(mesh.SetTriangles(triangles));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), mesh.triangles());
  }
  EXPECT_EQ("", mesh.Problem());
  // Unlike a bad index, a wrong uv count is taken in and then reported by Problem().
  mesh.SetUVs(std::vector<Vector2>{{0, 0}});
  EXPECT_EQ("1 uv for 3 vertices", mesh.Problem());
}

TEST_F(MeshTest, RecalculatedNormalsFaceFrontAndWeighFacesByArea) {
  // A big floor triangle facing up and a small wall triangle facing +X share vertex 0.
  Mesh mesh;
  mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  ASSERT_TRUE(mesh.SetTriangles(std::vector<int>{0, 1, 2, 0, 3, 4}));
  // The cross products are (0, 16, 0) and (1, 0, 0), twice each face's area, so their sum at
  // vertex 0 points along (0.5, 8, 0). Equal weights would point it halfway between up and right.
  mesh.RecalculateNormals();
  const auto& n = mesh.normals();
  ASSERT_EQ(5u, n.size());
  EXPECT_TRUE(Near(Vector3::up(), n[2], 1e-6f));
  EXPECT_TRUE(Near(Vector3::right(), n[3], 1e-6f));
  // Area 8 against area 0.5.
  EXPECT_TRUE(Near(Vector3(0.5f, 8.0f, 0).normalized(), n[0], 1e-5f));
}

struct PrimitiveCase {
  PrimitiveType type;
  int vertices, triangles;
  Vector3 extents;
  // A closed shape surrounds the origin, so a point's own position serves as its outward
  // direction.
  bool closed;
  Vector3 facing;  // the one direction an open shape faces
};

const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Cube, 24, 12, {0.5f, 0.5f, 0.5f}, true, {}},
    {PrimitiveType::Sphere, 425, 720, {0.5f, 0.5f, 0.5f}, true, {}},
    {PrimitiveType::Capsule, 450, 768, {0.5f, 1.0f, 0.5f}, true, {}},
    {PrimitiveType::Cylinder, 100, 96, {0.5f, 1.0f, 0.5f}, true, {}},
    {PrimitiveType::Plane, 121, 200, {5.0f, 0.0f, 5.0f}, false, Vector3::up()},
    {PrimitiveType::Quad, 4, 2, {0.5f, 0.5f, 0.0f}, false, Vector3::back()},
};

TEST_F(MeshTest, PrimitivesHaveTheirSizesAndFaceOutwards) {
  for (const PrimitiveCase& c : kPrimitives) {
    SCOPED_TRACE(EnumName(c.type));
    const Mesh* mesh = Primitives::Get(c.type);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(mesh, Primitives::Get(c.type));
    EXPECT_EQ("", mesh->Problem());
    EXPECT_EQ(c.vertices, mesh->vertexCount());
    EXPECT_EQ(c.triangles, mesh->triangleCount());
    EXPECT_EQ(size_t(c.vertices), mesh->uv().size());
    EXPECT_TRUE(Near(Vector3::zero(), mesh->bounds().center, 1e-5f));
    EXPECT_TRUE(Near(c.extents, mesh->bounds().extents, 1e-5f));

    const auto& v = mesh->vertices();
    for (size_t i = 0; i < v.size(); ++i) {
      const Vector3 n = mesh->normals()[i];
      ASSERT_NEAR(1.0f, n.magnitude(), 1e-4f) << "vertex " << i;
      const Vector3 out = c.closed ? v[i] : c.facing;
      ASSERT_GT(Vector3::Dot(n, out), 0.0f) << "vertex " << i;
    }
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vector3 a = v[size_t(t[i])], b = v[size_t(t[i + 1])], c3 = v[size_t(t[i + 2])];
      // The winding order decides which way this vector points, so swapping two indices would turn
      // it inwards. Its length is twice the area, near zero for a collapsed triangle.
      const Vector3 face = Vector3::Cross(b - a, c3 - a);
      ASSERT_GT(face.magnitude(), 1e-6f) << "degenerate triangle " << i / 3;
      const Vector3 out = c.closed ? (a + b + c3) / 3.0f : c.facing;
      ASSERT_GT(Vector3::Dot(face, out), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
  }
  EXPECT_EQ(nullptr, Primitives::Get(PrimitiveType::None));
}

}  // namespace
}  // namespace RenderTestSupport
