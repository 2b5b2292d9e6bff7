/*
 * Feeds whole scripts to ParseScript as text and checks the commands it returns and the errors it
 * appends to the caller's vector. Good scripts must leave that vector empty, and the tests then
 * compare the parsed numbers, targets, conditions and durations. Bad scripts must give exactly one
 * error for each bad line, with its line number and a message that says what was expected. The
 * commands are only parsed here, not run.
 */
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
  // The streamed text is evaluated only when the assertion fails, so errors[0] is not touched
  // while the list is empty.
  ASSERT_TRUE(errors.empty()) << errors[0].line << ": " << errors[0].message;
  ASSERT_EQ(commands.size(), 12u);
  EXPECT_EQ(commands[0].numbers, (std::vector<float>{3}));
  // "wait 3" and "wait 0.5s" are the same command; this flag tells frames from seconds.
  EXPECT_FALSE(commands[0].seconds);
  EXPECT_TRUE(commands[1].seconds);
  EXPECT_EQ(commands[6].numbers, (std::vector<float>{0, 0, 100, 100, 10})) << "drag takes 10 frames by default";
  // The quotes keep a path with a space in one word and are not part of the target.
  EXPECT_EQ(commands[7].target, "Canvas/Start Button");
  EXPECT_EQ(commands[9].numbers, (std::vector<float>{5}));
  EXPECT_EQ(commands[10].within, 120);
  EXPECT_EQ(commands[10].condition.kind, "state");
  // The condition's first word becomes its kind; the rest stay as separate pieces of text in
  // script order, and key=... is not split.
  EXPECT_EQ(commands[11].condition.args, (std::vector<std::string>{"sound", ">=", "2", "key=Core.Sound.Shot"}));
  EXPECT_EQ(commands[11].line, 13);
}

TEST(Script, ReportsEveryBadLineWithItsNumber) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Row i becomes script line i + 1, so a row must hold one bad line without a line break.
  const Case cases[] = {
      {"jump 1", "unknown command \"jump\""},
      {"wait", "expected wait FRAMES or wait SECONDSs"},
      {"wait -1", "expected wait FRAMES (a whole number from 0 to 10000000) or wait SECONDSs (0 to 100000), found \"-1\""},
      {"tap 1", "expected X Y"},
      {"tap 1 x", "expected a number from -1000000 to 1000000 in X Y, found \"x\""},
      {"expect weather sunny", "unknown condition \"weather\""},
      {"expect pref Level = 1", "expected a comparison: == != < <= > >="},
      {"expect scene", "expected scene NAME"},
      {"wait-until frame > 3 within 0",
       "expected within FRAMES with FRAMES a whole number from 1 to 10000000, found \"0\""},
      {"click", "expected click PATH"},
      {"advance-clock 90", "expected advance-clock DURATION (a whole number and s, m, h or d: 90m, 26h, 3d)"},
      {"advance-clock 1.5h", "expected advance-clock DURATION (a whole number and s, m, h or d: 90m, 26h, 3d)"},
      {"advance-clock -3d", "expected advance-clock DURATION (a whole number and s, m, h or d: 90m, 26h, 3d)"},
      {"advance-clock 99999999d", "expected advance-clock DURATION (a whole number and s, m, h or d: 90m, 26h, 3d)"},
  };
  std::string text;
  for (const Case& c : cases) text += std::string(c.line) + "\n";
  std::vector<ParseError> errors;
  auto commands = ParseScript(text, errors);
  EXPECT_TRUE(commands.empty());
  // A hard stop, because the loop uses the same index for errors and cases: one missing or extra
  // error would pair every later row with the wrong message.
  ASSERT_EQ(errors.size(), std::size(cases));
  for (size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].line, int(i) + 1);
    EXPECT_EQ(errors[i].message, cases[i].message) << cases[i].line;
  }
}

// Every number is read as a whole word, finite and within its bounds, so a
// script can neither stop the program nor make a command run for ever.
TEST(Script, RejectsNumbersThatAreNotWholeFiniteOrInRange) {
  // The entries cover trailing junk (3junk, 12x), fractions where a whole number is needed (2.5),
  // values that are not finite, and values out of bounds: 10000001 is one more than the frames
  // allowed.
  const char* const lines[] = {
      "expect frame == abc",
      "expect frame == 3junk",
      "expect frame < 99999999999",
      "expect frame == 1.5",
      "expect timescale > x",
      "expect timescale == inf",
      "expect timescale == nan",
      "expect timescale == 1e39",
      "expect count kill == many",
      "expect count kill >= 2.5 enemy=A",
      "wait-until count kill >= 3000000000",
      "wait inf",
      "wait infs",
      "wait nans",
      "wait 1e10",
      "wait 1e10s",
      "wait 10000001",
      "wait 100001s",
      "wait 2.5",
      "wait 3junk",
      "drag 0 0 10 10 inf",
      "drag 0 0 10 10 2.5",
      "drag 0 0 10 1e30",
      "tap nan 1",
      "touch-down 1 -inf",
      "aim-at Enemy inf",
      "aim-at Enemy 0",
      "wait-until scene Game within inf",
      "wait-until scene Game within 1e10",
      "wait-until scene Game within 12x",
  };
  std::string text = "wait 1\n";  // a good line first: the bad ones keep their own numbers
  for (const char* line : lines) text += std::string(line) + "\n";
  std::vector<ParseError> errors;
  auto commands = ParseScript(text, errors);
  EXPECT_EQ(commands.size(), 1u);
  ASSERT_EQ(errors.size(), std::size(lines));
  for (size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i].line, int(i) + 2) << lines[i];
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(errors[i].message.rfind("expected ", 0), 0u) << lines[i] << ": " << errors[i].message;
  }
  // Indexes 1 and 20 are "expect frame == 3junk" and the drag that ends in inf; a new entry above
  // them shifts both.
  EXPECT_EQ(errors[1].message,
            "expected a whole number from -2147483648 to 2147483647 in frame OP N, found \"3junk\"");
  EXPECT_EQ(errors[20].message, "expected a whole number of frames from 0 to 10000000 in drag X1 Y1 X2 Y2 [FRAMES], "
                                "found \"inf\"");
}

// The bounds themselves are allowed, at both ends of a range.
TEST(Script, KeepsTheNumbersAtTheirBounds) {
  std::vector<ParseError> errors;
  auto commands = ParseScript(R"(wait 10000000
wait 100000s
wait 0
expect frame >= -2147483648
expect count kill <= 2147483647
expect timescale == 0.5
drag -1000000 0 1000000 0 10000000
wait-until scene Game within 10000000
)",
                              errors);
  ASSERT_TRUE(errors.empty()) << errors[0].line << ": " << errors[0].message;
  ASSERT_EQ(commands.size(), 8u);
  EXPECT_EQ(commands[0].numbers, (std::vector<float>{10000000}));
  EXPECT_EQ(commands[3].condition.number, -2147483648.0);
  // A float would round 2147483647 to 2147483648, so this passes only if the condition keeps its
  // number in a wider type.
  EXPECT_EQ(commands[4].condition.number, 2147483647.0);
  EXPECT_EQ(commands[5].condition.number, 0.5);
  EXPECT_EQ(commands[6].numbers, (std::vector<float>{-1000000, 0, 1000000, 0, 10000000}));
  EXPECT_EQ(commands[7].within, 10000000);
}

TEST(Script, AdvanceClockTakesMinutesHoursAndDays) {
  std::vector<ParseError> errors;
  auto commands = ParseScript("advance-clock 90m\nadvance-clock 26h\nadvance-clock 3d\nadvance-clock 45s\n", errors);
  ASSERT_TRUE(errors.empty()) << errors[0].message;
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].kind, CommandKind::AdvanceClock);
  // Durations become whole seconds: 90m is 5400, and 26h is 93600, which is not wrapped at a day.
  EXPECT_EQ(commands[0].clockSeconds, 90 * 60);
  EXPECT_EQ(commands[1].clockSeconds, 26 * 60 * 60);
  EXPECT_EQ(commands[2].clockSeconds, 3 * 24 * 60 * 60);
  EXPECT_EQ(commands[3].clockSeconds, 45);
}
