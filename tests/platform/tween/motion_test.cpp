/*
 * Drives path, jump and shake tweens over a single point and checks where it is on chosen frames.
 * The tweens read and write the point through the fixture's getter and setter, and Frames advances
 * them by fixed steps. Linear ease is set where a position or speed is worked out from elapsed
 * time. End positions are compared without tolerance, positions on the way with one.
 */
#include "tests/platform/tween/tween_fixture.h"

#include <algorithm>
#include <cmath>

namespace {
using Engine::Quaternion;
using Engine::Vector3;
using Tween::Ease;

// The accessors capture the fixture, so a tween made from them writes straight into p, and
// assigning p before the tween is made sets its start.
class TweenMotion : public TweenTest {
 protected:
  Vector3 p;
  auto Get() { return [this] { return p; }; }
  auto Set() { return [this](Vector3 v) { p = v; }; }
};

// Plain equality on purpose: a tween has to land on its end value, not within rounding of it.
void ExpectExactly(Vector3 actual, Vector3 expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

struct PathCase {
  std::vector<Vector3> waypoints;
  bool relative;
  Vector3 end;
};

// Relative waypoints are offsets from the start, so (1, 0, 0) plus the last waypoint (1, 1, 0)
// ends at (2, 1, 0).
TEST_F(TweenMotion, PathEndsExactlyOnItsLastWaypoint) {
  const PathCase cases[] = {
      {{{2, 0, 0}, {2, 2, 0}, {4, 2, 3}}, false, {4, 2, 3}},
      {{{1, 0, 0}, {1, 1, 0}}, true, {2, 1, 0}},
      {{{0.1f, 0.7f, -0.3f}}, false, {0.1f, 0.7f, -0.3f}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "waypoints " << c.waypoints.size() << " relative " << c.relative);
    p = {1, 0, 0};
    Tween::Path(Get(), Set(), c.waypoints, 1.0f).SetRelative(c.relative);
    // One frame short of the second the point must still be away from the end, which proves that
    // the last frame does the landing.
    Frames(59, 1.0f / 60.0f);
    EXPECT_GT(Vector3::Distance(p, c.end), 1e-4f);
    Frames(1, 1.0f / 60.0f);
    ExpectExactly(p, c.end);
  }
}

TEST_F(TweenMotion, PathPassesThroughEveryWaypoint) {
  const std::vector<Vector3> waypoints{{3, 0, 0}, {3, 3, 0}, {0, 3, 2}, {0, 0, 2}};
  std::vector<float> closest(waypoints.size(), 1e9f);
  Tween::Path(Get(), Set(), waypoints, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    for (size_t i = 0; i < waypoints.size(); ++i) closest[i] = std::min(closest[i], Vector3::Distance(p, waypoints[i]));
  });
  // The waypoints span about 12.6 units, so a step is roughly 0.006 and some frame falls well
  // within 0.02 of each waypoint.
  Frames(2000, 1.0f / 2000.0f);
  for (float d : closest) EXPECT_LT(d, 0.02f);
}

TEST_F(TweenMotion, PathMovesAtConstantSpeedAlongUnevenSegments) {
  float shortest = 1e9f, longest = 0;
  Vector3 last = p;
  // The last two segments are about 9 and 1 long. Giving each segment equal time would make the
  // steps differ about ninefold, far beyond the 5% allowed below.
  Tween::Path(Get(), Set(), {{1, 0, 0}, {10, 1, 0}, {10, 2, 0}}, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    float step = Vector3::Distance(last, p);
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
    last = p;
  });
  Frames(100, 0.01f);
  EXPECT_LT(longest / shortest, 1.05f);
}

TEST_F(TweenMotion, PathLooksAlongTheDirectionOfTravel) {
  Quaternion facing;
  Tween::Path(Get(), Set(), {{5, 0, 0}}, 1.0f, [&](Quaternion q) { facing = q; })
      .SetEase(Ease::Linear)
      .SetLoops(2, Tween::LoopType::Yoyo);
  // Half a second is midway on the outward loop; four more frames reach 1.5 s, midway on the
  // return, where the facing must have turned round.
  Frames(2, 0.25f);
  Vector3 ahead = facing * Vector3::forward();
  EXPECT_NEAR(ahead.x, 1.0f, 1e-4f);
  Frames(4, 0.25f);  // on the way back
  ahead = facing * Vector3::forward();
  EXPECT_NEAR(ahead.x, -1.0f, 1e-4f);
}

struct JumpCase {
  int frame;  // of 1/8 s in a 1 s jump
  Vector3 at;
};

// Each hop takes 4 of the 8 frames and its arc is added to the straight line from start to end.
// Frame 2 is the top of the first hop: 0.25 + 2. Frame 5 is a quarter into the second: 0.625 + 4 *
// 2 * 0.25 * 0.75 = 2.125.
TEST_F(TweenMotion, JumpArcsOnYWhileMovingToTheEnd) {
  // Two jumps of height 2 from the origin to (4, 1, 2).
  const JumpCase cases[] = {
      {2, {1, 2.25f, 0.5f}}, {4, {2, 0.5f, 1}}, {5, {2.5f, 0.625f + 1.5f, 1.25f}}, {6, {3, 2.75f, 1.5f}},
  };
  p = {0, 0, 0};
  Tween::Jump(Get(), Set(), {4, 1, 2}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
  int frame = 0;
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    // Table frames count from the start of the jump, so only the difference is run.
    Frames(c.frame - frame, 0.125f);
    frame = c.frame;
    EXPECT_NEAR(p.x, c.at.x, 1e-5f);
    EXPECT_NEAR(p.y, c.at.y, 1e-5f);
    EXPECT_NEAR(p.z, c.at.z, 1e-5f);
  }
  Frames(8 - frame, 0.125f);
  ExpectExactly(p, {4, 1, 2});
}

TEST_F(TweenMotion, RelativeJumpEndsAtTheOffset) {
  p = {1, 1, 1};
  Tween::Jump(Get(), Set(), {0, 0, 3}, 1.0f, 1, 0.5f).SetRelative();
  Frames(30, 1.0f / 60.0f);
  ExpectExactly(p, {1, 1, 4});
}

TEST_F(TweenMotion, ShakeMovesWithinItsStrengthAndReturnsToTheStart) {
  const Vector3 start{1, 2, 3};
  p = start;
  float widest = 0;
  Tween::Shake(Get(), Set(), 1.0f, 0.5f).OnUpdate([&] {
    Vector3 d = p - start;
    // The strength bounds each axis separately, not the length of the offset.
    widest = std::max({widest, std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
  });
  Frames(60, 1.0f / 60.0f);
  EXPECT_GT(widest, 0.1f);
  EXPECT_LE(widest, 0.5f + 1e-5f);
  ExpectExactly(p, start);
}

TEST_F(TweenMotion, ShakeLeavesZeroStrengthAxesStill) {
  p = {0, 5, 0};
  bool moved = false, leaked = false;
  Tween::Shake(Get(), Set(), 0.5f, Vector3{1, 0, 1}, 20, 180.0f).OnUpdate([&] {
    moved = moved || p.x != 0.0f;
    // Checked on each update, because the final position would hide a drift that had already
    // returned.
    leaked = leaked || p.y != 5.0f;
  });
  Frames(30, 1.0f / 60.0f);
  EXPECT_TRUE(moved);
  EXPECT_FALSE(leaked);
}

TEST_F(TweenMotion, ShakeFadesOut) {
  float lateWidest = 0;
  int frame = 0;
  Tween::Shake(Get(), Set(), 1.0f, 1.0f, 10, 90.0f, true).SetEase(Ease::Linear).OnUpdate([&] {
    // Frame 80 of 100 leaves a fifth of the time. With each axis at most 0.2, the offset can be at
    // most 0.2 * sqrt(3) long.
    if (++frame >= 80) lateWidest = std::max(lateWidest, p.magnitude());
  });
  Frames(100, 0.01f);
  // In the last fifth no key is larger than a fifth of the strength.
  EXPECT_LE(lateWidest, 0.2f * std::sqrt(3.0f) + 1e-5f);
}

TEST_F(TweenMotion, SameSeedSameShake) {
  auto record = [&](uint64_t seed) {
    Engine::Random::InitState(seed);
    p = {};
    std::vector<Vector3> track;
    Tween::Shake(Get(), Set(), 0.5f, 1.0f).OnUpdate([&] { track.push_back(p); });
    // 30 frames cover the whole 0.5 s, so the tween has ended before track, which its callback
    // refers to, goes out of scope.
    Frames(30, 1.0f / 60.0f);
    return track;
  };
  std::vector<Vector3> first = record(11), again = record(11), other = record(12);
  ASSERT_EQ(first.size(), 30u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

}  // namespace
