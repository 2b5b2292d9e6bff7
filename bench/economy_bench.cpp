// A ground drop of ten coins from a warm pool, through the landing to the
// return: the copies of the pool are reused (no new objects), and the
// allocations per drop are the tweens' callbacks alone.
#include "bench/alloc_counter.h"
#include "game/economy/dropper.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// Equal to _initElementsCount in the Dropper prefab below, so one drop can be served from the
// copies made in advance. Raise both together.
constexpr int kCoins = 10;
// At 60 frames a second, 45 frames are 0.75 s.
constexpr int kLandingFrames = 45;  // past the 0.7 s jump

void Write(const std::filesystem::path& file, const char* text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Writes the two prefabs under root, then loads the dropper from there. References such as "#pool"
// name the id of a child in the same prefab. Returns null when the prefab does not load, with the
// reasons left in errors.
Tarnwick::Dropper* MakeDropper(const std::filesystem::path& root, Engine::ContentErrors& errors) {
  Write(root / "prefabs/Coin.json", R"({"root": {"name": "Coin", "components": [{"type": "Money",
      "fields": {"_visual": "#visual"}}], "children": [{"id": "visual", "name": "Visual"}]}})");
  Write(root / "prefabs/Dropper.json", R"({"root": {"name": "Dropper", "components": [{"type": "Dropper",
      "fields": {"_pool": "#pool"}}], "children": [{"id": "pool", "name": "Coins", "components": [{"type": "Pool",
      "fields": {"_prefab": "prefabs/Coin", "_initElementsCount": 10}}]}]}})");
  Engine::Content::ClearCache();
  Engine::Content::SetRoot(root);
  auto* prefab = Engine::Content::Load<Engine::GameObject>("prefabs/Dropper", errors);
  return prefab ? Engine::World::Get().Instantiate(prefab)->GetComponent<Tarnwick::Dropper>() : nullptr;
}

void BM_GroundDropFromAWarmPool(benchmark::State& state) {
  Engine::Log::SetStderr(false);
  // The prefabs name their components as text ("Money", "Dropper", "Pool"), so the types are
  // registered before MakeDropper loads them.
  App::InstallServices();
  App::RegisterTypes();
  Engine::World::Get().Reset();
  const auto root = std::filesystem::temp_directory_path() / "tw-bench-economy";
  Engine::ContentErrors errors;
  Tarnwick::Dropper* dropper = MakeDropper(root, errors);
  if (!dropper) {
    state.SkipWithError(errors.Joined().c_str());
    return;
  }
  Engine::World::Get().RunFrame(1.0f / 60);  // the pool makes its copies
  // Counted after the pool has filled, so its first copies do not show up as new objects.
  const size_t objects = Engine::World::Get().AllObjects().size();
  long long allocations = 0;
  for (auto _ : state) {
    // Only the DropXp call lies between the two readings. Allocations made by the landing frames
    // and by ReturnAll are left out of the counter, though their time is part of the iteration.
    const long long before = Bench::allocations.load();
    dropper->DropXp({0, 1, 0}, kCoins);
    allocations += Bench::allocations.load() - before;
    for (int frame = 0; frame < kLandingFrames; ++frame) Engine::World::Get().RunFrame(1.0f / 60);
    // Hands the coins back so that the next iteration again starts from a full pool.
    dropper->ReturnAll();
  }
  state.counters["allocations_per_drop"] = double(allocations) / double(state.iterations());
  // A total for the whole run, not divided by iterations: even one object left over from any drop
  // shows.
  state.counters["new_objects"] = double(Engine::World::Get().AllObjects().size() - objects);
  Engine::World::Get().Reset();
  Tween::KillAll();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_GroundDropFromAWarmPool);

}  // namespace

BENCHMARK_MAIN();
