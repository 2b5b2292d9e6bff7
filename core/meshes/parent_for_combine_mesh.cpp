/*
 * Finds the renderers under a marked object that may be merged. A recursive walk collects the
 * valid transforms, the enabled mesh renderers on them are picked out, and the result is either
 * stored by RefindMeshes or, with _alwaysFind, made anew on each request. Without that flag, a
 * renderer added later stays out until the next RefindMeshes.
 */
#include "core/meshes/parent_for_combine_mesh.h"

namespace Core {

bool ParentForCombineMesh::IsValidParent(const Engine::Transform* o) {
  if (!o || !o->gameObject()->activeInHierarchy()) return false;
  const UncombinedMesh* optOut = o->gameObject()->GetComponent<UncombinedMesh>();
  return !optOut || !optOut->IsUncombinedChilds();
}

void ParentForCombineMesh::CollectValid(Engine::Transform* o, std::vector<Engine::Transform*>& out) {
  // Stopping here cuts off the whole branch: the children of an invalid object are not visited,
  // even if they would pass by themselves.
  if (!IsValidParent(o)) return;
  out.push_back(o);
  for (Engine::Transform* child : o->children()) CollectValid(child, out);
}

std::vector<Engine::Transform*> ParentForCombineMesh::FindTransfomsForCombine(Engine::Transform* o) {
  std::vector<Engine::Transform*> found;
  CollectValid(o, found);
  return found;
}

std::vector<Engine::MeshRenderer*> ParentForCombineMesh::FindMeshesForCombine() const {
  std::vector<Engine::MeshRenderer*> renderers;
  for (Engine::Transform* t : FindTransfomsForCombine(transform()))
    if (Engine::MeshRenderer* r = t->gameObject()->GetComponent<Engine::MeshRenderer>(); r && r->enabled())
      renderers.push_back(r);
  return renderers;
}

void ParentForCombineMesh::RefindMeshes() {
  const std::vector<Engine::MeshRenderer*> found = FindMeshesForCombine();
  _meshRenderersForCombine.assign(found.begin(), found.end());
}

std::vector<Engine::MeshRenderer*> ParentForCombineMesh::MeshRenderersForCombine() const {
  if (_alwaysFind) return FindMeshesForCombine();
  std::vector<Engine::MeshRenderer*> cached;
  for (const auto& r : _meshRenderersForCombine)
    if (r) cached.push_back(r.get());
  return cached;
}

}  // namespace Core
