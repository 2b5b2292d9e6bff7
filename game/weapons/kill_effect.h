#pragma once
#include "platform/engine/enum.h"

namespace Tarnwick {

// What an arrow does to the enemy it kills; the selected bow skin picks it.
enum class KillEffect { Default = 0, Freese = 1, Electro = 2, Cupid = 3, Poison = 4, NANO = 5 };
TW_ENUM(KillEffect, Default, Freese, Electro, Cupid, Poison, NANO)

}  // namespace Tarnwick
