#pragma once
// The view volume of a camera as six inward-facing planes, and the box test
// that culling uses.
#include "platform/engine/math.h"

#include <array>

namespace Engine {

struct Frustum {
  // Left, right, bottom, top, near, far; normals point into the volume.
  std::array<Plane, 6> planes;

  // The planes of a world-to-clip matrix (OpenGL clip space).
  static Frustum FromMatrix(const Matrix4x4& worldToClip);
  // False only when the box lies wholly outside one plane; a box near a
  // corner may pass, which costs a draw but never hides a visible object.
  bool Intersects(const Bounds& box) const;
  bool Contains(Vector3 point) const;
};

}  // namespace Engine
