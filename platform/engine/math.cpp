/*
 * Computes the rotations, matrices, damping and simple plane and box tests of the engine's math
 * types. Matrices act on column vectors from the left, with translation in the last column. Angles
 * are passed in and returned as degrees and turned into radians around the trigonometric calls.
 * Several quaternion functions renormalise their result so that rounding errors do not build up,
 * and inputs without a direction mostly fall back to identity or zero.
 */
#include "platform/engine/math.h"

namespace Engine {

namespace Mathf {
// Pass the same `velocity` variable on each step: it carries the spring's speed from one call to
// the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  // Critically damped spring, integrated with the usual rational approximation of exp.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // With smoothTime 0.5 and deltaTime 0.1, omega is 4, x is 0.4 and e is about 0.670, close to
  // exp(-0.4).
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limits the pull of a distant target: with maxSpeed 10 and smoothTime 0.5, one 20 away is
  // treated as 5 away, on the same side.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
  // The target is restated relative to `current`, so the result runs on from `current` and is not
  // wrapped into one turn here.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}
}  // namespace Mathf

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
  Vector2 d = target - current;
  float dist = d.magnitude();
  // A target within reach is returned exactly, so repeated steps end on it without jitter. From
  // (0, 0) to (3, 4) with maxDistance 2 the distance is 5 and the result is (1.2, 1.6).
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + d / dist * maxDistance;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + d / dist * maxDistance;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  // Comparing squares leaves the square root to vectors that need shortening.
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sq = Dot(onNormal, onNormal);
  if (sq < Mathf::Epsilon) return zero();
  // Dividing by the squared length allows an onNormal of other than unit length: (3, 4, 0) on (2,
  // 0, 0) gives 2 * 6 / 4, so (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float unsignedAngle = Angle(from, to);
  // The sign tells whether the turn runs with or against `axis`: from X to Y is +90 around Z and
  // -90 around -Z.
  float s = Mathf::Sign(Dot(axis, Cross(from, to)));
  return unsignedAngle * s;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // q = qy * qx * qz: Z is applied first, then X, then Y.
  float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f, hz = zDeg * Mathf::Deg2Rad * 0.5f;
  // A quaternion holds the sine and cosine of half the angle: 90 degrees about X gives x and w of
  // about 0.707.
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float h = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {
// The axes must be perpendicular unit vectors that form a rotation without mirroring.
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
  // Columns of the rotation matrix are the rotated axes.
  float m00 = x.x, m01 = y.x, m02 = z.x;
  float m10 = x.y, m11 = y.y, m12 = z.y;
  float m20 = x.z, m21 = y.z, m22 = z.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch finds a component that is not near zero and divides by s, four times that
  // component. A half turn about X has the diagonal 1, -1, -1: its trace is -1 and w is 0, so the
  // second branch is taken, with s = 4 and x = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 z = forward.normalized();
  if (z.sqrMagnitude() == 0.0f) return identity();
  Vector3 x = Vector3::Cross(up, z);
  // `up` is parallel to `forward` or zero, so it cannot fix the roll; the shortest turn from world
  // forward is used instead.
  if (x.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), z);
  x = x.normalized();
  // Already of unit length, since z and x are perpendicular unit vectors. The result is `up`
  // tilted square to `forward`.
  Vector3 y = Vector3::Cross(z, x);
  return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  // Turns below about 0.08 degrees count as none.
  if (d >= 1.0f - 1e-6f) return identity();
  // For opposite vectors both the cross product and 1 + d approach zero, so the general formula
  // below would have no usable axis.
  if (d <= -1.0f + 1e-6f) {
    // Opposite: turn half a circle around any axis perpendicular to `from`.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // The first cross product vanishes when `from` lies along X.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle). These are the half-angle sine
  // and cosine times one common factor, which normalising removes, so no trigonometric call is
  // needed.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n == 0.0f) return identity();
  // Dividing the conjugate by the squared length inverts a quaternion that is not of unit length
  // too: length 2 gives length 0.5.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float n = std::sqrt(Dot(q, q));
  if (n < Mathf::Epsilon) return identity();
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// `t` outside 0 to 1 carries on past the ends along the same arc.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {  // take the short way
    // Negating all four components keeps the same rotation but makes the dot product positive.
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // For nearly equal rotations the sine below approaches zero and the division loses precision; a
  // normalised straight blend is almost the same over so small an arc.
  if (cosTheta > 0.9995f) {
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  }
  float theta = std::acos(cosTheta);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Follows the same path as Slerp but not at an even speed: it runs faster in the middle of wide
// turns.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q, the same rotation, zero degrees apart.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // The angle between quaternions is half the rotation's, hence the doubling. Differences below
  // about 0.16 degrees are reported as exactly 0.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and snaps to `to` once Angle's cutoff is reached.
  if (angle == 0.0f) return to;
  // At 90 degrees apart with maxDegrees 30, t is 1/3. A negative maxDegrees turns away from `to`.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(u x v) + 2u x (u x v), u the vector part.
  Vector3 u{x, y, z};
  // The formula holds for a unit quaternion; another length would distort the vector.
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = Normalize(*this);
  // Matrix entries of R = Ry * Rx * Rz.
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  // In this order of rotations m12 is -sin(x). The clamp keeps rounding from taking asin out of
  // its range.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  if (std::fabs(sx) < 0.9999f) {
    // Both arguments carry the factor cos(x), which is positive here and so cancels in atan2; the
    // same holds for Z.
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {  // looking straight up or down: fold Z into Y
    // Y and Z now turn about the same axis, so just their combined angle can be recovered.
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  auto wrap = [](float rad) {
    float d = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
    // Rounding can bring a tiny negative angle up to 360 itself; this keeps results below it.
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

// Scale is applied first, then rotation, then translation, so each column is a rotated axis times
// its scale.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Quaternion q = Quaternion::Normalize(r);
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 out;
  out.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  out.m[0][1] = 2 * (xy - wz) * s.y;
  out.m[0][2] = 2 * (xz + wy) * s.z;
  out.m[1][0] = 2 * (xy + wz) * s.x;
  out.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  out.m[1][2] = 2 * (yz - wx) * s.z;
  out.m[2][0] = 2 * (xz - wy) * s.x;
  out.m[2][1] = 2 * (yz + wx) * s.y;
  out.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  out.m[0][3] = t.x;
  out.m[1][3] = t.y;
  out.m[2][3] = t.z;
  return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  Matrix4x4 out;
  float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  out.m[0][0] = f / aspect;
  out.m[1][1] = f;
  // The view looks along -Z, and depth runs from -1 at zNear to 1 at zFar. With 1 and 3 the two
  // entries are -2 and -3: z = -1 gives (2 - 3) / 1 = -1 and z = -3 gives (6 - 3) / 3 = 1.
  out.m[2][2] = (zFar + zNear) / (zNear - zFar);
  out.m[2][3] = 2.0f * zFar * zNear / (zNear - zFar);
  // Makes w equal to -z, the distance in front of the camera, which the later division uses to
  // shrink far things.
  out.m[3][2] = -1.0f;
  out.m[3][3] = 0.0f;
  return out;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 out;
  out.m[0][0] = 2.0f / (right - left);
  out.m[1][1] = 2.0f / (top - bottom);
  out.m[2][2] = -2.0f / (zFar - zNear);
  out.m[0][3] = -(right + left) / (right - left);
  out.m[1][3] = -(top + bottom) / (top - bottom);
  out.m[2][3] = -(zFar + zNear) / (zFar - zNear);
  return out;
}

// The product applies `o` first and this matrix second.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[r][k] * o.m[k][c];
      out.m[r][c] = sum;
    }
  return out;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
          m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
}

// Skips the bottom row, so it suits matrices like those from TRS but not Perspective, which needs
// MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
  // A w of zero has no finite projection; the point is then left undivided.
  float w = r.w != 0.0f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

// Leaves out translation, as fits directions and offsets.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m[c][r];
  return out;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting; a singular matrix gives zeros.
  float a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m[r][c];
      // The right half starts as identity; the row steps that turn the left half into identity
      // turn this half into the inverse.
      a[r][c + 4] = r == c ? 1.0f : 0.0f;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-12f) {
      Matrix4x4 zero;
      for (auto& row : zero.m)
        for (float& v : row) v = 0.0f;
      return zero;
    }
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
    float inv = 1.0f / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Saved first, because the loop overwrites a[r][col].
      float f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = a[r][c + 4];
  return out;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float vdot = Vector3::Dot(ray.direction, normal);
  // The plane is where dot(normal, p) + distance is 0. With normal (0, 1, 0), distance 0 and a ray
  // from (0, 5, 0) along (0, -1, 0), ndot is -5, vdot is -1 and enter is 5.
  float ndot = -Vector3::Dot(ray.origin, normal) - distance;
  if (std::fabs(vdot) < 1e-7f) {
    enter = 0.0f;
    return false;
  }
  enter = ndot / vdot;
  // A plane behind the origin, or one the ray starts on, is no hit, though `enter` is still set.
  return enter > 0.0f;
}

void Bounds::Encapsulate(Vector3 p) {
  // Works on the corners, then converts back: a box from -1 to 1 that takes in x = 3 gets center 1
  // and extents 2 on that axis.
  Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(Vector3 p) const {
  // Points on the faces count as inside.
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

}  // namespace Engine
