/*
 * Runs an enemy's patrol as loops of delayed calls that rearm themselves. EnemyMovement hands one
 * waypoint at a time to Enemy::MoveTo and is called back on arrival to schedule the next;
 * EnemyRotator chains one tween sequence after another. Init must come before StartModifier, which
 * relies on the stored enemy. The pending calls hold raw pointers to their modifier, so a modifier
 * has to stay at its address until Stop.
 */
#include "game/enemies/enemy_modifiers.h"

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation_type.h"

namespace Tarnwick {

namespace {
// Depth first, the parent itself left out.
void CollectActive(const Engine::Transform& parent, std::vector<Engine::Ref<Engine::Transform>>& out) {
  for (Engine::Transform* child : parent.children()) {
    // An inactive object hides its whole subtree, even children that are active themselves.
    if (!child->gameObject()->activeSelf()) continue;
    out.emplace_back(child);
    CollectActive(*child, out);
  }
}
}  // namespace

// --- walking a path ----------------------------------------------------------------

void EnemyMovement::Init(Enemy* enemy, AnimatorController*) {
  _enemy = enemy;
  _path.clear();
  if (_parentPath) CollectActive(*_parentPath, _path);
}

void EnemyMovement::StartModifier(bool isNeedDelay) {
  if (_path.empty()) return;
  _waitForMovement.Kill();
  _waitForMovement = Tween::DelayedCall(isNeedDelay ? _delayStay : 0, [this] { MoveToNextPoint(); });
}

void EnemyMovement::MoveToNextPoint() {
  Engine::Transform* point = _path[size_t(_indexCurrentPoint)].get();
  // The index moves on before the walk starts, so a patrol that is interrupted resumes with the
  // following waypoint.
  AdvanceIndex();
  if (!point) return;
  // The callback has to be added after MoveTo, which clears any earlier one.
  _enemy->MoveTo(point, false).OnCompleteMovement([this](Enemy*) { StartModifier(true); });
}

void EnemyMovement::AdvanceIndex() {
  const int count = int(_path.size());
  if (_modifierLoopType == Tarnwick::ModifierLoopType::Incremental) {
    _indexCurrentPoint = (_indexCurrentPoint + 1) % count;
    return;
  }
  // A single waypoint has nowhere to turn back to: the enemy stays on it.
  if (count < 2) {
    _indexCurrentPoint = 0;
    return;
  }
  // The direction flips at either end before the step: with three waypoints, index 2 turns +1 into
  // -1 and gives 1.
  if ((_additionValue > 0 && _indexCurrentPoint >= count - 1) || (_additionValue < 0 && _indexCurrentPoint <= 0))
    _additionValue = -_additionValue;
  _indexCurrentPoint += _additionValue;
}

// --- turning on the spot --------------------------------------------------------------

void EnemyRotator::Init(Enemy* enemy, AnimatorController* animatorController) {
  _enemy = enemy;
  _animatorController = animatorController;
}

void EnemyRotator::StartModifier(bool) {
  Stop();
  _startWaitForRotate = Tween::DelayedCall(_startDalay, [this] { RepeatModifier(); });
}

void EnemyRotator::Stop() {
  _startWaitForRotate.Kill();
  _modifierSequence.Kill();
}

void EnemyRotator::RepeatModifier() {
  Engine::Transform* body = _enemy->transform();
  // The goal is fixed before the pause: a body at 30 degrees with `_rotateOn` 180 will turn to
  // 210.
  const Engine::Quaternion turned =
      Engine::Quaternion::Euler(body->eulerAngles() + Engine::Vector3{0, _rotateOn * float(_additionValue), 0});
  _modifierSequence = Tween::NewSequence();
  _modifierSequence.AppendInterval(_delayRotation)
      .AppendCallback([this] {
        if (_animatorController) _animatorController->SetTrigger(EnemyAnimationType::Turn);
      })
      .Append(Tween::To([body] { return body->rotation(); }, [body](Engine::Quaternion q) { body->SetRotation(q); },
                        turned, _rotationTime))
      .AppendCallback([this] {
        // The flip must precede RepeatModifier, which reads the sign for the next goal: 210 then
        // leads back to 30.
        if (_modifierLoopType == Tarnwick::ModifierLoopType::Yoyo) _additionValue = -_additionValue;
        RepeatModifier();
        if (_animatorController) _animatorController->SetTrigger(EnemyAnimationType::Idle);
      });
}

// --- the enemy's list ------------------------------------------------------------------

IEnemyModifier* EnemyModiffiresData::GetIEnemyModifire() {
  switch (EnemyModiffire) {
    case Tarnwick::EnemyModiffire::Rotator: return &EnemyRotator;
    case Tarnwick::EnemyModiffire::Movement: return &EnemyMovement;
    case Tarnwick::EnemyModiffire::LoveDance: return nullptr;
  }
  return nullptr;
}

std::vector<IEnemyModifier*> EnemyModifierController::GetIEnemyModifiers() {
  std::vector<IEnemyModifier*> modifiers;
  // The pointers lead into the list's own entries, so growing or shrinking EnemyModifiers can
  // leave them dangling.
  for (EnemyModiffiresData& data : EnemyModifiers) modifiers.push_back(data.GetIEnemyModifire());
  return modifiers;
}

}  // namespace Tarnwick
