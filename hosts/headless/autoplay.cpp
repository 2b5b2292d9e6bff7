#include "headless/autoplay.h"

#include <algorithm>
#include <ostream>

#include "enemies/enemy.h"
#include "enemies/field_of_view.h"
#include "engine/world.h"
#include "flow/game_manager.h"
#include "headless/screen_points.h"
#include "input/input.h"
#include "levels/level.h"
#include "levels/level_manager.h"
#include "levels/level_preset.h"
#include "physics/collider.h"
#include "physics/queries.h"
#include "player/aim_controller.h"
#include "player/main_character.h"
#include "prefs/prefs_key.h"
#include "render/camera.h"
#include "weapons/super_shoot.h"

namespace Headless {

using Engine::Input;
using Engine::Vector2;
using Tarnwick::Enemy;
using Tarnwick::GameManager;
using Tarnwick::GameState;
using Tarnwick::MainCharacter;

namespace {

// Buttons the bot presses, by their object paths in the play scene.
constexpr const char* kTapToStart = "Canvas/TapToStart/Tap";
constexpr const char* kSuperShoot = "Canvas/SuperShoot";
constexpr const char* kWinNoThanks = "Canvas/Win/RewardedBlock/NoThanks";
constexpr const char* kLoseRevive = "Canvas/Lose/RewardedBlock/Rewarded";
constexpr const char* kLoseRestart = "Canvas/Lose/RewardedBlock/Alternative";
constexpr const char* kLoseNoThanks = "Canvas/Lose/RewardedBlock/NoThanks";

// A human needs a moment between actions; so does the bot, which also keeps
// it from pressing a button in the frame its page appears.
constexpr int kSettleFrames = 20;
// How far the finger moves in one frame while aiming, in pixels, and the
// share of the remaining distance it covers.
constexpr float kMaxStep = 40.0f;
constexpr float kAimGain = 0.3f;
// Close enough to the head to let go, in pixels.
constexpr float kOnTarget = 3.0f;
// An aim that has not settled by then starts over.
constexpr int kMaxAimFrames = 90;

Tarnwick::Level* StationLevel(GameManager& game) {
  Tarnwick::LevelBase* level = game.LevelManager() ? game.LevelManager()->CurrentLevel().LevelBase() : nullptr;
  if (!level || level->LevelType() != Tarnwick::LevelType::Escape) return nullptr;
  return static_cast<Tarnwick::Level*>(level);
}

// The middle of the enemy's head: of its solid shapes, the one that reaches
// highest. (The head point marks the top of the head, which a shot grazes.)
std::optional<Engine::Vector3> HeadCentre(const Enemy& enemy) {
  std::optional<Engine::Bounds> best;
  for (Engine::Collider* shape : enemy.gameObject()->GetComponentsInChildren<Engine::Collider>()) {
    if (shape->isTrigger() || !shape->enabled()) continue;
    Engine::Bounds b = shape->bounds();
    if (!best || b.max().y > best->max().y) best = b;
  }
  if (!best) return std::nullopt;
  return best->center;
}

// Whether anything solid stands between the camera and the point.
bool InClearSight(Engine::Camera& camera, Engine::Vector3 point, const Enemy& target) {
  Engine::Vector3 from = camera.transform()->position();
  Engine::Vector3 to = point - from;
  float distance = to.magnitude();
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(from, to / distance, hit, distance, Engine::Physics::kAll,
                                Engine::QueryTriggerInteraction::Ignore))
    return true;
  // Hitting the target's own body is a clear shot.
  return hit.transform && hit.transform->gameObject()->GetComponentInParent<Enemy>(true) == &target;
}

// Whether another living enemy's view cone holds a part of `enemy`: killing
// it there would show the body to that one.
bool IsWatched(Tarnwick::Level& level, const Enemy& enemy) {
  Tarnwick::LevelPreset* station = level.CurrentPresset();
  for (const auto& other : station->Enemies()) {
    if (!other || other.get() == &enemy || !other->IsLive()) continue;
    auto* cone = other->GetComponentInChildren<Tarnwick::FieldOfView>();
    if (!cone) continue;
    for (Engine::GameObject* seen : cone->VisibleTargets())
      if (seen && level.RagdollToEnemy(seen) == &enemy) return true;
  }
  return false;
}

}  // namespace

Autoplay::Autoplay(bool playBadly, std::ostream& out) : playBadly_(playBadly), out_(out) {}

void Autoplay::BeforeFrame() {
  GameManager* game = GameManager::Instance();
  if (!game || done_) return;
  if (int(game->GameState()) != lastState_) OnState(*game);
  if (game->GameState() == GameState::Gameplay || game->GameState() == GameState::MoveToNextPreset) ++levelFrames_;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  switch (game->GameState()) {
    case GameState::TapToPlay:
      if (TryClick(kTapToStart)) waitFrames_ = kSettleFrames;
      break;
    case GameState::Gameplay:
      if (MainCharacter* character = game->MainCharacter()) Play(*game, *character);
      break;
    case GameState::Win:
    case GameState::Lose: AfterResult(*game); break;
    default: break;
  }
}

void Autoplay::OnState(GameManager& game) {
  GameState state = game.GameState();
  lastState_ = int(state);
  Release();
  phase_ = Phase::Idle;
  waitFrames_ = kSettleFrames;
  if (state == GameState::Win || state == GameState::Lose) ReportLevel(game, state == GameState::Win);
  if (state == GameState::TapToPlay) {
    levelFrames_ = 0;
    revivedThisLevel_ = false;
    if (retried_) done_ = true;
  }
}

void Autoplay::Play(GameManager& game, MainCharacter& character) {
  if (character.IsMovement() || character.IsLastKillAnimation()) {
    Release();
    return;
  }
  if (playBadly_) return;  // stands in plain view until someone sees him
  if (phase_ == Phase::Cooling) {
    phase_ = Phase::Idle;
    waitFrames_ = kSettleFrames;
    return;
  }
  int liveEnemies = 0;
  Enemy* target = ChooseTarget(game, liveEnemies);
  if (!target) {
    Release();
    return;
  }
  if (phase_ == Phase::Idle && TrySuperShoot(character, liveEnemies)) return;
  Aim(character, *target);
}

void Autoplay::AfterResult(GameManager& game) {
  if (game.GameState() == GameState::Win) {
    // The page moves on by itself when it offers nothing; a shown offer is
    // declined, which adds the experience and leaves.
    if (TryClick(kWinNoThanks)) waitFrames_ = kSettleFrames;
    return;
  }
  if (playBadly_ && !revivedThisLevel_ && TryClick(kLoseRevive)) {
    revivedThisLevel_ = true;
    waitFrames_ = kSettleFrames;
    return;
  }
  if (TryClick(kLoseRestart) || TryClick(kLoseNoThanks)) {
    waitFrames_ = kSettleFrames;
    retried_ = playBadly_ && revivedThisLevel_;
  }
}

bool Autoplay::TryClick(const char* path) {
  Engine::GameObject* go = Engine::World::Get().FindByPath(path, false);
  if (!go) return false;
  auto centre = ButtonCentre(go);
  if (!centre) return false;
  Input::PointerDown(*centre);
  Input::PointerUp(*centre);
  return true;
}

bool Autoplay::TrySuperShoot(MainCharacter& character, int liveEnemies) {
  Tarnwick::SuperShoot* button = character.SuperShoot();
  if (!button || !button->gameObject()->activeInHierarchy() || liveEnemies < 2) return false;
  if (Core::PrefsContainer::SuperShootCount() <= 0 || button->PercentCharging() < 0.99f) return false;
  if (!TryClick(kSuperShoot)) return false;
  phase_ = Phase::Cooling;
  waitFrames_ = kSettleFrames;
  return true;
}

Enemy* Autoplay::ChooseTarget(GameManager& game, int& liveEnemies) const {
  Tarnwick::Level* level = StationLevel(game);
  MainCharacter* character = game.MainCharacter();
  Engine::Camera* camera = character ? character->Camera() : nullptr;
  if (!level || !level->CurrentPresset() || !camera) return nullptr;
  Enemy* best = nullptr;
  int bestScore = -1;
  for (const auto& enemy : level->CurrentPresset()->Enemies()) {
    if (!enemy || !enemy->IsLive()) continue;
    ++liveEnemies;
    auto head = HeadCentre(*enemy);
    if (!head || !InClearSight(*camera, *head, *enemy)) continue;
    // One running to the alarm first; then one that nobody watches, so that
    // no one sees it fall; anyone else last.
    int score = enemy->IsAlert() ? 2 : IsWatched(*level, *enemy) ? 0 : 1;
    if (score > bestScore) {
      best = enemy.get();
      bestScore = score;
    }
  }
  return best;
}

void Autoplay::Aim(MainCharacter& character, Enemy& target) {
  Tarnwick::AimController* aim = character.AimController();
  Engine::Camera* camera = character.Camera();
  if (!aim || !camera) return;
  auto centre = HeadCentre(target);
  if (!centre) return;
  Engine::Vector3 head = camera->WorldToScreenPoint(*centre);
  if (head.z <= 0) return;
  if (!touch_) {
    // Down in the lower middle of the aiming area, clear of the buttons.
    touch_ = Vector2{float(Engine::Screen::width) * 0.5f, float(Engine::Screen::height) * 0.35f};
    Input::PointerDown(*touch_);
    phase_ = Phase::Aiming;
    steadyFrames_ = 0;
    aimFrames_ = 0;
    return;
  }
  // A weapon still reloading ignores the press; lift the finger and try again.
  if (++aimFrames_ > kMaxAimFrames) {
    Release();
    phase_ = Phase::Cooling;
    return;
  }
  // The game reads a move a frame or two late, so the finger closes only part
  // of the distance each frame (a full step would overshoot and swing).
  Vector2 error = Vector2{head.x, head.y} - aim->CurrentAimScreenPoint();
  if (error.magnitude() <= kOnTarget) {
    if (++steadyFrames_ >= 2) {
      Release();
      phase_ = Phase::Cooling;
    }
    return;
  }
  steadyFrames_ = 0;
  Vector2 step = error * kAimGain;
  if (step.magnitude() > kMaxStep) step = step.normalized() * kMaxStep;
  *touch_ = *touch_ + step;
  Input::PointerMove(*touch_);
}

void Autoplay::Release() {
  if (!touch_) return;
  Input::PointerUp(*touch_);
  touch_.reset();
}

void Autoplay::ReportLevel(GameManager& game, bool won) {
  MainCharacter* character = game.MainCharacter();
  Tarnwick::LevelBase* level = game.LevelManager() ? game.LevelManager()->CurrentLevel().LevelBase() : nullptr;
  out_ << "level " << Core::PrefsContainer::Level() << ' '
       << (level ? Engine::EnumName(level->LevelType()) : std::string("Nan")) << ' ' << (won ? "Win" : "Lose")
       << " kills=" << (character ? character->KilledEnemiesOnLevel() : 0)
       << " xp=" << (character ? character->XpForLevel() : 0) << " frames=" << levelFrames_ << '\n';
  ++levelsPlayed_;
  int startLevels = game.LevelManager() ? game.LevelManager()->StartLevelsCount() : 0;
  // Playing well, the run ends when the start list is won; playing badly,
  // once a revived level was lost again and retried (see OnState).
  if (!playBadly_ && won && Core::PrefsContainer::Level() + 1 >= startLevels) done_ = true;
}

}  // namespace Headless
