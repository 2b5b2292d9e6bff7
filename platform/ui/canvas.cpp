/*
 * Sizes and places root canvases from the screen, positions the elements below them, and converts
 * points between the screen and an element's plane. Enabled canvases register in one shared list,
 * from which the roots are picked and sorted back to front. Layout runs in a fixed order: scale
 * factor, root size and placement, layout groups, then the rects handed down the tree. Whether
 * camera() returns null decides between camera and overlay handling, both when placing and when
 * converting. Conversions read the transforms as they stand, so they are only as current as the
 * last layout.
 */
#include "platform/ui/canvas.h"

#include "platform/engine/log.h"
#include "platform/ui/layout.h"
#include "platform/ui/lookup.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Engine::UI {

namespace {

Vector2 ScreenSize() { return {float(Screen::width), float(Screen::height)}; }

// Top down with each element's rect handed to its children, so placing an
// element never walks back up to the root. `rect` is empty when `t` is not
// an element: its children are then roots, placed by whoever owns them.
void PlaceSubtree(Transform* t, std::optional<Rect> rect) {
  for (Transform* child : t->children()) {
    GameObject* go = child->gameObject();
    // An inactive object is skipped with everything below it, and those transforms keep their old
    // values.
    if (!go->activeSelf()) continue;
    RectTransform* rt = Lookup<RectTransform>(go);
    if (rt && rect) rt->PlaceIn(*rect);
    // Below a plain object the chain of rects stops: an element there is not moved, but its own
    // children are placed in the rect it works out from an empty parent.
    PlaceSubtree(child, rt ? std::optional<Rect>(rt->RectIn(rect.value_or(Rect{}))) : std::nullopt);
  }
}

}  // namespace

// --- Canvas ------------------------------------------------------------------

void Canvas::Awake() {
  // Layout does nothing for a canvas without a RectTransform.
  if (!Lookup<RectTransform>(gameObject())) gameObject()->AddComponent<RectTransform>();
}

Camera* Canvas::camera() const {
  if (renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  Camera* c = worldCamera_.get();
  if (c && c->isActiveAndEnabled()) return c;
  // Only a world-space canvas falls back to the main camera; a camera canvas gets null and is then
  // treated as an overlay.
  return isWorldSpace() ? Camera::main() : nullptr;
}

bool Canvas::isRootCanvas() const {
  // Disabled canvases count too, so switching off an outer canvas does not turn the nested ones
  // into roots.
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (Lookup<Canvas>(t->gameObject())) return false;
  return true;
}

Canvas* Canvas::RootCanvasOf(const GameObject* object) {
  Canvas* root = nullptr;
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    Canvas* c = Lookup<Canvas>(t->gameObject());
    if (!c) continue;
    // One disabled canvas anywhere above hides the object, even if the canvases nearer to it are
    // enabled. Otherwise the last one found is the outermost.
    if (!c->enabled()) return nullptr;
    root = c;
  }
  return root;
}

std::vector<Ref<Canvas>>& Canvas::Live() {
  static std::vector<Ref<Canvas>> live;
  return live;
}

void Canvas::OnEnable() { Live().emplace_back(this); }

void Canvas::OnDisable() {
  // Drops references that have died along with this one.
  std::erase_if(Live(), [this](const Ref<Canvas>& c) { return !c || c == this; });
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
  std::erase_if(Live(), [](const Ref<Canvas>& c) { return !c; });  // gone without a goodbye (World::Reset)
  static std::vector<Canvas*> roots;
  roots.clear();
  for (const Ref<Canvas>& c : Live())
    if (c->isRootCanvas()) roots.push_back(c.get());
  // A camera canvas without its camera draws as an overlay.
  auto layer = [](const Canvas* c) { return c->isWorldSpace() ? 0 : c->camera() ? 1 : 2; };
  // The instance id settles ties, since std::sort may otherwise reorder equal canvases from one
  // call to the next.
  auto key = [&](const Canvas* c) { return std::tuple(layer(c), c->sortingOrder_, c->instanceId()); };
  std::sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
  return roots;
}

void Canvas::LayoutAll() {
  // This walks the shared buffer, so nothing run by Layout may call RootCanvases and refill it.
  for (Canvas* c : RootCanvases()) c->Layout();
}

void Canvas::Layout() {
  if (!isRootCanvas()) {
    // The canvas returned has none above it, so this recursion goes one level deep. Under a
    // switched-off canvas there is no root and nothing is laid out.
    if (Canvas* root = RootCanvasOf(gameObject())) root->Layout();
    return;
  }
  RectTransform* rt = Lookup<RectTransform>(gameObject());
  if (!rt) return;
  if (isWorldSpace()) {
    scaleFactor_ = 1.0f;
  } else {
    const Vector2 screen = ScreenSize();
    const CanvasScaler* scaler = Lookup<CanvasScaler>(gameObject());
    scaleFactor_ = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
    // A 1600 by 1200 screen at a scale of 2 gives a root of 800 by 600 units, which PlaceRoot
    // scales back up to cover the screen.
    rt->SetAnchoring({{0, 0}, {0, 0}, {0, 0}, screen / scaleFactor_, {0.5f, 0.5f}});
    PlaceRoot(screen);
  }
  // Layout groups go first, so that the pass below places elements by the values they have set.
  ApplyLayout(transform());
  PlaceSubtree(transform(), rt->rect());
}

void Canvas::PlaceRoot(Vector2 screen) {
  Transform* t = transform();
  const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
  if (const Camera* cam = camera()) {
    // One screen pixel at the plane, in world units.
    const Vector3 at = cam->ScreenToWorldPoint({centre.x, centre.y, planeDistance_});
    const Vector3 nextPixel = cam->ScreenToWorldPoint({centre.x + 1, centre.y, planeDistance_});
    // One canvas unit covers scaleFactor_ pixels. If a pixel is 0.01 wide at the plane and the
    // factor is 2, the local scale is 0.02.
    const float s = Vector3::Distance(at, nextPixel) * scaleFactor_;
    t->SetPosition(at);
    t->SetRotation(cam->transform()->rotation());
    t->SetLocalScale({s, s, s});
  } else {
    // The root's pivot is its middle, so it belongs at the centre of the screen, not at the
    // corner.
    t->SetPosition(centre);
    t->SetRotation(Quaternion::identity());
    t->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
  }
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  if (const Camera* cam = camera()) {
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  return {world.x, world.y};
}

std::optional<Vector2> Canvas::ScreenToLocal(const RectTransform& element, Vector2 screen) const {
  // Without this check a world-space canvas with no camera would be treated as an overlay below.
  if (!isSeen()) return std::nullopt;
  const Camera* cam = camera();
  const Ray ray = cam ? cam->ScreenPointToRay({screen.x, screen.y, 0}) : Ray({screen.x, screen.y, 0}, Vector3::forward());
  // In the element's space its plane is z = 0.
  const Matrix4x4 toLocal = element.transform()->worldToLocalMatrix();
  const Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
  // Normalized so that the edge-on test depends on the angle alone and not on the element's scale.
  const Vector3 direction = toLocal.MultiplyVector(ray.direction).normalized();
  if (std::fabs(direction.z) < 1e-5f) return std::nullopt;
  // Solves origin.z + along * direction.z = 0: from z = -10 with a direction z of 1, along is 10.
  const float along = -origin.z / direction.z;
  // An overlay's "ray" is the whole line through the screen point.
  if (cam && along < 0) return std::nullopt;
  const Vector3 p = origin + direction * along;
  return Vector2{p.x, p.y};
}

// --- CanvasScaler --------------------------------------------------------------

bool CanvasScaler::valid() const {
  // Each mode checks only the settings it uses.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0;
  return referenceResolution.x > 0 && referenceResolution.y > 0;
}

void CanvasScaler::Awake() {
  if (valid()) return;
  Log::Warning("CanvasScaler on \"" + transform()->Path() +
               "\": the scale factor and the reference resolution must be above zero; using a scale of 1");
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (!valid()) return 1.0f;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // An empty screen would give a scale of zero or an infinite logarithm, and Layout divides by the
  // result.
  if (screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float w = screen.x / referenceResolution.x;
  const float h = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    // With a reference of 800 by 600 and a screen of 1600 by 600, w is 2 and h is 1. Expand takes
    // 1 for a canvas of 1600 by 600; Shrink takes 2 for one of 800 by 300.
    case ScreenMatchMode::Expand: return std::min(w, h);
    case ScreenMatchMode::Shrink: return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blended in log space: halfway between twice by width and once by height
  // is the square root of two, not one and a half.
  return std::exp2(Mathf::Lerp(std::log2(w), std::log2(h), matchWidthOrHeight));
}

}  // namespace Engine::UI
