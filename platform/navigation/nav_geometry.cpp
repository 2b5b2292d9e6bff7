/*
 * Appends solids and meshes to one growing triangle list in world space, with every triangle wound
 * so that its front is the walkable or blocking side. Boxes, capsules and convex solids have an
 * inside, so their triangles are turned by comparing each normal with an interior point. Open
 * meshes have none, so their given winding is kept and reversed only under a mirroring transform.
 * Indexed input is checked in full before the first triangle is added, which is why a failure
 * leaves the geometry unchanged.
 */
#include "platform/navigation/nav_geometry.h"

#include <cmath>

namespace Engine {
namespace {

// Sides of a round shape; obstacles are voxelised, so finer buys nothing.
constexpr int kRoundSegments = 12;

bool IndicesInRange(const std::vector<Vector3>& points, const std::vector<int>& indices) {
  if (indices.size() % 3 != 0) return false;
  for (int i : indices)
    if (i < 0 || size_t(i) >= points.size()) return false;
  return true;
}

// The triple product of the basis columns is negative when the transform flips handedness: scale
// (-1, 1, 1) gives -1. A scale of zero on an axis gives 0 and counts as not mirrored.
bool Mirrors(const Matrix4x4& m) {
  const Vector3 x = m.GetColumn3(0), y = m.GetColumn3(1), z = m.GetColumn3(2);
  return Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f;
}

}  // namespace

// Triangles do not share vertices, so the indices follow from the count before the insert: with 6
// vertices present, the new triangle is 6, 7, 8.
void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
  const int first = int(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  triangles.insert(triangles.end(), {first, first + 1, first + 2});
}

// Swapping two corners reverses the front. The test holds only if `inside` really lies within a
// convex solid; a triangle of zero area keeps its order.
void NavGeometry::AddOutward(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
  const Vector3 normal = Vector3::Cross(b - a, c - a);
  if (Vector3::Dot(normal, (a + b + c) / 3.0f - inside) < 0.0f)
    AddTriangle(a, c, b);
  else
    AddTriangle(a, b, c);
}

void NavGeometry::AddBox(const Matrix4x4& toWorld, Vector3 center, Vector3 size) {
  const Vector3 half = size * 0.5f;
  Vector3 corner[8];
  // Bits 0, 1 and 2 of the index choose the positive side on x, y and z, so corner 5 is (+x, -y,
  // +z).
  for (int i = 0; i < 8; ++i)
    corner[i] = toWorld.MultiplyPoint3x4(
        center + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z));
  const Vector3 middle = toWorld.MultiplyPoint3x4(center);
  // Each face as the corners around it, by the bits of the axis it spans.
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                   {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  // Each row goes around the face's rim, so splitting along the diagonal from its first to its
  // third corner covers the face once. Row {1, 3, 7, 5} has bit 0 set throughout: the +x side.
  for (const auto& f : kFaces) {
    AddOutward(corner[f[0]], corner[f[1]], corner[f[2]], middle);
    AddOutward(corner[f[0]], corner[f[2]], corner[f[3]], middle);
  }
}

void NavGeometry::AddCapsule(Vector3 a, Vector3 b, float radius) {
  // Written as a negation so that a NaN radius is rejected too.
  if (!(radius > 0.0f)) return;
  Vector3 axis = (a - b).normalized();
  if (axis.sqrMagnitude() == 0.0f) axis = Vector3::up();
  // The helper must not be parallel to the axis, or the cross product would vanish; a nearly
  // vertical axis therefore uses right instead of up.
  const Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right();
  const Vector3 u = Vector3::Cross(axis, side).normalized();
  const Vector3 w = Vector3::Cross(u, axis);
  // Around the segment, so that the flat sides enclose the round surface.
  const float r = radius / std::cos(Mathf::PI / kRoundSegments);
  constexpr int kHalfRings = kRoundSegments / 4;  // latitude steps per cap, pole to equator
  // Rings from the top pole of a's cap down to the bottom pole of b's.
  std::vector<std::vector<Vector3>> rings;
  for (int cap = 0; cap < 2; ++cap) {
    const Vector3 end = cap == 0 ? a : b;
    for (int step = 0; step <= kHalfRings; ++step) {
      // Latitude steps run 3, 2, 1, 0 for the cap at a and 0, -1, -2, -3 for the cap at b, 30
      // degrees apart. The axis points from b to a, so this orders the eight rings continuously
      // from one pole to the other.
      const int latStep = cap == 0 ? kHalfRings - step : -step;
      const float lat = Mathf::PI * 0.5f * float(latStep) / kHalfRings;
      std::vector<Vector3> ring;
      for (int s = 0; s < kRoundSegments; ++s) {
        const float phi = 2.0f * Mathf::PI * float(s) / kRoundSegments;
        ring.push_back(end + axis * (r * std::sin(lat)) +
                       (u * std::cos(phi) + w * std::sin(phi)) * (r * std::cos(lat)));
      }
      rings.push_back(std::move(ring));
    }
  }
  const Vector3 middle = (a + b) * 0.5f;
  const bool sphere = (a - b).sqrMagnitude() == 0.0f;
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    // Rings 3 and 4 are the two equators, which coincide on a sphere and would give triangles
    // without area.
    if (sphere && k == size_t(kHalfRings)) continue;  // no side between the caps
    for (int s = 0; s < kRoundSegments; ++s) {
      const int t = (s + 1) % kRoundSegments;
      const Vector3 &u0 = rings[k][s], &u1 = rings[k][t], &l0 = rings[k + 1][s], &l1 = rings[k + 1][t];
      // Rings at the poles are single points; their quads are one triangle.
      if (k != 0) AddOutward(u0, u1, l0, middle);
      if (k + 2 != rings.size()) AddOutward(u1, l1, l0, middle);
    }
  }
}

bool NavGeometry::AddConvex(const Matrix4x4& toWorld, const std::vector<Vector3>& points,
                            const std::vector<int>& indices) {
  if (!IndicesInRange(points, indices)) return false;
  // With no points, the range check has passed only because there are no indices either; returning
  // here avoids dividing by zero.
  if (points.empty()) return true;
  Vector3 middle;
  for (const Vector3& p : points) middle += p;
  middle = toWorld.MultiplyPoint3x4(middle / float(points.size()));
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    AddOutward(toWorld.MultiplyPoint3x4(points[size_t(indices[i])]),
               toWorld.MultiplyPoint3x4(points[size_t(indices[i + 1])]),
               toWorld.MultiplyPoint3x4(points[size_t(indices[i + 2])]), middle);
  return true;
}

bool NavGeometry::AddMesh(const Matrix4x4& toWorld, const std::vector<Vector3>& points,
                          const std::vector<int>& indices) {
  if (!IndicesInRange(points, indices)) return false;
  const bool mirrored = Mirrors(toWorld);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vector3 a = toWorld.MultiplyPoint3x4(points[size_t(indices[i])]);
    const Vector3 b = toWorld.MultiplyPoint3x4(points[size_t(indices[i + 1])]);
    const Vector3 c = toWorld.MultiplyPoint3x4(points[size_t(indices[i + 2])]);
    if (mirrored)
      AddTriangle(a, c, b);
    else
      AddTriangle(a, b, c);
  }
  return true;
}

}  // namespace Engine
