/*
 * Turns ray, swept sphere and overlap requests into walks over the two bounding-box trees of
 * Bullet's broadphase, then runs exact shape tests on the colliders found there. A public call
 * validates its arguments, and the world skips a tree that holds no wanted layer. Cheap layer and
 * trigger checks come before the costly geometry. Results flow back through a `sink` callback. For
 * casts its return value is the new maximum distance, so the caller decides how early the search
 * narrows. Trees yield colliders in no useful order, so callers that return lists sort them or
 * insert in order.
 */
#include "platform/physics/world_internal.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace Engine {

namespace {

// Deterministic order for equal distances: the older collider first.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
  // The exact comparison keeps this a strict ordering, as std::sort requires; a tolerance here
  // could make the order inconsistent.
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.collider->instanceId() < b.collider->instanceId();
}

// Sorting by id makes overlap results independent of how the broadphase trees happen to be
// arranged.
bool Older(const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); }

// Keeps the best `capacity` items in `out`, best first, without allocating.
template <class T, class Better>
void KeepBest(std::span<T> out, int& count, const T& item, Better better) {
  int capacity = int(out.size());
  // A full buffer turns away an item no better than its last one. Capacity 0 is tested first,
  // because otherwise the index would be -1.
  if (count == capacity && (capacity == 0 || !better(item, out[size_t(capacity - 1)]))) return;
  // Starts at a fresh slot while there is room, else at the worst item's slot, which is
  // overwritten. With capacity 3 holding distances 2, 5, 9 and a new 4: the 5 moves over the 9,
  // the 2 stays, and the result is 2, 4, 5.
  int i = count < capacity ? count++ : capacity - 1;
  for (; i > 0 && better(item, out[size_t(i - 1)]); --i) out[size_t(i)] = out[size_t(i - 1)];
  out[size_t(i)] = item;
}

// Reads the global setting when the query is made, so the rest of the query carries a plain bool.
bool HitsTriggers(QueryTriggerInteraction triggers) {
  return triggers == QueryTriggerInteraction::Collide ||
         (triggers == QueryTriggerInteraction::UseGlobal && PhysicsWorld::Get().queriesHitTriggers);
}

// A query from the caller's arguments; false when it cannot hit anything.
bool MakeQuery(Vector3 origin, Vector3 direction, float maxDistance, float radius, uint32_t mask,
               QueryTriggerInteraction triggers, CastQuery& q) {
  Vector3 dir = direction.normalized();
  // The negated comparisons also reject NaN, which `maxDistance < 0` would let through. A zero
  // direction has no ray to follow.
  if (dir == Vector3::zero() || !(maxDistance >= 0) || !(radius >= 0)) return false;
  q.origin = ToBt(origin);
  q.direction = ToBt(dir);
  // The default distance is infinite. Capping it keeps the ray's end point finite, and hull casts
  // need that to turn a fraction back into a distance.
  q.maxDistance = std::min(maxDistance, Physics::kMaxDistance);
  q.radius = radius;
  q.layerMask = mask;
  q.hitTriggers = HitsTriggers(triggers);
  return true;
}

// Walks one of the broadphase's trees along a ray, nearer child first,
// calling `visit(object)` for each leaf the (grown) ray reaches within
// `limit`. `visit` returns the new limit, so a nearest query stops looking
// past the nearest hit so far; Bullet's own walk cannot.
template <class Visit>
void WalkRay(const btDbvtNode* root, const btVector3& origin, const btVector3& inverse, btScalar grow, btScalar& limit,
             Visit&& visit) {
  // An empty tree has a null root.
  if (!root) return;
  constexpr int kStack = 128;
  const btDbvtNode* stack[kStack];
  int depth = 0;
  stack[depth++] = root;
  // Per axis, the face met first and the face left last depend only on the
  // direction's sign.
  btScalar o[3], inv[3];
  // Choosing faces by sign once per walk saves swapping entry and exit distances for each node.
  bool flip[3];
  for (int i = 0; i < 3; ++i) {
    o[i] = origin[i];
    inv[i] = inverse[i];
    flip[i] = inverse[i] < 0;
  }
  // Intersects the ray with the box's three slabs and gives the entry distance in `t`. For a box
  // from 4 to 6 on x, grow 1, origin 0 and direction +x, the slab spans 3 to 7: a limit of 10
  // accepts it with t = 3, while a limit of 2 gives lo 3 > hi 2 and rejects it. Starting `lo` at 0
  // drops boxes behind the origin and gives t = 0 when starting inside.
  auto enter = [&](const btDbvtNode* node, btScalar& t) {
    const btVector3& mn = node->volume.Mins();
    const btVector3& mx = node->volume.Maxs();
    btScalar lo = 0, hi = limit;
    for (int i = 0; i < 3; ++i) {
      btScalar first = flip[i] ? mx[i] + grow : mn[i] - grow;
      btScalar last = flip[i] ? mn[i] - grow : mx[i] + grow;
      lo = std::max(lo, (first - o[i]) * inv[i]);
      hi = std::min(hi, (last - o[i]) * inv[i]);
    }
    t = lo;
    return lo <= hi;
  };
  btScalar t;
  // Nodes are tested before they are pushed, so the root needs its own test here.
  if (!enter(root, t)) return;
  while (depth > 0) {
    const btDbvtNode* node = stack[--depth];
    if (node->isleaf()) {
      // Re-check: the limit may have shrunk since it was pushed.
      if (enter(node, t)) limit = visit(static_cast<const btCollisionObject*>(
                              static_cast<const btBroadphaseProxy*>(node->data)->m_clientObject));
      continue;
    }
    btScalar t0, t1;
    // Children are tested against the current limit, so a subtree pushed before a hit was found is
    // still pruned when it is opened.
    bool hit0 = enter(node->childs[0], t0), hit1 = enter(node->childs[1], t1);
    // Only pushing two children makes the stack grow, since a single child takes the place of the
    // node just popped. The recursive call shares `limit` by reference, so its hits also shorten
    // the rest of this walk.
    if (hit0 && hit1 && depth + 2 > kStack) {
      // Deeper than any sane tree: finish this branch on its own.
      WalkRay(node->childs[1], origin, inverse, grow, limit, visit);
      hit1 = false;
    }
    if (hit0 && hit1) {
      bool firstNear = t0 <= t1;
      // The farther child goes in first so that the nearer one is popped next and can shrink the
      // limit before the farther one is opened.
      stack[depth++] = node->childs[firstNear ? 1 : 0];
      stack[depth++] = node->childs[firstNear ? 0 : 1];
    } else if (hit0 || hit1) {
      stack[depth++] = node->childs[hit0 ? 0 : 1];
    }
  }
}

// The squared distance from a point to a box; zero inside it.
btScalar DistanceSquared(const btDbvtVolume& box, const btVector3& p) {
  // Sums the squared overshoot per axis. For a box from 0 to 2 on each axis and the point (5, 1,
  // -1), that is 9 + 0 + 1 = 10.
  btScalar d = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar below = box.Mins()[i] - p[i], above = p[i] - box.Maxs()[i];
    const btScalar out = std::max({below, above, btScalar(0)});
    d += out * out;
  }
  return d;
}

// Walks one of the broadphase's trees, calling `visit(object)` for each leaf
// whose box comes within `radius` of `centre`. A shape lies inside its box,
// so a leaf whose box stays farther off cannot touch the sphere; skipping it
// here spares reading its colliders. Unlike Bullet's own box test this walk
// allocates nothing.
template <class Visit>
void WalkSphere(const btDbvtNode* root, const btVector3& centre, btScalar radius, Visit&& visit) {
  if (!root) return;
  constexpr int kStack = 128;
  const btDbvtNode* stack[kStack];
  int depth = 0;
  stack[depth++] = root;
  // Comparing squares avoids a square root per node.
  const btScalar reach = radius * radius;
  while (depth > 0) {
    const btDbvtNode* node = stack[--depth];
    // Inner nodes are culled too, since a parent's box encloses its children. A box exactly at the
    // radius is kept, matching the inclusive test in OverlapsCollider.
    if (DistanceSquared(node->volume, centre) > reach) continue;
    if (node->isleaf()) {
      visit(static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(node->data)->m_clientObject));
      continue;
    }
    if (depth + 2 > kStack) {
      // Deeper than any sane tree: finish this branch on its own.
      WalkSphere(node->childs[1], centre, radius, visit);
      stack[depth++] = node->childs[0];
      continue;
    }
    stack[depth++] = node->childs[0];
    stack[depth++] = node->childs[1];
  }
}

}  // namespace

// --- the world's side ------------------------------------------------------------

template <class Sink>
void PhysicsWorld::Cast(const CastQuery& q, Sink&& sink) {
  Flush();
  // Without a core the sink is never called, and callers see that as no hits.
  if (!core_) return;
  btVector3 inverse;
  // A true division by zero would give infinity, and infinity times 0 is NaN when the origin lies
  // on a box face. The large finite value gives 0 there, and still pushes the entry distance out
  // of reach when the origin is outside the slab.
  for (int i = 0; i < 3; ++i) inverse[i] = q.direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / q.direction[i];
  btScalar limit = q.maxDistance;
  // The exact tests read the shortened distance from this copy, while the tree walk reads `limit`;
  // `visit` returns the copy's value to keep the two in step. Both outlive the first tree, so a
  // hit there also narrows the second.
  CastQuery shrinking = q;
  auto visit = [&](const btCollisionObject* o) {
    ForEachCollider(o, [&](Collider* c) {
      RaycastHit hit;
      // One collision object can carry several colliders, so body, layer and trigger are checked
      // for each. The exact cast comes last because it costs the most.
      if ((!q.ignoreBody || BodyOf(*c) != q.ignoreBody) && Accepts(*c, q.layerMask, q.hitTriggers) &&
          CastCollider(*c, shrinking, hit))
        shrinking.maxDistance = std::min(shrinking.maxDistance, sink(hit));
    });
    return shrinking.maxDistance;
  };
  // The cast is unchecked: the world must have been built with a btDbvtBroadphase.
  auto* broadphase = static_cast<btDbvtBroadphase*>(dynamicsWorld()->getBroadphase());
  for (int tree = 0; tree < 2; ++tree)
    if (TreeLayers(tree) & q.layerMask)
      WalkRay(broadphase->m_sets[tree].m_root, q.origin, inverse, q.radius, limit, visit);
}

// Returns a bit mask of the layers found in one tree, 0 for moving and 1 for fixed proxies, so a
// query can skip a whole tree.
uint32_t PhysicsWorld::TreeLayers(int tree) {
  // The counter only reveals layer changes. Anything else that alters which collider sits in which
  // tree has to clear `treeLayersKnown_`, or a query may skip a tree that holds a match.
  if (!treeLayersKnown_ || treeLayerChanges_ != GameObject::LayerChanges()) {
    treeLayers_[0] = treeLayers_[1] = 0;
    for (Collider* c : colliders_) {
      const auto& s = *c->state_;
      const btCollisionObject* o = s.object ? s.object.get() : (s.body ? s.body->State().body.get() : nullptr);
      // Objects without a broadphase handle are in neither tree, so a walk could not reach them.
      if (!o || !o->getBroadphaseHandle()) continue;
      // The broadphase marks the proxies of its tree of colliders that stay put with the last stage.
      const bool fixed = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->stage == btDbvtBroadphase::STAGECOUNT;
      const int layer = c->gameObject()->layer();
      // The unsigned comparison rejects negative layers as well as those above 31, for which the
      // shift would be undefined. Layers 0 and 5 together give 1 | 32 = 33.
      if (unsigned(layer) < 32) treeLayers_[fixed ? 1 : 0] |= 1u << layer;
    }
    treeLayersKnown_ = true;
    treeLayerChanges_ = GameObject::LayerChanges();
  }
  return treeLayers_[tree];
}

// Hands each match to `sink` in tree order. The tests run from cheap to costly, and a null
// `filter` keeps everything.
template <class Sink>
void PhysicsWorld::Overlap(const btVector3& centre, btScalar radius, uint32_t mask, bool hitTriggers,
                           const OverlapFilter* filter, Sink&& sink) {
  Flush();
  if (!core_) return;
  auto visit = [&](const btCollisionObject* o) {
    ForEachCollider(o, [&](Collider* c) {
      if (Accepts(*c, mask, hitTriggers) && (!filter || filter->Keep(*c)) && OverlapsCollider(*c, centre, radius))
        sink(c);
    });
  };
  auto* broadphase = static_cast<btDbvtBroadphase*>(dynamicsWorld()->getBroadphase());
  for (int tree = 0; tree < 2; ++tree)
    if (TreeLayers(tree) & mask) WalkSphere(broadphase->m_sets[tree].m_root, centre, radius, visit);
}

bool PhysicsWorld::CastNearest(const CastQuery& q, RaycastHit& hit) {
  bool found = false;
  // Returning the best distance so far makes it the new limit. `hit` is written only when
  // something is found, so a miss leaves the caller's value alone.
  Cast(q, [&](const RaycastHit& h) {
    if (!found || Nearer(h, hit)) hit = h;
    found = true;
    return hit.distance;
  });
  return found;
}

bool PhysicsWorld::Accepts(const Collider& c, uint32_t mask, bool hitTriggers) const {
  int layer = c.gameObject()->layer();
  // The range check must come before the shift. A mask of 5 accepts layers 0 and 2.
  return unsigned(layer) < 32 && ((mask >> layer) & 1u) && (hitTriggers || !c.isTrigger());
}

// Gives the shape's world pose. A collider without its own collision object must have a body,
// which is used unchecked here.
btTransform PhysicsWorld::ShapeFrame(const Collider& c) const {
  const auto& s = *c.state_;
  if (s.object) return s.object->getWorldTransform();
  // `inBody` is applied first, then the body's pose: an unrotated body at x = 10 with an offset of
  // 2 puts the shape at x = 12.
  return s.body->State().body->getWorldTransform() * s.inBody;
}

namespace {

// Bullet's own narrow phase, for hulls.
bool CastConvex(btCollisionObject& owner, const btConvexShape& shape, const btTransform& frame,
                const CastQuery& q, btScalar& distance, btVector3& normal) {
  btGjkEpaSolver2::sResults inside;
  // Rejects a start that is inside or touching. With radius 0 this covers points inside the hull
  // or on its surface.
  if (btGjkEpaSolver2::SignedDistance(q.origin, 0, &shape, frame, inside) <= q.radius) return false;
  btTransform from(btQuaternion::getIdentity(), q.origin);
  // Points and spheres look the same however they are turned, so the sweep needs no rotation.
  btTransform to(btQuaternion::getIdentity(), q.origin + q.direction * q.maxDistance);
  btScalar fraction;
  if (q.radius <= 0) {
    btCollisionWorld::ClosestRayResultCallback result(from.getOrigin(), to.getOrigin());
    // `frame` is passed separately from `owner` because the shape may sit at an offset within its
    // body.
    btCollisionWorld::rayTestSingle(from, to, &owner, &shape, frame, result);
    if (!result.hasHit()) return false;
    fraction = result.m_closestHitFraction;
    normal = result.m_hitNormalWorld;
  } else {
    btSphereShape sphere(q.radius);
    btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
    btCollisionWorld::objectQuerySingle(&sphere, from, to, &owner, &shape, frame, result, 0);
    if (!result.hasHit()) return false;
    fraction = result.m_closestHitFraction;
    normal = result.m_hitNormalWorld;
  }
  // The direction has unit length, so a fraction of 0.25 over a distance of 40 means 10 units.
  distance = fraction * q.maxDistance;
  normal.safeNormalize();
  return true;
}

}  // namespace

// Fills `hit` only on success. Hulls go through Bullet in world space; other shapes are solved in
// their own local space.
bool PhysicsWorld::CastCollider(Collider& c, const CastQuery& q, RaycastHit& hit) const {
  const auto& s = *c.state_;
  btTransform frame = ShapeFrame(c);
  btScalar distance;
  btVector3 normal;
  if (s.geometry.kind == ShapeMath::Kind::Convex) {
    btCollisionObject& owner = s.object ? *s.object : *s.body->State().body;
    if (!CastConvex(owner, static_cast<const btConvexShape&>(*s.shape), frame, q, distance, normal)) return false;
  } else {
    const btMatrix3x3& basis = frame.getBasis();
    btVector3 localNormal;
    // A vector times the basis applies the inverse rotation, which takes the direction into local
    // space. The frame only rotates and moves, so the distance needs no conversion back.
    if (!ShapeMath::Cast(s.geometry, frame.invXform(q.origin), q.direction * basis, q.maxDistance, q.radius, distance,
                         localNormal))
      return false;
    normal = basis * localNormal;
  }
  hit.distance = float(distance);
  hit.normal = FromBt(normal);
  // `distance` places the sphere's centre, so the contact lies one radius further in, against the
  // normal. From 0 along +x with distance 4, radius 1 and normal -x, the point is at 4 + 1 = 5.
  // For a ray the last term vanishes.
  hit.point = FromBt(q.origin + q.direction * distance - normal * q.radius);
  hit.collider = &c;
  hit.rigidbody = s.body;
  hit.transform = s.body ? s.body->transform() : c.transform();
  return true;
}

// A point inside a hull comes back unchanged, as does any point when there is no shape or core.
Vector3 PhysicsWorld::ClosestPointOn(const Collider& c, Vector3 point) const {
  const auto& s = *c.state_;
  if (!s.shape || !core_) return point;
  btTransform frame = ShapeFrame(c);
  btVector3 p = ToBt(point);
  if (s.geometry.kind != ShapeMath::Kind::Convex) return FromBt(frame * ShapeMath::ClosestPoint(s.geometry, frame.invXform(p)));
  btGjkEpaSolver2::sResults result;
  if (btGjkEpaSolver2::SignedDistance(p, 0, static_cast<const btConvexShape*>(s.shape.get()), frame, result) <= 0)
    return point;
  // The first witness is the point on the hull, already in world space.
  return FromBt(result.witnesses[0]);
}

// A centre inside a hull is its own closest point, giving distance 0 and so an overlap. Touching
// counts: a closest point 3 away with radius 3 compares 9 <= 9.
bool PhysicsWorld::OverlapsCollider(const Collider& c, const btVector3& centre, btScalar radius) const {
  return (ToBt(ClosestPointOn(c, FromBt(centre))) - centre).length2() <= radius * radius;
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
  const auto& s = *c.state_;
  if (!s.shape || !core_) return {};
  btVector3 lo, hi;
  s.shape->getAabb(ShapeFrame(c), lo, hi);
  // Passes the midpoint and half the span: corners (0, 0, 0) and (4, 2, 2) give (2, 1, 1) and (2,
  // 1, 1).
  return {FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

// --- Physics ------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, Mask layerMask, Triggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, Mask layerMask,
                      Triggers triggers) {
  CastQuery q;
  // A rejected query stops at the `&&`, so the world is not asked and `hit` keeps its old
  // contents.
  return MakeQuery(origin, direction, maxDistance, 0, layerMask, triggers, q) &&
         PhysicsWorld::Get().CastNearest(q, hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, Mask layerMask, Triggers triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, Mask layerMask, Triggers triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, Mask layerMask, Triggers triggers) {
  return SphereCastAll(ray, 0, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, Mask layerMask,
                             Triggers triggers) {
  CastQuery q;
  if (!MakeQuery(ray.origin, ray.direction, maxDistance, 0, layerMask, triggers, q)) return 0;
  int count = 0;
  // With two slots holding 3 and 8 the limit is 8; a hit at 5 replaces the 8 and the limit drops
  // to 5. An empty span never shortens the search and yields 0.
  PhysicsWorld::Get().Cast(q, [&](const RaycastHit& h) {
    KeepBest(results, count, h, Nearer);
    // Once the buffer is full only nearer hits matter.
    return count == int(results.size()) && count > 0 ? results[size_t(count - 1)].distance : Physics::kMaxDistance;
  });
  return count;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         Mask layerMask, Triggers triggers) {
  CastQuery q;
  return MakeQuery(origin, direction, maxDistance, radius, layerMask, triggers, q) &&
         PhysicsWorld::Get().CastNearest(q, hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, Mask layerMask,
                         Triggers triggers) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, Mask layerMask,
                                               Triggers triggers) {
  std::vector<RaycastHit> hits;
  CastQuery q;
  if (!MakeQuery(ray.origin, ray.direction, maxDistance, radius, layerMask, triggers, q)) return hits;
  // Returning the largest distance leaves the limit as it was, so farther hits are still
  // collected.
  PhysicsWorld::Get().Cast(q, [&](const RaycastHit& h) {
    hits.push_back(h);
    return Physics::kMaxDistance;
  });
  std::sort(hits.begin(), hits.end(), Nearer);
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, Mask layerMask, Triggers triggers) {
  std::vector<Collider*> found;
  // Must be checked before the walk, which squares the radius: -2 would otherwise act like 2. The
  // negated form also catches NaN.
  if (!(radius >= 0)) return found;
  PhysicsWorld::Get().Overlap(ToBt(position), radius, layerMask, HitsTriggers(triggers), nullptr,
                              [&](Collider* c) { found.push_back(c); });
  std::sort(found.begin(), found.end(), Older);
  return found;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, Mask layerMask,
                                   Triggers triggers) {
  int count = 0;
  if (!(radius >= 0)) return 0;
  // The walk covers the whole sphere even with a full buffer, because an older collider may turn
  // up later and push out a younger one.
  PhysicsWorld::Get().Overlap(ToBt(position), radius, layerMask, HitsTriggers(triggers), nullptr,
                              [&](Collider* c) { KeepBest(results, count, c, Older); });
  return count;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   const OverlapFilter& filter, Mask layerMask, Triggers triggers) {
  int count = 0;
  if (!(radius >= 0)) return 0;
  PhysicsWorld::Get().Overlap(ToBt(position), radius, layerMask, HitsTriggers(triggers), &filter,
                              [&](Collider* c) { KeepBest(results, count, c, Older); });
  return count;
}

bool Physics::CheckSphere(Vector3 position, float radius, Mask layerMask, Triggers triggers) {
  bool any = false;
  if (!(radius >= 0)) return false;
  // Overlap ignores what its sink returns, so the walk carries on after the first match.
  PhysicsWorld::Get().Overlap(ToBt(position), radius, layerMask, HitsTriggers(triggers), nullptr,
                              [&](Collider*) { any = true; });
  return any;
}

Vector3 Physics::ClosestPoint(Vector3 point, const Collider* collider) {
  // A null collider gives back the point itself.
  return collider ? collider->ClosestPoint(point) : point;
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace Engine
