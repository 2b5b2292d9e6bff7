#pragma once
// The plain enemy: alerted, it takes a second to take in what it saw and
// then runs to the station's alarm button, with a target mark over its head
// so the player sees who must be stopped.
#include "game/enemies/enemy.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

// The reaction most kinds share: after `kAlertPause` seconds of game time
// (none with `isInst`) a living enemy runs to its station's alarm button and
// gets a target mark; with `isAlertFace` it also shows its alert face. The
// returned sequence is the enemy's to hold and kill (its death does).
namespace AlertReaction {
inline constexpr float kAlertPause = 1;
Tween::Sequence RunToAlertButton(Enemy& enemy, bool isInst, bool isAlertFace);
}  // namespace AlertReaction

class SimpleEnemy : public Enemy {
  TW_REFLECT(SimpleEnemy, Enemy)
 public:
  template <class V>
  void Reflect(V& v) {
    Enemy::Reflect(v);
  }

  void StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst = false) override;
};

}  // namespace Tarnwick
