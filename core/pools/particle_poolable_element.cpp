/*
 * Returns a pooled copy when its particle system reports a stop, through a subscription made in
 * Awake and dropped in OnDestroy.
 */
#include "core/pools/particle_poolable_element.h"

#include "platform/engine/log.h"

namespace Core {

void ParticlePoolableElement::Awake() {
  _system = GetComponentInChildren<Engine::ParticleSystem>(true);
  if (!_system) {
    Engine::Log::Error("ParticlePoolableElement on \"" + gameObject()->name() +
                       "\": the copy has no ParticleSystem, so it stays out until returned");
    return;
  }
  _stopped = _system->stopped.Subscribe([this] { Return(); });
}

void ParticlePoolableElement::OnDestroy() {
  // _system is empty when Awake found none, and then nothing was subscribed.
  if (_system) _system->stopped.Unsubscribe(_stopped);
}

}  // namespace Core
