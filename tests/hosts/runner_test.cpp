// Runs the real program the way a test harness or CI would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
struct Result {
  int status;
  std::string out;
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tw-runner-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
}  // namespace

TEST_F(RunnerTest, AScriptThatHoldsExitsZeroAndTracesTheRun) {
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
  r = Tarnwick(Run("--script " + Script("wait-until state TapToPlay within 120\nexpect count scene >= 2 name=Game\n")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("expect count scene >= 2 name=Game failed: 1 matching \"scene\" events"), std::string::npos)
      << r.out;
}

TEST_F(RunnerTest, AFailedExpectationExitsOneWithTheReason) {
  auto r = Tarnwick(Run("--script " + Script("wait 1\nexpect scene Nowhere\n")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("script line 2: expect scene Nowhere failed: the scene is \""), std::string::npos) << r.out;
  r = Tarnwick(Run("--script " + Script("click Nowhere/Button\n")));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("click: no active object at \"Nowhere/Button\""), std::string::npos) << r.out;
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

TEST_F(RunnerTest, BadArgumentsScriptsAndContentExitTwo) {
  EXPECT_EQ(Tarnwick(Run("--script " + Script("fly 3\n"))).status, 2);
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
      if (line.value("key", "") != "RateUsDateShow") lines.push_back(std::move(line));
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
    if (line["event"] == "state" && line["value"] == "TapToPlay" && wins.back().left < 0) wins.back().left = time;
    if (line["event"] == "ad" && line["kind"] == "interstitial" && line["action"] == "show") {
      if (wins.back().left < 0) wins.back().interstitial = time - wins.back().opened;
      interstitials.push_back(time);
    }
  }
  ASSERT_EQ(wins.size(), 8u) << r.out;
  for (size_t level = 0; level < wins.size(); ++level) {
    const Win& w = wins[level];
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(w.offered, level >= 3);
    const double stay = w.left - w.opened;
    if (w.offered)
      EXPECT_GT(stay, 3.0) << "no thanks appears after its delay";
    else
      EXPECT_LT(stay, 2.5) << "the page moves on by itself";
    if (w.interstitial >= 0) EXPECT_NEAR(w.interstitial, 0.5, 0.02);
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

TEST_F(RunnerTest, TheShippedContentIsClean) {
  auto r = Tarnwick("check-content " + std::string(TW_CONTENT));
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(RunnerTest, PrefsDumpOfAFolderWithoutPreferencesSaysSo) {
  auto r = Tarnwick("prefs dump --data-dir " + (dir / "none").string());
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(fs::exists(dir / "none")) << "a dump creates nothing";
}
