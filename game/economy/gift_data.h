#pragma once
// Gifts: the skins a player can be given. Each records how it is unlocked
// and keeps its unlocked state in the preference store, read afresh on
// every question.
#include "core/pools/pool_enums.h"
#include "game/services/analytics_events.h"
#include "game/weapons/kill_effect.h"
#include "platform/engine/enum.h"

#include <string>
#include <string_view>

namespace Tarnwick {

enum class UnlockGiftType {
  Force = 0,         // always open
  RandomUnlock = 1,  // opened by an offer: claim-gift page, chest, lucky wheel, cheat menu
  Daily = 2,         // opened by the daily reward
};
TW_ENUM(UnlockGiftType, Force, RandomUnlock, Daily)

enum class HandType { Default = 0, Deadpool = 1, Lizard = 2, Butler = 3, Squid = 4, NANO = 5 };
TW_ENUM(HandType, Default, Deadpool, Lizard, Butler, Squid, NANO)

struct GiftData {
  UnlockGiftType UnlockType = UnlockGiftType::Force;
  std::string DailySaveKey;  // the key suffix of a Daily gift
  std::string NameInUI;      // shown to the player and sent to analytics

  virtual ~GiftData() = default;
  template <class V>
  void Reflect(V& v) {
    v("UnlockType", UnlockType);
    v("DailySaveKey", DailySaveKey);
    v("NameInUI", NameInUI);
  }

  virtual bool IsOpened() const { return false; }
  // A random unlock flips which kind of skin the next random offer is drawn from.
  virtual void SetOpen(ChangeCondition changeCondition) const;

 protected:
  // Force: always; Daily: "IsOpennedDaily" + DailySaveKey; RandomUnlock: "IsOpenned" + key + postfix.
  bool IsOpened(std::string_view key, std::string_view postfix) const;
  void SetOpen(std::string_view key, std::string_view postfix) const;
};

// A bow skin; its kill effect is both its identity and what its arrows do.
struct BowWithEffectData : GiftData {
  Tarnwick::KillEffect KillEffect = Tarnwick::KillEffect::Default;
  // The pool of the glow its super shot charges, carries and bursts with.
  Core::PoolEnums::FX_SuperShoot SuperShootEffect = Core::PoolEnums::FX_SuperShoot::DefaultSuperShootEffect;

  template <class V>
  void Reflect(V& v) {
    GiftData::Reflect(v);
    v("KillEffect", KillEffect);
    v("SuperShootEffect", SuperShootEffect);
  }

  bool IsOpened() const override;
  void SetOpen(ChangeCondition changeCondition) const override;

 protected:
  using GiftData::IsOpened;
  using GiftData::SetOpen;
};

struct HandGiftData : GiftData {
  Tarnwick::HandType HandType = Tarnwick::HandType::Default;

  template <class V>
  void Reflect(V& v) {
    GiftData::Reflect(v);
    v("HandType", HandType);
  }

  bool IsOpened() const override;
  void SetOpen(ChangeCondition changeCondition) const override;

 protected:
  using GiftData::IsOpened;
  using GiftData::SetOpen;
};

}  // namespace Tarnwick
