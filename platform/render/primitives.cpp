#include "platform/render/primitives.h"

#include <array>
#include <cmath>
#include <memory>

namespace Engine {

namespace {

constexpr int kSegments = 24;  // around the Y axis
constexpr int kSphereRings = 16;
constexpr int kCapsuleRingsPerCap = 8;

// Lists filled by the builders, handed to a Mesh at the end.
struct Lists {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;

  int Add(Vector3 p, Vector3 n, Vector2 t) {
    vertices.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    return int(vertices.size()) - 1;
  }
  void Triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
  std::unique_ptr<Mesh> Build(const char* name) const {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUVs(uv);
    mesh->SetTriangles(triangles);
    return mesh;
  }
};

// One ring of a surface of revolution, from the top down: its radius and
// height, and the normal's outward and upward parts.
struct ProfileRow {
  float radius, y, normalOut, normalUp;
};

Vector3 AroundY(float out, float up, float angle) { return {out * std::sin(angle), up, out * std::cos(angle)}; }

// Turns the profile about Y. A ring of radius 0 is a pole: its band is a fan
// of triangles rather than a strip of quads.
void Lathe(Lists& out, const std::vector<ProfileRow>& rows) {
  const int first = int(out.vertices.size());
  const int perRow = kSegments + 1;  // the seam is doubled for the texture
  for (size_t i = 0; i < rows.size(); ++i) {
    const ProfileRow& r = rows[i];
    const float v = 1.0f - float(i) / float(rows.size() - 1);
    for (int j = 0; j <= kSegments; ++j) {
      const float angle = 2.0f * Mathf::PI * float(j) / float(kSegments);
      out.Add(AroundY(r.radius, r.y, angle), AroundY(r.normalOut, r.normalUp, angle),
              {float(j) / float(kSegments), v});
    }
  }
  for (size_t i = 0; i + 1 < rows.size(); ++i)
    for (int j = 0; j < kSegments; ++j) {
      const int a = first + int(i) * perRow + j, b = a + 1, c = a + perRow, d = c + 1;
      if (rows[i].radius > 0.0f) out.Triangle(a, c, b);
      if (rows[i + 1].radius > 0.0f) out.Triangle(b, c, d);
    }
}

// A flat disc at height y facing up or down.
void Disc(Lists& out, float radius, float y, bool facingUp) {
  const Vector3 normal{0, facingUp ? 1.0f : -1.0f, 0};
  const int centre = out.Add({0, y, 0}, normal, {0.5f, 0.5f});
  for (int j = 0; j < kSegments; ++j) {
    const float angle = 2.0f * Mathf::PI * float(j) / float(kSegments);
    out.Add(AroundY(radius, y, angle), normal, {0.5f + 0.5f * std::sin(angle), 0.5f + 0.5f * std::cos(angle)});
  }
  for (int j = 0; j < kSegments; ++j) {
    const int a = centre + 1 + j, b = centre + 1 + (j + 1) % kSegments;
    if (facingUp)
      out.Triangle(centre, a, b);
    else
      out.Triangle(centre, b, a);
  }
}

// Rows of a half sphere of `radius` about height `centreY`, from polar angle
// `from` to `to` (0 is the top pole).
void AddSphereRows(std::vector<ProfileRow>& rows, float radius, float centreY, float from, float to, int bands) {
  for (int k = 0; k <= bands; ++k) {
    const float theta = from + (to - from) * float(k) / float(bands);
    const float s = std::sin(theta), c = std::cos(theta);
    // sin(pi) is not quite 0 in floats; a pole must be exactly one point.
    const bool pole = theta <= 0.0f || theta >= Mathf::PI;
    rows.push_back({pole ? 0.0f : radius * s, centreY + radius * c, pole ? 0.0f : s, c});
  }
}

std::unique_ptr<Mesh> MakeCube() {
  Lists out;
  const std::array<Vector3, 6> faces{Vector3::right(), Vector3::left(), Vector3::up(),
                                     Vector3::down(), Vector3::forward(), Vector3::back()};
  for (const Vector3& n : faces) {
    // u and v span the face with Cross(v, u) = n, so the corners below wind to face n.
    const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
    const Vector3 v = Vector3::Cross(u, n);
    const Vector3 c = n * 0.5f;
    const int first = out.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
    out.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
    out.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
    out.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
    out.Triangle(first, first + 1, first + 2);
    out.Triangle(first, first + 2, first + 3);
  }
  return out.Build("Cube");
}

std::unique_ptr<Mesh> MakeSphere() {
  Lists out;
  std::vector<ProfileRow> rows;
  AddSphereRows(rows, 0.5f, 0.0f, 0.0f, Mathf::PI, kSphereRings);
  Lathe(out, rows);
  return out.Build("Sphere");
}

std::unique_ptr<Mesh> MakeCapsule() {
  Lists out;
  std::vector<ProfileRow> rows;
  // The two equator rings are both kept: the band between them is the tube.
  AddSphereRows(rows, 0.5f, 0.5f, 0.0f, Mathf::PI * 0.5f, kCapsuleRingsPerCap);
  AddSphereRows(rows, 0.5f, -0.5f, Mathf::PI * 0.5f, Mathf::PI, kCapsuleRingsPerCap);
  Lathe(out, rows);
  return out.Build("Capsule");
}

std::unique_ptr<Mesh> MakeCylinder() {
  Lists out;
  Lathe(out, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}});
  Disc(out, 0.5f, 1.0f, true);
  Disc(out, 0.5f, -1.0f, false);
  return out.Build("Cylinder");
}

std::unique_ptr<Mesh> MakePlane() {
  constexpr int kCells = 10;
  constexpr float kSize = 10.0f;
  Lists out;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      const float u = float(i) / kCells, v = float(j) / kCells;
      out.Add({(u - 0.5f) * kSize, 0, (v - 0.5f) * kSize}, Vector3::up(), {u, v});
    }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const int a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
      out.Triangle(a, c, b);
      out.Triangle(b, c, d);
    }
  return out.Build("Plane");
}

std::unique_ptr<Mesh> MakeQuad() {
  Lists out;
  out.Add({-0.5f, -0.5f, 0}, Vector3::back(), {0, 0});
  out.Add({0.5f, -0.5f, 0}, Vector3::back(), {1, 0});
  out.Add({-0.5f, 0.5f, 0}, Vector3::back(), {0, 1});
  out.Add({0.5f, 0.5f, 0}, Vector3::back(), {1, 1});
  out.Triangle(0, 3, 1);
  out.Triangle(3, 0, 2);
  return out.Build("Quad");
}

std::unique_ptr<Mesh> Make(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube: return MakeCube();
    case PrimitiveType::Sphere: return MakeSphere();
    case PrimitiveType::Capsule: return MakeCapsule();
    case PrimitiveType::Cylinder: return MakeCylinder();
    case PrimitiveType::Plane: return MakePlane();
    case PrimitiveType::Quad: return MakeQuad();
    case PrimitiveType::None: break;
  }
  return nullptr;
}

}  // namespace

const Mesh* Primitives::Get(PrimitiveType type) {
  static std::array<std::unique_ptr<Mesh>, EnumCount<PrimitiveType>()> cache;
  const size_t index = size_t(type);
  if (index >= cache.size()) return nullptr;
  if (!cache[index]) cache[index] = Make(type);
  return cache[index].get();
}

}  // namespace Engine
