/*
 * Holds the cache and the folder read behind the typed settings lookup.
 */
#include "core/settings/settings.h"

namespace Core {

std::map<std::type_index, Engine::Ref<Engine::Object>>& Settings::Cache() {
  static std::map<std::type_index, Engine::Ref<Engine::Object>> cache;
  return cache;
}

std::vector<Engine::Object*> Settings::LoadFolder() {
  Engine::ContentErrors errors;
  auto assets = Engine::Content::LoadAll("Core", errors);
  // Errors are logged but do not hold back the assets that LoadAll returned.
  for (const auto& line : errors.lines) Engine::Log::Error(line);
  return assets;
}

}  // namespace Core
