/*
 * Checks two ways of picking at random: by weight, and by dealing out a set of values before any
 * comes again. The weighted picks are counted over many draws and compared with the expected
 * shares, once through callbacks and once through returned values. The tests that depend on chance
 * seed the shared generator first, so a run can be repeated. Empty and zero-weight inputs are
 * covered too.
 */
#include "core/random/chance_selector.h"
#include "core/random/controlled_random.h"
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace Core;

namespace {

// With this many draws, the spread of a share near one half is about 0.0035, so the tolerance of
// 0.02 used below leaves ample room.
constexpr int kDraws = 20000;

// How often each entry of weights is chosen, through both selectors.
struct Shares {
  std::vector<double> byCallback;
  std::vector<double> byValue;
};

Shares Draw(const std::vector<float>& weights) {
  Engine::Random::InitState(11);
  std::vector<int> called(weights.size(), 0), valued(weights.size(), 0);
  ChanceSelector<> callbacks;
  ChanceSelector<size_t> values;
  for (size_t i = 0; i < weights.size(); ++i) {
    // The index is captured by value because the loop variable is gone by the time the callback
    // runs; the counts are captured by reference so they outlive the loop.
    callbacks.AddChance(weights[i], [&called, i] { ++called[i]; });
    values.AddChance(weights[i], i);
  }
  for (int n = 0; n < kDraws; ++n) {
    callbacks.SelectChance();
    // The value selector makes its own draw, so the two counts of an entry need not match. Both
    // are compared with the expected share, not with each other.
    ++valued[values.GetRandom()];
  }
  Shares shares;
  for (size_t i = 0; i < weights.size(); ++i) {
    shares.byCallback.push_back(double(called[i]) / kDraws);
    shares.byValue.push_back(double(valued[i]) / kDraws);
  }
  return shares;
}

}  // namespace

TEST(ChanceSelector, EntriesAreChosenByTheirShareOfTheTotal) {
  struct Case {
    std::vector<float> weights;
    std::vector<double> expected;  // the share of each entry
  };
  // Draws land in [0.01, total]: an entry below 0.01 or of weight 0 is never chosen.
  const Case cases[] = {
      {{1, 1, 2}, {0.25, 0.25, 0.5}},
      {{0.005f, 1}, {0.0, 1.0}},
      {{1, 0, 1}, {0.5, 0.0, 0.5}},
      {{3}, {1.0}},
  };
  for (const Case& c : cases) {
    Shares shares = Draw(c.weights);
    for (size_t i = 0; i < c.weights.size(); ++i) {
      EXPECT_NEAR(shares.byCallback[i], c.expected[i], 0.02) << "entry " << i << " of " << c.weights.size();
      EXPECT_NEAR(shares.byValue[i], c.expected[i], 0.02) << "entry " << i << " of " << c.weights.size();
      // The tolerance alone would let some 400 of the 20000 draws land on an entry that must not
      // be chosen, so a share of zero is checked exactly.
      if (c.expected[i] == 0.0) {
        EXPECT_EQ(shares.byCallback[i], 0.0);
        EXPECT_EQ(shares.byValue[i], 0.0);
      }
    }
  }
}

TEST(ChanceSelector, ADrawThatFallsInNoEntryCallsNothingAndReturnsTheFirstValue) {
  Engine::Random::InitState(5);
  // All-zero weights, and a lone entry lighter than the lowest draw.
  for (std::vector<float> weights : {std::vector<float>{0, 0}, std::vector<float>{0.005f}}) {
    int calls = 0;
    ChanceSelector<> callbacks;
    ChanceSelector<int> values;
    for (size_t i = 0; i < weights.size(); ++i) {
      callbacks.AddChance(weights[i], [&] { ++calls; });
      // The values start at 10, so the first one can be told from the second, 11, and from the 0
      // that an empty selector returns.
      values.AddChance(weights[i], int(i) + 10);
    }
    for (int n = 0; n < 200; ++n) {
      callbacks.SelectChance();
      EXPECT_EQ(values.GetRandom(), 10);
    }
    EXPECT_EQ(calls, 0);
  }
}

TEST(ChanceSelector, EmptySelectorsAndEmptyCallbacksAreHarmless) {
  ChanceSelector<> none;
  none.SelectChance();
  EXPECT_EQ(ChanceSelector<int>().GetRandom(), 0);

  ChanceSelector<> selector;
  selector.AddChance(1, nullptr);
  selector.SelectChance();

  // A callback may add to its own selector while it runs.
  int calls = 0;
  ChanceSelector<> growing;
  growing.AddChance(1, [&] {
    ++calls;
    // Adding 64 entries would make an array-like store move while the callback is still running.
    // Their weight of 0 leaves the total at 1, so the second selection finds the same callback and
    // the count reaches 2.
    for (int i = 0; i < 64; ++i) growing.AddChance(0, nullptr);
  });
  growing.SelectChance();
  growing.SelectChance();
  EXPECT_EQ(calls, 2);
}

TEST(ControlledRandom, EachCycleIsAPermutationOfTheValues) {
  Engine::Random::InitState(7);
  // One bag serves all cycles, so the check also covers the point where the values run out and are
  // dealt again.
  ControlledRandom<int> bag({0, 1, 2});
  std::set<std::vector<int>> orders;
  for (int cycle = 0; cycle < 30; ++cycle) {
    std::vector<int> drawn;
    for (int i = 0; i < 3; ++i) drawn.push_back(bag.GetRandom());
    // Kept before sorting, which would make all the orders equal. Three values have six orders,
    // and at least four of them must turn up in 30 cycles.
    orders.insert(drawn);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2})) << "cycle " << cycle;
  }
  EXPECT_GT(orders.size(), 3u) << "the order is random";
}

TEST(ControlledRandom, OneValueRepeatsAndNoValuesGiveTheDefault) {
  ControlledRandom<int> one({4});
  ControlledRandom<int> none({});
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(one.GetRandom(), 4);
    // With nothing to deal, the call still returns, giving the default value of int.
    EXPECT_EQ(none.GetRandom(), 0);
  }
}
