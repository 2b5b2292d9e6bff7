#pragma once
// Cameras and the screen they draw to.
//
// Screen positions are pixels with the origin at the bottom-left corner;
// viewport positions are the same normalised to [0, 1]. In every point
// conversion z is the distance along the camera's forward axis, so a point
// behind the camera has a negative z.
//
// The matrices follow OpenGL: the view matrix maps the camera's forward (+Z
// in our left-handed frame) to -Z, so the projection's near plane lies in
// front of the camera, and clip space runs -1..1 on every axis.
#include "platform/engine/enum.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/frustum.h"

#include <vector>

namespace Engine {

// The drawing surface in pixels; the host writes it when the window changes.
struct Screen {
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static inline int width = kDefaultWidth;
  static inline int height = kDefaultHeight;
  static void Reset() {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
TW_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

class Camera : public Behaviour {
  TW_REFLECT(Camera, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("fieldOfView", fieldOfView_);
    v("nearClipPlane", nearClipPlane_);
    v("farClipPlane", farClipPlane_);
    v("orthographic", orthographic_);
    v("orthographicSize", orthographicSize_);
    v("clearFlags", clearFlags_);
    v("backgroundColor", backgroundColor_);
    v("depth", depth_);
    v("cullingMask", cullingMask_);
  }
  ~Camera() override;

  // The first enabled camera of an active object tagged "MainCamera", in the
  // order the cameras were enabled; null when there is none.
  static Camera* main();
  // Enabled cameras of active objects, in the order they draw (by depth,
  // then the order they were enabled).
  static std::vector<Camera*> allCameras();

  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float d) { nearClipPlane_ = d; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float d) { farClipPlane_ = d; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  // Half the view's height in world units, for orthographic cameras.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  // Cameras with a higher depth draw later, on top.
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  // Layers this camera sees, one bit per layer.
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  bool SeesLayer(int layer) const { return layer >= 0 && layer < Layers::kCount && (cullingMask_ >> layer & 1u); }

  // Width over height: the screen's unless set; ResetAspect returns to the screen's.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0.0f; }
  int pixelWidth() const { return Screen::width; }
  int pixelHeight() const { return Screen::height; }

  Matrix4x4 projectionMatrix() const;
  // World to camera space (OpenGL: the camera looks down -Z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  // Projection times view: world to clip space.
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
  // The six planes of the view volume, for culling.
  Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  // A ray from the near plane through the point (z is ignored).
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  float depth_ = 0.0f;
  uint32_t cullingMask_ = Layers::kAll;
  float aspectOverride_ = 0.0f;  // 0: follow the screen
};

}  // namespace Engine
