#include "core/settings/core_settings.h"

#include "core/prefs/prefs_settings.h"
#include "core/scenes/scene_manager.h"
#include "core/settings/initializer.h"
#include "core/settings/settings.h"

namespace Core {

namespace {
bool DebugLogOn() {
  auto* other = Settings::GetSettingsObject<OtherSettings>();
  return other && other->IsCoreDebugLog;
}
}  // namespace

void CoreDebugLog(std::string_view text) {
  if (DebugLogOn()) Engine::Log::Info(text);
}

void CoreErrorLog(std::string_view text) {
  if (DebugLogOn()) Engine::Log::Error(text);
}

void RegisterSettingsTypes() {
  Engine::Types::Register<InitializeSettingsManager>();
  Engine::Types::Register<OtherSettings>();
  Engine::Types::Register<SceneSettingsManager>();
  Engine::Types::Register<Initializer>();
  Engine::Types::Register<SceneManager>();
  Engine::Types::Register<PrefsSettingsManager>();
}

}  // namespace Core
