/*
 * Gates the diagnostic lines of Core services, errors included, on a switch looked up at each
 * call. Without an OtherSettings asset neither function writes its text.
 */
#include "core/settings/core_settings.h"

#include "core/settings/settings.h"
#include "platform/engine/log.h"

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

}  // namespace Core
