// Frame cost of the tween system with 10,000 running tweens, and the heap
// allocations one such frame makes (the goal is none once they started).
#include "platform/engine/math.h"
#include "platform/tween/tween.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// Counts every heap allocation the process makes. g++ flags the free() in a
// replaced delete as mismatched with the new it knows; here they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Endless yoyo loops so every tween keeps running for the whole benchmark.
template <class T, class MakeEnd>
void RunFrames(benchmark::State& state, MakeEnd end) {
  Tween::KillAll();
  Tween::Reserve(kTweens);
  std::vector<T> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    T* v = &values[i];
    Tween::To([v] { return *v; }, [v](T x) { *v = x; }, end(i), 2.0f + 0.001f * float(i))
        .SetLoops(-1, Tween::LoopType::Yoyo)
        .SetEase(Tween::Ease::InOutSine);
  }
  Tween::Update(Tween::UpdateType::Normal, kFrame, kFrame);  // start them: read start values
  long long before = gAllocations.load();
  for (auto _ : state) {
    Tween::Update(Tween::UpdateType::Normal, kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  long long allocations = gAllocations.load() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(allocations) / double(state.iterations()));
  state.counters["tweens"] = Tween::TotalPlaying();
  Tween::KillAll();
}

void BM_FrameOf10kFloatTweens(benchmark::State& state) {
  RunFrames<float>(state, [](int i) { return float(i % 100); });
}
BENCHMARK(BM_FrameOf10kFloatTweens)->Unit(benchmark::kMillisecond);

void BM_FrameOf10kVector3Tweens(benchmark::State& state) {
  RunFrames<Engine::Vector3>(state, [](int i) { return Engine::Vector3{float(i), 1.0f, -float(i)}; });
}
BENCHMARK(BM_FrameOf10kVector3Tweens)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
