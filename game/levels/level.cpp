#include "levels/level.h"

#include "engine/random.h"
#include "flow/game_manager.h"

namespace Tarnwick {

void Level::Init() {
  LevelBase::Init();
  GameManager* game = GameManager::Instance();
  if (game) game->MainCharacter()->transform()->SetParent(nullptr);
  const int stations = int(_levelPresets.size());
  const int garantStation = Engine::Random::Range(0, stations - 1);
  const Engine::Vector3 offset = game ? game->LevelManager()->OffsetCameraLook() : Engine::Vector3::zero();
  const float sideOffset = game ? game->LevelManager()->OffsetCameraLookBySide() : 0.0f;
  for (int i = 0; i < stations; ++i)
    if (LevelPreset* preset = _levelPresets[size_t(i)].get()) preset->Init(offset, sideOffset, i == garantStation);
}

LevelPreset* Level::CurrentPresset() const {
  if (_currentPresetIndex < 0 || _currentPresetIndex >= int(_levelPresets.size())) return nullptr;
  return _levelPresets[size_t(_currentPresetIndex)].get();
}

LevelPreset* Level::NextPresset() {
  if (LevelPreset* current = CurrentPresset()) current->CompletedPresset();
  ++_currentPresetIndex;
  return CurrentPresset();
}

void Level::Revive(int pressetIndex) { _currentPresetIndex = pressetIndex; }

}  // namespace Tarnwick
