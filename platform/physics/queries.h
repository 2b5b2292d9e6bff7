#pragma once
// Scene queries: rays, swept spheres and overlaps against the colliders in
// the physics world, as of the last physics step (or SyncTransforms).
//
// A query skips colliders outside `layerMask` (bit n for layer n) and, as
// `triggers` says, trigger colliders. Colliders that contain the start of a
// ray, or that the swept sphere already touches where it starts, are not hit.
// Lists of hits come nearest first; lists of colliders come in creation order.
#include "platform/engine/enum.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
TW_ENUM(QueryTriggerInteraction, UseGlobal, Ignore, Collide)

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // of the surface hit, pointing out of it
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, null when static
  Transform* transform = nullptr;  // the body's transform, else the collider's
};

// A cheap test that a collider is worth the exact one, for overlaps that
// would drop most colliders in reach afterwards anyway.
class OverlapFilter {
 public:
  virtual bool Keep(const Collider& collider) const = 0;

 protected:
  ~OverlapFilter() = default;
};

class Physics {
 public:
  static constexpr float kMaxDistance = 100000.0f;  // an "infinite" query stops here
  using Mask = uint32_t;
  using Triggers = QueryTriggerInteraction;
  static constexpr Mask kAll = Layers::kAll;
  static constexpr Triggers kGlobal = Triggers::UseGlobal;

  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
  // What UseGlobal means; on by default.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Colliders closer than this count as touching for collision events.
  static float defaultContactOffset();
  static void SetDefaultContactOffset(float offset);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Brings the world to the transforms now instead of at the next step.
  static void SyncTransforms();

  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity, Mask layerMask = kAll,
                      Triggers triggers = kGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      Mask layerMask = kAll, Triggers triggers = kGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, Mask layerMask = kAll,
                      Triggers triggers = kGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity, Mask layerMask = kAll,
                      Triggers triggers = kGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            Mask layerMask = kAll, Triggers triggers = kGlobal);
  // The nearest hits that fit in `results`, nearest first; allocates nothing.
  static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                             Mask layerMask = kAll, Triggers triggers = kGlobal);

  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, Mask layerMask = kAll, Triggers triggers = kGlobal);
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                         Mask layerMask = kAll, Triggers triggers = kGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
                                               Mask layerMask = kAll, Triggers triggers = kGlobal);

  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, Mask layerMask = kAll,
                                              Triggers triggers = kGlobal);
  // The first colliders in creation order that fit in `results`; allocates nothing.
  static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   Mask layerMask = kAll, Triggers triggers = kGlobal);
  // The same, listing only colliders `filter` keeps; it is asked before
  // the exact shape test, which the colliders it drops are spared.
  static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   const OverlapFilter& filter, Mask layerMask = kAll, Triggers triggers = kGlobal);
  static bool CheckSphere(Vector3 position, float radius, Mask layerMask = kAll, Triggers triggers = kGlobal);
  static Vector3 ClosestPoint(Vector3 point, const Collider* collider);
};

}  // namespace Engine
