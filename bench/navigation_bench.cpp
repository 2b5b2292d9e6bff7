// Build time of the walkable mesh of a station-sized level, made as the
// game makes it: a surface over a 40 x 40 m floor and 30 box obstacles, all
// box colliders (the goal is under 20 ms). Also the cost of one path across it.
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks work on the level Station makes: it empties the shared world, lays out boxes
// under one parent object through AddBox, and puts the surface on that parent. BM_BuildStation
// times the mesh build over and over on one unchanged level, while BM_PathAcrossStation builds
// once before its loop and times the path queries alone. Because Station starts with a reset,
// neither depends on what an earlier run left in the world.
void AddBox(Engine::Transform* level, Engine::Vector3 at, Engine::Quaternion turn, Engine::Vector3 size) {
  Engine::GameObject* go = Engine::World::Get().CreateObject("Box", level);
  go->transform()->SetPosition(at);
  go->transform()->SetRotation(turn);
  go->AddComponent<Engine::BoxCollider>()->SetSize(size);
}

Engine::NavMeshSurface* Station() {
  Engine::World::Get().Reset();
  Engine::GameObject* level = Engine::World::Get().CreateObject("Station");
  // The floor is centred at y = -0.25 and is 0.5 thick, so its top lies at y = 0, the height the
  // obstacles stand on and the path's ends are given at.
  AddBox(level->transform(), {0, -0.25f, 0}, Engine::Quaternion::identity(), {40, 0.5f, 40});
  // The fixed seed gives the same 30 obstacles on every call, which keeps times comparable. Adding
  // or reordering draws below changes the level.
  Engine::Random::InitState(2024);
  for (int i = 0; i < 30; ++i) {
    const Engine::Vector3 size{Engine::Random::Range(0.5f, 4.0f), Engine::Random::Range(0.5f, 3.0f),
                               Engine::Random::Range(0.5f, 4.0f)};
    // Half the height as y rests the box on the floor: one 3 m high is centred at 1.5. Centres
    // stay within 17 m of the middle, so even a turned 4 x 4 box, whose corner reaches 2.83 m out,
    // ends at 19.83, inside the floor's edge at 20.
    const Engine::Vector3 at{Engine::Random::Range(-17.0f, 17.0f), size.y * 0.5f, Engine::Random::Range(-17.0f, 17.0f)};
    AddBox(level->transform(), at, Engine::Quaternion::Euler(0, Engine::Random::Range(0.0f, 90.0f), 0), size);
  }
  Engine::NavMeshSurface* surface = level->AddComponent<Engine::NavMeshSurface>();
  // The boxes have to be children of `level`, which holds the surface, to be collected under this
  // setting.
  surface->SetCollectObjects(Engine::CollectObjects::Children);
  return surface;
}

void BM_BuildStation(benchmark::State& state) {
  Engine::NavMeshSurface* surface = Station();
  for (auto _ : state)
    if (!surface->BuildNavMesh()) state.SkipWithError("the station has no walkable mesh");
  Engine::World::Get().Reset();
}
BENCHMARK(BM_BuildStation)->Unit(benchmark::kMillisecond);

void BM_PathAcrossStation(benchmark::State& state) {
  Engine::NavMeshSurface* surface = Station();
  if (!surface->BuildNavMesh()) {
    state.SkipWithError("the station has no walkable mesh");
    return;
  }
  Engine::NavMeshPath path;
  for (auto _ : state) {
    // The ends lie 1 m in from opposite corners, about 53.7 m apart in a straight line. `path` is
    // reused from one query to the next.
    Engine::NavMesh::CalculatePath({-19, 0, -19}, {19, 0, 19}, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  Engine::World::Get().Reset();
}
BENCHMARK(BM_PathAcrossStation)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Engine::Log::SetStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
