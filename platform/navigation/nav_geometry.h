#pragma once
// Solid shapes turned into the triangles the navigation build reads. Closed
// shapes face outwards whatever their transform, mirrored ones included, so
// their tops are walkable and their sides block.
#include "platform/engine/math.h"

#include <vector>

namespace Engine {

struct NavGeometry {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three indices into `vertices` each

  // A box of `size` around `center` in the space `toWorld` maps to the world.
  void AddBox(const Matrix4x4& toWorld, Vector3 center, Vector3 size);
  // The points within `radius` of the segment a-b (world space); a sphere when a == b.
  void AddCapsule(Vector3 a, Vector3 b, float radius);
  // A convex solid given by its triangles in the space of `toWorld`; the
  // triangles are turned to face away from its middle. False, adding
  // nothing, when an index is outside `points`.
  bool AddConvex(const Matrix4x4& toWorld, const std::vector<Vector3>& points, const std::vector<int>& indices);
  // Triangles as they are, clockwise seen from their front, in the space of
  // `toWorld`. False, adding nothing, when an index is outside `points`.
  bool AddMesh(const Matrix4x4& toWorld, const std::vector<Vector3>& points, const std::vector<int>& indices);

 private:
  // Appends a triangle whose front faces away from `inside`.
  void AddOutward(Vector3 a, Vector3 b, Vector3 c, Vector3 inside);
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
};

}  // namespace Engine
