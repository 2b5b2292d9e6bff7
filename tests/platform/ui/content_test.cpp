/*
 * Checks the path from JSON files on disk to working interface objects. A test writes prefabs,
 * sprites, scenes or text tables into a folder of its own, loads them through Content, and then
 * either instantiates the prefab and looks at its layout, taps and texts, or compares the reported
 * errors and warnings word for word or in part. The content root, its cache and the current
 * language are shared by the whole process, so SetUp and TearDown have to set and reset them
 * around each test.
 */
#include "platform/engine/content.h"
#include "platform/render/sprite.h"
#include "platform/ui/text_table.h"
#include "tests/log_capture.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/test_folder.h"


#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace UiTestSupport {
namespace {

namespace fs = std::filesystem;

class UiContentTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The files name their components by type, so the types have to be registered before anything
    // is loaded.
    RegisterUiTypes();
    Types::Register<Sprite>();
    root = Tests::TestFolder("tw-ui-content");
    // Clears what an interrupted run may have left, since CheckAll would report on stray files
    // too.
    fs::remove_all(root);
    Content::SetRoot(root);
  }
  void TearDown() override {
    // Done while the test's files still exist, because a language without a table is refused.
    Texts::SetLanguage(Texts::kDefaultLanguage);
    Content::ClearCache();
    UiTest::TearDown();
    fs::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a test loads it.
    std::ofstream(root / rel) << text;
  }
  fs::path root;
};

TEST_F(UiContentTest, APrefabHudLaysOutAndTakesTaps) {
  Write("sprites/Heart.json", R"({"type": "Sprite", "fields": {"rect": [0, 0, 64, 64]}})");
  Write("prefabs/Hud.json", R"({"root": {"name": "Hud",
    "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 3}},
                   {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                       "referenceResolution": [1080, 1920]}}],
    "children": [
      {"name": "Health", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                             "anchoredPosition": [20, -20], "sizeDelta": [200, 100]}},
        {"type": "Image", "fields": {"sprite": "sprites/Heart", "type": "Filled", "fillMethod": "Horizontal",
                                     "fillAmount": 1.5, "preserveAspect": true}}]},
      {"name": "Pause", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [160, 160]}},
        {"type": "Image"}, {"type": "Button", "fields": {"colors": {"pressedColor": "#FF0000"}}}]}]}})");
  ContentErrors errors;
  auto* prefab = Content::Load<GameObject>("prefabs/Hud", errors);
  ASSERT_NE(nullptr, prefab) << errors.Joined();
  // The tests work on a copy; the loaded prefab itself stays with the content.
  GameObject* hud = Instantiate(prefab);
  Frame();

  Image* health = hud->transform()->Find("Health")->gameObject()->GetComponent<Image>();
  ASSERT_NE(nullptr, health->sprite());
  // The file asks for 1.5, and the fill is held to the range that ends at 1.
  EXPECT_FLOAT_EQ(1.0f, health->fillAmount());
  // Half the reference size gives a scale of 0.5. The offset of (20, -20) from the upper left
  // corner becomes 10 pixels right and 10 down, so the top is at 950 and the 50 pixel high rect
  // starts at 900.
  ExpectRect({10, 900, 100, 50}, *ScreenRectOf(health->rectTransform()));
  ExpectRect({0, -100, 100, 100}, health->drawRect());  // square sprite, kept square at the top-left pivot

  Button* pause = hud->transform()->Find("Pause")->gameObject()->GetComponent<Button>();
  EXPECT_EQ(Color::red(), pause->colors().pressedColor);
  int clicks = 0;
  // The handler is added in code, as onClick is not a field that a file can set; the next test
  // expects an error for it.
  pause->onClick += [&clicks] { ++clicks; };
  Tap({270, 480});
  EXPECT_EQ(1, clicks);
}

TEST_F(UiContentTest, BadInterfaceFieldsAreReportedWithFileAndPath) {
  struct Case {
    const char* name;
    const char* component;
    const char* expected;
  };
  const Case cases[] = {
      {"BadMode", R"({"type": "Canvas", "fields": {"renderMode": "World"}})",
       "fields.renderMode: expected one of \"ScreenSpaceOverlay\", \"ScreenSpaceCamera\" or \"WorldSpace\", not \"World\""},
      {"BadOrigin", R"({"type": "Image", "fields": {"fillOrigin": "Middle"}})", "fields.fillOrigin: expected one of"},
      {"BadAnchor", R"({"type": "RectTransform", "fields": {"anchorMin": [0]}})", "fields.anchorMin: expected"},
      {"BadAlignment", R"({"type": "Text", "fields": {"alignment": "Centre"}})", "fields.alignment: expected one of"},
      {"UnknownField", R"({"type": "Button", "fields": {"onClick": "Play"}})", "fields.onClick: expected a field of Button"},
  };
  // Each case writes a file under its own name, so no load can be answered by what an earlier case
  // left in the cache.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string("prefabs/") + c.name;
    Write(file + ".json", std::string(R"({"root": {"components": [)") + c.component + "]}}");
    ContentErrors errors;
    EXPECT_EQ(nullptr, Content::Load(file, errors));
    ASSERT_EQ(1u, errors.lines.size()) << errors.Joined();
    // A find anchored at position 0 tests for a prefix: the line has to open with the file and the
    // path to the component, and the expected text may follow anywhere after it.
    EXPECT_EQ(0u, errors.lines[0].rfind(file + ".json: $.root.components[0].", 0)) << errors.lines[0];
    EXPECT_NE(std::string::npos, errors.lines[0].find(c.expected)) << errors.lines[0];
  }
}

TEST_F(UiContentTest, AScalerThatCannotScaleSaysWhereItIs) {
  Write("prefabs/Menu.json", R"({"root": {"name": "Menu", "components": [{"type": "Canvas"},
    {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [0, 1920]}}]}})");
  Tests::LogCapture capture(Engine::LogLevel::Warning);
  // A reference to the live list, taken before the load: warnings logged later appear in it, and
  // one from any step counts towards the single line expected.
  const std::vector<std::string>& warnings = capture.Lines();
  ContentErrors errors;
  auto* prefab = Content::Load<GameObject>("prefabs/Menu", errors);
  // The zero width is no content error, so the prefab loads. The problem shows up as a warning
  // once the instance is laid out, and the scale falls back to 1.
  ASSERT_NE(nullptr, prefab) << errors.Joined();
  GameObject* menu = Instantiate(prefab);
  Frame();
  ASSERT_EQ(1u, warnings.size());
  // The warning names the instance, whose name has the suffix that Instantiate adds, and not the
  // prefab.
  EXPECT_NE(std::string::npos, warnings[0].find("CanvasScaler on \"Menu(Clone)\"")) << warnings[0];
  EXPECT_FLOAT_EQ(1.0f, menu->GetComponent<Canvas>()->scaleFactor());
}

// A keyed text shows the current language's entry, follows a change of
// language, and gives way to a text that code sets; a key that a table lacks
// is a content error that names the table.
TEST_F(UiContentTest, KeyedTextsComeFromTheTableOfTheCurrentLanguage) {
  Write("texts/zh.json", R"({"type": "TextTable", "fields": {"texts": {"Title": "关卡 {0}", "Go": "开始"}}})");
  Write("texts/en.json", R"({"type": "TextTable", "fields": {"texts": {"Title": "Level {0}", "Go": "Go"}}})");
  Write("prefabs/Page.json", R"({"root": {"name": "Page", "components": [
    {"type": "RectTransform"}, {"type": "Text", "fields": {"key": "Go"}}]}})");
  ContentErrors errors;
  auto* prefab = Content::Load<GameObject>("prefabs/Page", errors);
  ASSERT_NE(nullptr, prefab) << errors.Joined();
  Text* text = Instantiate(prefab)->GetComponent<Text>();
  EXPECT_EQ(Texts::Language(), "zh") << "the shipped texts are the default";
  // No Frame is run before the reads in this test, so the text has to follow the language as soon
  // as it is asked.
  EXPECT_EQ(text->text(), "开始");
  EXPECT_EQ(Texts::Format("Title", "12"), "关卡 12");
  Texts::SetLanguage("en");
  EXPECT_EQ(text->text(), "Go");
  EXPECT_EQ(Texts::Format("Title", "{0}"), "Level {0}") << "a value that holds the pattern is not expanded again";
  // A key without an entry comes back as itself, which keeps the gap visible on screen.
  EXPECT_EQ(Texts::Get("Missing"), "Missing");
  Texts::SetLanguage("xx");
  EXPECT_EQ(Texts::Language(), "en") << "a language without a table is refused";
  // From here on the key no longer counts, so the switch back to zh leaves the 7 in place.
  text->SetText("7");
  Texts::SetLanguage("zh");
  EXPECT_EQ(text->text(), "7") << "a text set by code stays";

  Write("scenes/Bad.json", R"({"objects": [{"name": "Bad", "components": [
    {"type": "RectTransform"}, {"type": "Text", "fields": {"key": "Gone"}}]}]})");
  const ContentErrors all = Content::CheckAll();
  std::vector<std::string> bad;
  // Keeps the lines of this one scene, so the comparison does not depend on what else CheckAll
  // reports.
  for (const std::string& line : all.lines)
    if (line.starts_with("scenes/Bad.json")) bad.push_back(line);
  // The key is looked up in each table and not just in the current language's, so one wrong key
  // gives two lines, zh before en.
  EXPECT_EQ(bad, (std::vector<std::string>{
                     R"(scenes/Bad.json: $.objects[0].components[1].fields.key: expected a key of the text table texts/zh, found "Gone")",
                     R"(scenes/Bad.json: $.objects[0].components[1].fields.key: expected a key of the text table texts/en, found "Gone")"}))
      << all.Joined();
}

}  // namespace
}  // namespace UiTestSupport
