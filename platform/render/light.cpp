/*
 * Lists the enabled lights and tests whether a point falls within a light's range and cone.
 */
#include "platform/render/light.h"

#include "platform/engine/world.h"

namespace Engine {

std::vector<Light*> Light::activeLights() {
  std::vector<Light*> lights = World::Get().FindObjectsOfType<Light>();
  std::erase_if(lights, [](const Light* l) { return !l->enabled(); });
  return lights;
}

bool Light::Reaches(Vector3 point) const {
  if (type_ == LightType::Directional) return true;
  const Vector3 offset = point - transform()->position();
  if (offset.sqrMagnitude() > range_ * range_) return false;
  if (type_ == LightType::Point) return true;
  // spotAngle_ is the full cone, so 30 degrees reaches 15 to either side of the forward.
  return Vector3::Angle(transform()->forward(), offset) <= spotAngle_ * 0.5f;
}

}  // namespace Engine
