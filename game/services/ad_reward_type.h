#pragma once
// The placement of a rewarded advertisement: passed to the publisher when one
// is shown and reported with every advertisement offer. The value names are
// the placements' names as the publisher receives them.
#include "platform/engine/enum.h"

#include <cstdint>

namespace Tarnwick {

enum class AdRewardType : int32_t {
  revive = 0,
  multiply = 1,
  skin = 2,
  skin_1 = 3,
  skin_2 = 4,
  skin_3 = 5,
  coins_1 = 6,
  coins_2 = 7,
  coins_3 = 8,
  bonus_level = 9,
  upgrade_attack = 10,
  upgrade_def = 11,
  upgrade_speed = 12,
  upgrade_spawn = 13,
  upgrade_hp = 14,
  upgrade_income = 15,
  other = 16,
  super_shot = 17,
  combat_bow = 18,
  electric_bow = 19,
  freeze_bow = 20,
  acid_bow = 21,
  cupids_bow = 22,
  default_hands = 23,
  redshot_hands = 24,
  lizard_hands = 25,
  butler_hands = 26,
  squid_hands = 27,
  xp_gift = 28,
  daily_x2 = 29,
  chest_key = 30,
  lucky_wheel = 31,
  random_skin = 32,
};
TW_ENUM(AdRewardType, revive, multiply, skin, skin_1, skin_2, skin_3, coins_1, coins_2, coins_3, bonus_level,
        upgrade_attack, upgrade_def, upgrade_speed, upgrade_spawn, upgrade_hp, upgrade_income, other, super_shot,
        combat_bow, electric_bow, freeze_bow, acid_bow, cupids_bow, default_hands, redshot_hands, lizard_hands,
        butler_hands, squid_hands, xp_gift, daily_x2, chest_key, lucky_wheel, random_skin)

}  // namespace Tarnwick
