#include "platform/ui/canvas_group.h"

#include "platform/ui/lookup.h"

#include <vector>

namespace Engine::UI {

GroupState CanvasGroup::Apply(GroupState inherited) const {
  if (!enabled()) return inherited;
  const GroupState base = ignoreParentGroups_ ? GroupState{} : inherited;
  return {base.alpha * Mathf::Clamp01(alpha_), base.interactable && interactable_,
          base.blocksRaycasts && blocksRaycasts_};
}

GroupState CanvasGroup::StateOf(const GameObject* object) {
  // Gather upwards to the first group that ignores its parents, then fold
  // downwards so that group starts afresh.
  std::vector<const CanvasGroup*> chain;
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    const CanvasGroup* group = Lookup<CanvasGroup>(t->gameObject());
    if (!group || !group->enabled()) continue;
    chain.push_back(group);
    if (group->ignoreParentGroups_) break;
  }
  GroupState state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = (*it)->Apply(state);
  return state;
}

}  // namespace Engine::UI
