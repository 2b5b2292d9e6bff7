/*
 * Picks the level of detail for a camera by comparing the object's share of the view height with
 * each threshold in turn.
 */
#include "platform/render/lod_group.h"

#include "platform/render/camera.h"

#include <cmath>

namespace Engine {

float LODGroup::RelativeHeight(const Camera& camera) const {
  const Vector3 scale = transform()->lossyScale();
  const float worldSize =
      size_ * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  if (camera.orthographic()) return camera.orthographicSize() > 0 ? worldSize / (2.0f * camera.orthographicSize()) : 1.0f;
  const Vector3 centre = transform()->TransformPoint(localReferencePoint_);
  const float distance = Vector3::Distance(centre, camera.transform()->position());
  // At distance 10 and a 60 degree field of view this is about 11.5, so a world size of 2 fills
  // 0.17.
  const float viewHeight = 2.0f * distance * std::tan(camera.fieldOfView() * Mathf::Deg2Rad * 0.5f);
  return viewHeight > 1e-6f ? worldSize / viewHeight : 1.0f;
}

int LODGroup::ActiveLOD(const Camera& camera) const {
  const float height = RelativeHeight(camera);
  // The first match wins, so thresholds must descend.
  for (size_t i = 0; i < lods_.size(); ++i)
    if (height >= lods_[i].screenRelativeTransitionHeight) return int(i);
  return -1;
}

}  // namespace Engine
