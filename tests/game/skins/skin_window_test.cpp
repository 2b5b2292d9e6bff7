// The skin window on the start page, used by taps: the bow page on opening,
// locked skins that cannot be picked, the equip button's two looks, the
// equipped bow held at once, in the next level and after a restart, and the
// random skin bought with an advertisement.
#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/skins/get_random_skin_button.h"
#include "game/skins/skin_selector_window.h"
#include "game/ui/tap_to_start.h"
#include "hosts/headless/screen_points.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "tests/game/ui/pages_fixture.h"

#include <string>

namespace GameTests {
namespace {

using Core::PrefsContainer;
using Tarnwick::SkinSelectorWindow;

constexpr const char* kSkinsButton = "Canvas/TapToStart/SkinsButton";
constexpr const char* kEquip = "Canvas/TapToStart/SkinWindow/Menu/Equip";
constexpr const char* kEquipLabel = "Canvas/TapToStart/SkinWindow/Menu/Equip/Label";
constexpr const char* kTitle = "Canvas/TapToStart/SkinWindow/Menu/Title";
constexpr const char* kBowTab = "Canvas/TapToStart/SkinWindow/Menu/Tabs/Bow";
constexpr const char* kHandTab = "Canvas/TapToStart/SkinWindow/Menu/Tabs/Hand";
constexpr const char* kClose = "Canvas/TapToStart/SkinWindow/Menu/Close";
constexpr const char* kHeldBow = "MainCharacter/Hands/Bow/Skin";

class SkinWindowTest : public PagesTest {
 protected:
  SkinSelectorWindow& Window() const { return *Game().TapToStart()->BowSelectorWindow(); }
  void Open() {
    Click(kSkinsButton);
    Frames(30);  // the menu slides in
  }
  // Taps the element of entry `index` of the shown page.
  void Pick(int index) {
    Tarnwick::SelectorElement* element = Window().Elements().at(size_t(index)).get();
    auto centre = Headless::ButtonCentre(element->gameObject());
    ASSERT_TRUE(centre);
    Tap(centre->x, centre->y);
  }
  bool IsOn(int index) const { return Window().Elements().at(size_t(index))->Toggle()->isOn(); }
  // The bow skin the character holds: the shown one of its looks.
  bool Holds(const std::string& killEffect) const {
    return Shown(std::string(kHeldBow) + killEffect) != nullptr;
  }
};

TEST_F(SkinWindowTest, OpeningShowsTheBowsWithNothingPickedAndLockedOnesCannotBePicked) {
  StartProcess();
  Open();
  ASSERT_TRUE(Window().gameObject()->activeInHierarchy());
  EXPECT_EQ(Window().LastPage(), Tarnwick::SkinPage::Bow);
  EXPECT_EQ(TextAt(kTitle), "选择弓");
  ASSERT_EQ(Window().Elements().size(), Game().GiftController()->BowWithEffectDatas().size());
  EXPECT_EQ(TextAt(kEquipLabel), "已装");
  EXPECT_EQ(TextAt(std::string(kTitle)), "选择弓");

  Pick(1);  // the Freeze bow, not opened
  Frames(1);
  EXPECT_FALSE(IsOn(1));
  EXPECT_EQ(TextAt(kEquipLabel), "已装");
  Pick(0);  // the equipped one: the pick switches off
  Frames(1);
  EXPECT_FALSE(IsOn(0));
  EXPECT_EQ(TextAt(kEquipLabel), "已装");
  Click(kEquip);  // nothing picked: nothing happens
  EXPECT_EQ(PrefsContainer::SelectedBowIndex(), 0);
}

TEST_F(SkinWindowTest, AnEquippedBowIsHeldAtOnceInTheNextLevelAndAfterARestart) {
  StartProcess();
  Game().GiftController()->BowWithEffectDatas()[2].SetOpen(Tarnwick::ChangeCondition::cheat_menu);  // Electric
  EXPECT_TRUE(Holds("Default"));
  Open();
  Pick(2);
  Frames(1);
  EXPECT_TRUE(IsOn(2));
  EXPECT_EQ(TextAt(kEquipLabel), "装备");
  Click(kEquip);
  Frames(1);
  EXPECT_EQ(PrefsContainer::SelectedBowIndex(), 2);
  EXPECT_EQ(TextAt(kEquipLabel), "已装");
  EXPECT_TRUE(Holds("Electro")) << "the held bow changes at once";
  EXPECT_FALSE(Holds("Default"));
  Click(kClose);
  Frames(30);
  EXPECT_FALSE(Window().gameObject()->activeInHierarchy());

  PlayLevel(PrefsContainer::Level() + 1);
  EXPECT_TRUE(Holds("Electro"));
  EndProcess();
  StartProcess();
  EXPECT_TRUE(Holds("Electro")) << "stored under its key";
  EXPECT_EQ(Engine::Prefs::Store().GetInt("SelectedBowIndex", -1), 2);
  EXPECT_EQ(Engine::Prefs::Store().GetInt("IsOpennedElectroBow", 0), 1);
}

TEST_F(SkinWindowTest, TheTabsSwitchPagesAndTheSelectedTabDoesNotRebuild) {
  StartProcess();
  Open();
  const Tarnwick::SelectorElement* first = Window().Elements().front().get();
  Click(kBowTab);
  Frames(1);
  EXPECT_EQ(Window().Elements().front().get(), first) << "the bow page is not built again";
  Click(kHandTab);
  Frames(1);
  EXPECT_EQ(Window().LastPage(), Tarnwick::SkinPage::Hand);
  EXPECT_EQ(TextAt(kTitle), "选择手");
  EXPECT_EQ(Window().Elements().size(), Game().GiftController()->HandGiftDatas().size());
  Game().GiftController()->HandGiftDatas()[2].SetOpen(Tarnwick::ChangeCondition::cheat_menu);  // Lizard
  Window().RefreshSelectedPage();
  Pick(2);
  Frames(1);
  Click(kEquip);
  EXPECT_EQ(PrefsContainer::SelectedHandIndex(), 2);
  EXPECT_EQ(PrefsContainer::SelectedBowIndex(), 0);
}

TEST_F(SkinWindowTest, TheRandomSkinButtonOpensAndEquipsTheSkinOnOffer) {
  StartProcess();
  auto* button = Shown("Canvas/TapToStart/RandomSkinButton")->GetComponent<Tarnwick::GetRandomSkinButton>();
  ASSERT_TRUE(button);
  const auto* offer = dynamic_cast<const Tarnwick::BowWithEffectData*>(button->Gift());
  ASSERT_TRUE(offer) << "the first offer is a bow";
  Click("Canvas/TapToStart/RandomSkinButton");  // a development build rewards at once
  Frames(1);
  EXPECT_TRUE(offer->IsOpened());
  EXPECT_EQ(Game().GiftController()->SelectedBowEffectData(), offer);
  EXPECT_TRUE(Holds(Engine::EnumName(offer->KillEffect)));
  EXPECT_NE(button->Gift(), offer) << "a new offer is drawn";
  EXPECT_EQ(PrefsContainer::RandomIndexGiftType(), 1);
}

}  // namespace
}  // namespace GameTests
