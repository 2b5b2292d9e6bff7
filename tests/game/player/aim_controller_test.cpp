/*
 * Drives an AimController through single Aiming calls and checks the aim point in pixels, the same
 * point as a share of the screen, and the crosshair on its scaled canvas. The fixture builds the
 * canvas and crosshair, and MakeAim fills the controller's fields before running the frame in
 * which it starts. Each step may reset the aim, then places the pointer and passes a drag, in that
 * order, because Aiming reads the pointer when it is called. Further tests cover a screen that
 * changes size after the start, StopAiming, and a controller without its crosshair.
 */
#include "game/player/aim_controller.h"
#include "tests/game/player/player_fixture.h"
#include "tests/log_capture.h"

#include <string>
#include <vector>

namespace PlayerTests {
namespace {

using Engine::Vector2;
using Engine::UI::Canvas;
using Engine::UI::CanvasScaler;
using Engine::UI::RectTransform;
using Tarnwick::AimController;
using Tarnwick::ShootingInputType;

// The 540x960 screen shown by a canvas at scale 2: 270x480 canvas units.
constexpr float kCanvasUnitsPerPixel = 0.5f;

// Sets the designer fields by name, as content loading would.
struct Designer {
  Engine::UI::RectTransform* aimSprite;
  float swapSensitivity;
  bool isShowAim;
  ShootingInputType type;
  template <class T>
  void operator()(std::string_view name, T& field) {
    // Reflect calls this with fields of several types. The branches are chosen at compile time, so
    // each assignment is compiled only for the type it fits, and fields with other names or types
    // keep their defaults.
    if constexpr (std::is_same_v<T, Engine::Ref<RectTransform>>) {
      if (name == "_aimSprite") field.Reset(aimSprite);
    } else if constexpr (std::is_same_v<T, float>) {
      if (name == "_swapSensitivity") field = swapSensitivity;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (name == "_isShowAim") field = isShowAim;
    } else if constexpr (std::is_same_v<T, ShootingInputType>) {
      if (name == "_shootingInputType") field = type;
    }
  }
};

class AimControllerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Engine::GameObject* canvasObject = Engine::World::Get().CreateObject("GameplayCanvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    CanvasScaler* scaler = canvasObject->AddComponent<CanvasScaler>();
    // The scale is pixels per canvas unit, the inverse of the constant: 1 / 0.5 = 2.
    scaler->scaleFactor = 1 / kCanvasUnitsPerPixel;
    Engine::GameObject* holder = Engine::World::Get().CreateObject("Crosshairs", canvasObject->transform());
    holder->AddComponent<RectTransform>();
    Engine::GameObject* crosshairObject = Engine::World::Get().CreateObject("Crosshair", holder->transform());
    crosshair = crosshairObject->AddComponent<RectTransform>();
    // With both anchors on the parent's lower left corner, anchoredPosition counts from that
    // corner, as screen points do. That lets the tests compare the two by a single factor.
    crosshair->SetAnchorMin({0, 0});
    crosshair->SetAnchorMax({0, 0});
    crosshair->SetSizeDelta({20, 20});
  }
  AimController* MakeAim(ShootingInputType type, bool isShowAim, float sensitivity = 1) {
    AimController* aim = Engine::World::Get().CreateObject("Character")->AddComponent<AimController>();
    Designer designer{crosshair, sensitivity, isShowAim, type};
    // The fields have to be set before the first frame, since the controller checks its crosshair
    // and reads the screen size when it starts.
    aim->Reflect(designer);
    Frame();  // Start
    return aim;
  }
  bool Shown() const { return crosshair->gameObject()->activeSelf(); }

  RectTransform* crosshair = nullptr;
};

// One call of Aiming with the pointer at `pointer`, after a ResetAim when `reset`.
struct Step {
  bool reset;
  Vector2 pointer;
  Vector2 drag;
  Vector2 aim;
  bool shown;
};
struct Case {
  const char* what;
  ShootingInputType type;
  bool isShowAim;
  float sensitivity;
  std::vector<Step> steps;
};

TEST_F(AimControllerTest, TheAimPointAndCrosshairFollowTheDragByMode) {
  const auto between = ShootingInputType::AimBetweenCenterAndTap;
  const auto tap = ShootingInputType::AimTapPosition;
  const auto without = ShootingInputType::WithoutAim;
  // The centre is (270, 480), so a finger at (100, 200) starts the aim at (185, 340), and a drag
  // of (10, -20) takes it to (195, 320). Later steps add drags and ignore the finger until a
  // reset. Clamping drops the excess: 405 + 400 stops at 540, and -10 then gives 530. Without the
  // crosshair the aim starts at (0, 0) and a reset keeps it, so (10, 10) plus (5, -20) becomes
  // (15, 0).
  const Case cases[] = {
      {"starts halfway between the centre and the finger, then drags",
       between, true, 1,
       {{false, {100, 200}, {10, -20}, {195, 320}, true}, {false, {110, 180}, {5, 5}, {200, 325}, true}}},
      {"the drag is scaled by the sensitivity", between, true, 2, {{false, {100, 200}, {10, -20}, {205, 300}, true}}},
      {"beyond the right edge it stays on the edge, and comes back at once",
       between, true, 1,
       {{false, {540, 480}, {0, 0}, {405, 480}, true},
        {false, {540, 480}, {400, 0}, {540, 480}, true},
        {false, {540, 480}, {-10, 0}, {530, 480}, true}}},
      {"below the bottom and past the left it stays on the corner",
       between, true, 1, {{false, {0, 0}, {-500, -900}, {0, 0}, true}, {false, {0, 0}, {3, 4}, {3, 4}, true}}},
      {"past the top it stays on the top edge", between, true, 1, {{false, {270, 960}, {0, 500}, {270, 960}, true}}},
      {"a new aim re-centres on the new finger",
       between, true, 1,
       {{false, {100, 200}, {50, 50}, {235, 390}, true}, {true, {440, 880}, {0, 0}, {355, 680}, true}}},
      {"without the crosshair it never re-centres: each aim goes on from the last",
       between, false, 1,
       {{false, {100, 200}, {10, 10}, {10, 10}, false}, {true, {400, 800}, {5, -20}, {15, 0}, false}}},
      {"on the tap position the aim is the finger, not clamped",
       tap, true, 1, {{false, {100, 200}, {50, 50}, {100, 200}, true}, {false, {600, -10}, {0, 0}, {600, -10}, true}}},
      {"on the tap position without the crosshair it stays hidden",
       tap, false, 1, {{false, {30, 40}, {50, 50}, {30, 40}, false}}},
      {"without aim the crosshair stays hidden and the aim follows the finger",
       without, true, 1, {{false, {30, 40}, {9, 9}, {30, 40}, false}, {false, {60, 70}, {9, 9}, {60, 70}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AimController* aim = MakeAim(c.type, c.isShowAim, c.sensitivity);
    EXPECT_FALSE(Shown()) << "hidden when it starts";
    int index = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("step " + std::to_string(index++));
      if (step.reset) aim->ResetAim();
      PointAt(step.pointer);
      aim->Aiming(step.drag);
      EXPECT_EQ(step.aim, aim->CurrentAimScreenPoint());
      // The share is taken from the unclamped point, so in the tap mode it can fall below 0 or
      // rise above 1.
      EXPECT_EQ(Vector2(step.aim.x / 540, step.aim.y / 960), aim->CurrentAimPercentPoint());
      EXPECT_EQ(step.shown, Shown());
      // The crosshair's place is checked only while it shows; a hidden one may stay where it was.
      if (step.shown) {
        EXPECT_EQ(step.aim * kCanvasUnitsPerPixel, crosshair->anchoredPosition());
      }
    }
    aim->ResetAim();
    EXPECT_FALSE(Shown());
    // All cases share one world and one crosshair, so the controller has to be gone at once,
    // before the next case creates its own.
    Engine::World::Get().DestroyImmediate(aim->gameObject());
  }
}

TEST_F(AimControllerTest, TheSizesAreTheOnesReadWhenItStarted) {
  AimController* aim = MakeAim(ShootingInputType::AimBetweenCenterAndTap, true);
  // The screen doubles after the controller has started. With the old size the aim starts at (185,
  // 340) and the drag of 1000 stops at the old right edge, 540. With the new size it would start
  // at (320, 580) and could run on to 1080.
  Engine::Screen::width = 1080;
  Engine::Screen::height = 1920;
  Frame();  // the canvas is laid out for the new screen
  PointAt({100, 200});
  aim->Aiming({1000, 0});
  EXPECT_EQ(Vector2(540, 340), aim->CurrentAimScreenPoint());
  EXPECT_EQ(Vector2(270, 170), crosshair->anchoredPosition());
}

TEST_F(AimControllerTest, StopAimingHidesTheCrosshairLikeResetAim) {
  AimController* aim = MakeAim(ShootingInputType::AimTapPosition, true);
  PointAt({10, 10});
  aim->Aiming({});
  // The crosshair must be seen first, or the check after StopAiming would pass without proving
  // anything.
  ASSERT_TRUE(Shown());
  aim->StopAiming();
  EXPECT_FALSE(Shown());
}

TEST_F(AimControllerTest, AMissingCrosshairIsReportedAndTheAimStillWorks) {
  Tests::LogCapture capture(Engine::LogLevel::Error);
  const std::vector<std::string>& errors = capture.Lines();
  // MakeAim hands this pointer to the controller, so clearing it here gives a controller that
  // starts with no crosshair.
  crosshair = nullptr;
  AimController* aim = MakeAim(ShootingInputType::AimBetweenCenterAndTap, true);
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find("_aimSprite")) << errors[0];
  PointAt({100, 200});
  aim->Aiming({10, 10});
  aim->Aiming({10, 10});
  // Although the crosshair is asked for, the aim does not start halfway to the finger when there
  // is none. It adds up the drags from (0, 0), as it does with the crosshair turned off: 10 + 10 =
  // 20.
  EXPECT_EQ(Vector2(20, 20), aim->CurrentAimScreenPoint());
  // Nothing is left to hide here, so the call just has to return without touching the missing
  // crosshair.
  aim->ResetAim();
}

}  // namespace
}  // namespace PlayerTests
