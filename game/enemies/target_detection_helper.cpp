/*
 * Sorts seen objects by tag and asks the station level which camera or enemy an object belongs to.
 * DetectionHelp walks the list and hands the first finding to the caller's callback, at most once
 * a call. Without a station level only tagged alert objects can be found, as the lookups have
 * nothing to ask.
 */
#include "game/enemies/target_detection_helper.h"

#include "game/enemies/current_level.h"
#include "game/enemies/enemy.h"
#include "game/enemies/surveillance_camera.h"
#include "game/levels/level.h"

#include <optional>

namespace Tarnwick {

namespace {
struct Detection {
  Engine::Vector3 position;
  bool isSeeBody = false;
};

// What one target betrays; nothing for a calm colleague, a working camera or anything untagged.
std::optional<Detection> Judge(const Engine::GameObject& target, const Level* level) {
  const Engine::Vector3 position = target.transform()->position();
  if (target.CompareTag("SurveillanceCamera")) {
    const SurveillanceCamera* camera = level ? level->RigidbodyToSurveillanceCamera(&target) : nullptr;
    if (camera && !camera->IsWorking()) return Detection{position, true};
  } else if (target.CompareTag("EnemyRagdoll")) {
    const Enemy* enemy = level ? level->RagdollToEnemy(&target) : nullptr;
    // A body reports true and a living colleague on alert false, so the receiver can tell them
    // apart.
    if (enemy && (!enemy->IsLive() || enemy->IsAlert())) return Detection{position, !enemy->IsLive()};
  } else if (target.CompareTag("AlertObject")) {
    return Detection{position, true};
  }
  return std::nullopt;
}
}  // namespace

void TargetDetectionHelper::DetectionHelp(const std::vector<Engine::GameObject*>& targets,
                                          const OnDetected& onDetected) {
  const Level* level = CurrentLevel::StationLevel();
  for (const Engine::GameObject* target : targets) {
    if (!target) continue;
    const std::optional<Detection> found = Judge(*target, level);
    // A harmless object does not end the walk; a body behind a calm enemy in the list is still
    // found.
    if (!found) continue;
    if (onDetected) onDetected(found->position, found->isSeeBody, false);
    return;
  }
}

}  // namespace Tarnwick
