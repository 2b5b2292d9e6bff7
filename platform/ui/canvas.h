#pragma once
// Canvases: the roots of interface hierarchies, sized from the screen.
//
// A root canvas (one with no canvas above it) covers the screen. Its size in
// canvas units is the screen size divided by its scale factor, which comes
// from a CanvasScaler on the same object (1 without one). An overlay canvas
// maps canvas space onto screen pixels (world space is screen space, origin
// bottom-left); a camera canvas stands `planeDistance` in front of its camera
// and fills its view. A camera canvas without a camera draws as an overlay.
//
// A world-space canvas is a thing in the scene instead: its own RectTransform
// gives its size, its Transform places, turns and scales it, and its units
// are its object's local units. It is seen through its `worldCamera`, or the
// main camera when it has none, and drawn in the 3D view among what stands
// in front of and behind it.
//
// Laying out sizes and places the root from the screen (a world-space root
// stays as it is), applies the layout groups and writes every active
// element's Transform. The frame hooks of InstallUi lay out all canvases
// before the pointer events of a touch and after LateUpdate;
// Canvas::LayoutAll does it on demand.
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

#include <optional>
#include <vector>

namespace Engine::UI {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
TW_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas : public Behaviour {
  TW_REFLECT(Canvas, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("renderMode", renderMode_);
    v("worldCamera", worldCamera_);
    v("planeDistance", planeDistance_);
    v("sortingOrder", sortingOrder_);
  }

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m) { renderMode_ = m; }
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* c) { worldCamera_.Reset(c); }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }
  // Higher orders draw on top and take touches first.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The camera this canvas projects through: null for overlays, and for
  // camera and world-space canvases that have no live, enabled camera.
  Camera* camera() const;
  bool isWorldSpace() const { return renderMode_ == RenderMode::WorldSpace; }
  // False for a world-space canvas that no camera sees: it is nowhere on screen.
  bool isSeen() const { return !isWorldSpace() || camera(); }
  // Screen pixels per canvas unit, as of the last layout (1 in world space,
  // where the size on screen depends on the distance).
  float scaleFactor() const { return scaleFactor_; }
  // No canvas above this one.
  bool isRootCanvas() const;
  // The root canvas that shows `object`; null when it is under no canvas or
  // under a switched-off one.
  static Canvas* RootCanvasOf(const GameObject* object);

  // Lays out this canvas's root (see the file comment).
  void Layout();
  // Enabled root canvases of active objects, back to front: world-space
  // canvases, then camera canvases, then overlays; inside each by sorting
  // order, then by creation. One buffer, refilled by each call, so the
  // layout of every frame allocates nothing.
  static const std::vector<Canvas*>& RootCanvases();
  static void LayoutAll();

  // Screen pixels of a world point of this canvas.
  Vector2 WorldToScreen(Vector3 world) const;
  // The point of an element's plane under a screen point, in the element's
  // own coordinates; none when the plane is edge-on or behind the camera.
  std::optional<Vector2> ScreenToLocal(const RectTransform& element, Vector2 screen) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlaceRoot(Vector2 screen);
  // Every enabled canvas of an active object, kept by the canvases
  // themselves so that finding them costs nothing per world object.
  static std::vector<Ref<Canvas>>& Live();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  float scaleFactor_ = 1.0f;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
TW_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
// How a screen whose aspect differs from the reference is fitted: by a blend
// of width and height, or so the reference area grows (Expand) or shrinks
// (Shrink) to fill the screen.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
TW_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

class CanvasScaler : public Behaviour {
  TW_REFLECT(CanvasScaler, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("uiScaleMode", uiScaleMode);
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
    v("screenMatchMode", screenMatchMode);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;  // for a constant pixel size
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 matches the width, 1 the height

  // Screen pixels per canvas unit on a screen of this size; 1 where the
  // settings or the screen make no sense (the settings are reported on Awake).
  float ScaleFor(Vector2 screen) const;
  void Awake() override;

 private:
  bool valid() const;
};

}  // namespace Engine::UI
