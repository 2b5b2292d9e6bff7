/*
 * Swaps a prop for its loose pieces on the first call, pushes them outwards and drops the coins;
 * later calls change nothing.
 */
#include "game/enemies/destructible_object.h"

#include "core/audio/taptic_manager.h"
#include "game/economy/dropper.h"
#include "game/flow/game_manager.h"
#include "platform/engine/random.h"
#include "platform/physics/rigidbody.h"

namespace Tarnwick {

void DestructibleObject::Destruct() {
  if (_isDestructed) return;
  _isDestructed = true;
  if (Core::TapticManager* taptic = Core::TapticManager::Instance()) taptic->CallTaptic(Core::TapticType::LightImpact);
  if (_normalObject) _normalObject->SetActive(false);
  const Engine::Vector3 center = transform()->position();
  if (_destructedObject) {
    _destructedObject->SetActive(true);
    for (Engine::Rigidbody* piece : _destructedObject->GetComponentsInChildren<Engine::Rigidbody>(true)) {
      const Engine::Vector3 away = (piece->transform()->position() - center).normalized();
      // VelocityChange ignores mass, so light and heavy pieces alike leave at 2 to 5. A piece
      // straight to the right of the middle gets between (2, 0, 0) and (5, 0, 0).
      piece->AddForce(away * Engine::Random::Range(kMinPieceSpeed, kMaxPieceSpeed), Engine::ForceMode::VelocityChange);
    }
  }
  if (_isDropMoney)
    if (GameManager* game = GameManager::Instance(); game && game->XpDropper())
      game->XpDropper()->DropFromObstacle(center, kDropXpCount);
}

}  // namespace Tarnwick
