#include "platform/ui/canvas_group.h"

#include "platform/ui/lookup.h"


namespace Engine::UI {

GroupState CanvasGroup::Apply(GroupState inherited) const {
  if (!enabled()) return inherited;
  const GroupState base = ignoreParentGroups_ ? GroupState{} : inherited;
  return {base.alpha * Mathf::Clamp01(alpha_), base.interactable && interactable_,
          base.blocksRaycasts && blocksRaycasts_};
}

namespace {

// The state the groups at and above `t` make: the nearest group applied to
// what those above it make, up to the first group that ignores its parents,
// which starts afresh. Asked every frame, so it lists nothing on the way.
GroupState FoldFrom(const Transform* t) {
  for (; t; t = t->parent()) {
    const CanvasGroup* group = Lookup<CanvasGroup>(t->gameObject());
    if (!group || !group->enabled()) continue;
    return group->Apply(group->ignoreParentGroups() ? GroupState{} : FoldFrom(t->parent()));
  }
  return GroupState{};
}

}  // namespace

GroupState CanvasGroup::StateOf(const GameObject* object) { return FoldFrom(object->transform()); }

}  // namespace Engine::UI
