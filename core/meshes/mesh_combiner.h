#pragma once
// Merging the static meshes of marked parents into one mesh per material and
// per chunk of at most 65,535 vertices, so that scenery draws in few calls.
//
// The combined objects sit under "Combined_Group_<group name>": one object
// "<material name>_<chunk>" per material and chunk, drawn with that material
// through a mesh "Mesh_<group name>_<object name>". Their vertices are in
// the space of the combined parent, so each vertex keeps its source's world
// position. Combining changes drawing only: the sources' objects are
// deactivated, but colliders are never taken or made, so physics and the
// navigation bake see the same scenery as before.
#include "core/meshes/combine_materials_data.h"
#include "core/meshes/parent_for_combine_mesh.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Core {

// Owns the meshes combining made for the objects below it, so that they live
// and die with the combined objects.
class CombinedMeshes : public Engine::Component {
  TW_REFLECT(CombinedMeshes, Engine::Component)
 public:
  template <class V>
  void Reflect(V&) {}
  Engine::Mesh* Add(std::unique_ptr<Engine::Mesh> mesh);
  const std::vector<std::unique_ptr<Engine::Mesh>>& meshes() const { return meshes_; }

 private:
  std::vector<std::unique_ptr<Engine::Mesh>> meshes_;
};

class MeshCombiner {
 public:
  // The active ParentForCombineMesh components of the scene when
  // `findInParent` is none, else those on it and below it.
  static std::vector<ParentForCombineMesh*> FindCombiners(const Engine::GameObject* findInParent);
  static void RefindMeshesInParent(const std::vector<ParentForCombineMesh*>& parents);
  // The parents' renderers by group name, groups in order of first appearance.
  static std::vector<CombineMeshesGroup> CalculateCombineMeshesGroup(const std::vector<ParentForCombineMesh*>& parents);
  // Builds the combined objects of one group under a new parent, put under
  // `parentForCombines` when given, and returns that parent. With
  // `isDisableCombined` the sources' objects are deactivated. Renderers
  // without a drawable mesh are left as they are.
  static Engine::GameObject* Combine(const CombineMeshesGroup& combineMeshesGroups, Engine::Transform* parentForCombines,
                                     const std::string& groupName, bool isDisableCombined);

  // The merged mesh of one chunk, its vertices moved into the space whose
  // world-to-local matrix is `toTarget`.
  static void MergeChunk(const std::vector<MeshInstance>& chunk, const Engine::Matrix4x4& toTarget,
                         Engine::Mesh& merged);
};

}  // namespace Core
