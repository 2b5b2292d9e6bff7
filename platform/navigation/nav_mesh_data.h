#pragma once
// A built walkable mesh and the searches over it: nearest point, paths,
// moves that slide along its edges, and straight traces. The mesh does not
// change once built; a level that changes builds a new one.
#include "platform/engine/math.h"
#include "platform/navigation/nav_mesh_builder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

enum class NavMeshPathStatus {
  Complete,  // reaches the goal
  Partial,   // ends at the walkable point nearest to a goal it cannot reach
  Invalid,   // no path: the start or the goal is off the mesh
};

struct NavMeshPath {
  // From the start to the end, where the path turns. Empty when invalid.
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  // The length along the corners.
  float Length() const;
};

// A point on the mesh and the polygon it lies in. The polygon 0 is "nowhere".
struct NavLocation {
  uint32_t polygon = 0;
  Vector3 position;
  explicit operator bool() const { return polygon != 0; }
};

struct NavMeshHit {
  Vector3 position;
  Vector3 normal;  // of the edge a trace stopped at; zero for a sampled point
  float distance = Mathf::Infinity;
  bool hit = false;
};

class NavMeshData {
 public:
  struct Detour;  // the Detour mesh and its search state, owned here
  NavMeshData(std::unique_ptr<Detour> detour, const NavBuildSettings& settings);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  const NavBuildSettings& settings() const { return settings_; }
  int polygonCount() const;

  // The walkable point nearest to `point` within the box of half size
  // `extents` around it; empty when there is none. `over` tells whether
  // `point` lies straight above or below the mesh.
  NavLocation Nearest(Vector3 point, Vector3 extents, bool* over = nullptr) const;
  // The shortest path from `start` to `goal`, which is looked for within
  // `goalExtents`. A goal off the mesh (inside an obstacle, past an edge) or
  // on a part the start cannot reach gives a partial path to the walkable
  // point closest to it; a goal with no mesh near it an invalid one.
  NavMeshPath FindPath(NavLocation start, Vector3 goal, Vector3 goalExtents) const;
  // The same into `path`, whose corner list keeps its memory.
  void FindPath(NavLocation start, Vector3 goal, Vector3 goalExtents, NavMeshPath& path) const;
  // Walks from `from` straight towards `target` on the mesh, sliding along
  // the edges it meets; the result stands on the mesh surface.
  NavLocation MoveAlongSurface(NavLocation from, Vector3 target) const;
  // Traces the mesh from `from` straight towards `target` (seen from above).
  // True when an edge stops it first; `hit` is where it stopped, with the
  // edge normal, or `target` on the surface when nothing did.
  bool Raycast(NavLocation from, Vector3 target, NavMeshHit& hit) const;

 private:
  float SurfaceHeight(uint32_t polygon, Vector3 at) const;

  std::unique_ptr<Detour> detour_;
  NavBuildSettings settings_;
};

}  // namespace Engine
