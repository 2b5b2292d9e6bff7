/*
 * Checks that analytics events reach both a line-based JSON file and the trace, and what becomes
 * of them when there is no session, no name or no room. A session takes two steps, SetDataDir and
 * then Initialize, and events sent before both are dropped. The fixture collects the traced events
 * and the ready calls, and FileLines reads the file back for comparison. The session state is
 * shared by the whole process, so TearDown has to undo it.
 */
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/sdk/analytics.h"
#include "tests/log_capture.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::ProgressionStatus;
using nlohmann::json;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetStderr(false);
    dir_ = Tests::TestFolder("tarnwick-analytics");
    fs::remove_all(dir_);
    Engine::Trace::SetListener([this](std::string_view event, const json& fields) {
      if (event == "analytics") traced.push_back(fields);
    });
    // The handle is kept because the handler captures this fixture and has to be removed before
    // the fixture goes.
    ready_ = Engine::Analytics::OnReady += [this] { ++readyCalls; };
  }
  void TearDown() override {
    Engine::Analytics::OnReady -= ready_;
    // An empty folder leaves no session behind, and it is set before the files are deleted.
    Engine::Analytics::SetDataDir({});
    Engine::Trace::SetListener({});
    fs::remove_all(dir_);
    Engine::Log::SetStderr(true);
  }
  // A folder inside the scratch folder that SetUp does not create, so Initialize has to.
  fs::path Data() const { return dir_ / "data"; }
  // A missing file gives an empty list, while a half-written line makes the parser throw and so
  // fails the test.
  std::vector<json> FileLines() const {
    std::vector<json> lines;
    std::ifstream in(Data() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  std::vector<json> traced;
  int readyCalls = 0;

 private:
  fs::path dir_;
  Engine::Subscription ready_ = 0;
};

TEST_F(AnalyticsTest, EachEventIsOneLineInTheDataFolderAndInTheTrace) {
  Engine::Analytics::SetDataDir(Data());  // created on Initialize
  ASSERT_TRUE(Engine::Analytics::Initialize());
  EXPECT_TRUE(Engine::Analytics::IsReady());
  EXPECT_EQ(readyCalls, 1);
  Engine::Analytics::DesignEvent("shop:open");
  Engine::Analytics::DesignEvent("coins:spent", 250.0f);
  Engine::Analytics::ProgressionEvent(ProgressionStatus::Start, "Level_3");
  Engine::Analytics::ProgressionEvent(ProgressionStatus::Complete, "Level_3");
  Engine::Analytics::ProgressionEvent(ProgressionStatus::Fail, "Level_4");
  const std::vector<json> expected = {
      {{"name", "shop:open"}, {"params", json::object()}},
      {{"name", "coins:spent"}, {"params", {{"value", 250.0}}}},
      {{"name", "progression_start"}, {"params", {{"progression", "Level_3"}}}},
      {{"name", "progression_complete"}, {"params", {{"progression", "Level_3"}}}},
      {{"name", "progression_fail"}, {"params", {{"progression", "Level_4"}}}},
  };
  // The file is read while the session is open, so lines have to reach it as they are sent and not
  // at the end.
  EXPECT_EQ(FileLines(), expected);
  EXPECT_EQ(traced, expected);
}

TEST_F(AnalyticsTest, ASecondSessionAppends) {
  Engine::Analytics::SetDataDir(Data());
  ASSERT_TRUE(Engine::Analytics::Initialize());
  Engine::Analytics::DesignEvent("first");
  // Setting the folder again ends the first session; the second one opens the same file and must
  // keep what is in it.
  Engine::Analytics::SetDataDir(Data());
  ASSERT_TRUE(Engine::Analytics::Initialize());
  Engine::Analytics::DesignEvent("second");
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], "second");
}

TEST_F(AnalyticsTest, EventsOutsideASessionOrWithoutANameAreDropped) {
  Engine::Analytics::DesignEvent("before_any_folder");
  Engine::Analytics::SetDataDir(Data());
  Engine::Analytics::DesignEvent("before_initialize");
  ASSERT_TRUE(Engine::Analytics::Initialize());
  Engine::Analytics::DesignEvent("");
  // A progression without a name is dropped as well, though its status alone could have formed an
  // event name.
  Engine::Analytics::ProgressionEvent(ProgressionStatus::Start, "");
  Engine::Analytics::DesignEvent("kept");
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "kept");
  EXPECT_EQ(traced.size(), 1u);
}

TEST_F(AnalyticsTest, AFolderThatCannotBeMadeIsNotReady) {
  fs::create_directories(Data().parent_path());
  std::ofstream(Data()) << "a file where the folder should be";
  // No folder at all, a path taken by a file, and a path below that file.
  for (const fs::path& dir : {fs::path(), Data(), Data() / "below"}) {
    SCOPED_TRACE(dir.string());
    Engine::Analytics::SetDataDir(dir);
    EXPECT_FALSE(Engine::Analytics::Initialize());
    EXPECT_FALSE(Engine::Analytics::IsReady());
    Engine::Analytics::DesignEvent("lost");
  }
  EXPECT_EQ(readyCalls, 0);
  EXPECT_TRUE(traced.empty());
}

// A file that cannot grow (here: the process may write no more bytes than it
// holds) loses the lines that do not fit, says so once, and takes lines
// again once there is room; the game only ever sees events going out.
TEST_F(AnalyticsTest, LinesThatCannotBeWrittenAreReportedOnceAndLost) {
  Tests::LogCapture capture(Engine::LogLevel::Error);
  // A reference to the live list, so it shows errors logged after this line.
  const std::vector<std::string>& errors = capture.Lines();
  Engine::Analytics::SetDataDir(Data());
  ASSERT_TRUE(Engine::Analytics::Initialize());
  Engine::Analytics::DesignEvent("kept");

  rlimit was{};
  getrlimit(RLIMIT_FSIZE, &was);
  // Writing past the size limit raises this signal, whose default action ends the process.
  // Ignored, it lets the write fail with an error instead.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = was;
  // Only the soft limit is lowered, to the present size, so the next byte does not fit and the old
  // limit can be put back afterwards.
  full.rlim_cur = rlim_t(fs::file_size(Data() / "analytics.jsonl"));
  setrlimit(RLIMIT_FSIZE, &full);
  for (const char* id : {"lost 1", "lost 2", "lost 3"}) Engine::Analytics::DesignEvent(id);
  // Restored before the checks, since the limit holds for every file the process writes.
  setrlimit(RLIMIT_FSIZE, &was);
  std::signal(SIGXFSZ, previous);
  Engine::Analytics::DesignEvent("after");

  // Three lost lines, one report.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot write"), std::string::npos) << errors[0];
  EXPECT_EQ(traced.size(), 5u) << "every event still goes out";
  std::vector<std::string> names;
  for (const json& line : FileLines()) names.push_back(line["name"]);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "kept");
  EXPECT_EQ(names.back(), "after");
  EXPECT_TRUE(Engine::Analytics::IsReady());
}

}  // namespace
