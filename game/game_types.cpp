/*
 * Fills the engine's type registry so that content can name the game's classes. Flow, level and
 * player types are listed here one by one, while the other modules add theirs through functions of
 * their own. It has to run before content that uses these types is loaded.
 */
#include "game_types.h"

#include "flow/game_manager.h"
#include "levels/level.h"
#include "levels/level_manager.h"
#include "levels/level_markers.h"
#include "levels/level_preset.h"
#include "levels/level_theme_data.h"
#include "levels/level_theme_object.h"
#include "levels/level_themes_manager.h"
#include "levels/random_points.h"
#include "player/copy_camera_fields.h"
#include "player/hands.h"
#include "player/main_character.h"
#include "player/player_input_types.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_text.h"
#include "vehicles/finish_car.h"
#include "vehicles/level_with_car.h"

namespace Tarnwick {

void RegisterGameTypes() {
  using Engine::Types::Register;
  // flow and levels
  Register<GameManager>();
  // A new reflected class of this group needs its own line here before content can name it.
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
  // This call and those below it are declared in game_types.h, so the headers of their modules
  // need not be included here.
  RegisterEnemyTypes();
  RegisterWeaponTypes();
  RegisterEconomyTypes();
  RegisterUiTypes();
  RegisterServiceTypes();
}

}  // namespace Tarnwick
