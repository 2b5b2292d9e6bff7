#pragma once
// Combines the marked scenery of a scene or a level copy when it starts.
//
//   {"type": "CombineMeshOnStart", "fields": {"_findInParent": "#level",
//    "_parentForCombined": "#level", "_findAndReclculateOnStart": true}}
//
// With `_findAndReclculateOnStart` the parents below `_findInParent` (the
// whole scene when none) are found and searched anew; otherwise the groups
// stored in `_combineMeshesGroups` are combined as they stand.
#include "core/meshes/combine_materials_data.h"
#include "core/meshes/parent_for_combine_mesh.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <vector>

namespace Core {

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
  // The three above, in this order.
  void FindCombinersWithRecalculating();
  // Combines every group, hiding the sources.
  void Start() override;

  void SetFindInParent(Engine::GameObject* o) { _findInParent.Reset(o); }
  void SetParentForCombined(Engine::Transform* t) { _parentForCombined.Reset(t); }
  void SetFindAndRecalculateOnStart(bool on) { _findAndReclculateOnStart = on; }
  const std::vector<CombineMeshesGroup>& CombineMeshesGroups() const { return _combineMeshesGroups; }

 private:
  Engine::Ref<Engine::GameObject> _findInParent;
  Engine::Ref<Engine::Transform> _parentForCombined;
  bool _findAndReclculateOnStart = false;
  std::vector<Engine::Ref<ParentForCombineMesh>> _parentForCombineMeshes;
  std::vector<CombineMeshesGroup> _combineMeshesGroups;
};

}  // namespace Core
