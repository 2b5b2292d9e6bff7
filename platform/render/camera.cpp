/*
 * Keeps a shared list of enabled cameras and converts points between world, viewport and screen
 * space. Going from world to viewport uses the view and projection matrices, while the way back
 * rebuilds the point from the field of view or orthographic size and the transform, so the two
 * paths must change together. Screen conversions pass through viewport space and scale by the size
 * in Screen. The list holds raw pointers, which OnEnable adds and both OnDisable and the
 * destructor remove.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Cameras in the order they were enabled; a camera leaves when disabled or
// destroyed (World::Reset destroys without disabling).
std::vector<Camera*>& EnabledCameras() {
  // Built on first use, so it exists whenever a camera registers, whatever the order of static
  // initialization.
  static std::vector<Camera*> cameras;
  return cameras;
}

void Forget(Camera* camera) { std::erase(EnabledCameras(), camera); }

}  // namespace

Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
  // Removing first keeps a camera from being listed twice and moves a re-enabled one to the end.
  Forget(this);
  EnabledCameras().push_back(this);
}

void Camera::OnDisable() { Forget(this); }

Camera* Camera::main() {
  for (Camera* c : EnabledCameras())
    if (c->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : EnabledCameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return out;
}

float Camera::aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  // The default 540 by 960 screen gives 0.5625; a zero height gives 1 instead of a division by
  // zero.
  return Screen::height > 0 ? float(Screen::width) / float(Screen::height) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (!orthographic_) return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
  const float halfWidth = orthographicSize_ * aspect();
  return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_, nearClipPlane_,
                          farClipPlane_);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  const Matrix4x4 unrotate = Matrix4x4::TRS(Vector3::zero(), Quaternion::Inverse(t->rotation()), Vector3::one());
  const Matrix4x4 untranslate = Matrix4x4::TRS(-t->position(), Quaternion::identity(), Vector3::one());
  // Our forward is +Z; OpenGL's camera looks down -Z.
  Matrix4x4 flipZ;
  flipZ.m[2][2] = -1.0f;
  // The rightmost matrix applies first: move the camera to the origin, undo its rotation, then
  // flip. A point 10 units ahead ends at z = -10.
  return flipZ * unrotate * untranslate;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector4 clip = viewProjectionMatrix() * Vector4(world.x, world.y, world.z, 1.0f);
  // A point in the camera's own plane projects to infinity; keep it finite.
  const float w = std::fabs(clip.w) < 1e-7f ? std::copysign(1e-7f, clip.w) : clip.w;
  // Taken in world units rather than from clip depth, because ViewportToWorldPoint expects this
  // distance as its z.
  const float alongForward = Vector3::Dot(world - transform()->position(), transform()->forward());
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, alongForward};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  // Half the view's extent at distance z (perspective) or anywhere (orthographic).
  const float halfHeight =
      orthographic_ ? orthographicSize_ : viewport.z * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  const float halfWidth = halfHeight * aspect();
  // Maps 0..1 to -1..1, so 0.5 lands on the camera's axis. With a 60 degree field of view and z =
  // 10, viewport y = 1 is about 5.77 units up.
  const Vector3 local{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z};
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * float(Screen::width), viewport.y * float(Screen::height), viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const float w = Screen::width > 0 ? float(Screen::width) : 1.0f;
  const float h = Screen::height > 0 ? float(Screen::height) : 1.0f;
  return {screen.x / w, screen.y / h, screen.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane_});
  // Orthographic rays are all parallel; perspective rays spread out from the camera's position.
  const Vector3 direction = orthographic_ ? transform()->forward() : onNear - transform()->position();
  return Ray(onNear, direction);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace Engine
