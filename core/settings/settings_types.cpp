/*
 * Registers the start-up component and three of the settings asset classes with the engine's type
 * registry.
 */
#include "core/core_types.h"
#include "core/settings/core_settings.h"
#include "core/settings/initializer.h"

namespace Core {

void RegisterSettingsTypes() {
  using Engine::Types::Register;
  Register<InitializeSettingsManager>();
  Register<OtherSettings>();
  Register<SceneSettingsManager>();
  Register<Initializer>();
}

}  // namespace Core
