/*
 * Checks where canvases put their elements on the screen, how a scaler picks the size of a canvas
 * unit, and how screen points map back into an element. The scaler tests call it directly; the
 * others build objects in the world, run a Frame where the layout has to settle, and compare
 * screen rects with numbers worked out by hand for a screen of 540 by 960 pixels with its origin
 * at the lower left. Overlay, camera and world canvases are covered, along with group states and
 * the order in which root canvases come.
 */
#include "tests/platform/ui/ui_fixture.h"

#include <cmath>

namespace UiTestSupport {
namespace {

TEST(CanvasScaler, ScaleForScreen) {
  struct Case {
    const char* what;
    ScaleMode mode;
    ScreenMatchMode match;
    float matchWidthOrHeight;
    Vector2 screen;
    float expected;
  };
  // Against the reference of 800 by 600, a screen of 1600 by 600 is 2 times as wide and 1 times as
  // high, so each mode gives a different answer. Halfway blends the logarithms: 2 to the power 0.5
  // is about 1.414, where a plain average would give 1.5. Expand takes the smaller ratio and
  // Shrink the larger.
  const Case cases[] = {
      {"constant pixel size", ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1600, 600}, 1.5f},
      {"match width", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1600, 600}, 2},
      {"match height", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, {1600, 600}, 1},
      {"halfway, in log space", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f,
       {1600, 600}, std::sqrt(2.0f)},
      {"match beyond 1 is height", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 3,
       {1600, 600}, 1},
      {"expand", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {1600, 600}, 1},
      {"shrink", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, {1600, 600}, 2},
      {"no screen", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {0, 0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    // Set for the screen-size modes too, where it must not leak into the result: there the factor
    // comes from the two ratios alone.
    scaler.scaleFactor = 1.5f;
    scaler.referenceResolution = {800, 600};
    scaler.screenMatchMode = c.match;
    scaler.matchWidthOrHeight = c.matchWidthOrHeight;
    EXPECT_NEAR(c.expected, scaler.ScaleFor(c.screen), 1e-5f);
  }
}

TEST(CanvasScaler, SettingsThatMakeNoSenseScaleByOne) {
  CanvasScaler zeroReference;
  zeroReference.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  // A reference width of 0 would mean dividing by zero, so the scaler falls back to 1, as it does
  // for the negative factor below.
  zeroReference.referenceResolution = {0, 600};
  EXPECT_EQ(1.0f, zeroReference.ScaleFor({540, 960}));
  CanvasScaler negative;
  negative.scaleFactor = -2;
  EXPECT_EQ(1.0f, negative.ScaleFor({540, 960}));
}

class CanvasTest : public UiTest {};

TEST_F(CanvasTest, PhoneReferenceOnAHalfSizeScreen) {
  Canvas* canvas = MakeCanvas();
  CanvasScaler* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  Transform* root = canvas->transform();

  RectTransform* panel = MakeElement("Panel", root, {0, 0}, {0, 0});
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  RectTransform* button = MakeElement("Play", root, {0, -300}, {200, 100});
  RectTransform* corner = MakeElement("Settings", root, {0, 0}, {100, 100});
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetPivot({1, 1});
  Frame();

  // Both ratios are one half, 540 / 1080 and 960 / 1920, so the match setting makes no difference
  // here. The canvas rect is in its own units, the element rects in pixels.
  EXPECT_FLOAT_EQ(0.5f, canvas->scaleFactor());
  ExpectRect({-540, -960, 1080, 1920}, canvas->GetComponent<RectTransform>()->rect());
  ExpectRect({0, 0, 540, 960}, *ScreenRectOf(panel));
  // The button's centre is 300 units, or 150 pixels, below the screen's centre (270, 480), at
  // (270, 330). Its 200 by 100 units become 100 by 50 pixels around that point.
  ExpectRect({220, 305, 100, 50}, *ScreenRectOf(button));
  // Anchor and pivot are both the upper right corner, so the 50 pixel square ends exactly at (540,
  // 960).
  ExpectRect({490, 910, 50, 50}, *ScreenRectOf(corner));
}

TEST_F(CanvasTest, AScreenResizeReachesStretchedElementsOnTheNextFrame) {
  Canvas* canvas = MakeCanvas();
  RectTransform* bar = MakeElement("Bar", canvas->transform(), {0, 0}, {0, 80});
  bar->SetAnchorMin({0, 1});
  bar->SetAnchorMax({1, 1});
  bar->SetPivot({0.5f, 1});
  Frame();
  // Anchored across the full width, the bar's size delta of 0 means as wide as the parent. The
  // pivot at its top edge hangs it from the screen's top: 960 - 80 = 880.
  ExpectRect({0, 880, 540, 80}, *ScreenRectOf(bar));
  Screen::width = 960;
  Screen::height = 540;
  Frame();
  ExpectRect({0, 460, 960, 80}, *ScreenRectOf(bar));
}

TEST_F(CanvasTest, AMarkerPlacedByItsTransformStaysWhereItWasPut) {
  Canvas* canvas = MakeCanvas();
  CanvasScaler* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->scaleFactor = 2;
  RectTransform* marker = MakeElement("Marker", canvas->transform(), {0, 0}, {20, 20});
  Frame();
  marker->transform()->SetPosition({100, 700, 0});
  // This second layout must not put the marker back at its old anchored position of (0, 0); the
  // position set on the transform wins and the anchored one follows.
  Frame();
  EXPECT_EQ(Vector2(100, 700), *ScreenCenterOf(marker));
  // Screen (100, 700) is (-170, 220) pixels from the centre: half that in canvas units.
  EXPECT_EQ(Vector2(-85, 110), marker->anchoredPosition());
}

TEST_F(CanvasTest, NothingIsOnScreenOutsideAShowingCanvas) {
  Canvas* canvas = MakeCanvas();
  RectTransform* shown = MakeElement("Shown", canvas->transform(), {0, 0}, {10, 10});
  RectTransform* loose = World::Get().CreateObject("Loose")->AddComponent<RectTransform>();
  // The test runs no Frame between its changes, so the answers have to follow the current state of
  // the objects and not that of the last layout.
  EXPECT_TRUE(ScreenCenterOf(shown).has_value());
  EXPECT_FALSE(ScreenCenterOf(loose).has_value());
  EXPECT_FALSE(ScreenCenterOf(nullptr).has_value());
  shown->gameObject()->SetActive(false);
  EXPECT_FALSE(ScreenCenterOf(shown).has_value());
  shown->gameObject()->SetActive(true);
  canvas->SetEnabled(false);
  EXPECT_FALSE(ScreenCenterOf(shown).has_value());
}

TEST_F(CanvasTest, CameraCanvasFillsTheCameraView) {
  GameObject* camObject = World::Get().CreateObject("Main Camera");
  camObject->SetTag("MainCamera");
  // The camera is moved and turned, so the canvas cannot pass by standing at the world's origin or
  // facing along the z axis.
  camObject->transform()->SetPosition({3, 2, -5});
  camObject->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
  Camera* camera = camObject->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(10);
  RectTransform* panel = MakeElement("Panel", canvas->transform(), {0, 0}, {0, 0});
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  int clicks = 0;
  Button* button = MakeButton("Fire", canvas->transform(), {100, -200}, {120, 60}, clicks);
  Frame();

  ExpectRect({0, 0, 540, 960}, *ScreenRectOf(panel), 0.05f);
  // One unit is one pixel here: the button's centre is (270 + 100, 480 - 200) = (370, 280), which
  // is also where the tap goes. The tolerance covers the trip through the camera's projection.
  ExpectRect({310, 250, 120, 60}, *ScreenRectOf(button->GetComponent<RectTransform>()), 0.05f);
  // The canvas stands at the plane distance along the camera's view.
  const Vector3 toCanvas = canvas->transform()->position() - camObject->transform()->position();
  // The dot product with the forward vector measures the distance along the view, which is what
  // the plane distance means.
  EXPECT_NEAR(10, Vector3::Dot(toCanvas, camObject->transform()->forward()), 1e-3f);
  Tap({370, 280});
  EXPECT_EQ(1, clicks);
}

TEST_F(CanvasTest, CameraCanvasWithoutACameraDrawsAsAnOverlay) {
  Canvas* canvas = MakeCanvas();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  RectTransform* box = MakeElement("Box", canvas->transform(), {0, 0}, {100, 100});
  Frame();
  EXPECT_EQ(nullptr, canvas->camera());
  // Placed as on an overlay: 100 pixels square around the screen's centre, (270, 480).
  ExpectRect({220, 430, 100, 100}, *ScreenRectOf(box));
}

// A sign in the scene: a camera at the origin looking along +z, and a canvas
// 10 metres ahead at 0.01 metres a unit, its middle on the view's axis.
class WorldCanvasTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* eye = World::Get().CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    // The canvas is not given a camera, yet the tests below see it through this one, and disabling
    // it takes the sign off the screen.
    camera = eye->AddComponent<Camera>();
    GameObject* sign = World::Get().CreateObject("Sign");
    sign->transform()->SetPosition({0, 0, 10});
    sign->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    // At 0.01 metres a unit the sign is 6 by 1.2 metres. The line, 60 units high and centred 30
    // above the middle, fills the upper half.
    sign->AddComponent<RectTransform>()->SetSizeDelta({600, 120});
    canvas = sign->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    line = MakeElement("Line", sign->transform(), {0, 30}, {600, 60});
    text = line->gameObject()->AddComponent<Text>();
  }
  // Screen pixels per metre 10 metres ahead, the screen being 960 pixels
  // and the view 60 degrees high.
  static float PixelsPerMetre() { return 480.0f / (10.0f * std::tan(Mathf::Deg2Rad * 30.0f)); }

  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* line = nullptr;
  Text* text = nullptr;
};

TEST_F(WorldCanvasTest, ATextStandsInTheWorldWhereItsCanvasPutsIt) {
  Frame();
  // The layout leaves the canvas where it stands and places the line in its units.
  EXPECT_EQ(Vector3(0, 0, 10), canvas->transform()->position());
  EXPECT_EQ(Vector3(0.01f, 0.01f, 0.01f), canvas->transform()->localScale());
  EXPECT_EQ(1.0f, canvas->scaleFactor());
  const std::vector<DrawItem> items = BuildDrawList();
  // The text has no string set, yet it makes a draw item; the sign itself has no graphic and adds
  // none.
  ASSERT_EQ(1u, items.size());
  const DrawItem& item = items[0];
  EXPECT_EQ(text, item.graphic);
  // 6 by 0.6 metres, its lower edge on the view's axis.
  const Vector3 lowerLeft = item.worldCorners[0], upperRight = item.worldCorners[2];
  EXPECT_NEAR(-3, lowerLeft.x, 1e-4f);
  EXPECT_NEAR(0, lowerLeft.y, 1e-4f);
  EXPECT_NEAR(10, lowerLeft.z, 1e-4f);
  EXPECT_NEAR(3, upperRight.x, 1e-4f);
  EXPECT_NEAR(0.6f, upperRight.y, 1e-4f);
  // About 480 / 5.774 = 83.1 pixels a metre, so the line is some 499 pixels wide and 50 high. It
  // starts near x = 21 and fits on the screen.
  const float p = PixelsPerMetre();
  ExpectRect({270 - 3 * p, 480, 6 * p, 0.6f * p}, *ScreenRectOf(line), 0.05f);
  // Read as laid out, not mirrored: its left end on the left of the screen.
  EXPECT_LT(item.corners[0].x, item.corners[3].x);
  // Corners run from the lower left to the upper left, upper right and lower right. Corner 3
  // against 0 therefore tells left from right, and corner 1 against 0 tells up from down.
  EXPECT_LT(item.corners[0].y, item.corners[1].y);
}

TEST_F(WorldCanvasTest, ACanvasTurnedAwayOrUnseenShowsAccordingly) {
  // Turned half round about its upright axis, the line reads from behind:
  // its own left end lies on the right of the screen.
  canvas->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
  Frame();
  std::vector<DrawItem> items = BuildDrawList();
  ASSERT_EQ(1u, items.size());
  EXPECT_GT(items[0].corners[0].x, items[0].corners[3].x);
  // With no camera to see it, nothing of it is on screen.
  camera->SetEnabled(false);
  Frame();
  EXPECT_TRUE(BuildDrawList().empty());
  EXPECT_FALSE(ScreenRectOf(line).has_value());
  // With the camera on and the sign unturned, this point would lie on the line, which spans about
  // 480 to 530 in height. It is the lack of a camera that leaves no answer.
  EXPECT_FALSE(canvas->ScreenToLocal(*line, {270, 500}).has_value());
}

TEST_F(CanvasTest, ScreenPointsIntoAnElementsOwnCoordinates) {
  Canvas* canvas = MakeCanvas();
  canvas->gameObject()->AddComponent<CanvasScaler>()->scaleFactor = 2;
  RectTransform* stick = MakeElement("Stick", canvas->transform(), {0, 0}, {100, 100});
  Frame();
  // The point is (20, 10) pixels from the element's centre at (270, 480), and a scale of 2 halves
  // that to (10, 5).
  EXPECT_EQ(Vector2(10, 5), *canvas->ScreenToLocal(*stick, {290, 490}));
  stick->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  // Turned by 90 degrees, the element's plane holds the line of sight, so there is no single point
  // to return and the result is empty.
  EXPECT_FALSE(canvas->ScreenToLocal(*stick, {290, 490}).has_value()) << "edge-on to the screen";

  GameObject* camObject = World::Get().CreateObject("Camera");
  Canvas* onCamera = MakeCanvas("OnCamera");
  onCamera->SetRenderMode(RenderMode::ScreenSpaceCamera);
  onCamera->SetWorldCamera(camObject->AddComponent<Camera>());
  onCamera->SetPlaneDistance(20);
  RectTransform* pad = MakeElement("Pad", onCamera->transform(), {-100, 0}, {100, 100});
  Frame();
  // The pad's centre is at (270 - 100, 480) = (170, 480). The sums keep the offset of (30, -40)
  // visible, and at one pixel a unit it comes back unchanged.
  const Vector2 local = *onCamera->ScreenToLocal(*pad, {170 + 30, 480 - 40});
  EXPECT_NEAR(30, local.x, 1e-2f);
  EXPECT_NEAR(-40, local.y, 1e-2f);
}

TEST_F(CanvasTest, NestedGroupsCombine) {
  struct Group {
    float alpha;
    bool interactable, blocksRaycasts, ignoreParentGroups = false, enabled = true;
  };
  struct Case {
    const char* what;
    Group outer, inner;
    GroupState expected;
  };
  // The second case switches a different flag off in each group, so both must end up off. In the
  // third the inner alpha stays 0.8 where a product would give 0.4.
  const Case cases[] = {
      {"alphas multiply", {0.5f, true, true}, {0.4f, true, true}, {0.2f, true, true}},
      {"either switch off wins", {1, false, true}, {1, true, false}, {1, false, false}},
      {"ignoring the parents starts afresh", {0.5f, false, false}, {0.8f, true, true, true}, {0.8f, true, true}},
      {"a disabled group counts for nothing", {0.5f, false, false, false, false}, {1, true, true}, {1, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* outer = World::Get().CreateObject("Outer");
    // Middle and Leaf carry no group, so the state must be gathered past objects without one, up
    // to the outermost parent.
    GameObject* middle = World::Get().CreateObject("Middle", outer->transform());
    GameObject* inner = World::Get().CreateObject("Inner", middle->transform());
    GameObject* leaf = World::Get().CreateObject("Leaf", inner->transform());
    for (auto [go, g] : {std::pair{outer, c.outer}, std::pair{inner, c.inner}}) {
      CanvasGroup* group = go->AddComponent<CanvasGroup>();
      group->SetAlpha(g.alpha);
      group->SetInteractable(g.interactable);
      group->SetBlocksRaycasts(g.blocksRaycasts);
      group->SetIgnoreParentGroups(g.ignoreParentGroups);
      group->SetEnabled(g.enabled);
    }
    const GroupState s = CanvasGroup::StateOf(leaf);
    EXPECT_FLOAT_EQ(c.expected.alpha, s.alpha);
    EXPECT_EQ(c.expected.interactable, s.interactable);
    EXPECT_EQ(c.expected.blocksRaycasts, s.blocksRaycasts);
  }
}

TEST_F(CanvasTest, ACanvasBringsItsOwnRect) {
  GameObject* go = World::Get().CreateObject("Bare");
  go->AddComponent<Canvas>();
  ASSERT_NE(nullptr, go->GetComponent<RectTransform>());
  // Nothing above added a RectTransform by hand; the child can be placed because adding the Canvas
  // brought one.
  RectTransform* child = MakeElement("Child", go->transform(), {0, 0}, {40, 40});
  EXPECT_TRUE(ScreenCenterOf(child).has_value());
}

TEST_F(CanvasTest, RootCanvasesGoWorldFirstThenCameraThenBySortingOrder) {
  GameObject* camObject = World::Get().CreateObject("Camera");
  Camera* camera = camObject->AddComponent<Camera>();
  Canvas* inScene = MakeCanvas("InScene", 200);
  inScene->SetRenderMode(RenderMode::WorldSpace);
  Canvas* overlayHigh = MakeCanvas("OverlayHigh", 5);
  Canvas* overlayLow = MakeCanvas("OverlayLow", -1);
  // Despite its name this is the camera canvas; the one in world space is inScene.
  Canvas* world = MakeCanvas("CameraCanvas", 50);
  world->SetRenderMode(RenderMode::ScreenSpaceCamera);
  world->SetWorldCamera(camera);
  Canvas* nested = MakeCanvas("Nested", 100);
  nested->transform()->SetParent(overlayLow->transform(), false);
  Canvas* tie = MakeCanvas("Tie", 5);
  // The render mode outranks the sorting order: inScene comes first with 200 and the camera canvas
  // second with 50, ahead of an overlay at -1. Nested is left out because it has a canvas above
  // it. Equal orders keep their order of creation, so Tie follows OverlayHigh.
  const std::vector<Canvas*> expected{inScene, world, overlayLow, overlayHigh, tie};
  EXPECT_EQ(expected, Canvas::RootCanvases());
}

}  // namespace
}  // namespace UiTestSupport
