// Merging a shipped station level's scenery as the level starts: the
// search for the marked boxes and the building of the merged meshes, per
// level, and how many meshes draw before and after.
#include "core/meshes/mesh_combiner.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void BM_CombineStationLevel(benchmark::State& state, const char* level) {
  Engine::Log::SetStderr(false);
  App::RegisterTypes();
  Engine::Content::SetRoot(TW_CONTENT);
  size_t sources = 0, combined = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh world each time; its templates go with it, so the level is loaded again.
    Engine::World::Get().Reset();
    Engine::Content::ClearCache();
    Engine::ContentErrors errors;
    auto* prefab = Engine::Content::Load<Engine::GameObject>(std::string("prefabs/levels/") + level, errors);
    if (!prefab) {
      state.SkipWithError(errors.Joined().c_str());
      return;
    }
    Engine::GameObject* copy = Engine::Instantiate(prefab);
    std::vector<std::unique_ptr<Engine::Mesh>> meshes;
    state.ResumeTiming();
    const auto parents = Core::MeshCombiner::FindCombiners(copy);
    Core::MeshCombiner::RefindMeshesInParent(parents);
    for (const auto& group : Core::MeshCombiner::CalculateCombineMeshesGroup(parents)) {
      sources = group.MeshRenderers.size();
      Core::MeshCombiner::Combine(group, copy->transform(), group.GroupName, true, meshes);
    }
    combined = meshes.size();
  }
  state.counters["meshes_before"] = double(sources);
  state.counters["meshes_after"] = double(combined);
  Engine::World::Get().Reset();
  Engine::Content::ClearCache();
}
BENCHMARK_CAPTURE(BM_CombineStationLevel, Station06, "Station06")->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(BM_CombineStationLevel, Station09, "Station09")->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
