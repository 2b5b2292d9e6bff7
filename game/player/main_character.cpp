#include "player/main_character.h"

#include "engine/time.h"
#include "extensions/extensions.h"
#include "flow/game_manager.h"
#include "levels/level.h"

namespace Tarnwick {

namespace {
Level* CurrentStationLevel() { return GameManager::Instance()->LevelManager()->CurrentLevel().GetLevel<Level>(); }
}  // namespace

void MainCharacter::Init() {
  if (_camera) _startFieldOfView = _camera->fieldOfView();
}

void MainCharacter::MoveToNextPreset(const std::vector<Engine::Vector3>& path, bool needJump) {
  _isMovement = true;
  _killedEnemiesOnPresset = 0;
}

void MainCharacter::SetXpForLevel(int xp) {
  _xpForLevel = xp;
  GameManager::Instance()->GameplayPage()->SetXpForLevel(_xpForLevel, true);
}

void MainCharacter::CollectXp(int count) { SetXpForLevel(_xpForLevel + count); }

void MainCharacter::StandAt(Engine::Vector3 position) {
  transform()->SetPosition(position);
  Level* level = CurrentStationLevel();
  LevelPreset* station = level ? level->CurrentPresset() : nullptr;
  if (station && station->LookPressetPoint())
    transform()->SetRotation(
        Core::QuaternionExtensions::LoockTarget(position, station->LookPressetPoint()->position()));
}

void MainCharacter::ResetCharacter() {
  _killedEnemiesOnLevel = 0;
  _killedEnemiesOnPresset = 0;
  _xpForLevel = 0;
  _xpMultiplier = 1;
  Engine::Time::timeScale = 1;
  _isMovement = false;
  GameManager::Instance()->GameplayPage()->SetXpMultiplier(_xpMultiplier, false);
  if (_superShoot) _superShoot->gameObject()->SetActive(false);
  Level* level = CurrentStationLevel();
  if (level && level->StartLevelPoint()) {
    transform()->SetLocalScale(Engine::Vector3::one());
    StandAt(level->StartLevelPoint()->position());
  }
  if (_camera) {
    _camera->transform()->SetLocalRotation(Engine::Quaternion::identity());
    _camera->SetFieldOfView(_startFieldOfView);
  }
}

void MainCharacter::ReviveEscape(int killedOnLevel, int xp, float superShootPercent) {
  SetXpForLevel(xp);
  _killedEnemiesOnLevel = killedOnLevel;
  Level* level = CurrentStationLevel();
  LevelPreset* station = level ? level->CurrentPresset() : nullptr;
  if (station && !station->PathToPresset().empty()) StandAt(station->PathToPresset().back());
}

void MainCharacter::ReviveChase(int killedOnLevel, int xp, float superShootPercent) {
  SetXpForLevel(xp);
  _killedEnemiesOnLevel = killedOnLevel;
}

}  // namespace Tarnwick
