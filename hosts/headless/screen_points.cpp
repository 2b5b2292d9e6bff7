/*
 * Turns game objects into screen points for the script's pointer, through a button's rectangle or
 * the main camera, and gives nullopt when there is no such point. The object must not be null.
 */
#include "hosts/headless/screen_points.h"

#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace Headless {

std::optional<Engine::Vector2> ButtonCentre(Engine::GameObject* object) {
  // Having a Selectable component is what makes an object count as a button here.
  if (!object->GetComponent<Engine::UI::Selectable>()) return std::nullopt;
  return Engine::UI::ScreenCenterOf(object->GetComponent<Engine::UI::RectTransform>());
}

std::optional<Engine::Vector2> ScreenPointOf(Engine::GameObject* object) {
  Engine::Camera* camera = Engine::Camera::main();
  if (!camera) return std::nullopt;
  Engine::Vector3 p = camera->WorldToScreenPoint(object->transform()->position());
  if (p.z <= 0.0f) return std::nullopt;  // behind the camera
  return Engine::Vector2{p.x, p.y};
}

}  // namespace Headless
