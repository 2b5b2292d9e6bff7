/*
 * Takes a car already standing in the scene through the spawner's steps without its drive in from
 * the roadside: init, a push, following at an offset, and joining the level's group. Without a
 * CarBot beside it nothing happens, and without a player's car or a level that step is left out.
 */
#include "game/vehicles/car_initializer_for_video.h"

#include "game/enemies/ragdoll_controller.h"
#include "game/vehicles/car_bot.h"
#include "game/vehicles/level_with_car.h"
#include "game/vehicles/main_car_mover.h"
#include "platform/engine/world.h"

namespace Tarnwick {

void CarInitializerForVideo::Start() {
  CarBot* car = GetComponent<CarBot>();
  if (!car) return;
  car->Init(kTorqueMultiplayer, kMaxTorque, kMaxVelocity);
  // A velocity change takes no account of mass: a light car and a heavy one both gain the full
  // kStartSpeed along their nose.
  if (Engine::Rigidbody* body = car->Rigidbody())
    body->AddForce(transform()->forward() * kStartSpeed, Engine::ForceMode::VelocityChange);
  car->IsFollowPlayer = true;
  Engine::Ref<CarBot> self(car);
  _ragdollOff = Tween::DelayedCall(kRagdollOffDelay, [self] {
                  if (!self) return;
                  for (const auto& enemy : self->EnemiesInCar())
                    if (enemy && enemy->RagdollController())
                      enemy->RagdollController()->SetActiveRagdoll(false, true, true);
                }).SetTarget(this);
  Engine::World& world = Engine::World::Get();
  if (MainCarMover* playerCar = world.FindObjectOfType<MainCarMover>()) {
    // The present gap becomes the place to keep: a car at z 40 with the player at z 50 stays ten
    // behind.
    const Engine::Vector3 offset = transform()->position() - playerCar->transform()->position();
    car->SetNewTarget(playerCar->transform(), offset, Core::CarCompleteDestinationType::Nan);
  }
  if (LevelWithCar* chase = world.FindObjectOfType<LevelWithCar>()) chase->AddCarOnLevel(car);
}

void CarInitializerForVideo::OnDestroy() { _ragdollOff.Kill(); }

}  // namespace Tarnwick
