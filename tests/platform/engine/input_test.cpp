/*
 * Feeds pointer and key events to Input and checks what a game would read in each frame. Fed
 * events wait until BeginFrame turns them into that frame's state, so a test feeds first, calls
 * BeginFrame, then reads. Input's state is static and shared, so a test begins with Reset.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

using Engine::Input;
using Engine::TouchPhase;

namespace {
struct Frame {
  bool down, held, up;
  int touches;
  TouchPhase phase;
};

// The phase is read only when a touch exists; otherwise Canceled fills the field, so sampling with
// no finger down never asks for touch 0.
Frame Sample() {
  return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::touchCount(),
          Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled};
}
}  // namespace

TEST(Input, APressAndReleaseFedTogetherSpanTwoFrames) {
  Input::Reset();
  Input::PointerDown({10, 20});
  // Both events arrive before one BeginFrame, so the release has to be held back a frame or the
  // press would never be seen.
  Input::PointerUp({10, 20});
  Input::BeginFrame();
  Frame f = Sample();
  EXPECT_TRUE(f.down && f.held && !f.up);
  EXPECT_EQ(f.phase, TouchPhase::Began);
  Input::BeginFrame();
  f = Sample();
  EXPECT_TRUE(!f.down && !f.held && f.up);
  EXPECT_EQ(f.touches, 1) << "the finger is still reported in the frame it lifts";
  EXPECT_EQ(f.phase, TouchPhase::Ended);
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, TouchPhasesFollowThePointer) {
  Input::Reset();
  Input::PointerDown({0, 0});
  Input::BeginFrame();
  Input::PointerMove({5, 0});
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Engine::Vector2{5, 0}));
  // No move is fed before this frame, so the phase falls back to Stationary while the position
  // stays at (5, 0).
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::mousePosition(), (Engine::Vector2{5, 0}));
}

TEST(Input, KeysAndTheRightButton) {
  Input::Reset();
  Input::KeyDown("Escape");
  Input::PointerDown({1, 1}, 1);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKey("Escape"));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::KeyUp("Escape");
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKey("Escape"));
  EXPECT_TRUE(Input::GetKeyUp("Escape"));
  EXPECT_FALSE(Input::GetKeyDown("Escape"));
  Input::SetMultiTouchEnabled(true);
  EXPECT_TRUE(Input::multiTouchEnabled());
}
