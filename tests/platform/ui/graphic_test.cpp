/*
 * Checks the geometry and colours that images and texts hand over for drawing: fill polygons,
 * aspect-preserving rectangles, preferred text sizes and the ordered draw list. Most tests run a
 * table of cases, building a new element on the fixture's canvas for each and asking it directly.
 * The draw list test instead builds a whole tree and runs Frame() before it collects the items.
 * Fill polygons are in fractions of the image, from (0, 0) at the lower left to (1, 1) at the
 * upper right.
 */
#include "platform/render/sprite.h"
#include "tests/platform/ui/ui_fixture.h"

#include <cmath>
#include <vector>

namespace UiTestSupport {
namespace {

// Shoelace area: positive for counter-clockwise polygons.
float SignedArea(const std::vector<Vector2>& poly) {
  float twice = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    // The modulo joins the last corner back to the first. An empty polygon skips the loop and
    // gives 0.
    const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
    // For the unit square from (0, 0) the four terms are 0, 1, 1 and 0, which halve to an area of
    // 1.
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

class GraphicTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // Makes a new 100x100 image on each call, so settings from one case cannot leak into the next.
  Image* Filled(FillMethod method, FillOrigin origin, float amount, bool clockwise = true) {
    Image* image = MakeImage("Fill", canvas->transform(), {0, 0}, {100, 100});
    image->SetImageType(ImageType::Filled);
    image->SetFillMethod(method);
    image->SetFillOrigin(origin);
    image->SetFillClockwise(clockwise);
    image->SetFillAmount(amount);
    return image;
  }
  Canvas* canvas = nullptr;
};

TEST_F(GraphicTest, FillAmountIsClampedToZeroToOne) {
  struct Case {
    float set;
    float expected;
  };
  for (const Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.3f, 0.3f}, Case{1, 1}, Case{1.7f, 1}}) {
    SCOPED_TRACE(c.set);
    EXPECT_FLOAT_EQ(c.expected, Filled(FillMethod::Horizontal, FillOrigin::Left, c.set)->fillAmount());
  }
}

TEST_F(GraphicTest, LinearFillsCoverTheirShareFromTheOrigin) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    std::vector<Vector2> expected;
  };
  // The vectors are compared corner by corner, so the starting corner and the counter-clockwise
  // order count as well as the shape. From the right, a quarter covers x 0.75 to 1.
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}},
      {FillMethod::Horizontal, FillOrigin::Right, {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}},
      {FillMethod::Vertical, FillOrigin::Bottom, {{0, 0}, {1, 0}, {1, 0.25f}, {0, 0.25f}}},
      {FillMethod::Vertical, FillOrigin::Top, {{0, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}}},
      {FillMethod::Vertical, FillOrigin::Left, {{0, 0}, {1, 0}, {1, 0.25f}, {0, 0.25f}}},  // unusable: from the bottom
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumName(c.method) + " from " + EnumName(c.origin));
    EXPECT_EQ(c.expected, Filled(c.method, c.origin, 0.25f)->FillPolygon());
  }
}

TEST_F(GraphicTest, RadialFillSweepsFromItsOrigin) {
  // A quarter clockwise from the top is the upper-right quarter of the square.
  const std::vector<Vector2> quarter{{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}};
  EXPECT_EQ(quarter, Filled(FillMethod::Radial360, FillOrigin::Top, 0.25f, true)->FillPolygon());
  // The same quarter counter-clockwise from the right.
  EXPECT_EQ(quarter, Filled(FillMethod::Radial360, FillOrigin::Right, 0.25f, false)->FillPolygon());
  // Whole eighths of a turn cover whole eighths of the square, from any origin.
  for (FillOrigin origin : {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left})
    for (int eighths = 1; eighths <= 8; ++eighths) {
      SCOPED_TRACE(EnumName(origin) + " " + std::to_string(eighths) + "/8");
      // An eighth of a turn from the middle of a side ends in a corner, giving a triangle of 0.5 *
      // 0.5 / 2 = 0.125. Other steps do not match: a sixteenth of a turn covers about 0.052 of the
      // square, not 0.0625.
      const auto poly = Filled(FillMethod::Radial360, origin, float(eighths) / 8.0f)->FillPolygon();
      // The sign matters too: the sweep is clockwise, yet the corners must come out
      // counter-clockwise, or the area would be negative.
      EXPECT_NEAR(float(eighths) / 8.0f, SignedArea(poly), 1e-5f);
    }
  // Nothing filled means no corners, not a polygon of zero area.
  EXPECT_TRUE(Filled(FillMethod::Radial360, FillOrigin::Top, 0)->FillPolygon().empty());
}

TEST_F(GraphicTest, PreserveAspectNarrowsAboutThePivot) {
  Sprite wide;
  wide.rect = {0, 0, 200, 100};
  struct Case {
    Vector2 pivot;
    Rect expected;
  };
  // A 2:1 sprite in a 100x100 rect keeps the width and gets height 50. The pivot stays put, so the
  // bottom edge is at -50 times the pivot's y: -25, 0 and -50.
  const Case cases[] = {
      {{0.5f, 0.5f}, {-50, -25, 100, 50}},
      {{0, 0}, {0, 0, 100, 50}},
      {{1, 1}, {-100, -50, 100, 50}},
  };
  for (const auto& c : cases) {
    Image* image = MakeImage("Icon", canvas->transform(), {0, 0}, {100, 100});
    image->rectTransform()->SetPivot(c.pivot);
    image->SetSprite(&wide);
    // Without the aspect setting the picture fills the whole rect, whatever the sprite's shape.
    ExpectRect(image->rectTransform()->rect(), image->drawRect());
    image->SetPreserveAspect(true);
    ExpectRect(c.expected, image->drawRect());
  }
}

TEST_F(GraphicTest, TextSizeIsAFixedAdvancePerCharacter) {
  struct Case {
    const char* text;
    Vector2 expected;  // at font size 20: 10 per narrow character, 20 per wide one, 24 per line
  };
  // The width is that of the longest line: "abcdef" gives 60, and two lines give 48. Empty text
  // has no height either, rather than that of one line.
  const Case cases[] = {
      {"", {0, 0}},
      {"Play", {40, 24}},
      {"ab\nabcdef", {60, 48}},
      {"\xE6\x97\xA5\xE6\x9C\xAC", {40, 24}},    // two wide characters
      {"a\xE6\x97\xA5", {30, 24}},                // one narrow, one wide
      {"\xFF\xE6\x97", {30, 24}},                 // broken bytes count one each
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Text* text = MakeElement("Label", canvas->transform(), {0, 0}, {10, 10})->gameObject()->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText(c.text);
    EXPECT_EQ(c.expected, text->preferredSize());
  }
}

TEST_F(GraphicTest, DrawListIsBackToFrontWithGroupAlphaAndTint) {
  // Made before the other elements but with a higher sorting order, so its image must still come
  // last in the list.
  Canvas* front = MakeCanvas("Front", 1);
  Image* over = MakeImage("Over", front->transform(), {0, 0}, {10, 10});
  GameObject* faded = MakeElement("Faded", canvas->transform(), {0, 0}, {200, 200})->gameObject();
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* back = MakeImage("Back", faded->transform(), {0, 0}, {100, 100});
  back->SetColor({1, 0.5f, 1, 0.8f});
  back->SetTint({0.5f, 1, 1, 1});
  GameObject* inner = MakeElement("Inner", faded->transform(), {0, 0}, {50, 50})->gameObject();
  // Nested groups multiply: 0.5 * 0.5 leaves the image inside with an alpha of 0.25.
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* deep = MakeImage("Deep", inner->transform(), {0, 0}, {20, 20});
  // This image and the one under the disabled canvas must both be missing from the list.
  MakeImage("Off", faded->transform(), {0, 0}, {20, 20})->SetEnabled(false);
  GameObject* hiddenCanvas = MakeElement("Hidden", canvas->transform(), {0, 0}, {20, 20})->gameObject();
  hiddenCanvas->AddComponent<Canvas>()->SetEnabled(false);
  MakeImage("UnderHidden", hiddenCanvas->transform(), {0, 0}, {20, 20});
  Frame();

  const std::vector<DrawItem> items = BuildDrawList();
  // Stops the test here on a wrong count, because the lines below index three items.
  ASSERT_EQ(3u, items.size());
  EXPECT_EQ(back, items[0].graphic);
  EXPECT_EQ(deep, items[1].graphic);
  EXPECT_EQ(over, items[2].graphic);
  // Colour times tint gives (0.5, 0.5, 1, 0.8), and the group's 0.5 halves the alpha to 0.4.
  EXPECT_EQ(Color(0.5f, 0.5f, 1, 0.4f), items[0].color);
  EXPECT_FLOAT_EQ(0.25f, items[1].color.a);
  // Corner 0 is the lower left and corner 2 the upper right: 50 to either side of (270, 480).
  EXPECT_EQ(Vector2(220, 430), items[0].corners[0]);
  EXPECT_EQ(Vector2(320, 530), items[0].corners[2]);
}

}  // namespace
}  // namespace UiTestSupport
