#pragma once
// Designer props of station levels that carry no behaviour of their own:
// the paths a designer sketches between stations and the markers that tag
// zipline poles and upper platforms in a template.
#include "game/levels/movement_traffic_type.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <vector>

namespace Tarnwick {

// A designer's sketch of how the character travels between two stations;
// the station's own path is what the character runs.
class TrafficPath : public Engine::Behaviour {
  TW_REFLECT(TrafficPath, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_movementTrafficType", _movementTrafficType);
    v("_path", _path);
  }

  Tarnwick::MovementTrafficType MovementTrafficType() const { return _movementTrafficType; }
  const std::vector<Engine::Ref<Engine::Transform>>& Path() const { return _path; }

 private:
  Tarnwick::MovementTrafficType _movementTrafficType = Tarnwick::MovementTrafficType::Ladder;
  std::vector<Engine::Ref<Engine::Transform>> _path;
};

// Tags the pole a zipline hangs from.
class ZiplinePole : public Engine::Behaviour {
  TW_REFLECT(ZiplinePole, Engine::Behaviour)
};

// Tags a station's upper platform.
class UpperPlatformHelper : public Engine::Behaviour {
  TW_REFLECT(UpperPlatformHelper, Engine::Behaviour)
};

// Groups the buttons of an upper platform in a template.
struct UpperPlatformButtonsContainer {
  template <class V>
  void Reflect(V&) {}
};

}  // namespace Tarnwick
