#include "game/game_types.h"

#include "game/flow/game_manager.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_markers.h"
#include "game/levels/level_preset.h"
#include "game/levels/level_theme_data.h"
#include "game/levels/level_theme_object.h"
#include "game/levels/level_themes_manager.h"
#include "game/levels/random_points.h"
#include "game/player/copy_camera_fields.h"
#include "game/player/hands.h"
#include "game/player/main_character.h"
#include "game/player/player_input_types.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/tutorial/tutorial_text.h"
#include "game/vehicles/finish_car.h"
#include "game/vehicles/level_with_car.h"

namespace Tarnwick {

void RegisterGameTypes() {
  using Engine::Types::Register;
  // flow and levels
  Register<GameManager>();
  Register<LevelManager>();
  Register<Level>();
  Register<LevelPreset>();
  Register<LineRandomPoint>();
  Register<BoxRandomPoint>();
  Register<TrafficPath>();
  Register<ZiplinePole>();
  Register<UpperPlatformHelper>();
  Register<LevelWithCar>();
  Register<FinishCar>();
  Register<LevelThemesManager>();
  Register<LevelThemeData>();
  Register<LevelThemeObject>();
  Register<TutorialController>();
  Register<TutorialText>();
  // player
  Register<MainCharacter>();
  Register<Hands>();
  Register<CopyCameraFields>();
  RegisterPlayerInputTypes();
  RegisterEnemyTypes();
  RegisterWeaponTypes();
  RegisterEconomyTypes();
  RegisterUiTypes();
  RegisterServiceTypes();
  RegisterSkinTypes();
}

}  // namespace Tarnwick
