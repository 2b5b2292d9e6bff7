/*
 * Drives a run of the game from outside: before each frame either the bot or a script feeds the
 * touch input, and what the engine reports is kept as a trace. Trace events, and log lines turned
 * into trace events, reach TraceRecorder, which writes them as JSON lines and passes them to
 * TraceTallies. The script's conditions read those tallies, so a script can wait for something the
 * game did earlier. Prepare comes first, to check the options and parse the script; the
 * constructor then starts listening, BeforeFrame is called once per frame, and Finish ends the
 * listening and tells whether the trace was written.
 */
#include "hosts/headless/driver.h"

#include "core/prefs/game_clock.h"
#include "hosts/headless/screen_points.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace Headless {

using Engine::Vector2;
using nlohmann::json;

namespace {

// Strings come out without their JSON quotes and other values as JSON text, so a filter like
// "kills=3" matches the number 3 as well as the string "3".
std::string FieldText(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// "FIELD=VALUE" words match events whose field reads as VALUE.
bool Matches(const json& line, const std::string& event, const std::vector<std::string>& filters) {
  // Indexing a const json needs the key to be there; Record puts "event" into each line before it
  // is matched.
  if (line["event"] != event) return false;
  for (const auto& f : filters) {
    // The split is at the first '=', so a value may hold more of them: "text=a=b" asks for the
    // field "text" to read "a=b". A filter without '=' matches nothing.
    size_t eq = f.find('=');
    if (eq == std::string::npos) return false;
    auto it = line.find(f.substr(0, eq));
    if (it == line.end() || FieldText(*it) != f.substr(eq + 1)) return false;
  }
  return true;
}

// What the script's conditions read of the trace: a count for each event
// pattern they name and the last game state. Nothing else of the trace is
// kept, so a long run holds no more than a short one.
class TraceTallies {
 public:
  // Registers the patterns up front, because events are counted only as they arrive and are not
  // kept. Conditions with the same pattern share one tally, so repeating a condition in the script
  // costs nothing more.
  explicit TraceTallies(const std::vector<Command>& commands) {
    for (const Command& c : commands) {
      if (c.condition.kind != "seen" && c.condition.kind != "count") continue;
      Pattern pattern = PatternOf(c.condition);
      if (!Find(pattern)) tallies_.push_back({std::move(pattern), 0});
    }
  }
  void Record(const json& line) {
    // Matches gives 0 or 1 here, so one event may raise several tallies, for instance a bare
    // pattern and the same one with a filter.
    for (Tally& tally : tallies_) tally.count += Matches(line, tally.pattern.event, tally.pattern.filters);
    if (line["event"] == "state" && line.contains("value")) state_ = FieldText(line["value"]);
  }
  // The matching events so far of a "seen" or "count" condition.
  int Count(const Condition& condition) const {
    const Tally* tally = Find(PatternOf(condition));
    return tally ? tally->count : 0;
  }
  const std::string& State() const { return state_; }

 private:
  struct Pattern {
    std::string event;
    std::vector<std::string> filters;
    // Filters compare in order, so the same two filters written the other way round get a tally of
    // their own, with the same count.
    bool operator==(const Pattern&) const = default;
  };
  struct Tally {
    Pattern pattern;
    int count;
  };
  // The arguments of "seen" are the event and its filters; "count" has an operator and a number in
  // between, so its filters start at index 3. From `count shot >= 2 kind=super` the pattern is the
  // event "shot" with the filter "kind=super". The min keeps the start inside a short list.
  static Pattern PatternOf(const Condition& c) {
    const auto& a = c.args;
    const size_t first = std::min(a.size(), size_t(c.kind == "count" ? 3 : 1));
    return {a.empty() ? "" : a[0], std::vector<std::string>(a.begin() + long(first), a.end())};
  }
  const Tally* Find(const Pattern& pattern) const {
    for (const Tally& tally : tallies_)
      if (tally.pattern == pattern) return &tally;
    return nullptr;
  }

  std::vector<Tally> tallies_;  // one per pattern of the script: a handful
  std::string state_;
};

// Writes trace lines and hands each to the tallies.
class TraceRecorder {
 public:
  // With an empty path no file is opened, yet events are still tallied and handed to onEvent, so
  // script conditions work without a trace file.
  TraceRecorder(const std::filesystem::path& file, TraceTallies& tallies) : file_(file), tallies_(tallies) {
    if (!file.empty()) out_.open(file, std::ios::trunc);
  }
  // False once the file asked for could not be opened or a write to it
  // failed (a full disk): a run whose trace is lost has not succeeded.
  bool ok() const { return file_.empty() || (out_.is_open() && out_.good()); }
  std::function<void(std::string_view event)> onEvent;
  void Record(std::string_view event, const json& fields) {
    if (onEvent) onEvent(event);
    json line = {{"frame", Engine::Time::frameCount}, {"time", Engine::Time::time}, {"event", event}};
    // The event's own fields go in last, so one named "frame" or "time" replaces the value set
    // above.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (out_.is_open()) out_ << line.dump() << '\n';
    tallies_.Record(line);
  }
  void Flush() {
    if (out_.is_open()) out_.flush();
  }

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  TraceTallies& tallies_;
};

// Runs the script's commands in order. Instant commands are carried out back to back before one
// frame; a command that needs frames becomes action_, and the commands after it wait until it has
// ended. At most one action is under way.
class ScriptExecutor {
 public:
  ScriptExecutor(std::vector<Command> commands, const TraceTallies& trace)
      : commands_(std::move(commands)), trace_(trace) {}

  // Hears each advance-clock, which moves the game without any input.
  std::function<void(long long seconds)> onClockAdvance;

  // Having started the last command is not enough: a final drag or wait must also have run its
  // course.
  bool done() const { return next_ >= commands_.size() && !action_; }
  const std::string& failure() const { return failure_; }

  // Runs commands until one needs frames to pass. False when one failed.
  bool BeforeFrame() {
    // The running action is stepped first. If that ends it, the loop goes on with the next
    // commands before this same frame, so no frame is lost between them.
    if (action_ && !StepAction()) return false;
    while (!action_ && next_ < commands_.size()) {
      const Command& c = commands_[next_++];
      if (!Start(c)) return false;
    }
    return true;
  }

 private:
  // A command that spans frames: it is stepped once before each frame.
  struct Action {
    // Points into commands_, which must not grow or shrink while the script runs.
    const Command* command;
    // Steps taken so far. `until` serves only waits given in seconds, and `from` is where a drag
    // or an aim began.
    int frame = 0;
    double until = 0;
    Vector2 from;
  };

  bool Fail(const Command& c, const std::string& why) {
    failure_ = "script line " + std::to_string(c.line) + ": " + why;
    return false;
  }

  bool Start(const Command& c) {
    using Engine::Input;
    switch (c.kind) {
      case CommandKind::Wait:
        action_ = Action{&c, 0, Engine::Time::unscaledTimeAsDouble + c.numbers[0], {}};
        // Stepping at once makes `wait 0` frames cost no frame. A wait of 2 frames is checked with
        // frame at 0, 1 and 2, so two frames pass before the next command runs.
        return StepAction();
      case CommandKind::TouchDown: Input::PointerDown({c.numbers[0], c.numbers[1]}); return true;
      case CommandKind::TouchMove: Input::PointerMove({c.numbers[0], c.numbers[1]}); return true;
      case CommandKind::TouchUp: Input::PointerUp({c.numbers[0], c.numbers[1]}); return true;
      case CommandKind::Tap:
        Input::PointerDown({c.numbers[0], c.numbers[1]});
        Input::PointerUp({c.numbers[0], c.numbers[1]});
        return true;
      // Only the press happens now; the first move comes before the next frame. A drag over 4
      // frames moves to 1/4, 1/2 and 3/4 of the way, then to the end, where it lets go.
      case CommandKind::Drag:
        Input::PointerDown({c.numbers[0], c.numbers[1]});
        action_ = Action{&c, 0, 0, {c.numbers[0], c.numbers[1]}};
        return true;
      case CommandKind::Click: {
        // The button must be there already: click does not wait for it, so a script puts a
        // wait-until in front when a page is still to open.
        Engine::GameObject* go = Engine::World::Get().FindByPath(c.target, false);
        if (!go) return Fail(c, "click: no active object at \"" + c.target + "\"");
        auto centre = ButtonCentre(go);
        if (!centre) return Fail(c, "click: \"" + c.target + "\" is not a button on screen");
        Input::PointerDown(*centre);
        Input::PointerUp(*centre);
        return true;
      }
      case CommandKind::Key:
        Input::KeyDown(c.target);
        Input::KeyUp(c.target);
        return true;
      case CommandKind::AimAt:
        // Presses only when the finger is up, and then where the pointer already is, so an aim can
        // carry on from an earlier touch. Aiming does not let go at its end; the script needs a
        // touch-up for that.
        if (!Engine::Input::GetMouseButton(0)) Input::PointerDown(Input::mousePosition());
        action_ = Action{&c, 0, 0, Input::mousePosition()};
        return true;
      case CommandKind::WaitUntil:
        action_ = Action{&c, 0, 0, {}};
        // The condition is tried right away, so one that already holds lets the script go on
        // before the same frame.
        return StepAction();
      case CommandKind::Expect: {
        std::string detail;
        if (!Holds(c.condition, detail)) return Fail(c, "expect " + c.condition.text + " failed: " + detail);
        return true;
      }
      case CommandKind::AdvanceClock:
        Core::GameClock::Advance(std::chrono::seconds(c.clockSeconds));
        if (onClockAdvance) onClockAdvance(c.clockSeconds);
        return true;
    }
    return true;
  }

  // Takes the action one step on. The result tells only whether the script may continue, not
  // whether the action has ended; an ended action has been reset.
  bool StepAction() {
    Action& a = *action_;
    const Command& c = *a.command;
    using Engine::Input;
    switch (c.kind) {
      case CommandKind::Wait:
        // Seconds are measured on the unscaled clock. The small slack stops rounding in the summed
        // frame times from costing one frame more.
        if (c.seconds ? Engine::Time::unscaledTimeAsDouble + 1e-9 >= a.until : a.frame >= int(c.numbers[0])) {
          action_.reset();
        }
        break;
      case CommandKind::Drag: {
        int frames = std::max(1, int(c.numbers[4]));
        float t = float(a.frame + 1) / float(frames);
        Vector2 to{c.numbers[2], c.numbers[3]};
        Vector2 p = Vector2::Lerp(a.from, to, t);
        // The last step uses the end point itself rather than the interpolated one, so the finger
        // lifts exactly where the script says.
        if (a.frame + 1 >= frames) {
          Input::PointerMove(to);
          Input::PointerUp(to);
          action_.reset();
        } else {
          Input::PointerMove(p);
        }
        break;
      }
      case CommandKind::AimAt: {
        // The object is looked up at each step because it may move: the path runs from the
        // starting point to where the target is now, and the last step, with t at 1, lands on it.
        // If it disappears on the way, the script fails.
        Engine::GameObject* go = Engine::World::Get().Find(c.target);
        if (!go) return Fail(c, "aim-at: no active object named \"" + c.target + "\"");
        auto target = ScreenPointOf(go);
        if (!target) return Fail(c, "aim-at: \"" + c.target + "\" is not in front of the main camera");
        int frames = std::max(1, int(c.numbers[0]));
        float t = float(a.frame + 1) / float(frames);
        Input::PointerMove(Vector2::Lerp(a.from, *target, t));
        if (a.frame + 1 >= frames) action_.reset();
        break;
      }
      case CommandKind::WaitUntil: {
        std::string detail;
        // The condition is tested before the limit, so one that comes true on the last permitted
        // frame still passes. With a limit of 3 it is tried four times, with frame at 0, 1, 2 and
        // 3.
        if (Holds(c.condition, detail)) {
          action_.reset();
        } else if (a.frame >= c.within) {
          return Fail(c, "wait-until " + c.condition.text + ": not true within " + std::to_string(c.within) +
                             " frames (" + detail + ")");
        }
        break;
      }
      default: action_.reset(); break;
    }
    // A finished action has been reset and its `a` is gone, so the step is counted through
    // action_, and only if it is still there.
    if (action_) ++action_->frame;
    return true;
  }

  // Tests a condition as things stand now and fills `detail` with what was found, for the failure
  // message. Arguments are read by index, so a condition must arrive with all that its kind needs.
  bool Holds(const Condition& c, std::string& detail) const {
    const auto& a = c.args;
    if (c.kind == "scene") {
      std::string now = Engine::Scenes::ActiveSceneName();
      detail = "the scene is \"" + now + "\"";
      return now == a[0];
    }
    if (c.kind == "state") {
      const std::string& now = trace_.State();
      detail = "the state is \"" + now + "\"";
      return now == a[0];
    }
    if (c.kind == "object" || c.kind == "no-object") {
      bool found = Engine::World::Get().FindByPath(a[0], false) != nullptr;
      detail = found ? "it exists" : "there is none";
      return found == (c.kind == "object");
    }
    if (c.kind == "pref") return PrefHolds(a, detail);
    CompareOp op;
    if (c.kind == "timescale") {
      ParseCompareOp(a[0], op);
      detail = "the time scale is " + std::to_string(Engine::Time::timeScale);
      // The script's number is narrowed to float first, since 0.1 held as a float and 0.1 held as
      // a double are not equal.
      return Compare(Engine::Time::timeScale, op, float(c.number));
    }
    if (c.kind == "frame") {
      ParseCompareOp(a[0], op);
      detail = "the frame is " + std::to_string(Engine::Time::frameCount);
      return Compare(double(Engine::Time::frameCount), op, c.number);
    }
    // Only "seen" and "count" are left here, the two kinds the tallies were registered for.
    const int n = trace_.Count(c);
    detail = std::to_string(n) + " matching \"" + a[0] + "\" events";
    if (c.kind == "seen") return n > 0;
    ParseCompareOp(a[1], op);
    return Compare(double(n), op, c.number);
  }

  // Compares by the stored type: strings as text, ints as whole numbers, so that large ones keep
  // each digit, and floats as doubles. A key that is not stored, or a number that does not parse,
  // makes the condition false whatever the operator, "not equal" included.
  bool PrefHolds(const std::vector<std::string>& a, std::string& detail) const {
    const Engine::PrefsStore& store = Engine::Prefs::Store();
    CompareOp op;
    ParseCompareOp(a[1], op);
    for (const auto& e : store.All()) {
      if (e.key != a[0]) continue;
      detail = "\"" + a[0] + "\" is " + e.value;
      if (e.type == Engine::PrefType::String) return Compare(e.value, op, a[2]);
      constexpr long long kMin = std::numeric_limits<long long>::min(), kMax = std::numeric_limits<long long>::max();
      constexpr double kHuge = std::numeric_limits<double>::max();
      long long stored = 0, wanted = 0;
      double storedReal = 0, wantedReal = 0;
      if (e.type == Engine::PrefType::Int && ParseWhole(e.value, kMin, kMax, stored) &&
          ParseWhole(a[2], kMin, kMax, wanted))
        return Compare(stored, op, wanted);
      if (e.type != Engine::PrefType::Int && ParseFinite(e.value, -kHuge, kHuge, storedReal) &&
          ParseFinite(a[2], -kHuge, kHuge, wantedReal))
        return Compare(storedReal, op, wantedReal);
      detail += ", which does not compare with \"" + a[2] + "\"";
      return false;
    }
    detail = "\"" + a[0] + "\" is not stored";
    return false;
  }

  std::vector<Command> commands_;
  const TraceTallies& trace_;
  size_t next_ = 0;
  std::optional<Action> action_;
  std::string failure_;
};

// An empty file counts as read and gives an empty text; when opening fails, `text` is left as it
// was.
bool ReadFile(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

// The order of the members matters. They are built as declared, so the tallies read the commands
// before the script takes them over by move, and they exist before the recorder and the script,
// which both keep a reference to them.
struct Driver::Parts {
  Parts(std::vector<Command> commands, const std::filesystem::path& trace)
      : tallies(commands), recorder(trace, tallies), script(std::move(commands), tallies) {}
  TraceTallies tallies;
  TraceRecorder recorder;
  ScriptExecutor script;
};

// Parse errors are gathered so the user sees them together. `commands` may then hold part of the
// script, so it is to be run only when the result is true.
bool Driver::Prepare(const DriveOptions& options, std::vector<Command>& commands,
                     std::vector<std::string>& problems) {
  if ((options.autoplay || options.autoplayBad) && !options.script.empty()) {
    problems.push_back("--autoplay and --script both drive the touch input; give one of them");
    return false;
  }
  if (options.levels > 0 && !options.autoplay && !options.autoplayBad) {
    problems.push_back("--levels: give it with --autoplay or --autoplay-bad");
    return false;
  }
  if (options.script.empty()) return true;
  std::string text;
  if (!ReadFile(options.script, text)) {
    problems.push_back(options.script.generic_string() + ": cannot read the script");
    return false;
  }
  std::vector<ParseError> errors;
  commands = ParseScript(text, errors);
  for (const auto& e : errors)
    problems.push_back(options.script.generic_string() + ":" + std::to_string(e.line) + ": " + e.message);
  return errors.empty();
}

Driver::Driver(const DriveOptions& options, std::vector<Command> commands, std::ostream& botOut)
    : parts_(std::make_unique<Parts>(std::move(commands), options.trace)),
      scripted_(!options.script.empty()) {
  if (options.autoplay || options.autoplayBad) {
    bot_.emplace(options.autoplayBad, botOut, options.levels);
    bot_->onLevel = options.onLevel;
    bot_->carelessEverywhere = options.carelessEverywhere;
  }
  parts_->recorder.onEvent = options.onEvent;
  // The listener holds `this`, so it must be taken off before the driver goes; Finish does that,
  // and the driver cannot be copied.
  Engine::Trace::SetListener([this](std::string_view event, const json& fields) { parts_->recorder.Record(event, fields); });
  // Log lines go out again as "log" trace events, which puts them in the trace file and lets a
  // script match them by level or text.
  logSink_ = Engine::Log::AddSink([](Engine::LogLevel level, std::string_view text) {
    Engine::Trace::Emit("log", {{"level", Engine::LogLevelName(level)}, {"text", std::string(text)}});
  });
}

Driver::~Driver() { Finish(); }

bool Driver::traceOk() const { return parts_->recorder.ok(); }

// The listener captures nothing of the driver, and Finish does not remove it; it just passes
// stored preferences to whatever listens to the trace.
void Driver::WatchPrefs() {
  Engine::Prefs::Store().AddSetListener([](const Engine::PrefEntry& e) {
    Engine::Trace::Emit("pref", {{"key", e.key}, {"type", Engine::PrefTypeName(e.type)}, {"value", e.value}});
  });
}

void Driver::OnClockAdvance(std::function<void(long long)> listener) {
  parts_->script.onClockAdvance = std::move(listener);
}

bool Driver::done() const { return bot_ ? bot_->done() : parts_->script.done(); }

// With the bot the script is empty, as Prepare refuses the two together, so its step does nothing.
// A script failure is emitted as a trace event while the listener is still on, which puts the
// reason in the trace too.
bool Driver::BeforeFrame() {
  if (bot_) bot_->BeforeFrame();
  if (parts_->script.BeforeFrame()) return true;
  Engine::Trace::Emit("log", {{"level", "error"}, {"text", parts_->script.failure()}});
  return false;
}

const std::string& Driver::failure() const { return parts_->script.failure(); }

// May be called more than once: the first call stops the listening, and later ones, such as the
// destructor's, only flush and report again.
bool Driver::Finish() {
  if (listening_) {
    Engine::Log::RemoveSink(logSink_);
    Engine::Trace::SetListener({});
    listening_ = false;
  }
  // Flushing comes before asking, because a write that fails may show only when the buffered text
  // reaches the disk.
  parts_->recorder.Flush();
  return parts_->recorder.ok();
}

}  // namespace Headless
