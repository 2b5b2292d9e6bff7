#pragma once
// The game's one clock of the calendar: every "now" of the game (the daily
// reward, the rate prompt's next day, the dates it stores) is read here.
// It is the machine's local time, unless a host starts it at a given moment,
// from which it runs on with the game's real (unscaled) time. Moving it on
// (a script's advance-clock) keeps it running from there. Each start and
// each move is traced as "clock" with the new local date-time.
#include "core/prefs/date_format.h"

namespace Core::GameClock {

LocalDateTime Now();
// From now on the clock reads `moment`, and runs on from it.
void Start(const LocalDateTime& moment);
// The clock jumps `by` later (earlier when negative).
void Advance(Ticks by);
// Back to the machine's local time, with no jump.
void Reset();

}  // namespace Core::GameClock
