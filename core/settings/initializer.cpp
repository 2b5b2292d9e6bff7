#include "core/settings/initializer.h"

#include "core/pools/pools_manager.h"
#include "core/scenes/scene_manager.h"
#include "core/settings/settings.h"
#include "platform/engine/build.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <filesystem>
#include <system_error>

namespace Core {

namespace {
// A service object named after its component type. The services of later
// layers (the game's input, for one) are found by their registered name, so
// start-up needs no knowledge of them.
void CreateService(const char* name) {
  Engine::GameObject* go = Engine::World::Get().CreateObject(name);
  const Engine::TypeInfo* type = Engine::Types::Find(name);
  if (!type || !go->AddComponent(*type)) Engine::Log::Error(std::string("start-up: no service component ") + name);
}
}  // namespace

namespace {
template <class T>
void Require(std::vector<std::string>& problems) {
  if (!Settings::GetSettingsObject<T>())
    problems.push_back("Resources/Core: $: expected a settings asset of class " + T::StaticType().name + " that loads");
}
}  // namespace

std::vector<std::string> Initializer::SettingsProblems() {
  std::vector<std::string> problems;
  Require<OtherSettings>(problems);
  Require<InitializeSettingsManager>(problems);
  Require<SceneSettingsManager>(problems);
  Require<PoolSettingsManager>(problems);
  return problems;
}

void Initializer::Awake() {
  if (isInitialized_) return;
  // The loader has logged why a file did not load; this says what start-up lacks.
  const std::vector<std::string> problems = SettingsProblems();
  for (const std::string& line : problems) Engine::Log::Error(line);
  if (!problems.empty()) return;
  auto* other = Settings::GetSettingsObject<OtherSettings>();
  auto* init = Settings::GetSettingsObject<InitializeSettingsManager>();
  isInitialized_ = true;
  if (other->IsSetTargetFrameRate) Engine::Time::targetFrameRate = other->TargetFrameRate;
  Engine::Input::SetMultiTouchEnabled(other->IsMultiTouch);
  CreateServices(*init);
  // The pools manager checks for a duplicate inside Init; this builds every pool now.
  if (auto* pools = Engine::World::Get().Find(kPoolsManager))
    if (auto* manager = pools->GetComponent<PoolsManager>())
      manager->Init(Settings::GetSettingsObject<PoolSettingsManager>());
  if (init->CheatManager && (init->IsIncludeCheatManagerInBuild || Engine::Build::isDevelopment) &&
      init->CheatManagerPrefab)
    Engine::World::Get().Instantiate(init->CheatManagerPrefab.get());
  auto* scenes = Settings::GetSettingsObject<SceneSettingsManager>();
  StartCoroutine(LoadServices(init->ServiceInitializers, scenes->LoadSceneAfterInitialize));
}

void Initializer::CheckDesign(Engine::LoadContext& context) const {
  context.AddErrors(SettingsProblems());
  // Without the scene that follows, the game would stay on the start-up scene.
  if (auto* scenes = Settings::GetSettingsObject<SceneSettingsManager>()) {
    const std::string next = "scenes/" + Engine::EnumName(scenes->LoadSceneAfterInitialize) + ".json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(Engine::Content::Root() / next, ec))
      context.Error("the scene file " + next + ", which start-up loads (SceneSettingsManager)");
  }
}

void Initializer::CreateServices(const InitializeSettingsManager& settings) {
  CreateService(kSceneManager);
  CreateService(kAudioManager);
  if (settings.InputController) CreateService(kInputController);
  if (settings.MonoUpdator) CreateService(kMonoUpdator);
  if (settings.NetworkConnection) CreateService(kNetworkConnection);
  if (settings.TapticManager) CreateService(kTapticManager);
  CreateService(kPoolsManager);
}

Engine::Routine Initializer::LoadServices(std::vector<Engine::Ref<ServiceInitializer>> templates, ScenesName next) {
  std::vector<Engine::Ref<ServiceInitializer>> working;
  int counter = 0;
  for (auto& t : templates) {
    if (!t) continue;  // an empty entry is skipped
    ServiceInitializer* copy = Engine::World::Get().Instantiate(t.get());
    working.emplace_back(copy);
    copy->StartLoad();
    ++counter;
  }
  // Checked at once, then at the end of each frame for as long as it takes;
  // after the last one is ready, one more frame end passes.
  while (counter > 0) {
    for (int i = 0; i < counter && i < int(working.size());) {
      if (working[size_t(i)] && working[size_t(i)]->IsLoaded()) {
        working.erase(working.begin() + i);
        --counter;
      } else {
        ++i;
      }
    }
    co_await Engine::WaitForEndOfFrame();
  }
  SceneManager::Instance()->ChangeScene(next, true);
}

}  // namespace Core
