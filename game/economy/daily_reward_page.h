#pragma once
// The page that shows the daily reward calendar, one element per day.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class DailyRewardPage : public Engine::Behaviour {
  TW_REFLECT(DailyRewardPage, Engine::Behaviour)
 public:
  // Once, when the game starts. Its day elements and buttons join with the page.
  void Init() {}
};

}  // namespace Tarnwick
