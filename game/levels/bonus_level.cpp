/*
 * Runs the bonus level from its build to its win. Init fills the chance selector and starts Build,
 * which after the frame's end makes the mesh and sends the first wave; each wave then schedules
 * the next by a delayed call until LevelWin clears the flag they check. A spawned enemy comes from
 * its pool, waits a few frames with its agent off, and only then joins the running list together
 * with its kill subscription. It leaves both through Forget, whether it was shot or reached its
 * exit.
 */
#include "game/levels/bonus_level.h"

#include "game/economy/gift_controller.h"
#include "game/enemies/bonus_enemy.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "game/ui/gameplay_page.h"
#include "game/ui/progress_bar.h"
#include "game/weapons/targets_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

#include <algorithm>
#include <string>

namespace Tarnwick {

namespace {
KillEffect SelectedKillEffect() {
  const GameManager* game = GameManager::Instance();
  const BowWithEffectData* bow = game && game->GiftController() ? game->GiftController()->SelectedBowEffectData() : nullptr;
  return bow ? bow->KillEffect : KillEffect::Default;
}

// The list must not be empty: the range leaves out its upper end, so three items give index 0, 1
// or 2, and no items leave no valid index.
template <class T>
const T& AnyOf(const std::vector<T>& items) {
  return items[size_t(Engine::Random::Range(0, int(items.size())))];
}
}  // namespace

void BonusLevel::CheckDesign(Engine::LoadContext& context) const {
  // The field is pushed only around the error, so the context's path is back where it was for the
  // next check.
  auto problem = [&](const char* field, std::string_view expected) {
    context.Push(field);
    context.Error(expected);
    context.Pop();
  };
  // An empty list is one error on the field itself; null entries are reported one by one under
  // their index.
  auto noNulls = [&](const char* field, const auto& list, std::string_view expected) {
    if (list.empty()) return problem(field, "at least one " + std::string(expected));
    context.Push(field);
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i]) {
        context.Push(i);
        context.Error(std::string(expected) + ", not null");
        context.Pop();
      }
    context.Pop();
  };
  noNulls("_lineRandomPoints", _lineRandomPoints, "spawn line (LineRandomPoint)");
  noNulls("_destinations", _destinations, "exit point");
  if (_spawnerData.empty()) problem("_spawnerData", "at least one enemy template");
  context.Push("_spawnerData");
  for (size_t i = 0; i < _spawnerData.size(); ++i)
    if (!_spawnerData[i].Pool) {
      context.Push(i);
      // Reported below the two levels already pushed, so the error's path reads _spawnerData, the
      // index, Pool.
      problem("Pool", "the pool of an enemy template, not null");
      context.Pop();
    }
  context.Pop();
  // A start box is asked for only when there are enemies to place in it; with a count of 0 it may
  // stay empty.
  if (_startEnemiesCount > 0 && !_startRandomPoint) problem("_startRandomPoint", "a start box (BoxRandomPoint)");
  // The upper end is never drawn, so equal ends such as (2, 2) hold no count at all and are
  // refused. The delay range below may have equal ends, which give a fixed delay.
  if (_rangeCountSpawn.x < 0 || _rangeCountSpawn.y <= _rangeCountSpawn.x)
    problem("_rangeCountSpawn", "a count range [x, y) with 0 <= x < y");
  if (_rangeCountSpawn.y > kMaxEnemiesOnLevel) problem("_rangeCountSpawn", "at most 64 enemies a wave");
  if (_rangeSpawnTime.x <= 0 || _rangeSpawnTime.y < _rangeSpawnTime.x)
    problem("_rangeSpawnTime", "a delay range [x, y] of seconds with 0 < x <= y");
  // Written as a negation so that a NaN is refused too.
  if (!(_levelDuration > 0)) problem("_levelDuration", "a positive number of seconds");
  if (!_lookPoint) problem("_lookPoint", "the point the character faces");
  if (!_navMeshSurface) problem("_navMeshSurface", "the builder of the walkable mesh");
}

// --- building ---------------------------------------------------------------------

void BonusLevel::Init() {
  LevelBase::Init();
  _enemiesOnLevel.reserve(kMaxEnemiesOnLevel);
  _killSubscriptions.reserve(kMaxEnemiesOnLevel);
  _spawnChanceSelector = {};
  // The callbacks keep references into _spawnerData, so that list must not grow, shrink or be
  // replaced once Init has run.
  for (const BonusLevelSpawnerData& entry : _spawnerData)
    _spawnChanceSelector.AddChance(entry.Chance, [this, &entry] { SpawnEnemy(entry); });
  if (GameManager* game = GameManager::Instance()) {
    Engine::Transform* character = game->MainCharacter()->transform();
    character->SetParent(nullptr);
    if (StartLevelPoint()) character->SetPosition(StartLevelPoint()->position());
    if (ProgressBar* progress = game->GameplayPage()->ProgressBar()) progress->SetFill(0, true);
  }
  // Shows the full duration while the start page waits; the countdown itself begins in LevelStart.
  LevelTimer::ShowTime(_levelDuration);
  StartCoroutine(Build());
  for (const auto& button : _alertButtons)
    if (button) button->StartAlert();
}

Engine::Routine BonusLevel::Build() {
  // The old level goes at the end of this frame; its mesh and enemies with it.
  co_await Engine::WaitForEndOfFrame();
  // Built before the first spawn, because the agents need a mesh to stand on when they wake.
  if (_navMeshSurface) _navMeshSurface->BuildNavMesh();
  SpawnEnemies();
  if (_spawnerData.empty() || !_startRandomPoint) co_return;
  for (int i = 0; i < _startEnemiesCount; ++i) {
    Enemy* enemy = SpawnEnemy(AnyOf(_spawnerData), _startRandomPoint->RandomPoint());
    if (!enemy) continue;
    const Engine::Vector3 at = enemy->transform()->position();
    // Only the horizontal direction counts, so an exit higher or lower than the box does not tilt
    // the enemy. An exit straight above or below leaves no direction, and the rotation stays as it
    // is.
    Engine::Vector3 ahead = enemy->FollowPosition() - at;
    ahead.y = 0;
    if (ahead.sqrMagnitude() > 1e-6f) enemy->transform()->SetRotation(Engine::Quaternion::LookRotation(ahead));
  }
}

// --- waves ------------------------------------------------------------------------

int BonusLevel::DrawWaveSize() const { return Engine::Random::Range(_rangeCountSpawn.x, _rangeCountSpawn.y); }

// The size is drawn afresh before every pass, as the designers' tuning of the
// wave odds assumes: with (1, 3) a wave brings 1 or 2 enemies, half and half.
void BonusLevel::SpawnEnemies() {
  // Returning before the schedule below is what ends the chain: after LevelWin the call still
  // pending arrives here and makes no other.
  if (!_isNeedSpawnEnemies) return;
  // Wider ranges favour the middle: (1, 4) gives one enemy in 1/3 of the waves, two in 4/9 and
  // three in 2/9.
  for (int i = 0; i < DrawWaveSize(); ++i) _spawnChanceSelector.SelectChance();
  _delaySpawnTween.Kill();
  _delaySpawnTween = Tween::DelayedCall(Engine::Random::Range(_rangeSpawnTime.x, _rangeSpawnTime.y),
                                        [this] { SpawnEnemies(); });
}

void BonusLevel::SpawnEnemy(const BonusLevelSpawnerData& data) {
  if (_lineRandomPoints.empty()) return;
  const Engine::Ref<LineRandomPoint>& line = AnyOf(_lineRandomPoints);
  if (line) SpawnEnemy(data, line->RandomPoint());
}

Enemy* BonusLevel::SpawnEnemy(const BonusLevelSpawnerData& data, Engine::Vector3 startPosition) {
  if (!data.Pool || _destinations.empty()) return nullptr;
  Enemy* enemy = data.Pool->Get<Enemy>([startPosition](Enemy* e) {
    if (e) e->transform()->SetPosition(startPosition);
  });
  if (!enemy) {
    Engine::Log::Error("BonusLevel " + gameObject()->name() + ": the pool's template is no enemy");
    return nullptr;
  }
  if (Engine::NavMeshAgent* agent = enemy->Agent()) {
    // Off until EnableEnemyAgent turns it on, so the agent does not steer the enemy while it waits
    // at its start position.
    agent->SetEnabled(false);
    agent->SetNextPosition(startPosition);
  }
  const Engine::Ref<Engine::Transform>& destination = AnyOf(_destinations);
  // Facing the exit while it waits to wake (the start box's enemies are turned by the build).
  enemy->MoveTo(destination.get(), true);
  StartCoroutine(EnableEnemyAgent(Engine::Ref<Enemy>(enemy), destination));
  return enemy;
}

// The references are taken by value because the routine outlives the call that started it, and
// they are checked again after the wait, since either object may be gone by then.
Engine::Routine BonusLevel::EnableEnemyAgent(Engine::Ref<Enemy> enemy, Engine::Ref<Engine::Transform> destination) {
  for (int i = 0; i < kAgentWakeFrames; ++i) co_await Engine::WaitForEndOfFrame();
  if (!enemy || !destination) co_return;
  if (Engine::NavMeshAgent* agent = enemy->Agent()) {
    agent->SetEnabled(true);
    agent->Warp(enemy->transform()->position());
  }
  // Repeats the order from the spawn, which was given while the agent was off.
  enemy->MoveTo(destination.get(), true);
  enemy->SetEnableAI(true);
  enemy->Init();
  enemy->OnCompleteMovement([this](Enemy* e) { OnCompleteMovementEnemy(e); });
  // From here on KillAllEnemies can reach the enemy. Both lists must change together, since Forget
  // uses one index for the pair.
  _enemiesOnLevel.push_back(enemy);
  _killSubscriptions.push_back(
      enemy->OnKilled += [this](bool isKilledByPlayer, Enemy* e) { OnKilledEnemy(isKilledByPlayer, e); });
}

// Reaching an exit is no kill: the enemy goes back to its pool and the character's count stays
// untouched.
void BonusLevel::OnCompleteMovementEnemy(Enemy* enemy) {
  if (auto* element = enemy->GetComponent<Core::PoolableElement>()) element->Return();
  Forget(enemy);
}

// The character counts the kill as on any level, which is what the win page
// and the bot's line report; the experience comes from the dropped coins.
void BonusLevel::OnKilledEnemy(bool, Enemy* enemy) {
  // Comes before the state check, so an enemy that dies outside Gameplay still leaves the list
  // although its kill is not counted.
  Forget(enemy);
  GameManager* game = GameManager::Instance();
  if (game && game->GameState() == GameState::Gameplay) game->MainCharacter()->KilledEnemy(enemy);
}

// Off the running list and out of the enemy's kill event: the same pooled
// enemy runs again later under a new subscription.
void BonusLevel::Forget(Enemy* enemy) {
  // An enemy that is not on the list is passed over, so a second call for the same one does
  // nothing.
  for (size_t i = 0; i < _enemiesOnLevel.size(); ++i) {
    if (_enemiesOnLevel[i].get() != enemy) continue;
    enemy->OnKilled -= _killSubscriptions[i];
    _enemiesOnLevel.erase(_enemiesOnLevel.begin() + std::ptrdiff_t(i));
    _killSubscriptions.erase(_killSubscriptions.begin() + std::ptrdiff_t(i));
    return;
  }
}

// --- play -------------------------------------------------------------------------

void BonusLevel::LevelStart() {
  LevelBase::LevelStart();
  if (GameManager* game = GameManager::Instance()) game->TargetsManager()->DisableAllTargets();
  _timerLevelDuratuion.Start(_levelDuration);
}

void BonusLevel::LevelWin() {
  LevelBase::LevelWin();
  // Enemies already running are left alone; only new waves stop.
  _isNeedSpawnEnemies = false;
}

// From the last to the first, because each death takes its enemy off the list.
void BonusLevel::KillAllEnemies(Engine::Vector3 ammoHitPosition) {
  LevelBase::KillAllEnemies(ammoHitPosition);
  const KillEffect effect = SelectedKillEffect();
  for (int i = int(_enemiesOnLevel.size()) - 1; i >= 0; --i) {
    // One death may take more than one enemy off the list: if five become three after index 4,
    // index 3 is skipped and the loop goes on at 2.
    if (i >= int(_enemiesOnLevel.size())) continue;
    Enemy* enemy = _enemiesOnLevel[size_t(i)].get();
    if (enemy && enemy->IsLive()) KillInBlast(*enemy, effect, ammoHitPosition);
  }
}

void BonusLevel::OnDestroy() {
  _timerLevelDuratuion.Stop();
  // The delayed call holds a pointer to this level, so it must not fire after the level is gone.
  _delaySpawnTween.Kill();
}

}  // namespace Tarnwick
