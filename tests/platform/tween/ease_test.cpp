/*
 * Checks the easing curves as plain functions of time, without running a tween. One table pins
 * chosen curves to hand-derived values at interior points, a sweep over the enum checks both ends
 * of each curve, and a last test feeds times outside 0 to 1.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Tween::Ease;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

const float kPi = 3.14159265358979f;

// In-out values follow from the one-sided curves: InOutQuad at 0.25 is half of InQuad at 0.5,
// 0.125, and at 0.75 it is 1 - 0.125. InBounce at 0.5 is 1 - 0.765625.
const EaseCase kKnownPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4.0f)},
    {Ease::OutSine, 0.5f, std::sin(kPi / 4.0f)},
    {Ease::InOutSine, 0.25f, (1.0f - std::cos(kPi / 4.0f)) / 2.0f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.25f, (1.0f - std::sqrt(0.75f)) / 2.0f},
    // Back with the overshoot constant 1.70158 (1.70158 * 1.525 in-out).
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(TweenEase, KnownPoints) {
  for (const EaseCase& c : kKnownPoints) {
    SCOPED_TRACE(testing::Message() << "ease " << int(c.ease) << " at " << c.t);
    EXPECT_NEAR(Tween::Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  // Relies on the enumerators being contiguous; an ease placed after InOutBounce would not be
  // swept.
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(testing::Message() << "ease " << e);
    EXPECT_EQ(Tween::Evaluate(Ease(e), 0.0f), 0.0f);
    EXPECT_EQ(Tween::Evaluate(Ease(e), 1.0f), 1.0f);
    // Just inside the ends the curve is continuous with them.
    EXPECT_NEAR(Tween::Evaluate(Ease(e), 1e-6f), 0.0f, 2e-3f);
    // InCirc is so steep here that it is still about 0.0014 short of 1, hence the wide tolerance.
    EXPECT_NEAR(Tween::Evaluate(Ease(e), 1.0f - 1e-6f), 1.0f, 2e-3f);
  }
}

TEST(TweenEase, InputOutsideTheUnitRangeIsClamped) {
  EXPECT_EQ(Tween::Evaluate(Ease::OutQuad, -0.5f), 0.0f);
  // Unclamped, the overshoot formula would give about 1.76 at 1.5.
  EXPECT_EQ(Tween::Evaluate(Ease::OutBack, 1.5f), 1.0f);
}

}  // namespace
