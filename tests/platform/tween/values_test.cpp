/*
 * Checks what tweens do to the values they drive: blending of numbers, vectors, colours and
 * rotations, relative ends, tweens that run from a given start, and incremental loops. A test
 * hands a tween a getter and a setter over its own locals, steps time in quarters of a second and
 * compares the locals with results worked out by hand.
 */
#include "tests/platform/tween/tween_fixture.h"

namespace {
using Engine::Color;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Tween::Ease;
using Tween::LoopType;

class TweenValues : public TweenTest {};

// Runs a linear 1 s tween in quarter-second frames.
void Quarters(int count) {
  // 0.25 is exact in binary, so four steps add up to exactly 1 s and a 1 s tween ends on the
  // fourth.
  for (int i = 0; i < count; ++i) Tween::Update(Tween::UpdateType::Normal, 0.25f, 0.25f);
}

TEST_F(TweenValues, EveryValueTypeBlendsAndLandsOnItsEnd) {
  int i = 0;
  Vector2 v2{0, 0};
  Vector3 v3{1, 1, 1};
  Color c{0, 0, 0, 0};
  Tween::To([&] { return i; }, [&](int x) { i = x; }, 10, 1.0f).SetEase(Ease::Linear);
  Tween::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{4, -8}, 1.0f).SetEase(Ease::Linear);
  Tween::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, {3, 5, -1}, 1.0f).SetEase(Ease::Linear);
  Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0.25f, 1}, 1.0f).SetEase(Ease::Linear);
  Quarters(1);
  EXPECT_EQ(i, 3);  // 2.5 rounds away from zero
  EXPECT_EQ(v2, (Vector2{1, -2}));
  EXPECT_EQ(v3, (Vector3{1.5f, 2, 0.5f}));
  EXPECT_EQ(c, (Color{0.25f, 0.125f, 0.0625f, 0.25f}));
  Quarters(3);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(v2.y, -8.0f);
  EXPECT_EQ(v3.z, -1.0f);
  EXPECT_EQ(c.b, 0.25f);
}

TEST_F(TweenValues, QuaternionSlerpsTheShortWay) {
  // From 350 to 30 degrees the short way is 40 degrees through 0, so halfway is 10. Blending the
  // plain angles would pass through 190 instead.
  Quaternion q = Quaternion::Euler(0, 350, 0);
  Tween::To([&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::Euler(0, 30, 0), 1.0f)
      .SetEase(Ease::Linear);
  Quarters(2);
  EXPECT_EQ(q, Quaternion::Euler(0, 10, 0));
  Quarters(2);
  EXPECT_EQ(q, Quaternion::Euler(0, 30, 0));
}

TEST_F(TweenValues, EulerModeTurnsAllTheWayRound) {
  Quaternion q = Quaternion::identity();
  std::vector<float> yaws;
  // As quaternions, 0 and 360 degrees are the same rotation, and a slerp between them would stand
  // still. ToEuler blends the angles, so the yaw passes 90, 180 and 270.
  Tween::ToEuler([&] { return q; }, [&](Quaternion x) { q = x; }, {0, 360, 0}, 1.0f)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { yaws.push_back(q.eulerAngles().y); });
  Quarters(4);
  ASSERT_EQ(yaws.size(), 4u);
  EXPECT_NEAR(yaws[0], 90.0f, 1e-3f);
  EXPECT_NEAR(yaws[1], 180.0f, 1e-3f);
  EXPECT_NEAR(yaws[2], 270.0f, 1e-3f);
  EXPECT_EQ(q, Quaternion::identity());
}

TEST_F(TweenValues, AlphaTweenKeepsTheOtherChannelsLive) {
  Color c{1, 0.5f, 0.25f, 1};
  auto get = [&] { return c; };
  auto set = [&](Color x) { c = x; };
  Tween::ToAlpha(get, set, 0.0f, 1.0f).SetEase(Ease::Linear);
  Quarters(2);
  EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 0.5f}));
  // The setter takes a whole colour, so the tween has to read the current one at each step and
  // change its alpha alone. Writing back a colour kept from the start would turn red to 1 again.
  c.r = 0.0f;  // another system recolours while it fades
  Quarters(2);
  EXPECT_EQ(c, (Color{0, 0.5f, 0.25f, 0}));
}

struct RelativeCase {
  float start;
  float end;
  bool relative;
  float expected;
};

TEST_F(TweenValues, RelativeEndIsAnOffsetFromTheStart) {
  const RelativeCase cases[] = {{5, 2, false, 2}, {5, 2, true, 7}, {-1, -3, true, -4}};
  for (const RelativeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " by " << c.end << " relative " << c.relative);
    Value x{c.start};
    x.To(c.end, 1.0f).SetRelative(c.relative);
    // Four quarters finish the tween while x is still in scope. A longer one would go on writing
    // to a dead x during the next case.
    Quarters(4);
    EXPECT_EQ(x.v, c.expected);
  }
}

TEST_F(TweenValues, FromAppliesTheStartAtOnceAndEndsAtTheCurrentValue) {
  Value x{10}, y{10};
  Tween::From(x.Get(), x.Set(), 0.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Tween::From(y.Get(), y.Set(), -4.0f, 1.0f, true).SetEase(Ease::Linear);
  // The start is written at creation, before any update and in spite of x's delay. For y the start
  // is relative: 10 - 4 = 6, and it runs back to 10.
  EXPECT_EQ(x.v, 0.0f);
  EXPECT_EQ(y.v, 6.0f);
  Quarters(4);
  EXPECT_FLOAT_EQ(x.v, 5.0f);
  EXPECT_EQ(y.v, 10.0f);
  Quarters(2);
  EXPECT_EQ(x.v, 10.0f);
}

TEST_F(TweenValues, VirtualValueRunsFromTo) {
  std::vector<float> seen;
  Tween::ToValue(2.0f, 4.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Tween::ToValue(2.0f, 3.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).SetRelative();
  Quarters(4);
  // Two tweens over four frames make eight calls, interleaved in order of creation. The relative
  // one ends at 2 + 3 = 5, so its first value is 2 + 0.25 * 3 = 2.75.
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_FLOAT_EQ(seen[0], 2.5f);
  EXPECT_FLOAT_EQ(seen[1], 2.75f);
  EXPECT_EQ(seen[6], 4.0f);
  EXPECT_EQ(seen[7], 5.0f);
}

TEST_F(TweenValues, IncrementalLoopsAddTheChangeOfEveryType) {
  Vector3 v{1, 0, 0};
  Quaternion q = Quaternion::identity();
  Tween::To([&] { return v; }, [&](Vector3 x) { v = x; }, {2, 1, 0}, 1.0f).SetLoops(3, LoopType::Incremental);
  Tween::To([&] { return q; }, [&](Quaternion x) { q = x; }, Quaternion::Euler(0, 50, 0), 1.0f)
      .SetLoops(3, LoopType::Incremental);
  // Three loops each add the change of the first: (1, 1, 0) on top of (1, 0, 0), and 50 degrees of
  // yaw three times.
  Quarters(12);
  EXPECT_EQ(v, (Vector3{4, 3, 0}));
  EXPECT_EQ(q, Quaternion::Euler(0, 150, 0));
}

}  // namespace
