#pragma once
// The text form of the two stored dates: a JSON string token holding the
// local date and time in ISO 8601 extended form with the local UTC offset,
// e.g. "\"2026-03-14T09:26:53.5+01:00\"". The fraction (tenths of a
// microsecond, trailing zeros dropped) is written only when not zero.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Core {

// Ticks of 100 ns.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

struct LocalDateTime {
  std::chrono::sys_time<Ticks> utc;  // the moment
  int offsetMinutes = 0;             // local time = utc + offset

  // The wall-clock fields of the local time.
  std::chrono::local_time<Ticks> local() const {
    return std::chrono::local_time<Ticks>((utc + std::chrono::minutes(offsetMinutes)).time_since_epoch());
  }
  bool operator==(const LocalDateTime&) const = default;
};

namespace DateFormat {
// The machine's local time. The game reads the time through GameClock::Now.
LocalDateTime MachineNow();

std::string Write(const LocalDateTime& date);
// The date in `text`, or none when it is not in the stored form; a text that
// cannot be read logs one warning line and counts as "no date", so a
// damaged value never stops the features that read it.
std::optional<LocalDateTime> Read(std::string_view text);
// The same form without the quotes ("2026-12-31T23:30:00+01:00"), as a
// person writes it on a command line; none when it is not in that form.
std::optional<LocalDateTime> ReadIso(std::string_view text);
}  // namespace DateFormat

}  // namespace Core
