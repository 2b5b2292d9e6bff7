// One language on screen at a time: the shipped texts by default, the
// English table when it is chosen, and the same keys in both tables.
#include "game/economy/daily_reward_manager.h"
#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "platform/engine/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_table.h"
#include "tests/game/game_fixture.h"

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace GameTests {
namespace {

// True when the text holds a CJK ideograph (U+4E00 to U+9FFF: three bytes
// in UTF-8 starting 0xE4 to 0xE9).
bool HasIdeograph(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0xE4 && c <= 0xE9) return true;
  return false;
}

// Latin letters other than the ones both languages share: "XP" and the
// multiplier's "X2".
bool HasLatinWord(const std::string& text) {
  if (text == "XP" || (text.size() > 1 && text[0] == 'X' && std::isdigit(static_cast<unsigned char>(text[1]))))
    return false;
  for (unsigned char c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

class TextsTest : public GameTest {
 protected:
  void TearDown() override {
    Engine::Texts::SetLanguage(Engine::Texts::kDefaultLanguage);
    GameTest::TearDown();
  }
  // Every text of the scene's canvases, shown or not, but the cheat menu's.
  std::vector<std::string> PageTexts() const {
    std::vector<std::string> texts;
    for (Engine::GameObject* object : Engine::World::Get().AllObjects()) {
      const Engine::UI::Text* text = object->GetComponent<Engine::UI::Text>();
      if (!text || text->text().empty()) continue;
      if (object->transform()->root()->gameObject()->name().starts_with("CheatMenu")) continue;
      texts.push_back(text->text());
    }
    return texts;
  }
  std::set<std::string> Keys(std::string_view language) const {
    Engine::ContentErrors errors;
    const auto* table =
        Engine::Content::Load<Engine::UI::TextTable>(Engine::Texts::TablePath(language), errors);
    EXPECT_TRUE(table) << errors.Joined();
    std::set<std::string> keys;
    if (table)
      for (const auto& [key, text] : table->texts()) {
        EXPECT_FALSE(text.empty()) << language << " " << key;
        keys.insert(key);
      }
    return keys;
  }
};

TEST_F(TextsTest, EveryTableHoldsTheKeysOfTheShippedOne) {
  StartProcess();
  const std::set<std::string> shipped = Keys(Engine::Texts::kDefaultLanguage);
  EXPECT_FALSE(shipped.empty());
  for (const std::string& language : Engine::Texts::Languages()) EXPECT_EQ(Keys(language), shipped) << language;
}

// Texts that data names by key outside a Text: the skins' names and the
// skins days' labels.
TEST_F(TextsTest, EveryKeyTheDataNamesIsInEveryTable) {
  StartProcess();
  std::vector<std::string> keys;
  for (const auto& bow : Game().GiftController()->BowWithEffectDatas()) keys.push_back(bow.NameKey);
  for (const auto& hand : Game().GiftController()->HandGiftDatas()) keys.push_back(hand.NameKey);
  for (int day = 0; day < Game().DailyRewardManager()->DaysCount(); ++day) {
    const Tarnwick::DailyRewardData data = Game().DailyRewardManager()->GetData(day);
    if (data.RewardType == Tarnwick::DailyRewardType::Skins) keys.push_back(data.RewardText);
  }
  EXPECT_GT(keys.size(), 10u);
  for (const std::string& language : Engine::Texts::Languages()) {
    const std::set<std::string> table = Keys(language);
    for (const std::string& key : keys) EXPECT_TRUE(table.count(key)) << language << " lacks \"" << key << "\"";
  }
}

TEST_F(TextsTest, ThePagesShowOneLanguage) {
  StartProcess();
  EXPECT_EQ(Engine::World::Get().FindByPath("Canvas/TapToStart/Hint")->GetComponent<Engine::UI::Text>()->text(),
            "点击开始");
  for (const std::string& text : PageTexts()) EXPECT_FALSE(HasLatinWord(text)) << text;
  EndProcess();

  Engine::Texts::SetLanguage("en");
  StartProcess();
  EXPECT_EQ(Engine::World::Get().FindByPath("Canvas/TapToStart/Hint")->GetComponent<Engine::UI::Text>()->text(),
            "Tap to play");
  const std::vector<std::string> english = PageTexts();
  EXPECT_GT(english.size(), 20u);
  for (const std::string& text : english) EXPECT_FALSE(HasIdeograph(text)) << text;
}

}  // namespace
}  // namespace GameTests
