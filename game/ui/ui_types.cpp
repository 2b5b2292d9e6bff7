/*
 * Hands each UI type to the engine's type registry in one flat run of calls, with no state and no
 * branching. A further type needs its declaration included above and its own call here.
 */
#include "game_types.h"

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

namespace Tarnwick {

// Registers the pages, screens and shared widgets.
void RegisterUiTypes() {
  using Engine::Types::Register;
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
  // AudioSettings and HapticSettings have no include under their own names; their declarations
  // arrive through the headers above.
  Register<AudioSettings>();
  Register<HapticSettings>();
  Register<LevelProgression>();
  Register<LoadingIndicator>();
}

}  // namespace Tarnwick
