#include "hosts/content_check.h"

#include "hosts/app.h"
#include "platform/engine/content.h"

#include <system_error>

namespace App {

namespace fs = std::filesystem;

namespace {
// The host opens these by name: a folder without them gives the walk over
// its files nothing to report.
constexpr const char* kNamedFiles[] = {"scenes/build.json", "Resources/Engine/PhysicsSettings.json",
                                       "Resources/Engine/PublisherSettings.json"};
}  // namespace

std::vector<std::string> CheckContent(const fs::path& dir, AfterCheck after) {
  RegisterTypes();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {dir.generic_string() + ": expected a content folder"};
  Engine::Content::SetRoot(dir);
  std::vector<std::string> problems = Engine::Content::CheckAll().lines;
  for (const char* file : kNamedFiles)
    if (!fs::is_regular_file(dir / file, ec))
      problems.push_back(std::string(file) + ": $: expected a readable file");
  if (after == AfterCheck::DropLoaded || !problems.empty()) Engine::Content::ClearCache();
  return problems;
}

}  // namespace App
