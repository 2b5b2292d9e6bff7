#include "game_types.h"

#include "services/rate_us.h"

namespace Tarnwick {

// Registers the rate-us prompt and the other outside services.
void RegisterServiceTypes() {
  using Engine::Types::Register;
  Register<RateUs>();
}

}  // namespace Tarnwick
