#include "economy/dropper.h"

namespace Tarnwick {

void Dropper::ReturnAll() {
  if (_pool) _pool->ReturnAll();
}

// The coins' flight and landing come with the Money component; until then a
// drop has nothing to show.
void Dropper::DropXpFromEnemy(Engine::Vector3, int) {}
void Dropper::DynamicDrop(Engine::Vector3, Engine::GameObject*, int) {}

}  // namespace Tarnwick
