/*
 * Keeps a process-wide list of placed meshes and answers queries by choosing one mesh from it. A
 * NavMeshInstance owns one entry of the list and takes it out when removed, overwritten or
 * destroyed. Queries go through Locate, which scans every entry, and then run on the chosen mesh
 * alone. The list has no locking, so placing, removing and querying must not overlap across
 * threads.
 */
#include "platform/navigation/nav_mesh.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace detail {
// A separate entry per placement lets the same data be placed twice and removed one placement at a
// time.
struct PlacedMesh {
  std::shared_ptr<const NavMeshData> data;
};
}  // namespace detail

namespace {

// Never destroyed: surfaces that outlive it at program exit still remove
// their meshes from it.
std::vector<std::shared_ptr<detail::PlacedMesh>>& Placed() {
  static auto* placed = new std::vector<std::shared_ptr<detail::PlacedMesh>>();
  return *placed;
}

}  // namespace

NavMeshInstance::NavMeshInstance(std::shared_ptr<const NavMeshData> data) {
  if (!data) return;
  entry_ = std::make_shared<detail::PlacedMesh>(detail::PlacedMesh{std::move(data)});
  Placed().push_back(entry_);
}

NavMeshInstance& NavMeshInstance::operator=(NavMeshInstance&& other) noexcept {
  if (this != &other) {
    // The list holds its own reference to the old entry, so dropping entry_ alone would leave that
    // mesh in the world.
    Remove();
    entry_ = std::move(other.entry_);
  }
  return *this;
}

NavMeshInstance::~NavMeshInstance() { Remove(); }

void NavMeshInstance::Remove() {
  if (!entry_) return;
  auto& placed = Placed();
  placed.erase(std::remove(placed.begin(), placed.end(), entry_), placed.end());
  entry_.reset();
}

NavPlacement NavMesh::Locate(Vector3 point, Vector3 extents) {
  NavPlacement best;
  float bestDistance = Mathf::Infinity;
  for (const auto& entry : Placed()) {
    const NavLocation found = entry->data->Nearest(point, extents);
    if (!found) continue;
    const float distance = Vector3::Distance(found.position, point);
    // The strict comparison keeps the mesh placed first when two are equally near.
    if (distance < bestDistance) {
      bestDistance = distance;
      // Shares the entry's life, so holders see the mesh go when it is removed.
      best = NavPlacement{std::shared_ptr<const NavMeshData>(entry, entry->data.get()), found};
    }
  }
  return best;
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) {
  hit = NavMeshHit{};
  // The negated test turns away NaN as well as negative distances.
  if (!(maxDistance >= 0.0f)) return false;
  const NavPlacement placement = Locate(point, Vector3(maxDistance, maxDistance, maxDistance));
  if (!placement) return false;
  // With maxDistance 1, a point offset by (1, 0, 1) is inside the box but about 1.41 away, so it
  // is rejected below.
  const float distance = Vector3::Distance(placement.location.position, point);
  // The search box reaches further than the distance in its corners.
  if (distance > maxDistance) return false;
  hit = NavMeshHit{placement.location.position, Vector3::zero(), distance, true};
  return true;
}

bool NavMesh::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit) {
  const NavPlacement placement = Locate(source, kSourceSearch);
  if (!placement) {
    hit = NavMeshHit{source, Vector3::zero(), 0.0f, true};
    return true;
  }
  return placement.mesh->Raycast(placement.location, target, hit);
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
  const NavPlacement placement = Locate(source, kSourceSearch);
  // The caller's path is overwritten even when the source is off the mesh.
  path = placement ? placement.mesh->FindPath(placement.location, target, kDestinationSearch) : NavMeshPath{};
  return path.status != NavMeshPathStatus::Invalid;
}

}  // namespace Engine
