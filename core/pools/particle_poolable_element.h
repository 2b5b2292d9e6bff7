#pragma once
// The element of a Particle pool's copies: an effect goes back to its pool by
// itself once its particle system has stopped and its last particle died.
#include "core/pools/pool.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/render/particle_system.h"

namespace Core {

class ParticlePoolableElement : public PoolableElement {
  TW_REFLECT(ParticlePoolableElement, Core::PoolableElement)
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The copy's own system, or else the first one below it.
  Engine::Ref<Engine::ParticleSystem> _system;
  Engine::Subscription _stopped = 0;
};

}  // namespace Core
