#include "core/extensions/ui_extensions.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace Core::UiExtensions {

using Engine::Camera;
using Engine::Vector3;

Vector3 GetPositionByCanvas(Vector3 worldPoint, const Engine::UI::RectTransform* r) {
  Camera* main = Camera::main();
  auto* canvas = Engine::UI::Canvas::RootCanvasOf(r->gameObject());
  Camera* canvasCamera = canvas ? canvas->worldCamera() : nullptr;
  if (!canvas || canvas->renderMode() != Engine::UI::RenderMode::ScreenSpaceCamera || !canvasCamera)
    return main->WorldToScreenPoint(worldPoint);
  Vector3 viewport = main->WorldToViewportPoint(worldPoint);
  Vector3 screen = canvasCamera->ViewportToScreenPoint(viewport);
  const Engine::Transform* plane = r->transform()->parent() ? r->transform()->parent() : r->transform();
  Engine::Plane surface(plane->forward(), plane->position());
  Engine::Ray ray = canvasCamera->ScreenPointToRay(screen);
  float enter = 0;
  // A plane seen edge-on or behind the camera has no such point: keep the
  // plane's own position rather than a point at infinity.
  if (!surface.Raycast(ray, enter)) return plane->position();
  return ray.GetPoint(enter);
}

}  // namespace Core::UiExtensions
