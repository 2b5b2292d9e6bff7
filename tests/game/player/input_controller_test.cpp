/*
 * Checks what InputController reports for a touch and how its single instance is kept. The fixture
 * subscribes to the three callbacks and copies each record's values into a list; a test feeds the
 * pointer, runs a frame and compares what arrived. Callbacks run before the record takes in the
 * current frame, so a held frame delivers the movement of the frame before. Other tests read the
 * record directly for its reset, clocks and live position, or create further controllers.
 */
#include "game/player/input_controller.h"
#include "game/game_types.h"
#include "platform/engine/time.h"
#include "tests/game/player/player_fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace PlayerTests {
namespace {

using Engine::Input;
using Engine::Vector2;
using Tarnwick::InputController;
using Tarnwick::TouchData;

// What one callback delivered.
struct Delivery {
  std::string event;
  bool isTouching;
  Vector2 dragDelta;
  float summaryDragDistance;
  std::optional<Vector2> prevMousePos;
};

// Only the summed distance gets a tolerance, as it is built up from float lengths; the positions
// and deltas must match exactly.
bool operator==(const Delivery& a, const Delivery& b) {
  return a.event == b.event && a.isTouching == b.isTouching && a.dragDelta == b.dragDelta &&
         std::abs(a.summaryDragDistance - b.summaryDragDistance) < 1e-4f && a.prevMousePos == b.prevMousePos;
}
// Lets a failed comparison print the deliveries in readable form.
std::ostream& operator<<(std::ostream& os, const Delivery& d) {
  os << d.event << " touching=" << d.isTouching << " delta=" << d.dragDelta << " sum=" << d.summaryDragDistance
     << " prev=";
  if (d.prevMousePos)
    os << *d.prevMousePos;
  else
    os << "none";
  return os;
}

class InputControllerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    input = Engine::World::Get().CreateObject("InputController")->AddComponent<InputController>();
    Record("touched", input->OnTouched);
    Record("hold", input->OnTouchHold);
    Record("released", input->OnTouchReleased);
  }
  void Record(const char* event, Engine::Event<const TouchData&>& callbacks) {
    // The values are copied out during the call because the controller goes on changing its
    // record. Only the pointer `event` is captured, so callers must pass a string that outlives
    // the subscription, such as a literal.
    callbacks += [this, event](const TouchData& t) {
      delivered.push_back({event, t.IsTouching(), t.DragDelta(), t.SummaryDragDistance(), t.PrevMousePos()});
    };
  }
  // Empties the list as it returns it, so each check sees just the deliveries since the last one.
  std::vector<Delivery> TakeDelivered() { return std::exchange(delivered, {}); }

  InputController* input = nullptr;
  std::vector<Delivery> delivered;
};

TEST_F(InputControllerTest, EachHeldFrameDeliversTheRecordOfTheFrameBefore) {
  enum class Raw { Down, Move, Up, None };
  struct Row {
    Raw raw;
    Vector2 at;
    std::vector<Delivery> expected;
  };
  const Vector2 a{100, 100}, b{110, 100}, c{110, 130};
  // The move from a to b happens in the second frame but shows up in the third, as delta (10, 0)
  // and sum 10. The move to c adds 30 and is delivered in the fourth, with sum 40. The release
  // still carries that sum, and the next press starts from an empty record.
  const Row rows[] = {
      {Raw::Down, a, {{"touched", false, {}, 0, {}}, {"hold", false, {}, 0, {}}}},
      {Raw::Move, b, {{"hold", true, {}, 0, a}}},
      {Raw::Move, c, {{"hold", true, {10, 0}, 10, b}}},
      {Raw::None, c, {{"hold", true, {0, 30}, 40, c}}},
      {Raw::Up, c, {{"released", true, {}, 40, c}}},
      {Raw::None, c, {}},
      {Raw::Down, b, {{"touched", false, {}, 0, {}}, {"hold", false, {}, 0, {}}}},
  };
  int frame = 0;
  for (const Row& row : rows) {
    ++frame;
    // A None row feeds nothing: the pointer stays as it was, and `at` merely notes where.
    if (row.raw == Raw::Down) Input::PointerDown(row.at);
    if (row.raw == Raw::Move) Input::PointerMove(row.at);
    if (row.raw == Raw::Up) Input::PointerUp(row.at);
    Frame();
    EXPECT_EQ(row.expected, TakeDelivered()) << "frame " << frame;
  }
}

TEST_F(InputControllerTest, ARecordIsFreshAgainAfterTheRelease) {
  Input::PointerDown({10, 10});
  Frame();
  Input::PointerMove({30, 10});
  Frame();
  // A second frame without movement adds nothing: the sum stays at 30 - 10 = 20.
  Frame();
  EXPECT_FLOAT_EQ(20, input->TouchData().SummaryDragDistance());
  Input::PointerUp({30, 10});
  Frame();
  EXPECT_FALSE(input->TouchData().IsTouching());
  EXPECT_FALSE(input->TouchData().PrevMousePos().has_value());
  EXPECT_FLOAT_EQ(0, input->TouchData().SummaryDragDistance());
}

TEST_F(InputControllerTest, TheTouchKeepsItsStartTimesOnBothClocks) {
  Engine::Time::timeScale = 0.5f;
  Frame();
  Frame();
  // Read before the frame that takes the press, so the expected start lies one frame later: 1/120
  // s on the scaled clock and 1/60 s on the unscaled one.
  const float scaledStart = Engine::Time::time, unscaledStart = Engine::Time::unscaledTime;
  Input::PointerDown({10, 10});
  Frame();
  // Six held frames make 0.1 s of unscaled time and, at half speed, 0.05 s of scaled time.
  for (int i = 0; i < 6; ++i) Frame();
  const TouchData& held = input->TouchData();
  EXPECT_NEAR(scaledStart + kFrame * 0.5f, held.TouchTimeScaled(), 1e-5f);
  EXPECT_NEAR(unscaledStart + kFrame, held.TouchTimeUnscaled(), 1e-5f);
  EXPECT_NEAR(6 * kFrame * 0.5f, held.TouchDurationScaled(), 1e-5f);
  EXPECT_NEAR(6 * kFrame, held.TouchDurationUnscaled(), 1e-5f);
}

TEST_F(InputControllerTest, TheTouchPositionIsReadLiveFromThePointer) {
  Input::PointerDown({10, 10});
  Frame();
  // Taken by value, so later changes to the controller's own record cannot explain what the copy
  // returns.
  const TouchData record = input->TouchData();
  // PointAt runs no world frame, so the controller has no update in between; the copy's position
  // moves while its stored previous position stays at (10, 10).
  PointAt({70, 80});
  EXPECT_EQ(Vector2(70, 80), record.TouchPosition());
  EXPECT_EQ(Vector2(10, 10), *record.PrevMousePos());
}

TEST_F(InputControllerTest, OnlyThePrimaryPointerIsSampled) {
  // The second argument is the pointer's id; the other tests leave it out and so use the primary
  // pointer.
  Input::PointerDown({10, 10}, 1);
  Frame();
  Input::PointerUp({10, 10}, 1);
  Frame();
  EXPECT_TRUE(TakeDelivered().empty());
}

TEST_F(InputControllerTest, ASecondServiceLeavesPlayAtOnceAndTheFirstStays) {
  EXPECT_EQ(input, InputController::Instance());
  EXPECT_EQ(Engine::kPersistentScene, input->gameObject()->scene());
  Engine::GameObject* second = Engine::World::Get().CreateObject("InputController");
  auto* duplicate = second->AddComponent<InputController>();
  // Checked before any frame runs: the duplicate must already be inactive when AddComponent
  // returns.
  EXPECT_FALSE(second->activeSelf());
  int duplicateCalls = 0;
  duplicate->OnTouched += [&](const TouchData&) { ++duplicateCalls; };
  Input::PointerDown({5, 5});
  Frame();
  EXPECT_EQ(0, duplicateCalls);
  EXPECT_EQ(input, InputController::Instance());
  // Removed at the end of the frame it was made in.
  int left = 0;
  for (Engine::GameObject* go : Engine::World::Get().AllObjects()) left += go->name() == "InputController";
  EXPECT_EQ(1, left);
}

TEST_F(InputControllerTest, StartUpCreatesTheServiceByItsName) {
  // Clears away the controller made in SetUp, so the instance found below can only be the new one.
  // `input` must not be used after this.
  Engine::World::Get().Reset();
  EXPECT_EQ(nullptr, InputController::Instance());
  Tarnwick::RegisterPlayerTypes();
  const Engine::TypeInfo* type = Engine::Types::Find("InputController");
  ASSERT_NE(nullptr, type);
  Engine::GameObject* go = Engine::World::Get().CreateObject("InputController");
  // Adds the component through the type found by name, without naming the class, and it must still
  // register itself as the instance.
  go->AddComponent(*type);
  EXPECT_EQ(go->GetComponent<InputController>(), InputController::Instance());
}

}  // namespace
}  // namespace PlayerTests
