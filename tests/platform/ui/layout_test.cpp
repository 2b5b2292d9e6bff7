/*
 * Checks where horizontal and vertical layout groups put their children and how large they make
 * them. A test builds a group, adds children with preferred sizes, changes the settings it is
 * about and runs Frame(), which does the layout; only then are the rectangles compared. The
 * children vector keeps the elements in creation order, which is also the order of the expected
 * rectangles. Those are relative to the parent's lower-left corner, so a column's first child has
 * the highest y.
 */
#include "tests/platform/ui/ui_fixture.h"

#include <vector>

namespace UiTestSupport {
namespace {

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // A 400x100 row (or column of the given size) in the middle of the screen.
  template <class Group>
  Group* MakeGroup(Vector2 size = {400, 100}) {
    RectTransform* rt = MakeElement("Group", canvas->transform(), {0, 0}, size);
    auto* g = rt->gameObject()->template AddComponent<Group>();
    // Size control is on and expansion off for all groups made here, so a test changes only the
    // settings it is about.
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    return g;
  }
  // The 10x10 size is there to be overwritten: with size control on, the group works from the
  // preferred sizes. The element is also added to children, so ExpectChildren covers it.
  RectTransform* Child(LayoutGroup* g, float preferredWidth, float preferredHeight) {
    RectTransform* rt = MakeElement("Child" + std::to_string(children.size()), g->transform(), {0, 0}, {10, 10});
    LayoutElement* e = rt->gameObject()->AddComponent<LayoutElement>();
    e->preferredWidth = preferredWidth;
    e->preferredHeight = preferredHeight;
    children.push_back(rt);
    return rt;
  }
  void ExpectChildren(const std::vector<Rect>& expected) {
    // Guards the indexing below. A failed ASSERT leaves only this helper, and the calling test
    // runs on.
    ASSERT_EQ(expected.size(), children.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("child " + std::to_string(i));
      ExpectRect(expected[i], RectInParent(children[i]));
    }
  }

  Canvas* canvas = nullptr;
  // Points into the current world, so it has to be cleared whenever the world is reset.
  std::vector<RectTransform*> children;
};

TEST_F(LayoutTest, HorizontalRowWithPaddingSpacingAndAlignment) {
  struct Case {
    TextAnchor alignment;
    std::vector<Rect> expected;  // in the group's rect, origin lower-left
  };
  // Padding left 10, right 20, top 5, bottom 15; spacing 8; widths 50, 60, 70;
  // height 30. The row's preferred width is 30 + 180 + 16 = 226 of 400.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {{10, 65, 50, 30}, {68, 65, 60, 30}, {136, 65, 70, 30}}},
      {TextAnchor::MiddleCenter, {{97, 40, 50, 30}, {155, 40, 60, 30}, {223, 40, 70, 30}}},
      {TextAnchor::LowerRight, {{184, 15, 50, 30}, {242, 15, 60, 30}, {310, 15, 70, 30}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumName(c.alignment));
    World::Get().Reset();
    canvas = MakeCanvas();
    // These pointers belong to the world just reset, and leaving them in would also spoil the
    // count in ExpectChildren.
    children.clear();
    auto* row = MakeGroup<HorizontalLayoutGroup>();
    row->padding = {10, 20, 5, 15};
    row->spacing = 8;
    row->childAlignment = c.alignment;
    Child(row, 50, 30);
    Child(row, 60, 30);
    Child(row, 70, 30);
    Frame();
    ExpectChildren(c.expected);
  }
}

TEST_F(LayoutTest, ForceExpandSharesTheSpaceLeftOver) {
  auto* row = MakeGroup<HorizontalLayoutGroup>();
  row->padding = {10, 20, 0, 0};
  row->spacing = 5;
  row->childForceExpandWidth = true;
  row->childForceExpandHeight = true;
  Child(row, 50, 30);
  Child(row, 100, 30);
  // A child that asks for no width still gets an equal share of the rest.
  Child(row, 0, 30);
  Frame();
  // 400 - 30 padding - 10 spacing - 150 preferred = 210 left: 70 more each.
  ExpectChildren({{10, 0, 120, 100}, {135, 0, 170, 100}, {310, 0, 70, 100}});
}

TEST_F(LayoutTest, FlexibleChildrenTakeTheRestInProportion) {
  auto* column = MakeGroup<VerticalLayoutGroup>({100, 300});
  column->spacing = 10;
  Child(column, 100, 40);
  RectTransform* grows = Child(column, 100, 20);
  // The first child has no flexible height and stays at 40. The others grow by 50 and 150 to 70
  // and 170, which fills the column down to y 0.
  grows->GetComponent<LayoutElement>()->flexibleHeight = 1;
  RectTransform* growsMore = Child(column, 100, 20);
  growsMore->GetComponent<LayoutElement>()->flexibleHeight = 3;
  Frame();
  // 300 - 20 spacing - 80 preferred = 200 left, shared 1:3. Columns run top down.
  ExpectChildren({{0, 260, 100, 40}, {0, 180, 100, 70}, {0, 0, 100, 170}});
}

TEST_F(LayoutTest, BelowThePreferredSizeChildrenShrinkTowardsTheirMinimum) {
  auto* row = MakeGroup<HorizontalLayoutGroup>({200, 50});
  RectTransform* a = Child(row, 150, 50);
  RectTransform* b = Child(row, 150, 50);
  // The results are 50 + 100/3 = 83.3 and 100 + 50/3 = 116.7, which together fill the 200 exactly.
  a->GetComponent<LayoutElement>()->minWidth = 50;
  b->GetComponent<LayoutElement>()->minWidth = 100;
  Frame();
  // Min total 150, preferred 300: 200 is a third of the way, so each child is
  // a third of the way from its minimum to its preferred width.
  ExpectChildren({{0, 0, 250.0f / 3.0f, 50}, {250.0f / 3.0f, 0, 350.0f / 3.0f, 50}});
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreLeftWhereTheyAre) {
  auto* row = MakeGroup<HorizontalLayoutGroup>();
  row->spacing = 10;
  RectTransform* first = Child(row, 50, 50);
  RectTransform* ignored = Child(row, 50, 50);
  ignored->GetComponent<LayoutElement>()->ignoreLayout = true;
  // An odd position that the layout would not produce, so a change by the group would show.
  ignored->SetAnchoredPosition({-111, 0});
  RectTransform* hidden = Child(row, 50, 50);
  hidden->gameObject()->SetActive(false);
  RectTransform* last = Child(row, 50, 50);
  Frame();
  ExpectRect({0, 50, 50, 50}, RectInParent(first));
  // Neither the ignored nor the hidden child takes up width or spacing: the last one starts at 50
  // + 10 = 60.
  ExpectRect({60, 50, 50, 50}, RectInParent(last));
  EXPECT_EQ(Vector2(-111, 0), ignored->anchoredPosition());
}

TEST_F(LayoutTest, WithoutSizeControlChildrenKeepTheirSizeAndAreAligned) {
  auto* row = MakeGroup<HorizontalLayoutGroup>();
  row->childControlWidth = row->childControlHeight = false;
  row->childAlignment = TextAnchor::MiddleLeft;
  row->spacing = 4;
  // Added without a LayoutElement, since the group must take the sizes from the rects themselves.
  // Centred in the height of 100, they start at (100 - 20) / 2 = 40 and (100 - 60) / 2 = 20.
  children.push_back(MakeElement("A", row->transform(), {0, 0}, {30, 20}));
  children.push_back(MakeElement("B", row->transform(), {0, 0}, {40, 60}));
  Frame();
  ExpectChildren({{0, 40, 30, 20}, {34, 20, 40, 60}});
}

TEST_F(LayoutTest, NestedGroupsSizeFromTheirTextAndPlaceOuterFirst) {
  auto* column = MakeGroup<VerticalLayoutGroup>({300, 200});
  column->spacing = 10;
  // The rows keep their width of 300, while their height of 10 is still replaced by what their
  // labels need.
  column->childControlWidth = false;
  for (const char* words : {"Play", "Options"}) {
    RectTransform* row = MakeElement(words, column->transform(), {0, 0}, {300, 10});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    h->padding = {4, 4, 2, 2};
    // The 1x1 size must give way to the text's: at 10 per character, "Play" is 40 wide and
    // "Options" 70.
    Text* label = MakeElement("Label", row->transform(), {0, 0}, {1, 1})->gameObject()->AddComponent<Text>();
    label->SetFontSize(20);
    label->SetText(words);
    children.push_back(label->GetComponent<RectTransform>());
  }
  // One frame has to settle both levels: the row heights depend on the labels, and the labels'
  // places on the rows.
  Frame();
  // A row is as high as its label (24) plus padding (4): 28; labels sit 4 in and 2 down.
  ExpectRect({4, 2, 40, 24}, RectInParent(children[0]));
  // The labels have different parents, so each is checked within its own row and ExpectChildren is
  // not used.
  ExpectRect({4, 2, 70, 24}, RectInParent(children[1]));
  // The second row lies below the first and the spacing: 200 - 28 - 10 - 28 = 134.
  ExpectRect({0, 134, 300, 28}, RectInParent(column->transform()->GetChild(1)->gameObject()->GetComponent<RectTransform>()));
}

}  // namespace
}  // namespace UiTestSupport
