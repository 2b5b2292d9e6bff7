#include "core/prefs/game_clock.h"

#include "platform/engine/time.h"
#include "platform/engine/trace.h"

#include <optional>
#include <string>

namespace Core::GameClock {

namespace {
using namespace std::chrono;

struct State {
  std::optional<LocalDateTime> start;  // none: the machine's local time
  double startRealTime = 0;            // the game's real time when it started
  Ticks jumped{0};                     // every Advance so far
};

State& Clock() {
  static State state;
  return state;
}

Ticks RealTimeSinceStart() {
  const double seconds = Engine::Time::unscaledTimeAsDouble - Clock().startRealTime;
  // Rounded: frame times summed in doubles land a hair off whole ticks.
  return round<Ticks>(duration<double>(seconds > 0 ? seconds : 0));
}

void TraceNow() {
  if (!Engine::Trace::Enabled()) return;
  std::string text = DateFormat::Write(Now());
  // The stored form is a JSON string token; the trace holds the date itself.
  Engine::Trace::Emit("clock", {{"value", text.substr(1, text.size() - 2)}});
}
}  // namespace

LocalDateTime Now() {
  const State& clock = Clock();
  LocalDateTime now = clock.start ? *clock.start : DateFormat::MachineNow();
  if (clock.start) now.utc += RealTimeSinceStart();
  now.utc += clock.jumped;
  return now;
}

void Start(const LocalDateTime& moment) {
  Clock() = State{moment, Engine::Time::unscaledTimeAsDouble, Ticks{0}};
  TraceNow();
}

void Advance(Ticks by) {
  Clock().jumped += by;
  TraceNow();
}

void Reset() { Clock() = State{}; }

}  // namespace Core::GameClock
