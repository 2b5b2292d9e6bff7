/*
 * Selects colliders that count as level geometry and appends their world-space solids to a
 * NavGeometry. A caller filters with IsStaticGeometry, then hands each accepted collider to
 * AddColliderShape, which branches on the kind of shape the collider describes. Boxes and convex
 * point sets go through the full local-to-world matrix, while spheres and capsules are first
 * reduced to a world-space segment and radius. Convex points pass through Bullet's hull computer,
 * because NavGeometry needs triangles rather than a point cloud.
 */
#include "platform/navigation/nav_colliders.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {
namespace {

Vector3 AxisOf(CapsuleDirection direction) {
  switch (direction) {
    case CapsuleDirection::X: return Vector3::right();
    case CapsuleDirection::Z: return Vector3::forward();
    case CapsuleDirection::Y: break;
  }
  return Vector3::up();
}

// Absolute values are compared, since a mirrored object has negative scale: (2, 3, -5) with
// direction Y gives 5.
float LargestAcross(Vector3 scale, CapsuleDirection direction) {
  const Vector3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
  switch (direction) {
    case CapsuleDirection::X: return std::max(s.y, s.z);
    case CapsuleDirection::Z: return std::max(s.x, s.y);
    case CapsuleDirection::Y: break;
  }
  return std::max(s.x, s.z);
}

void AddRound(NavGeometry& g, const Transform& t, const ShapeDescription& shape) {
  const Vector3 scale = t.lossyScale();
  const Vector3 center = t.TransformPoint(shape.center);
  if (shape.kind == ShapeDescription::Kind::Sphere) {
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    g.AddCapsule(center, center, shape.radius * largest);
    return;
  }
  const Vector3 axis = AxisOf(shape.direction);
  const float radius = shape.radius * LargestAcross(scale, shape.direction);
  // The axis has a single non-zero component, so the dot product picks the scale along it. The
  // height includes both caps: height 2 and radius 0.5 under scale (1, 3, 1) give length 6 and
  // segment ends 2.5 from the center. A capsule shorter than its diameter clamps to a sphere.
  const float length = shape.height * std::fabs(Vector3::Dot(scale, axis));
  const Vector3 half = t.TransformDirection(axis) * std::max(0.0f, length * 0.5f - radius);
  g.AddCapsule(center + half, center - half, radius);
}

// The hull of the points, as triangles over its own vertices.
bool AddHull(NavGeometry& g, const Transform& t, const std::vector<Vector3>& points) {
  // Also keeps points[0] below from being read on an empty list.
  if (points.size() < 4) return false;
  btConvexHullComputer hull;
  hull.compute(&points[0].x, int(sizeof(Vector3)), int(points.size()), 0, 0);
  if (hull.faces.size() < 4) return false;  // flat or degenerate: nothing to stand in the way
  std::vector<Vector3> corners;
  for (int i = 0; i < hull.vertices.size(); ++i)
    corners.push_back({float(hull.vertices[i].x()), float(hull.vertices[i].y()), float(hull.vertices[i].z())});
  std::vector<int> indices;
  for (int f = 0; f < hull.faces.size(); ++f) {
    // Each face entry is the index of one of its edges, and the walk ends on returning to it. A
    // face with corners 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3).
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
    // A fan from the face's first corner.
    for (const btConvexHullComputer::Edge* next = edge->getNextEdgeOfFace(); next != first;
         edge = next, next = next->getNextEdgeOfFace())
      indices.insert(indices.end(), {first->getSourceVertex(), edge->getSourceVertex(), next->getSourceVertex()});
  }
  return g.AddConvex(t.localToWorldMatrix(), corners, indices);
}

}  // namespace

bool IsStaticGeometry(const Collider& collider, uint32_t layerMask) {
  if (!collider.isActiveAndEnabled() || collider.isTrigger()) return false;
  // Layer 3 passes a mask of 8, since 8 >> 3 leaves the lowest bit set.
  if (!((layerMask >> collider.gameObject()->layer()) & 1u)) return false;
  const Rigidbody* body = collider.attachedRigidbody();
  return !body || body->isKinematic();
}

bool AddColliderShape(NavGeometry& geometry, const Collider& collider) {
  const Transform& t = *collider.transform();
  const ShapeDescription shape = collider.Describe();
  switch (shape.kind) {
    case ShapeDescription::Kind::Box:
      geometry.AddBox(t.localToWorldMatrix(), shape.center, shape.size);
      return true;
    case ShapeDescription::Kind::Sphere:
    case ShapeDescription::Kind::Capsule:
      AddRound(geometry, t, shape);
      return true;
    case ShapeDescription::Kind::Convex:
      return shape.vertices && AddHull(geometry, t, *shape.vertices);
  }
  return false;
}

}  // namespace Engine
