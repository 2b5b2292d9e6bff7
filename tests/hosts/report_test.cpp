// The level list of `tarnwick report --levels`.
#include "hosts/headless/report.h"

#include <gtest/gtest.h>

// Gives ParseLevelList texts to expand or refuse; ranges include both ends, so "8-11" adds four
// levels and "0-10000" would be 10001.
TEST(ReportLevels, ListsAndRangesReadAsTheIndicesTheyName) {
  struct Case {
    const char* text;
    std::vector<int> levels;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"0", {0}},
      {"0,3,8-11", {0, 3, 8, 9, 10, 11}},
      {"5-5", {5}},
      {"999999", {999999}},
      {"", {}},
      {"1,", {}},
      {",1", {}},
      {"-1", {}},
      {"3-1", {}},
      {"1-", {}},
      {"a", {}},
      {"1000000", {}},
      {"0-10000", {}},  // more than 10000 levels
      {"2 ,3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int> levels;
    std::string error;
    const bool read = Headless::ParseLevelList(c.text, levels, error);
    // An empty expected list stands for a refusal, so one comparison covers both outcomes.
    EXPECT_EQ(read, !c.levels.empty()) << error;
    if (read) EXPECT_EQ(levels, c.levels);
    else EXPECT_FALSE(error.empty());
  }
}
