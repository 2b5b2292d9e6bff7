#pragma once
// One station of a station level: where the character stands, the run that
// leads to it and where the camera looks while the character is there.
// Its enemies, cameras, key cages and alarm button join it with those props.
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "levels/movement_traffic_type.h"

namespace Tarnwick {

class LevelPreset : public Engine::Behaviour {
  TW_REFLECT(LevelPreset, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_movementTrafficType", _movementTrafficType);
    v("_ground", _ground);
    v("_upperPlatform", _upperPlatform);
    v("_lookPoint", _lookPoint);
    v("_pathToPresset", _pathToPresset);
    v("_hasAdditionalPath", _hasAdditionalPath);
  }

  // Places the look point over the ground, offset towards the side of the
  // upper platform. `isGarantKeyCage`: this station holds the level's
  // guaranteed key cage (read by the key cages of the station).
  void Init(Engine::Vector3 offsetCameraLook, float offsetCameraLookBySide, bool isGarantKeyCage);
  // The character has arrived and the station's play begins. The loot-key
  // tutorial marks the station's key cages here once key cages exist.
  void EnterToPresset() {}
  // The station is cleared: its target markers go and OnPresetCompleted is raised.
  void CompletedPresset();

  Engine::Event<> OnPresetCompleted;

  Tarnwick::MovementTrafficType MovementTrafficType() const { return _movementTrafficType; }
  Engine::Transform* LookPressetPoint() const { return _lookPoint.get(); }
  Engine::Transform* Ground() const { return _ground.get(); }
  // The run from the previous station to this one, in world points.
  const std::vector<Engine::Vector3>& PathToPresset() const { return _pathToPresset; }
  // The character jumps onto the path's first point instead of running to it.
  bool HasAdditionalPath() const { return _hasAdditionalPath; }

 private:
  Tarnwick::MovementTrafficType _movementTrafficType = Tarnwick::MovementTrafficType::Ladder;
  Engine::Ref<Engine::Transform> _ground;
  Engine::Ref<Engine::Transform> _upperPlatform;  // the sign of its local x picks the look offset's side
  Engine::Ref<Engine::Transform> _lookPoint;
  std::vector<Engine::Vector3> _pathToPresset;
  bool _hasAdditionalPath = true;
};

}  // namespace Tarnwick
