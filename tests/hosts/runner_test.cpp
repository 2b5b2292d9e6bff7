// Runs the real program the way a test harness or CI would.
#include "platform/prefs/sqlite_prefs.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {
struct Result {
  // The program's exit code, or -1 if the command was ended by a signal.
  int status;
  std::string out;
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = Tests::TestFolder("tw-runner");
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs tarnwick with the arguments; stdout and stderr together, or with
  // `redirect` only what it keeps.
  Result Tarnwick(const std::string& args, const std::string& redirect = "2>&1") {
    return Shell(std::string(TW_PROGRAM) + " " + args + " " + redirect);
  }
  // Runs a shell command; what it writes to stdout.
  static Result Shell(const std::string& cmd) {
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int raw = ::pclose(p);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
  }
  std::string Script(const std::string& text) {
    fs::path f = dir / "script.txt";
    std::ofstream(f) << text;
    return f.string();
  }
  std::string Run(const std::string& extra) {
    return "run --headless --content " + std::string(TW_CONTENT) + " --data-dir " + (dir / "data").string() + " " +
           extra;
  }
  std::vector<nlohmann::json> Trace(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  fs::path dir;
};

// A script's start: the cheat menu's level window, open on the start page.
const std::string kOpenLevelCheats = R"(wait-until state TapToPlay within 300
key Escape
wait-until object CheatMenu(Clone)/Canvas/Cheat_Menu within 5
click CheatMenu(Clone)/Canvas/Cheat_Menu/Body/Level_Manipulation>>
wait-until object CheatMenu(Clone)/Canvas/Level_Manipulation within 5
)";
}  // namespace

TEST_F(RunnerTest, AScriptThatHoldsExitsZeroAndTracesTheRun) {
  // The wait of 0.1 seconds takes the run from frame 2 to frame 8, which is 6 frames at 60 a
  // second. Each scene is looked for again in the trace below, to see that the file agrees with
  // what the script saw.
  auto r = Tarnwick(Run("--trace " + (dir / "t.jsonl").string() + " --script " + Script(R"(
wait 2
expect frame == 2
wait 0.1s
expect frame == 8
wait-until scene Game within 60
wait 1
expect seen scene name=Init result=Success
expect seen scene name=Game result=Success
)")));
  EXPECT_EQ(r.status, 0) << r.out;
  auto trace = Trace(dir / "t.jsonl");
  std::vector<std::string> scenes;
  for (const auto& line : trace)
    if (line["event"] == "scene") scenes.push_back(line["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Init", "Game"}));
  for (const auto& line : trace) {
    EXPECT_TRUE(line.contains("frame") && line.contains("time") && line.contains("event")) << line.dump();
  }
}

// Counts are kept per pattern of the script from the first trace line on,
// each with its own filters; the state is the last one entered.
TEST_F(RunnerTest, CountsAndTheStateFollowTheTraceFromItsStart) {
  // The line counting TapToPlay stands twice on purpose: a pattern that appears twice must not
  // count its events twice. Two states were entered in all, and one of them is TapToPlay.
  auto r = Tarnwick(Run("--script " + Script(R"(
wait-until state TapToPlay within 120
expect state TapToPlay
expect count state == 2
expect count state == 1 value=TapToPlay
expect count state == 1 value=TapToPlay
expect count scene == 1 name=Game
expect count scene == 0 name=Nowhere
expect seen scene name=Init
)")));
  EXPECT_EQ(r.status, 0) << r.out;
  // The same kind of count, now made to fail: Game was entered once and two are asked for, so the
  // message has to name the 1 that was found.
  r = Tarnwick(Run("--script " + Script("wait-until state TapToPlay within 120\nexpect count scene >= 2 name=Game\n")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("expect count scene >= 2 name=Game failed: 1 matching \"scene\" events"), std::string::npos)
      << r.out;
}

// The cheat menu of a development build, driven as a tester would: Escape
// opens it, its buttons are clicked by object path.
TEST_F(RunnerTest, CheatButtonsClickedByPathWinTheLevelAndAddStoredXp) {
  auto r = Tarnwick(Run("--development --script " + Script(R"(
wait-until state TapToPlay within 120
expect no-object CheatMenu(Clone)/Canvas
key Escape
wait-until object CheatMenu(Clone)/Canvas/Cheat_Menu within 5
click CheatMenu(Clone)/Canvas/Cheat_Menu/Body/XP>>
wait-until object CheatMenu(Clone)/Canvas/XP within 5
expect no-object CheatMenu(Clone)/Canvas/Cheat_Menu
click CheatMenu(Clone)/Canvas/XP/Body/XP/Body/Add_1000_total_XP
wait-until pref XP == 1000 within 5
click CheatMenu(Clone)/Canvas/XP/Body/XP/Body/Add_100_total_XP
wait-until pref XP == 1100 within 5
click CheatMenu(Clone)/Canvas/XP/Body/<<Cheat_Menu
wait-until object CheatMenu(Clone)/Canvas/Cheat_Menu within 5
click CheatMenu(Clone)/Canvas/Cheat_Menu/Body/Level_Manipulation>>
wait-until object CheatMenu(Clone)/Canvas/Level_Manipulation within 5
click CheatMenu(Clone)/Canvas/Level_Manipulation/Body/Complete_level
wait-until state Win within 5
key Escape
wait-until no-object CheatMenu(Clone)/Canvas within 5
)")));
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(RunnerTest, AFailedExpectationExitsOneWithTheReason) {
  // The first command succeeds, so the reported line number must be that of the second.
  auto r = Tarnwick(Run("--script " + Script("wait 1\nexpect scene Nowhere\n")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("script line 2: expect scene Nowhere failed: the scene is \""), std::string::npos) << r.out;
  r = Tarnwick(Run("--script " + Script("click Nowhere/Button\n")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("click: no active object at \"Nowhere/Button\""), std::string::npos) << r.out;
  // The camera exists but cannot be clicked, which must give another reason than a path that leads
  // to no object. The name is quoted because it has a space in it.
  r = Tarnwick(Run("--script " + Script("click \"Main Camera\"\n")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("is not a button on screen"), std::string::npos) << r.out;
  r = Tarnwick(Run("--script " + Script("aim-at Nobody\n")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("aim-at: no active object named \"Nobody\""), std::string::npos) << r.out;
  r = Tarnwick(Run("--script " + Script("aim-at Initializer 1\nwait 1\n")));
  EXPECT_EQ(r.status, 0) << "the start-up object stands in front of the start-up camera\n" << r.out;
  r = Tarnwick(Run("--script " + Script("wait-until scene Nowhere within 5\n")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("not true within 5 frames"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, TheClockStartsAtNowRunsOnAndJumpsWhereTheScriptSays) {
  const fs::path trace = dir / "trace.jsonl";
  // Frames of a quarter second add up to a whole second exactly.
  auto r = Tarnwick(Run("--dt 0.25 --now 2026-12-31T23:30:00+01:00 --trace " + trace.string() + " --script " +
                        Script("wait 1s\nadvance-clock 90m\nadvance-clock 3d\n")));
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> clock;
  for (const auto& line : Trace(trace))
    if (line["event"] == "clock") clock.push_back(line["value"]);
  // One second of game time has run when the first jump comes.
  EXPECT_EQ(clock, (std::vector<std::string>{"2026-12-31T23:30:00+01:00", "2027-01-01T01:00:01+01:00",
                                              "2027-01-04T01:00:01+01:00"}));
}

TEST_F(RunnerTest, BadArgumentsScriptsAndContentExitTwo) {
  EXPECT_EQ(Tarnwick(Run("--script " + Script("fly 3\n"))).status, 2);
  for (const char* now : {"yesterday", "2026-12-31T23:30:00", "2026-02-30T10:00:00+00:00"}) {
    auto r = Tarnwick(Run(std::string("--now ") + now + " --frames 1"));
    EXPECT_EQ(r.status, 2) << now;
    EXPECT_NE(r.out.find("--now: expected an ISO 8601 date-time with its offset"), std::string::npos) << r.out;
  }
  EXPECT_EQ(Tarnwick(Run("--dt -1")).status, 2);
  EXPECT_EQ(Tarnwick("run --headless --content " + dir.string()).status, 2) << "an empty folder is no content";
  EXPECT_EQ(Tarnwick("frobnicate").status, 2);

  fs::create_directories(dir / "bad/scenes");
  std::ofstream(dir / "bad/scenes/build.json") << R"({"scenes": ["Init"]})";
  std::ofstream(dir / "bad/scenes/Init.json") << R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})";
  auto check = Tarnwick("check-content " + (dir / "bad").string());
  EXPECT_EQ(check.status, 2);
  EXPECT_NE(check.out.find("scenes/Init.json: $.objects[0].components[0].type: expected a known component type"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(Tarnwick("run --headless --content " + (dir / "bad").string()).status, 2);
}

// A number the script cannot use stops the run before its first frame, with
// the line that holds it; none of them aborts the program or runs for ever.
TEST_F(RunnerTest, ABadNumberInAScriptExitsTwoBeforeTheRun) {
  const char* const bad[] = {"expect frame == abc", "expect timescale > x", "expect count kill == many",
                             "expect frame < 99999999999", "wait inf", "wait 1e10", "wait infs",
                             "drag 0 0 10 10 inf", "wait-until scene Game within inf"};
  for (const char* line : bad) {
    fs::path trace = dir / "t.jsonl";
    auto r = Tarnwick(Run("--trace " + trace.string() + " --script " + Script(std::string("wait 1\n") + line + "\n")));
    EXPECT_EQ(r.status, 2) << line << "\n" << r.out;
    EXPECT_NE(r.out.find("script.txt:2: expected "), std::string::npos) << line << "\n" << r.out;
    EXPECT_FALSE(fs::exists(trace)) << line << ": the run did not start";
  }
}

// A settings asset that start-up needs and cannot load stops the run as
// bad content, naming what is missing.
TEST_F(RunnerTest, ASettingsAssetThatDoesNotLoadIsAContentError) {
  struct Case {
    const char* file;
    const char* text;  // null: the file is missing
  };
  for (Case c : {Case{"OtherSettings", ""}, Case{"OtherSettings", "{\"type\": \"Other"},
                 Case{"OtherSettings", nullptr}, Case{"InitializeSettingsManager", ""},
                 Case{"InitializeSettingsManager", nullptr}}) {
    fs::path content = dir / "content";
    fs::remove_all(content);
    fs::copy(TW_CONTENT, content, fs::copy_options::recursive);
    fs::path file = content / "Resources/Core" / (std::string(c.file) + ".json");
    if (c.text)
      std::ofstream(file, std::ios::trunc) << c.text;
    else
      fs::remove(file);
    auto r = Tarnwick("run --headless --frames 5 --content " + content.string() + " --data-dir " +
                      (dir / "data").string());
    EXPECT_EQ(r.status, 2) << c.file << "\n" << r.out;
    EXPECT_NE(r.out.find(std::string("Resources/Core: $: expected a settings asset of class ") + c.file), std::string::npos)
        << r.out;
  }
}

// A hierarchy nested far too deep is one content error, not a stack overflow,
// both when the content is checked and when the game loads it.
TEST_F(RunnerTest, ADeeplyNestedPrefabIsReportedNotACrash) {
  fs::path content = dir / "content";
  fs::copy(TW_CONTENT, content, fs::copy_options::recursive);
  {
    std::ofstream deep(content / "prefabs/Deep.json");
    deep << R"({"root": )";
    for (int i = 0; i < 100000; ++i) deep << R"({"children": [)";
    deep << "{}";
    for (int i = 0; i < 100000; ++i) deep << "]}";
    deep << "}";
  }
  nlohmann::json game;
  std::ifstream(content / "scenes/Game.json") >> game;
  game["objects"].push_back({{"name", "Deep"}, {"prefab", "prefabs/Deep"}});
  std::ofstream(content / "scenes/Game.json", std::ios::trunc) << game.dump();

  auto check = Tarnwick("check-content " + content.string());
  EXPECT_EQ(check.status, 2);
  EXPECT_NE(check.out.find("prefabs/Deep.json: $.root.children[0]"), std::string::npos) << check.out.substr(0, 300);
  EXPECT_NE(check.out.find("expected objects nested at most 256 deep"), std::string::npos);
  auto run = Tarnwick("run --headless --frames 120 --content " + content.string() + " --data-dir " +
                      (dir / "data").string());
  EXPECT_GE(run.status, 0) << "the run ended without a signal\n" << run.out.substr(0, 300);
}

// A stored level the game cannot use is played as the nearest usable one,
// with one warning, and stays as stored while the player has not finished a
// level.
TEST_F(RunnerTest, AStoredLevelOutsideWhatTheGameUsesIsClampedAndKept) {
  for (int32_t stored : {-5, 2147483647}) {
    fs::remove_all(dir / "data");
    Engine::SqlitePrefs::Open(dir / "data")->SetInt("Level", stored);
    auto r = Tarnwick(Run("--script " + Script("wait-until state TapToPlay within 300\nwait 30\nexpect pref Level == " +
                                               std::to_string(stored) + "\n")));
    EXPECT_EQ(r.status, 0) << stored << "\n" << r.out;
    const std::string warning = "the stored Level " + std::to_string(stored) + " is outside 0 to 999999";
    const size_t first = r.out.find(warning);
    EXPECT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(warning, first + 1), std::string::npos) << "one warning\n" << r.out;
    EXPECT_EQ(r.out.find("no level template"), std::string::npos) << r.out;
  }
}

// A count in content beyond its range is caught by check-content, and the
// game does not start building it.
TEST_F(RunnerTest, APoolCountBeyondItsRangeIsAContentError) {
  fs::path content = dir / "content";
  fs::copy(TW_CONTENT, content, fs::copy_options::recursive);
  nlohmann::json pools;
  std::ifstream(content / "Resources/Core/FX_SuperShoot.json") >> pools;
  pools["fields"]["Datas"][0]["InitCount"] = 2147483647;
  std::ofstream(content / "Resources/Core/FX_SuperShoot.json", std::ios::trunc) << pools.dump();

  auto check = Tarnwick("check-content " + content.string());
  EXPECT_EQ(check.status, 2);
  EXPECT_NE(check.out.find("Resources/Core/FX_SuperShoot.json: $.fields.Datas[0].InitCount: expected an integer "
                           "from 0 to 1000"),
            std::string::npos)
      << check.out;
  auto run = Tarnwick("run --headless --frames 60 --content " + content.string() + " --data-dir " +
                      (dir / "data").string());
  EXPECT_GE(run.status, 0) << run.out;
}

TEST_F(RunnerTest, BadArgumentsAreNamedWithTheAllowedValuesInWords) {
  struct Case {
    std::string args;
    std::string said;
  };
  const Case cases[] = {
      {"frobnicate", "unknown subcommand \"frobnicate\": expected run, "},
      {"--verbose frobnicate", "unknown subcommand \"frobnicate\""},
      {Run("--frames -1"), "--frames: expected a whole number of frames, 0 or more, not \"-1\""},
      {Run("--frames 1.5"), "--frames: expected a whole number of frames, 0 or more, not \"1.5\""},
      {Run("--dt -1"), "--dt: expected a number of seconds greater than 0, not \"-1\""},
  };
  for (const Case& c : cases) {
    auto r = Tarnwick(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.args << "\n" << r.out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 120u) << c.args << ": " << line;
  }
}

// The rate prompt as a player meets it: armed by leaving the level it waits
// for, not shown the same day, shown at the first level change a day later,
// and four stars open the store page (headless: logged and traced only).
TEST_F(RunnerTest, TheRatePromptComesADayAfterItsLevelAndFourStarsOpenTheStorePage) {
  const fs::path trace = dir / "t.jsonl";
  auto r = Tarnwick(Run("--development --now 2027-03-01T10:00:00+01:00 --trace " + trace.string() + " --script " +
                        Script(kOpenLevelCheats + R"(
click CheatMenu(Clone)/Canvas/Level_Manipulation/Body/Next_level
wait-until pref Level == 1 within 60
click CheatMenu(Clone)/Canvas/Level_Manipulation/Body/Next_level
wait-until pref Level == 2 within 60
click CheatMenu(Clone)/Canvas/Level_Manipulation/Body/Next_level
wait-until pref Level == 3 within 60
expect count pref == 0 key=RateUsDateShow
click CheatMenu(Clone)/Canvas/Level_Manipulation/Body/Next_level
wait-until pref Level == 4 within 60
wait 30
expect count pref == 1 key=RateUsDateShow
expect no-object Canvas/RateUs
advance-clock 23h
click CheatMenu(Clone)/Canvas/Level_Manipulation/Body/Next_level
wait-until pref Level == 5 within 60
wait 30
expect no-object Canvas/RateUs
advance-clock 1h
click CheatMenu(Clone)/Canvas/Level_Manipulation/Body/Next_level
wait-until pref Level == 6 within 60
wait-until object Canvas/RateUs/Menu/Rate within 60
key Escape
wait 40
click Canvas/RateUs/Menu/Stars/Star4
click Canvas/RateUs/Menu/Rate
wait-until no-object Canvas/RateUs within 60
expect seen store address=market://details?id=com.velmorant.tarnwick opened=true
expect seen analytics name=rate_us
)")));
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> stored;
  int stars = -1;
  for (const auto& line : Trace(trace)) {
    if (line["event"] == "pref" && line["key"] == "RateUsDateShow") stored.push_back(line["value"]);
    if (line["event"] == "analytics" && line["name"] == "rate_us") stars = line["params"]["stars"];
  }
  // Armed a day from the moment the third level was left, then disarmed as it shows.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_TRUE(stored[0].starts_with("\"2027-03-02T10:00:0")) << stored[0];
  EXPECT_TRUE(stored[0].ends_with("+01:00\"")) << stored[0];
  EXPECT_EQ(stored[1], "");
  EXPECT_EQ(stars, 4);
}

// The bot's start list draws sound variants and the spin of falling bodies,
// which move where the watchers see them; the stored dates are the wall clock's.
TEST_F(RunnerTest, TheSeedDecidesTheDrawsAndTheSameSeedPlaysTheSame) {
  auto traceOf = [&](const std::string& seed, const std::string& name) {
    const fs::path data = dir / name, trace = dir / (name + ".jsonl");
    auto r = Tarnwick("run --headless --content " + std::string(TW_CONTENT) + " --data-dir " + data.string() +
                      " --autoplay --seed " + seed + " --trace " + trace.string());
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<nlohmann::json> lines;
    for (nlohmann::json& line : Trace(trace))
      if (line.value("key", "") != "RateUsDateShow" && line.value("key", "") != "LastDateClaimDailyReward")
        lines.push_back(std::move(line));
    return lines;
  };
  const auto first = traceOf("5", "first");
  EXPECT_EQ(traceOf("5", "again"), first);
  EXPECT_NE(traceOf("6", "other"), first);
  EXPECT_FALSE(first.empty());
}

TEST_F(RunnerTest, ASeedOutOfRangeIsRefused) {
  for (const std::string seed : {"-5", "18446744073709551616", "1e3", "seven"}) {
    auto r = Tarnwick(Run("--frames 1 --seed " + seed));
    EXPECT_EQ(r.status, 2) << seed;
    EXPECT_NE(r.out.find("--seed: expected a whole number from 0 to 2^64 - 1, not \"" + seed + "\""),
              std::string::npos)
        << r.out;
  }
  EXPECT_EQ(Tarnwick(Run("--frames 1 --seed 18446744073709551615")).status, 0) << "the largest seed";
}

// The win page as a player meets it in a release build, with the bot
// declining every offer: no multiplier on the three tutorial levels, which add
// the experience and move on by themselves; from the fourth level on the dial's
// offer, left only through no thanks once its delay has passed; an interstitial
// half a second after the page opens, never on the first level and never
// within 30 s of the last one.
TEST_F(RunnerTest, TheWinPageOffersAndInterstitialsInAReleaseBuild) {
  const fs::path trace = dir / "t.jsonl";
  auto r = Tarnwick(Run("--autoplay --no-development --trace " + trace.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  struct Win {
    double opened = 0, left = -1;
    bool offered = false;
    double interstitial = -1;
    bool giftOffered = false;  // a rank rise offered a gift over the page
  };
  std::vector<Win> wins;
  std::vector<double> interstitials;
  double offeredAt = -1;  // the page opens, and makes its offer, as the state changes
  for (const auto& line : Trace(trace)) {
    const double time = line["time"].get<double>();
    if (line["event"] == "analytics" && line["name"] == "ad_offer" && line["params"]["placement"] == "multiply")
      offeredAt = time;
    if (line["event"] == "state" && line["value"] == "Win") wins.push_back({time, -1, offeredAt == time});
    if (wins.empty()) continue;
    if (line["event"] == "analytics" && line["name"] == "ad_offer" && wins.back().left < 0 &&
        line["params"]["placement"] != "multiply" && line["params"]["placement"] != "random_skin")
      wins.back().giftOffered = true;
    if (line["event"] == "state" && line["value"] == "TapToPlay" && wins.back().left < 0) wins.back().left = time;
    if (line["event"] == "ad" && line["kind"] == "interstitial" && line["action"] == "show") {
      if (wins.back().left < 0) wins.back().interstitial = time - wins.back().opened;
      interstitials.push_back(time);
    }
  }
  ASSERT_EQ(wins.size(), 10u) << "eight station levels, the bonus level and the first chase\n" << r.out;
  for (size_t level = 0; level < wins.size(); ++level) {
    const Win& w = wins[level];
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(w.offered, level >= 3);
    const double stay = w.left - w.opened;
    if (w.offered || w.giftOffered) {
      EXPECT_GT(stay, 3.0) << "no thanks appears after its delay";
    } else {
      EXPECT_LT(stay, 2.5) << "the page moves on by itself";
    }
    if (w.interstitial >= 0) {
      EXPECT_NEAR(w.interstitial, 0.5, 0.02);
    }
  }
  EXPECT_LT(wins[0].interstitial, 0) << "no interstitial on the first level";
  EXPECT_GE(wins[1].interstitial, 0) << "the second win is the first one allowed";
  ASSERT_FALSE(interstitials.empty());
  for (size_t i = 1; i < interstitials.size(); ++i) EXPECT_GE(interstitials[i] - interstitials[i - 1], 30.0);
}

TEST_F(RunnerTest, TheLogShowsWarningsAndErrorsAndTheRestWithVerbose) {
  // The bot's run logs information lines (sounds, animator triggers) and no warnings.
  auto quiet = Tarnwick(Run("--autoplay"), "2>&1 >/dev/null");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
  auto verbose = Tarnwick(Run("--autoplay --verbose"), "2>&1 >/dev/null");
  EXPECT_EQ(verbose.status, 0);
  EXPECT_NE(verbose.out.find("[info] "), std::string::npos) << verbose.out;
  // A warning shows without --verbose: a data folder that cannot be made.
  std::ofstream(dir / "file") << "not a folder";
  auto warned = Tarnwick("run --headless --content " + std::string(TW_CONTENT) + " --frames 1 --data-dir " +
                             (dir / "file" / "data").string(),
                         "2>&1 >/dev/null");
  EXPECT_NE(warned.out.find("[warning] prefs: cannot create the data folder"), std::string::npos) << warned.out;
}

// ./play without a display and without arguments: the bot's demo must not
// play on the player's own progress.
TEST_F(RunnerTest, TheDemoWithoutADisplayPlaysInATemporaryDataFolder) {
  const fs::path temp = dir / "tmp";
  fs::create_directories(temp);
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + (dir / "home").string() +
                          " XDG_DATA_HOME=" + (dir / "xdg").string() + " TMPDIR=" + temp.string() + " ";
  auto r = Shell(env + TW_START_GAME + " " + TW_PROGRAM + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.rfind("No display: the bot plays the start list in a fresh data folder (", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nlevel 0 Escape Win"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir / "xdg" / "tarnwick")) << "the player's data folder is left alone";
  EXPECT_FALSE(fs::exists(dir / "home" / ".local")) << "the player's data folder is left alone";
  EXPECT_TRUE(fs::is_empty(temp)) << "the demo's folder is removed at the end";
}

TEST_F(RunnerTest, AFrameLengthMustBePositiveAndFinite) {
  // 1e39 and 1e-50 fit a double but not the float a frame is kept in.
  for (const char* dt : {"nan", "inf", "-inf", "0", "-0.5", "1e39", "1e-50"}) {
    auto r = Tarnwick(Run("--frames 2 --dt " + std::string(dt)));
    EXPECT_EQ(r.status, 2) << "--dt " << dt << "\n" << r.out;
    EXPECT_NE(r.out.find("--dt: expected a "), std::string::npos) << r.out;
  }
  EXPECT_EQ(Tarnwick(Run("--frames 2 --dt 0.5")).status, 0);
}

TEST_F(RunnerTest, ATraceThatCannotBeWrittenFailsTheRun) {
  // A folder that is not there, a folder in the file's place, and a device
  // that takes no byte (as a full disk): opened or not, the trace is lost.
  for (const fs::path& trace : {dir / "missing" / "t.jsonl", dir, fs::path("/dev/full")}) {
    auto r = Tarnwick(Run("--frames 30 --trace " + trace.string()));
    EXPECT_EQ(r.status, 2) << trace << "\n" << r.out;
    EXPECT_NE(r.out.find(trace.generic_string() + ": cannot write the trace"), std::string::npos) << r.out;
  }
}

namespace {
// A copy of the shipped content with one thing broken that the game cannot
// run without, and a part of the line that says so.
struct BrokenContent {
  const char* what;
  std::function<void(const fs::path&)> breakIt;
  const char* expected;
  int storedLevel = 0;  // the level index the run starts on
  // The broken file is not one the first frames load: check-content rejects
  // it, a run starts and meets it when the game loads it.
  bool runStarts = false;
};

nlohmann::json ReadJson(const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); }
void WriteJson(const fs::path& file, const nlohmann::json& j) { std::ofstream(file) << j.dump(2); }

// Changes the fields of the play scene's level catalogue.
void PatchLevelManager(const fs::path& content, const std::function<void(nlohmann::json&)>& patch) {
  nlohmann::json scene = ReadJson(content / "scenes/Game.json");
  for (auto& object : scene["objects"])
    for (auto& component : object["components"])
      if (component["type"] == "LevelManager") patch(component["fields"]);
  WriteJson(content / "scenes/Game.json", scene);
}

void CutShort(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }

std::vector<BrokenContent> BrokenContents() {
  return {
      {"a prefab cut short", [](const fs::path& c) { CutShort(c / "prefabs/weapons/Arrow.json"); },
       "prefabs/weapons/Arrow.json: $: expected valid JSON"},
      {"an empty folder", [](const fs::path& c) { fs::remove_all(c); fs::create_directories(c); },
       "scenes/build.json: $: expected a readable file"},
      {"no scenes", [](const fs::path& c) { fs::remove_all(c / "scenes"); },
       "scenes/build.json: $: expected a readable file"},
      {"no physics settings", [](const fs::path& c) { fs::remove(c / "Resources/Engine/PhysicsSettings.json"); },
       "Resources/Engine/PhysicsSettings.json: $: expected a readable file"},
      {"no OtherSettings", [](const fs::path& c) { fs::remove(c / "Resources/Core/OtherSettings.json"); },
       "Resources/Core: $: expected a settings asset of class OtherSettings that loads"},
      {"no InitializeSettingsManager",
       [](const fs::path& c) { fs::remove(c / "Resources/Core/InitializeSettingsManager.json"); },
       "Resources/Core: $: expected a settings asset of class InitializeSettingsManager that loads"},
      {"the play scene a folder",
       [](const fs::path& c) {
         fs::remove(c / "scenes/Game.json");
         fs::create_directories(c / "scenes/Game.json");
       },
       "scenes/build.json: $.scenes[1]: expected the name of a file in scenes/"},
      {"no scene after start-up",
       [](const fs::path& c) {
         fs::remove(c / "scenes/Game.json");
         WriteJson(c / "scenes/build.json", {{"scenes", {"Init"}}});
       },
       "expected the scene file scenes/Game.json, which start-up loads"},
      {"empty level lists",
       [](const fs::path& c) {
         PatchLevelManager(c, [](nlohmann::json& f) { f["_startLevels"] = f["_loopLevels"] = nlohmann::json::array(); });
       },
       "scenes/Game.json: $.objects[3].components[0].fields._loopLevels: expected at least one level template"},
      {"a null start level",
       [](const fs::path& c) { PatchLevelManager(c, [](nlohmann::json& f) { f["_startLevels"][1] = nullptr; }); },
       "fields._startLevels[1]: expected a level template, not null"},
      {.what = "a level template cut short, which the first frames do not build",
       .breakIt = [](const fs::path& c) { CutShort(c / "prefabs/levels/Station12.json"); },
       .expected = "prefabs/levels/Station12.json: $: expected valid JSON",
       .runStarts = true},
      {"the first level's template cut short", [](const fs::path& c) { CutShort(c / "prefabs/levels/Station01.json"); },
       "fields._startLevels[0]: expected a level template that loads (prefabs/levels/Station01.json: $: expected "
       "valid JSON"},
      {.what = "the stored level's template cut short",
       .breakIt = [](const fs::path& c) { CutShort(c / "prefabs/levels/Station12.json"); },
       .expected = "fields._loopLevels[5]: expected a level template that loads (prefabs/levels/Station12.json: $: "
                   "expected valid JSON",
       .storedLevel = 15},
      {"a level template that is not there",
       [](const fs::path& c) {
         PatchLevelManager(c, [](nlohmann::json& f) { f["_loopLevels"][0] = "prefabs/levels/Gone"; });
       },
       "fields._loopLevels[0]: expected a reference that exists (there is no file \"prefabs/levels/Gone.json\")"},
      {.what = "a level template that holds no level",
       .breakIt =
           [](const fs::path& c) {
             PatchLevelManager(c, [](nlohmann::json& f) { f["_startLevels"][2] = "prefabs/weapons/Arrow"; });
           },
       .expected = "fields._startLevels[2]: expected a level template that loads (prefabs/weapons/Arrow.json: $: "
                   "expected a LevelBase",
       .runStarts = true},
      {"a float out of range",
       [](const fs::path& c) { PatchLevelManager(c, [](nlohmann::json& f) { f["_offsetCameraLookBySide"] = 1e39; }); },
       "fields._offsetCameraLookBySide: expected a number from -3.4e38 to 3.4e38"},
  };
}
}  // namespace

// check-content checks every file. A run checks what its first frames load
// (its first level's template among them) before its first frame, and stops
// with the same lines.
TEST_F(RunnerTest, CheckContentAndRunRejectAFolderTheGameCannotRun) {
  const fs::path content = dir / "content";
  for (const BrokenContent& broken : BrokenContents()) {
    fs::remove_all(content);
    fs::copy(TW_CONTENT, content, fs::copy_options::recursive);
    broken.breakIt(content);
    auto check = Tarnwick("check-content " + content.string());
    EXPECT_EQ(check.status, 2) << broken.what << ": check-content\n" << check.out;
    EXPECT_NE(check.out.find(broken.expected), std::string::npos) << broken.what << ": check-content\n" << check.out;

    fs::remove_all(dir / "data");
    if (broken.storedLevel != 0) Engine::SqlitePrefs::Open(dir / "data")->SetInt("Level", broken.storedLevel);
    auto run = Tarnwick("run --headless --frames 2 --content " + content.string() + " --data-dir " +
                        (dir / "data").string());
    if (broken.runStarts) {
      EXPECT_EQ(run.status, 0) << broken.what << ": run\n" << run.out;
      EXPECT_EQ(run.out.find(broken.expected), std::string::npos) << broken.what << ": run\n" << run.out;
    } else {
      EXPECT_EQ(run.status, 2) << broken.what << ": run\n" << run.out;
      EXPECT_NE(run.out.find(broken.expected), std::string::npos) << broken.what << ": run\n" << run.out;
    }
  }
}

// A level template that the first frames do not build is reported when its
// level is built, with its file's errors; the game goes on.
TEST_F(RunnerTest, ABrokenLevelTemplateIsReportedWhenItsLevelIsBuilt) {
  const fs::path content = dir / "content";
  fs::copy(TW_CONTENT, content, fs::copy_options::recursive);
  CutShort(content / "prefabs/levels/Station12.json");
  Engine::SqlitePrefs::Open(dir / "data")->SetInt("Level", 14);
  auto r = Tarnwick("run --headless --development --content " + content.string() + " --data-dir " +
                    (dir / "data").string() + " --script " + Script(kOpenLevelCheats + R"(
click CheatMenu(Clone)/Canvas/Level_Manipulation/Body/Next_level
wait-until pref Level == 15 within 60
wait 30
)"));
  EXPECT_EQ(r.status, 0) << r.out;
  const size_t fileLine = r.out.find("prefabs/levels/Station12.json: $: expected valid JSON");
  EXPECT_NE(fileLine, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("LevelManager: level index 15 cannot be built: \"prefabs/levels/Station12\" does not load",
                       fileLine),
            std::string::npos)
      << r.out;
}

TEST_F(RunnerTest, TheShippedContentIsClean) {
  // The output is printed on failure, so the reported problems can be read straight from the test
  // log.
  auto r = Tarnwick("check-content " + std::string(TW_CONTENT));
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(RunnerTest, PrefsDumpOfAFolderWithoutPreferencesSaysSo) {
  auto r = Tarnwick("prefs dump --data-dir " + (dir / "none").string());
  EXPECT_EQ(r.status, 0);
  // The status alone would not show whether the command made the data folder on its way, so the
  // disk is checked as well.
  EXPECT_FALSE(fs::exists(dir / "none")) << "a dump creates nothing";
}

// Special files where the game expects its own: neither the game nor the
// dump waits on a FIFO or reads a device without end.
TEST_F(RunnerTest, AFifoOrADeviceInPlaceOfAFileIsReportedNotWaitedOn) {
  fs::create_directories(dir / "data");
  ASSERT_EQ(mkfifo((dir / "data/prefs.sqlite").c_str(), 0666), 0);
  auto dump = Tarnwick("prefs dump --data-dir " + (dir / "data").string());
  EXPECT_NE(dump.status, 0);
  EXPECT_NE(dump.out.find("is not a regular file"), std::string::npos) << dump.out;
  auto run = Tarnwick(Run("--frames 30"));
  EXPECT_EQ(run.status, 0) << "the game goes on without saving\n" << run.out;
  EXPECT_NE(run.out.find("is not a regular file"), std::string::npos) << run.out;

  fs::path content = dir / "content";
  fs::copy(TW_CONTENT, content, fs::copy_options::recursive);
  fs::remove(content / "audio/SoundGameplay_Win.wav");
  fs::create_symlink("/dev/urandom", content / "audio/SoundGameplay_Win.wav");
  auto check = Tarnwick("check-content " + content.string());
  EXPECT_EQ(check.status, 2);
  EXPECT_NE(check.out.find("audio/SoundGameplay_Win.wav: $: expected a regular file"), std::string::npos) << check.out;
}

// --- record and replay ------------------------------------------------------------

namespace {
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

// The bot's whole start list, recorded; the replay, from a data folder of
// its own, writes the very same trace.
TEST_F(RunnerTest, AnAutoplayRunRecordedAndReplayedTracesTheSameBytes) {
  const fs::path recording = dir / "run.rec", first = dir / "first.jsonl", again = dir / "again.jsonl";
  auto r = Tarnwick(Run("--autoplay --record " + recording.string() + " --trace " + first.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  r = Tarnwick("replay " + recording.string() + " --content " + TW_CONTENT + " --trace " + again.string());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string traced = FileText(first);
  EXPECT_NE(traced.find("\"event\":\"kill\""), std::string::npos);
  EXPECT_TRUE(traced == FileText(again)) << "the replay's trace differs";
}

// A played data folder, a script that moves the clock and another seed:
// the preferences the run started from, the clock's jumps and the seed are
// in the recording too.
TEST_F(RunnerTest, AReplayStartsFromTheRecordedPreferencesClockAndSeed) {
  auto r = Tarnwick(Run("--autoplay --levels 2"));
  ASSERT_EQ(r.status, 0) << r.out;
  const fs::path recording = dir / "run.rec", first = dir / "first.jsonl", again = dir / "again.jsonl";
  r = Tarnwick(Run("--seed 77 --now 2026-12-31T23:30:00+01:00 --record " + recording.string() + " --trace " +
                   first.string() + " --script " +
                   Script("wait-until state TapToPlay\nwait 30\nadvance-clock 26h\nclick Canvas/TapToStart/Tap\n"
                          "wait 120\n")));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string recorded = FileText(recording);
  EXPECT_NE(recorded.find("{\"pref\":\"Level\",\"type\":\"int\",\"value\":\"2\"}"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\"seed\":77"), std::string::npos);
  r = Tarnwick("replay " + recording.string() + " --content " + TW_CONTENT + " --trace " + again.string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(FileText(first) == FileText(again)) << "the replay's trace differs";
  EXPECT_NE(FileText(again).find("2027-01-02T01:30:"), std::string::npos) << "the clock's jump is replayed";
}

TEST_F(RunnerTest, ARecordingOfOtherContentOrAnotherVersionIsRefusedUnlessForced) {
  const fs::path recording = dir / "run.rec";
  auto r = Tarnwick(Run("--frames 30 --record " + recording.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string text = FileText(recording);
  const std::string replay = "replay " + (dir / "edited.rec").string() + " --content " + TW_CONTENT;
  struct Case {
    std::string from, to, expected;
  };
  const size_t digest = text.find("\"content\":\"") + 11;
  const std::vector<Case> cases = {
      {text.substr(digest, 16), "0123456789abcdef", "on content 0123456789abcdef; this is tarnwick"},
      {"\"program\":\"tarnwick ", "\"program\":\"tarnwick 0.0.1-", "recorded by tarnwick 0.0.1-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string edited = text;
    edited.replace(edited.find(c.from), c.from.size(), c.to);
    std::ofstream(dir / "edited.rec", std::ios::trunc) << edited;
    r = Tarnwick(replay);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--force replays it anyway"), std::string::npos) << r.out;
    r = Tarnwick(replay + " --force");
    EXPECT_EQ(r.status, 0) << r.out;
  }
  // Cut short: the line is named, and nothing runs.
  std::ofstream(dir / "edited.rec", std::ios::trunc) << text.substr(0, text.size() / 2);
  r = Tarnwick(replay + " --trace " + (dir / "t.jsonl").string());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("edited.rec:"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir / "t.jsonl"));
  r = Tarnwick("replay " + (dir / "none.rec").string());
  EXPECT_EQ(r.status, 2) << r.out;
  // A recording that cannot be opened, or that takes no byte (a full disk).
  for (const fs::path& file : {dir / "no/such/folder.rec", fs::path("/dev/full")}) {
    r = Tarnwick(Run("--frames 5 --record " + file.string()));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(file.generic_string() + ": cannot write the recording"), std::string::npos) << r.out;
  }
}

TEST_F(RunnerTest, TheLongRunPlaysOnThroughTheLoopListAndEndsWithASummary) {
  auto r = Tarnwick(Run("--autoplay --levels 10"), "2>/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  std::istringstream lines(r.out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  ASSERT_EQ(all.size(), 11u) << r.out;
  EXPECT_EQ(all[0].rfind("level 0 Escape Win kills=4 xp=120 frames=751", 0), 0u) << r.out;
  EXPECT_EQ(all[9].rfind("level 9 ", 0), 0u) << "past the start list, into the loop list\n" << r.out;
  const std::string& summary = all[10];
  EXPECT_EQ(summary.rfind("summary levels=10 wins=10 losses=0 revives=0 level=10 xp=", 0), 0u) << summary;
  EXPECT_NE(summary.find(" rank="), std::string::npos) << summary;
  EXPECT_NE(summary.find(" frames="), std::string::npos) << summary;
  // The stored experience is the summary's.
  const std::string xp = summary.substr(summary.find(" xp=") + 4, summary.find(" rank=") - summary.find(" xp=") - 4);
  r = Tarnwick("prefs dump --data-dir " + (dir / "data").string());
  EXPECT_NE(r.out.find("XP\tint\t" + xp + "\n"), std::string::npos) << r.out;

  r = Tarnwick(Run("--levels 3"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("--levels: give it with --autoplay or --autoplay-bad"), std::string::npos) << r.out;
}

// --- the report ----------------------------------------------------------------------

// Every level of the shipped catalogue is won by the good run and lost by
// the careless one.
TEST_F(RunnerTest, TheReportPlaysEveryShippedLevelWellAndCarelessly) {
  auto r = Tarnwick("report --content " + std::string(TW_CONTENT) + " --format json", "2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto rows = nlohmann::json::parse(r.out);
  ASSERT_TRUE(rows.is_array());
  ASSERT_GE(rows.size(), 9u) << "the start list and the loop list";
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(row.dump());
    EXPECT_EQ(row["level"], int(i));
    EXPECT_FALSE(row["kind"].get<std::string>().empty());
    EXPECT_EQ(row["good"], "Win");
    EXPECT_TRUE(row["careless"] == "Lose" || row["careless"] == "-");
    EXPECT_GT(row["kills"].get<int>(), 0);
    EXPECT_GE(row["shots"].get<int>(), 1);
    EXPECT_GT(row["seconds"].get<double>(), 0);
  }
  EXPECT_EQ(rows[0]["kind"], "Escape");
  EXPECT_EQ(rows[0]["kills"], 4) << "as the bot's first level line says";
  EXPECT_EQ(rows[0]["xp"], 120);
  EXPECT_EQ(rows[0]["enemies"], 4);

  r = Tarnwick("report --content " + std::string(TW_CONTENT) + " --levels 1");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.rfind("level kind ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\n1     Escape "), std::string::npos) << r.out;
  r = Tarnwick("report --levels 3-1");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("--levels: expected level indices"), std::string::npos) << r.out;
}

// --- the win page in a release build -----------------------------------------------

namespace {
// The bot's input of a recording, up to a frame, as script commands: the
// same touches before the same frames.
std::string ScriptOf(const fs::path& recording, long untilFrame) {
  std::ifstream in(recording);
  std::string script, line;
  long frame = 0, waiting = 0;
  std::getline(in, line);  // the header
  while (std::getline(in, line) && frame < untilFrame) {
    const auto json = nlohmann::json::parse(line);
    if (!json.contains("dt")) continue;
    ++frame;
    if (json.contains("events")) {
      if (waiting > 0) script += "wait " + std::to_string(waiting) + "\n";
      waiting = 0;
      for (const auto& e : json["events"]) {
        const std::string kind = e[0];
        script += (kind == "down" ? "touch-down " : kind == "move" ? "touch-move " : "touch-up ") + e[1].dump() + " " +
                  e[2].dump() + "\n";
      }
    }
    ++waiting;
  }
  return script + "wait " + std::to_string(waiting) + "\n";
}
}  // namespace

// The win page of the fourth level, the first that offers the multiplier,
// as a player meets it without the development switches: the experience
// shown, the dial and its button, nothing stored until a choice is made,
// the interstitial half a second after the page opens (the game stands still
// while it is up), no thanks only after its delay, then the experience
// stored and the next level.
TEST_F(RunnerTest, TheWinPageOffersTheMultiplierAndWaitsForAChoiceInAReleaseBuild) {
  const std::string release = " --no-development --now 2026-12-31T12:00:00+01:00 --content " +
                              std::string(TW_CONTENT) + " --data-dir ";
  const fs::path prepared = dir / "prepared", recorded = dir / "recorded", played = dir / "played";
  auto r = Tarnwick("run --headless --autoplay --levels 3" + release + prepared.string());
  ASSERT_EQ(r.status, 0) << r.out;
  // The keys of the first levels' cages spent: with three the page would go
  // on to the chests instead of offering the gift of the rank rise.
  Engine::SqlitePrefs::Open(prepared)->SetInt("LootKey", 0);
  fs::copy(prepared, recorded);
  fs::copy(prepared, played);
  const fs::path recording = dir / "bot.rec", botTrace = dir / "bot.jsonl";
  r = Tarnwick("run --headless --autoplay --levels 1 --record " + recording.string() + " --trace " +
               botTrace.string() + release + recorded.string());
  ASSERT_EQ(r.status, 0) << r.out;
  long winFrame = 0;
  for (const auto& line : Trace(botTrace))
    if (line["event"] == "state" && line["value"] == "Win") winFrame = line["frame"];
  ASSERT_GT(winFrame, 0);
  r = Tarnwick("prefs dump --data-dir " + prepared.string());
  const size_t xpAt = r.out.find("XP\tint\t");
  ASSERT_NE(xpAt, std::string::npos) << r.out;
  const int before = std::stoi(r.out.substr(xpAt + 7));

  const fs::path trace = dir / "t.jsonl";
  r = Tarnwick("run --headless --trace " + trace.string() + release + played.string() + " --script " +
               Script(ScriptOf(recording, winFrame) + R"(
expect state Win
expect pref Level == 3
expect object Canvas/Win/Xp
expect object Canvas/Win/Multiplier
expect object Canvas/Win/RewardedBlock/Rewarded
expect count ad == 0 kind=interstitial action=show
wait 31
expect count ad == 1 kind=interstitial action=show
expect count ad == 1 kind=interstitial action=closed
# Before its delay no thanks takes no press.
click Canvas/Win/RewardedBlock/NoThanks
wait 30
expect state Win
expect pref XP == )" + std::to_string(before) +
                      R"(
wait 3s
click Canvas/Win/RewardedBlock/NoThanks
wait 5
expect pref XP == )" + std::to_string(before + 120) +
                      R"(
# The rank rose: the gift page offers a skin over the page; its no thanks
# comes after the page has grown in and the usual delay.
wait-until object Canvas/ClaimGift within 120
expect state Win
wait 6s
click Canvas/ClaimGift/Down/RewardedBlock/NoThanks
wait-until state TapToPlay within 120
expect pref Level == 4
)"));
  EXPECT_EQ(r.status, 0) << r.out;
  const auto lines = Trace(trace);
  double opened = -1, interstitial = -1;
  for (const auto& line : lines) {
    if (line["event"] == "state" && line["value"] == "Win") opened = line["time"];
    if (line["event"] == "ad" && line["kind"] == "interstitial" && line["action"] == "show") interstitial = line["time"];
  }
  EXPECT_NEAR(interstitial - opened, 0.5, 0.02) << "the interstitial comes half a second after the page opens";
}

// A recording made in the window with its advertisement panels: the
// interstitial stays up, the game standing still, until the frame the
// recording says the player closed it.
TEST_F(RunnerTest, AReplayHoldsTheWindowsAdvertisementUntilThePlayerClosedIt) {
  const fs::path recording = dir / "run.rec", first = dir / "first.jsonl";
  auto r = Tarnwick(Run("--autoplay --levels 2 --no-development --record " + recording.string() + " --trace " +
                        first.string()));
  ASSERT_EQ(r.status, 0) << r.out;
  long shown = 0;
  for (const auto& line : Trace(first))
    if (line["event"] == "ad" && line["kind"] == "interstitial" && line["action"] == "show") shown = line["frame"];
  ASSERT_GT(shown, 0) << "the second win shows an interstitial";
  // As if made in the window: the player closes the panel 300 frames after it came up.
  std::istringstream in(FileText(recording));
  std::ofstream out(dir / "window.rec");
  long frame = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"ads\":\"at-once\"") != std::string::npos)
      line.replace(line.find("\"ads\":\"at-once\""), 15, "\"ads\":\"window\"");
    if (line.rfind("{\"dt\":", 0) == 0 && ++frame == shown + 301)  // the trace counts frames from 0
      line = line.find("\"events\":[") != std::string::npos
                 ? line.replace(line.find("\"events\":[") + 10, 0, "[\"ad-close\"],")
                 : line.substr(0, line.size() - 1) + ",\"events\":[[\"ad-close\"]]}";
    out << line << '\n';
  }
  out.close();
  const fs::path replayed = dir / "replayed.jsonl";
  r = Tarnwick("replay " + (dir / "window.rec").string() + " --content " + TW_CONTENT + " --trace " +
               replayed.string());
  ASSERT_EQ(r.status, 0) << r.out;
  long closed = 0;
  double shownAt = -1, closedAt = -2;
  for (const auto& line : Trace(replayed)) {
    const long at = line["frame"];
    if (line["event"] == "ad" && line["kind"] == "interstitial" && line["action"] == "show") shownAt = line["time"];
    if (line["event"] == "ad" && line["kind"] == "interstitial" && line["action"] == "closed") {
      closed = at;
      closedAt = line["time"];
    }
    EXPECT_FALSE(at > shown && at < shown + 300) << "nothing happens under the panel: " << line.dump();
  }
  EXPECT_EQ(closed, shown + 300);
  EXPECT_EQ(shownAt, closedAt) << "the game's time stands still under the panel";
}
