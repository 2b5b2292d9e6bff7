/*
 * Registers the UI component types with the engine from one function, so a new component needs its
 * header included here and its own line there.
 */
#include "game/game_types.h"
#include "game/ui/blood_screen.h"
#include "game/ui/coin_flight.h"
#include "game/ui/fade_screen.h"
#include "game/ui/fill_timer.h"
#include "game/ui/gameplay_page.h"
#include "game/ui/level_progression.h"
#include "game/ui/loading_indicator.h"
#include "game/ui/lose_page.h"
#include "game/ui/move_out_button.h"
#include "game/ui/progress_bar.h"
#include "game/ui/tap_to_start.h"
#include "game/ui/toggle_button.h"
#include "game/ui/ui_fader.h"
#include "game/ui/ui_timer.h"
#include "game/ui/win_page.h"

namespace Tarnwick {

// Registers the pages, screens and shared widgets.
void RegisterUiTypes() {
  using Engine::Types::Register;
  Register<TapToStart>();
  Register<StartDragArea>();
  Register<GameplayPage>();
  Register<CoinFlight>();
  Register<ProgressBar>();
  Register<FadeScreen>();
  Register<BloodScreen>();
  Register<WinPage>();
  Register<LosePage>();
  Register<UiTimer>();
  // Needs its qualified name because it lives in Core::UI, outside the enclosing namespace.
  Register<Core::UI::UiFader>();
  Register<FillTimer>();
  Register<MoveOutButton>();
  Register<ToggleButton>();
  // The two settings switches derive from ToggleButton but are separate types with their own
  // reflection, so the base's entry does not cover them.
  Register<AudioSettings>();
  Register<HapticSettings>();
  Register<LevelProgression>();
  Register<LoadingIndicator>();
}

}  // namespace Tarnwick
