/*
 * Registers the pool components and the pool settings assets with the engine's type registry, all
 * in one call.
 */
#include "core/core_types.h"
#include "core/pools/particle_poolable_element.h"
#include "core/pools/pool.h"
#include "core/pools/pool_group.h"
#include "core/pools/pools_manager.h"

namespace Core {

void RegisterPoolTypes() {
  using Engine::Types::Register;
  Register<PoolableElement>();
  Register<ParticlePoolableElement>();
  Register<Pool>();
  Register<PoolGroup>();
  Register<PoolsContainer>();
  Register<PoolSettingsManager>();
  Register<PoolsManager>();
}

}  // namespace Core
