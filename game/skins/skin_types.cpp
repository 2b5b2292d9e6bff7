/*
 * Registers the skin window's component types with the engine, along with the new-item badge; of
 * the list entries only the bow and hand variants are registered, not their shared base.
 */
#include "game/game_types.h"
#include "game/skins/get_random_skin_button.h"
#include "game/skins/new_item_alert.h"
#include "game/skins/selector_element.h"
#include "game/skins/skin_selector_window.h"
#include "game/skins/skins_button_group.h"

namespace Tarnwick {

// Registers the skin window and its parts.
void RegisterSkinTypes() {
  using Engine::Types::Register;
  Register<SkinSelectorWindow>();
  Register<SkinsButtonGroup>();
  Register<BowSelectorElement>();
  Register<HandSelectorElement>();
  Register<GetRandomSkinButton>();
  Register<NewItemAlert>();
}

}  // namespace Tarnwick
