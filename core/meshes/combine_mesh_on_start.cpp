/*
 * Turns marked parents into combined objects at start. The parents found are kept in one field,
 * the groups computed from them in another, and Start combines whatever groups are there. Each
 * step reads what an earlier one stored, so finding comes before searching, and searching before
 * grouping.
 */
#include "core/meshes/combine_mesh_on_start.h"

#include "core/meshes/mesh_combiner.h"

namespace Core {

namespace {

// Leaves out references that have gone empty, since MeshCombiner dereferences each parent
// unchecked.
std::vector<ParentForCombineMesh*> Live(const std::vector<Engine::Ref<ParentForCombineMesh>>& refs) {
  std::vector<ParentForCombineMesh*> parents;
  for (const auto& ref : refs)
    if (ref) parents.push_back(ref.get());
  return parents;
}

}  // namespace

void CombineMeshOnStart::FindCombiners() {
  const std::vector<ParentForCombineMesh*> found = MeshCombiner::FindCombiners(_findInParent.get());
  _parentForCombineMeshes.assign(found.begin(), found.end());
}

void CombineMeshOnStart::RefindMeshesInParent() { MeshCombiner::RefindMeshesInParent(Live(_parentForCombineMeshes)); }

void CombineMeshOnStart::CalculateCombineMeshesGroup() {
  _combineMeshesGroups = MeshCombiner::CalculateCombineMeshesGroup(Live(_parentForCombineMeshes));
}

void CombineMeshOnStart::FindCombinersWithRecalculating() {
  FindCombiners();
  RefindMeshesInParent();
  CalculateCombineMeshesGroup();
}

void CombineMeshOnStart::Start() {
  if (_findAndReclculateOnStart) FindCombinersWithRecalculating();
  for (const CombineMeshesGroup& group : _combineMeshesGroups)
    MeshCombiner::Combine(group, _parentForCombined.get(), group.GroupName, true);
}

}  // namespace Core
