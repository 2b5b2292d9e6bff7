// How the shipped pages look on the default 540 × 960 window: every image
// shown draws an icon or a colour chosen for it (an image with neither is a
// blank white square on the phone), and every text is big enough to read.
#include "core/prefs/prefs_container.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_base.h"
#include "game/player/main_character.h"
#include "game/services/rate_us.h"
#include "game/skins/skin_selector_window.h"
#include "game/ui/tap_to_start.h"
#include "platform/engine/content.h"
#include "platform/engine/world.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_table.h"
#include "tests/game/ui/pages_fixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace GameTests {
namespace {

using Tarnwick::GameState;

// Images that are plain white on purpose, by the end of their path: the
// outline of a skin in the skin window is white until the skin is equipped.
const std::vector<std::string> kMeantPlain = {"/BowSelectorElement(Clone)", "/HandSelectorElement(Clone)"};

// A colour this close to white reads as a blank square on the light pages.
bool IsWhite(Engine::Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

// Sprites that are a bare white shape, tinted by the image that shows them:
// left white they are a blank disc or ring, not an icon.
const std::vector<std::string> kPlainShapes = {"icon_circle", "icon_ring"};

// What is wrong with how a shown image draws; empty when it draws as meant.
std::string Fault(const Engine::UI::Image& image) {
  const Engine::Sprite* sprite = image.sprite();
  if (!sprite) return IsWhite(image.color()) ? "a white square without a sprite" : "";
  const Engine::Texture* texture = sprite->texture.get();
  if (!texture || texture->width() == 0) return "sprite " + sprite->path() + " has no texture";
  if (IsWhite(image.color()) && std::any_of(kPlainShapes.begin(), kPlainShapes.end(), [&](const std::string& shape) {
        return sprite->path().ends_with(shape);
      }))
    return "sprite " + sprite->path() + " left white is a blank shape";
  const Engine::Rect& r = sprite->rect;
  if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.xMax() > float(texture->width()) ||
      r.yMax() > float(texture->height()))
    return "sprite " + sprite->path() + " lies outside its texture";
  return "";
}

// Text smaller than this is a smudge on a phone held at arm's length.
constexpr float kMinTextPixels = 18;

class PageLooksTest : public PagesTest {
 protected:
  void TearDown() override {
    Engine::Texts::SetLanguage(Engine::Texts::kDefaultLanguage);
    PagesTest::TearDown();
  }
  // Each shown image that draws wrong, as "path: fault".
  std::vector<std::string> Faults() const {
    std::vector<std::string> faults;
    for (const Engine::UI::Image* image : Engine::World::Get().FindObjectsOfType<Engine::UI::Image>()) {
      const std::string path = image->transform()->Path();
      if (!image->enabled() || image->color().a <= 0.0f) continue;
      if (std::any_of(kMeantPlain.begin(), kMeantPlain.end(), [&](const std::string& end) { return path.ends_with(end); }))
        continue;
      if (const std::string fault = Fault(*image); !fault.empty()) faults.push_back(path + ": " + fault);
    }
    return faults;
  }
  // Each shown text with its font's height in screen pixels, as the desktop
  // renderer scales it: the font size times the element's pixels per unit.
  std::vector<std::pair<std::string, float>> TextPixels() const {
    Engine::UI::Canvas::LayoutAll();
    std::vector<std::pair<std::string, float>> sizes;
    for (const Engine::UI::DrawItem& item : Engine::UI::BuildDrawList()) {
      const auto* text = dynamic_cast<const Engine::UI::Text*>(item.graphic);
      const float height = item.element->rect().height;
      if (!text || text->text().empty() || item.color.a <= 0.0f || height <= 0) continue;
      const float pixelsPerUnit = (item.corners[1] - item.corners[0]).magnitude() / height;
      if (pixelsPerUnit <= 0) continue;  // scaled to nothing: a label waiting to pop up
      sizes.emplace_back(item.element->transform()->Path(), float(text->fontSize()) * pixelsPerUnit);
    }
    return sizes;
  }
  // Each shown label that is wider than the button it sits on, as
  // "path: width > button width", in canvas units.
  std::vector<std::string> LabelsPastTheirButtons() const {
    Engine::UI::Canvas::LayoutAll();
    std::vector<std::string> past;
    for (const Engine::UI::DrawItem& item : Engine::UI::BuildDrawList()) {
      const auto* text = dynamic_cast<const Engine::UI::Text*>(item.graphic);
      if (!text || text->text().empty() || item.color.a <= 0.0f) continue;
      const auto* button = item.element->gameObject()->GetComponentInParent<Engine::UI::Button>();
      if (!button) continue;
      const auto* frame = button->gameObject()->GetComponent<Engine::UI::RectTransform>();
      const float width = text->preferredSize().x, room = frame ? frame->rect().width : 0.0f;
      if (width > room)
        past.push_back(item.element->transform()->Path() + ": " + std::to_string(width) + " > " + std::to_string(room));
    }
    return past;
  }
  void ExpectDrawn(const char* page) {
    SCOPED_TRACE(page);
    for (const std::string& fault : Faults()) ADD_FAILURE() << fault;
    for (const auto& [path, pixels] : TextPixels())
      EXPECT_GE(pixels, kMinTextPixels) << path << " is " << pixels << " px high";
  }
};

TEST_F(PageLooksTest, OnTheShippedPagesEveryImageDrawsAnIconOrItsOwnColourAndEveryTextIsReadable) {
  StartProcess();
  ExpectDrawn("start page");
  for (const Tarnwick::Enemy* enemy : Engine::World::Get().FindObjectsOfType<Tarnwick::Enemy>()) {
    const Engine::SpriteRenderer* badge = enemy->EnemyBase()->Rank();
    EXPECT_TRUE(badge && badge->sprite()) << enemy->gameObject()->name() << " wears its rank badge";
  }
  Click("Canvas/TapToStart/SkinsButton");
  Frames(30);
  ASSERT_NE(Shown("Canvas/TapToStart/SkinWindow"), nullptr);
  ExpectDrawn("skin window, bows");
  Click("Canvas/TapToStart/SkinWindow/Menu/Tabs/Hand");
  Frames(10);
  ExpectDrawn("skin window, hands");
  Click("Canvas/TapToStart/SkinWindow/Menu/Close");
  Frames(30);
  // The super-shot button with its teaching hand, then as every later level shows it.
  for (int level : {2, 3}) {
    PlayLevel(level);
    TapToStart();
    Frames(30);
    ASSERT_NE(Shown("Canvas/SuperShoot"), nullptr);
    ExpectDrawn(level == 2 ? "gameplay, super shot taught" : "gameplay");
  }
  Game().MainCharacter()->CollectXp(40);
  Game().ChangeGameState(GameState::Win);
  Frames(30);
  ExpectDrawn("win page");
  PlayLevel(0);
  TapToStart();
  Game().ChangeGameState(GameState::Lose);
  Frames(30);
  ExpectDrawn("lose page");
  // From a later level on the due daily reward opens by itself when the game starts.
  Core::PrefsContainer::SetLevel(5);
  EndProcess();
  StartProcess();
  ASSERT_NE(Shown("Canvas/DailyReward"), nullptr);
  ExpectDrawn("daily reward page");
  Click("Canvas/DailyReward/Claim");
  Frames(30);
  ExpectDrawn("start page with the daily reward");
  Click("Canvas/TapToStart/LuckyWheelButton");
  Frames(30);
  ASSERT_NE(Shown("Canvas/LuckyWheel"), nullptr);
  ExpectDrawn("lucky wheel page");
  Game().RateUs()->SetActive(true);
  Frames(60);
  ExpectDrawn("rate-us panel");
  Game().RateUs()->SetActive(false);
  Frames(60);
  EndProcess();
  StartProcess();
  TapToStart();
  Game().ChangeGameState(GameState::Chests);
  Frames(60);  // the chests pop up one after another
  ASSERT_NE(Shown("Canvas/Chests"), nullptr);
  ExpectDrawn("chests page");
}

// In every language the labels of the start page and the skin window stay on
// their buttons, and the skin window's equip button leaves every row of the
// list free to be seen and tapped, on both tabs.
TEST_F(PageLooksTest, LabelsFitTheirButtonsAndTheEquipButtonCoversNoRowOfTheSkinList) {
  for (const std::string& language : Engine::Texts::Languages()) {
    SCOPED_TRACE(language);
    Engine::Texts::SetLanguage(language);
    StartProcess();
    for (const std::string& past : LabelsPastTheirButtons()) ADD_FAILURE() << "start page: " << past;
    Click("Canvas/TapToStart/SkinsButton");
    Frames(30);
    ASSERT_NE(Shown("Canvas/TapToStart/SkinWindow"), nullptr);
    for (const char* tab : {"Bow", "Hand"}) {
      SCOPED_TRACE(tab);
      Click(std::string("Canvas/TapToStart/SkinWindow/Menu/Tabs/") + tab);
      Frames(10);
      for (const std::string& past : LabelsPastTheirButtons()) ADD_FAILURE() << "skin window: " << past;
      Engine::UI::Canvas::LayoutAll();
      Engine::GameObject* equip = Shown("Canvas/TapToStart/SkinWindow/Menu/Equip");
      ASSERT_NE(equip, nullptr);
      const float equipTop = equip->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners()[1].y;
      const auto& elements = Game().TapToStart()->BowSelectorWindow()->Elements();
      ASSERT_FALSE(elements.empty());
      for (const auto& element : elements) {
        const auto* rect = element->gameObject()->GetComponent<Engine::UI::RectTransform>();
        EXPECT_GT(rect->GetWorldCorners()[0].y, equipTop) << element->transform()->Path() << " lies under the equip button";
      }
    }
    EndProcess();
  }
}

// The check itself: a white image without a sprite is caught, a coloured one
// or one with a drawn sprite is not, and a sprite without pixels is caught.
TEST_F(PageLooksTest, TheCheckTellsABlankSquareFromAnIconOrAPanel) {
  StartProcess();
  Engine::GameObject* object = Shown("Canvas/TapToStart/Settings/Open");
  ASSERT_NE(object, nullptr);
  auto* image = object->GetComponent<Engine::UI::Image>();
  EXPECT_EQ(Fault(*image), "");
  Engine::Sprite* drawn = image->sprite();
  image->SetSprite(nullptr);
  EXPECT_EQ(Fault(*image), "a white square without a sprite");
  image->SetColor({0.2f, 0.6f, 1.0f, 1.0f});
  EXPECT_EQ(Fault(*image), "");
  Engine::Sprite blank;
  image->SetSprite(&blank);
  EXPECT_NE(Fault(*image).find("has no texture"), std::string::npos);
  image->SetSprite(drawn);
  EXPECT_EQ(Fault(*image), "");
  // A white disc is no icon, a tinted one is a panel.
  Engine::ContentErrors errors;
  Engine::Sprite* disc = Engine::Content::Load<Engine::Sprite>("sprites/icon_circle", errors);
  ASSERT_NE(disc, nullptr);
  image->SetSprite(disc);
  image->SetColor(Engine::Color::white());
  EXPECT_NE(Fault(*image).find("blank shape"), std::string::npos);
  image->SetColor({0.95f, 0.2f, 0.2f, 1.0f});
  EXPECT_EQ(Fault(*image), "");
}

}  // namespace
}  // namespace GameTests
