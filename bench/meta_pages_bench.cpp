// The meta-game pages in the shipped game: the first frame after a page is
// asked for (the daily reward page, the skin window with its list built from
// the gift tables, the chests page, the lucky wheel), and the heap
// allocations per frame while a page animates (the skin window sliding in, a
// chest opening, the wheel spinning).
#include "bench/alloc_counter.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/chests_page.h"
#include "game/economy/daily_reward_page.h"
#include "game/economy/loot_keys_manager.h"
#include "game/economy/lucky_wheel_page.h"
#include "game/flow/game_manager.h"
#include "game/ui/tap_to_start.h"
#include "hosts/app.h"
#include "hosts/headless/screen_points.h"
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

// A finger's tap on the button at `path`: down this frame, up the next.
bool Tap(const char* path) {
  Engine::GameObject* button = Engine::World::Get().FindByPath(path, false);
  const auto centre = button ? Headless::ButtonCentre(button) : std::nullopt;
  if (!centre) return false;
  Engine::Input::PointerDown(*centre);
  Frame();
  Engine::Input::PointerUp(*centre);
  Frame();
  return true;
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

// The page's first frame, then a chest opened by a tap and the frames of its
// opening (the pop, the reward shown, the key display following).
void BM_ChestsPageFirstFrameAndOpening(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "tw-bench-chests";
  Tarnwick::GameManager* game = StartGame(state, data);
  if (!game) return;
  Engine::GameObject* page = game->ChestsPage()->gameObject();
  long long allocations = 0, openingFrames = 0;
  for (auto _ : state) {
    game->LootKeysManager()->AddKey(3);
    page->SetActive(true);
    Frame();
    state.PauseTiming();
    for (int i = 0; i < 60; ++i) Frame();  // the chests pop up
    if (!Tap("Canvas/Chests/Content/Chest5/Open")) state.SkipWithError("the chest is not on screen");
    const long long before = Bench::allocations.load();
    for (int i = 0; i < 30; ++i) Frame();
    allocations += Bench::allocations.load() - before;
    openingFrames += 30;
    page->SetActive(false);
    Frame();
    state.ResumeTiming();
  }
  state.counters["allocations_per_opening_frame"] = double(allocations) / double(openingFrames);
  Stop(data);
}
BENCHMARK(BM_ChestsPageFirstFrameAndOpening)->Unit(benchmark::kMicrosecond)->Iterations(50);

// The page's first frame, then a spin paid by the advertisement (granted at
// once in a development build) and the frames of the turn, beside the start
// page's own frames.
void BM_LuckyWheelFirstFrameAndSpin(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "tw-bench-wheel";
  Tarnwick::GameManager* game = StartGame(state, data);
  if (!game) return;
  Tarnwick::LuckyWheelPage* page = game->LuckyWheelPage();
  // The start page on its own, for comparison.
  const long long idleBefore = Bench::allocations.load();
  for (int i = 0; i < 120; ++i) Frame();
  state.counters["allocations_per_start_page_frame"] = double(Bench::allocations.load() - idleBefore) / 120.0;
  long long allocations = 0, spinFrames = 0;
  for (auto _ : state) {
    page->gameObject()->SetActive(true);
    Frame();
    state.PauseTiming();
    if (!Tap("Canvas/LuckyWheel/Rewarded") || !Tap("Canvas/LuckyWheel/TapToSpin/Button"))
      state.SkipWithError("the wheel's buttons are not on screen");
    // The frames of the turn; the last, where the reward is paid and the
    // buttons come back, is an event like the tap that started it.
    for (int frames = 0; page->LuckyWheel()->IsSpinning() && frames < 600; ++frames) {
      const long long before = Bench::allocations.load();
      Frame();
      if (!page->LuckyWheel()->IsSpinning()) break;
      allocations += Bench::allocations.load() - before;
      ++spinFrames;
    }
    page->gameObject()->SetActive(false);
    Frame();
    state.ResumeTiming();
  }
  state.counters["allocations_per_spin_frame"] = double(allocations) / double(spinFrames);
  Stop(data);
}
BENCHMARK(BM_LuckyWheelFirstFrameAndSpin)->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
