#pragma once
// The walkable meshes placed in the world and the queries over all of them.
// Every surface places its own mesh; meshes may overlap, and a query takes
// the mesh nearest to its point. A path never leaves the mesh it starts on.
#include "platform/engine/math.h"
#include "platform/navigation/nav_mesh_data.h"

#include <memory>

namespace Engine {

namespace detail {
struct PlacedMesh;
}

// Keeps a mesh placed in the world while it lives; it can only be moved.
class NavMeshInstance {
 public:
  NavMeshInstance() = default;
  explicit NavMeshInstance(std::shared_ptr<const NavMeshData> data);
  NavMeshInstance(NavMeshInstance&& other) noexcept = default;
  NavMeshInstance& operator=(NavMeshInstance&& other) noexcept;
  ~NavMeshInstance();

  bool valid() const { return entry_ != nullptr; }
  // Takes the mesh out of the world; agents on it are left off the mesh.
  void Remove();

 private:
  std::shared_ptr<detail::PlacedMesh> entry_;
};

// A mesh of the world and a location on it. `mesh` keeps the mesh only as
// long as it stays placed: hold it as a weak pointer.
struct NavPlacement {
  std::shared_ptr<const NavMeshData> mesh;
  NavLocation location;
  explicit operator bool() const { return mesh != nullptr; }
};

namespace NavMesh {

// How near the mesh a query's source must be: half extents of a box around it.
inline constexpr Vector3 kSourceSearch{1.0f, 2.0f, 1.0f};
// How far off the mesh a destination may lie; it is pulled to the nearest
// walkable point within this box (a partial path when that moved it).
inline constexpr Vector3 kDestinationSearch{4.0f, 2.0f, 4.0f};

// The walkable point nearest to `point` within the box of half size `extents`, on any placed mesh.
NavPlacement Locate(Vector3 point, Vector3 extents);
// The nearest walkable point within `maxDistance` of `point`.
bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit);
// Traces the surface from `source` towards `target`; true when an edge stops
// it first (or `source` is off the mesh). `hit` is where it stopped.
bool Raycast(Vector3 source, Vector3 target, NavMeshHit& hit);
// A path from `source` to `target`; true when complete or partial.
bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);

}  // namespace NavMesh

}  // namespace Engine
