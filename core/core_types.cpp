/*
 * Runs each folder's registration function, so one call registers the whole framework.
 */
#include "core/core_types.h"

namespace Core {

void RegisterCoreTypes() {
  RegisterAudioTypes();
  RegisterCheatTypes();
  RegisterMeshTypes();
  RegisterPoolTypes();
  RegisterPrefsTypes();
  RegisterSceneTypes();
  RegisterSettingsTypes();
  RegisterUpdateTypes();
}

}  // namespace Core
