#pragma once
// Marking scenery for combining.
//
// A ParentForCombineMesh marks an object whose meshes (its own and those
// below it) are merged into the combined meshes of its group when the level
// starts. An UncombinedMesh with `_isUncombinedChilds` keeps the object
// carrying it and everything below it out of combining (without the flag it
// changes nothing): what moves or changes its looks at run time (a button,
// an enemy) stays drawn apart.
//
//   {"type": "ParentForCombineMesh", "fields": {"_groupName": "Scenery"}}
//   {"type": "UncombinedMesh", "fields": {"_isUncombinedChilds": true}}
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/renderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace Core {

class UncombinedMesh : public Engine::Behaviour {
  TW_REFLECT(UncombinedMesh, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_isUncombinedChilds", _isUncombinedChilds);
  }
  bool IsUncombinedChilds() const { return _isUncombinedChilds; }
  void SetUncombinedChilds(bool on) { _isUncombinedChilds = on; }

 private:
  bool _isUncombinedChilds = false;
};

class ParentForCombineMesh : public Engine::Behaviour {
  TW_REFLECT(ParentForCombineMesh, Engine::Behaviour)
 public:
  static constexpr std::string_view kDefaultGroupName = "CombineGroup";

  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_groupName", _groupName);
    v("_alwaysFind", _alwaysFind);
    v("_meshRenderersForCombine", _meshRenderersForCombine);
  }

  const std::string& GroupName() const { return _groupName; }
  void SetGroupName(std::string name) { _groupName = std::move(name); }
  void SetAlwaysFind(bool on) { _alwaysFind = on; }

  // A fresh search when `_alwaysFind`, else the renderers the last
  // RefindMeshes found (those destroyed since left out).
  std::vector<Engine::MeshRenderer*> MeshRenderersForCombine() const;
  // Searches again and keeps the result.
  void RefindMeshes();
  // The enabled mesh renderers of the objects FindTransfomsForCombine finds
  // from this object.
  std::vector<Engine::MeshRenderer*> FindMeshesForCombine() const;
  // `o` and the valid objects below it, depth first and parent before its
  // children; empty when `o` itself is not valid.
  static std::vector<Engine::Transform*> FindTransfomsForCombine(Engine::Transform* o);
  // Active in the hierarchy, and without an UncombinedMesh that keeps its
  // children out.
  static bool IsValidParent(const Engine::Transform* o);

 private:
  static void CollectValid(Engine::Transform* o, std::vector<Engine::Transform*>& out);

  std::string _groupName{kDefaultGroupName};
  bool _alwaysFind = false;
  std::vector<Engine::Ref<Engine::MeshRenderer>> _meshRenderersForCombine;
};

}  // namespace Core
