/*
 * Bodies of the larger geometry and angle helpers. They keep no state of their own; smoothing
 * takes its speeds from the caller and its time step from the engine.
 */
#include "core/extensions/extensions.h"

#include "platform/engine/time.h"

namespace Core {

namespace QuaternionExtensions {
Quaternion LoockTarget(Vector3 firstPosition, Vector3 target, Vector3 upwards, Quaternion defaultRotation) {
  Vector3 d = target - firstPosition;
  // Points this close give no dependable direction to look along.
  if (d.magnitude() <= 0.001f) return defaultRotation;
  return Quaternion::LookRotation(d, upwards);
}

Quaternion SmoothDampQuaternion(Quaternion current, Quaternion target, Vector3& currentVelocity, float smoothTime) {
  Vector3 c = current.eulerAngles(), t = target.eulerAngles();
  // Uses the frame's time step, so call it once per frame with the same currentVelocity.
  float dt = Engine::Time::deltaTime;
  using Engine::Mathf::SmoothDampAngle;
  return Quaternion::Euler(SmoothDampAngle(c.x, t.x, currentVelocity.x, smoothTime, dt),
                           SmoothDampAngle(c.y, t.y, currentVelocity.y, smoothTime, dt),
                           SmoothDampAngle(c.z, t.z, currentVelocity.z, smoothTime, dt));
}
}  // namespace QuaternionExtensions

namespace Vector3Extensions {
float PathLenght(const std::vector<Vector3>& path) {
  float length = 0;
  // Starts at the second point; lengths 5 and 2 between three points add up to 7.
  for (size_t i = 1; i < path.size(); ++i) length += Vector3::Distance(path[i - 1], path[i]);
  return length;
}
}  // namespace Vector3Extensions

namespace TransformExtensions {
Transform* SetPosition(Transform* transform, float value, int indexAxis) {
  Vector3 p = transform->position();
  p[indexAxis] = value;
  transform->SetPosition(p);
  return transform;
}

Transform* Move(Transform* transform, float delta, int indexAxis) {
  Vector3 p = transform->position();
  p[indexAxis] += delta;
  transform->SetPosition(p);
  return transform;
}

Transform* MoveDirectionZ(Transform* transform, float delta) {
  // Follows the object's own forward direction, unlike MoveZ, which shifts along the world axis.
  transform->SetPosition(transform->position() + transform->forward() * delta);
  return transform;
}
}  // namespace TransformExtensions

namespace MathExtensions {
float ModularClamp(float val, float min, float max, float rangemin, float rangemax) {
  float a = std::fabs(rangemax - rangemin);
  float v = std::fmod(val, a);
  // fmod keeps the sign of val: with range 0 to 360, -30 stays -30 and becomes 330 here, which
  // limits of 0 to 90 then cut to 90.
  if (v < 0) v += a;
  float result = std::min(rangemin, rangemax) + v;
  return result < min ? min : (result > max ? max : result);
}
}  // namespace MathExtensions

}  // namespace Core
