#pragma once
// The daily reward calendar: one designer-made day may be claimed per
// calendar day after the last claim. The calendar and the claims join with
// the daily reward.
#include "core/prefs/date_format.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <optional>

namespace Tarnwick {

class DailyRewardManager : public Engine::Behaviour {
  TW_REFLECT(DailyRewardManager, Engine::Behaviour)
 public:
  // Once, when the game starts: reads the stored date of the last claim and
  // registers the cheat that forgets it (the calendar position is kept).
  void Init();

 private:
  std::optional<Core::LocalDateTime> _lastClaimDate;
};

}  // namespace Tarnwick
