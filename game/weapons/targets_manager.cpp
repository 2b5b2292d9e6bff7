/*
 * Takes markers from the pool, starts a showing on each and files it under its type, so that one
 * marker or a whole type can be faded out later. Entries pair a marker with its showing number,
 * because the pool may reuse the marker elsewhere. Lists are cleaned only when something is
 * disabled, so readers must skip entries that are no longer current.
 */
#include "game/weapons/targets_manager.h"

#include "game/enemies/enemy.h"
#include "platform/engine/log.h"

#include <algorithm>

namespace Tarnwick {

TargetShoot* TargetsManager::EnableTarget(Engine::GameObject* follow, Core::TargetType targetType,
                                          Engine::Vector3 offset) {
  TargetShoot* marker = _targetShootPool ? _targetShootPool->Get<TargetShoot>() : nullptr;
  if (!marker) {
    Engine::Log::Error("TargetsManager on \"" + gameObject()->name() +
                       "\": _targetShootPool gives no marker with a TargetShoot");
    return nullptr;
  }
  marker->Enable(follow, offset, _uiCamera.get());
  // The number is read after Enable, which raises it. A marker whose last showing was 4 is stored
  // here with 5; once it is reused as 6, this entry no longer matches.
  _typeToTargets[targetType].push_back({marker, marker->Showing()});
  return marker;
}

// The marker follows the head bone itself, so it stays on the head through
// every animation, a crouch or a fall as much as a walk.
TargetShoot* TargetsManager::EnableEnemyTarget(Enemy* enemy, std::function<void()> onKilledEnemy,
                                               bool isDisableAfterKill) {
  Engine::Transform* head = enemy->HeadPoint();
  TargetShoot* marker =
      EnableTarget(head ? head->gameObject() : enemy->gameObject(), Core::TargetType::Enemy, Engine::Vector3::zero());
  if (!marker) return nullptr;
  Engine::Ref<TargetsManager> self(this);
  Engine::Ref<TargetShoot> shown(marker);
  const uint64_t showing = marker->Showing();
  enemy->OnKilled.Subscribe([self, shown, showing, isDisableAfterKill, onKilledEnemy](bool, Enemy*) {
    // Only this showing: the pooled marker may be over another enemy by now.
    if (isDisableAfterKill && self && shown && shown->IsShowing(showing))
      self->DisableTarget(shown.get(), Core::TargetType::Enemy);
    if (onKilledEnemy) onKilledEnemy();
  });
  return marker;
}

void TargetsManager::DisableTarget(TargetShoot* target, Core::TargetType targetType) {
  auto list = _typeToTargets.find(targetType);
  if (list == _typeToTargets.end() || !target) return;
  target->Disable();
  // Besides the given marker, this sweeps out entries whose marker left by itself, which would
  // otherwise pile up.
  std::erase_if(list->second, [target](const Shown& s) { return s.marker.get() == target || !s.IsCurrent(); });
}

void TargetsManager::DisableAllTargets(Core::TargetType targetType) {
  auto list = _typeToTargets.find(targetType);
  if (list == _typeToTargets.end()) return;
  std::vector<Shown>& shown = list->second;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (it->IsCurrent()) it->marker->Disable();
  shown.clear();
}

void TargetsManager::DisableAllTargets() {
  // The call empties each list but adds or removes no map key, so this iteration stays valid.
  for (auto& [type, list] : _typeToTargets) DisableAllTargets(type);
}

std::vector<TargetShoot*> TargetsManager::ShownTargets(Core::TargetType targetType) const {
  std::vector<TargetShoot*> out;
  auto list = _typeToTargets.find(targetType);
  if (list == _typeToTargets.end()) return out;
  for (const Shown& s : list->second)
    if (s.IsCurrent()) out.push_back(s.marker.get());
  return out;
}

}  // namespace Tarnwick
