// Ranks through the play scene: the rank read off the stored experience,
// the rank-rise report, the rank widget and the win page's multiplier dial.
#include "core/prefs/prefs_container.h"
#include "game/economy/multiplier_xp.h"
#include "game/economy/rank_controller.h"
#include "game/economy/rank_progress_menu.h"
#include "game/ui/tap_to_start.h"
#include "platform/engine/content.h"
#include "platform/engine/world.h"
#include "platform/render/particle_system.h"
#include "tests/game/game_fixture.h"

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using Tarnwick::RankController;

// Checks ranks from the stored number up to what the player sees. RankController is read over a
// rank table patched into the scene, the rank widget is spawned alone from its prefab, and the
// multiplier dial is spawned from a small tree made here and once from its shipped prefab. A table
// must be patched in before StartProcess or Boot, while widgets are spawned after the start. Icons
// are told apart by sprite address, which works because loading the same name again gives the same
// sprite.
const std::vector<std::string> kIcons = {"RankA", "RankB", "RankC", "RankD"};

class RanksTest : public GameTests::GameTest {
 protected:
  // The icon files are written before any test starts the game, so the rank tables can refer to
  // them by path.
  void SetUp() override {
    GameTest::SetUp();
    for (const std::string& icon : kIcons) WriteJson("sprites/" + icon + ".json", {{"type", "Sprite"}});
  }

  // Rows of thresholds with one icon each, in kIcons order.
  void UseRankTable(const std::vector<int>& thresholds) const {
    // Row i takes icon i, so a table may have at most the four rows that kIcons has names for.
    PatchGameScene("RankController", "RankController", [&](nlohmann::json& fields) {
      fields["_rankDatas"] = nlohmann::json::array();
      for (size_t i = 0; i < thresholds.size(); ++i)
        fields["_rankDatas"].push_back({{"ReachAfter", thresholds[i]}, {"RankIcon", "sprites/" + kIcons[i]}});
    });
  }

  static Engine::Sprite* Icon(const std::string& name) {
    Engine::ContentErrors errors;
    // Load errors are dropped here; a missing icon shows up in the comparison of the caller.
    return Engine::Content::Load<Engine::Sprite>("sprites/" + name, errors);
  }

  RankController& Ranks() const { return *Game().RankController(); }

  std::vector<std::string> AnalyticsNames() const {
    std::vector<std::string> names;
    for (const auto& line : Events("analytics")) names.push_back(line["name"]);
    return names;
  }
};

TEST_F(RanksTest, TheRankIsTheLastRowReachedAndTheNextOneFollowsIt) {
  // The repeated 100 makes rows 1 and 2 equal in threshold but different in icon, so the test can
  // tell which of them was chosen.
  UseRankTable({0, 100, 100, 250});
  StartProcess();
  struct Case {
    int xp;
    int index;
    std::string icon;
    int nextReachAfter;
  };
  // At 99 only row 0 is reached and the next threshold is 100. At 100 rows 1 and 2 are both
  // reached, the later one counts, and the next is row 3 with 250.
  const std::vector<Case> cases = {
      {0, 0, "RankA", 100},
      {99, 0, "RankA", 100},
      {100, 2, "RankC", 250},  // equal thresholds: the later row
      {249, 2, "RankC", 250},
      {250, 3, "RankD", 250},  // the top rank is its own next
      {1000000, 3, "RankD", 250},
  };
  for (const Case& c : cases) {
    // The experience is written straight to the prefs, so the rank has to be worked out from the
    // stored value at each call.
    Core::PrefsContainer::SetXP(c.xp);
    EXPECT_EQ(Ranks().GetCurrentRankDataIndex(), c.index) << "xp " << c.xp;
    EXPECT_EQ(Ranks().GetCurrentRankData().RankIcon.get(), Icon(c.icon)) << "xp " << c.xp;
    EXPECT_EQ(Ranks().GetNextRankData().ReachAfter, c.nextReachAfter) << "xp " << c.xp;
  }
}

TEST_F(RanksTest, IdenticalRowsDoNotMakeTheCurrentRankItsOwnNext) {
  PatchGameScene("RankController", "RankController", [](nlohmann::json& fields) {
    fields["_rankDatas"] = {{{"ReachAfter", 0}}, {{"ReachAfter", 0}}, {{"ReachAfter", 300}}};
  });
  StartProcess();
  // With no experience both rows at 0 are reached and the later one, index 1, counts. Finding the
  // current row again by its contents would stop at row 0 and name row 1 as the next, with 0
  // instead of 300.
  EXPECT_EQ(Ranks().GetCurrentRankDataIndex(), 1);
  EXPECT_EQ(Ranks().GetNextRankData().ReachAfter, 300);
}

TEST_F(RanksTest, RowsOutsideEitherTableAreEmpty) {
  UseRankTable({0, 100});
  StartProcess();
  // Index 2 is left out because it is still a valid enemy rank; 3 is the first index past both
  // tables.
  for (int index : {-1, 3, 50}) {  // two player ranks, three enemy ranks
    EXPECT_EQ(Ranks().GetRankData(index), Tarnwick::RankData{}) << index;
    EXPECT_EQ(Ranks().GetEnemyRankData(index).DropXpCount, 0) << index;
    EXPECT_FALSE(Ranks().GetEnemyRankData(index).RankIcon) << index;
  }
  EXPECT_EQ(Ranks().GetRankData(1).RankIcon.get(), Icon("RankB"));
  EXPECT_GT(Ranks().GetEnemyRankData(0).DropXpCount, 0) << "the play scene's enemies drop coins";
}

TEST_F(RanksTest, ARiseAcrossTwoThresholdsIsReportedOnceWithTheFinalRank) {
  UseRankTable({0, 100, 200, 400});
  StartProcess();
  // The stored level counts from 0, so 4 is reported below as level_5.
  Core::PrefsContainer::SetLevel(4);
  Core::PrefsContainer::SetXP(50);
  // Cleared after the values are set up, so that the trace holds the reports of AddXP alone.
  ClearTrace();

  Ranks().AddXP(250);  // 50 -> 300: past 100 and 200
  EXPECT_EQ(Core::PrefsContainer::XP(), 300);
  // 300 reaches rows 0, 1 and 2; index 2 is reported as rank 3, counted from 1. Rank 2, passed on
  // the way, gets no report.
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"rank 3|level_5", "rank_unlock"}));
  EXPECT_EQ(Events("analytics").back()["params"]["rank"], 3);

  ClearTrace();
  // 300 plus 99 stops one short of the threshold at 400.
  Ranks().AddXP(99);  // 399: still the same rank
  Ranks().AddXP(0);
  EXPECT_EQ(Core::PrefsContainer::XP(), 399);
  EXPECT_TRUE(AnalyticsNames().empty());
}

TEST_F(RanksTest, TheStoredTotalStopsAtTheLargestNumberInsteadOfWrapping) {
  UseRankTable({0, 100});
  StartProcess();
  // Five below the limit, so adding 1000 would overflow a 32-bit number; a wrapped total would be
  // negative and lose the rank checked below.
  Core::PrefsContainer::SetXP(std::numeric_limits<int32_t>::max() - 5);
  Ranks().AddXP(1000);
  EXPECT_EQ(Core::PrefsContainer::XP(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Ranks().GetCurrentRankDataIndex(), 1);
}

TEST_F(RanksTest, TheStartPageShowsTheStoredProgressTowardsTheNextRank) {
  UseRankTable({0, 100, 200, 400});
  // Boot is used with a wait of its own, so that the experience is stored before the start page
  // comes up and reads it.
  Boot();
  Core::PrefsContainer::SetXP(150);
  // The list of states is empty at first, so it is checked before its last entry is read.
  ASSERT_TRUE(RunUntil([this] { return !States().empty() && States().back() == "TapToPlay"; }, 300));
  Frames(1);
  auto* text = Engine::World::Get().FindByPath("Canvas/TapToStart/RankProgress/Progress");
  auto* fill = Engine::World::Get().FindByPath("Canvas/TapToStart/RankProgress/Fill");
  auto* icon = Engine::World::Get().FindByPath("Canvas/TapToStart/RankProgress/RankIcon");
  auto* next = Engine::World::Get().FindByPath("Canvas/TapToStart/RankProgress/NextRankIcon");
  ASSERT_TRUE(text && fill && icon && next);
  EXPECT_EQ(text->GetComponent<Engine::UI::Text>()->text(), "150/200");
  // 150 lies halfway from the current threshold 100 to the next at 200; the bar does not count
  // from 0, which would give 0.75.
  EXPECT_FLOAT_EQ(fill->GetComponent<Engine::UI::Image>()->fillAmount(), 0.5f);
  EXPECT_EQ(icon->GetComponent<Engine::UI::Image>()->sprite(), Icon("RankB"));
  EXPECT_EQ(next->GetComponent<Engine::UI::Image>()->sprite(), Icon("RankC"));
}

// --- the rank widget ---------------------------------------------------------

class RankWidgetTest : public RanksTest {
 protected:
  void SetUp() override {
    RanksTest::SetUp();
    StartProcess();
    nlohmann::json root = ReadJson("prefabs/ui/RankProgress.json")["root"];
    // The particle system is added to the prefab's tree and does not play on waking, so isPlaying
    // turns true only when the rank rise starts it.
    root["children"].push_back({{"id", "burst"},
                                {"name", "Burst"},
                                {"components", {{{"type", "ParticleSystem"}, {"fields", {{"playOnAwake", false}}}}}}});
    // Component 1 of the prefab's root is taken to be the menu. If the prefab's components are
    // reordered, this index must follow. "#burst" refers to the child by the id given above.
    root["components"][1]["fields"]["_newRankParticle"] = "#burst";
    Engine::GameObject* widget = Spawn("RankWidget", root);
    ASSERT_NE(widget, nullptr);
    menu = widget->GetComponent<Tarnwick::RankProgressMenu>();
    icon = widget->transform()->Find("RankIcon")->gameObject()->GetComponent<Engine::UI::Image>();
    nextIcon = widget->transform()->Find("NextRankIcon")->gameObject()->GetComponent<Engine::UI::Image>();
    fill = widget->transform()->Find("Fill")->gameObject()->GetComponent<Engine::UI::Image>();
    text = widget->transform()->Find("Progress")->gameObject()->GetComponent<Engine::UI::Text>();
    burst = widget->transform()->Find("Burst")->gameObject()->GetComponent<Engine::ParticleSystem>();
  }
  float IconScale() const { return icon->transform()->localScale().x; }

  Tarnwick::RankProgressMenu* menu = nullptr;
  Engine::UI::Image* icon = nullptr;
  Engine::UI::Image* nextIcon = nullptr;
  Engine::UI::Image* fill = nullptr;
  Engine::UI::Text* text = nullptr;
  Engine::ParticleSystem* burst = nullptr;
};

TEST_F(RankWidgetTest, TheBarFillsFromTheCurrentThresholdToTheNext) {
  struct Case {
    int xp, next, before;
    float fill;
    std::string text;
  };
  // The fill is (xp - before) / (next - before), held between 0 and 1: 90 gives -0.1 and shows 0,
  // 250 gives 1.5 and shows 1. Equal thresholds would divide by 0 and count as full instead. The
  // text keeps the true numbers.
  const std::vector<Case> cases = {
      {150, 200, 100, 0.5f, "150/200"},  {100, 200, 100, 0.0f, "100/200"}, {90, 200, 100, 0.0f, "90/200"},
      {250, 200, 100, 1.0f, "250/200"},  {1, 3, 0, 1.0f / 3, "1/3"},
      {5000, 5000, 5000, 1.0f, "5000/5000"},  // the top rank: equal thresholds, a full bar
      {7000, 5000, 5000, 1.0f, "7000/5000"},
  };
  for (const Case& c : cases) {
    menu->SetFill(c.xp, c.next, c.before);
    EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill) << c.text;
    EXPECT_EQ(text->text(), c.text);
  }
}

TEST_F(RankWidgetTest, ARankRiseSwellsFadesThenPopsTheNewIconIn) {
  menu->ResetMenu(90, 100, 0, Icon("RankA"), Icon("RankB"));
  menu->NextRankAnimation(Icon("RankB"));
  // At 60 frames a second, the checks fall at 6, 13 and 38 frames, inside the swelling, inside the
  // popping in and after the end. A change to the animation's timing has to keep them there.
  Frames(6);  // 0.1 s: swelling and fading
  EXPECT_GT(IconScale(), 1.0f);
  EXPECT_LT(IconScale(), 1.3f);
  EXPECT_LT(icon->color().a, 1.0f);
  // The old icon stays until it has faded; a swap at the start would show the new one fading out.
  EXPECT_EQ(icon->sprite(), Icon("RankA"));
  EXPECT_FALSE(burst->isPlaying());

  Frames(7);  // 0.22 s: the new icon from nothing, with the burst
  EXPECT_EQ(icon->sprite(), Icon("RankB"));
  EXPECT_EQ(icon->color().a, 1.0f);
  EXPECT_LT(IconScale(), 1.0f);
  EXPECT_TRUE(burst->isPlaying());

  Frames(25);  // past 0.6 s
  EXPECT_FLOAT_EQ(IconScale(), 1.0f);
  EXPECT_EQ(icon->color(), Engine::Color::white());
}

TEST_F(RankWidgetTest, AResetDuringARiseShowsTheGivenRankAtRest) {
  // RankD is used nowhere else in this test, so finding it later proves that a null next icon left
  // the image alone.
  nextIcon->SetSprite(Icon("RankD"));
  menu->NextRankAnimation(Icon("RankB"));
  Frames(6);
  // The reset falls in the middle of the rise, with the icon already larger and partly faded, so
  // it has to undo both.
  menu->ResetMenu(120, 200, 100, Icon("RankC"), nullptr);
  EXPECT_FLOAT_EQ(IconScale(), 1.0f);
  EXPECT_EQ(icon->color(), Engine::Color::white());
  EXPECT_EQ(icon->sprite(), Icon("RankC"));
  EXPECT_EQ(nextIcon->sprite(), Icon("RankD")) << "no next icon given: the old one stays";
  EXPECT_EQ(text->text(), "120/200");
  // 40 frames are about 0.67 s, longer than the whole rise, so one still running would have
  // swapped in RankB by now.
  Frames(40);
  EXPECT_EQ(icon->sprite(), Icon("RankC")) << "the stopped rise never swaps the icon";
  EXPECT_FLOAT_EQ(IconScale(), 1.0f);
  EXPECT_FALSE(burst->isPlaying());

  menu->ResetMenu(120, 200, 100, Icon("RankC"), Icon("RankA"));
  EXPECT_EQ(nextIcon->sprite(), Icon("RankA"));
}

// --- the multiplier dial -----------------------------------------------------

class DialTest : public RanksTest {
 protected:
  void SetUp() override {
    RanksTest::SetUp();
    StartProcess();
    // Each range is written with its larger angle first. The second and third leave a gap between
    // 120 and 121, and nothing lies above 200, so angles without a sector can be tested.
    const nlohmann::json sectors = {
        {{"AngleDiapason", {60, 0}}, {"MultiplyValue", 1.5}},
        {{"AngleDiapason", {120, 60}}, {"MultiplyValue", 3}},  // shares 60 with the first
        {{"AngleDiapason", {200, 121}}, {"MultiplyValue", 5}},
    };
    // The dial finds its needle and text through the ids of its two children. The needle swings
    // from 10 to 250 degrees in two seconds, past all three sectors and out beyond the last.
    Engine::GameObject* root =
        Spawn("Dial", {{"name", "Dial"},
                       {"components",
                        {{{"type", "MultiplierXp"},
                          {"fields",
                           {{"_animation", "#needle"}, {"_multiplierContainers", sectors}, {"_xpCountText", "#text"}}}}}},
                       {"children",
                        {{{"id", "needle"},
                          {"name", "Needle"},
                          {"components",
                           {{{"type", "NeedleSwing"},
                             {"fields", {{"_fromAngle", 10}, {"_toAngle", 250}, {"_duration", 2}}}}}}},
                         {{"id", "text"}, {"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}});
    ASSERT_NE(root, nullptr);
    dial = root->GetComponent<Tarnwick::MultiplierXp>();
    needle = root->transform()->Find("Needle");
    text = needle->parent()->Find("Text")->gameObject()->GetComponent<Engine::UI::Text>();
  }
  float NeedleAngle() const { return needle->localEulerAngles().z; }
  void SetNeedle(float angle) const { needle->SetLocalEulerAngles({0, 0, angle}); }

  Tarnwick::MultiplierXp* dial = nullptr;
  Engine::Transform* needle = nullptr;
  Engine::UI::Text* text = nullptr;
};

TEST_F(DialTest, TheFirstSectorHoldingTheAngleCountsBothBoundsIncluded) {
  struct Case {
    float angle;
    float multiplier;  // 0: no sector
  };
  // 60 belongs to both the first and the second sector, and the first in the list wins with 1.5.
  // 120.5 falls in the gap and 200.01 just past the last bound, so both give no sector.
  const std::vector<Case> cases = {{0, 1.5f},   {30, 1.5f},  {60, 1.5f}, {60.5f, 3},    {120, 3},
                                   {120.5f, 0}, {121, 5},    {200, 5},   {200.01f, 0}, {359.9f, 0}};
  for (const Case& c : cases) {
    const Tarnwick::MultiplierContainer* sector = dial->SectorAt(c.angle);
    EXPECT_EQ(sector ? sector->MultiplyValue : 0.0f, c.multiplier) << c.angle;
  }
}

TEST_F(DialTest, TheTextShowsTheTruncatedProductOfTheSectorUnderTheNeedle) {
  EXPECT_EQ(dial->LastMuiltiplier(), 0.0f) << "no sector seen yet";
  dial->Enable(35);
  // Enabling alone reads no sector, so the product is 35 times 0 until the first frame.
  EXPECT_EQ(text->text(), "得\n0");
  Frames(1);
  EXPECT_NEAR(NeedleAngle(), 10, 0.5f) << "the swing starts at its first angle";
  EXPECT_EQ(dial->LastMuiltiplier(), 1.5f);
  EXPECT_EQ(text->text(), "得\n52");  // 52.5 truncated
  EXPECT_EQ(dial->MultipliedXp(), 52);

  ASSERT_TRUE(RunUntil([this] { return dial->LastMuiltiplier() == 5.0f; }, 200)) << "the needle swings on";
  EXPECT_EQ(text->text(), "得\n175");
  // The last sector ends at 200, so beyond 210 the needle is over none, and the text would drop to
  // 0 if the last multiplier were not kept.
  ASSERT_TRUE(RunUntil([this] { return NeedleAngle() > 210; }, 200));
  EXPECT_EQ(dial->LastMuiltiplier(), 5.0f) << "past every sector the last one holds";
}

TEST_F(DialTest, ASelectedMultiplierStaysWhereTheNeedleStopped) {
  dial->Enable(10);
  ASSERT_TRUE(RunUntil([this] { return dial->LastMuiltiplier() == 3.0f; }, 200));
  dial->SelectMultiplier();
  const float stoppedAt = NeedleAngle();
  // 90 frames are 1.5 s of a two-second swing, enough for a needle that still moved to be seen
  // elsewhere.
  Frames(90);
  EXPECT_EQ(NeedleAngle(), stoppedAt);
  EXPECT_EQ(dial->LastMuiltiplier(), 3.0f);
  EXPECT_EQ(text->text(), "得\n30");

  SetNeedle(300);  // outside every sector
  Frames(1);
  EXPECT_EQ(dial->LastMuiltiplier(), 3.0f);

  // Shown again, the needle swings from its start once more.
  dial->gameObject()->SetActive(false);
  dial->gameObject()->SetActive(true);
  Frames(1);
  // Showing the dial again also lifts the selection: the multiplier follows the needle again, from
  // 3 back to 1.5.
  EXPECT_NEAR(NeedleAngle(), 10, 0.5f);
  EXPECT_EQ(dial->LastMuiltiplier(), 1.5f);
}

// The swing moves the needle after the dial has read it in a frame; a press
// in the next frame must pay the sector the needle is seen to stop on.
TEST_F(DialTest, TheSelectionPaysTheSectorTheNeedleStopsOnNotTheOneReadBefore) {
  dial->Enable(10);
  ASSERT_TRUE(RunUntil([this] { return dial->LastMuiltiplier() == 3.0f; }, 200));
  // No frame runs between this move and the selection, so the dial's last reading is still 3 and
  // SelectMultiplier has to read the angle itself.
  SetNeedle(150);  // moved on into the 5 sector since the read
  dial->SelectMultiplier();
  EXPECT_EQ(dial->LastMuiltiplier(), 5.0f);
  // 10 times 5; the stale reading would have paid 30.
  EXPECT_EQ(dial->MultipliedXp(), 50);
  EXPECT_EQ(text->text(), "得\n50");
}

TEST_F(RanksTest, TheShippedDialHasAMultiplierUnderEveryPositionOfItsSwing) {
  StartProcess();
  // The prefab is used as it stands, so this test guards its sectors and swing against edits that
  // leave a gap between them.
  Engine::GameObject* root = Spawn("ShippedDial", ReadJson("prefabs/ui/MultiplierDial.json")["root"]);
  ASSERT_NE(root, nullptr);
  auto* dial = root->GetComponent<Tarnwick::MultiplierXp>();
  const Engine::Transform* needle = root->transform()->Find("Needle");
  dial->Enable(100);
  std::set<float> seen;
  for (int frame = 0; frame < 120; ++frame) {  // more than a swing there and back
    // A frame runs before the first reading, so the multiplier of 0 held before any sector is seen
    // does not enter the set.
    Frames(1);
    const float angle = needle->localEulerAngles().z;
    ASSERT_NE(dial->SectorAt(angle), nullptr) << "no sector at " << angle;
    seen.insert(dial->LastMuiltiplier());
  }
  // Equality works both ways: each of the three multipliers can be hit during the swing, and no
  // other value turns up.
  EXPECT_EQ(seen, (std::set<float>{2, 3, 5}));
}

}  // namespace
