/*
 * Brings the game up in stages and takes it down again within one process. Start prepares types,
 * services, content and preferences and returns its problems as text; StartFirstScene then builds
 * a scene, checks its settings and only then activates it. Stop clears the state that would leak
 * into another Start, while the installed services stay.
 */
#include "hosts/app.h"

#include "core/core_types.h"
#include "core/prefs/game_clock.h"
#include "core/settings/initializer.h"
#include "core/settings/settings.h"
#include "game/game_types.h"
#include "game/services/analytics_manager.h"
#include "hosts/content_check.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/render/render.h"
#include "platform/model/model.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/publisher.h"
#include "platform/sdk/sdk.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"

#include <iostream>

namespace App {

void RegisterTypes() {
  Engine::RegisterRenderTypes();
  Engine::RegisterAnimationTypes();
  Engine::RegisterModelTypes();
  Engine::RegisterPhysicsTypes();
  Engine::RegisterNavigationTypes();
  Engine::RegisterUiTypes();
  Engine::RegisterAudioTypes();
  Engine::RegisterSdkTypes();
  Core::RegisterCoreTypes();
  Tarnwick::RegisterGameTypes();
}

void InstallServices() {
  // Stop leaves this set, so a second Start in the same process does not hook the services into
  // the frame loop twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  Tween::InstallInFrameLoop();
  Engine::InstallPhysics();
  Engine::InstallUi();
  Engine::InstallAudio();
  Engine::InstallSdk();
}

std::vector<std::string> Start(const Setup& setup) {
  RegisterTypes();
  InstallServices();
  std::vector<std::string> problems;
  std::error_code ec;
  // With an error code the check reports an unreadable path as false instead of throwing, so it
  // becomes a problem line like a missing folder.
  if (!std::filesystem::is_directory(setup.content, ec)) {
    problems.push_back(setup.content.generic_string() + ": expected a content folder");
    return problems;
  }
  Engine::Content::SetRoot(setup.content);
  Engine::Random::InitState(setup.seed);
  std::filesystem::path dataDir = setup.dataDir.empty() ? Engine::DefaultDataDir() : setup.dataDir;
  Engine::Prefs::SetStore(Engine::SqlitePrefs::Open(dataDir));
  if (setup.checkContent) {
    problems = CheckStart();
    // Returns before the physics and publisher settings are loaded, so the list then holds only
    // what the check found.
    if (!problems.empty()) return problems;
  }
  Engine::ContentErrors errors;
  Engine::LoadPhysicsSettings(errors);
  // Two kinds of trouble part here: load errors join the returned problems, while lines from the
  // publisher's own initialization are only logged and do not stop the start.
  if (auto* publisher = Engine::Content::Load<Engine::PublisherSettings>("Resources/Engine/PublisherSettings", errors))
    for (const auto& line : Engine::Publisher::Initialize(*publisher)) Engine::Log::Error(line);
  for (const auto& line : errors.lines) problems.push_back(line);
  // AnalyticsInitializer opens the analytics SDK during start-up.
  Engine::Analytics::SetDataDir(dataDir);
  return problems;
}

std::vector<std::string> StartUpProblems() {
  if (!Engine::World::Get().FindObjectOfType<Core::Initializer>(true)) return {};
  return Core::Initializer::SettingsProblems();
}

bool StartFirstScene() {
  Engine::ContentErrors errors;
  const auto scenes = Engine::Scenes::BuildList(errors);
  // An empty build list and a failed build both end as -1, so the single test below covers them.
  const int first = scenes.empty() ? -1 : Engine::Content::BuildScene(scenes.front(), errors);
  if (first < 0) {
    std::cerr << errors.Joined();
    return false;
  }
  // Checked while the scene is built but not yet active, so a failure leaves before its objects
  // wake.
  if (const auto startUp = StartUpProblems(); !startUp.empty()) {
    for (const auto& line : startUp) std::cerr << line << "\n";
    return false;
  }
  Engine::World::Get().ActivateScene(first);
  Engine::Trace::Emit("scene", {{"name", scenes.front()}, {"result", "Success"}});
  return true;
}

void Stop() {
  Engine::World::Get().Reset();
  Tween::KillAll();
  Engine::Input::Reset();
  Engine::UI::EventSystem::current().Reset();
  // These flags are static and outlive the world, so they are cleared by hand; otherwise the next
  // Start would find start-up already marked as done.
  Core::Initializer::SetIsInitialized(false);
  Tarnwick::AnalyticsManager::SetGameStartCalled(false);
  Core::Settings::Clear();
  Engine::Content::ClearCache();
  Core::GameClock::Reset();
}

std::filesystem::path DefaultContent() {
  // The relative path depends on the working directory the process was launched from.
  if (std::filesystem::is_directory("content")) return "content";
  return TW_SOURCE_CONTENT_DIR;
}

}  // namespace App
