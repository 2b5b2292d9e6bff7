// The desktop frame of the shipped game: the play scene as a fresh player
// first sees it (the start page over the first station, its enemies
// standing and breathing), one frame of the game and the scene's drawing a
// iteration, in a 540 x 960 window (Xvfb and Mesa on a machine without a
// screen; off screen when no display is set). With and without the shadow
// map, in the same run. TW_BENCH_CONTENT names another content folder (an
// older one, to compare with what was shipped then); TW_BENCH_LEVEL the
// level index the player has reached, to show another station (8 is
// Station08, among the heaviest in scenery).
#include "core/prefs/prefs_container.h"
#include "hosts/app.h"
#include "hosts/desktop/gpu_cache.h"
#include "hosts/desktop/scene_renderer.h"
#include "hosts/desktop/window.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/light.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 540, kHeight = 960;

// The game started on the content, its first scene shown for two seconds.
struct Game {
  std::unique_ptr<Desktop::Window> window;
  std::unique_ptr<Desktop::GpuCache> cache;
  std::unique_ptr<Desktop::SceneRenderer> scene;
  fs::path data;

  bool Start(std::string& error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Log::SetStderr(false);
    const char* content = std::getenv("TW_BENCH_CONTENT");
    data = fs::temp_directory_path() / ("tw-bench-frame-" + std::to_string(::getpid()));
    fs::create_directories(data);
    const auto problems = App::Start({content ? content : TW_CONTENT, data, 1});
    if (!problems.empty()) return error = problems.front(), false;
    if (const char* level = std::getenv("TW_BENCH_LEVEL")) Core::PrefsContainer::SetLevel(std::atoi(level));
    window = Desktop::Window::Open("bench", kWidth, kHeight, error);
    if (!window) return false;
    cache = std::make_unique<Desktop::GpuCache>();
    scene = Desktop::SceneRenderer::Create(*cache, error);
    if (!scene) return false;
    Engine::ContentErrors errors;
    const auto scenes = Engine::Scenes::BuildList(errors);
    const int first = scenes.empty() ? -1 : Engine::Content::BuildScene(scenes.front(), errors);
    if (first < 0) return error = errors.Joined(), false;
    Engine::World::Get().ActivateScene(first);
    for (int i = 0; i < 120; ++i) Engine::World::Get().RunFrame(kFrame);
    return true;
  }
  ~Game() {
    scene.reset();
    cache.reset();
    window.reset();
    fs::remove_all(data);
  }
};

void BM_PlaySceneFrame(benchmark::State& state) {
  Game game;
  std::string error;
  if (!game.Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bool shadows = state.range(0) != 0;
  for (Engine::Light* light : Engine::Light::activeLights())
    light->SetShadows(shadows ? Engine::LightShadows::Soft : Engine::LightShadows::None);
  uint8_t pixel[4];
  for (auto _ : state) {
    Engine::World::Get().RunFrame(kFrame);
    game.scene->Draw(kWidth, kHeight);
    // Reading a pixel back waits for the drawing to finish.
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    game.window->Swap();
  }
  state.SetLabel(shadows ? "shadow map on" : "shadow map off");
  state.counters["draws"] = game.scene->drawCalls();
  state.counters["triangles"] = game.scene->triangles();
  state.counters["shadow_triangles"] = game.scene->shadowTriangles();
}
BENCHMARK(BM_PlaySceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
