// Mesh combining on the shipped station levels.
//
// Combining a level when it starts: the search, the grouping and the merged
// meshes of one station level copy, in milliseconds.
//
// Drawing: the desktop renderer drawing the first level of the start list
// as the player sees it before the first tap, with its scenery combined and
// with the sources shown again instead (the same world, the same run). The
// counter "draw_calls" is the scene renderer's draw calls a frame (every
// camera's); "scenery_draw_calls" is the part of the main camera's that
// combining can merge (the rest are the enemies' moving parts, props and
// effects). The time is one frame's drawing, waited for on the GPU. Run it
// under Xvfb for a display (off screen otherwise):
//
//   xvfb-run -a -s "-screen 0 540x960x24" build/dev/bench/bench_mesh_combining
#include "core/meshes/combine_mesh_on_start.h"
#include "core/meshes/parent_for_combine_mesh.h"
#include "game/flow/game_manager.h"
#include "game/levels/level_base.h"
#include "game/levels/level_manager.h"
#include "hosts/app.h"
#include "hosts/desktop/gl_api.h"
#include "hosts/desktop/gpu_cache.h"
#include "hosts/desktop/scene_renderer.h"
#include "hosts/desktop/window.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;

void BM_CombineStationLevelOnStart(benchmark::State& state) {
  App::RegisterTypes();
  Engine::Content::SetRoot(TW_CONTENT);
  Engine::ContentErrors errors;
  Engine::LoadPhysicsSettings(errors);
  auto* prefab = Engine::Content::Load<Engine::GameObject>("prefabs/levels/Station08", errors);
  if (!prefab) {
    state.SkipWithError(errors.Joined().c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Engine::GameObject* level = Engine::Instantiate(prefab);
    auto* combiner = level->GetComponent<Core::CombineMeshOnStart>();
    state.ResumeTiming();
    combiner->Start();
    state.PauseTiming();
    // Combined already: the frame that removes the copy need not combine it again.
    combiner->SetEnabled(false);
    Engine::Destroy(level);
    Engine::World::Get().RunFrame(kFrame);
    state.ResumeTiming();
  }
  Engine::World::Get().Reset();
  Engine::Content::ClearCache();
}
BENCHMARK(BM_CombineStationLevelOnStart)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The game started in a window, on its first level, waiting for the first tap.
struct Game {
  std::unique_ptr<Desktop::Window> window;
  std::unique_ptr<Desktop::GpuCache> cache;
  std::unique_ptr<Desktop::SceneRenderer> scene;
  Engine::GameObject* level = nullptr;
  Engine::GameObject* combined = nullptr;
  fs::path dataDir;
  std::string error;

  Game() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Log::SetStderr(false);
    dataDir = fs::temp_directory_path() / ("tarnwick-combine-bench-" + std::to_string(getpid()));
    App::Setup setup;
    setup.content = TW_CONTENT;
    setup.dataDir = dataDir;
    if (const auto problems = App::Start(setup); !problems.empty()) {
      error = problems.front();
      return;
    }
    window = Desktop::Window::Open("bench", 540, 960, error);
    if (!window) return;
    cache = std::make_unique<Desktop::GpuCache>();
    scene = Desktop::SceneRenderer::Create(*cache, error);
    if (!scene || !App::StartFirstScene()) return;
    const Engine::Vector2 size = window->drawableSize();
    Engine::Screen::width = int(size.x);
    Engine::Screen::height = int(size.y);
    for (int frame = 0; frame < 600 && !combined; ++frame) {
      Engine::World::Get().RunFrame(kFrame);
      Tarnwick::GameManager* game = Tarnwick::GameManager::Instance();
      Tarnwick::LevelBase* current = game && game->LevelManager() ? game->LevelManager()->CurrentLevel().LevelBase() : nullptr;
      if (!current) continue;
      level = current->gameObject();
      if (Engine::Transform* t = level->transform()->Find("Combined_Group_Scenery")) combined = t->gameObject();
    }
    if (!combined) error = "the first level did not combine its scenery";
    for (int frame = 0; frame < 60; ++frame) Engine::World::Get().RunFrame(kFrame);
  }
  ~Game() {
    scene.reset();
    cache.reset();
    window.reset();
    App::Stop();
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  // The scenery's share of the draw calls: its renderers the main camera sees.
  int SceneryDrawCalls() const {
    int calls = 0;
    for (const Engine::MeshRenderer* r : combined->GetComponentsInChildren<Engine::MeshRenderer>())
      calls += r->isVisible();
    for (const Core::ParentForCombineMesh* parent : level->GetComponentsInChildren<Core::ParentForCombineMesh>())
      for (const Engine::MeshRenderer* source : parent->MeshRenderersForCombine()) calls += source->isVisible();
    return calls;
  }

  // Shows the combined meshes, or the sources they were made of instead.
  void ShowCombined(bool on) {
    combined->SetActive(on);
    for (const Core::ParentForCombineMesh* parent : level->GetComponentsInChildren<Core::ParentForCombineMesh>())
      for (Engine::MeshRenderer* source : parent->MeshRenderersForCombine()) source->gameObject()->SetActive(!on);
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

void BM_DrawStationLevel(benchmark::State& state) {
  Game& game = TheGame();
  if (!game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  game.ShowCombined(state.range(0) != 0);
  unsigned char pixel[4];
  for (auto _ : state) {
    game.scene->Draw(Engine::Screen::width, Engine::Screen::height);
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the GPU
    benchmark::DoNotOptimize(pixel);
  }
  state.counters["draw_calls"] = game.scene->drawCalls();
  state.counters["scenery_draw_calls"] = game.SceneryDrawCalls();
  state.SetLabel(game.level->name());
  game.ShowCombined(true);
}
BENCHMARK(BM_DrawStationLevel)->ArgName("combined")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
