/*
 * Checks Random's range bounds and its repeatability from a seed. InitState seeds both the game's
 * sequence and the separate one behind Random::Looks, so the tests seed, record draws, seed again
 * and compare.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;

TEST(Random, RangesFollowTheBoundRules) {
  Random::InitState(7);
  std::set<int> ints;
  // Twenty thousand draws from three values make it practically certain that 0, 1 and 2 all turn
  // up, so the set ends with 3 entries.
  for (int i = 0; i < 20000; ++i) {
    int r = Random::Range(0, 3);
    ASSERT_TRUE(r >= 0 && r < 3);
    ints.insert(r);
    float f = Random::Range(-2.0f, 2.0f);
    ASSERT_TRUE(f >= -2.0f && f <= 2.0f);
  }
  EXPECT_EQ(ints.size(), 3u);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  // Reversed bounds draw from (max, min].
  for (int i = 0; i < 100; ++i) {
    int r = Random::Range(3, 0);
    ASSERT_TRUE(r > 0 && r <= 3) << r;
  }
}

TEST(Random, SameSeedSameSequence) {
  Random::InitState(42);
  std::vector<uint32_t> a, b;
  for (int i = 0; i < 8; ++i) a.push_back(Random::NextUInt());
  Random::InitState(42);
  for (int i = 0; i < 8; ++i) b.push_back(Random::NextUInt());
  EXPECT_EQ(a, b);
  Random::InitState(43);
  EXPECT_NE(Random::NextUInt(), a[0]);
}

// What only shows draws from its own generator: any number of its draws
// leaves the game's sequence as it was, and a seed repeats both.
TEST(Random, LooksDrawsLeaveTheGamesSequenceAlone) {
  Random::InitState(42);
  std::vector<uint32_t> plain;
  for (int i = 0; i < 8; ++i) plain.push_back(Random::NextUInt());
  Random::InitState(42);
  std::vector<uint32_t> mixed;
  std::vector<int> looks;
  for (int i = 0; i < 8; ++i) {
    // Two Looks draws go between game draws; if they shared a generator, mixed would differ from
    // plain.
    looks.push_back(Random::Looks::Range(0, 1000));
    Random::Looks::InsideUnitSphere();
    mixed.push_back(Random::NextUInt());
  }
  EXPECT_EQ(mixed, plain);
  Random::InitState(42);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Random::Looks::Range(0, 1000), looks[size_t(i)]) << i;
    // This unused draw has to be repeated, since the first pass also made it between two Range
    // calls.
    Random::Looks::InsideUnitSphere();
  }
  const int drawn = Random::Looks::Range(0, 3);
  EXPECT_TRUE(drawn >= 0 && drawn < 3);
}
