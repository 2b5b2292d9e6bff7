#pragma once
// Combining a level's static scenery into few meshes: the meshes found under
// parents marked for it are merged, when the combiner starts, into one mesh
// per material (materials matched by name) and per chunk of at most 65,535
// vertices, drawn by new objects under a chosen parent; the sources' renderers
// are switched off (their objects, and colliders, stay). An object marked uncombined keeps itself and everything below it
// out.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace Core {

// Keeps its object (with `_isUncombinedChilds`, and all below it) out of combining.
class UncombinedMesh : public Engine::Behaviour {
  TW_REFLECT(UncombinedMesh, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_isUncombinedChilds", _isUncombinedChilds);
  }
  bool IsUncombinedChilds() const { return _isUncombinedChilds; }
  void SetUncombinedChilds(bool isUncombinedChilds) { _isUncombinedChilds = isUncombinedChilds; }

 private:
  bool _isUncombinedChilds = false;
};

// Marks a parent whose meshes join the combine group of its name.
class ParentForCombineMesh : public Engine::Behaviour {
  TW_REFLECT(ParentForCombineMesh, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_groupName", _groupName);
    v("_alwaysFind", _alwaysFind);
    v("_meshRenderersForCombine", _meshRenderersForCombine);
  }

  const std::string& GroupName() const { return _groupName; }
  void SetGroupName(std::string groupName) { _groupName = std::move(groupName); }
  // Searched anew with `_alwaysFind`, else the cache RefindMeshes filled.
  std::vector<Engine::Ref<Engine::MeshRenderer>> MeshRenderersForCombine() const;
  void RefindMeshes() { _meshRenderersForCombine = FindMeshesForCombine(); }
  // The enabled mesh renderers of the valid objects from this one down.
  std::vector<Engine::Ref<Engine::MeshRenderer>> FindMeshesForCombine() const;
  // `o` and then its children's results, depth first; nothing below an invalid object.
  static std::vector<Engine::GameObject*> FindTransfomsForCombine(Engine::GameObject& o);
  // Active in the hierarchy and not marked uncombined.
  static bool IsValidParent(const Engine::GameObject& o);

 private:
  std::string _groupName = "CombineGroup";
  bool _alwaysFind = false;
  std::vector<Engine::Ref<Engine::MeshRenderer>> _meshRenderersForCombine;
};

struct CombineMeshesGroup {
  std::string GroupName;
  std::vector<Engine::Ref<Engine::MeshRenderer>> MeshRenderers;
  template <class V>
  void Reflect(V& v) {
    v("GroupName", GroupName);
    v("MeshRenderers", MeshRenderers);
  }
};

// The meshes of one material within one combine, in chunks of whole meshes.
struct CombineMaterialsData {
  static constexpr int kMaxChunkVertices = 65535;
  struct Instance {
    const Engine::Mesh* Mesh = nullptr;
    int SubmeshIndex = 0;
    Engine::Matrix4x4 Transform;
  };

  Engine::Material* Material = nullptr;
  std::vector<std::vector<Instance>> Combines;
  int _lastCombinerVertexCount = 0;

  bool EqualsMaterial(const Engine::Material* material) const;
  // A new chunk when the mesh would take the last one past the limit (a mesh
  // larger than the limit alone still gets a chunk of its own).
  void AddCombiner(const Engine::MeshFilter& meshFilter, int submeshIndex);
};

// Owns the meshes it made; they live as long as it does.
class CombineMeshOnStart : public Engine::Behaviour {
  TW_REFLECT(CombineMeshOnStart, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_findInParent", _findInParent);
    v("_parentForCombined", _parentForCombined);
    v("_findAndReclculateOnStart", _findAndReclculateOnStart);
    v("_parentForCombineMeshes", _parentForCombineMeshes);
    v("_combineMeshesGroups", _combineMeshesGroups);
  }

  void FindCombiners();
  void RefindMeshesInParent();
  void CalculateCombineMeshesGroup();
  void FindCombinersWithRecalculating();
  // The combined parents made when it started.
  const std::vector<Engine::Ref<Engine::GameObject>>& Combined() const { return _combined; }

  void Start() override;

 private:
  Engine::Ref<Engine::GameObject> _findInParent;       // none: the whole scene
  Engine::Ref<Engine::GameObject> _parentForCombined;  // none: at the top
  bool _findAndReclculateOnStart = true;
  std::vector<Engine::Ref<ParentForCombineMesh>> _parentForCombineMeshes;
  std::vector<CombineMeshesGroup> _combineMeshesGroups;
  std::vector<std::unique_ptr<Engine::Mesh>> _meshes;
  std::vector<Engine::Ref<Engine::GameObject>> _combined;
};

namespace MeshCombiner {
std::vector<Engine::Ref<ParentForCombineMesh>> FindCombiners(Engine::GameObject* findInParent);
void RefindMeshesInParent(const std::vector<Engine::Ref<ParentForCombineMesh>>& parents);
std::vector<CombineMeshesGroup> CalculateCombineMeshesGroup(const std::vector<Engine::Ref<ParentForCombineMesh>>& parents);
// Builds the combined objects of a group under a new parent ("Combined_Group"
// or "Combined_Group_" + groupName) and returns it; the new meshes go to `meshes`.
Engine::GameObject* Combine(const CombineMeshesGroup& group, Engine::Transform* parentForCombines,
                            const std::string& groupName, bool isDisableCombined,
                            std::vector<std::unique_ptr<Engine::Mesh>>& meshes);
}  // namespace MeshCombiner

}  // namespace Core
