// The cost of refilling a 200-vertex view-cone mesh each frame, and of one
// frame of a particle system holding about a thousand particles, with the
// heap allocations each makes (the goal is none once warmed up).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// g++ takes the free() in the counter's replaced delete for a mismatch with
// the new it knows; here the two match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "bench/alloc_counter.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/render/render.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
}

void BM_RefillViewConeMesh(benchmark::State& state) {
  constexpr int kRays = 199;  // plus the apex: 200 vertices
  std::vector<Engine::Vector3> vertices(kRays + 1);
  std::vector<Engine::Color> colors(kRays + 1, Engine::Color(1, 0, 0, 0.4f));
  std::vector<int> triangles;
  for (int i = 1; i < kRays; ++i) triangles.insert(triangles.end(), {0, i, i + 1});
  Engine::Mesh mesh;
  float sweep = 0.0f;
  auto refill = [&] {
    // The cone's rays shorten where they hit walls; here they just breathe.
    sweep += 0.01f;
    for (int i = 0; i < kRays; ++i) {
      const float a = (-45.0f + 90.0f * float(i) / float(kRays - 1)) * Engine::Mathf::Deg2Rad;
      const float range = 6.0f + std::sin(sweep + float(i) * 0.1f);
      vertices[size_t(i + 1)] = {range * std::sin(a), 0.0f, range * std::cos(a)};
    }
    mesh.Clear();
    mesh.SetVertices(vertices);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangles);
    mesh.RecalculateBounds();
  };
  refill();  // the first fill sizes the storage
  const long long before = Bench::allocations.load();
  for (auto _ : state) {
    refill();
    benchmark::DoNotOptimize(mesh.bounds());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RefillViewConeMesh);

void BM_ParticleFrameOfAThousand(benchmark::State& state) {
  Engine::World::Get().Reset();
  Engine::Random::InitState(1);
  auto* ps = Engine::World::Get().CreateObject("Smoke")->AddComponent<Engine::ParticleSystem>();
  ps->rateOverTime = 500;
  ps->startLifetime = {1.5f, 2.5f};
  ps->gravityModifier = 0.2f;
  ps->maxParticles = 1200;
  for (int i = 0; i < 180; ++i) ps->Simulate(kFrame);  // fill up to the steady count
  const long long before = Bench::allocations.load();
  for (auto _ : state) {
    ps->Simulate(kFrame);
    benchmark::DoNotOptimize(ps->particles().data());
  }
  ReportAllocations(state, before);
  state.counters["particles"] = ps->particleCount();
  Engine::World::Get().Reset();
}
BENCHMARK(BM_ParticleFrameOfAThousand);

}  // namespace

BENCHMARK_MAIN();
