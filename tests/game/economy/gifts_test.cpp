// Gifts in the running game: which locked skin a random offer gives, what
// opening and equipping store under their keys, rewards of chests and the
// wheel, and the claim-gift page that a rank rise on the win page opens.
#include "core/prefs/prefs_container.h"
#include "game/economy/claim_gift_page.h"
#include "game/economy/gift_controller.h"
#include "game/economy/rank_controller.h"
#include "game/player/hands.h"
#include "game/player/main_character.h"
#include "game/ui/fade_screen.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text_table.h"
#include "tests/game/ui/pages_fixture.h"

#include <set>
#include <string>

namespace GameTests {
namespace {

using Core::PrefsContainer;
using Tarnwick::BowWithEffectData;
using Tarnwick::ChangeCondition;
using Tarnwick::GameState;
using Tarnwick::GiftData;
using Tarnwick::HandGiftData;
using Tarnwick::UnlockGiftType;

// Tests gifts at two depths: directly on the gift tables and rewards, and through whole wins that
// lead to the claim-gift page. Opened flags, selected indices, experience, keys and the kind of
// the next random offer sit in the prefs, where tests both set and check them. Scene patches such
// as TwoRanks come before StartProcess, so that the game starts with them; prefs are changed after
// it. A played win goes through WinRisingARank, then the claim-gift page if there is a gift to
// offer, and ends in WaitForNextLevel.
constexpr const char* kClaimRewarded = "Canvas/ClaimGift/Down/RewardedBlock/Rewarded";
constexpr const char* kClaimNoThanks = "Canvas/ClaimGift/Down/RewardedBlock/NoThanks";
constexpr const char* kClaimButton = "Canvas/ClaimGift/Down/ClaimButton/Claim";
constexpr const char* kWinNoThanks = "Canvas/Win/RewardedBlock/NoThanks";
// After the tutorial levels, where the win page makes its offers.
constexpr int kOfferLevel = 3;

// A key that was never written reads as 0, the same as a locked gift.
int Stored(const std::string& key) { return Engine::Prefs::Store().GetInt(key, 0); }

class GiftsTest : public PagesTest {
 protected:
  Tarnwick::GiftController& Gifts() const { return *Game().GiftController(); }

  // Every random-unlock skin of a table opened, without the flips opening makes.
  template <class T>
  void OpenAllRandom(const std::vector<T>& table) const {
    // Opening a random-unlock skin flips the offered kind, so an odd number of them would leave it
    // changed. It is saved here and put back after the loop.
    const int kind = PrefsContainer::RandomIndexGiftType();
    for (const T& gift : table)
      if (gift.UnlockType == UnlockGiftType::RandomUnlock) gift.SetOpen(ChangeCondition::cheat_menu);
    PrefsContainer::SetRandomIndexGiftType(kind);
  }
  // The kinds the random offer gives over many draws.
  std::set<std::string> OfferedKinds() const {
    // A set keeps one entry per kind, so comparing it with a single name shows that all 50 draws
    // agreed. A null gift is entered as "none".
    std::set<std::string> kinds;
    for (int i = 0; i < 50; ++i) {
      const GiftData* gift = Gifts().GetRandomLockedSkin();
      if (!gift) kinds.insert("none");
      else if (dynamic_cast<const BowWithEffectData*>(gift)) kinds.insert("bow");
      else if (dynamic_cast<const HandGiftData*>(gift)) kinds.insert("hand");
      else kinds.insert("xp");
      // A wrong draw adds a word of its own beside the kind, so a comparison with {"bow"} also
      // fails when an opened bow or one of another unlock type is offered.
      if (gift && gift->UnlockType != UnlockGiftType::RandomUnlock) kinds.insert("not random");
      if (gift && gift->IsOpened()) kinds.insert("opened");
    }
    return kinds;
  }
  // Two ranks at 0 and 100 experience, so that a win of 100 rises.
  void TwoRanks() const {
    // The patch changes the scene's data, so it has to be made before StartProcess.
    PatchGameScene("RankController", "RankController", [](nlohmann::json& fields) {
      fields["_rankDatas"] = {{{"ReachAfter", 0}}, {{"ReachAfter", 100}}};
    });
  }
  // A level won with 100 experience from 0, the multiplier declined: the
  // count rises a rank.
  void WinRisingARank() {
    // From 0, the 100 collected below lands exactly on the second threshold of TwoRanks; any
    // stored experience left over would already be part of the way.
    PrefsContainer::SetXP(0);
    PlayLevel(kOfferLevel);
    TapToStart();
    Game().MainCharacter()->CollectXp(100);
    Game().ChangeGameState(GameState::Win);
    // The button becomes usable some time after the win, so the tap waits for it, for at most 300
    // frames.
    ASSERT_TRUE(RunUntil([this] { return IsUsable(kWinNoThanks); }, 300));
    Click(kWinNoThanks);
  }
  // The rank rise opens the claim-gift page.
  void WinWithRankRise() {
    WinRisingARank();
    ASSERT_TRUE(RunUntil([this] { return Active(Game().ClaimGiftPage()); }, 200)) << "no gift was offered";
  }
  static bool Active(const Engine::Component* c) { return c->gameObject()->activeInHierarchy(); }
  void WaitForNextLevel() {
    // Both conditions are needed: the state may already be TapToPlay while the fade still covers
    // the screen.
    ASSERT_TRUE(RunUntil([this] {
      return Game().GameState() == GameState::TapToPlay && !Game().FadeScreen()->gameObject()->activeSelf();
    }));
  }
};

TEST_F(GiftsTest, RandomOffersAlternateKindsFallFromBowsToHandsAndEndInExperience) {
  StartProcess();
  // A fresh start has kind 0, which offers bows; kind 1 offers hands.
  EXPECT_EQ(OfferedKinds(), (std::set<std::string>{"bow"}));
  PrefsContainer::SetRandomIndexGiftType(1);
  EXPECT_EQ(OfferedKinds(), (std::set<std::string>{"hand"}));

  OpenAllRandom(Gifts().HandGiftDatas());
  EXPECT_EQ(OfferedKinds(), (std::set<std::string>{"xp"})) << "hands do not fall back to bows";
  PrefsContainer::SetRandomIndexGiftType(0);
  EXPECT_EQ(OfferedKinds(), (std::set<std::string>{"bow"}));
  OpenAllRandom(Gifts().BowWithEffectDatas());
  EXPECT_EQ(OfferedKinds(), (std::set<std::string>{"xp"}));

  PrefsContainer::SetRandomIndexGiftType(0);
  // Clearing the stored flag locks this one hand again. The kind still says bow and no random bow
  // is locked, so the offer must fall over to the hand.
  Engine::Prefs::Store().SetInt("IsOpennedLizardHand", 0);
  EXPECT_EQ(OfferedKinds(), (std::set<std::string>{"hand"})) << "no bow left: a locked hand";
}

TEST_F(GiftsTest, OpeningStoresUnderTheGiftsKeyAndOnlyRandomUnlocksFlipTheOfferedKind) {
  StartProcess();
  const BowWithEffectData& electric = *Gifts().GetBowData(Tarnwick::KillEffect::Electro);
  // The table holds Electro both as a daily and as a random unlock, and the lookup must give the
  // daily one for the key checks below to mean anything.
  ASSERT_EQ(electric.UnlockType, UnlockGiftType::Daily) << "the last Electro bow of the table";
  const BowWithEffectData* freeze = Gifts().GetBowData(Tarnwick::KillEffect::Freese);
  const HandGiftData* lizard = Gifts().GetHandData(Tarnwick::HandType::Lizard);
  const BowWithEffectData& combat = Gifts().BowWithEffectDatas().front();
  ASSERT_TRUE(freeze && lizard);
  ASSERT_EQ(combat.UnlockType, UnlockGiftType::Force);

  // A forced gift counts as opened before SetOpen has ever been called on it.
  EXPECT_TRUE(combat.IsOpened());
  EXPECT_FALSE(freeze->IsOpened());
  freeze->SetOpen(ChangeCondition::chest);
  EXPECT_EQ(Stored("IsOpennedFreeseBow"), 1);
  EXPECT_TRUE(freeze->IsOpened());
  // The kind runs 0, 1, 0, 1 over the next three openings: the bow, the same bow again and the
  // hand. The daily and the forced bow after them leave it at 1.
  EXPECT_EQ(PrefsContainer::RandomIndexGiftType(), 1);
  freeze->SetOpen(ChangeCondition::chest);
  EXPECT_EQ(PrefsContainer::RandomIndexGiftType(), 0) << "opening again flips again";
  lizard->SetOpen(ChangeCondition::ad_watch);
  EXPECT_EQ(Stored("IsOpennedLizardHand"), 1);
  EXPECT_EQ(PrefsContainer::RandomIndexGiftType(), 1);

  electric.SetOpen(ChangeCondition::daily_bonus);
  EXPECT_EQ(Stored("IsOpennedDaily" + electric.DailySaveKey), 1);
  EXPECT_EQ(Stored("IsOpennedElectroBow"), 0) << "a daily bow keeps the random key of its effect free";
  combat.SetOpen(ChangeCondition::cheat_menu);
  EXPECT_EQ(PrefsContainer::RandomIndexGiftType(), 1) << "neither daily nor forced gifts flip";

  std::vector<std::string> unlocks;
  // Bows and hands are reported under different event names, so both are gathered into one list
  // that keeps the order of the openings.
  for (const auto& line : Events("analytics")) {
    const std::string name = line["name"];
    if (name == "bow_unlock") unlocks.push_back(line["params"]["bow"]);
    if (name == "hands_unlock") unlocks.push_back(line["params"]["hands"]);
  }
  EXPECT_EQ(unlocks, (std::vector<std::string>{freeze->NameInUI, freeze->NameInUI, lizard->NameInUI, electric.NameInUI,
                                               combat.NameInUI}))
      << "every opening of a skin is reported, a repeat too";
}

TEST_F(GiftsTest, EquippingStoresTheTableIndexAndARecordOutsideTheTableCountsAsTheFirst) {
  StartProcess();
  // References, not copies: a record's index is found by its address, so a copied table would not
  // match.
  const auto& bows = Gifts().BowWithEffectDatas();
  const auto& hands = Gifts().HandGiftDatas();
  bows[3].Equip();
  hands[2].Equip();
  EXPECT_EQ(PrefsContainer::SelectedBowIndex(), 3);
  EXPECT_EQ(PrefsContainer::SelectedHandIndex(), 2);
  EXPECT_EQ(Gifts().SelectedBowEffectData(), &bows[3]);

  const BowWithEffectData copy = bows[3];
  // The copy has the same contents but another address, so it is not found and the answer is 0. A
  // caller cannot tell that from the true first row.
  EXPECT_EQ(Gifts().GetBowDataIndex(copy), 0) << "the very record, not an equal one";
  // A bow is never a record of the hand table, so this too falls back to 0.
  EXPECT_EQ(Gifts().GetHandDataIndex(bows[3]), 0);
}

// Equipped hands show on the character at once: the hands of the held bow's
// model wear the skin's material in every look of the bow (a change of bow
// keeps them), every weapon's hands take the same skin, each skin looks
// different, and the look survives a restart of the level.
TEST_F(GiftsTest, EquippedHandsShowTheirLookOnEveryWeaponsHands) {
  StartProcess();
  const Tarnwick::Hands& bowHands = *Game().MainCharacter()->WeaponSelectors().front().Hands;
  // One hand mesh for each look of the bow, and nothing else drawn as hands.
  ASSERT_GE(bowHands.HandRenderers().size(), 6u);
  // Each skin adds its colour as text; if two skins looked alike, the set would end smaller than
  // the table. Alpha is left out, so a difference in transparency alone would not count.
  std::set<std::string> colours;
  for (const auto& hand : Gifts().HandGiftDatas()) {
    SCOPED_TRACE(hand.NameInUI);
    hand.Equip();
    const Engine::Material* worn = bowHands.HandMaterial();
    ASSERT_NE(worn, nullptr);
    // Materials are compared by address: the renderers must share one material, not wear equal
    // copies.
    for (const Engine::Renderer* renderer : bowHands.HandRenderers()) EXPECT_EQ(renderer->sharedMaterial(), worn);
    for (const auto& selector : Game().MainCharacter()->WeaponSelectors()) {
      EXPECT_FALSE(selector.Hands->HandRenderers().empty()) << "every weapon is held by hands";
      EXPECT_EQ(selector.Hands->HandMaterial(), worn);
      for (const Engine::Renderer* renderer : selector.Hands->HandRenderers())
        EXPECT_EQ(renderer->sharedMaterial(), worn);
    }
    const Engine::Color c = worn->color();
    colours.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
  }
  EXPECT_EQ(colours.size(), Gifts().HandGiftDatas().size());
  const auto& lizard = *Gifts().GetHandData(Tarnwick::HandType::Lizard);
  lizard.Equip();
  const Engine::Material* lizardLook = bowHands.HandMaterial();
  // Another skin is worn through a restart first, so that the lizard look found after the second
  // restart comes from the stored selection and not from what was worn before.
  Gifts().HandGiftDatas().front().Equip();
  Game().RestartLevel();
  Frames(2);
  // The character and its hands are fetched again after a restart instead of trusting the earlier
  // reference.
  const Tarnwick::Hands& restarted = *Game().MainCharacter()->WeaponSelectors().front().Hands;
  EXPECT_NE(restarted.HandMaterial(), lizardLook);
  lizard.Equip();
  Game().RestartLevel();
  Frames(2);
  const Tarnwick::Hands& again = *Game().MainCharacter()->WeaponSelectors().front().Hands;
  EXPECT_EQ(again.HandMaterial(), lizardLook);
  ASSERT_FALSE(again.HandRenderers().empty());
  for (const Engine::Renderer* renderer : again.HandRenderers()) EXPECT_EQ(renderer->sharedMaterial(), lizardLook);
}

TEST_F(GiftsTest, ARewardOfExperienceAddsItAndASkinRewardIsOpenedAndEquippedAtOnce) {
  StartProcess();
  const int xp = PrefsContainer::XP();
  Tarnwick::RewardedGiftData reward;
  // No type is set, so this also shows that a reward is one of experience by default.
  reward.Xp = 40;
  reward.ClaimReward(ChangeCondition::chest);
  EXPECT_EQ(PrefsContainer::XP(), xp + 40);

  const BowWithEffectData& cupid = *Gifts().GetBowData(Tarnwick::KillEffect::Cupid);
  reward.ChestRewardType = Tarnwick::RewardedGiftType::RandomSkin;
  // The pointer leads into the gift table itself, which equipping needs to find the right index.
  reward.Gift = &cupid;
  reward.ClaimReward(ChangeCondition::lucky_wheel);
  EXPECT_TRUE(cupid.IsOpened());
  EXPECT_EQ(Gifts().SelectedBowEffectData(), &cupid);
  // Xp still holds 40 from the first claim; the total staying put shows that the reward's type
  // decides and not the filled fields.
  EXPECT_EQ(PrefsContainer::XP(), xp + 40);
}

// Item 9: a rank rise on the win page opens the claim-gift page; the skin
// claimed there is stored as selected and opened, and the page moves on.
TEST_F(GiftsTest, ARankRiseOpensTheClaimGiftPageAndTheClaimedSkinIsStoredAndSelected) {
  TwoRanks();
  StartProcess();
  WinWithRankRise();
  const GiftData* gift = Game().ClaimGiftPage()->OppeningGiftData();
  const auto* bow = dynamic_cast<const BowWithEffectData*>(gift);
  ASSERT_TRUE(bow) << "the first offer is a bow";
  EXPECT_FALSE(bow->IsOpened());
  // The page shows the name in capitals, so the expected text is built the same way from the text
  // table. The cast to unsigned char matters because toupper is undefined for negative values,
  // which the bytes of non-ASCII text can be.
  EXPECT_EQ(TextAt("Canvas/ClaimGift/Name"), [&] {
    std::string upper = Engine::Texts::Get(bow->NameKey);
    EXPECT_NE(upper, bow->NameKey) << "the shipped table names the gift";
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
  }());
  // The preview object is named after the effect, such as BowFreese for Freese.
  EXPECT_TRUE(Shown(std::string("Canvas/ClaimGift/Preview/Bow") + Engine::EnumName(bow->KillEffect)));
  EXPECT_FALSE(Shown("Canvas/ClaimGift/Preview/BowDefault"));
  EXPECT_FALSE(Shown("Canvas/ClaimGift/Preview/XpBox"));
  EXPECT_FALSE(Shown(kClaimButton));

  ASSERT_TRUE(RunUntil([this] { return IsUsable(kClaimRewarded); }, 200)) << "the offer appears after its animation";
  Click(kClaimRewarded);  // a development build rewards at once
  Frames(1);
  EXPECT_TRUE(bow->IsOpened());
  EXPECT_EQ(Game().GiftController()->SelectedBowEffectData(), bow);
  // Once the skin is taken, the offer gives way to the claim button, which alone moves the page
  // on.
  EXPECT_FALSE(Shown(kClaimRewarded));
  ASSERT_TRUE(Shown(kClaimButton));
  EXPECT_EQ(Game().GameState(), GameState::Win) << "the page waits for the claim button";

  Click(kClaimButton);
  WaitForNextLevel();
  EXPECT_EQ(PrefsContainer::Level(), kOfferLevel + 1);
  EXPECT_FALSE(Active(Game().ClaimGiftPage()));
  // A random bow's key is built from its effect: Freese gives IsOpennedFreeseBow.
  EXPECT_EQ(Stored(std::string("IsOpenned") + Engine::EnumName(bow->KillEffect) + "Bow"), 1);
}

TEST_F(GiftsTest, DecliningTheGiftUnlocksNothingAndMovesOn) {
  TwoRanks();
  StartProcess();
  WinWithRankRise();
  const GiftData* gift = Game().ClaimGiftPage()->OppeningGiftData();
  // The wait is twice as long as the one for the rewarded button, as declining may become possible
  // later.
  ASSERT_TRUE(RunUntil([this] { return IsUsable(kClaimNoThanks); }, 400));
  Click(kClaimNoThanks);
  WaitForNextLevel();
  EXPECT_FALSE(gift->IsOpened());
  EXPECT_EQ(PrefsContainer::SelectedBowIndex(), 0);
  EXPECT_EQ(PrefsContainer::Level(), kOfferLevel + 1);
}

TEST_F(GiftsTest, AnExperienceGiftIsAddedWhenClaimedAndThePageClosesByItself) {
  TwoRanks();
  StartProcess();
  // With no random skin left in either table, the page can only offer experience.
  OpenAllRandom(Gifts().BowWithEffectDatas());
  OpenAllRandom(Gifts().HandGiftDatas());
  WinWithRankRise();
  const auto* xpGift = dynamic_cast<const Tarnwick::XpGiftData*>(Game().ClaimGiftPage()->OppeningGiftData());
  ASSERT_TRUE(xpGift);
  EXPECT_TRUE(Shown("Canvas/ClaimGift/Preview/XpBox"));
  // Read after the win, whose own 100 is already counted, so the difference below is the gift
  // alone.
  const int xp = PrefsContainer::XP();
  ASSERT_TRUE(RunUntil([this] { return IsUsable(kClaimRewarded); }, 200));
  Click(kClaimRewarded);
  Frames(1);
  EXPECT_EQ(PrefsContainer::XP(), xp + xpGift->Xp);
  EXPECT_EQ(TextAt("Canvas/ClaimGift/Preview/XpBox/Count"), "+" + std::to_string(xpGift->Xp));
  EXPECT_FALSE(Shown(kClaimButton));
  // The delay is in seconds and 60 frames make one. With the frame already run after the tap, this
  // stops four frames short of the delay.
  Frames(int(Tarnwick::ClaimGiftPage::kXpClaimCloseDelay * 60) - 5);
  EXPECT_FALSE(Game().FadeScreen()->gameObject()->activeSelf()) << "not before its delay";
  WaitForNextLevel();
  EXPECT_EQ(PrefsContainer::XP(), xp + xpGift->Xp) << "added once";
}

TEST_F(GiftsTest, WithThreeKeysARankRiseOffersNoGift) {
  TwoRanks();
  StartProcess();
  // Three keys send the win on to the chests, which take the place of the gift page even though
  // the rank rises.
  PrefsContainer::SetLootKey(3);
  WinRisingARank();
  ASSERT_TRUE(RunUntil([this] { return Game().GameState() == GameState::Chests; }, 200));
  EXPECT_FALSE(Active(Game().ClaimGiftPage()));
}

}  // namespace
}  // namespace GameTests

namespace GameTests {
namespace {

TEST_F(GiftsTest, WithNothingLeftToOfferARankRiseMovesOn) {
  TwoRanks();
  // Emptying the experience gifts as well takes away the last fallback, so the draw has nothing to
  // give and the win must go on without the page.
  PatchGameScene("GiftController", "GiftController",
                 [](nlohmann::json& fields) { fields["_xpGiftDatas"] = nlohmann::json::array(); });
  StartProcess();
  OpenAllRandom(Gifts().BowWithEffectDatas());
  OpenAllRandom(Gifts().HandGiftDatas());
  WinRisingARank();
  WaitForNextLevel();
  EXPECT_FALSE(Active(Game().ClaimGiftPage()));
  EXPECT_EQ(PrefsContainer::Level(), kOfferLevel + 1);
}

}  // namespace
}  // namespace GameTests
