/*
 * Checks that a world point is turned into the right position for a marker on a canvas, once for
 * an overlay canvas and once for one drawn by its own camera. The fixture sets up a raised, tilted
 * main camera, and its helpers build a canvas with a panel and a marker inside. The expected
 * values come from projecting the point with the cameras themselves, so no screen size is written
 * into the tests.
 */
#include "core/extensions/ui_extensions.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class UiExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    GameObject* cam = World::Get().CreateObject("Main Camera");
    // GetPositionByCanvas is passed no camera, so the tag is what marks this one as the main
    // camera.
    cam->SetTag("MainCamera");
    main = cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 5, -10});
    cam->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
  }
  void TearDown() override { World::Get().Reset(); }

  UI::RectTransform* ElementUnder(UI::Canvas* canvas) {
    GameObject* parent = World::Get().CreateObject("Panel", canvas->transform());
    parent->AddComponent<UI::RectTransform>();
    GameObject* child = World::Get().CreateObject("Marker", parent->transform());
    auto* rt = child->AddComponent<UI::RectTransform>();
    // No frame runs in these tests, so the layout is done by hand. It comes last, once the whole
    // chain from canvas to marker exists.
    canvas->Layout();
    return rt;
  }
  UI::Canvas* MakeCanvas() {
    GameObject* go = World::Get().CreateObject("Canvas");
    go->AddComponent<UI::RectTransform>();
    return go->AddComponent<UI::Canvas>();
  }
  Camera* main = nullptr;
};
}  // namespace

TEST_F(UiExtensionsTest, OnAnOverlayCanvasItIsTheScreenPosition) {
  // The render mode is left alone, so this test relies on overlay being the default.
  UI::Canvas* canvas = MakeCanvas();
  UI::RectTransform* marker = ElementUnder(canvas);
  Vector3 world{1, 0, 5};
  EXPECT_EQ(Core::UiExtensions::GetPositionByCanvas(world, marker), main->WorldToScreenPoint(world));
}

TEST_F(UiExtensionsTest, OnACameraCanvasItCoversThePointThroughTheCanvasCamera) {
  GameObject* uiCam = World::Get().CreateObject("UI Camera");
  Camera* canvasCamera = uiCam->AddComponent<Camera>();
  // The canvas camera stands far from the main one and has a field of view of its own, so mixing
  // up the two would give a clearly different screen point.
  uiCam->transform()->SetPosition({100, 0, 0});
  canvasCamera->SetFieldOfView(40);
  UI::Canvas* canvas = MakeCanvas();
  canvas->SetRenderMode(UI::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(canvasCamera);
  canvas->SetPlaneDistance(10);
  UI::RectTransform* marker = ElementUnder(canvas);

  Vector3 world{2, 1, 6};
  Vector3 placed = Core::UiExtensions::GetPositionByCanvas(world, marker);
  // Seen through the canvas camera, the placed point is where the main camera sees the world point.
  Vector3 seen = canvasCamera->WorldToScreenPoint(placed);
  Vector3 wanted = main->WorldToScreenPoint(world);
  EXPECT_NEAR(seen.x, wanted.x, 0.05f);
  EXPECT_NEAR(seen.y, wanted.y, 0.05f);
  // And it lies on the plane of the marker's parent.
  const Transform* parent = marker->transform()->parent();
  // The dot product with the parent's forward axis is the distance from its plane, so zero means
  // the point lies on it.
  EXPECT_NEAR(Vector3::Dot(placed - parent->position(), parent->forward()), 0.0f, 1e-3f);
}
