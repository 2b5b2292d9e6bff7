/*
 * Checks how anchors, pivot, offset and size delta turn into a rectangle, and how that stays in
 * step with the element's transform. The first test calls PlaceInParent directly with a table of
 * numbers; the others put elements under a 200x100 root and read back rects, corners and
 * positions. No Frame() is run: setters take effect at once, and Place() is called where the
 * parent has changed or the element is a fresh copy. Rects relative to the parent start at its
 * lower-left corner, while local positions count from the root's central pivot.
 */
#include "tests/platform/ui/ui_fixture.h"

namespace UiTestSupport {
namespace {

struct PlacementCase {
  const char* what;
  Rect parent;
  // The braces give, in order, the lower and upper anchor, the anchored position, the size delta
  // and the pivot.
  Anchoring a;
  Rect expected;
};

TEST(PlaceInParent, AnchorsPivotsAndSizes) {
  const Rect p{0, 0, 200, 100};
  // The size is the anchor span plus the size delta, and the pivot sits at its share of that span
  // plus the anchored position. In the moved, off-centre case the size is 160x80 and the pivot (50
  // + 4, 75 - 2) = (54, 73), so the corner is (54 - 40, 73 - 60) = (14, 13).
  const PlacementCase cases[] = {
      {"centred on a point", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {0.5f, 0.5f}}, {80, 40, 40, 20}},
      {"lower-left corner", p, {{0, 0}, {0, 0}, {10, 5}, {40, 20}, {0, 0}}, {10, 5, 40, 20}},
      {"upper-right corner", p, {{1, 1}, {1, 1}, {-10, -5}, {40, 20}, {1, 1}}, {150, 75, 40, 20}},
      {"pivot upper-left on the centre", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {5, 5}, {40, 20}, {0, 1}},
       {105, 35, 40, 20}},
      {"stretched with a margin", p, {{0, 0}, {1, 1}, {0, 0}, {-20, -10}, {0.5f, 0.5f}}, {10, 5, 180, 90}},
      {"stretched across, bottom pivot", p, {{0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 30}, {0.5f, 0}}, {0, 50, 200, 30}},
      {"stretched, off-centre pivot, moved", p, {{0, 0}, {1, 1}, {4, -2}, {-40, -20}, {0.25f, 0.75f}},
       {14, 13, 160, 80}},
      {"part of the parent", p, {{0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, {50, 0, 100, 50}},
      {"parent around its own pivot", {-100, -50, 200, 100}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {0.5f, 0.5f}},
       {-20, -10, 40, 20}},
      {"zero-size parent", {}, {{0, 0}, {1, 1}, {3, 4}, {50, 60}, {0.5f, 0.5f}}, {-22, -26, 50, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRect(c.expected, PlaceInParent(c.parent, c.a), 1e-4f);
  }
}

// The root has no parent, and its pivot is in the middle, so its own rect runs from (-100, -50) to
// (100, 50).
class RectTransformTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = World::Get().CreateObject("Root")->AddComponent<RectTransform>();
    root->SetSizeDelta({200, 100});
  }
  // Sets all the fields in one call. The placement can be read straight afterwards.
  RectTransform* Child(const Anchoring& a) {
    RectTransform* rt = World::Get().CreateObject("Child", root->transform())->AddComponent<RectTransform>();
    rt->SetAnchoring(a);
    return rt;
  }
  RectTransform* root = nullptr;
};

TEST_F(RectTransformTest, OwnRectIsAroundThePivotAndTheTransformSitsOnIt) {
  RectTransform* rt = Child({{0, 0}, {0, 0}, {10, 5}, {40, 20}, {0.25f, 0.5f}});
  // The rect starts at minus the pivot's share of the size: -0.25 * 40 and -0.5 * 20, both -10.
  // The anchored position plays no part in it.
  ExpectRect({-10, -10, 40, 20}, rt->rect());
  // Root rect is (-100, -50, 200, 100): the pivot lands at (-100 + 10, -50 + 5).
  EXPECT_EQ(Vector3(-90, -45, 0), rt->transform()->localPosition());
}

TEST_F(RectTransformTest, WorldCornersFollowTheParentTransform) {
  root->transform()->SetPosition({300, 400, 0});
  root->transform()->SetLocalScale({2, 2, 1});
  RectTransform* rt = Child({{1, 1}, {1, 1}, {0, 0}, {20, 10}, {1, 1}});
  const auto corners = rt->GetWorldCorners();
  // The child fills the root's upper-right 20x10: (80..100, 40..50) scaled by 2 around (300, 400).
  EXPECT_EQ(Vector3(460, 480, 0), corners[0]);
  // The corners go round from the lower left by way of the upper left, so index 1 differs from
  // index 0 in y only.
  EXPECT_EQ(Vector3(460, 500, 0), corners[1]);
  EXPECT_EQ(Vector3(500, 500, 0), corners[2]);
  EXPECT_EQ(Vector3(500, 480, 0), corners[3]);
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesAgainstTheAnchors) {
  RectTransform* rt = Child({{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
  rt->SetOffsetMin({10, 20});
  // Moving the upper right edges must leave the lower left ones in place: 200 - 30 - 10 = 160 wide
  // and 100 - 40 - 20 = 40 high.
  rt->SetOffsetMax({-30, -40});
  ExpectRect({10, 20, 160, 40}, RectInParent(rt));
  EXPECT_EQ(Vector2(10, 20), rt->offsetMin());
  EXPECT_EQ(Vector2(-30, -40), rt->offsetMax());
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsTheAnchors) {
  RectTransform* stretched = Child({{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
  stretched->SetSizeWithCurrentAnchors(Axis::Horizontal, 150);
  EXPECT_FLOAT_EQ(150, stretched->rect().width);
  // The anchors already span 200, so a width of 150 needs a size delta of -50.
  EXPECT_FLOAT_EQ(-50, stretched->sizeDelta().x);
  EXPECT_EQ(Vector2(1, 1), stretched->anchorMax());

  // With both anchors on one point the span is 0, so the size delta is the size itself. The width
  // of 10 must stay as it was.
  RectTransform* point = Child({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {0.5f, 0.5f}});
  point->SetSizeWithCurrentAnchors(Axis::Vertical, 30);
  EXPECT_EQ(Vector2(10, 30), point->sizeDelta());
}

TEST_F(RectTransformTest, InsetFromEachParentEdge) {
  struct Case {
    Edge edge;
    Rect expected;
  };
  const Case cases[] = {
      {Edge::Left, {10, 40, 30, 20}},
      {Edge::Right, {160, 40, 30, 20}},
      {Edge::Bottom, {85, 10, 30, 30}},
      {Edge::Top, {85, 60, 30, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.edge));
    // A 30x20 element centred in the 200x100 root, moved to an edge with size 30 along that edge's axis.
    RectTransform* rt = Child({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 20}, {0.5f, 0.5f}});
    // The inset is measured inwards from the edge, so on the right x is 200 - 10 - 30 = 160 and at
    // the top y is 100 - 10 - 30 = 60. The other axis keeps its position and size.
    rt->SetInsetAndSizeFromParentEdge(c.edge, 10, 30);
    ExpectRect(c.expected, RectInParent(rt));
  }
}

TEST_F(RectTransformTest, AMovedTransformBecomesTheAnchoredPosition) {
  RectTransform* rt = Child({{1, 0}, {1, 0}, {-20, 10}, {40, 20}, {0.5f, 0.5f}});
  // The pivot sits at the lower-right anchor (100, -50) plus (-20, 10).
  EXPECT_EQ(Vector3(80, -40, 0), rt->transform()->localPosition());
  rt->transform()->SetLocalPosition({50, 0, 0});
  // The move is turned back into an offset from the anchor at (100, -50): (50 - 100, 0 + 50) =
  // (-50, 50).
  EXPECT_EQ(Vector2(-50, 50), rt->anchoredPosition());
  // The root widens: the element keeps its place against its anchor.
  root->SetSizeDelta({300, 100});
  // Works the position out again from the parent's new rect. The anchor is now at (150, -50), so
  // the same offset gives (100, 0).
  rt->Place();
  EXPECT_EQ(Vector2(-50, 50), rt->anchoredPosition());
  EXPECT_EQ(Vector3(100, 0, 0), rt->transform()->localPosition());
}

TEST_F(RectTransformTest, SettingTheAnchoredPositionWinsOverAnEarlierMove) {
  RectTransform* rt = Child({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {0.5f, 0.5f}});
  rt->transform()->SetLocalPosition({70, 30, 0});
  // The earlier move is dropped, not added. The anchor is at the root's pivot, so both positions
  // read (5, 6).
  rt->SetAnchoredPosition({5, 6});
  EXPECT_EQ(Vector2(5, 6), rt->anchoredPosition());
  EXPECT_EQ(Vector3(5, 6, 0), rt->transform()->localPosition());
}

TEST_F(RectTransformTest, AFreshCopyIsPlacedFromItsFieldsNotFromItsCopiedTransform) {
  RectTransform* rt = Child({{0, 0}, {0, 0}, {30, 20}, {10, 10}, {0.5f, 0.5f}});
  GameObject* copy = World::Get().Instantiate(rt->gameObject(), root->transform());
  RectTransform* copied = copy->GetComponent<RectTransform>();
  // The copy arrives with a local position already set, which must not be taken for a move by the
  // game. Under the same parent it has to end up where the original is, at (-100 + 30, -50 + 20) =
  // (-70, -30).
  copied->Place();
  EXPECT_EQ(Vector2(30, 20), copied->anchoredPosition());
  EXPECT_EQ(rt->transform()->localPosition(), copied->transform()->localPosition());
}

}  // namespace
}  // namespace UiTestSupport
