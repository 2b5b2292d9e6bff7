/*
 * Adds the level classes to the engine's type registry, with one call for each class gathered in a
 * single function.
 */
#include "game/game_types.h"
#include "game/levels/bonus_level.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_markers.h"
#include "game/levels/level_preset.h"
#include "game/levels/level_theme_data.h"
#include "game/levels/level_theme_object.h"
#include "game/levels/level_themes_manager.h"
#include "game/levels/random_points.h"

namespace Tarnwick {

// Registers the levels, their presets, markers and themes.
void RegisterLevelTypes() {
  using Engine::Types::Register;
  Register<LevelManager>();
  Register<Level>();
  Register<BonusLevel>();
  Register<LevelPreset>();
  Register<LineRandomPoint>();
  Register<BoxRandomPoint>();
  Register<TrafficPath>();
  Register<ZiplinePole>();
  Register<UpperPlatformHelper>();
  Register<LevelThemesManager>();
  // An asset, while LevelThemesManager and LevelThemeObject are behaviours; both kinds register
  // through the same call.
  Register<LevelThemeData>();
  Register<LevelThemeObject>();
}

}  // namespace Tarnwick
