/*
 * Exercises the small helper functions for rotations, random numbers, vectors, transforms, enums
 * and arrays by calling them on literal values. Nearly all the tests stand alone; the ones that
 * draw random numbers seed the shared generator first, the smoothing test sets the shared frame
 * time, and the transform test empties the shared world before and after itself. Much of the
 * checking is about edges: points that almost meet, empty lists, indices out of range and reversed
 * borders.
 */
#include "core/extensions/extensions.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

using namespace Core;
using Engine::Quaternion;
using Engine::Vector3;

namespace {
enum class Fruit { Apple, Pear, Plum };
// Lists the values for the enum helpers; Count gives 3 for it further down.
TW_ENUM(Fruit, Apple, Pear, Plum)
}  // namespace

TEST(QuaternionExtensions, LoockTargetFallsBackWhenThePointsAlmostMeet) {
  Quaternion fallback = Quaternion::Euler(0, 45, 0);
  // At 0.0005 apart the points count as meeting, so there is no direction to look in. The result
  // is the identity when no fallback is passed, and the fallback itself when one is.
  EXPECT_EQ(QuaternionExtensions::LoockTarget({0, 0, 0}, {0.0005f, 0, 0}), Quaternion::identity());
  EXPECT_EQ(QuaternionExtensions::LoockTarget({0, 0, 0}, {0, 0.0005f, 0}, fallback), fallback);
  // The direction from (1,0,0) to (3,0,0) is +x, so the rotation must carry forward onto right.
  Quaternion right = QuaternionExtensions::LoockTarget({1, 0, 0}, {3, 0, 0});
  EXPECT_EQ(right * Vector3::forward(), Vector3::right());
}

TEST(QuaternionExtensions, SmoothDampQuaternionApproachesTheTargetEachAxis) {
  // No world frame runs here, so the step length is set by hand.
  Engine::Time::deltaTime = 1.0f / 60;
  Quaternion current = Quaternion::identity();
  Quaternion target = Quaternion::Euler(20, 90, 0);
  Vector3 velocity;
  float before = Quaternion::Angle(current, target);
  // The velocity is carried from call to call and must be the same variable throughout. Ten steps
  // are 1/6 s, less than the smoothing time of 0.2 s, so the turn is still under way; the 300
  // steps further down add 5 s, enough to settle.
  for (int i = 0; i < 10; ++i) current = QuaternionExtensions::SmoothDampQuaternion(current, target, velocity, 0.2f);
  float mid = Quaternion::Angle(current, target);
  EXPECT_LT(mid, before);
  EXPECT_GT(velocity.y, 0.0f);
  for (int i = 0; i < 300; ++i) current = QuaternionExtensions::SmoothDampQuaternion(current, target, velocity, 0.2f);
  EXPECT_LT(Quaternion::Angle(current, target), 0.1f);
}

TEST(RandomizeExtensions, IntRangesExcludeTheTopFloatRangesIncludeIt) {
  Engine::Random::InitState(3);
  for (int i = 0; i < 2000; ++i) {
    int r = RandomizeExtensions::Randomize(0, 3);
    ASSERT_TRUE(r >= 0 && r < 3);
    // A range of 2 to 4 in whole numbers gives 2 or 3, never 4.
    int m = RandomizeExtensions::Randomize(MinMaxInt(2, 4));
    ASSERT_TRUE(m == 2 || m == 3);
    float f = RandomizeExtensions::Randomize(MinMax{1, 2});
    ASSERT_TRUE(f >= 1 && f <= 2);
  }
  EXPECT_EQ(RandomizeExtensions::Randomize(1.5f, 1.5f), 1.5f);
}

TEST(Vector3Extensions, SetAndPathLength) {
  EXPECT_EQ(Vector3Extensions::SetY({1, 2, 3}, 9), (Vector3{1, 9, 3}));
  // The last argument is the axis index: 2 replaces z.
  EXPECT_EQ(Vector3Extensions::Set({1, 2, 3}, 7, 2), (Vector3{1, 2, 7}));
  // The lengths of the legs add up: 5 for the 3-4-5 step, then 2 along z. A single point or no
  // point at all has no leg and gives 0.
  EXPECT_FLOAT_EQ(Vector3Extensions::PathLenght({{0, 0, 0}, {3, 4, 0}, {3, 4, 2}}), 7.0f);
  EXPECT_EQ(Vector3Extensions::PathLenght({{1, 1, 1}}), 0.0f);
  EXPECT_EQ(Vector3Extensions::PathLenght({}), 0.0f);
}

TEST(Vector2Extensions, ClampKeepsTheBordersAsGiven) {
  using Engine::Vector2;
  // The upper border comes first and the lower one second, so 5 falls to 1 and -5 rises to -1.
  EXPECT_EQ(Vector2Extensions::Clamp({5, -5}, {1, 1}, {-1, -1}), (Vector2{1, -1}));
  EXPECT_EQ(Vector2Extensions::Clamp({0.5f, 0.5f}, {1, 1}, {-1, -1}), (Vector2{0.5f, 0.5f}));
}

TEST(TransformExtensions, MoveAndSetWorldPosition) {
  auto& w = Engine::World::Get();
  w.Reset();
  auto* parent = w.CreateObject("P")->transform();
  parent->SetPosition({10, 0, 0});
  auto* t = w.CreateObject("C", parent)->transform();
  // Each call returns the transform, so they chain. The child starts at its parent's (10,0,0),
  // gets y 4, then moves 2 along x to (12,4,0).
  TransformExtensions::MoveX(TransformExtensions::SetPositionY(t, 4), 2);
  EXPECT_EQ(t->position(), (Vector3{12, 4, 0}));
  t->SetRotation(Quaternion::Euler(0, 90, 0));
  // After the quarter turn about y the object's own z axis points along world x. Three units
  // forward therefore take x from 12 to 15, and the forward position lies one unit further at 16.
  TransformExtensions::MoveDirectionZ(t, 3);
  EXPECT_EQ(t->position(), (Vector3{15, 4, 0}));
  EXPECT_EQ(TransformExtensions::ForwardPosition(t), (Vector3{16, 4, 0}));
  w.Reset();
}

TEST(MathExtensions, ModularClampWrapsThenClamps) {
  struct Case {
    float val, min, max, rangeMin, rangeMax, expected;
  };
  // Wrapping into the range comes first: -30 becomes 330 and 370 becomes 10. 200 is already in
  // range and is then clamped to 90. The last case gives the range reversed, and 725 still loses
  // two full turns to become 5.
  for (Case c : {Case{-30, 0, 360, 0, 360, 330}, Case{370, 0, 90, 0, 360, 10}, Case{200, 0, 90, 0, 360, 90},
                 Case{725, 0, 360, 360, 0, 5}}) {
    EXPECT_FLOAT_EQ(MathExtensions::ModularClamp(c.val, c.min, c.max, c.rangeMin, c.rangeMax), c.expected)
        << c.val;
  }
}

TEST(ColorAndEnumExtensions, AlphaAndCount) {
  EXPECT_EQ(ColorExtensions::SetColotAlpha(Engine::Color::red(), 0.25f), (Engine::Color{1, 0, 0, 0.25f}));
  EXPECT_EQ(EnumExtensions::Count<Fruit>(), 3);
}

TEST(ArrayExtensions, ChangesOfLengthAndSafeReads) {
  std::vector<int> a{1, 2, 3};
  // Indices outside the array, below or above, are ignored and leave it unchanged.
  ArrayExtensions::RemoveAt(a, -1);
  ArrayExtensions::RemoveAt(a, 3);
  EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
  ArrayExtensions::Remove(a, 2);
  ArrayExtensions::Add(a, 9);
  ArrayExtensions::AddRange(a, {4, 4});
  EXPECT_EQ(a, (std::vector<int>{1, 3, 9, 4, 4}));
  // Removes by value and only the first match, so one of the two 4s stays.
  ArrayExtensions::Remove(a, 4);
  EXPECT_EQ(a, (std::vector<int>{1, 3, 9, 4}));
  std::vector<int> seen;
  // Value and index are packed into one number to check both at once: 9 at index 2 gives 92.
  ArrayExtensions::ForEach(a, [&](int v, int i) { seen.push_back(v * 10 + i); });
  EXPECT_EQ(seen, (std::vector<int>{10, 31, 92, 43}));
  EXPECT_EQ(ArrayExtensions::GetLast(a), 4);
  EXPECT_EQ(ArrayExtensions::LastIndex(a), 3);

  // An empty array gives the default and does not touch the generator.
  std::vector<std::string> empty;
  Engine::Random::InitState(5);
  uint32_t expectedNext;
  {
    Engine::Random::InitState(5);
    // Notes the first number after seed 5, then seeds again. Had GetRandom drawn from the
    // generator, the next draw below would be the second number and differ.
    expectedNext = Engine::Random::NextUInt();
    Engine::Random::InitState(5);
  }
  EXPECT_EQ(ArrayExtensions::GetRandom(empty), "");
  EXPECT_EQ(Engine::Random::NextUInt(), expectedNext);
  ArrayExtensions::Clear(a);
  EXPECT_TRUE(a.empty());
}

TEST(ListExtensions, GetAndRemove) {
  std::vector<int> list{5, 6, 7};
  EXPECT_EQ(ListExtensions::GetAndRemove(list, 1), 6);
  // Index 5 is past the end: the result is a default 0 and nothing is removed.
  EXPECT_EQ(ListExtensions::GetAndRemove(list, 5), 0);
  EXPECT_EQ(list, (std::vector<int>{5, 7}));
  Engine::Random::InitState(1);
  int drawn = ListExtensions::GetRandomAndRemove(list);
  EXPECT_TRUE(drawn == 5 || drawn == 7);
  EXPECT_EQ(list.size(), 1u);
  list.clear();
  EXPECT_EQ(ListExtensions::GetRandomAndRemove(list), 0);
  EXPECT_EQ(ListExtensions::GetLast(list), 0);
}
