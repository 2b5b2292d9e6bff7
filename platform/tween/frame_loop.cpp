/*
 * Hooks the three tween updates into the engine's frame phases, reading the deltas anew on each
 * call.
 */
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"

namespace Tween {

void InstallInFrameLoop() {
  using Engine::FramePhase;
  using Engine::Time;
  auto& world = Engine::World::Get();
  world.AddHook(FramePhase::AfterRoutines,
                [] { Update(UpdateType::Normal, Time::deltaTime, Time::unscaledDeltaTime); });
  world.AddHook(FramePhase::AfterLateUpdate,
                [] { Update(UpdateType::Late, Time::deltaTime, Time::unscaledDeltaTime); });
  // Both deltas are the fixed step, so time-scale independence makes no difference to Fixed
  // tweens.
  world.AddHook(FramePhase::FixedStep, [] { Update(UpdateType::Fixed, Time::fixedDeltaTime, Time::fixedDeltaTime); });
}

}  // namespace Tween
