#include "hosts/headless/script.h"

#include <gtest/gtest.h>

using namespace Headless;

TEST(Script, ParsesEveryCommand) {
  std::vector<ParseError> errors;
  auto commands = ParseScript(R"(# a comment
wait 3
wait 0.5s
touch-down 10 20
touch-move 11 21   # trailing comment
touch-up 12 22
tap 1 2
drag 0 0 100 100
click "Canvas/Start Button"
key Escape
aim-at Enemy 5
wait-until state Gameplay within 120
expect count sound >= 2 key=Core.Sound.Shot
)",
                              errors);
  ASSERT_TRUE(errors.empty()) << errors[0].line << ": " << errors[0].message;
  ASSERT_EQ(commands.size(), 12u);
  EXPECT_EQ(commands[0].numbers, (std::vector<float>{3}));
  EXPECT_FALSE(commands[0].seconds);
  EXPECT_TRUE(commands[1].seconds);
  EXPECT_EQ(commands[6].numbers, (std::vector<float>{0, 0, 100, 100, 10})) << "drag takes 10 frames by default";
  EXPECT_EQ(commands[7].target, "Canvas/Start Button");
  EXPECT_EQ(commands[9].numbers, (std::vector<float>{5}));
  EXPECT_EQ(commands[10].within, 120);
  EXPECT_EQ(commands[10].condition.kind, "state");
  EXPECT_EQ(commands[11].condition.args, (std::vector<std::string>{"sound", ">=", "2", "key=Core.Sound.Shot"}));
  EXPECT_EQ(commands[11].line, 13);
}

TEST(Script, ReportsEveryBadLineWithItsNumber) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"jump 1", "unknown command \"jump\""},
      {"wait", "expected wait FRAMES or wait SECONDSs"},
      {"wait -1", "expected wait FRAMES or wait SECONDSs"},
      {"tap 1", "expected X Y"},
      {"tap 1 x", "expected a number in X Y, found \"x\""},
      {"expect weather sunny", "unknown condition \"weather\""},
      {"expect pref Level = 1", "expected a comparison: == != < <= > >="},
      {"expect scene", "expected scene NAME"},
      {"wait-until frame > 3 within 0", "expected within FRAMES"},
      {"click", "expected click PATH"},
  };
  std::string text;
  for (const Case& c : cases) text += std::string(c.line) + "\n";
  std::vector<ParseError> errors;
  auto commands = ParseScript(text, errors);
  EXPECT_TRUE(commands.empty());
  ASSERT_EQ(errors.size(), std::size(cases));
  for (size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].line, int(i) + 1);
    EXPECT_EQ(errors[i].message, cases[i].message) << cases[i].line;
  }
}
