#include "hosts/content_check.h"

#include "core/settings/core_settings.h"
#include "core/settings/settings.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/enum.h"

#include <algorithm>
#include <system_error>

namespace App {

namespace fs = std::filesystem;

namespace {
// The host opens these by name: a folder without them gives the walk over
// its files nothing to report.
constexpr const char* kNamedFiles[] = {"scenes/build.json", "Resources/Engine/PhysicsSettings.json",
                                       "Resources/Engine/PublisherSettings.json"};

void CheckNamedFiles(const fs::path& dir, std::vector<std::string>& problems) {
  std::error_code ec;
  for (const char* file : kNamedFiles)
    if (!fs::is_regular_file(dir / file, ec)) problems.push_back(std::string(file) + ": $: expected a readable file");
}

// The build list, and the scene start-up loads next when the list lacks it
// (the start-up component's own check says when there is no such file).
std::vector<std::string> ScenesToStartOn(Engine::ContentErrors& errors) {
  // Without a build list, the named files say so.
  if (!Engine::Content::Exists("scenes/build")) return {};
  std::vector<std::string> scenes = Engine::Scenes::BuildList(errors);
  if (auto* settings = Core::Settings::GetSettingsObject<Core::SceneSettingsManager>()) {
    const std::string next = Engine::EnumName(settings->LoadSceneAfterInitialize);
    if (std::find(scenes.begin(), scenes.end(), next) == scenes.end() && Engine::Content::Exists("scenes/" + next))
      scenes.push_back(next);
  }
  return scenes;
}
}  // namespace

std::vector<std::string> CheckContent(const fs::path& dir) {
  RegisterTypes();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {dir.generic_string() + ": expected a content folder"};
  Engine::Content::SetRoot(dir);
  std::vector<std::string> problems = Engine::Content::CheckAll().lines;
  CheckNamedFiles(dir, problems);
  Engine::Content::ClearCache();
  return problems;
}

std::vector<std::string> CheckStart() {
  // The resource folders hold the files the host and the services open by
  // name. Loaded first, each file's errors are its own lines, which stay in
  // the cache for Content::CheckStart to report.
  Engine::ContentErrors cached;
  for (const char* folder : {"Engine", "Core"}) Engine::Content::LoadAll(folder, cached);
  Engine::ContentErrors buildList;
  const std::vector<std::string> scenes = ScenesToStartOn(buildList);
  std::vector<std::string> problems = Engine::Content::CheckStart(scenes).lines;
  problems.insert(problems.end(), buildList.lines.begin(), buildList.lines.end());
  CheckNamedFiles(Engine::Content::Root(), problems);
  if (!problems.empty()) Engine::Content::ClearCache();
  return problems;
}

}  // namespace App
