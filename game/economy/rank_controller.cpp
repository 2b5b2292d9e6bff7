#include "economy/rank_controller.h"

#include "prefs/prefs_key.h"

namespace Tarnwick {

void RankController::AddXP(int value) { Core::PrefsContainer::SetXP(Core::PrefsContainer::XP() + value); }

}  // namespace Tarnwick
