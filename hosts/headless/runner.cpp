#include "hosts/headless/runner.h"

#include "core/prefs/game_clock.h"
#include "hosts/app.h"
#include "hosts/content_check.h"
#include "hosts/headless/autoplay.h"
#include "hosts/headless/script.h"
#include "hosts/headless/script_executor.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

namespace Headless {

using nlohmann::json;

namespace {

// Writes trace lines and hands each to the script's conditions.
class TraceRecorder {
 public:
  TraceRecorder(const std::filesystem::path& file, ScriptRun& script) : file_(file), script_(script) {
    if (!file.empty()) out_.open(file, std::ios::trunc);
  }
  // False once the file asked for could not be opened or a write to it
  // failed (a full disk): a run whose trace is lost has not succeeded.
  bool ok() const { return file_.empty() || (out_.is_open() && out_.good()); }
  void Record(std::string_view event, const json& fields) {
    json line = {{"frame", Engine::Time::frameCount}, {"time", Engine::Time::time}, {"event", event}};
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (out_.is_open()) out_ << line.dump() << '\n';
    script_.Record(line);
  }
  void Flush() {
    if (out_.is_open()) out_.flush();
  }

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  ScriptRun& script_;
};

// A bot that neither wins nor loses (a level it cannot finish) stops here:
// an hour of play at 60 frames a second.
constexpr int kAutoplayFrameLimit = 60 * 60 * 60;

bool ReadFile(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

int Run(const RunOptions& options) {
  // With a frame of no time, negative time or NaN the game clock stands
  // still or runs backwards; infinity would be a frame no clock can hold.
  if (!std::isfinite(options.dt) || options.dt <= 0) {
    std::cerr << "--dt: expected a positive, finite number of seconds per frame\n";
    return 2;
  }
  if ((options.autoplay || options.autoplayBad) && !options.script.empty()) {
    std::cerr << "--autoplay and --script both drive the touch input; give one of them\n";
    return 2;
  }
  std::optional<Core::LocalDateTime> now;
  if (!options.now.empty()) {
    now = Core::DateFormat::ReadIso(options.now);
    if (!now) {
      std::cerr << "--now: expected an ISO 8601 date-time with its offset, such as 2026-12-31T23:30:00+01:00; found \""
                << options.now << "\"\n";
      return 2;
    }
  }
  std::vector<Command> commands;
  if (!options.script.empty()) {
    std::string text;
    if (!ReadFile(options.script, text)) {
      std::cerr << options.script.generic_string() << ": cannot read the script\n";
      return 2;
    }
    std::vector<ParseError> errors;
    commands = ParseScript(text, errors);
    for (const auto& e : errors) std::cerr << options.script.generic_string() << ":" << e.line << ": " << e.message << "\n";
    if (!errors.empty()) return 2;
  }

  // The whole folder first: a broken file that the first frames do not
  // reach would otherwise surface minutes later, or never.
  if (const auto problems = App::CheckContent(options.content); !problems.empty()) {
    for (const auto& p : problems) std::cerr << p << "\n";
    return 2;
  }

  ScriptRun script(std::move(commands));
  TraceRecorder trace(options.trace, script);
  auto traceLost = [&] {
    std::cerr << options.trace.generic_string() << ": cannot write the trace\n";
    return 2;
  };
  if (!trace.ok()) return traceLost();
  Engine::Trace::SetListener([&trace](std::string_view event, const json& fields) { trace.Record(event, fields); });
  int logSink = Engine::Log::AddSink([](Engine::LogLevel level, std::string_view text) {
    Engine::Trace::Emit("log", {{"level", Engine::LogLevelName(level)}, {"text", std::string(text)}});
  });
  auto finish = [&](int status) {
    Engine::Log::RemoveSink(logSink);
    Engine::Trace::SetListener({});
    trace.Flush();
    Engine::World::Get().Reset();  // every OnDestroy runs while the services still exist
    return trace.ok() ? status : traceLost();
  };

  auto problems = App::Start({options.content, options.dataDir, options.seed});
  for (const auto& p : problems) std::cerr << p << "\n";
  if (!problems.empty()) return finish(2);
  if (now) Core::GameClock::Start(*now);
  Engine::Prefs::Store().AddSetListener([](const Engine::PrefEntry& e) {
    Engine::Trace::Emit("pref", {{"key", e.key}, {"type", Engine::PrefTypeName(e.type)}, {"value", e.value}});
  });

  // The first scene of the build list wakes before the first frame.
  Engine::World& world = Engine::World::Get();
  Engine::ContentErrors errors;
  auto scenes = Engine::Scenes::BuildList(errors);
  int scene = scenes.empty() ? -1 : Engine::Content::BuildScene(scenes.front(), errors);
  if (scene < 0) {
    std::cerr << errors.Joined();
    return finish(2);
  }
  if (const auto startUp = App::StartUpProblems(); !startUp.empty()) {
    for (const auto& line : startUp) std::cerr << line << "\n";
    return finish(2);
  }
  world.ActivateScene(scene);
  Engine::Trace::Emit("scene", {{"name", scenes.front()}, {"result", "Success"}});

  std::optional<Autoplay> bot;
  if (options.autoplay || options.autoplayBad) bot.emplace(options.autoplayBad, std::cout);
  // With --frames the run lasts that long; otherwise until the script or the
  // bot is done (600 frames with neither).
  const bool open = !options.script.empty() || bot;
  const int frames = options.frames >= 0 ? options.frames : (open ? -1 : 600);
  for (int frame = 0;; ++frame) {
    if (frames >= 0 ? frame >= frames : (bot ? bot->done() : script.done())) break;
    if (bot && frame >= kAutoplayFrameLimit) {
      std::cerr << "--autoplay: the bot did not finish within " << kAutoplayFrameLimit << " frames\n";
      return finish(1);
    }
    if (bot) bot->BeforeFrame();
    if (!script.BeforeFrame()) {
      std::cerr << script.failure() << "\n";
      Engine::Trace::Emit("log", {{"level", "error"}, {"text", script.failure()}});
      return finish(1);
    }
    Engine::Input::BeginFrame();
    world.RunFrame(options.dt);
    if (!trace.ok()) return finish(2);
  }
  return finish(0);
}

}  // namespace Headless
