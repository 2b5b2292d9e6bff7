/*
 * Runs the whole game inside a test, on a private copy of the content and an empty data folder.
 * SetUp makes the copy, a test may then change files in it, and Boot or StartProcess starts the
 * program on them. From then on time passes only through Frames, which RunUntil and Tap build on.
 * Boot also installs a trace listener, and Events and States answer from the lines it collects.
 * TearDown stops the program before it deletes the folders.
 */
#include "tests/game/game_fixture.h"

#include "game/levels/level_manager.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "tests/test_folder.h"


#include <fstream>

namespace GameTests {

namespace fs = std::filesystem;

void GameTest::SetUp() {
  Engine::Log::SetStderr(false);
  root_ = Tests::TestFolder("tw-game");
  // Removes what an interrupted run may have left, so that no stored player data reaches this
  // test.
  fs::remove_all(root_);
  fs::create_directories(root_);
  content_ = root_ / "content";
  data_ = root_ / "data";
  fs::copy(TW_CONTENT, content_, fs::copy_options::recursive);
  App::RegisterTypes();
}

void GameTest::TearDown() {
  // The program stops first, while its folders and its preference store are still there.
  EndProcess();
  Engine::Prefs::SetStore(nullptr);
  Engine::Log::SetStderr(true);
  fs::remove_all(root_);
}

nlohmann::json GameTest::ReadJson(const std::string& relative) const {
  std::ifstream in(content_ / relative);
  return nlohmann::json::parse(in);
}

void GameTest::WriteJson(const std::string& relative, const nlohmann::json& value) const {
  fs::create_directories((content_ / relative).parent_path());
  std::ofstream(content_ / relative) << value.dump(2);
}

void GameTest::UseTestLevel(const std::string& name, const std::string& asPrefab) const {
  fs::copy_file(fs::path(TW_TEST_LEVELS) / (name + ".json"), content_ / (asPrefab + ".json"),
                fs::copy_options::overwrite_existing);
}

void GameTest::PatchGameScene(const std::string& objectName, const std::string& type,
                              const std::function<void(nlohmann::json&)>& patch) const {
  nlohmann::json scene = ReadJson("scenes/Game.json");
  // Patches every match and changes nothing when there is none, so a misspelt name or type goes
  // unnoticed here.
  for (auto& object : scene["objects"])
    if (object.value("name", "") == objectName)
      for (auto& component : object["components"])
        if (component["type"] == type) patch(component["fields"]);
  WriteJson("scenes/Game.json", scene);
}

Engine::GameObject* GameTest::Spawn(const std::string& name, const nlohmann::json& root) {
  WriteJson("prefabs/" + name + ".json", {{"root", root}});
  Engine::ContentErrors errors;
  auto* prefab = Engine::Content::Load<Engine::GameObject>("prefabs/" + name, errors);
  EXPECT_NE(prefab, nullptr) << errors.Joined();
  return prefab ? Engine::World::Get().Instantiate(prefab) : nullptr;
}

void GameTest::Boot() {
  // Starting clean means that Events and States cover the current process only, even when a test
  // boots twice.
  trace_.clear();
  // Set before the program starts, so that start-up events are caught as well.
  Engine::Trace::SetListener([this](std::string_view event, const nlohmann::json& fields) {
    nlohmann::json line = fields;
    line["event"] = event;
    trace_.push_back(std::move(line));
  });
  auto problems = App::Start({content_, data_, 1});
  // The text after the check is evaluated only on failure, so front() is never called on an empty
  // list.
  ASSERT_TRUE(problems.empty()) << problems.front();
  Engine::ContentErrors errors;
  int scene = Engine::Content::BuildScene(Engine::Scenes::BuildList(errors).front(), errors);
  ASSERT_GE(scene, 0) << errors.Joined();
  Engine::World::Get().ActivateScene(scene);
}

void GameTest::StartProcess() {
  Boot();
  ASSERT_TRUE(RunUntil([this] { return !States().empty() && States().back() == "TapToPlay"; }, 300))
      << "the play scene did not reach TapToPlay";
}

// What a new process would not inherit from the old one.
void GameTest::EndProcess() {
  // The listener goes after the stop, so it still hears the events of shutting down. It has to go,
  // because it holds a pointer to this fixture.
  App::Stop();
  Engine::Trace::SetListener({});
}

void GameTest::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    Engine::Input::BeginFrame();
    Engine::World::Get().RunFrame(kFrame);
  }
}

bool GameTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frames(1);
  }
  // One more look, because the last frame may have been the one that made it true.
  return done();
}

void GameTest::Tap(float x, float y) {
  // Press and release each get a frame of their own, so the game sees the finger down before it is
  // lifted.
  Engine::Input::PointerDown({x, y});
  Frames(1);
  Engine::Input::PointerUp({x, y});
  Frames(1);
}

std::string GameTest::CurrentGuid() const {
  Tarnwick::LevelBase* level = Game().LevelManager()->CurrentLevel().LevelBase();
  return level ? level->GUID() : "";
}

std::vector<nlohmann::json> GameTest::Events(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (const auto& line : trace_)
    if (line["event"] == kind) out.push_back(line);
  return out;
}

std::vector<std::string> GameTest::States() const {
  std::vector<std::string> out;
  for (const auto& line : Events("state")) out.push_back(line["value"]);
  return out;
}

}  // namespace GameTests
