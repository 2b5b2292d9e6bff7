/*
 * Runs the game's start-up against a small content folder written for each test, and checks which
 * services appear, when the change to the first scene begins and what stops it. The fixture writes
 * settings, scenes and prefabs as JSON, a test adds the list of service initializers, and a helper
 * activates the start-up scene and steps frames until the first loading report. World, registered
 * types, settings cache and the initialized flag are shared by the whole process, so set-up and
 * tear-down return them to a known state. Some tests skip start-up and drive a scene manager
 * directly.
 */
#include "core/core_types.h"
#include "core/pools/pools_manager.h"
#include "core/scenes/scene_manager.h"
#include "core/settings/initializer.h"
#include "core/settings/settings.h"
#include "core/update/mono_updator.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "tests/log_capture.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace Core;
namespace fs = std::filesystem;

namespace {
// An outside service that reports ready after a set number of checks.
class CountingInitializer : public ServiceInitializer {
  TW_REFLECT(CountingInitializer, ServiceInitializer)
 public:
  template <class V>
  void Reflect(V& v) {
    ServiceInitializer::Reflect(v);
    // The Slow prefab sets the field by this name, so the text here and in its JSON must agree.
    v("ReadyAfterChecks", ReadyAfterChecks);
  }
  void StartLoad() override { started = true; }
  // Asking counts as a check. With 0 the first question is answered yes; with 2 the first two are
  // answered no and the third yes.
  bool IsLoaded() override { return ++checks > ReadyAfterChecks; }
  int ReadyAfterChecks = 0;
  bool started = false;
  int checks = 0;
};

// Stands in for the sound service, found by name. It is created right after
// the scene manager, in time to hear its first report.
std::function<void()> onAudioManagerCreated;
class AudioManager : public Engine::Behaviour {
  TW_REFLECT(AudioManager, Engine::Behaviour)
 public:
  void Awake() override {
    // Moves the object to the persistent scene, where the tests look for services and where it
    // outlives the scene change.
    Engine::World::Get().DontDestroyOnLoad(gameObject());
    if (onAudioManagerCreated) onAudioManagerCreated();
  }
};


class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::World::Get().Reset();
    Engine::Log::SetStderr(false);
    // The JSON files name their classes as text, so the types are registered before any content is
    // built from them.
    RegisterSettingsTypes();
    RegisterSceneTypes();
    RegisterPrefsTypes();
    Engine::Types::Register<CountingInitializer>();
    Engine::Types::Register<AudioManager>();
    RegisterUpdateTypes();
    RegisterPoolTypes();
    // The flag outlives a test. Left at true, it would keep the next start-up scene's Initializer
    // quiet.
    Initializer::SetIsInitialized(false);
    root = Tests::TestFolder("tw-startup");
    // Removes what an interrupted run may have left behind, so a test sees the files written below
    // and no others.
    fs::remove_all(root);
    // The frame rate of 30 is read back in the first test, as proof that start-up applied this
    // asset.
    Write("Resources/Core/OtherSettings.json", R"({"type": "OtherSettings", "fields": {"TargetFrameRate": 30}})");
    Write("Resources/Core/SceneSettingsManager.json",
          R"({"type": "SceneSettingsManager", "fields": {"LoadSceneAfterInitialize": "Game"}})");
    Write("scenes/Init.json", R"({"objects": [{"name": "Initializer", "components": [{"type": "Initializer"}]}]})");
    Write("scenes/Game.json", R"({"objects": [{"name": "Level"}]})");
    Write("Resources/Core/PoolSettingsManager.json", R"({"type": "PoolSettingsManager", "fields": {}})");
    Write("prefabs/Fast.json", R"({"root": {"components": [{"type": "CountingInitializer"}]}})");
    Write("prefabs/Slow.json",
          R"({"root": {"components": [{"type": "CountingInitializer", "fields": {"ReadyAfterChecks": 2}}]}})");
  }
  void TearDown() override {
    // Settings and content are cached for the process, so both caches are emptied before the next
    // test writes different files under the same names.
    Settings::Clear();
    Engine::Content::ClearCache();
    Engine::World::Get().Reset();
    Engine::Log::SetStderr(true);
    fs::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the caller goes on to load it.
    std::ofstream(root / rel) << text;
  }
  // Takes the list as raw JSON, such as [] or an array of prefab paths, and pastes it into the
  // asset. A test that runs start-up calls this first, because SetUp does not write this file and
  // start-up stops without it.
  void Services(const std::string& initializers) {
    Write("Resources/Core/InitializeSettingsManager.json",
          R"({"type": "InitializeSettingsManager", "fields": {"InputController": false, "TapticManager": false,
              "MonoUpdator": true, "ServiceInitializers": )" +
              initializers + "}}");
  }
  // Loads the start-up scene; returns the frame in which the scene change began.
  int StartAndFindSceneChange() {
    Engine::Content::SetRoot(root);
    Settings::Clear();
    Engine::ContentErrors errors;
    int scene = Engine::Content::BuildScene("Init", errors);
    EXPECT_GE(scene, 0) << errors.Joined();
    changeFrame = -1;
    progressReports = 0;
    // Subscribes from inside start-up. Without initializers the change begins during
    // ActivateScene, so a subscription made after that call would miss the first report.
    onAudioManagerCreated = [this] {
      SceneManager::Instance()->OnSceneLoadingProcess.Subscribe([this](float) {
        // Keeps the frame of the first report; later ones add to the count alone.
        if (changeFrame < 0) changeFrame = Engine::Time::frameCount;
        ++progressReports;
      });
    };
    Engine::World::Get().ActivateScene(scene);
    // Cleared so that an AudioManager created later does not subscribe a second time.
    onAudioManagerCreated = nullptr;
    // Gives up after 10 frames, in which case -1 is returned. A change that began during
    // activation skips the loop.
    for (int i = 0; i < 10 && changeFrame < 0; ++i) Engine::World::Get().RunFrame(1.0f / 60);
    return changeFrame;
  }
  fs::path root;
  int changeFrame = -1;
  int progressReports = 0;
};
}  // namespace

TEST_F(StartupTest, CreatesTheServicesInOrderAndKeepsThemAcrossTheSceneChange) {
  Services("[]");
  EXPECT_EQ(StartAndFindSceneChange(), 0) << "no initializers: the change starts during start-up itself";
  std::vector<std::string> names;
  for (auto* go : Engine::World::Get().RootObjects(Engine::kPersistentScene)) names.push_back(go->name());
  EXPECT_EQ(names, (std::vector<std::string>{"SceneManager", "AudioManager", "MonoUpdator", "PoolsManager"}));
  EXPECT_EQ(Engine::Time::targetFrameRate, 30);
  // Starts as Failed, so the check for Success passes only if the event really arrives.
  LoadSceneResult result = LoadSceneResult::Failed;
  SceneManager::Instance()->OnSceneLoadingEnded.Subscribe([&](LoadSceneResult r, ScenesName) { result = r; });
  for (int i = 0; i < 5; ++i) Engine::World::Get().RunFrame(1.0f / 60);
  EXPECT_EQ(result, LoadSceneResult::Success);
  EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Game");
  EXPECT_NE(Engine::World::Get().Find("Level"), nullptr);
  EXPECT_NE(Engine::World::Get().Find("SceneManager"), nullptr) << "services survive the change";
  EXPECT_EQ(Engine::World::Get().Find("Initializer"), nullptr) << "the start-up scene is gone";
  EXPECT_GE(progressReports, 2);
}

TEST_F(StartupTest, WaitsFrameByFrameForTheServiceInitializers) {
  struct Case {
    const char* list;
    int changeFrame;
  };
  // Checks run at once (frame 0, during start-up), then at the end of each frame;
  // after the check that finds the last one ready, one more frame end passes.
  for (Case c : {Case{R"(["prefabs/Fast"])", 1}, Case{R"([null, "prefabs/Fast", "prefabs/Slow"])", 3}}) {
    // The test framework calls these once per test, so they are repeated by hand to give each row
    // a clean world. Fast is ready at the check in frame 0 and the change comes in frame 1. Slow
    // is ready at its third check, in frame 2, and the change comes in frame 3; the null entry
    // adds no wait.
    TearDown();
    SetUp();
    Services(c.list);
    // The change is requested at the end of that frame; its first progress
    // report comes in the same frame.
    EXPECT_EQ(StartAndFindSceneChange(), c.changeFrame) << c.list;
  }
}

TEST_F(StartupTest, ASecondInitializerOrServiceDoesNothing) {
  Services("[]");
  StartAndFindSceneChange();
  SceneManager* first = SceneManager::Instance();
  auto* second = Engine::World::Get().CreateObject("Extra");
  second->AddComponent<Initializer>();
  second->AddComponent<SceneManager>();
  // The reference turns false once the object is destroyed, which the raw pointer could not show.
  Engine::Ref<Engine::GameObject> extra(second);
  Engine::World::Get().RunFrame(1.0f / 60);
  EXPECT_EQ(SceneManager::Instance(), first);
  EXPECT_FALSE(extra) << "the duplicate removed its object";
  // The four are the services named in the first test.
  EXPECT_EQ(Engine::World::Get().RootObjects(Engine::kPersistentScene).size(), 4u) << "no second set of services";
}

TEST_F(StartupTest, SettingsAreLookedUpOnceAndAMissingSceneFails) {
  Services("[]");
  Engine::Content::SetRoot(root);
  // Reads are counted for the whole process, so the check compares with the count before the first
  // lookup. Two lookups may add one read.
  int reads = Engine::Content::FolderReads();
  auto* a = Settings::GetSettingsObject<OtherSettings>();
  auto* b = Settings::GetSettingsObject<OtherSettings>();
  EXPECT_EQ(a, b);
  EXPECT_EQ(Engine::Content::FolderReads(), reads + 1);

  auto* go = Engine::World::Get().CreateObject("SceneManager");
  auto* manager = go->AddComponent<SceneManager>();
  fs::remove(root / "scenes/Game.json");
  std::vector<LoadSceneResult> results;
  manager->OnSceneLoadingEnded.Subscribe([&](LoadSceneResult r, ScenesName) { results.push_back(r); });
  // Both values of the flag are tried. No frame runs before the results are compared, so a missing
  // scene has to be reported during the call itself.
  manager->ChangeScene(ScenesName::Game, true);
  manager->ChangeScene(ScenesName::Game, false);
  EXPECT_EQ(results, (std::vector<LoadSceneResult>{LoadSceneResult::Failed, LoadSceneResult::Failed}));
}

TEST_F(StartupTest, ANewRequestCancelsTheRunningLoad) {
  Services("[]");
  Initializer::SetIsInitialized(true);  // the start-up scene's Initializer stays quiet
  Engine::Content::SetRoot(root);
  // The manager is created by hand, so the two requests below are the sole scene changes in this
  // test.
  auto* manager = Engine::World::Get().CreateObject("SceneManager")->AddComponent<SceneManager>();
  std::vector<std::pair<LoadSceneResult, ScenesName>> results;
  manager->OnSceneLoadingEnded.Subscribe([&](LoadSceneResult r, ScenesName n) { results.emplace_back(r, n); });
  manager->ChangeScene(ScenesName::Game, true);
  // One frame lets the load of Game get under way before the second request arrives.
  Engine::World::Get().RunFrame(1.0f / 60);
  manager->ChangeScene(ScenesName::Init, true);
  for (int i = 0; i < 5; ++i) Engine::World::Get().RunFrame(1.0f / 60);
  // Stops if the count is wrong, since the lines below index into the list.
  ASSERT_EQ(results.size(), 2u);
  // The canceled result carries the name of the new request, Init, and not that of the scene whose
  // load was dropped.
  EXPECT_EQ(results[0], std::make_pair(LoadSceneResult::Canceled, ScenesName::Init));
  EXPECT_EQ(results[1], std::make_pair(LoadSceneResult::Success, ScenesName::Init));
  EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Init");
  EXPECT_EQ(Engine::World::Get().Find("Level"), nullptr) << "the canceled scene never appeared";
}

// A settings asset that start-up reads and that is missing, empty or cut
// short is a content error: start-up says which one and creates nothing.
TEST_F(StartupTest, ASettingsAssetThatDoesNotLoadStopsStartUp) {
  struct Case {
    const char* file;
    const char* text;  // null: the file is missing
    const char* expected;
  };
  const Case cases[] = {
      {"OtherSettings", nullptr, "Resources/Core: $: expected a settings asset of class OtherSettings that loads"},
      {"OtherSettings", "", "Resources/Core: $: expected a settings asset of class OtherSettings that loads"},
      {"OtherSettings", R"({"type": "OtherSettings", "fie)",
       "Resources/Core: $: expected a settings asset of class OtherSettings that loads"},
      {"InitializeSettingsManager", nullptr,
       "Resources/Core: $: expected a settings asset of class InitializeSettingsManager that loads"},
      {"InitializeSettingsManager", "{",
       "Resources/Core: $: expected a settings asset of class InitializeSettingsManager that loads"},
      {"SceneSettingsManager", nullptr, "Resources/Core: $: expected a settings asset of class SceneSettingsManager that loads"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // Has to come before the file is damaged, because it writes InitializeSettingsManager.json
    // itself and would repair the rows that break that file.
    Services("[]");
    const fs::path file = root / "Resources/Core" / (std::string(c.file) + ".json");
    // Null and empty text are different cases: the first deletes the file, the second leaves it in
    // place with nothing in it.
    if (c.text)
      std::ofstream(file, std::ios::trunc) << c.text;
    else
      fs::remove(file);
    Tests::LogCapture capture(Engine::LogLevel::Error);
    // A reference, not a copy: the lines are logged by the start-up that follows.
    const std::vector<std::string>& errors = capture.Lines();
    StartAndFindSceneChange();
    // Looks for the line among all logged errors, so others may stand beside it. The list of
    // settings problems at the end is stricter and must hold this one alone.
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.expected), errors.end()) << c.file << " " << (c.text ? c.text : "missing");
    EXPECT_FALSE(Initializer::IsInitialized());
    EXPECT_TRUE(Engine::World::Get().RootObjects(Engine::kPersistentScene).empty()) << "no service was created";
    EXPECT_EQ(Initializer::SettingsProblems(), (std::vector<std::string>{c.expected}));
  }
}
