#pragma once
// The endless road of the car levels. Copies of the section templates are
// laid one after another along the world z axis ahead of the target (the
// player's car, driving toward -z); each physics step at most one section
// left behind on the +z side goes back to its pool and a new one is laid
// in front. The road also hands out the places where enemy cars come on.
#include "core/pools/pool.h"
#include "core/random/controlled_random.h"
#include "game/levels/runtime_environment_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <optional>
#include <vector>

namespace Tarnwick {

class RuntimeEnvironmantController : public Engine::Behaviour {
  TW_REFLECT(RuntimeEnvironmantController, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_environments", _environments);
    v("_target", _target);
    v("_startElementsCount", _startElementsCount);
  }

  // Spawn points are taken only this far past the target along +z, and less than this far from it.
  static constexpr float kMinSpawnDistance = 2.5f, kMaxSpawnDistance = 20;

  // A road needs sections to lay.
  void CheckDesign(Engine::LoadContext& context) const override;

  // Makes a pool per template and lays the first sections from the target on.
  void Init();
  // An unused spawn point behind the target (greater z, within the window)
  // on the side asked (-1 left, +1 right, 0 either), now marked used.
  std::optional<Engine::Vector3> GetRandomSpawnPoint(int side);

  // The laid sections, the one farthest along +z first.
  const std::vector<Engine::Ref<RuntimeEnvironmentObject>>& ActiveEnvironments() const { return _activeEnvironments; }

  void FixedUpdate() override;

 private:
  RuntimeEnvironmentObject* TakeSection();

  std::vector<Engine::Ref<RuntimeEnvironmentObject>> _environments;
  Engine::Ref<Engine::Transform> _target;
  int _startElementsCount = 3;
  std::optional<Core::ControlledRandom<Core::Pool*>> _controlledRandom;
  std::vector<Engine::Ref<RuntimeEnvironmentObject>> _activeEnvironments;
};

}  // namespace Tarnwick
