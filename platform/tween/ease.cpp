/*
 * Turns linear progress into eased progress. Evaluate settles both ends itself and passes only
 * values strictly between 0 and 1 to Curve, which picks the formula. Most "out" curves are the
 * "in" curve flipped, 1 - in(1 - t), and most in-out ones go through InOut; Back and Elastic have
 * in-out formulas of their own. Nothing here keeps state.
 */
#include "platform/tween/tween.h"

#include <cmath>

namespace Tween {

namespace {
using Engine::Mathf::PI;
constexpr float kBack = 1.70158f;
// Larger than kBack because the in-out halves are scaled by 0.5, which would otherwise shrink the
// overshoot.
constexpr float kBackInOut = kBack * 1.525f;
// Multiplies 10t, so one swing lasts 0.3 of the tween; kElasticInOut multiplies 20t, giving 0.225.
constexpr float kElastic = 2.0f * PI / 3.0f;
constexpr float kElasticInOut = 2.0f * PI / 4.5f;

// Four parabolas, each bounce a quarter the height of the one before.
float OutBounce(float t) {
  // n equals d * d, so the first parabola reaches exactly 1 at t = 1/d. The later arcs also meet
  // at 1: at t = 2/d the third gives 0.0625 + 0.9375.
  constexpr float n = 7.5625f, d = 2.75f;
  auto arc = [&](float centre, float top) { return n * (t - centre / d) * (t - centre / d) + top; };
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) return arc(1.5f, 0.75f);
  if (t < 2.5f / d) return arc(2.25f, 0.9375f);
  return arc(2.625f, 0.984375f);
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Mirrors an "in" curve into an in-out one.
template <class F>
float InOut(F in, float t) {
  // Needs in(1) = 1 for the halves to meet at 0.5. With x * x, t = 0.75 gives 1 - 0.25 * 0.5 =
  // 0.875.
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float InPow(float t, int n) { return std::pow(t, float(n)); }
float OutPow(float t, int n) { return 1.0f - std::pow(1.0f - t, float(n)); }

// The power alone would give 2^-10, about 0.001, at 0.
float InExpo(float t) { return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
// Negative until t is about 0.63, which is the pull back before the move.
float InBack(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }

float InElastic(float t) {
  if (t == 0.0f || t == 1.0f) return t;
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
}
float OutElastic(float t) {
  if (t == 0.0f || t == 1.0f) return t;
  return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
}
float InOutElastic(float t) {
  if (t == 0.0f || t == 1.0f) return t;
  // At t = 0.5 the sine is -1, so both branches give 0.5 there.
  float s = std::sin((20.0f * t - 11.125f) * kElasticInOut);
  if (t < 0.5f) return -(std::pow(2.0f, 20.0f * t - 10.0f) * s) * 0.5f;
  return std::pow(2.0f, -20.0f * t + 10.0f) * s * 0.5f + 1.0f;
}
float InOutBack(float t) {
  if (t < 0.5f) return (2.0f * t) * (2.0f * t) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut) * 0.5f;
  float u = 2.0f * t - 2.0f;
  return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
}

float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::OutSine: return std::sin(t * PI * 0.5f);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return InOut([](float x) { return x * x; }, t);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOut([](float x) { return InPow(x, 3); }, t);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOut([](float x) { return InPow(x, 4); }, t);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOut([](float x) { return InPow(x, 5); }, t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return 1.0f - InExpo(1.0f - t);
    case Ease::InOutExpo: return InOut(InExpo, t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return 1.0f - InCirc(1.0f - t);
    case Ease::InOutCirc: return InOut(InCirc, t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return 1.0f - InBack(1.0f - t);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(InBounce, t);
  }
  // Reached only by a value outside the enum, which then plays as linear.
  return t;
}
}  // namespace

// The negated test below also sends NaN to 0.
float Evaluate(Ease ease, float t) {
  // The ends are pinned so every tween lands exactly on its end value,
  // whatever rounding a curve's formula has at 1.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t);
}

}  // namespace Tween
