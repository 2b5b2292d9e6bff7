#pragma once
// What a projectile can do to the things it hits besides enemies: switch off
// a surveillance camera or open a key cage, break a prop, damage a car. Each
// of those components implements the matching interface; the projectile
// finds it on the body it hit.
#include "platform/engine/math.h"

namespace Tarnwick {

// Surveillance cameras and key cages: a hit at a point of the body.
class IInteract {
 public:
  virtual ~IInteract() = default;
  virtual void Interact(Engine::Vector3 hitPosition) = 0;
};

// A prop that shatters when a projectile breaks it.
class IDestructible {
 public:
  virtual ~IDestructible() = default;
  virtual void Destruct() = 0;
};

// An enemy car hit on a damage shape: it loses a life, or dies at once when
// the game kills cars with the projectile's effect.
class IDamageableCar {
 public:
  virtual ~IDamageableCar() = default;
  virtual void Kill(bool isKilledByPlayer) = 0;
  virtual void Damage() = 0;
};

}  // namespace Tarnwick
