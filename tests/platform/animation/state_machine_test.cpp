/*
 * Checks how an Animator moves between a controller's states and what it reports on the way. A
 * typical test builds a small controller, spawns an animator on it, sets parameters, steps fixed
 * frames, then compares state names, normalised times, parameters or logged warnings. Parameters
 * drive transitions in the next frame's step, whereas Play and CrossFade act at the call, so the
 * number of frames between a change and a check is part of the expectation. The animator refers to
 * its controller without owning it, so tests keep the controller in a local while the animator
 * plays.
 */
#include "tests/platform/animation/animation_fixture.h"

#include <memory>

// Controllers are written with designated initializers that name only the
// fields a test is about; the others keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Engine;

namespace {

using StateMachineTest = AnimationTest;

// Closed -> Opening on the bool "Open".
std::unique_ptr<AnimatorController> DoorOnBool() {
  // An animator spawned on this starts in Closed, the first state listed. Several tests change the
  // result by index before spawning: states[0] is Closed and transitions[0] is the one on "Open",
  // so the order here matters to them. Neither state names a length, and the tests count on the
  // default of one second.
  auto c = std::make_unique<AnimatorController>();
  c->parameters = {{.name = "Open", .type = AnimatorParameterType::Bool}};
  c->layers = {{.name = "Base",
               .states = {{.name = "Closed", .loop = true}, {.name = "Opening"}},
               .transitions = {{.from = "Closed",
                                .to = "Opening",
                                .conditions = {{.parameter = "Open", .mode = AnimatorConditionMode::If}}}}}};
  return c;
}

// Five frames with the bool still false show that Closed does not leave by itself. The comparison
// with 0.0f is exact because the frame that takes the transition adds no time to the state it
// enters.
TEST_F(StateMachineTest, BoolTransitionWaitsForTheBoolAndKeepsIt) {
  auto c = DoorOnBool();
  Animator* a = Spawn(*c);
  Frames(5);
  EXPECT_EQ(StateOf(a), "Closed");
  a->SetBool("Open", true);
  Frames(1);
  EXPECT_EQ(StateOf(a), "Opening");
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f) << "the new state starts at 0";
  EXPECT_TRUE(a->GetBool("Open")) << "bools are not consumed";
}

TEST_F(StateMachineTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  AnimatorController c;
  c.parameters = {{.name = "Hit", .type = AnimatorParameterType::Trigger}};
  // "Any State" is a source name the controller treats specially, so no state of that name is
  // listed. It covers Flinch too, which is what lets the second trigger below restart Flinch from
  // within itself.
  c.layers = {{.name = "Base",
               .states = {{.name = "Idle", .loop = true}, {.name = "Flinch", .length = 1}},
               .transitions = {{.from = "Any State",
                                .to = "Flinch",
                                .conditions = {{.parameter = "Hit", .mode = AnimatorConditionMode::If}}}}}};
  Animator* a = Spawn(c);
  a->SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(StateOf(a), "Flinch");
  EXPECT_FALSE(a->GetBool("Hit"));
  // If the trigger stayed set, the Any State transition would fire again in each frame and hold
  // the time at 0. Ten frames of growth, 10/60 of the one-second state, prove a single entry.
  Frames(10);
  EXPECT_EQ(StateOf(a), "Flinch");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 10 * kFrame, 1e-5) << "entered once, not every frame";
  a->SetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f) << "a second trigger enters it again";
}

TEST_F(StateMachineTest, TriggerWaitsForAStateThatUsesIt) {
  AnimatorController c;
  c.parameters = {{.name = "Armed", .type = AnimatorParameterType::Bool},
                  {.name = "Kick", .type = AnimatorParameterType::Trigger}};
  // These conditions leave out the mode. The default has to mean "is set" for both a bool and a
  // trigger, or neither transition would fire as expected below.
  c.layers = {{.name = "Base",
               .states = {{.name = "Idle", .loop = true}, {.name = "Ready", .loop = true}, {.name = "Kick"}},
               .transitions = {{.from = "Idle", .to = "Ready", .conditions = {{.parameter = "Armed"}}},
                               {.from = "Ready", .to = "Kick", .conditions = {{.parameter = "Kick"}}}}}};
  Animator* a = Spawn(c);
  a->SetTrigger("Kick");
  Frames(3);
  EXPECT_TRUE(a->GetBool("Kick")) << "no transition of Idle uses it";
  // From here both transitions have their condition met, Armed for the first and the still pending
  // Kick for the second. The animator nevertheless stops in Ready for one frame before it goes on.
  a->SetBool("Armed", true);
  Frames(1);
  EXPECT_EQ(StateOf(a), "Ready") << "one transition per frame";
  Frames(1);
  EXPECT_EQ(StateOf(a), "Kick");
  EXPECT_FALSE(a->GetBool("Kick"));

  // Puts the animator back in Ready, whose one way out needs Kick. Setting and resetting the
  // trigger before a frame runs must leave nothing behind for the two frames that follow.
  a->Play("Ready");
  a->SetTrigger("Kick");
  a->ResetTrigger("Kick");
  Frames(2);
  EXPECT_EQ(StateOf(a), "Ready");
}

// One row of the exit time test: a single transition from A to B, and the frame in which it must
// happen.
struct ExitCase {
  const char* what;
  // Counted in cycles of state A, so 2.31 means two whole cycles and 0.31 of the third.
  float exitTime;
  bool loop;
  // Frames count from 1, so 0 never matches in the loop and the bool is left alone.
  int setGoBeforeFrame;  // 0: the transition has no condition
  // The first frame after which the animator reports B, also counted from 1.
  int expectedFrame;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }

class ExitTimeTest : public AnimationTest, public ::testing::WithParamInterface<ExitCase> {};

// One-second states at 60 frames a second: normalised time t is passed in
// frame ceil(60 t).
TEST_P(ExitTimeTest, TransitionHappensInTheFrameThatPassesTheExitPoint) {
  const ExitCase& e = GetParam();
  AnimatorController c;
  c.parameters = {{.name = "Go", .type = AnimatorParameterType::Bool}};
  AnimatorTransition leave{.from = "A", .to = "B", .hasExitTime = true, .exitTime = e.exitTime};
  if (e.setGoBeforeFrame > 0) leave.conditions = {{.parameter = "Go"}};
  c.layers = {{.name = "Base", .states = {{.name = "A", .length = 1, .loop = e.loop}, {.name = "B"}}, .transitions = {leave}}};
  Animator* a = Spawn(c);
  int frame = 0;
  // Stops at the first frame that ends in B. If that never happens within 300 frames, the result
  // stays 0, which matches no row, so a missing transition fails instead of looping forever.
  for (int f = 1; f <= 300 && !frame; ++f) {
    if (f == e.setGoBeforeFrame) a->SetBool("Go", true);
    World::Get().RunFrame(kFrame);
    if (StateOf(a) == "B") frame = f;
  }
  EXPECT_EQ(frame, e.expectedFrame) << e.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitTimeTest,
    ::testing::Values(ExitCase{"0.52 of a state that does not loop", 0.52f, false, 0, 32},
                      // 0.26 is passed in frame 16 while Go is false; the next cycle passes 1.26 in frame 76.
                      ExitCase{"below 1: a later cycle when the condition holds only then", 0.26f, true, 31, 76},
                      ExitCase{"above 1: after whole cycles", 2.31f, true, 0, 139}));

TEST_F(StateMachineTest, SpeedZeroFreezesTheState) {
  auto c = DoorOnBool();
  // Adds a second way from Closed to Opening, due at 0.1 of the state without any condition. With
  // the bool transition, that makes two reasons to leave, and neither may act while the speed is
  // 0.
  c->layers[0].states[0].loop = false;
  c->layers[0].transitions.push_back({.from = "Closed", .to = "Opening", .hasExitTime = true, .exitTime = 0.1f});
  Animator* a = Spawn(*c);
  // Three frames bring Closed to 0.05, short of the exit point at 0.1.
  Frames(3);
  a->SetSpeed(0);
  a->SetBool("Open", true);
  Frames(60);
  EXPECT_EQ(StateOf(a), "Closed");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3 * kFrame, 1e-6);
  // One more frame reaches about 0.067, still below 0.1, so it is the waiting bool that opens the
  // door here and not the exit time.
  a->SetSpeed(1);
  Frames(1);
  EXPECT_EQ(StateOf(a), "Opening");
}

// One row of the speed test. The expected time is half a second times both factors, or 0 when
// their product is negative.
struct SpeedCase {
  float animatorSpeed;
  float multiplier;
  float expectedTime;  // after half a second
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "speed " << c.animatorSpeed << " x " << c.multiplier; }

class SpeedTest : public AnimationTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedTest, StateTimeScalesWithAnimatorSpeedAndSpeedParameter) {
  const SpeedCase& s = GetParam();
  AnimatorController c;
  c.parameters = {{.name = "Pace", .type = AnimatorParameterType::Float, .defaultValue = {1}}};
  // The state's own speed is 1, so the "Pace" parameter alone decides what the state reports as
  // its speed.
  c.layers = {{.name = "Base", .states = {{.name = "Run", .length = 1, .loop = true, .speed = 1, .speedParameter = "Pace"}}}};
  Animator* a = Spawn(c);
  a->SetSpeed(s.animatorSpeed);
  a->SetFloat("Pace", s.multiplier);
  // Thirty frames are half a second. With speed 2 the one-second loop ends at 1.0 and not at 0,
  // because the normalised time of a looping state keeps counting whole cycles.
  Frames(30);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, s.expectedTime, 1e-5)
      << "speed " << s.animatorSpeed << " x " << s.multiplier;
  // The reported speed is the state's speed times its parameter. The animator's own speed is left
  // out, and a negative multiplier is reported as it is, although the state does not play
  // backwards.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).speed, s.multiplier);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedTest,
                         ::testing::Values(SpeedCase{1, 1, 0.5f}, SpeedCase{2, 1, 1.0f}, SpeedCase{1, 0.5f, 0.25f},
                                           SpeedCase{0.5f, 3, 0.75f}, SpeedCase{1, 0, 0},
                                           SpeedCase{-1, 1, 0},   // states play forwards only
                                           SpeedCase{1, -2, 0}));

// Shared by the 1D and the 2D blend tests; the 1D test reads x and ignores y.
struct BlendCase {
  float x, y;
  float expectedLength;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << "at " << c.x << ", " << c.y; }

class Blend1DTest : public AnimationTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blend1DTest, LengthMixesTheTwoClipsAroundTheValue) {
  AnimatorController c;
  // No type is given, and SetFloat has to work on the parameter, so this relies on Float being the
  // default type.
  c.parameters = {{.name = "Speed"}};
  // Listed out of order on purpose: thresholds sort the clips.
  c.layers = {{.name = "Base",
               .states = {{.name = "Move",
                           .loop = true,
                           .blend = {.type = AnimatorBlendType::Blend1D,
                                     .parameter = "Speed",
                                     .clips = {{.length = 3, .threshold = 1}, {.length = 1, .threshold = 0}}}}}}};
  Animator* a = Spawn(c);
  a->SetFloat("Speed", GetParam().x);
  // Read before a frame has run: the length follows the parameter at the time of the question, not
  // at the last step.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, GetParam().expectedLength) << "at " << GetParam().x;
  Frames(30);
  // At 0.5 the mixed length is 2 seconds, so half a second of play gives 0.25.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f / GetParam().expectedLength, 1e-5)
      << "time runs at the mixed length";
}

// Between the thresholds the length is interpolated: 0.25 gives 1 + 0.25 * (3 - 1) = 1.5. Values
// outside 0 to 1 take the nearest clip alone, so -1 reads 1 and 2 reads 3.
INSTANTIATE_TEST_SUITE_P(Cases, Blend1DTest,
                         ::testing::Values(BlendCase{-1, 0, 1}, BlendCase{0, 0, 1}, BlendCase{0.25f, 0, 1.5f},
                                           BlendCase{0.5f, 0, 2}, BlendCase{1, 0, 3}, BlendCase{2, 0, 3}));

class Blend2DTest : public AnimationTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blend2DTest, LengthMixesClipsByGradientBands) {
  AnimatorController c;
  c.parameters = {{.name = "X"}, {.name = "Y"}};
  // Four clips on the corners of a square, each with its own length, so the mixed length tells
  // which clips took part and by how much.
  c.layers = {{.name = "Base",
               .states = {{.name = "Strafe",
                           .loop = true,
                           .blend = {.type = AnimatorBlendType::Blend2D,
                                     .parameter = "X",
                                     .parameterY = "Y",
                                     .clips = {{.length = 1, .position = {-1, -1}},
                                               {.length = 2, .position = {1, -1}},
                                               {.length = 3, .position = {-1, 1}},
                                               {.length = 4, .position = {1, 1}}}}}}}};
  Animator* a = Spawn(c);
  a->SetFloat("X", GetParam().x);
  a->SetFloat("Y", GetParam().y);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, GetParam().expectedLength, 1e-5)
      << "at " << GetParam().x << ", " << GetParam().y;
}

// The centre weighs the four clips equally: (1 + 2 + 3 + 4) / 4 = 2.5. The middle of the lower
// edge uses just the two lower corners: (1 + 2) / 2 = 1.5. A point beyond a corner, such as 3, 3,
// gets that corner's clip alone.
INSTANTIATE_TEST_SUITE_P(Cases, Blend2DTest,
                         ::testing::Values(BlendCase{-1, -1, 1}, BlendCase{1, 1, 4}, BlendCase{0, 0, 2.5f},
                                           BlendCase{0, -1, 1.5f}, BlendCase{3, 3, 4}));

// Both animators share one controller and differ in their update mode alone. The scaled one stays
// at exactly 0 while the other covers half of its one-second state in 30 frames.
TEST_F(StateMachineTest, UnscaledModeRunsWhileTimeScaleIsZero) {
  auto c = DoorOnBool();
  Animator* scaled = Spawn(*c, "Scaled");
  Animator* unscaled = Spawn(*c, "Unscaled");
  unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  Time::timeScale = 0;
  Frames(30);
  EXPECT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
}

TEST_F(StateMachineTest, PlayJumpsToAState) {
  auto c = DoorOnBool();
  c->layers[0].states.push_back({.name = "Broken", .length = 2});
  // A one-second blend guarantees that the animator is still between two states after two frames,
  // so the Play below has a running transition to cut off.
  c->layers[0].transitions[0].duration = 1;
  Animator* a = Spawn(*c);
  a->SetBool("Open", true);
  Frames(2);
  ASSERT_TRUE(a->IsInTransition(0));

  a->Play("Broken", 0, 0.5f);
  EXPECT_EQ(StateOf(a), "Broken") << "at once, not next frame";
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FALSE(a->IsInTransition(0));

  Frames(12);  // a fifth of a second: a tenth of the two-second state
  // Without a start time, Play on the state that is already playing does not rewind it: 0.5 plus
  // 0.2 s / 2 s gives 0.6.
  a->Play("Broken");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5) << "the playing state goes on";
  // Layer -1 lets Play search for the state, and the explicit 0 asks for a start from the
  // beginning. "Open" is still true, but Closed is reported because no frame has run since.
  a->Play("Closed", -1, 0);
  EXPECT_EQ(StateOf(a), "Closed");

  // An unknown name leaves the playing state alone and logs one message.
  a->Play("Nowhere");
  EXPECT_EQ(StateOf(a), "Closed");
  EXPECT_EQ(LoggedContaining("no state \"Nowhere\""), 1);
}

TEST_F(StateMachineTest, TransitionWithDurationPlaysBothStatesThenSwitches) {
  auto c = DoorOnBool();
  c->layers[0].transitions[0].duration = 0.51f;  // passed in frame 31 of the transition
  Animator* a = Spawn(*c);
  a->SetBool("Open", true);
  // This frame starts the blend and adds nothing to it. While the blend runs, the state being left
  // stays the current one and the state being entered is reported as the next.
  Frames(1);
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_EQ(StateOf(a), "Closed");
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Opening"));
  // Thirty frames make 0.5 s, less than 0.51; the frame after them makes about 0.517 and ends the
  // blend. The next state has played along since the start, so its time is 30 frames too.
  Frames(30);
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 30 * kFrame, 1e-5);
  Frames(1);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(StateOf(a), "Opening");
  // Outside a transition the next state's info is empty, which callers can tell by the name.
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).name.empty());
}

TEST_F(StateMachineTest, CrossFadeLastsCyclesOfTheCurrentState) {
  auto c = DoorOnBool();
  c->layers[0].states[0].length = 2;
  Animator* a = Spawn(*c);
  // The duration is a share of the current state's length: 0.255 * 2 s = 0.51 s. The last argument
  // is where the new state starts. The blend begins with the call itself, so it ends in frame 31,
  // without the extra starting frame a conditional transition takes.
  a->CrossFade("Opening", 0.255f, -1, 0.5f);  // 0.51 s
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_EQ(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.5f);
  Frames(30);
  EXPECT_TRUE(a->IsInTransition(0));
  Frames(1);
  EXPECT_EQ(StateOf(a), "Opening");
  EXPECT_FALSE(a->IsInTransition(0));
}

TEST_F(StateMachineTest, UnknownParametersWarnOnceAndChangeNothing) {
  auto c = DoorOnBool();
  Animator* a = Spawn(*c);
  // Two writes and the read after them share a single warning, and reading an unknown float gives
  // 0.
  a->SetFloat("Run", 1);
  a->SetFloat("Run", 2);
  EXPECT_EQ(a->GetFloat("Run"), 0.0f);
  EXPECT_EQ(LoggedContaining("no parameter \"Run\""), 1);
  EXPECT_FALSE(a->HasParameter("Run"));
  EXPECT_TRUE(a->HasParameter("Open"));

  // A value of the wrong type is refused and not converted. If either call set the bool, the door
  // would open within the two frames below.
  a->SetFloat("Open", 1);
  a->SetTrigger("Open");
  EXPECT_EQ(LoggedContaining("\"Open\" is a Bool, not a Float"), 1);
  EXPECT_EQ(LoggedContaining("\"Open\" is a Bool, not a Trigger"), 1);
  Frames(2);
  EXPECT_EQ(StateOf(a), "Closed");
  EXPECT_FALSE(a->GetBool("Open"));
}

TEST_F(StateMachineTest, HashedIdsReachTheSameParameters) {
  auto c = DoorOnBool();
  // A default other than 0 shows that the lookup by hash found this parameter and did not fall
  // back to an empty value.
  c->parameters.push_back({.name = "Level", .type = AnimatorParameterType::Int, .defaultValue = {2}});
  Animator* a = Spawn(*c);
  const int open = Animator::StringToHash("Open");
  EXPECT_EQ(a->GetInteger(Animator::StringToHash("Level")), 2);
  a->SetBool(open, true);
  EXPECT_TRUE(a->GetBool("Open"));
  Frames(1);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).nameHash, Animator::StringToHash("Opening"));
}

TEST_F(StateMachineTest, IntConditionsCompareWholeNumbers) {
  AnimatorController c;
  c.parameters = {{.name = "Ammo", .type = AnimatorParameterType::Int, .defaultValue = {5}}};
  c.layers = {{.name = "Base",
               .states = {{.name = "Armed", .loop = true}, {.name = "Empty", .loop = true}, {.name = "Full", .loop = true}},
               .transitions = {{.from = "Armed", .to = "Empty", .conditions = {{"Ammo", AnimatorConditionMode::Equals, 0}}},
                               {.from = "Armed", .to = "Full", .conditions = {{"Ammo", AnimatorConditionMode::Greater, 9}}},
                               {.from = "Empty", .to = "Armed", .conditions = {{"Ammo", AnimatorConditionMode::NotEquals, 0}}}}}};
  Animator* a = Spawn(c);
  // The steps run on one animator and each starts from the state the last one left. 9 stays in
  // Armed because Greater is strict. The first 10 only leads from Empty back to Armed, since one
  // frame takes one transition; the second 10 reaches Full.
  const struct {
    int ammo;
    const char* state;
  } steps[] = {{5, "Armed"}, {9, "Armed"}, {0, "Empty"}, {10, "Armed"}, {10, "Full"}};
  for (const auto& step : steps) {
    a->SetInteger("Ammo", step.ammo);
    Frames(1);
    EXPECT_EQ(StateOf(a), step.state) << "ammo " << step.ammo;
  }
}

// One row per setting: what the animator reports right after it is switched on again, before
// another frame runs.
struct DisableCase {
  bool keep;
  const char* stateAfter;
  bool openAfter;
};

void PrintTo(const DisableCase& c, std::ostream* os) { *os << (c.keep ? "keeps its state" : "starts over"); }

class DisableTest : public AnimationTest, public ::testing::WithParamInterface<DisableCase> {};

TEST_P(DisableTest, ReenabledAnimatorStartsOverUnlessItKeepsItsState) {
  auto c = DoorOnBool();
  Animator* a = Spawn(*c);
  a->SetKeepAnimatorStateOnDisable(GetParam().keep);
  a->SetBool("Open", true);
  // Takes the animator to Opening, so that a kept state and a fresh start can be told apart.
  Frames(1);
  a->gameObject()->SetActive(false);
  Frames(3);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(StateOf(a), GetParam().stateAfter);
  EXPECT_EQ(a->GetBool("Open"), GetParam().openAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisableTest,
                         ::testing::Values(DisableCase{false, "Closed", false}, DisableCase{true, "Opening", true}));

TEST_F(StateMachineTest, RebindReturnsToDefaults) {
  auto c = DoorOnBool();
  Animator* a = Spawn(*c);
  a->SetBool("Open", true);
  Frames(10);
  // Acts at once: state, time and parameters are back at their defaults without a frame in
  // between.
  a->Rebind();
  EXPECT_EQ(StateOf(a), "Closed");
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_FALSE(a->GetBool("Open"));
}

TEST_F(StateMachineTest, LayersPlayApartAndCarryWeights) {
  auto c = DoorOnBool();
  // A half-second loop next to the door layer: six frames are 0.1 s, or 0.2 of this state, while
  // the other layer runs at its own length.
  c->layers.push_back({.name = "Handle", .weight = 0.5f, .states = {{.name = "Jiggle", .length = 0.5f, .loop = true}}});
  Animator* a = Spawn(*c);
  a->SetBool("Open", true);
  Frames(6);
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("Handle"), 1);
  EXPECT_EQ(a->GetLayerName(1), "Handle");
  EXPECT_EQ(StateOf(a, 0), "Opening");
  EXPECT_EQ(StateOf(a, 1), "Jiggle");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 6 * kFrame / 0.5f, 1e-5);
  EXPECT_EQ(a->GetLayerWeight(1), 0.5f);
  // Weights are limited to 1, so 3 reads back as 1.
  a->SetLayerWeight(1, 3);
  EXPECT_EQ(a->GetLayerWeight(1), 1.0f);
  a->Play("Jiggle", -1, 0);
  EXPECT_EQ(StateOf(a, 0), "Opening") << "Play finds the layer that has the state";
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0f);
  // A layer index past the end gives an empty info and no failure.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(5).name.empty());
}

TEST_F(StateMachineTest, CopiesPlayOnTheirOwn) {
  auto c = DoorOnBool();
  Animator* a = Spawn(*c);
  a->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  a->SetBool("Open", true);
  Frames(1);
  // Copied while the original is in Opening. The copy shares the controller and takes over the
  // update mode, but starts with default parameters in the first state.
  Animator* copy = World::Get().Instantiate(a);
  EXPECT_EQ(copy->controller(), c.get());
  EXPECT_EQ(copy->updateMode(), AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(StateOf(copy), "Closed");
  EXPECT_FALSE(copy->GetBool("Open"));
  EXPECT_EQ(StateOf(a), "Opening");
}

TEST_F(StateMachineTest, AControllerThatGoesAwayLeavesAnIdleAnimator) {
  auto c = DoorOnBool();
  Animator* a = Spawn(*c);
  Frames(2);
  // Destroys the controller under a living animator. From then on the animator has no layers and
  // no parameters, so even a name that worked before is reported as unknown.
  c.reset();
  Frames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).name.empty());
  EXPECT_EQ(a->layerCount(), 0);
  a->SetBool("Open", true);
  EXPECT_EQ(LoggedContaining("no parameter \"Open\""), 1);
}

}  // namespace
