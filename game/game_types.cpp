#include "game_types.h"

#include "economy/chests_page.h"
#include "economy/claim_gift_page.h"
#include "economy/daily_reward_manager.h"
#include "economy/daily_reward_page.h"
#include "economy/dropper.h"
#include "economy/gift_controller.h"
#include "economy/loot_keys.h"
#include "economy/loot_keys_manager.h"
#include "economy/lucky_wheel_page.h"
#include "economy/rank_controller.h"
#include "enemies/enemy.h"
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
#include "services/rate_us.h"
#include "tutorial/tutorial_controller.h"
#include "ui/blood_screen.h"
#include "ui/fade_screen.h"
#include "ui/fill_timer.h"
#include "ui/gameplay_page.h"
#include "ui/level_progression.h"
#include "ui/loading_indicator.h"
#include "ui/lose_page.h"
#include "ui/move_out_button.h"
#include "ui/progress_bar.h"
#include "ui/tap_to_start.h"
#include "ui/toggle_button.h"
#include "ui/ui_fader.h"
#include "ui/ui_timer.h"
#include "ui/win_page.h"
#include "vehicles/level_with_car.h"
#include "weapons/super_shoot.h"
#include "weapons/targets_manager.h"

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
  Register<LevelThemesManager>();
  Register<LevelThemeData>();
  Register<LevelThemeObject>();
  Register<TutorialController>();
  // player and weapons
  Register<MainCharacter>();
  Register<Hands>();
  Register<CopyCameraFields>();
  Register<SuperShoot>();
  Register<TargetsManager>();
  // station props of the enemies' side
  Register<SurveillanceCamera>();
  Register<KeyCage>();
  Register<AlertButton>();
  // economy
  Register<Dropper>();
  Register<GiftController>();
  Register<RankController>();
  Register<DailyRewardManager>();
  Register<DailyRewardPage>();
  Register<LootKeysManager>();
  Register<LootKeys>();
  Register<ChestsPage>();
  Register<ClaimGiftPage>();
  Register<LuckyWheelPage>();
  // pages and widgets
  Register<TapToStart>();
  Register<GameplayPage>();
  Register<ProgressBar>();
  Register<FadeScreen>();
  Register<BloodScreen>();
  Register<WinPage>();
  Register<LosePage>();
  Register<UiTimer>();
  Register<Core::UI::UiFader>();
  Register<FillTimer>();
  Register<MoveOutButton>();
  Register<ToggleButton>();
  Register<AudioSettings>();
  Register<HapticSettings>();
  Register<LevelProgression>();
  Register<LoadingIndicator>();
  Register<RateUs>();
  RegisterPlayerInputTypes();
}

}  // namespace Tarnwick
