#pragma once
// Levels of detail: the renderers to draw while an object fills at least a
// given share of the screen's height.
//
//   {"type": "LODGroup", "fields": {"size": 2, "lods": [
//     {"screenRelativeTransitionHeight": 0.4, "renderers": ["#tree/High"]},
//     {"screenRelativeTransitionHeight": 0.1, "renderers": ["#tree/Low"]}]}}
//
// LODs go from the most detailed down; below the last threshold nothing draws.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/renderer.h"

#include <vector>

namespace Engine {

class Camera;

struct LOD {
  float screenRelativeTransitionHeight = 0.0f;  // 0..1 of the screen's height
  std::vector<Ref<Renderer>> renderers;
  template <class V>
  void Reflect(V& v) {
    v("screenRelativeTransitionHeight", screenRelativeTransitionHeight);
    v("renderers", renderers);
  }
};

class LODGroup : public Behaviour {
  TW_REFLECT(LODGroup, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("lods", lods_);
    v("size", size_);
    v("localReferencePoint", localReferencePoint_);
  }

  const std::vector<LOD>& lods() const { return lods_; }
  void SetLODs(std::vector<LOD> lods) { lods_ = std::move(lods); }
  int lodCount() const { return int(lods_.size()); }
  // The object's extent in its own units; scaled by the transform.
  float size() const { return size_; }
  void SetSize(float s) { size_ = s; }
  Vector3 localReferencePoint() const { return localReferencePoint_; }
  void SetLocalReferencePoint(Vector3 p) { localReferencePoint_ = p; }

  // The share of the camera's view height the object fills.
  float RelativeHeight(const Camera& camera) const;
  // The LOD to draw for a camera, or -1 when the object is too small for any.
  int ActiveLOD(const Camera& camera) const;

 private:
  std::vector<LOD> lods_;
  float size_ = 1.0f;
  Vector3 localReferencePoint_;
};

}  // namespace Engine
