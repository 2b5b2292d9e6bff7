/*
 * Checks a controller that moves animator floats toward the targets stored for a state, over a
 * given duration. SetState starts the 1D and 2D blends listed for a key and a completion timed by
 * the same duration; the tests step frames and read the floats back. Timing is counted in frames
 * of a sixtieth of a second, so 0.5 seconds are 30 frames. The time scale is shared by the whole
 * process and has to be put back after use.
 */
#include "game/enemies/blend_tree_2d_controller.h"
#include "tests/game/enemies/anim_fixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick::Samples {
enum class HandsPose { Idle = 0, Aim = 1, Run = 2, Empty = 3 };
TW_ENUM(HandsPose, Idle, Aim, Run, Empty)
}  // namespace Tarnwick::Samples

namespace {

using Engine::AnimatorParameterType;
using Tarnwick::BlendTreeType;
using Tarnwick::Samples::HandsPose;
using Data = Tarnwick::BlendTreeData<HandsPose>;
using Controller = Tarnwick::BlendTree2DController<HandsPose>;

// All 2D entries write the same pair of parameters, X and Y, so two of them would compete for the
// same values.
Data Blend2D(HandsPose key, Engine::Vector2 target) {
  Data d;
  d.Key = key;
  d.BlendTreeType = BlendTreeType::_2D;
  d.Value2D = target;
  d.FirstKeyAnimator2D = "X";
  d.SecondKeyAnimator2D = "Y";
  return d;
}

// Each 1D entry names its own parameter. With resetOnStart the blend begins at 0, otherwise at the
// parameter's present value.
Data Blend1D(HandsPose key, std::string parameter, float target, bool resetOnStart) {
  Data d;
  d.Key = key;
  d.BlendTreeType = BlendTreeType::_1D;
  d.KeyAnimator = std::move(parameter);
  d.Value = target;
  d.IsResetOnStart1D = resetOnStart;
  return d;
}

class BlendTree2DControllerTest : public AnimFixture {
 protected:
  void SetUp() override {
    AnimFixture::SetUp();
    animator = SpawnAnimator({{"X", AnimatorParameterType::Float, {}},
                              {"Y", AnimatorParameterType::Float, {}},
                              {"Run", AnimatorParameterType::Float, {}},
                              {"Lean", AnimatorParameterType::Float, {}}});
    controller = std::make_unique<Controller>(animator, datas);
  }
  void TearDown() override {
    // The controller goes first, while the animator it drives still exists; the base TearDown then
    // empties the world.
    controller.reset();
    Engine::Time::timeScale = 1.0f;
    AnimFixture::TearDown();
  }
  float X() const { return animator->GetFloat("X"); }
  float Y() const { return animator->GetFloat("Y"); }
  float Run() const { return animator->GetFloat("Run"); }
  float Lean() const { return animator->GetFloat("Lean"); }

  // Run has two 1D entries, one that resets and one that does not, and Empty has none. The tests
  // about several entries and about missing ones rely on this.
  std::vector<Data> datas = {Blend2D(HandsPose::Idle, {0, 0}), Blend2D(HandsPose::Aim, {1, -1}),
                             Blend1D(HandsPose::Run, "Run", 1, true), Blend1D(HandsPose::Run, "Lean", 0.5f, false)};
  Engine::Animator* animator = nullptr;
  std::unique_ptr<Controller> controller;
};

TEST_F(BlendTree2DControllerTest, BlendsMoveToTheTargetWithTheirEases) {
  controller->SetState(HandsPose::Aim, 0.5f);
  controller->SetState(HandsPose::Run, 0.5f);
  Frames(15);
  // Half way: the 2D blend has the tween system's default ease (out quad),
  // the 1D blends in-out sine.
  EXPECT_NEAR(X(), 0.75f, 1e-4f);
  // After 15 of 30 frames out quad gives 1 - 0.5 * 0.5 = 0.75, here times the target -1, while
  // in-out sine stands at exactly half.
  EXPECT_NEAR(Y(), -0.75f, 1e-4f);
  EXPECT_NEAR(Run(), 0.5f, 1e-4f);
  Frames(15);
  // Exact comparison is intended: the last step lands on the target itself, not near it.
  EXPECT_EQ(X(), 1.0f);
  EXPECT_EQ(Y(), -1.0f);
  EXPECT_EQ(Run(), 1.0f);
  EXPECT_EQ(Lean(), 0.5f);
}

// The cancellation rules: Aim is set, possibly followed by Idle after some
// frames; the time scale may change at the first call or after it.
TEST_F(BlendTree2DControllerTest, CancellationRules) {
  struct Case {
    const char* what;
    float timeScaleAtCall;
    float timeScaleAfterCall;
    std::optional<int> idleAfterFrames;
    int frames;
    // A negative value stands for a blend still under way, which must then lie strictly between 0
    // and 1.
    float x;
    int aimCompletions;
    int idleCompletions;
  };
  // In the last case Idle is set after 10 frames and has 30 left, just enough for 0.5 seconds in
  // real time. In the case slowed after the call, 30 frames count as only 0.25 seconds, so Aim is
  // half way and incomplete.
  const std::vector<Case> cases = {
      {"reaching the target completes once", 1.0f, 1.0f, {}, 120, 1.0f, 1, 0},
      {"not there before the duration", 1.0f, 1.0f, {}, 29, -1.0f, 0, 0},
      {"a new state cancels the blend and the completion", 1.0f, 1.0f, 15, 120, 0.0f, 0, 1},
      {"slow motion at the call runs at real-time speed", 0.5f, 0.5f, {}, 30, 1.0f, 1, 0},
      {"slow motion after the call stays scaled", 1.0f, 0.5f, {}, 30, -1.0f, 0, 0},
      {"a blend cancelled in slow motion is replaced by one in real time", 0.5f, 0.5f, 10, 40, 0.0f, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    animator->Rebind();
    int aimDone = 0, idleDone = 0;
    Engine::Time::timeScale = c.timeScaleAtCall;
    controller->SetState(HandsPose::Aim, 0.5f, [&] { ++aimDone; });
    Engine::Time::timeScale = c.timeScaleAfterCall;
    for (int frame = 0; frame < c.frames; ++frame) {
      // An empty optional equals no frame number, so cases without one never set Idle. The call
      // comes before the frame runs, so 15 means after 15 full frames.
      if (c.idleAfterFrames == frame) controller->SetState(HandsPose::Idle, 0.5f, [&] { ++idleDone; });
      Frames(1);
    }
    if (c.x >= 0) {
      EXPECT_EQ(X(), c.x);
    } else {
      EXPECT_GT(X(), 0.0f);
      EXPECT_LT(X(), 1.0f);
    }
    EXPECT_EQ(aimDone, c.aimCompletions);
    EXPECT_EQ(idleDone, c.idleCompletions);
    // Some cases end with a blend and its completion pending. They must be killed here, because
    // the completion refers to counters local to this pass and the blend would move the next
    // case's values.
    Tween::KillAll();
    Engine::Time::timeScale = 1.0f;
  }
}

TEST_F(BlendTree2DControllerTest, TheNextBlendStartsFromTheValuesReached) {
  controller->SetState(HandsPose::Aim, 0.5f);
  Frames(10);
  // A third of the way through, out quad gives X about 0.56 and Y about -0.56.
  const float reachedX = X(), reachedY = Y();
  ASSERT_GT(reachedX, 0.0f);
  controller->SetState(HandsPose::Idle, 0.5f);
  float previous = reachedX;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    // Starting over from Aim's target of 1 would show up as a rise above the value reached.
    EXPECT_LE(X(), previous) << "frame " << frame << ": no jump back to the old start";
    EXPECT_GE(X(), 0.0f);
    previous = X();
  }
  EXPECT_EQ(X(), 0.0f);
  EXPECT_EQ(Y(), 0.0f);
  // Shows that Y had really moved, so its final 0 is the result of the second blend.
  EXPECT_LT(reachedY, 0.0f);
}

TEST_F(BlendTree2DControllerTest, AStateWithoutEntriesStillChangesAndCompletes) {
  std::vector<HandsPose> changes;
  // The listener is told of each state during SetState, before a frame has run.
  controller->OnChangedState += [&](HandsPose state) { changes.push_back(state); };
  controller->SetState(HandsPose::Aim, 0.1f);
  int done = 0;
  controller->SetState(HandsPose::Empty, 0.25f, [&] { ++done; });
  EXPECT_EQ(controller->LastState(), HandsPose::Aim);
  EXPECT_EQ(controller->CurrentState(), HandsPose::Empty);
  EXPECT_EQ(changes, (std::vector<HandsPose>{HandsPose::Aim, HandsPose::Empty}));
  // 0.25 seconds are 15 frames: nothing after 14, done on the next one, and the 30 further frames
  // show that it does not repeat.
  Frames(14);
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
  Frames(30);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(X(), 1.0f) << "Aim's blend went on: the new state has no 2D entry";
}

// Both values start away from their defaults to tell the two kinds of start apart. One frame of
// in-out sine covers about 0.3 percent of the way: Run comes to about 0.003 from 0, Lean to about
// 0.2008 from 0.2.
TEST_F(BlendTree2DControllerTest, EveryEntryOfTheStateIsApplied) {
  animator->SetFloat("Run", 0.8f);
  animator->SetFloat("Lean", 0.2f);
  controller->SetState(HandsPose::Run, 0.5f);
  Frames(1);
  EXPECT_LT(Run(), 0.01f) << "reset to 0 before blending up";
  EXPECT_GT(Lean(), 0.2f) << "blends on from its own value";
  EXPECT_LT(Lean(), 0.21f);
  Frames(29);
  EXPECT_EQ(Run(), 1.0f);
  EXPECT_EQ(Lean(), 0.5f);
}

TEST_F(BlendTree2DControllerTest, ABlendOfOneKindLeavesTheOtherKindRunning) {
  controller->SetState(HandsPose::Run, 0.5f);
  Frames(10);
  controller->SetState(HandsPose::Aim, 0.5f);
  // Run started 10 frames earlier, so it ends here at frame 30, while Aim needs 10 more.
  Frames(20);
  EXPECT_EQ(Run(), 1.0f);
  Frames(10);
  EXPECT_EQ(X(), 1.0f);
}

TEST_F(BlendTree2DControllerTest, Set1DCancelsTheRunningOneDimensionalBlends) {
  controller->SetState(HandsPose::Run, 0.5f);
  Frames(10);
  const float lean = Lean();
  // Run has reached 0.25 by now and goes back to 0 from there. Lean is not named in this call, yet
  // it stops where it is.
  controller->Set1D(0.5f, Blend1D(HandsPose::Idle, "Run", 0.0f, false));
  Frames(60);
  EXPECT_EQ(Run(), 0.0f);
  EXPECT_EQ(Lean(), lean) << "the state's other 1D blend was cancelled too";
  EXPECT_EQ(controller->CurrentState(), HandsPose::Run) << "a lone blend is no state change";
}

TEST_F(BlendTree2DControllerTest, ANewStateSetFromTheChangeListenerKeepsTheOuterCompletion) {
  // As the hands do: leaving a run state sets a reset state from the listener.
  controller->OnChangedState += [&](HandsPose state) {
    // This calls SetState from inside the outer SetState. A state set later would cancel the
    // earlier completion; one set here must not, so Idle's completion still comes after its own
    // 0.5 seconds.
    if (state == HandsPose::Idle) controller->SetState(HandsPose::Run, 0.2f);
  };
  int idleDone = 0;
  controller->SetState(HandsPose::Idle, 0.5f, [&] { ++idleDone; });
  EXPECT_EQ(controller->CurrentState(), HandsPose::Run);
  EXPECT_EQ(controller->LastState(), HandsPose::Idle);
  Frames(30);
  EXPECT_EQ(idleDone, 1);
  EXPECT_EQ(Run(), 1.0f);
}

TEST_F(BlendTree2DControllerTest, BlendsAndTheCompletionDieWithTheController) {
  int done = 0;
  controller->SetState(HandsPose::Aim, 0.5f, [&] { ++done; });
  Frames(5);
  const float x = X();
  // Destroying the controller kills its tweens: X keeps its value, the completion is not called,
  // and no tween is left playing.
  controller.reset();
  Frames(60);
  EXPECT_EQ(X(), x);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tween::TotalPlaying(), 0);
}

TEST_F(BlendTree2DControllerTest, ADestroyedAnimatorStopsTheBlendsButNotTheCompletion) {
  int done = 0;
  controller->SetState(HandsPose::Aim, 0.5f, [&] { ++done; });
  Frames(5);
  // The completion runs on time without the animator, so code waiting for the end of a state is
  // not left hanging.
  Engine::World::Get().Destroy(animator->gameObject());
  Frames(60);
  EXPECT_EQ(done, 1);
  // A state can still be set once the animator is gone; it has nothing to blend but completes
  // after its 6 frames.
  controller->SetState(HandsPose::Run, 0.1f, [&] { ++done; });
  Frames(6);
  EXPECT_EQ(done, 2);
}

TEST(BlendTreeData, LabelNamesTheKeyAndTheBlendType) {
  EXPECT_EQ(Blend2D(HandsPose::Aim, {}).Label(), "Aim | _2D");
  EXPECT_EQ(Blend1D(HandsPose::Run, "Run", 1, false).Label(), "Run | _1D");
}

}  // namespace
