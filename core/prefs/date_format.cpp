/*
 * Converts between a moment with its UTC offset and the stored text. Write formats the local
 * fields, while Read and ReadIso share one strict parser that moves a position through the text
 * and gives up at the first mismatch. Only Read logs a failure; ReadIso leaves that to its caller.
 */
#include "core/prefs/date_format.h"

#include "platform/engine/log.h"

#include <cstdio>
#include <ctime>

namespace Core::DateFormat {

namespace {
using namespace std::chrono;

int LocalOffsetMinutes(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_gmtoff counts seconds east of UTC, so 3600 becomes 60 minutes.
  return int(tm.tm_gmtoff / 60);
}

// Reads exactly `n` digits at `at`.
bool Digits(std::string_view s, size_t& at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = s[at + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  // The position moves only after all digits have passed.
  at += n;
  return true;
}

bool Expect(std::string_view s, size_t& at, char c) {
  if (at >= s.size() || s[at] != c) return false;
  ++at;
  return true;
}

// The stored form, or without its quotes when `quoted` is false.
std::optional<LocalDateTime> Parse(std::string_view s, bool quoted) {
  size_t at = 0;
  int year, month, day, hour, minute, second;
  if ((quoted && !Expect(s, at, '"')) || !Digits(s, at, 4, year) || !Expect(s, at, '-') || !Digits(s, at, 2, month) ||
      !Expect(s, at, '-') || !Digits(s, at, 2, day) || !Expect(s, at, 'T') || !Digits(s, at, 2, hour) ||
      !Expect(s, at, ':') || !Digits(s, at, 2, minute) || !Expect(s, at, ':') || !Digits(s, at, 2, second))
    return std::nullopt;
  int64_t fraction = 0;
  if (at < s.size() && s[at] == '.') {
    ++at;
    int digits = 0;
    // Seven digits fill a tick of 100 ns. An eighth is left unread and then fails the sign check
    // below, so longer fractions are refused, not rounded.
    while (at < s.size() && s[at] >= '0' && s[at] <= '9' && digits < 7) {
      fraction = fraction * 10 + (s[at++] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    // Scales a short fraction to ticks: ".5" reads as 5, and six more zeros make 5000000, half a
    // second.
    for (int i = digits; i < 7; ++i) fraction *= 10;
  }
  if (at >= s.size() || (s[at] != '+' && s[at] != '-')) return std::nullopt;
  int sign = s[at++] == '-' ? -1 : 1;
  int offH, offM;
  // The text must end here, so anything after the offset makes it unreadable.
  if (!Digits(s, at, 2, offH) || !Expect(s, at, ':') || !Digits(s, at, 2, offM) || (quoted && !Expect(s, at, '"')) ||
      at != s.size())
    return std::nullopt;
  year_month_day ymd{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
  // ok() refuses days the calendar lacks, such as 30 February, before any arithmetic uses them.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 59 || offH > 14 || offM > 59) return std::nullopt;
  LocalDateTime out;
  out.offsetMinutes = sign * (offH * 60 + offM);
  auto local = sys_days(ymd) + hours(hour) + minutes(minute) + seconds(second) + Ticks(fraction);
  // Local time minus offset gives UTC: 09:26 at +01:00 is stored as 08:26.
  out.utc = time_point_cast<Ticks>(local) - minutes(out.offsetMinutes);
  return out;
}
}  // namespace

LocalDateTime MachineNow() {
  auto now = system_clock::now();
  LocalDateTime out;
  out.utc = time_point_cast<Ticks>(now);
  // The offset is asked for this very moment, so it includes daylight saving time when that
  // applies.
  out.offsetMinutes = LocalOffsetMinutes(system_clock::to_time_t(now));
  return out;
}

std::string Write(const LocalDateTime& date) {
  auto local = date.local();
  // floor rounds towards the past, which keeps the time of day from being negative for dates
  // before 1970.
  auto day = floor<days>(local);
  year_month_day ymd{day};
  hh_mm_ss<Ticks> time{local - day};
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "\"%04d-%02u-%02uT%02d:%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                        unsigned(ymd.day()), int(time.hours().count()), int(time.minutes().count()),
                        int(time.seconds().count()));
  std::string out(buf, size_t(n));
  int64_t fraction = time.subseconds().count();
  if (fraction != 0) {
    // The leading zeros carry the value: 500 ticks print as 0000500 and are trimmed to 00005.
    std::snprintf(buf, sizeof buf, "%07lld", static_cast<long long>(fraction));
    std::string f(buf);
    while (!f.empty() && f.back() == '0') f.pop_back();
    out += "." + f;
  }
  int off = date.offsetMinutes;
  // The sign is written apart from the hours, since -30 minutes has zero hours and would lose it;
  // the result is -00:30.
  std::snprintf(buf, sizeof buf, "%c%02d:%02d\"", off < 0 ? '-' : '+', std::abs(off) / 60, std::abs(off) % 60);
  return out + buf;
}

std::optional<LocalDateTime> Read(std::string_view text) {
  // Empty text is the normal state of a date never stored, so it gives none without a warning.
  if (text.empty()) return std::nullopt;
  auto parsed = Parse(text, true);
  if (!parsed) Engine::Log::Warning("a stored date could not be read and counts as no date: " + std::string(text));
  return parsed;
}

std::optional<LocalDateTime> ReadIso(std::string_view text) { return Parse(text, false); }

}  // namespace Core::DateFormat
