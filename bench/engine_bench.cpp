// Frame cost of the object model and the routine scheduler, and the heap
// allocations a running frame makes (goal: none).
#include "bench/alloc_counter.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public Engine::Behaviour {
  TW_REFLECT(Spinner, Engine::Behaviour)
 public:
  // Scaled by the frame's length: 90 degrees a second is 1.5 degrees in a frame of 1/60 s.
  void Update() override { transform()->Rotate({0, 90.0f * Engine::Time::deltaTime, 0}); }
};

class Waiter : public Engine::Behaviour {
  TW_REFLECT(Waiter, Engine::Behaviour)
 public:
  void Start() override { StartCoroutine(Loop()); }

 private:
  // Never finishes, so each object keeps one routine waiting for the whole run. It alternates the
  // two kinds of wait, so the measured frames exercise both.
  Engine::Routine Loop() {
    for (;;) {
      ++ticks;
      co_await Engine::WaitForNextFrame();
      co_await Engine::WaitForSeconds(0.05);
    }
  }
  int ticks = 0;
};

template <class T>
void FrameOf(benchmark::State& state) {
  auto& w = Engine::World::Get();
  w.Reset();
  for (int i = 0; i < state.range(0); ++i) w.CreateObject("Object")->AddComponent<T>();
  // Ten frames are about 0.17 s, enough for the 0.05 s wait to have ended at least once.
  for (int i = 0; i < 10; ++i) w.RunFrame(1.0f / 60);  // past Start and the first waits
  long long before = Bench::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    w.RunFrame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs/frame"] = double(Bench::allocations.load() - before) / double(frames);
  // The rate is frames over elapsed seconds, and inverting it gives seconds per frame: 600 frames
  // in 0.03 s come out as 0.00005, which is 50 microseconds.
  state.counters["us/frame"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  w.Reset();
}

void BM_FrameOfObjectsWithUpdate(benchmark::State& state) { FrameOf<Spinner>(state); }
void BM_FrameOfRoutines(benchmark::State& state) { FrameOf<Waiter>(state); }

}  // namespace

BENCHMARK(BM_FrameOfObjectsWithUpdate)->Arg(1000);
BENCHMARK(BM_FrameOfRoutines)->Arg(1000);
BENCHMARK_MAIN();
