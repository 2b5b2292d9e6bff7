#pragma once
// Where an enemy car is driving: nowhere, a fixed point, an object, or an
// object plus an offset (a place in the convoy around the player's car).
#include "platform/engine/enum.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace Core {

enum class CarFollowType { Nan = 0, Position = 1, Transform = 2, DynamicPoint = 3 };
TW_ENUM(CarFollowType, Nan, Position, Transform, DynamicPoint)

}  // namespace Core

namespace Tarnwick {

class CarFollowData {
 public:
  Core::CarFollowType CarFollowType() const { return _carFollowType; }

  void SetPosition(Engine::Vector3 worldPosition);
  void SetTransform(Engine::Transform* transform);
  void SetDynamicPoint(Engine::Transform* followObject, Engine::Vector3 offset);
  // The target now; the origin when there is none (or its object is gone).
  Engine::Vector3 GetPosition() const;
  void Reset();

 private:
  Core::CarFollowType _carFollowType = Core::CarFollowType::Nan;
  Engine::Vector3 _point;
  Engine::Ref<Engine::Transform> _followObject;
  Engine::Vector3 _dynamicOffset;
};

}  // namespace Tarnwick
