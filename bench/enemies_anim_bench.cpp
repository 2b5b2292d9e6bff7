// Setting an animation parameter through the enumeration registry: each set
// searches the registered controllers from the start, with the controllers of
// four enumerations registered (an enemy registers two).
#include "core/core_types.h"
#include "core/settings/core_settings.h"
#include "core/settings/settings.h"
#include "game/enemies/animator_parameters.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace BenchAnim {
// Walk must keep its spelling: the state machine built below declares its trigger under the same
// name, and Walk is the only value the benchmark sets.
enum class Move { Idle = 0, Walk = 1, Run = 2 };
TW_ENUM(Move, Idle, Walk, Run)
enum class Pose { Stand = 0 };
TW_ENUM(Pose, Stand)
enum class Look { Calm = 0 };
TW_ENUM(Look, Calm)
enum class Alert { Seen = 0 };
TW_ENUM(Alert, Seen)
}  // namespace BenchAnim

namespace {

using Tarnwick::AnimatorParamType;

// The shipped setting: the framework's debug log off.
void UseShippedSettings(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "Resources/Core");
  std::ofstream(root / "Resources/Core/OtherSettings.json")
      << R"({"type": "OtherSettings", "fields": {"IsCoreDebugLog": false}})";
  Core::RegisterSettingsTypes();
  Core::RegisterSceneTypes();
  Core::RegisterPrefsTypes();
  // Settings and content read earlier are dropped before the root changes, so that the debug log
  // setting comes from the file just written.
  Core::Settings::Clear();
  Engine::Content::ClearCache();
  Engine::Content::SetRoot(root);
}

void BM_SetTriggerOfTheLastRegisteredEnumeration(benchmark::State& state) {
  Engine::Log::SetStderr(false);
  Engine::World::Get().Reset();
  const auto root = std::filesystem::temp_directory_path() / "tw-bench-enemies-anim";
  UseShippedSettings(root);
  auto machine = std::make_unique<Engine::AnimatorController>();
  machine->parameters = {{"Walk", Engine::AnimatorParameterType::Trigger, {}}};
  // One layer with a single state and no transitions: no frame is run either, so the loop measures
  // the parameter sets and no state changes.
  machine->layers.resize(1);
  machine->layers[0].states.resize(1);
  machine->layers[0].states[0].name = "Idle";
  auto* animator = Engine::World::Get().CreateObject("Guard")->AddComponent<Engine::Animator>();
  animator->SetController(machine.get());
  Tarnwick::AnimatorController controller(animator);
  // Three enumerations times three kinds make nine registrations ahead of Move, which comes tenth.
  // A search from the start has to pass all nine before it reaches the one it wants. Registering
  // Move earlier would shorten the search and change what is measured.
  for (AnimatorParamType kind : {AnimatorParamType::Float, AnimatorParamType::Int, AnimatorParamType::Bool})
    controller.AddController<BenchAnim::Pose>(kind).AddController<BenchAnim::Look>(kind).AddController<BenchAnim::Alert>(
        kind);
  controller.AddController<BenchAnim::Move>(AnimatorParamType::Trigger);
  for (auto _ : state) {
    // The pair raises the trigger and takes it back, so each iteration begins from the same state.
    // That is two sets per iteration, hence the factor of 2 in the items processed.
    controller.SetTrigger(BenchAnim::Move::Walk);
    controller.SetTrigger(BenchAnim::Move::Walk, false);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  // The animator was given a plain pointer to the machine, so the world is reset while the
  // unique_ptr still holds it.
  Engine::World::Get().Reset();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_SetTriggerOfTheLastRegisteredEnumeration);

}  // namespace

BENCHMARK_MAIN();
