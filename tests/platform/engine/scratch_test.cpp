/*
 * Checks that Scratch lends out a list that is empty yet keeps earlier storage, and that borrows
 * open at the same time have separate lists.
 */
#include "platform/engine/scratch.h"

#include <gtest/gtest.h>

namespace {

TEST(Scratch, ABorrowStartsEmptyAndReusesTheStorageOfOneGivenBack) {
  const int* storage = nullptr;
  {
    Engine::Scratch<int> list;
    EXPECT_TRUE(list->empty());
    for (int i = 0; i < 100; ++i) list->push_back(i);
    // Kept only to compare addresses after the list is given back; it is never read through.
    storage = list->data();
  }
  Engine::Scratch<int> again;
  EXPECT_TRUE(again->empty());
  EXPECT_GE(again->capacity(), 100u);
  EXPECT_EQ(again->data(), storage);
}

TEST(Scratch, NestedBorrowsHoldSeparateLists) {
  Engine::Scratch<int> outer;
  outer->push_back(1);
  {
    Engine::Scratch<int> inner;
    EXPECT_TRUE(inner->empty());
    inner->push_back(2);
    inner->push_back(3);
    EXPECT_NE(inner->data(), outer->data());
  }
  EXPECT_EQ(*outer, std::vector<int>{1});
}

}  // namespace
