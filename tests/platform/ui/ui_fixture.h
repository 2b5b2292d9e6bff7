#pragma once
// Shared setup for the interface tests: a clean world on a 540x960 screen,
// the interface hooks installed, frames of a fixed 1/60 s fed through Input
// as a host would, and builders for canvases and buttons.
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace UiTestSupport {

using namespace Engine;
using namespace Engine::UI;

inline constexpr float kFrame = 1.0f / 60.0f;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    World::Get().Reset();
    Input::Reset();
    EventSystem::current().Reset();
    Screen::Reset();
    InstallUi();
  }
  void TearDown() override {
    World::Get().Reset();
    Input::Reset();
    EventSystem::current().Reset();
    Screen::Reset();
    Log::SetStderr(true);
  }

  // One frame as the host runs it: the fed input first, then the world.
  static void Frame() {
    Input::BeginFrame();
    World::Get().RunFrame(kFrame);
  }
  // A finger down in one frame, at `up` in the next and lifted in the one after.
  static void Tap(Vector2 at) { Tap(at, at); }
  static void Tap(Vector2 down, Vector2 up) {
    Input::PointerDown(down);
    Frame();
    Input::PointerMove(up);
    Frame();
    Input::PointerUp(up);
    Frame();
  }

  // An overlay canvas whose units are screen pixels.
  static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = World::Get().CreateObject(name);
    go->AddComponent<RectTransform>();
    Canvas* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->Layout();
    return canvas;
  }
  // A point-anchored element centred on its anchor, `centre` from the parent's centre.
  static RectTransform* MakeElement(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    GameObject* go = World::Get().CreateObject(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return rt;
  }
  static Image* MakeImage(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    return MakeElement(name, parent, centre, size)->gameObject()->AddComponent<Image>();
  }
  // A button whose clicks add up in `clicks`.
  static Button* MakeButton(const std::string& name, Transform* parent, Vector2 centre, Vector2 size,
                            int& clicks) {
    Image* image = MakeImage(name, parent, centre, size);
    Button* button = image->gameObject()->AddComponent<Button>();
    button->onClick += [&clicks] { ++clicks; };
    return button;
  }
  // The screen centre of an element, which must be on screen.
  static Vector2 CentreOf(const Component* c) {
    std::optional<Vector2> at = ScreenCenterOf(c->GetComponent<RectTransform>());
    EXPECT_TRUE(at.has_value()) << c->gameObject()->name() << " is not on screen";
    return at.value_or(Vector2{-1, -1});
  }
};

// An element's rect relative to its parent's lower-left corner.
inline Rect RectInParent(const RectTransform* rt) {
  const Rect parent = rt->parentRect();
  const Rect r = PlaceInParent(parent, rt->anchoring());
  return {r.x - parent.x, r.y - parent.y, r.width, r.height};
}

inline void ExpectRect(const Rect& expected, const Rect& actual, float tolerance = 1e-3f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.width, actual.width, tolerance);
  EXPECT_NEAR(expected.height, actual.height, tolerance);
}

}  // namespace UiTestSupport

namespace Engine {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace Engine
