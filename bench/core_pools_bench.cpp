// Cost of the pools and the dispatcher: handing a pooled copy out and back
// (goal: a set move and an activation; the pool itself allocates nothing), and
// a frame with many running timers (goal: one dispatch, no allocation).
#include "bench/alloc_counter.h"
#include "core/pools/pool.h"
#include "core/update/mono_updator.h"
#include "core/update/timer.h"
#include "platform/engine/world.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_PoolGetAndReturn(benchmark::State& state) {
  auto& w = Engine::World::Get();
  w.Reset();
  Engine::GameObject* arrow = w.CreateTemplate("Arrow");
  w.CreateTemplate("Tip", arrow->transform());
  Core::Pool* pool = Core::Pool::Create(arrow, int(state.range(0)), "Arrows", nullptr, Core::PoolType::Default);
  w.RunFrame(1.0f / 60);  // the advance copies
  long long before = Bench::allocations.load();
  long long cycles = 0;
  for (auto _ : state) {
    Engine::GameObject* copy = pool->Get();
    benchmark::DoNotOptimize(copy);
    pool->Return(copy);
    ++cycles;
  }
  state.counters["allocs/cycle"] = double(Bench::allocations.load() - before) / double(cycles);
  w.Reset();
}

void BM_FrameWithRunningTimers(benchmark::State& state) {
  auto& w = Engine::World::Get();
  w.Reset();
  w.CreateObject("MonoUpdator")->AddComponent<Core::MonoUpdator>();
  w.RunFrame(1.0f / 60);
  std::vector<std::unique_ptr<Core::Timer>> timers;
  float sum = 0;
  for (int i = 0; i < state.range(0); ++i) {
    timers.push_back(std::make_unique<Core::Timer>(1e9f));
    timers.back()->OnUpdate([&sum](float left) { sum += left; });
  }
  long long before = Bench::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    w.RunFrame(1.0f / 60);
    ++frames;
  }
  benchmark::DoNotOptimize(sum);
  state.counters["allocs/frame"] = double(Bench::allocations.load() - before) / double(frames);
  state.counters["us/frame"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  timers.clear();
  w.Reset();
}

}  // namespace

BENCHMARK(BM_PoolGetAndReturn)->Arg(16);
BENCHMARK(BM_FrameWithRunningTimers)->Arg(1000);
BENCHMARK_MAIN();
