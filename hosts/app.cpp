#include "app.h"

#include "engine/content.h"
#include "settings/core_settings.h"
#include "engine/log.h"
#include "engine/random.h"
#include "prefs/sqlite_prefs.h"
#include "tween/tween.h"

namespace App {

void RegisterTypes() { Core::RegisterSettingsTypes(); }

void InstallServices() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Tween::InstallInFrameLoop();
}

std::vector<std::string> Start(const Setup& setup) {
  RegisterTypes();
  InstallServices();
  std::vector<std::string> problems;
  std::error_code ec;
  if (!std::filesystem::is_directory(setup.content, ec)) {
    problems.push_back(setup.content.generic_string() + ": expected a content folder");
    return problems;
  }
  Engine::Content::SetRoot(setup.content);
  Engine::Random::InitState(setup.seed);
  Engine::Prefs::SetStore(Engine::SqlitePrefs::Open(setup.dataDir.empty() ? Engine::DefaultDataDir() : setup.dataDir));
  return problems;
}

std::filesystem::path DefaultContent() {
  if (std::filesystem::is_directory("content")) return "content";
  return TW_SOURCE_CONTENT_DIR;
}

}  // namespace App
