#include "platform/physics/shape_math.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Engine::ShapeMath {

namespace {

constexpr btScalar kPi = btScalar(3.14159265358979);

// Entry of a ray into a sphere at the origin; the origin is outside it.
bool RaySphere(const btVector3& o, const btVector3& d, btScalar r, btScalar& t) {
  btScalar b = o.dot(d);
  btScalar c = o.length2() - r * r;
  if (b > 0) return false;  // heading away
  btScalar disc = b * b - c;
  if (disc < 0) return false;
  t = std::max(btScalar(0), -b - std::sqrt(disc));
  return true;
}

// Entry into a capsule centred at the origin; the origin is outside it.
bool RayCapsule(const btVector3& o, const btVector3& d, int axis, btScalar h, btScalar r, btScalar& t,
                btVector3& n) {
  btVector3 op = o, dp = d;
  op[axis] = 0;
  dp[axis] = 0;
  btScalar a = dp.length2();
  if (a > btScalar(1e-12)) {
    btScalar b = op.dot(dp), c = op.length2() - r * r;
    btScalar disc = b * b - a * c;
    if (c > 0 && disc >= 0) {
      btScalar ts = (-b - std::sqrt(disc)) / a;
      btScalar along = o[axis] + d[axis] * ts;
      // The caps lie inside the infinite cylinder, so a side entry comes first.
      if (ts >= 0 && std::fabs(along) <= h) {
        t = ts;
        n = (op + dp * ts) / r;
        return true;
      }
    }
  }
  bool hit = false;
  for (btScalar side : {-h, h}) {
    btVector3 c(0, 0, 0);
    c[axis] = side;
    btScalar tc;
    if (RaySphere(o - c, d, r, tc) && (!hit || tc < t)) {
      hit = true;
      t = tc;
      n = (o + d * tc - c) / r;
    }
  }
  return hit;
}

// Entry into an axis-aligned box, with the axis and sign of the face entered.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar& t, int& faceAxis,
            btScalar& faceSign) {
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  faceAxis = 0;
  faceSign = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    btScalar inv = 1 / d[i];
    btScalar t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
    btScalar sign = -1;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > enter) {
      enter = t1;
      faceAxis = i;
      faceSign = sign;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  if (exit < 0) return false;
  t = std::max(btScalar(0), enter);
  return true;
}

// A sphere swept against a box: the box grown by the radius with rounded
// edges and corners. Where the grown box's face is not flat, the edge
// capsules decide.
bool SweepBox(const Geometry& g, const btVector3& o, const btVector3& d, btScalar r, btScalar& t, btVector3& n) {
  const btVector3& h = g.halfExtents;
  int faceAxis;
  btScalar faceSign;
  if (!RayBox(o, d, h + btVector3(r, r, r), t, faceAxis, faceSign)) return false;
  if (r <= 0) {
    n = btVector3(0, 0, 0);
    n[faceAxis] = faceSign;
    return true;
  }
  btVector3 p = o + d * t;
  int outside = 0;
  btVector3 corner;
  for (int i = 0; i < 3; ++i) {
    corner[i] = p[i] < 0 ? -h[i] : h[i];
    if (std::fabs(p[i]) > h[i]) ++outside;
  }
  if (outside >= 2) {
    bool hit = false;
    for (int axis = 0; axis < 3; ++axis) {
      // Edges along `axis` through the region's corner; in an edge region
      // only the one along the inside axis can be met.
      if (outside == 2 && std::fabs(p[axis]) > h[axis]) continue;
      btVector3 mid = corner;
      mid[axis] = 0;
      btScalar te;
      btVector3 ne;
      if (RayCapsule(o - mid, d, axis, h[axis], r, te, ne) && (!hit || te < t)) {
        hit = true;
        t = te;
        n = ne;
      }
    }
    return hit;
  }
  btVector3 centre = o + d * t;
  n = (centre - ClosestPoint(g, centre)).normalized();
  return true;
}

}  // namespace

btVector3 ClosestPoint(const Geometry& g, const btVector3& p) {
  switch (g.kind) {
    case Kind::Box: {
      const btVector3& h = g.halfExtents;
      return {btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z())};
    }
    case Kind::Sphere: {
      btScalar len = p.length();
      return len <= g.radius ? p : p * (g.radius / len);
    }
    case Kind::Capsule: {
      btVector3 q(0, 0, 0);
      q[g.axis] = btClamped(p[g.axis], -g.halfHeight, g.halfHeight);
      btVector3 v = p - q;
      btScalar len = v.length();
      return len <= g.radius ? p : q + v * (g.radius / len);
    }
    case Kind::Convex:
      break;
  }
  return p;
}

bool Cast(const Geometry& g, const btVector3& origin, const btVector3& direction, btScalar maxDistance,
          btScalar inflate, btScalar& distance, btVector3& normal) {
  if ((origin - ClosestPoint(g, origin)).length2() <= inflate * inflate) return false;
  btScalar t = 0;
  bool hit = false;
  switch (g.kind) {
    case Kind::Box:
      hit = SweepBox(g, origin, direction, inflate, t, normal);
      break;
    case Kind::Sphere:
      hit = RaySphere(origin, direction, g.radius + inflate, t);
      if (hit) normal = (origin + direction * t) / (g.radius + inflate);
      break;
    case Kind::Capsule:
      hit = RayCapsule(origin, direction, g.axis, g.halfHeight, g.radius + inflate, t, normal);
      break;
    case Kind::Convex:
      break;
  }
  if (!hit || t > maxDistance) return false;
  distance = t;
  return true;
}

btScalar Volume(const Geometry& g) {
  switch (g.kind) {
    case Kind::Box:
      return 8 * g.halfExtents.x() * g.halfExtents.y() * g.halfExtents.z();
    case Kind::Sphere:
      return 4 * kPi * g.radius * g.radius * g.radius / 3;
    case Kind::Capsule:
      return kPi * g.radius * g.radius * (2 * g.halfHeight + 4 * g.radius / 3);
    case Kind::Convex:
      break;
  }
  return 0;
}

}  // namespace Engine::ShapeMath
