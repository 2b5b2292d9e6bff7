#include "hosts/headless/autoplay.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/chests_page.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_base.h"
#include "game/economy/rank_controller.h"
#include "game/enemies/field_of_view.h"
#include "game/enemies/key_cage.h"
#include "game/enemies/surveillance_camera.h"
#include "game/flow/game_manager.h"
#include "game/levels/bonus_level.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_preset.h"
#include "game/player/aim_controller.h"
#include "game/player/main_character.h"
#include "game/ui/tap_to_start.h"
#include "game/vehicles/bonus_level_with_car.h"
#include "game/vehicles/level_with_car.h"
#include "game/weapons/super_shoot.h"
#include "hosts/headless/screen_points.h"
#include "platform/engine/build.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/queries.h"
#include "platform/render/camera.h"

#include <algorithm>
#include <ostream>
#include <string>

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
constexpr const char* kDailyRewardClaim = "Canvas/DailyReward/Claim";
constexpr const char* kSuperShoot = "Canvas/SuperShoot";
constexpr const char* kWinNoThanks = "Canvas/Win/RewardedBlock/NoThanks";
constexpr const char* kClaimGiftNoThanks = "Canvas/ClaimGift/Down/RewardedBlock/NoThanks";
constexpr const char* kLoseRevive = "Canvas/Lose/RewardedBlock/Rewarded";
constexpr const char* kLoseRestart = "Canvas/Lose/RewardedBlock/Alternative";
constexpr const char* kLoseNoThanks = "Canvas/Lose/RewardedBlock/NoThanks";
constexpr const char* kChestsContent = "Canvas/Chests/Content";
constexpr const char* kChestsContinue = "Canvas/Chests/Continue";
constexpr const char* kChestsNoThanks = "Canvas/Chests/NoThanks";
constexpr const char* kLuckyWheelButton = "Canvas/TapToStart/LuckyWheelButton";
constexpr const char* kLuckyWheelPage = "Canvas/LuckyWheel";
constexpr const char* kLuckyWheelRewarded = "Canvas/LuckyWheel/Rewarded";
constexpr const char* kLuckyWheelTapToSpin = "Canvas/LuckyWheel/TapToSpin/Button";
constexpr const char* kLuckyWheelNoThanks = "Canvas/LuckyWheel/NoThanks";

// A human needs a moment between actions; so does the bot, which also keeps
// it from pressing a button in the frame its page appears.
constexpr int kSettleFrames = 20;
// How long the bot waits for a moment when nobody watches its target (a
// patrol turning away) before it takes the shot anyway.
constexpr int kPatienceFrames = 60 * 12;
// Playing badly: how long the bot stands still after a careless shot for
// the body to be found before it shoots again.
constexpr int kStandStillFrames = 60 * 15;
// How far the finger moves in one frame while aiming, in pixels.
constexpr float kMaxStep = 40.0f;
// A drag lasts at least this long, as a finger's does: the weapon takes the
// hold as aiming only after a moment.
constexpr int kMinHoldFrames = 18;
// Close enough to the head to let go, in pixels.
constexpr float kOnTarget = 3.0f;
// Shots at key cages in one level at most, so that a cage the arrows cannot
// reach never holds the bot up.
constexpr int kMaxShotsAtCages = 4;
// The bot leads a moving enemy by the time a projectile of about this speed
// (metres per second) takes to reach it.
constexpr float kLeadProjectileSpeed = 35.0f;
// Slower than this (metres per second), an enemy stands still enough for an unled shot.
constexpr float kStillSpeed = 0.3f;
// A runner is worth aiming at while its head is this far inside the picture (a share of it).
constexpr float kScreenMargin = 0.08f;
// On a car level the riders must show this far inside the picture.
constexpr float kCarScreenMargin = 0.1f;

Tarnwick::BonusLevel* BonusLevel(GameManager& game) {
  return game.LevelManager() ? game.LevelManager()->CurrentLevel().GetLevel<Tarnwick::BonusLevel>() : nullptr;
}

// How fast an arrow flies, in metres a second: a shot at a car that drives
// across the view goes where the car will be when it lands.
constexpr float kArrowSpeed = 40.0f;
constexpr float kFrameTime = 1.0f / 60;

// The enemy cars of a car level (a chase or the bonus level with cars); null on other levels.
const std::vector<Engine::Ref<Tarnwick::CarBot>>* EnemyCars(GameManager& game) {
  if (!game.LevelManager()) return nullptr;
  const Tarnwick::DynamicLevelType& level = game.LevelManager()->CurrentLevel();
  if (auto* chase = level.GetLevel<Tarnwick::LevelWithCar>()) return &chase->CarsOnLevel();
  if (auto* bonus = level.GetLevel<Tarnwick::BonusLevelWithCar>()) return &bonus->CarsOnLevel();
  return nullptr;
}

Tarnwick::Level* StationLevel(GameManager& game) {
  Tarnwick::LevelBase* level = game.LevelManager() ? game.LevelManager()->CurrentLevel().LevelBase() : nullptr;
  if (!level || level->LevelType() != Tarnwick::LevelType::Escape) return nullptr;
  return static_cast<Tarnwick::Level*>(level);
}

// Where the bot aims: the middle of the head. The head point marks its top,
// which an arrow would graze; the bone it hangs from is the neck.
Engine::Vector3 HeadCentre(const Enemy& enemy) {
  const Tarnwick::EnemyBase* base = enemy.EnemyBase();
  const Engine::Transform* top = base ? base->HeadPoint() : nullptr;
  if (!top || !top->parent()) return enemy.HeadPointPosition();
  return (top->position() + top->parent()->position()) * 0.5f;
}

// Where an enemy's head will be when a shot fired now arrives.
Engine::Vector3 LeadPoint(const Enemy& enemy, const Engine::Camera& camera) {
  const Engine::Vector3 head = HeadCentre(enemy);
  const Engine::NavMeshAgent* agent = enemy.Agent();
  if (!agent || !enemy.IsLive()) return head;
  const float flight = (head - camera.transform()->position()).magnitude() / kLeadProjectileSpeed;
  return head + agent->desiredVelocity() * flight;
}

bool IsMoving(const Enemy& enemy) {
  const Engine::NavMeshAgent* agent = enemy.Agent();
  return agent && agent->desiredVelocity().sqrMagnitude() > kStillSpeed * kStillSpeed;
}

bool OnScreen(Engine::Vector3 screen, float margin = kScreenMargin) {
  const float w = float(Engine::Screen::width), h = float(Engine::Screen::height);
  return screen.z > 0 && screen.x > w * margin && screen.x < w * (1 - margin) && screen.y > h * margin &&
         screen.y < h * (1 - margin);
}

// Whether anything solid but the target itself stands between the camera
// and the point; `isTarget` tells the target's own bodies.
template <class IsTarget>
bool InClearSightOf(Engine::Camera& camera, Engine::Vector3 point, IsTarget isTarget) {
  Engine::Vector3 from = camera.transform()->position();
  Engine::Vector3 to = point - from;
  float distance = to.magnitude();
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(from, to / distance, hit, distance, Engine::Physics::kAll,
                                Engine::QueryTriggerInteraction::Ignore))
    return true;
  // Hitting the target's own body is a clear shot.
  return hit.transform && isTarget(*hit.transform->gameObject());
}

bool InClearSight(Engine::Camera& camera, Engine::Vector3 point, const Enemy& target) {
  return InClearSightOf(camera, point,
                        [&target](Engine::GameObject& hit) { return hit.GetComponentInParent<Enemy>(true) == &target; });
}

// Where the bot aims at a cage: the middle of its collider.
Engine::Vector3 CageCentre(const Tarnwick::KeyCage& cage) {
  if (auto* box = cage.GetComponent<Engine::BoxCollider>()) return cage.transform()->TransformPoint(box->center());
  return cage.transform()->position();
}

// Whether the point shows well inside the picture on a car level, where the
// crosshair reaches.
bool OnScreen(Engine::Camera& camera, Engine::Vector3 point) {
  return OnScreen(camera.WorldToScreenPoint(point), kCarScreenMargin);
}

// Whether a living enemy other than `except` holds `what` in its view cone.
template <class Seen>
bool SeenByAnEnemy(const Tarnwick::LevelPreset& station, const Enemy* except, const Seen& isIt) {
  for (const auto& other : station.Enemies()) {
    if (!other || other.get() == except || !other->IsLive()) continue;
    auto* cone = other->GetComponentInChildren<Tarnwick::FieldOfView>();
    if (!cone) continue;
    for (Engine::GameObject* seen : cone->VisibleTargets())
      if (seen && isIt(seen)) return true;
  }
  return false;
}

// A working, watching camera of the station whose sweep reaches `point`: a
// body there would be found sooner or later.
Tarnwick::SurveillanceCamera* CameraOver(const Tarnwick::LevelPreset& station, Engine::Vector3 point) {
  for (const auto& camera : station.SurveillanceCameras())
    if (camera && camera->IsWorking() && camera->IsEnabledAi() && camera->IsInSweep(point)) return camera.get();
  return nullptr;
}

// Whether killing `enemy` now would show its body: another living enemy's
// cone holds a part of it, or a camera sweeps over where it stands.
bool IsWatched(Tarnwick::Level& level, const Enemy& enemy) {
  Tarnwick::LevelPreset* station = level.CurrentPresset();
  if (SeenByAnEnemy(*station, &enemy, [&](Engine::GameObject* seen) { return level.RagdollToEnemy(seen) == &enemy; }))
    return true;
  return CameraOver(*station, enemy.transform()->position()) != nullptr;
}

// The camera that keeps `enemy` from being shot, when breaking it shows
// nothing: no living enemy has the camera in sight.
Tarnwick::SurveillanceCamera* CameraToBreak(Tarnwick::Level& level, const Enemy& enemy) {
  Tarnwick::LevelPreset* station = level.CurrentPresset();
  Tarnwick::SurveillanceCamera* camera = CameraOver(*station, enemy.transform()->position());
  if (!camera) return nullptr;
  const bool seen = SeenByAnEnemy(*station, nullptr, [&](Engine::GameObject* object) {
    return level.RigidbodyToSurveillanceCamera(object) == camera;
  });
  return seen ? nullptr : camera;
}

// Where a shot breaks a camera: the middle of its head.
Engine::Vector3 CameraHead(const Tarnwick::SurveillanceCamera& camera) {
  return camera.Rotator() ? camera.Rotator()->position() : camera.transform()->position();
}

}  // namespace

Autoplay::Autoplay(bool playBadly, std::ostream& out, int levels)
    : playBadly_(playBadly), out_(out), levels_(levels) {}

void Autoplay::BeforeFrame() {
  GameManager* game = GameManager::Instance();
  if (!game || done_) return;
  ++frames_;
  if (int(game->GameState()) != lastState_) OnState(*game);
  if (game->GameState() == GameState::Gameplay || game->GameState() == GameState::MoveToNextPreset) ++levelFrames_;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  switch (game->GameState()) {
    case GameState::TapToPlay:
      if (PlayLuckyWheel()) break;
      // A daily reward that is due opens over the start page; the bot takes it.
      if (TryClick(kDailyRewardClaim) || TryClick(kTapToStart)) waitFrames_ = kSettleFrames;
      break;
    case GameState::Chests: OpenChests(); break;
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
  if (state == GameState::Gameplay) {
    standStillFrames_ = 0;  // also after a revive
    // Each station's wait for the right moment starts afresh: the wait at
    // the last one may have ended in a super shot rather than a shot.
    patienceFrames_ = 0;
  }
  if (state == GameState::TapToPlay) {
    levelFrames_ = 0;
    shotsAtCages_ = 0;
    revivedThisLevel_ = false;
    // Playing well, the run ends at the start page after the last start
    // level's win, once the win page has stored its experience; playing
    // badly, at the start page of the retried level.
    // Given a number of levels, the run ends at the start page after the last.
    const int startLevels = game.LevelManager() ? game.LevelManager()->StartLevelsCount() : 0;
    if (levels_ > 0)
      done_ = levelsPlayed_ >= levels_;
    else if (retried_ || (!playBadly_ && levelsPlayed_ > 0 && Core::PrefsContainer::Level() >= startLevels))
      done_ = true;
    shotsOnLevel_ = 0;
    carelessOnLevel_ = false;
  }
}

void Autoplay::Play(GameManager& game, MainCharacter& character) {
  if (character.IsMovement() || character.IsLastKillAnimation()) {
    Release();
    return;
  }
  if (phase_ == Phase::Cooling) {
    phase_ = Phase::Idle;
    waitFrames_ = kSettleFrames;
    return;
  }
  if (const auto* cars = EnemyCars(game)) {
    PlayCars(*cars, character);
    return;
  }
  const bool careless = playBadly_ && IsCarelessStation(game);
  carelessOnLevel_ = carelessOnLevel_ || careless;
  if (careless && standStillFrames_ > 0) {
    --standStillFrames_;  // stands still while the body is found; shoots again if it is not
    return;
  }
  // A key is worth taking first: opening a cage alerts nobody.
  if (Tarnwick::KeyCage* cage = ChooseCage(game)) {
    if (Aim(character, CageCentre(*cage))) ++shotsAtCages_;
    return;
  }
  if (phase_ == Phase::Aiming && cameraTarget_) {
    if (!cameraTarget_->IsWorking() || Aim(character, CameraHead(*cameraTarget_))) cameraTarget_.Reset();
    return;
  }
  int liveEnemies = 0;
  Enemy* target = ChooseTarget(game, careless, liveEnemies);
  if (!target) {
    Release();
    return;
  }
  if (phase_ == Phase::Idle && !careless && TrySuperShoot(character, liveEnemies)) return;
  if (phase_ == Phase::Idle) {
    // Playing well, a watched target is worth waiting for; playing badly,
    // only a watched one will do.
    Tarnwick::Level* station = StationLevel(game);
    const bool watched = station && IsWatched(*station, *target);
    // Playing well, a camera in the way is broken first, when no one sees it break.
    if (watched && !careless && !target->IsAlert())
      if (Tarnwick::SurveillanceCamera* camera = CameraToBreak(*station, *target)) {
        cameraTarget_.Reset(camera);
        Aim(character, CameraHead(*camera));
        return;
      }
    if (!target->IsAlert() && watched != careless && ++patienceFrames_ < kPatienceFrames) return;
  }
  patienceFrames_ = 0;
  // Runners are led by the shot's flight; at a station the careless shot
  // waits for its target to stand still, as the good one waits for a clear moment.
  const Engine::Camera* view = character.Camera();
  if (careless && phase_ == Phase::Idle && IsMoving(*target)) return;
  // Playing badly, the shot goes to the watched one chosen as the aiming
  // began, even when another becomes the better choice on the way.
  if (careless) {
    if (phase_ == Phase::Idle || !carelessTarget_ || !carelessTarget_->IsLive()) carelessTarget_.Reset(target);
    target = carelessTarget_.get();
  }
  const Engine::Vector3 head = view && BonusLevel(game) ? LeadPoint(*target, *view) : HeadCentre(*target);
  if (Aim(character, head) && careless) standStillFrames_ = kStandStillFrames;
}

// On a car level the bot shoots the riders of the nearest car, the driver
// first, whose death ends the car; playing badly it shoots nothing and lets
// the cars ram (the bonus level's cars just drive by until its time is up).
void Autoplay::PlayCars(const std::vector<Engine::Ref<Tarnwick::CarBot>>& cars, MainCharacter& character) {
  if (playBadly_) {
    Release();
    return;
  }
  int liveCars = 0;
  Enemy* target = ChooseRider(cars, character, liveCars);
  // A moving car changes which one is nearest; an aim once begun stays on
  // its rider while it can be hit.
  if (phase_ == Phase::Aiming && carTarget_ && carTarget_->IsLive() && character.Camera() &&
      OnScreen(*character.Camera(), HeadCentre(*carTarget_)))
    target = carTarget_.get();
  carTarget_.Reset(target);
  if (!target) {
    Release();
    return;
  }
  if (phase_ == Phase::Idle && TrySuperShoot(character, liveCars)) return;
  // The rider moves with its car, relative to the character's own car on a chase.
  Engine::Vector3 velocity;
  if (auto* car = target->GetComponentInParent<Tarnwick::CarBot>(true); car && car->Rigidbody())
    velocity = car->Rigidbody()->velocity();
  if (Engine::Transform* seat = character.transform()->parent())
    if (auto* own = seat->gameObject()->GetComponentInParent<Tarnwick::MainCarMover>(true); own && own->Rigidbody() && own->IsMovement())
      velocity = velocity - own->Velocity();
  const Engine::Vector3 centre = HeadCentre(*target);
  // A frame ahead too: the crosshair follows the finger a frame late.
  const float flight =
      Engine::Vector3::Distance(character.Camera()->transform()->position(), centre) / kArrowSpeed + kFrameTime;
  Aim(character, centre + velocity * flight);
}

Enemy* Autoplay::ChooseRider(const std::vector<Engine::Ref<Tarnwick::CarBot>>& cars, MainCharacter& character,
                             int& liveCars) const {
  Engine::Camera* camera = character.Camera();
  if (!camera) return nullptr;
  const Engine::Vector3 eye = camera->transform()->position();
  Enemy* best = nullptr;
  float bestScore = 0;
  for (const auto& car : cars) {
    if (!car || !car->IsLive() || !car->gameObject()->activeInHierarchy()) continue;
    ++liveCars;
    for (const auto& rider : car->EnemiesInCar()) {
      if (!rider || !rider->IsLive() || !rider->gameObject()->activeInHierarchy()) continue;
      const Engine::Vector3 head = HeadCentre(*rider);
      if (!OnScreen(*camera, head) || !InClearSight(*camera, head, *rider)) continue;
      // The nearest car first, and in it the driver.
      const float score = Engine::Vector3::Distance(eye, head) - (rider->IsDriver() ? 1.0f : 0.0f);
      if (!best || score < bestScore) {
        best = rider.get();
        bestScore = score;
      }
    }
  }
  return best;
}

bool Autoplay::IsCarelessStation(GameManager& game) const {
  Tarnwick::Level* level = StationLevel(game);
  if (!level) return false;
  // With two stations to fight at, the first is played well, so that the
  // loss comes after a cleared station and the lose page offers a revive.
  const int fightingStations = int(level->LevelPresets().size()) - 1;
  return level->CurrentPressetIndex() >= (fightingStations >= 2 && !carelessEverywhere ? 1 : 0);
}

void Autoplay::AfterResult(GameManager& game) {
  if (game.GameState() == GameState::Win) {
    // The page moves on by itself when it offers nothing; a shown offer is
    // declined, which adds the experience and leaves. The gift offered
    // after a rank rise covers the page and is declined too.
    if (TryClick(kClaimGiftNoThanks) || TryClick(kWinNoThanks)) waitFrames_ = kSettleFrames;
    return;
  }
  if (playBadly_ && !revivedThisLevel_ && TryClick(kLoseRevive)) {
    revivedThisLevel_ = true;
    ++revives_;
    waitFrames_ = kSettleFrames;
    return;
  }
  if (TryClick(kLoseRestart) || TryClick(kLoseNoThanks)) {
    waitFrames_ = kSettleFrames;
    // Playing badly, the run ends with this retry: after the revive was
    // used, or at once when the page offered none.
    retried_ = playBadly_;
  }
}

bool Autoplay::PlayLuckyWheel() {
  Engine::GameObject* page = Engine::World::Get().FindByPath(kLuckyWheelPage, false);
  if (!page) {
    // Once a run, on the start page after its first level, while spins are free.
    if (!Engine::Build::isDevelopment || wheelOpened_ || levelsPlayed_ == 0 || !TryClick(kLuckyWheelButton))
      return false;
    wheelOpened_ = true;
    waitFrames_ = kSettleFrames;
    return true;
  }
  waitFrames_ = kSettleFrames;
  if (TryClick(kLuckyWheelTapToSpin)) {
    wheelSpun_ = true;
    return true;
  }
  // One spin while spins are free (a development build grants rewarded
  // advertisements at once); then no thanks.
  if (!wheelSpun_ && TryClick(kLuckyWheelRewarded)) return true;
  TryClick(kLuckyWheelNoThanks);
  return true;
}

void Autoplay::OpenChests() {
  waitFrames_ = kSettleFrames;
  if (Core::PrefsContainer::LootKey() > 0) {
    // The first chest still closed.
    Engine::GameObject* content = Engine::World::Get().FindByPath(kChestsContent, false);
    for (int i = 0; content && i < content->transform()->childCount(); ++i) {
      Engine::GameObject* chest = content->transform()->GetChild(i)->gameObject();
      auto* element = chest->GetComponent<Tarnwick::ChestUiElement>();
      if (!element || element->IsOpened()) continue;
      const std::string open = std::string(kChestsContent) + "/" + chest->name() + "/Open";
      if (TryClick(open.c_str())) return;
    }
  }
  // The keys are spent: more for an advertisement are declined.
  if (!TryClick(kChestsContinue)) TryClick(kChestsNoThanks);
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
  ++shotsOnLevel_;
  phase_ = Phase::Cooling;
  waitFrames_ = kSettleFrames;
  return true;
}

Enemy* Autoplay::ChooseTarget(GameManager& game, bool careless, int& liveEnemies) const {
  Tarnwick::Level* level = StationLevel(game);
  MainCharacter* character = game.MainCharacter();
  Engine::Camera* camera = character ? character->Camera() : nullptr;
  if (Tarnwick::BonusLevel* bonus = BonusLevel(game); bonus && camera)
    return ChooseRunner(*bonus, *camera, liveEnemies);
  if (!level || !level->CurrentPresset() || !camera) return nullptr;
  Enemy* best = nullptr;
  int bestScore = -1;
  for (const auto& enemy : level->CurrentPresset()->Enemies()) {
    if (!enemy || !enemy->IsLive()) continue;
    ++liveEnemies;
    if (!InClearSight(*camera, HeadCentre(*enemy), *enemy)) continue;
    // One running to the alarm first; then one that nobody watches, so that
    // no one sees it fall; anyone else last. Careless, a watched one first.
    const bool watched = IsWatched(*level, *enemy);
    int score = careless ? (watched ? 1 : 0) : enemy->IsAlert() ? 2 : watched ? 0 : 1;
    if (score > bestScore) {
      best = enemy.get();
      bestScore = score;
    }
  }
  return best;
}

// The nearest runner in the picture and in clear sight, before it gets away.
Enemy* Autoplay::ChooseRunner(Tarnwick::BonusLevel& level, Engine::Camera& camera, int& liveEnemies) const {
  Enemy* best = nullptr;
  float bestDistance = 0;
  for (const auto& enemy : level.EnemiesOnLevel()) {
    if (!enemy || !enemy->IsLive()) continue;
    ++liveEnemies;
    const Engine::Vector3 head = HeadCentre(*enemy);
    if (!OnScreen(camera.WorldToScreenPoint(LeadPoint(*enemy, camera))) || !InClearSight(camera, head, *enemy))
      continue;
    const float distance = (head - camera.transform()->position()).sqrMagnitude();
    if (!best || distance < bestDistance) {
      best = enemy.get();
      bestDistance = distance;
    }
  }
  return best;
}

Tarnwick::KeyCage* Autoplay::ChooseCage(GameManager& game) const {
  Tarnwick::Level* level = StationLevel(game);
  MainCharacter* character = game.MainCharacter();
  Engine::Camera* camera = character ? character->Camera() : nullptr;
  if (!level || !level->CurrentPresset() || !camera || shotsAtCages_ >= kMaxShotsAtCages) return nullptr;
  // Not while someone runs to the alarm.
  for (const auto& enemy : level->CurrentPresset()->Enemies())
    if (enemy && enemy->IsLive() && enemy->IsAlert()) return nullptr;
  for (const auto& shown : level->CurrentPresset()->KeyCages()) {
    Tarnwick::KeyCage* cage = shown.get();
    if (!Tarnwick::LevelPreset::IsShown(cage) || cage->IsInteracted()) continue;
    auto isCage = [cage](Engine::GameObject& hit) { return hit.GetComponentInParent<Tarnwick::KeyCage>(true) == cage; };
    if (InClearSightOf(*camera, CageCentre(*cage), isCage)) return cage;
  }
  return nullptr;
}

bool Autoplay::Aim(MainCharacter& character, Engine::Vector3 point) {
  Tarnwick::AimController* aim = character.AimController();
  Engine::Camera* camera = character.Camera();
  if (!aim || !camera) return false;
  Engine::Vector3 head = camera->WorldToScreenPoint(point);
  if (head.z <= 0) return false;
  if (!touch_) {
    // Down in the lower middle of the aiming area, clear of the buttons.
    touch_ = Vector2{float(Engine::Screen::width) * 0.5f, float(Engine::Screen::height) * 0.35f};
    Input::PointerDown(*touch_);
    previousTouch_ = *touch_;
    phase_ = Phase::Aiming;
    steadyFrames_ = 0;
    heldFrames_ = 0;
    return false;
  }
  ++heldFrames_;
  // The crosshair follows the finger a frame late: the move sent last frame
  // is still on its way, so it counts as made.
  const Vector2 onItsWay = *touch_ - previousTouch_;
  previousTouch_ = *touch_;
  Vector2 error = Vector2{head.x, head.y} - (aim->CurrentAimScreenPoint() + onItsWay);
  if (error.magnitude() <= kOnTarget) {
    if (++steadyFrames_ >= 2 && heldFrames_ >= kMinHoldFrames) {
      Release();
      ++shotsOnLevel_;
      phase_ = Phase::Cooling;
      return true;
    }
    return false;
  }
  steadyFrames_ = 0;
  if (error.magnitude() > kMaxStep) error = error.normalized() * kMaxStep;
  *touch_ = *touch_ + error;
  Input::PointerMove(*touch_);
  return false;
}

void Autoplay::Release() {
  cameraTarget_.Reset();
  if (!touch_) return;
  Input::PointerUp(*touch_);
  touch_.reset();
}

void Autoplay::ReportLevel(GameManager& game, bool won) {
  MainCharacter* character = game.MainCharacter();
  Tarnwick::LevelManager* levels = game.LevelManager();
  Tarnwick::LevelBase* level = levels ? levels->CurrentLevel().LevelBase() : nullptr;
  LevelResult result;
  result.level = Core::PrefsContainer::Level();
  result.kind = level ? Engine::EnumName(level->LevelType()) : std::string("Nan");
  result.theme = level ? Engine::EnumName(level->Theme()) : std::string();
  if (Tarnwick::Level* stations = StationLevel(game)) {
    result.stations = std::max(0, int(stations->LevelPresets().size()) - 1);
    result.enemies = int(stations->EnemiesOnLevel().size());
  }
  result.won = won;
  result.careless = carelessOnLevel_;
  result.kills = character ? character->KilledEnemiesOnLevel() : 0;
  result.xp = character ? character->XpForLevel() : 0;
  result.shots = shotsOnLevel_;
  result.frames = levelFrames_;
  result.catalogue = levels ? levels->StartLevelsCount() + levels->LoopLevelsCount() : 0;
  out_ << "level " << result.level << ' ' << result.kind << ' ' << (won ? "Win" : "Lose") << " kills=" << result.kills
       << " xp=" << result.xp << " frames=" << result.frames << '\n';
  out_.flush();  // a long run's progress shows as it goes
  ++levelsPlayed_;
  wins_ += won ? 1 : 0;
  if (onLevel && onLevel(result)) done_ = true;
}

void Autoplay::PrintSummary() const {
  GameManager* game = GameManager::Instance();
  Tarnwick::RankController* rank = game ? game->RankController() : nullptr;
  out_ << "summary levels=" << levelsPlayed_ << " wins=" << wins_ << " losses=" << levelsPlayed_ - wins_
       << " revives=" << revives_ << " level=" << Core::PrefsContainer::Level() << " xp=" << Core::PrefsContainer::XP()
       << " rank=" << (rank ? rank->GetCurrentRankDataIndex() : 0) << " frames=" << frames_ << '\n';
}

}  // namespace Headless
