#include "hosts/desktop/play.h"

#include "core/prefs/game_clock.h"
#include "hosts/desktop/font_atlas.h"
#include "hosts/desktop/gl_api.h"
#include "hosts/desktop/gpu_cache.h"
#include "hosts/desktop/openal_backend.h"
#include "hosts/desktop/placeholder_ads.h"
#include "hosts/desktop/scene_renderer.h"
#include "hosts/desktop/screenshot.h"
#include "hosts/desktop/sdl_input.h"
#include "hosts/desktop/ui_renderer.h"
#include "hosts/desktop/window.h"
#include "hosts/headless/recording.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/sdk/publisher.h"
#include "platform/sdk/store.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

namespace Desktop {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr int kDrivenFrameRate = 60;
// A stall (a breakpoint, a dragged window) counts as this much time at most.
constexpr float kLongestFrame = 0.1f;

extern "C" char** environ;

// A checked store address goes to the desktop's own opener as one argument,
// never through a shell; a thread waits for the opener so that no zombie stays.
void OpenWithSystem(const std::string& address) {
  char program[] = "xdg-open";
  std::string argument = address;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    Engine::Log::Warning("Store: xdg-open could not be started; open " + address + " by hand");
    return;
  }
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

float ShowDuration() {
  Engine::ContentErrors errors;  // App::Start has reported them already
  auto* settings = Engine::Content::Load<Engine::PublisherSettings>("Resources/Engine/PublisherSettings", errors);
  return settings ? settings->ShowDurationSeconds : 0.0f;
}

std::unique_ptr<OpenAlBackend> OpenAudio() {
  std::string why;
  auto audio = OpenAlBackend::Open(why);
  if (!audio) Engine::Log::Info("audio: " + why + "; the game runs silently");
  return audio;
}

void OpenFont(FontAtlas& atlas) {
  const std::filesystem::path font = FontAtlas::FindSystemFont();
  std::string error;
  if (font.empty())
    Engine::Log::Warning("no CJK font is installed (the fonts-noto-cjk package); texts are not drawn");
  else if (!atlas.Open(font, error))
    Engine::Log::Warning(error + "; texts are not drawn");
}

// The part of the window the game draws in: all of a portrait window, and
// a portrait strip in the middle of a landscape one, so that the pages keep
// the shape they are laid out for instead of piling up on a short screen.
struct GameViewport {
  int x = 0, width = 1, height = 1;
};

GameViewport Letterbox(Engine::Vector2 drawable) {
  const int width = std::max(1, int(drawable.x)), height = std::max(1, int(drawable.y));
  if (width <= height) return {0, width, height};
  const float portrait = float(Engine::Screen::kDefaultWidth) / float(Engine::Screen::kDefaultHeight);
  const int strip = std::max(1, int(std::lround(float(height) * portrait)));
  return {(width - strip) / 2, strip, height};
}

// Everything the window needs while the game runs, made and let go of in
// an order that keeps the engine from reaching a part that is gone.
class Session {
 public:
  // Without `placeholderAds` full-screen advertisements close at once, as headless.
  Session(Window& window, std::unique_ptr<SceneRenderer> scene, std::unique_ptr<UiRenderer> ui,
          std::unique_ptr<GpuCache> cache, std::unique_ptr<FontAtlas> atlas, bool placeholderAds)
      : window_(window),
        cache_(std::move(cache)),
        atlas_(std::move(atlas)),
        scene_(std::move(scene)),
        ui_(std::move(ui)),
        ads_(ShowDuration()),
        audio_(OpenAudio()) {
    if (placeholderAds) Engine::Publisher::SetPresenter(&ads_);
    Engine::Store::SetOpener(OpenWithSystem);
    Engine::SetAudioBackend(audio_.get());
    drawHook_ = Engine::World::Get().AddHook(Engine::FramePhase::Draw, [this] { Draw(); });
  }
  ~Session() {
    Engine::World::Get().RemoveHook(drawHook_);
    Engine::Publisher::SetPresenter(nullptr);
    Engine::Store::SetOpener({});
    Engine::SetAudioBackend(nullptr);
  }

  // False once the window has been closed.
  bool PumpEvents() {
    input_.SetSizes(window_.size(), window_.drawableSize(), float(Letterbox(window_.drawableSize()).x));
    // A panel that has just come up takes over: what the game held is let go.
    if (ads_.showing() && !adWasShowing_) input_.ReleaseAll();
    adWasShowing_ = ads_.showing();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return false;
      if (!ads_.showing()) {
        input_.Handle(e);
      } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        ads_.Press(input_.ToScreen(e.button.x, e.button.y),
                   {float(Engine::Screen::width), float(Engine::Screen::height)});
        if (!Engine::Publisher::IsShowing() && onAdClosed) onAdClosed();
      }
    }
    return true;
  }

  // One frame of `dt` seconds, drawn and shown; with `capture`, what it
  // drew is written there as a PNG before it is shown.
  void RunFrame(float dt, const std::filesystem::path* capture) {
    SizeScreen();
    capture_ = capture;
    Engine::Input::BeginFrame();
    Engine::World::Get().RunFrame(dt);
    capture_ = nullptr;
    cache_->Sweep();
    window_.Swap();
  }

  // Hears the player close an advertisement's panel.
  std::function<void()> onAdClosed;

  // The screen the next frame runs on: the window's drawable pixels, or
  // the portrait strip of a landscape window.
  void SizeScreen() {
    viewport_ = Letterbox(window_.drawableSize());
    Engine::Screen::width = viewport_.width;
    Engine::Screen::height = viewport_.height;
  }

  void SetVsync(bool on) { window_.SetVsync(on); }
  // The whole window in drawable pixels, bars included.
  Engine::Vector2 windowSize() const { return window_.drawableSize(); }

  bool captureTaken() const { return captureTaken_; }
  // The outcome of the last capture: false with the reason when it failed.
  bool captured(std::string& error) const {
    error = captureError_;
    return captureTaken_ && error.empty();
  }

 private:
  // Over the screen the frame's cameras and canvases were sized for.
  void Draw() {
    const Engine::Vector2 size{float(Engine::Screen::width), float(Engine::Screen::height)};
    scene_->Draw(Engine::Screen::width, Engine::Screen::height, viewport_.x, 0);
    ui_->Begin(size);
    ui_->DrawWorldCanvases();
    ui_->DrawCanvases();
    ads_.Draw(*ui_, size);
    ui_->End();
    if (viewport_.x > 0) ClearBars();
    if (capture_) {
      captureTaken_ = true;
      captureError_.clear();
      const Engine::Vector2 window = window_.drawableSize();
      WriteScreenshot(*capture_, int(window.x), int(window.y), captureError_);
      capture_ = nullptr;
    }
  }

  // Black beside the strip of a letterboxed window, where the cameras'
  // clears reached.
  void ClearBars() {
    const int window = int(window_.drawableSize().x);
    gl::Enable(GL_SCISSOR_TEST);
    gl::ClearColor(0, 0, 0, 1);
    gl::Scissor(0, 0, viewport_.x, viewport_.height);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    const int right = viewport_.x + viewport_.width;
    gl::Scissor(right, 0, window - right, viewport_.height);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
  }

  Window& window_;
  std::unique_ptr<GpuCache> cache_;
  std::unique_ptr<FontAtlas> atlas_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  PlaceholderAds ads_;
  std::unique_ptr<OpenAlBackend> audio_;
  SdlInput input_;
  int drawHook_ = 0;
  bool adWasShowing_ = false;
  GameViewport viewport_;
  const std::filesystem::path* capture_ = nullptr;
  bool captureTaken_ = false;
  std::string captureError_;
};

// Sleeps out the rest of a frame of `frameRate` frames a second (none: as fast as it comes).
void Pace(Uint64 frameStart, int frameRate) {
  if (frameRate <= 0) return;
  const double budget = 1.0 / frameRate;
  const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
  if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
}

// From the first scene to the last frame; the exit status.
int RunWindow(const PlayOptions& options, Session& session, Headless::Driver& driver, Headless::Recorder& recorder,
              const std::optional<Core::LocalDateTime>& now) {
  if (now) Core::GameClock::Start(*now);
  driver.WatchPrefs();
  if (!App::StartFirstScene()) return 2;

  // A script or the bot plays frames of 1/60 s, as headless; with --frames
  // they are drawn as fast as they can be.
  const bool fixedStep = options.frames >= 0 || driver.driven();
  const std::filesystem::path* capture = options.screenshot.empty() ? nullptr : &options.screenshot;
  session.SetVsync(options.frames < 0);
  Uint64 last = SDL_GetPerformanceCounter();
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (options.frames < 0 && driver.driven() && driver.done()) break;
    if (!session.PumpEvents()) break;
    if (!driver.BeforeFrame()) {
      std::cerr << driver.failure() << "\n";
      return 1;
    }
    const Uint64 at = SDL_GetPerformanceCounter();
    const float real = float(double(at - last) / double(SDL_GetPerformanceFrequency()));
    last = at;
    const bool lastFrame = options.frames >= 0 && frame + 1 == options.frames;
    const float dt = fixedStep ? kFixedFrame : std::clamp(real, 0.0f, kLongestFrame);
    session.RunFrame(dt, lastFrame ? capture : nullptr);
    if (recorder.open()) recorder.EndFrame(dt, Engine::Screen::width, Engine::Screen::height);
    if (!driver.traceOk() || (recorder.open() && !recorder.ok())) return 2;
    // A script or the bot plays at the pace of its frames, so that it can be watched.
    if (options.frames < 0) Pace(at, driver.driven() ? kDrivenFrameRate : Engine::Time::targetFrameRate);
  }
  if (const Headless::Autoplay* bot = driver.bot(); bot && options.drive.levels > 0) bot->PrintSummary();
  if (!capture) return 0;
  // A run that ended before its last frame (the player closed the window)
  // is pictured in one more.
  std::string error;
  if (!session.captureTaken()) session.RunFrame(kFixedFrame, capture);
  if (!session.captured(error)) {
    std::cerr << error << "\n";
    return 2;
  }
  std::cout << "screenshot " << options.screenshot.generic_string() << ": scene " << Engine::Scenes::ActiveSceneName()
            << ", frame " << Engine::Time::frameCount << ", " << int(session.windowSize().x) << "x"
            << int(session.windowSize().y) << "\n";
  return 0;
}

}  // namespace

int Play(const PlayOptions& options) {
  std::vector<std::string> problems;
  std::vector<Headless::Command> commands;
  Headless::Driver::Prepare(options.drive, commands, problems);
  std::optional<Core::LocalDateTime> now;
  if (!options.now.empty() && !(now = Core::DateFormat::ReadIso(options.now)))
    problems.push_back("--now: expected an ISO 8601 date-time with its offset, such as 2026-12-31T23:30:00+01:00; "
                       "found \"" + options.now + "\"");
  // A recorded run needs a clock that a replay can set again.
  if (!now && !options.record.empty()) now = Headless::RecordableNow();
  for (const auto& problem : problems) std::cerr << problem << "\n";
  if (!problems.empty()) return 2;
  // The trace hears the start-up too, as headless.
  Headless::Driver driver(options.drive, std::move(commands), std::cout);
  if (!driver.traceOk()) {
    std::cerr << options.drive.trace.generic_string() << ": cannot write the trace\n";
    return 2;
  }
  // What the first frames load is checked first: the play scene loads behind
  // the loading page, and a broken one would leave that page up for ever.
  App::Setup setup = options.setup;
  setup.checkContent = true;
  problems = App::Start(setup);
  for (const auto& problem : problems) std::cerr << problem << "\n";
  if (!problems.empty()) return 2;
  std::string error;
  auto window = Window::Open("Tarnwick", options.width, options.height, error);
  if (!window) {
    std::cerr << error << "\n";
    return 2;
  }
  auto cache = std::make_unique<GpuCache>();
  auto atlas = std::make_unique<FontAtlas>();
  OpenFont(*atlas);
  auto scene = SceneRenderer::Create(*cache, error);
  auto ui = scene ? UiRenderer::Create(*cache, *atlas, error) : nullptr;
  if (!ui) {
    std::cerr << error << "\n";
    return 2;
  }
  const bool driven = driver.driven();
  Session session(*window, std::move(scene), std::move(ui), std::move(cache), std::move(atlas), !driven);
  Headless::Recorder recorder;
  if (!options.record.empty()) {
    session.SizeScreen();
    if (!Headless::StartRecording(recorder, options.record, options.setup.content, options.setup.seed, *now, !driven,
                                  error)) {
      std::cerr << error << "\n";
      return 2;
    }
    session.onAdClosed = [&recorder] { recorder.Add({Headless::RecordedEvent::Kind::AdClose, {}, 0}); };
    driver.OnClockAdvance([&recorder](long long seconds) {
      recorder.Add({Headless::RecordedEvent::Kind::AdvanceClock, {}, seconds});
    });
  }
  const int status = RunWindow(options, session, driver, recorder, now);
  Engine::Input::SetFeedListener({});
  if (recorder.open() && !recorder.Close()) {
    std::cerr << options.record.generic_string() << ": cannot write the recording\n";
    return 2;
  }
  if (!driver.Finish()) {
    std::cerr << options.drive.trace.generic_string() << ": cannot write the trace\n";
    return 2;
  }
  return status;
}

}  // namespace Desktop
