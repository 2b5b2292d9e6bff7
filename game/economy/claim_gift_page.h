#pragma once
// The full-screen offer shown after a rank rise on the win page: one gift,
// unlocked by watching a rewarded advertisement. The offer joins with the
// gifts; the game flow shows and hides the page.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class ClaimGiftPage : public Engine::Behaviour {
  TW_REFLECT(ClaimGiftPage, Engine::Behaviour)
};

}  // namespace Tarnwick
