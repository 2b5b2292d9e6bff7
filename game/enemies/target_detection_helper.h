#pragma once
// The rule by which an enemy or a surveillance camera decides that what it
// sees must raise the alarm: a body, a colleague already on alert, a broken
// camera, or anything the designers tag "AlertObject". Living, calm enemies
// and working cameras are ignored.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <functional>
#include <vector>

namespace Tarnwick {

class TargetDetectionHelper {
 public:
  // (where the cause is, whether it is a body or a broken camera, whether to skip the reaction)
  using OnDetected = std::function<void(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst)>;

  // Walks `targets` in order and reports the first one that betrays the
  // player, once; the rest are not looked at. Bodies and cameras are
  // recognised through the station level being played.
  static void DetectionHelp(const std::vector<Engine::GameObject*>& targets, const OnDetected& onDetected);
};

}  // namespace Tarnwick
