#pragma once
// The player's total experience, which rises through the table of ranks.
// The rank tables and the report of a rank rise join with the ranks.
#include "engine/object.h"
#include "engine/reflect.h"

namespace Tarnwick {

class RankController : public Engine::Behaviour {
  TW_REFLECT(RankController, Engine::Behaviour)
 public:
  // Adds to the stored total experience.
  void AddXP(int value);
};

}  // namespace Tarnwick
