// The meta-game pages of the start page in the shipped game: the first
// frame after a page is asked for (the daily reward page, the skin window
// with its list built from the gift tables), and the heap allocations per
// frame while the skin window slides in.
#include "bench/alloc_counter.h"
#include "game/economy/daily_reward_page.h"
#include "game/flow/game_manager.h"
#include "game/ui/tap_to_start.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr float kFrame = 1.0f / 60;

void Frame() {
  Engine::Input::BeginFrame();
  Engine::World::Get().RunFrame(kFrame);
}

// The shipped game started on a fresh data folder, at its start page.
Tarnwick::GameManager* StartGame(benchmark::State& state, const std::filesystem::path& data) {
  Engine::Log::SetStderr(false);
  std::filesystem::remove_all(data);
  auto problems = App::Start({App::DefaultContent(), data, 1});
  if (!problems.empty()) {
    state.SkipWithError(problems.front().c_str());
    return nullptr;
  }
  Engine::ContentErrors errors;
  const int scene = Engine::Content::BuildScene(Engine::Scenes::BuildList(errors).front(), errors);
  if (scene < 0) {
    state.SkipWithError(errors.Joined().c_str());
    return nullptr;
  }
  Engine::World::Get().ActivateScene(scene);
  for (int i = 0; i < 600 && !(Tarnwick::GameManager::Instance() &&
                               Tarnwick::GameManager::Instance()->GameState() == Tarnwick::GameState::TapToPlay);
       ++i)
    Frame();
  if (!Tarnwick::GameManager::Instance()) state.SkipWithError("the play scene did not start");
  return Tarnwick::GameManager::Instance();
}

void Stop(const std::filesystem::path& data) {
  App::Stop();
  std::filesystem::remove_all(data);
}

void BM_DailyRewardPageFirstFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "tw-bench-daily";
  Tarnwick::GameManager* game = StartGame(state, data);
  if (!game) return;
  Engine::GameObject* page = game->DailyRewardPage()->gameObject();
  for (auto _ : state) {
    page->SetActive(true);
    Frame();
    state.PauseTiming();
    page->SetActive(false);
    Frame();
    state.ResumeTiming();
  }
  Stop(data);
}
BENCHMARK(BM_DailyRewardPageFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_SkinWindowFirstFrameAndSlide(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "tw-bench-skins";
  Tarnwick::GameManager* game = StartGame(state, data);
  if (!game) return;
  Tarnwick::SkinSelectorWindow* window = game->TapToStart()->BowSelectorWindow();
  long long allocations = 0;
  long long slideFrames = 0;
  for (auto _ : state) {
    window->SetShow(true);
    Frame();
    state.PauseTiming();
    const long long before = Bench::allocations.load();
    for (int i = 0; i < 20; ++i) Frame();  // the rest of the slide in
    allocations += Bench::allocations.load() - before;
    slideFrames += 20;
    window->SetShow(false);
    for (int i = 0; i < 30; ++i) Frame();
    state.ResumeTiming();
  }
  state.counters["allocations_per_slide_frame"] = double(allocations) / double(slideFrames);
  Stop(data);
}
BENCHMARK(BM_SkinWindowFirstFrameAndSlide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
