/*
 * Checks that SmallFunction treats the callables it wraps faithfully: empty inputs stay empty,
 * arguments and results pass through, and captures are copied, moved and released in step with the
 * wrapper. The use count of a shared_ptr shows how many closures are alive at a given point.
 */
#include "platform/engine/small_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using Engine::SmallFunction;

TEST(SmallFunction, EmptyFunctionsAndNullPointersGiveAnEmptyOne) {
  EXPECT_FALSE(SmallFunction<void()>());
  EXPECT_FALSE(SmallFunction<void()>(nullptr));
  // An empty std::function is itself a callable object, so it has to be tested for emptiness
  // instead of being wrapped as a target that throws when called.
  EXPECT_FALSE(SmallFunction<void()>(std::function<void()>()));
  void (*none)() = nullptr;
  EXPECT_FALSE(SmallFunction<void()>(none));
  EXPECT_TRUE(SmallFunction<void()>(std::function<void()>([] {})));
}

// Small closures live in place and large ones on the heap; both must copy,
// move and release what they hold the same way.
TEST(SmallFunction, CopiesMovesAndReleasesWhatItHoldsInPlaceOrOnTheHeap) {
  auto held = std::make_shared<int>(0);
  // Twice kCapacity, so the second closure cannot fit in place; its zero bytes leave the returned
  // sums unchanged.
  std::array<char, 2 * SmallFunction<int()>::kCapacity> bulk{};
  const std::function<SmallFunction<int()>()> cases[] = {
      [&] { return SmallFunction<int()>([held]() mutable { return ++*held; }); },
      [&] { return SmallFunction<int()>([held, bulk]() mutable { return ++*held + bulk[0]; }); },
  };
  for (const auto& make : cases) {
    *held = 0;
    {
      SmallFunction<int()> f = make();
      SmallFunction<int()> copy = f;
      // One reference each for held, f and copy.
      EXPECT_EQ(held.use_count(), 3);
      EXPECT_EQ(f(), 1);
      EXPECT_EQ(copy(), 2) << "both call the one counter they share";
      SmallFunction<int()> moved = std::move(f);
      EXPECT_FALSE(f);
      EXPECT_EQ(moved(), 3);
      EXPECT_EQ(held.use_count(), 3) << "a move copies nothing";
      copy = nullptr;
      EXPECT_EQ(held.use_count(), 2);
      // Replacing the target must release the old closure, the last one that still shared held.
      moved = SmallFunction<int()>([] { return 7; });
      EXPECT_EQ(moved(), 7);
    }
    EXPECT_EQ(held.use_count(), 1) << "nothing holds the capture once the functions are gone";
  }
}

TEST(SmallFunction, PassesArgumentsAndReturnsTheResult) {
  SmallFunction<float(float, int)> f = [](float a, int b) { return a * float(b); };
  EXPECT_FLOAT_EQ(f(1.5f, 4), 6.0f);
  std::unique_ptr<int> owned;
  SmallFunction<void(std::unique_ptr<int>)> take = [&owned](std::unique_ptr<int> p) { owned = std::move(p); };
  take(std::make_unique<int>(3));
  ASSERT_TRUE(owned);
  EXPECT_EQ(*owned, 3);
}
