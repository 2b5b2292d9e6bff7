#include "levels/level_preset.h"

#include "engine/log.h"
#include "flow/game_manager.h"

namespace Tarnwick {

void LevelPreset::Init(Engine::Vector3 offsetCameraLook, float offsetCameraLookBySide, bool) {
  if (!_ground) return;
  if (!_upperPlatform || !_lookPoint) {
    Engine::Log::Error("LevelPreset " + gameObject()->name() +
                       ": a station with _ground needs _upperPlatform and _lookPoint");
    return;
  }
  const float side = _upperPlatform->localPosition().x < 0 ? -1.0f : 1.0f;
  _lookPoint->SetPosition(_ground->position() + offsetCameraLook +
                          transform()->right() * (offsetCameraLookBySide * side));
}

void LevelPreset::CompletedPresset() {
  if (GameManager* game = GameManager::Instance()) game->TargetsManager()->DisableAllTargets();
  OnPresetCompleted.Invoke();
}

}  // namespace Tarnwick
