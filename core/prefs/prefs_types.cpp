/*
 * Registers the key registry's asset class with the engine's types.
 */
#include "core/core_types.h"
#include "core/prefs/prefs_settings.h"

namespace Core {

void RegisterPrefsTypes() { Engine::Types::Register<PrefsSettingsManager>(); }

}  // namespace Core
