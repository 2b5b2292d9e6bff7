// Which template the stored level index builds, the display groups, the
// themes and the rebuild of the level.
#include "core/prefs/prefs_container.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_themes_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/render_settings.h"
#include "tests/game/game_fixture.h"
#include "tests/log_capture.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace GameTests {
namespace {

using Core::PrefsContainer;
using nlohmann::json;

// Indexes 0 to 9 play the start levels. From 10 on the loop levels repeat, so the loop position is
// (index - 10) % 6.
constexpr int kStartLevels = 10;
constexpr int kLoopLevels = 6;

class LevelCatalogueTest : public GameTest {
 protected:
  // Start levels S0..S9, loop levels L0..L5 and a debug level D; the groups
  // hold the start levels and the first five loop levels (L5 is in none).
  void SetUp() override {
    // Has to run first, because it makes the content copy that the templates below are written
    // into.
    GameTest::SetUp();
    json start = json::array(), loop = json::array(), startGroup = json::array(), loopGroup = json::array();
    for (int i = 0; i < kStartLevels; ++i)
      start.push_back(Template("S" + std::to_string(i), "start-" + std::to_string(i)));
    for (int i = 0; i < kLoopLevels; ++i)
      loop.push_back(Template("L" + std::to_string(i), "loop-" + std::to_string(i)));
    startGroup = start;
    // Leaves out the last loop level, so that L5 can be played but belongs to no group.
    loopGroup = json(std::vector<json>(loop.begin(), loop.end() - 1));
    PatchGameScene("LevelManager", "LevelManager", [&](json& fields) {
      // Replaces the lists instead of adding to them, so an index in these tests depends on the
      // templates above and not on the game's own levels.
      fields["_startLevels"] = start;
      fields["_loopLevels"] = loop;
      fields["_debugLevel"] = Template("D", "debug");
      fields["_levelGroupsDatas"] = {Group(startGroup), Group(loopGroup)};
    });
  }
  // Writes the template file at once and returns its content path without ".json", the form in
  // which the scene's lists refer to it. Calling it therefore both creates the level and names it.
  json Template(const std::string& name, const std::string& guid, const std::string& theme = "All") {
    WriteJson(
        "prefabs/levels/" + name + ".json",
        {{"root",
          {{"name", name}, {"components", {{{"type", "Level"}, {"fields", {{"_guid", guid}, {"_theme", theme}}}}}}}}});
    return "prefabs/levels/" + name;
  }
  static json Group(const json& levels) {
    std::vector<float> fills;
    // The loop runs one past the number of levels, because a group has a fill for each count of
    // finished levels, from none to all. Ten levels give eleven values: 0, 0.1 and so on up to 1.
    for (size_t i = 0; i <= levels.size(); ++i) fills.push_back(float(i) / float(levels.size()));
    return {{"Levels", levels}, {"FillsByIndex", fills}};
  }
  void PlayLevel(int index) {
    // Stored before the restart, which reads the index to choose the template.
    PrefsContainer::SetLevel(index);
    Game().RestartLevel();
  }
  Tarnwick::LevelManager& Levels() { return *Game().LevelManager(); }
  // The group's first level's GUID and the index in it.
  std::pair<std::string, int> Place(Tarnwick::LevelManager::GroupPlace place) {
    // A group is identified by its first level's GUID. If that template fails to load, the error
    // text takes its place and appears in the failed comparison.
    Engine::ContentErrors errors;
    Tarnwick::LevelBase* first = place.group->Levels.front().Get(errors);
    return {first ? first->GUID() : errors.Joined(), place.indexLevelInGroup};
  }
};

TEST_F(LevelCatalogueTest, TheStartLevelsPlayOnceAndTheLoopLevelsRepeat) {
  StartProcess();
  struct Case {
    int index;
    const char* guid;
  };
  // The cases sit on the edges: 9 is the last start level, 15 the last loop level and 16 the first
  // repeat. For 1000 the position is 990 % 6 = 0, so L0 again.
  for (Case c : {Case{0, "start-0"}, Case{9, "start-9"}, Case{10, "loop-0"}, Case{15, "loop-5"}, Case{16, "loop-0"},
                 Case{27, "loop-5"}, Case{1000, "loop-0"}}) {
    PlayLevel(c.index);
    EXPECT_EQ(CurrentGuid(), c.guid) << "level index " << c.index;
    EXPECT_EQ(Game().GameState(), Tarnwick::GameState::TapToPlay);
  }
}

TEST_F(LevelCatalogueTest, TheDebugLevelIsBuiltWhateverTheIndexWhileTheIndexStillAdvances) {
  // Only the switch is changed here. The debug template itself was already entered in SetUp.
  PatchGameScene("LevelManager", "LevelManager", [](json& fields) { fields["_isUseDebugLevel"] = true; });
  StartProcess();
  EXPECT_EQ(CurrentGuid(), "debug");
  Game().NextLevel(true);
  // Waits for the stored index itself, because the level on screen is the debug level before and
  // after and can't show that anything moved.
  ASSERT_TRUE(RunUntil([] { return PrefsContainer::Level() == 1; }, 60));
  EXPECT_EQ(CurrentGuid(), "debug");
  PlayLevel(12);
  EXPECT_EQ(CurrentGuid(), "debug");
  // Index 12 is L2, at place 2 of the loop group. The next is L3 at place 3, although the debug
  // level is the one on screen.
  EXPECT_EQ(Place(Levels().GetNextGroups()), std::make_pair(std::string("loop-0"), 3))
      << "the next group ignores the debug switch";
}

TEST_F(LevelCatalogueTest, GroupsAreFoundByTheTemplateALevelWasBuiltFromAndALevelInNoGroupShowsAsTheFirstGroupsFirst) {
  StartProcess();
  struct Case {
    int index;
    std::pair<std::string, int> current, next;
  };
  // Each row gives the current and the next place for an index. At 14 the next level is L5, which
  // has no group and so shows as the first group's start. At 15 the next index wraps round to L0.
  const Case cases[] = {
      {0, {"start-0", 0}, {"start-0", 1}}, {8, {"start-0", 8}, {"start-0", 9}},
      {9, {"start-0", 9}, {"loop-0", 0}},  // the last start level looks at the first loop level
      {12, {"loop-0", 2}, {"loop-0", 3}},  {14, {"loop-0", 4}, {"start-0", 0}},  // L5 is in no group
      {15, {"start-0", 0}, {"loop-0", 0}},
  };
  // Both lookups are read after the level is rebuilt, so each row tests the place found for the
  // level that is really on screen.
  for (const Case& c : cases) {
    PlayLevel(c.index);
    EXPECT_EQ(Place(Levels().GetCurrentLevelGroups()), c.current) << "level index " << c.index;
    EXPECT_EQ(Place(Levels().GetNextGroups()), c.next) << "level index " << c.index;
  }
}

TEST_F(LevelCatalogueTest, ARebuildDropsTheOldCopyAtTheEndOfTheFrame) {
  StartProcess();
  // Held as a Ref, which turns false when the object is destroyed, so the test can follow the old
  // level without touching a dead pointer.
  Engine::Ref<Tarnwick::LevelBase> old = Levels().CurrentLevel().LevelBase();
  PlayLevel(3);
  EXPECT_TRUE(old) << "both copies live during the frame of the rebuild";
  // The search includes inactive objects, so the old copy is counted even if it has been switched
  // off.
  EXPECT_EQ(Engine::World::Get().FindObjectsOfType<Tarnwick::LevelBase>(true).size(), 2u);
  // Destruction is put off to the end of the frame, so one frame is what separates two copies from
  // one.
  Frames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(Engine::World::Get().FindObjectsOfType<Tarnwick::LevelBase>(true).size(), 1u);
  EXPECT_EQ(Levels().CurrentLevel().LevelType(), Tarnwick::LevelType::Escape);
}

TEST_F(LevelCatalogueTest, AnIndexWithoutATemplateIsReportedAndKeepsTheLevel) {
  // With no loop levels, the first index after the start levels has nothing to build.
  PatchGameScene("LevelManager", "LevelManager", [](json& fields) { fields["_loopLevels"] = json::array(); });
  StartProcess();
  // The capture begins after start-up, so the single error expected below can come only from the
  // restart.
  Tests::LogCapture capture(Engine::LogLevel::Error);
  const std::vector<std::string>& errors = capture.Lines();
  PlayLevel(kStartLevels);
  // The failed restart has not removed the level that was playing, which is still the one for
  // index 0.
  EXPECT_EQ(CurrentGuid(), "start-0");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "LevelManager: no level template for level index 10");
}

// The catalogue reads a template when its level is first built, or when
// its group's strip shows its icon; L5 is in no group.
TEST_F(LevelCatalogueTest, ATemplateLoadsWhenItsLevelIsFirstBuiltAndARestartBuildsItAgainWithoutReadingIt) {
  StartProcess();
  // Asks only whether the template is in the cache, so the check itself doesn't load anything.
  auto loaded = [](const char* name) { return Engine::Content::IsCached(std::string("prefabs/levels/") + name); };
  EXPECT_TRUE(loaded("S0"));
  EXPECT_TRUE(loaded("S9")) << "the start page's strip shows the icons of the first group";
  // The loop group is not on display yet and the debug switch is off, so nothing has asked for
  // these templates.
  for (const char* name : {"L0", "L4", "L5", "D"}) EXPECT_FALSE(loaded(name)) << name;

  // Index 15 is L5, the loop level outside the groups. Playing it loads its own template, but the
  // strip falls back to the first group and so never touches L0.
  PlayLevel(kStartLevels + 5);
  EXPECT_EQ(CurrentGuid(), "loop-5");
  EXPECT_TRUE(loaded("L5"));
  EXPECT_FALSE(loaded("L0")) << "a level in no group shows the first group";

  // What was read stays: a file broken on disk since is not read again.
  std::ofstream(Content("prefabs/levels/L5.json"), std::ios::trunc) << "{";
  std::vector<std::string> loadErrors;
  // Keeps only errors about this file or about a level that can't be built, so an unrelated error
  // doesn't fail the test.
  int sink = Engine::Log::AddSink([&](Engine::LogLevel level, std::string_view text) {
    if (level == Engine::LogLevel::Error && (text.find("L5.json") != text.npos || text.find("cannot be built") != text.npos))
      loadErrors.emplace_back(text);
  });
  // The file on disk is now cut to a single brace, so this restart can succeed only from the
  // template kept in memory.
  PlayLevel(kStartLevels + 5);
  // Removed before the list it writes to goes out of scope, since the sink holds a reference to
  // it.
  Engine::Log::RemoveSink(sink);
  EXPECT_EQ(CurrentGuid(), "loop-5");
  EXPECT_TRUE(loadErrors.empty()) << loadErrors.front();
}

// Each broken template is found when its level is built, with its file's
// own content error; the level on screen stays and the game goes on.
TEST_F(LevelCatalogueTest, ATemplateThatDoesNotLoadIsReportedWhenItsLevelIsBuiltAndKeepsTheLevel) {
  struct Case {
    const char* name;
    json file;  // null: a file cut short
    const char* error;
  };
  // Three ways to fail: text that is not valid JSON, a field the component doesn't have, and a
  // sound object without a level on it. The second expected text stops at "expected " because only
  // the start of the message is compared.
  const Case cases[] = {
      {"Cut", nullptr, "prefabs/levels/Cut.json: $: expected valid JSON"},
      {"Unknown",
       {{"root", {{"components", {{{"type", "Level"}, {"fields", {{"_guid", "unknown"}, {"_nope", 1}}}}}}}}},
       "prefabs/levels/Unknown.json: $.root.components[0].fields._nope: expected "},
      {"NoLevel", {{"root", {{"name", "NoLevel"}}}},
       "prefabs/levels/NoLevel.json: $: expected a LevelBase (\"NoLevel\" is a GameObject)"},
  };
  json loop = json::array();
  for (const Case& c : cases) {
    // A null entry stands for text that ends in the middle of an object. It is written by hand,
    // because WriteJson can only produce complete JSON.
    if (c.file.is_null())
      std::ofstream(Content(std::string("prefabs/levels/") + c.name + ".json")) << "{\"root\": {\"name\":";
    else
      WriteJson(std::string("prefabs/levels/") + c.name + ".json", c.file);
    loop.push_back(std::string("prefabs/levels/") + c.name);
  }
  // The broken templates become loop levels, at indexes 10, 11 and 12. Start-up builds index 0 and
  // so isn't disturbed by them.
  PatchGameScene("LevelManager", "LevelManager", [&](json& fields) { fields["_loopLevels"] = loop; });
  StartProcess();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string before = CurrentGuid();
    std::vector<std::string> errors;
    int sink = Engine::Log::AddSink([&](Engine::LogLevel level, std::string_view text) {
      if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
    PlayLevel(kStartLevels + int(i));
    // Two more frames run while the sink is listening, so an error repeated in a later frame would
    // raise the count above two.
    Frames(2);
    Engine::Log::RemoveSink(sink);
    const int index = kStartLevels + int(i);
    // One error comes from the content, naming the file and the place in it, and one from the
    // manager, naming the index. The ASSERT protects the two reads below.
    ASSERT_EQ(errors.size(), 2u) << cases[i].name;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(errors[0].rfind(cases[i].error, 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "LevelManager: level index " + std::to_string(index) + " cannot be built: \"prefabs/levels/" +
                             cases[i].name + "\" does not load");
    // None of the broken levels replaces the one on screen, so each round begins with the same
    // level as the one before.
    EXPECT_EQ(CurrentGuid(), before) << cases[i].name;
    EXPECT_EQ(Game().GameState(), Tarnwick::GameState::TapToPlay) << cases[i].name;
  }
}

// Without a level the start page still comes up, and a tap on it plays on
// an empty scene rather than crashing.
TEST_F(LevelCatalogueTest, AFirstLevelThatDoesNotLoadLeavesTheGameWithoutALevelButRunning) {
  std::ofstream(Content("prefabs/levels/S0.json"), std::ios::trunc) << "{";
  std::vector<std::string> errors;
  // Added before the process starts, because level 0 is built during start-up and its errors would
  // be missed later.
  int sink = Engine::Log::AddSink([&](Engine::LogLevel level, std::string_view text) {
    if (level == Engine::LogLevel::Error) errors.emplace_back(text);
  });
  StartProcess();
  // The tap and the half second after it run without any level, so code that expects one would
  // fail here.
  Tap(100, 700);
  Frames(30);
  Engine::Log::RemoveSink(sink);
  EXPECT_EQ(Levels().CurrentLevel().LevelBase(), nullptr);
  EXPECT_EQ(States().front(), "Init");
  EXPECT_EQ(States().at(1), "TapToPlay");
  // Searches the whole list instead of a fixed position, because other errors may be logged while
  // the game runs without a level.
  EXPECT_NE(std::find(errors.begin(), errors.end(),
                      "LevelManager: level index 0 cannot be built: \"prefabs/levels/S0\" does not load"),
            errors.end());
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
    return line.rfind("prefabs/levels/S0.json: $: expected valid JSON", 0) == 0;
  }));
}

TEST_F(LevelCatalogueTest, CarDestructionEffectsRepeatOnlyAfterAllWereDrawn) {
  StartProcess();
  for (int cycle = 0; cycle < 3; ++cycle) {
    std::set<int> drawn;
    // A set drops duplicates, so three draws fill it only if all three differ. Repeating the cycle
    // shows that a new round starts once every effect was used.
    for (int i = 0; i < 3; ++i) drawn.insert(Levels().RandomCarDestructType());
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2})) << "cycle " << cycle;
  }
}

TEST_F(LevelCatalogueTest, EachLevelTakesTheThemeDataOfItsThemeAndShowsItsThemeObjects) {
  // Only this theme gives a fog size. Its 5 and 40 are looked for at the end of the test.
  WriteJson("themes/Night.json", {{"type", "LevelThemeData"},
                                  {"fields",
                                   {{"Theme", "Night"},
                                    {"AmbientColor", {0, 0, 0.2}},
                                    {"DirectionLightColor", {0.3, 0.3, 0.5}},
                                    {"FogSize", {{"Min", 5}, {"Max", 40}}}}}});
  WriteJson("themes/Day.json",
            {{"type", "LevelThemeData"},
             {"fields", {{"Theme", "Day"}, {"AmbientColor", {0.9, 0.9, 0.8}}, {"DirectionLightColor", {1, 1, 0.9}}}}});
  PatchGameScene("LevelThemesManager", "LevelThemesManager", [](json& fields) {
    // The order counts: Night comes first in the list, and it is the one that a level with the
    // theme "All" receives.
    fields["_levelDatas"] = {{"Escape", {"themes/Night", "themes/Day"}}};
  });
  for (const char* theme : {"Day", "Night", "All"})
    WriteJson(std::string("prefabs/levels/Themed") + theme + ".json",
              {{"root",
                {{"id", "level"},
                 {"name", theme},
                 {"components",
                  {{{"type", "Level"}, {"fields", {{"_theme", theme}, {"_levelThemeObjects", {"#day", "#all"}}}}}}},
                 {"children",
                  {{{"id", "day"},
                    {"name", "DayOnly"},
                    {"components", {{{"type", "LevelThemeObject"}, {"fields", {{"_levelTheme", "Day"}}}}}}},
                   {{"id", "all"},
                    {"name", "Always"},
                    {"components", {{{"type", "LevelThemeObject"}, {"fields", {{"_levelTheme", "All"}}}}}}}}}}}});
  PatchGameScene("LevelManager", "LevelManager", [](json& fields) {
    // Replaces the start levels, so that index 0 is the Day level, 1 the Night level and 2 the
    // "All" level.
    fields["_startLevels"] = {"prefabs/levels/ThemedDay", "prefabs/levels/ThemedNight", "prefabs/levels/ThemedAll"};
  });
  StartProcess();
  struct Case {
    int index;
    const char* data;  // the theme data's file, empty for none
    bool dayObjectShown;
  };
  // Looked up once, because the light outlives the levels. Each level that is built gives it a new
  // colour.
  auto* light = Engine::World::Get().FindObjectOfType<Engine::Light>();
  // The "All" level takes Night's data but still hides the Day object. An object with the theme
  // "All" shows on each of the three levels.
  for (Case c : {Case{0, "Day", true}, Case{1, "Night", false}, Case{2, "Night", false}}) {
    PlayLevel(c.index);
    Tarnwick::LevelBase* level = Levels().CurrentLevel().LevelBase();
    // An ASSERT, because the checks that follow read through this pointer.
    ASSERT_NE(level->LevelThemeData(), nullptr) << "level index " << c.index;
    EXPECT_EQ(level->LevelThemeData()->path(), std::string("themes/") + c.data) << "level index " << c.index;
    EXPECT_EQ(Engine::RenderSettings::values.ambientLight, level->LevelThemeData()->AmbientColor);
    EXPECT_EQ(light->color(), level->LevelThemeData()->DirectionLightColor);
    EXPECT_EQ(Engine::RenderSettings::values.fogColor, level->LevelThemeData()->FogColor);
    EXPECT_TRUE(Engine::RenderSettings::values.fog) << "every theme sets its fog";
    EXPECT_EQ(level->transform()->Find("DayOnly")->gameObject()->activeSelf(), c.dayObjectShown);
    EXPECT_TRUE(level->transform()->Find("Always")->gameObject()->activeSelf());
  }
  // The last level played uses Night's data, so its fog range is the one still in force: Min is
  // the start distance and Max the end.
  EXPECT_FLOAT_EQ(Engine::RenderSettings::values.fogStartDistance, 5);
  EXPECT_FLOAT_EQ(Engine::RenderSettings::values.fogEndDistance, 40);
}

}  // namespace
}  // namespace GameTests
