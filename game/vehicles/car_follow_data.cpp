/*
 * Keeps one driving target as a kind plus the fields that kind needs. A setter fills its own
 * fields and then names the kind; GetPosition picks by kind, so values left from an earlier target
 * are ignored until Reset clears them.
 */
#include "game/vehicles/car_follow_data.h"

namespace Tarnwick {

void CarFollowData::SetPosition(Engine::Vector3 worldPosition) {
  _point = worldPosition;
  _carFollowType = Core::CarFollowType::Position;
}

void CarFollowData::SetTransform(Engine::Transform* transform) {
  _followObject.Reset(transform);
  _carFollowType = Core::CarFollowType::Transform;
}

void CarFollowData::SetDynamicPoint(Engine::Transform* followObject, Engine::Vector3 offset) {
  _followObject.Reset(followObject);
  _dynamicOffset = offset;
  _carFollowType = Core::CarFollowType::DynamicPoint;
}

// An object is read afresh at each call, so the target moves with it. The offset is added along
// the world's axes and does not turn with the object: one at (2, 0, 50) with offset (-4, 0, -6)
// gives (-2, 0, 44).
Engine::Vector3 CarFollowData::GetPosition() const {
  switch (_carFollowType) {
    case Core::CarFollowType::Position: return _point;
    case Core::CarFollowType::Transform: return _followObject ? _followObject->position() : Engine::Vector3::zero();
    case Core::CarFollowType::DynamicPoint:
      return _followObject ? _followObject->position() + _dynamicOffset : Engine::Vector3::zero();
    case Core::CarFollowType::Nan: break;
  }
  return Engine::Vector3::zero();
}

void CarFollowData::Reset() {
  _carFollowType = Core::CarFollowType::Nan;
  _point = Engine::Vector3::zero();
  _followObject.Reset(nullptr);
  _dynamicOffset = Engine::Vector3::zero();
}

}  // namespace Tarnwick
