#pragma once
// The daily reward calendar: designer-made days claimed one per calendar day
// after the last claim, day 1 first. A day gives experience (which an
// advertisement may double) or a bow and hands that are opened and equipped
// at once. The calendar runs once: past its last day nothing is claimed.
//
// Stored: the index of the next day to claim ("DailyRewardIndex") and the
// game clock's local date-time of the last claim ("LastDateClaimDailyReward").
#include "core/prefs/date_format.h"
#include "game/economy/gift_data.h"
#include "game/weapons/kill_effect.h"
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

enum class DailyRewardType { Xp = 0, Skins = 1 };
TW_ENUM(DailyRewardType, Xp, Skins)

// One day of the calendar.
struct DailyRewardData {
  DailyRewardType RewardType = DailyRewardType::Xp;
  int XpCount = 0;                                       // an Xp day's experience
  Tarnwick::KillEffect Bow = Tarnwick::KillEffect::Default;  // a Skins day's bow
  HandType Hands = HandType::Default;                    // and its hands
  std::string RewardText;                                // a Skins day's label

  template <class V>
  void Reflect(V& v) {
    v("RewardType", RewardType);
    v("XpCount", XpCount);
    v("Bow", Bow);
    v("Hands", Hands);
    v("RewardText", RewardText);
  }
};

class DailyRewardManager : public Engine::Behaviour {
  TW_REFLECT(DailyRewardManager, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_datas", _datas);
  }

  // Once, when the game starts: reads the stored date of the last claim and
  // registers the cheat that forgets it (the calendar position is kept).
  void Init();
  // The index of the day that can be claimed now: the stored index when it
  // is within the calendar and nothing was claimed on today's calendar date
  // or later (the time of day does not matter). None otherwise.
  std::optional<int> GetClaimingDataIndex() const;
  // A day can be claimed now (what the start page's badge asks).
  bool IsClaimDue() const { return GetClaimingDataIndex().has_value(); }
  // The day at `index`; an empty Xp day of 0 outside the calendar.
  DailyRewardData GetData(int index) const;
  int DaysCount() const { return int(_datas.size()); }
  // Claims the day at the stored index: its experience times `multiplier`
  // (rounded), or its skins; then stores now as the last claim and moves the
  // calendar on by one day.
  void ClaimLast(float multiplier);

 private:
  void ClaimSkins(const DailyRewardData& day) const;

  std::vector<DailyRewardData> _datas;
  std::optional<Core::LocalDateTime> _lastClaimDate;
};

}  // namespace Tarnwick
