#pragma once
// A group setting over a whole subtree of elements: fade it, make it
// non-interactive, or let touches fall through it. Nested groups combine:
// alphas multiply, the switches hold only where every group allows them.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Engine::UI {

// What the groups above an element allow it.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Behaviour {
  TW_REFLECT(CanvasGroup, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("alpha", alpha_);
    v("interactable", interactable_);
    v("blocksRaycasts", blocksRaycasts_);
    v("ignoreParentGroups", ignoreParentGroups_);
  }

  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // This group's effect on the state inherited from the groups above it.
  GroupState Apply(GroupState inherited) const;
  // The combined state of every enabled group on the object and above it.
  static GroupState StateOf(const GameObject* object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Engine::UI
