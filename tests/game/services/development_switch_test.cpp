// The program's development switch, from its command line: a development run
// grants a rewarded button's reward without an advertisement, a release run
// shows one. The play scene gets a rewarded button on top of its interface.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DevelopmentSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw-devswitch-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(TW_CONTENT, dir_ / "content", fs::copy_options::recursive);
    AddRewardButton(dir_ / "content/scenes/Game.json");
    std::ofstream(dir_ / "script.txt") << "wait-until scene Game within 120\n"
                                          "wait 30\n"
                                          "click Canvas/AdProbe\n"
                                          "wait 2\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  static void AddRewardButton(const fs::path& scene) {
    nlohmann::json game = nlohmann::json::parse(std::ifstream(scene));
    for (auto& object : game["objects"])
      if (object["name"] == "Canvas")
        object["children"].push_back(
            {{"name", "AdProbe"},
             {"components",
              {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {300, 300}}}}},
               {{"type", "Image"}},
               {{"type", "Button"}},  // a button as far as the script's click is concerned
               {{"type", "RewardButton"}, {"fields", {{"_adRewardType", "other"}}}}}}});
    std::ofstream(scene) << game.dump();
  }

  // The trace of one headless run with these switches; empty when it failed.
  std::vector<nlohmann::json> Run(const std::string& switches, int run) {
    const fs::path trace = dir_ / ("trace" + std::to_string(run) + ".jsonl");
    const std::string command = std::string(TW_PROGRAM) + " run --headless --content " + (dir_ / "content").string() +
                                " --data-dir " + (dir_ / ("data" + std::to_string(run))).string() + " --script " +
                                (dir_ / "script.txt").string() + " --trace " + trace.string() + " " + switches +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::vector<nlohmann::json> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  fs::path dir_;
};

// Trace lines of the probe's placement: its offers and its advertisement's steps.
int Count(const std::vector<nlohmann::json>& trace, const std::string& event, const std::string& what) {
  int n = 0;
  for (const auto& line : trace) {
    if (line["event"] != event) continue;
    if (event == "analytics")
      n += line["name"] == what && line["params"]["placement"] == "other";
    else
      n += line["kind"] == "rewarded" && line["action"] == what && line["placement"] == "other";
  }
  return n;
}

TEST_F(DevelopmentSwitchTest, TheSwitchTurnsTheGrantedAtOnceRewardOnAndOff) {
  struct Case {
    std::string switches;
    bool development;
  };
  const Case cases[] = {
      {"--development", true},
      {"--no-development", false},
      {"--development=false", false},
      {"--development=true", true},
      {"--no-development --development", true},
      {"--development --no-development", false},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switches);
    const auto trace = Run(c.switches, run++);
    ASSERT_EQ(Count(trace, "analytics", "ad_offer"), 1) << "the button was on screen";
    EXPECT_EQ(Count(trace, "ad", "show"), c.development ? 0 : 1);
    EXPECT_EQ(Count(trace, "ad", "reward"), c.development ? 0 : 1);
  }
}

}  // namespace
