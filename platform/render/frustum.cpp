/*
 * Extracts six planes from a world-to-clip matrix and tests boxes and points against them. The
 * normals point into the view volume, so a negative distance means outside.
 */
#include "platform/render/frustum.h"

namespace Engine {

namespace {

Plane PlaneOf(float a, float b, float c, float d) {
  const float length = Vector3(a, b, c).magnitude();
  Plane p;
  if (length < 1e-12f) return p;
  p.normal = Vector3(a, b, c) / length;
  // The offset is divided by the same length to keep distances in world units: (0, 0, 2, 4)
  // becomes normal (0, 0, 1) and distance 2.
  p.distance = d / length;
  return p;
}

}  // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  // Each plane is the last row plus or minus another (clip-space -w <= x <= w ...).
  Frustum f;
  auto row = [&](int r, float sign, int i) {
    f.planes[size_t(i)] = PlaneOf(m.m[3][0] + sign * m.m[r][0], m.m[3][1] + sign * m.m[r][1],
                                  m.m[3][2] + sign * m.m[r][2], m.m[3][3] + sign * m.m[r][3]);
  };
  row(0, 1.0f, 0);
  row(0, -1.0f, 1);
  row(1, 1.0f, 2);
  row(1, -1.0f, 3);
  row(2, 1.0f, 4);
  row(2, -1.0f, 5);
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Plane& p : planes) {
    // The box corner furthest along the plane's normal.
    const Vector3 far{box.center.x + (p.normal.x >= 0 ? box.extents.x : -box.extents.x),
                      box.center.y + (p.normal.y >= 0 ? box.extents.y : -box.extents.y),
                      box.center.z + (p.normal.z >= 0 ? box.extents.z : -box.extents.z)};
    // If even this corner is outside, the whole box is. A box near an edge of the volume can pass
    // without touching it.
    if (p.GetDistanceToPoint(far) < 0.0f) return false;
  }
  return true;
}

bool Frustum::Contains(Vector3 point) const {
  for (const Plane& p : planes)
    if (p.GetDistanceToPoint(point) < 0.0f) return false;
  // Points exactly on a plane count as inside.
  return true;
}

}  // namespace Engine
