#pragma once
// The view cone of an enemy or a surveillance camera: a horizontal cone of
// a radius and an opening angle, turning with its object. It draws itself
// on the ground, cut short by obstacles, and lists the targets inside it
// with a clear line of sight. What a target means is its owner's business.
//
// Angles are world yaws in degrees from +z toward +x; rays are horizontal
// and start at the object's position. Drawing and scanning reuse their
// buffers, so once a cone has held its largest shape it allocates nothing.
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"

#include <memory>
#include <vector>

namespace Engine {
class Collider;
}

namespace Tarnwick {

// What one horizontal ray of the cone met.
struct ViewCastInfo {
  ViewCastInfo() = default;
  ViewCastInfo(bool isHit, Engine::Vector3 point, float distance, float angle, Engine::GameObject* hitObject)
      : IsHit(isHit), Point(point), Distance(distance), Angle(angle), HitObject(hitObject) {}

  bool IsHit = false;
  // Where the ray stopped: the hit, or the end of its reach.
  Engine::Vector3 Point;
  float Distance = 0;
  // The world yaw of the ray.
  float Angle = 0;
  // The object of the shape hit; null when nothing was.
  Engine::GameObject* HitObject = nullptr;
};

// The last points found on the near and the far side of an obstacle edge;
// a side the search never reached stays the zero vector.
struct EdgeInfo {
  EdgeInfo(Engine::Vector3 a, Engine::Vector3 b) : pointA(a), pointB(b) {}
  Engine::Vector3 pointA;
  Engine::Vector3 pointB;
};

class FieldOfView : public Engine::Behaviour {
  TW_REFLECT(FieldOfView, Engine::Behaviour)
 public:
  // Far finer than the cone needs, and few enough rays to cast each step.
  static constexpr float kMaxRaysPerDegree = 10;
  static constexpr float kMaxEdgeResolveIterations = 32;
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_viewRadius", _viewRadius);
    v("_viewAngle", _viewAngle, Engine::FieldRange{0, 360});
    v("_targetMask", _targetMask);
    v("_obstacleMask", _obstacleMask);
    // Rays cast each step: _viewAngle × _meshResolution, each edge refined
    // by _edgeResolveIteractions more.
    v("_meshResolution", _meshResolution, Engine::FieldRange{0, kMaxRaysPerDegree});
    v("_edgeResolveIteractions", _edgeResolveIteractions, Engine::FieldRange{0, kMaxEdgeResolveIterations});
    v("_edgeDstThreshold", _edgeDstThreshold);
    v("_viewMeshFilter", _viewMeshFilter);
    v("_meshRenderer", _meshRenderer);
  }

  // Creates the cone mesh "ViewMesh" and hands it to the mesh filter.
  void Start() override;
  void OnDestroy() override;

  // Rebuilds the cone mesh (each frame while the owner's AI is on). Does
  // nothing while the object is inactive.
  void DrawFieldOfView();
  // Rebuilds VisibleTargets (each physics step, by the owner). Does nothing
  // while the object is inactive, so the last list stays.
  void FindVisibleTargets();
  // Tweens the cone's colour over `changeTime` seconds of scaled time. The
  // renderer's own material instance changes, so other cones keep theirs;
  // a new call replaces a colour change still under way.
  void SetColor(Engine::Color color, float changeTime);
  // The horizontal direction of a yaw; a local yaw is turned by the
  // object's own yaw first.
  Engine::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

  // Whether the target's object stands within half the opening angle of
  // `forward`, seen from `origin`.
  bool IsInsideAngle(const Engine::GameObject* target, Engine::Vector3 origin, Engine::Vector3 forward) const;

  float ViewRadius() const { return _viewRadius; }
  float ViewAngle() const { return _viewAngle; }
  Engine::LayerMask TargetMask() const { return _targetMask; }
  // The targets of the last scan, in the order found (the live list). A
  // target destroyed since that scan has left it.
  const std::vector<Engine::GameObject*>& VisibleTargets() const;
  // The colour of the renderer's material; white without one.
  Engine::Color CurrentColor() const;

 private:
  ViewCastInfo GetViewCast(float gloabalAngle, Engine::LayerMask mask) const;
  EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const;
  // Rays drawn across the cone, one more than the steps between them.
  int StepCount() const;
  void CreateViewMesh();
  void FillViewMesh();
  void AddVisibleTarget(Engine::GameObject* target);
  void AddEdgeTarget(float edgeAngle);
  bool IsVisibleTarget(const Engine::GameObject* target) const;
  // Colliders on the target layers within reach whose object stands inside
  // the cone's angle, into _overlaps.
  int OverlapTargets(Engine::Vector3 origin, Engine::Vector3 forward);

  float _viewRadius = 10;
  float _viewAngle = 50;
  Engine::LayerMask _targetMask;
  Engine::LayerMask _obstacleMask;
  float _meshResolution = 0.4f;
  float _edgeResolveIteractions = 4;
  float _edgeDstThreshold = 1;
  Engine::Ref<Engine::MeshFilter> _viewMeshFilter;
  Engine::Ref<Engine::MeshRenderer> _meshRenderer;
  // Pointers for the owners; the weak handles beside them tell when a
  // target has been destroyed since the scan, so no one reads a freed one.
  mutable std::vector<Engine::GameObject*> _visibleTargets;
  mutable std::vector<Engine::Ref<Engine::GameObject>> _visibleTargetRefs;
  std::unique_ptr<Engine::Mesh> _viewMesh;

  // Buffers refilled on every draw and scan.
  std::vector<Engine::Vector3> _viewPoints;
  std::vector<Engine::Vector3> _vertices;
  std::vector<Engine::Vector2> _uvs;
  std::vector<int> _triangles;
  std::vector<Engine::Collider*> _overlaps;
  Tween::Handle _colorTween;
};

}  // namespace Tarnwick
