#pragma once
// What drives a run of the game, headless or in the window: the script or
// the autoplay bot that feeds the input before each frame, and the trace of
// what happened, which the script's conditions read. It listens to the
// engine's trace and log from its creation until Finish.
#include "hosts/headless/autoplay.h"
#include "hosts/headless/script.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Headless {

struct DriveOptions {
  std::filesystem::path script;  // empty: no script
  std::filesystem::path trace;   // empty: no trace file
  bool autoplay = false;
  bool autoplayBad = false;
  // With the bot: play this many levels in a row, then print the summary
  // line; 0 plays the start list.
  int levels = 0;
  // Hears each level's result from the bot (true ends the run there), and
  // the kind of each trace event: how `tarnwick report` watches its runs.
  std::function<bool(const LevelResult&)> onLevel;
  std::function<void(std::string_view event)> onEvent;
  // See Autoplay::carelessEverywhere.
  bool carelessEverywhere = false;
};

class Driver {
 public:
  // Reads and parses the script into `commands`; false, with one line per
  // problem, when it cannot be read or parsed or the options contradict
  // each other.
  static bool Prepare(const DriveOptions& options, std::vector<Command>& commands,
                      std::vector<std::string>& problems);
  // Opens the trace file and starts listening. The bot prints its lines to `botOut`.
  Driver(const DriveOptions& options, std::vector<Command> commands, std::ostream& botOut);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // False once the trace file asked for could not be opened or written.
  bool traceOk() const;
  // From here on the trace hears every stored preference (call once the
  // store is open).
  void WatchPrefs();
  // Hears each `advance-clock` of the script, which moves the game without input.
  void OnClockAdvance(std::function<void(long long seconds)> listener);

  // Driven by a script or the bot, a run lasts until it is done.
  bool driven() const { return scripted_ || bot_.has_value(); }
  bool done() const;
  const Autoplay* bot() const { return bot_ ? &*bot_ : nullptr; }

  // Feeds the input of the coming frame; false when the script failed, with
  // the reason in failure() (and in the trace).
  bool BeforeFrame();
  const std::string& failure() const;

  // Stops listening and flushes the trace; false when the trace is lost.
  bool Finish();

 private:
  struct Parts;

  std::unique_ptr<Parts> parts_;
  bool scripted_ = false;
  std::optional<Autoplay> bot_;
  int logSink_ = 0;
  bool listening_ = true;
};

}  // namespace Headless
