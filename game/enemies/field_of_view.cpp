#include "game/enemies/field_of_view.h"

#include "platform/physics/collider.h"
#include "platform/physics/queries.h"

#include <algorithm>
#include <cmath>

namespace Tarnwick {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Room for this many target shapes in reach before the overlap buffer grows.
constexpr size_t kInitialOverlaps = 32;

// Passes the colliders whose object stands inside the cone's angle, before
// the overlap's exact shape test: most targets in reach stand outside it.
class InsideAngle final : public Engine::OverlapFilter {
 public:
  InsideAngle(const FieldOfView& cone, Vector3 origin, Vector3 forward)
      : cone_(cone), origin_(origin), forward_(forward) {}
  bool Keep(const Engine::Collider& collider) const override {
    return cone_.IsInsideAngle(collider.gameObject(), origin_, forward_);
  }

 private:
  const FieldOfView& cone_;
  Vector3 origin_, forward_;
};

}  // namespace

void FieldOfView::Start() {
  if (!_viewMesh) CreateViewMesh();
}

void FieldOfView::OnDestroy() { _colorTween.Kill(); }

void FieldOfView::CreateViewMesh() {
  _viewMesh = std::make_unique<Engine::Mesh>();
  _viewMesh->SetName("ViewMesh");
  if (_viewMeshFilter) _viewMeshFilter->SetMesh(_viewMesh.get());
  // Each gap between two rays can add a point on either side of an edge.
  const size_t points = size_t(StepCount()) * 3 + 1;
  _viewPoints.reserve(points);
  _vertices.reserve(points + 1);
  _uvs.reserve(points + 1);
  _triangles.reserve(points * 3);
  _overlaps.resize(kInitialOverlaps);
  _visibleTargets.reserve(kInitialOverlaps);
  _visibleTargetRefs.reserve(kInitialOverlaps);
}

int FieldOfView::StepCount() const {
  // At least one step: a cone too narrow for its resolution still draws its two edges.
  return std::max(1, int(std::lround(_viewAngle * _meshResolution)));
}

Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += transform()->eulerAngles().y;
  const float radians = angleInDegrees * Engine::Mathf::Deg2Rad;
  return {std::sin(radians), 0, std::cos(radians)};
}

ViewCastInfo FieldOfView::GetViewCast(float gloabalAngle, Engine::LayerMask mask) const {
  const Vector3 dir = DirFromAngle(gloabalAngle, true);
  const Vector3 origin = transform()->position();
  Engine::RaycastHit hit;
  if (Engine::Physics::Raycast(origin, dir, hit, _viewRadius, mask))
    return {true, hit.point, hit.distance, gloabalAngle, hit.collider->gameObject()};
  return {false, origin + dir * _viewRadius, _viewRadius, gloabalAngle, nullptr};
}

EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const {
  float minAngle = minViewCast.Angle;
  float maxAngle = maxViewCast.Angle;
  Vector3 minPoint = Vector3::zero();
  Vector3 maxPoint = Vector3::zero();
  // Every step is judged against the ray on the near side of the gap, so the
  // bracket closes on the first angle at which the view changes.
  for (int i = 0; i < _edgeResolveIteractions; ++i) {
    const float angle = (minAngle + maxAngle) / 2;
    const ViewCastInfo cast = GetViewCast(angle, _obstacleMask);
    const bool differs = minViewCast.IsHit != cast.IsHit ||
                         std::fabs(minViewCast.Distance - cast.Distance) > _edgeDstThreshold;
    if (differs) {
      maxAngle = angle;
      maxPoint = cast.Point;
    } else {
      minAngle = angle;
      minPoint = cast.Point;
    }
  }
  return {minPoint, maxPoint};
}

void FieldOfView::DrawFieldOfView() {
  if (!gameObject()->activeInHierarchy()) return;
  if (!_viewMesh) CreateViewMesh();
  const int stepCount = StepCount();
  const float stepAngle = _viewAngle / float(stepCount);
  const float firstAngle = transform()->eulerAngles().y - _viewAngle / 2;

  _viewPoints.clear();
  ViewCastInfo previous;
  for (int i = 0; i <= stepCount; ++i) {
    const ViewCastInfo cast = GetViewCast(firstAngle + stepAngle * float(i), _obstacleMask);
    const bool edge = i > 0 && (previous.IsHit != cast.IsHit ||
                                (previous.IsHit && cast.IsHit &&
                                 std::fabs(previous.Distance - cast.Distance) > _edgeDstThreshold));
    if (edge) {
      const EdgeInfo found = FindEdge(previous, cast);
      // A side the search never reached is the zero vector: nothing to add.
      if (found.pointA != Vector3::zero()) _viewPoints.push_back(found.pointA);
      if (found.pointB != Vector3::zero()) _viewPoints.push_back(found.pointB);
    }
    _viewPoints.push_back(cast.Point);
    previous = cast;
  }
  FillViewMesh();
}

void FieldOfView::FillViewMesh() {
  const Engine::Transform* self = transform();
  const Vector3 origin = self->position();
  const Engine::Matrix4x4 toLocal = self->worldToLocalMatrix();
  const size_t n = _viewPoints.size();

  _vertices.resize(n + 1);
  _uvs.resize(n + 1);
  _triangles.resize(3 * (n - 1));
  _vertices[0] = Vector3::zero();  // the apex
  _uvs[0] = Vector2{0, 0};
  for (size_t k = 0; k < n; ++k) {
    _vertices[k + 1] = toLocal.MultiplyPoint3x4(_viewPoints[k]);
    // v runs from the apex to full reach, so the material can fade with distance.
    _uvs[k + 1] = Vector2{0, Vector3::Distance(origin, _viewPoints[k]) / _viewRadius};
    if (k + 1 < n) {
      _triangles[k * 3] = 0;
      _triangles[k * 3 + 1] = int(k + 1);
      _triangles[k * 3 + 2] = int(k + 2);
    }
  }

  _viewMesh->Clear();
  _viewMesh->SetVertices(_vertices);
  _viewMesh->SetUVs(_uvs);
  _viewMesh->SetTriangles(_triangles);
  _viewMesh->RecalculateNormals();
}

bool FieldOfView::IsInsideAngle(const GameObject* target, Vector3 origin, Vector3 forward) const {
  const Vector3 dir = (target->transform()->position() - origin).normalized();
  // Three-dimensional: a target far above or below eye level is outside.
  return !(Vector3::Angle(forward, dir) >= _viewAngle / 2);
}

int FieldOfView::OverlapTargets(Vector3 origin, Vector3 forward) {
  if (_overlaps.empty()) _overlaps.resize(kInitialOverlaps);
  const InsideAngle inside(*this, origin, forward);
  int count = Engine::Physics::OverlapSphereNonAlloc(origin, _viewRadius, _overlaps, inside, _targetMask);
  // A full buffer may have left shapes out: grow it (rarely, and only then) and ask again.
  while (size_t(count) == _overlaps.size()) {
    _overlaps.resize(_overlaps.size() * 2);
    count = Engine::Physics::OverlapSphereNonAlloc(origin, _viewRadius, _overlaps, inside, _targetMask);
  }
  return count;
}

void FieldOfView::FindVisibleTargets() {
  if (!gameObject()->activeInHierarchy()) return;
  _visibleTargets.clear();
  _visibleTargetRefs.clear();

  const Engine::Transform* self = transform();
  const Vector3 origin = self->position();
  const Vector3 forward = self->forward();
  const int count = OverlapTargets(origin, forward);
  for (int i = 0; i < count; ++i) {
    GameObject* target = _overlaps[size_t(i)]->gameObject();
    const Vector3 toTarget = target->transform()->position() - origin;
    const Vector3 dir = toTarget.normalized();
    Engine::RaycastHit hit;
    const bool blocked = Engine::Physics::Raycast(origin, dir, hit, toTarget.magnitude(), _obstacleMask) &&
                         hit.collider->gameObject() != target;
    if (!blocked) AddVisibleTarget(target);
  }

  const float yaw = self->eulerAngles().y;
  AddEdgeTarget(yaw - _viewAngle / 2);
  AddEdgeTarget(yaw + _viewAngle / 2);
}

void FieldOfView::AddEdgeTarget(float edgeAngle) {
  // Catches a target whose centre is outside the cone while its shape crosses the edge.
  const ViewCastInfo cast = GetViewCast(edgeAngle, _targetMask);
  if (!cast.IsHit) return;
  GameObject* target = cast.HitObject;
  const ViewCastInfo sight = GetViewCast(edgeAngle, _obstacleMask);
  // Only an obstacle in front of the target hides it; one behind it does not.
  const bool blocked = sight.IsHit && sight.HitObject != target && sight.Distance < cast.Distance;
  if (!blocked && !IsVisibleTarget(target)) AddVisibleTarget(target);
}

void FieldOfView::AddVisibleTarget(GameObject* target) {
  _visibleTargets.push_back(target);
  _visibleTargetRefs.emplace_back(target);
}

bool FieldOfView::IsVisibleTarget(const GameObject* target) const {
  return std::find(_visibleTargets.begin(), _visibleTargets.end(), target) != _visibleTargets.end();
}

const std::vector<GameObject*>& FieldOfView::VisibleTargets() const {
  // Objects are destroyed at the end of a frame, after the scan that listed them.
  for (size_t i = 0; i < _visibleTargetRefs.size();) {
    if (_visibleTargetRefs[i]) {
      ++i;
      continue;
    }
    _visibleTargetRefs.erase(_visibleTargetRefs.begin() + std::ptrdiff_t(i));
    _visibleTargets.erase(_visibleTargets.begin() + std::ptrdiff_t(i));
  }
  return _visibleTargets;
}

void FieldOfView::SetColor(Engine::Color color, float changeTime) {
  if (!_meshRenderer) return;
  Engine::Ref<Engine::Material> material(_meshRenderer->material());
  _colorTween.Kill();
  _colorTween = Tween::To([material] { return material ? material->color() : Engine::Color::white(); },
                          [material](Engine::Color c) {
                            if (material) material->SetColor(c);
                          },
                          color, changeTime);
}

Engine::Color FieldOfView::CurrentColor() const {
  const Engine::Material* material = _meshRenderer ? _meshRenderer->sharedMaterial() : nullptr;
  return material ? material->color() : Engine::Color::white();
}

}  // namespace Tarnwick
