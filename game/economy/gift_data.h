#pragma once
// Gifts: what a player can be given, a bow skin, a hand skin or a lump of
// experience. Each skin records how it is unlocked and keeps its unlocked
// state in the preference store, read afresh on every question.
#include "core/pools/pool_enums.h"
#include "game/services/ad_reward_type.h"
#include "game/services/analytics_manager.h"
#include "game/weapons/kill_effect.h"
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/render/sprite.h"

#include <string>
#include <string_view>

namespace Tarnwick {

enum class UnlockGiftType {
  Force = 0,         // always open
  RandomUnlock = 1,  // opened by an offer: claim-gift page, chest, lucky wheel, cheat menu
  Daily = 2,         // opened by the daily reward
};
TW_ENUM(UnlockGiftType, Force, RandomUnlock, Daily)

enum class RewardedGiftType { Xp = 0, RandomSkin = 1 };
TW_ENUM(RewardedGiftType, Xp, RandomSkin)

enum class HandType { Default = 0, Deadpool = 1, Lizard = 2, Butler = 3, Squid = 4, NANO = 5 };
TW_ENUM(HandType, Default, Deadpool, Lizard, Butler, Squid, NANO)

struct GiftData {
  UnlockGiftType UnlockType = UnlockGiftType::Force;
  // The rewarded placement through which this gift is offered.
  Tarnwick::AdRewardType AdRewardType = Tarnwick::AdRewardType::skin;
  std::string DailySaveKey;  // the key suffix of a Daily gift
  std::string NameInUI;      // the gift's name in analytics
  std::string NameKey;       // the text table's key of the name the player reads
  Engine::Ref<Engine::Sprite> Icon;

  virtual ~GiftData() = default;
  template <class V>
  void Reflect(V& v) {
    v("UnlockType", UnlockType);
    v("AdRewardType", AdRewardType);
    v("DailySaveKey", DailySaveKey);
    v("NameInUI", NameInUI);
    v("NameKey", NameKey);
    v("Icon", Icon);
  }

  // The display name as the pages show it, in capitals.
  std::string UpperName() const;
  virtual bool IsOpened() const { return false; }
  // A random unlock flips which kind of skin the next random offer is drawn from.
  virtual void SetOpen(ChangeCondition changeCondition) const;
  // Makes the gift the selected one and shows it on the character at once.
  virtual void Equip() const;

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
  // Stores this bow's index in the bow table as the selected one.
  void Equip() const override;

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
  // Stores these hands' index in the hand table as the selected one.
  void Equip() const override;

 protected:
  using GiftData::IsOpened;
  using GiftData::SetOpen;
};

// Experience offered when no locked skin of the wanted kind is left. It is
// never "opened": opening it adds its experience every time.
struct XpGiftData : GiftData {
  int Xp = 0;

  template <class V>
  void Reflect(V& v) {
    GiftData::Reflect(v);
    v("Xp", Xp);
  }

  void SetOpen(ChangeCondition changeCondition) const override;
};

// A reward of a chest or of the lucky wheel: experience, or a skin that is
// unlocked and equipped at once.
struct RewardedGiftData {
  bool IsBestReward = false;
  RewardedGiftType ChestRewardType = RewardedGiftType::Xp;
  int Xp = 0;
  Engine::Ref<Engine::Sprite> SpriteXp;
  // The skin of a RandomSkin reward. Skin rewards are drawn while the game
  // runs (a random locked skin), so this points into the gift tables and is
  // not designer data.
  const GiftData* Gift = nullptr;

  template <class V>
  void Reflect(V& v) {
    v("IsBestReward", IsBestReward);
    v("ChestRewardType", ChestRewardType);
    v("Xp", Xp);
    v("SpriteXp", SpriteXp);
  }

  void ClaimReward(ChangeCondition changeCondition) const;
};

}  // namespace Tarnwick
