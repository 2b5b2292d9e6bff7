// Build time of the walkable mesh of a station-sized level: a 40 x 40 m
// floor with 30 box obstacles (the goal is under 20 ms), and the cost of a
// path across it.
#include <benchmark/benchmark.h>

#include "engine/random.h"
#include "navigation/nav_geometry.h"
#include "navigation/nav_mesh.h"
#include "navigation/nav_mesh_builder.h"

namespace {

Engine::NavGeometry Station() {
  Engine::NavGeometry g;
  g.AddBox(Engine::Matrix4x4::identity(), {0, -0.25f, 0}, {40, 0.5f, 40});
  Engine::Random::InitState(2024);
  for (int i = 0; i < 30; ++i) {
    const Engine::Vector3 size{Engine::Random::Range(0.5f, 4.0f), Engine::Random::Range(0.5f, 3.0f),
                               Engine::Random::Range(0.5f, 4.0f)};
    const Engine::Vector3 at{Engine::Random::Range(-17.0f, 17.0f), size.y * 0.5f, Engine::Random::Range(-17.0f, 17.0f)};
    const Engine::Quaternion turn = Engine::Quaternion::Euler(0, Engine::Random::Range(0.0f, 90.0f), 0);
    g.AddBox(Engine::Matrix4x4::TRS(at, turn, Engine::Vector3::one()), {}, size);
  }
  return g;
}

void BM_BuildStation(benchmark::State& state) {
  const Engine::NavGeometry level = Station();
  for (auto _ : state) {
    Engine::NavBuildResult built = Engine::NavMeshBuilder::Build(level.vertices, level.triangles, {});
    if (!built.data) state.SkipWithError(built.error.c_str());
    benchmark::DoNotOptimize(built.data);
  }
}
BENCHMARK(BM_BuildStation)->Unit(benchmark::kMillisecond);

void BM_PathAcrossStation(benchmark::State& state) {
  const Engine::NavGeometry level = Station();
  Engine::NavBuildResult built = Engine::NavMeshBuilder::Build(level.vertices, level.triangles, {});
  if (!built.data) {
    state.SkipWithError(built.error.c_str());
    return;
  }
  Engine::NavMeshInstance placed(built.data);
  Engine::NavMeshPath path;
  for (auto _ : state) {
    Engine::NavMesh::CalculatePath({-19, 0, -19}, {19, 0, 19}, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
}
BENCHMARK(BM_PathAcrossStation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
