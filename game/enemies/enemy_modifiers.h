#pragma once
// Patrol modifiers: what a calm enemy does while its station's AI is on.
// EnemyMovement walks a path of waypoints with a pause at each; EnemyRotator
// turns on the spot. An enemy lists its modifiers in an
// EnemyModifierController; a new movement of the enemy stops them all.
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"

#include <vector>

namespace Tarnwick {

class AnimatorController;
class Enemy;

enum class EnemyModiffire { Rotator = 0, Movement = 1, LoveDance = 2 };
TW_ENUM(EnemyModiffire, Rotator, Movement, LoveDance)

// Incremental goes on the same way (waypoints 0, 1, 2, 0, ...; turning
// round and round); Yoyo goes back and forth (0, 1, 2, 1, 0, ...; turning
// there and back).
enum class ModifierLoopType { Incremental = 0, Yoyo = 1 };
TW_ENUM(ModifierLoopType, Incremental, Yoyo)

class IEnemyModifier {
 public:
  virtual ~IEnemyModifier() = default;
  virtual void Init(Enemy* enemy, AnimatorController* animatorController) = 0;
  // Starts (or restarts) the behaviour; `isNeedDelay` waits the modifier's pause first.
  virtual void StartModifier(bool isNeedDelay) = 0;
  // Calls off every pending step.
  virtual void Stop() = 0;
};

class EnemyMovement : public IEnemyModifier {
 public:
  template <class V>
  void Reflect(V& v) {
    v("_parentPath", _parentPath);
    v("_modifierLoopType", _modifierLoopType);
    v("_delayStay", _delayStay);
  }

  // The waypoints are the active objects below the path's parent, depth first.
  void Init(Enemy* enemy, AnimatorController* animatorController) override;
  // Walks to the next waypoint (after the pause with `isNeedDelay`), and on
  // arrival starts again with the pause. A path without waypoints does nothing.
  void StartModifier(bool isNeedDelay) override;
  void Stop() override { _waitForMovement.Kill(); }

  Tarnwick::ModifierLoopType ModifierLoopType() const { return _modifierLoopType; }
  Engine::Transform* ParentPath() const { return _parentPath.get(); }

 private:
  void MoveToNextPoint();
  void AdvanceIndex();

  Engine::Ref<Engine::Transform> _parentPath;
  Tarnwick::ModifierLoopType _modifierLoopType = Tarnwick::ModifierLoopType::Incremental;
  float _delayStay = 1;
  Enemy* _enemy = nullptr;
  std::vector<Engine::Ref<Engine::Transform>> _path;
  Tween::Handle _waitForMovement;
  int _indexCurrentPoint = 0;
  int _additionValue = 1;
};

class EnemyRotator : public IEnemyModifier {
 public:
  template <class V>
  void Reflect(V& v) {
    v("_rotateOn", _rotateOn);
    v("_startDalay", _startDalay);
    v("_delayRotation", _delayRotation);
    v("_rotationTime", _rotationTime);
    v("_modifierLoopType", _modifierLoopType);
  }

  void Init(Enemy* enemy, AnimatorController* animatorController) override;
  // After the start delay: pause, turn by `_rotateOn` degrees about the
  // vertical, and again, for as long as the modifier runs.
  void StartModifier(bool isNeedDelay) override;
  void Stop() override;

  float RotateOn() const { return _rotateOn; }

 private:
  void RepeatModifier();

  float _rotateOn = 180;
  float _startDalay = 0;
  float _delayRotation = 1;
  float _rotationTime = 0.5f;
  Tarnwick::ModifierLoopType _modifierLoopType = Tarnwick::ModifierLoopType::Incremental;
  AnimatorController* _animatorController = nullptr;
  Enemy* _enemy = nullptr;
  Tween::Handle _startWaitForRotate;
  Tween::Sequence _modifierSequence;
  int _additionValue = 1;
};

// One entry of an enemy's patrol: its kind picks which of the two it is.
struct EnemyModiffiresData {
  template <class V>
  void Reflect(V& v) {
    v("EnemyModiffire", EnemyModiffire);
    v("EnemyRotator", EnemyRotator);
    v("EnemyMovement", EnemyMovement);
  }
  // The entry's modifier; null for LoveDance and any other kind.
  IEnemyModifier* GetIEnemyModifire();

  Tarnwick::EnemyModiffire EnemyModiffire = Tarnwick::EnemyModiffire::Rotator;
  Tarnwick::EnemyRotator EnemyRotator;
  Tarnwick::EnemyMovement EnemyMovement;
};

struct EnemyModifierController {
  template <class V>
  void Reflect(V& v) {
    v("EnemyModifiers", EnemyModifiers);
  }
  // Each entry's modifier in list order, null ones included.
  std::vector<IEnemyModifier*> GetIEnemyModifiers();

  std::vector<EnemyModiffiresData> EnemyModifiers;
};

}  // namespace Tarnwick
