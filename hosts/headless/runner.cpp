#include "hosts/headless/runner.h"

#include "core/prefs/game_clock.h"
#include "hosts/app.h"
#include "hosts/headless/driver.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/sdk/publisher.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Headless {

namespace {

// A bot that neither wins nor loses (a level it cannot finish) stops here:
// an hour of play at 60 frames a second, for each level of a long run.
constexpr int kAutoplayFrameLimit = 60 * 60 * 60;

// A replay of a recording made in the window: a full-screen advertisement
// stays up until the recording says the player closed it.
class HeldAds final : public Engine::AdPresenter {
 public:
  void Show(Engine::AdKind, const std::string&) override {}
  void SetBannerVisible(bool, const std::string&) override {}
};

void Feed(const RecordedFrame& frame) {
  Engine::Screen::width = frame.width;
  Engine::Screen::height = frame.height;
  for (const RecordedEvent& e : frame.events) {
    switch (e.kind) {
      case RecordedEvent::Kind::Input: Engine::Input::Feed(e.input); break;
      case RecordedEvent::Kind::AdClose: Engine::Publisher::CloseShown(); break;
      case RecordedEvent::Kind::AdvanceClock: Core::GameClock::Advance(std::chrono::seconds(e.seconds)); break;
    }
  }
}

}  // namespace

int Run(const RunOptions& options) {
  // With a frame of no time, negative time or NaN the game clock stands
  // still or runs backwards; infinity would be a frame no clock can hold.
  if (!std::isfinite(options.dt) || options.dt <= 0) {
    std::cerr << "--dt: expected a positive, finite number of seconds per frame\n";
    return 2;
  }
  const DriveOptions drive{options.script, options.trace,   options.autoplay, options.autoplayBad,
                           options.levels, options.onLevel, options.onEvent,     options.carelessEverywhere};
  std::vector<std::string> problems;
  std::vector<Command> commands;
  const bool prepared = Driver::Prepare(drive, commands, problems);
  std::optional<Core::LocalDateTime> now;
  if (prepared && !options.now.empty()) {
    now = Core::DateFormat::ReadIso(options.now);
    if (!now)
      problems.push_back("--now: expected an ISO 8601 date-time with its offset, such as 2026-12-31T23:30:00+01:00; "
                         "found \"" + options.now + "\"");
  }
  // A recorded run needs a clock that a replay can set again.
  if (!now && !options.record.empty()) now = RecordableNow();
  for (const auto& p : problems) std::cerr << p << "\n";
  if (!problems.empty()) return 2;

  Driver driver(drive, std::move(commands), options.botOut ? *options.botOut : std::cout);
  auto traceLost = [&] {
    std::cerr << options.trace.generic_string() << ": cannot write the trace\n";
    return 2;
  };
  if (!driver.traceOk()) return traceLost();
  HeldAds heldAds;
  Recorder recorder;
  auto finish = [&](int status) {
    const bool traced = driver.Finish();
    Engine::World::Get().Reset();  // every OnDestroy runs while the services still exist
    Engine::Publisher::SetPresenter(nullptr);
    Engine::Input::SetFeedListener({});
    if (recorder.open() && !recorder.Close()) {
      std::cerr << options.record.generic_string() << ": cannot write the recording\n";
      return 2;
    }
    return traced ? status : traceLost();
  };

  // What the first frames load is checked before the first frame; a broken
  // file they do not reach is reported when the game first loads it.
  problems = App::Start(
      {.content = options.content, .dataDir = options.dataDir, .seed = options.seed, .checkContent = true});
  for (const auto& p : problems) std::cerr << p << "\n";
  if (!problems.empty()) return finish(2);
  if (options.replay && options.replay->header.adsInWindow) Engine::Publisher::SetPresenter(&heldAds);
  if (!options.record.empty()) {
    std::string error;
    if (!StartRecording(recorder, options.record, options.content, options.seed, *now, false, error)) {
      std::cerr << error << "\n";
      return finish(2);
    }
    driver.OnClockAdvance([&recorder](long long seconds) {
      recorder.Add({RecordedEvent::Kind::AdvanceClock, {}, seconds});
    });
  }
  if (now) Core::GameClock::Start(*now);
  driver.WatchPrefs();

  if (!App::StartFirstScene()) return finish(2);

  // A replay lasts its frames; with --frames a run lasts that long;
  // otherwise until the script or the bot is done (600 frames with neither).
  const int frames = options.replay ? int(options.replay->frames.size())
                     : options.frames >= 0 ? options.frames
                     : driver.driven()     ? -1
                                           : 600;
  const long long frameLimit = (long long)kAutoplayFrameLimit * std::max(1, options.levels);
  for (int frame = 0;; ++frame) {
    if (frames >= 0 ? frame >= frames : driver.done()) break;
    if (driver.bot() && frame >= frameLimit) {
      std::cerr << "--autoplay: the bot did not finish within " << frameLimit << " frames\n";
      return finish(1);
    }
    if (!driver.BeforeFrame()) {
      std::cerr << driver.failure() << "\n";
      return finish(1);
    }
    float dt = options.dt;
    if (options.replay) {
      Feed(options.replay->frames[size_t(frame)]);
      dt = options.replay->frames[size_t(frame)].dt;
    }
    Engine::Input::BeginFrame();
    Engine::World::Get().RunFrame(dt);
    if (recorder.open()) recorder.EndFrame(dt, Engine::Screen::width, Engine::Screen::height);
    if (!driver.traceOk() || (recorder.open() && !recorder.ok())) return finish(2);
  }
  if (const Autoplay* bot = driver.bot(); bot && options.levels > 0) bot->PrintSummary();
  return finish(0);
}

}  // namespace Headless
