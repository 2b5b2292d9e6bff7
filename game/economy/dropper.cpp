#include "economy/dropper.h"

namespace Tarnwick {

void Dropper::ReturnAll() {
  if (_pool) _pool->ReturnAll();
}

}  // namespace Tarnwick
