#include "hosts/desktop/play.h"

#include "hosts/content_check.h"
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
#include "hosts/headless/script.h"
#include "hosts/headless/script_executor.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/sdk/publisher.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

namespace Desktop {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
// A stall (a breakpoint, a dragged window) counts as this much time at most.
constexpr float kLongestFrame = 0.1f;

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

// The script's commands, or none with the reasons on stderr.
std::optional<std::vector<Headless::Command>> ReadScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << file.generic_string() << ": cannot read the script\n";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<Headless::ParseError> errors;
  auto commands = Headless::ParseScript(text.str(), errors);
  for (const auto& e : errors) std::cerr << file.generic_string() << ":" << e.line << ": " << e.message << "\n";
  if (!errors.empty()) return std::nullopt;
  return commands;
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
  Session(Window& window, std::unique_ptr<SceneRenderer> scene, std::unique_ptr<UiRenderer> ui,
          std::unique_ptr<GpuCache> cache, std::unique_ptr<FontAtlas> atlas)
      : window_(window),
        cache_(std::move(cache)),
        atlas_(std::move(atlas)),
        scene_(std::move(scene)),
        ui_(std::move(ui)),
        ads_(ShowDuration()),
        audio_(OpenAudio()) {
    Engine::Publisher::SetPresenter(&ads_);
    Engine::SetAudioBackend(audio_.get());
    drawHook_ = Engine::World::Get().AddHook(Engine::FramePhase::Draw, [this] { Draw(); });
  }
  ~Session() {
    Engine::World::Get().RemoveHook(drawHook_);
    Engine::Publisher::SetPresenter(nullptr);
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
      }
    }
    return true;
  }

  // One frame of `dt` seconds, drawn and shown; with `capture`, what it
  // drew is written there as a PNG before it is shown.
  void RunFrame(float dt, const std::filesystem::path* capture) {
    viewport_ = Letterbox(window_.drawableSize());
    Engine::Screen::width = viewport_.width;
    Engine::Screen::height = viewport_.height;
    capture_ = capture;
    Engine::Input::BeginFrame();
    Engine::World::Get().RunFrame(dt);
    capture_ = nullptr;
    cache_->Sweep();
    window_.Swap();
  }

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
    const bool letterboxed = viewport_.x > 0;
    if (letterboxed) {
      // Black bars beside the game, which then draws inside its strip only.
      gl::ClearColor(0, 0, 0, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT);
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(viewport_.x, 0, viewport_.width, viewport_.height);
    }
    scene_->Draw(Engine::Screen::width, Engine::Screen::height, viewport_.x, 0);
    ui_->Begin(size);
    ui_->DrawCanvases();
    ads_.Draw(*ui_, size);
    ui_->End();
    if (letterboxed) gl::Disable(GL_SCISSOR_TEST);
    if (capture_) {
      captureTaken_ = true;
      captureError_.clear();
      const Engine::Vector2 window = window_.drawableSize();
      WriteScreenshot(*capture_, int(window.x), int(window.y), captureError_);
      capture_ = nullptr;
    }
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

// Sleeps out the rest of a frame when the game asks for a frame rate.
void Pace(Uint64 frameStart) {
  if (Engine::Time::targetFrameRate <= 0) return;
  const double budget = 1.0 / Engine::Time::targetFrameRate;
  const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
  if (spent < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
}

}  // namespace

int Play(const PlayOptions& options) {
  std::vector<Headless::Command> commands;
  if (!options.script.empty()) {
    auto read = ReadScript(options.script);
    if (!read) return 2;
    commands = std::move(*read);
  }
  // The whole folder first: the play scene loads behind the loading page, and
  // a broken one would leave that page up for ever.
  auto problems = App::CheckContent(options.setup.content);
  if (problems.empty()) problems = App::Start(options.setup);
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
  Session session(*window, std::move(scene), std::move(ui), std::move(cache), std::move(atlas));

  // The first scene of the build list wakes before the first frame.
  Engine::ContentErrors errors;
  const auto scenes = Engine::Scenes::BuildList(errors);
  const int first = scenes.empty() ? -1 : Engine::Content::BuildScene(scenes.front(), errors);
  if (first < 0) {
    std::cerr << errors.Joined();
    return 2;
  }
  if (const auto startUp = App::StartUpProblems(); !startUp.empty()) {
    for (const auto& line : startUp) std::cerr << line << "\n";
    return 2;
  }
  Engine::World::Get().ActivateScene(first);

  // The script's conditions read the trace, which the window keeps nowhere else.
  Headless::ScriptRun script(std::move(commands));
  Engine::Trace::SetListener([&script](std::string_view event, const nlohmann::json& fields) {
    nlohmann::json line = {{"frame", Engine::Time::frameCount}, {"time", Engine::Time::time}, {"event", event}};
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    script.Record(line);
  });
  struct StopTracing {
    ~StopTracing() { Engine::Trace::SetListener({}); }
  } stopTracing;

  const bool fixedStep = options.frames >= 0;
  const std::filesystem::path* capture = options.screenshot.empty() ? nullptr : &options.screenshot;
  window->SetVsync(!fixedStep);
  Uint64 last = SDL_GetPerformanceCounter();
  for (int frame = 0; !fixedStep || frame < options.frames; ++frame) {
    if (!session.PumpEvents()) break;
    if (!script.BeforeFrame()) {
      std::cerr << script.failure() << "\n";
      return 1;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float real = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
    last = now;
    const bool lastFrame = fixedStep && frame + 1 == options.frames;
    session.RunFrame(fixedStep ? kFixedFrame : std::clamp(real, 0.0f, kLongestFrame), lastFrame ? capture : nullptr);
    if (!fixedStep) Pace(now);
  }
  if (!capture) return 0;
  // A run that ended before its last frame (the player closed the window)
  // is pictured in one more.
  if (!session.captureTaken()) session.RunFrame(kFixedFrame, capture);
  if (!session.captured(error)) {
    std::cerr << error << "\n";
    return 2;
  }
  std::cout << "screenshot " << options.screenshot.generic_string() << ": scene " << Engine::Scenes::ActiveSceneName()
            << ", frame " << Engine::Time::frameCount << ", " << int(window->drawableSize().x) << "x"
            << int(window->drawableSize().y) << "\n";
  return 0;
}

}  // namespace Desktop
