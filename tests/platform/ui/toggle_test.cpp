/*
 * Checks how toggles behave alone and in a group: which one stays on, which changes are reported
 * and in what order, and how the graphic follows the state. The fixture builds a row of grouped
 * toggles whose handlers append to a shared log. Tests then drive them by simulated taps or direct
 * calls and compare the states, in creation order, with that log. The world must be reset before
 * the canvas is made, and the toggles built before anything is tapped.
 */
#include "tests/platform/ui/ui_fixture.h"

#include <string>
#include <vector>

namespace UiTestSupport {
namespace {

class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // Three toggles in a row; only the first starts on. Changes are logged as "Name=on|off".
  void MakeTabs(bool allowSwitchOff) {
    group = World::Get().CreateObject("Tabs", canvas->transform())->AddComponent<ToggleGroup>();
    group->SetAllowSwitchOff(allowSwitchOff);
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Tab" + std::to_string(i);
      // Centres fall at x = -150, 0 and 150 with a width of 100, which leaves gaps of 50, so a tap
      // on one centre cannot land on a neighbour.
      Image* back = MakeImage(name, canvas->transform(), {-150.0f + 150.0f * float(i), 0}, {100, 60});
      Toggle* t = back->gameObject()->AddComponent<Toggle>();
      // The starting state is set silently and before the handler is attached, so `changes` holds
      // only what happens after setup.
      t->SetIsOnWithoutNotify(i == 0);
      t->SetGroup(group);
      t->onValueChanged += [this, name](bool on) { changes.push_back(name + "=" + (on ? "on" : "off")); };
      tabs.push_back(t);
    }
    Frame();
  }
  std::vector<bool> States() const {
    std::vector<bool> out;
    for (const Toggle* t : tabs) out.push_back(t->isOn());
    return out;
  }

  Canvas* canvas = nullptr;
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> tabs;
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, AGroupSwitchesToTheClickedToggle) {
  MakeTabs(false);
  Tap(CentreOf(tabs[2]));
  EXPECT_EQ(std::vector<bool>({false, false, true}), States());
  // One tap gives two entries, and the old toggle reports off before the new one reports on.
  EXPECT_EQ(std::vector<std::string>({"Tab0=off", "Tab2=on"}), changes);
  EXPECT_EQ(std::vector<Toggle*>{tabs[2]}, group->ActiveToggles());
}

TEST_F(ToggleTest, WithoutSwitchOffTheLastToggleOnStaysOn) {
  MakeTabs(false);
  Tap(CentreOf(tabs[0]));
  // The group refuses a direct call just as it refuses the tap, and neither attempt reaches the
  // log.
  tabs[0]->SetIsOn(false);
  EXPECT_EQ(std::vector<bool>({true, false, false}), States());
  EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, WithSwitchOffTheOnToggleTurnsOff) {
  MakeTabs(true);
  Tap(CentreOf(tabs[0]));
  EXPECT_EQ(std::vector<bool>({false, false, false}), States());
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(std::vector<std::string>({"Tab0=off"}), changes);
}

TEST_F(ToggleTest, SetAllTogglesOffEvenWhereSwitchingOffIsNotAllowed) {
  MakeTabs(false);
  group->SetAllTogglesOff();
  EXPECT_EQ(std::vector<bool>({false, false, false}), States());
  EXPECT_FALSE(group->allowSwitchOff());
}

TEST_F(ToggleTest, AGroupComesUpWithExactlyOneToggleOn) {
  struct Case {
    const char* what;
    bool groupSwitchedOnLater;
    std::vector<bool> before;
    std::vector<bool> after;
  };
  const Case cases[] = {
      {"none on: the first is turned on", false, {false, false, false}, {true, false, false}},
      {"two on: the one that joined last wins", false, {false, true, true}, {false, false, true}},
      {"one on: left alone", false, {false, false, true}, {false, false, true}},
      {"a group switched on later keeps the first of several", true, {false, true, true}, {false, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World::Get().Reset();
    canvas = MakeCanvas();
    // Built the way a scene loads: fields first, lifecycle after.
    GameObject* holder = World::Get().CreateObject("Holder", canvas->transform());
    // An inactive parent holds back the lifecycle of everything built below it, so the group first
    // sees the toggles with their `before` states already in place.
    holder->SetActive(false);
    ToggleGroup* g = World::Get().CreateObject("Group", holder->transform())->AddComponent<ToggleGroup>();
    g->SetEnabled(!c.groupSwitchedOnLater);
    tabs.clear();
    for (size_t i = 0; i < c.before.size(); ++i) {
      const std::string name = "Toggle" + std::to_string(i);
      Toggle* t = MakeElement(name, holder->transform(), {0, 0}, {10, 10})->gameObject()->AddComponent<Toggle>();
      t->SetIsOnWithoutNotify(c.before[i]);
      t->SetGroup(g);
      tabs.push_back(t);
    }
    holder->SetActive(true);
    // Matters only for the last case, where the toggles came up under a disabled group: {off, on,
    // on} then settles on index 1, not on index 2 as with an enabled group.
    g->SetEnabled(true);
    Frame();
    EXPECT_EQ(c.after, States());
  }
}

TEST_F(ToggleTest, TheCheckMarkShowsWhileOn) {
  Toggle* toggle = MakeImage("Sound", canvas->transform(), {0, 0}, {60, 60})->gameObject()->AddComponent<Toggle>();
  Image* check = MakeImage("Check", toggle->transform(), {0, 0}, {40, 40});
  toggle->SetGraphic(check);
  // The toggle was never switched on here, so this relies on a new toggle starting on; the first
  // tap therefore turns it off.
  EXPECT_EQ(1.0f, check->tint().a);
  Tap(CentreOf(toggle));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(0.0f, check->tint().a);
  Tap(CentreOf(toggle));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(1.0f, check->tint().a);
}

TEST_F(ToggleTest, AToggleLeavingTheGroupNoLongerCounts) {
  MakeTabs(false);
  tabs[0]->gameObject()->SetActive(false);
  Tap(CentreOf(tabs[1]));
  // The inactive Tab0 keeps its own on state, yet the group neither turns it off nor counts it
  // when Tab1 is tapped.
  EXPECT_EQ(std::vector<bool>({true, true, false}), States());
  tabs[1]->SetGroup(nullptr);
  // Succeeds only because Tab1 has left the group, which would otherwise keep its last active
  // toggle on.
  tabs[1]->SetIsOn(false);
  EXPECT_FALSE(tabs[1]->isOn());
}

}  // namespace
}  // namespace UiTestSupport
