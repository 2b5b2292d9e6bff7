/*
 * Checks that enumeration values drive the animator parameters of the same name, and that the
 * controller logs what it did. Each test builds a controller over the fixture's animator,
 * registers pairs of enumeration and parameter kind, calls setters, then compares the text of all
 * parameters and the recorded log lines. The base fixture turns the debug log on, so lines are
 * expected unless a test turns it off. Errors and infos pile up within a test, which is why loops
 * clear them for each case.
 */
#include "game/enemies/animator_parameters.h"
#include "tests/game/enemies/anim_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Tarnwick::Samples {
// One enumeration naming parameters of every kind.
enum class GuardParam { Idle = 0, Speed = 1, Pose = 2, Crouch = 3, AlertSeesBody = 4 };
// The names listed here must match the animator's parameter names, because the text of the value
// is what finds the parameter.
TW_ENUM(GuardParam, Idle, Speed, Pose, Crouch, AlertSeesBody)
// Listed out of order: resets still go by ascending value.
enum class ChestTrigger { Void = 0, Show = 1, Open = 2 };
TW_ENUM(ChestTrigger, Open, Void, Show)
}  // namespace Tarnwick::Samples

namespace {

using Engine::AnimatorParameterType;
using Tarnwick::AnimatorController;
using Tarnwick::AnimatorParamType;
using Tarnwick::Samples::ChestTrigger;
using Tarnwick::Samples::GuardParam;

class AnimatorParametersTest : public AnimFixture {
 protected:
  // The base SetUp comes first because it resets the world in which the animator is then created.
  // The parameters cover both enumerations: the first four belong to GuardParam, the last three to
  // ChestTrigger.
  void SetUp() override {
    AnimFixture::SetUp();
    animator = SpawnAnimator({{"Speed", AnimatorParameterType::Float, {}},
                              {"Pose", AnimatorParameterType::Int, {}},
                              {"Crouch", AnimatorParameterType::Bool, {}},
                              {"AlertSeesBody", AnimatorParameterType::Trigger, {}},
                              {"Void", AnimatorParameterType::Trigger, {}},
                              {"Show", AnimatorParameterType::Trigger, {}},
                              {"Open", AnimatorParameterType::Trigger, {}}});
  }
  // Every parameter's value as text, so a test sees what else changed.
  std::string Parameters() const {
    // Floats print with six decimals, so 0.25 reads 0.250000, and bools print as 0 or 1. A trigger
    // is read through GetBool, which gives 1 while it is set.
    return "Speed=" + std::to_string(animator->GetFloat("Speed")) +
           " Pose=" + std::to_string(animator->GetInteger("Pose")) +
           " Crouch=" + std::to_string(animator->GetBool("Crouch")) +
           " AlertSeesBody=" + std::to_string(animator->GetBool("AlertSeesBody")) +
           " Void=" + std::to_string(animator->GetBool("Void")) +
           " Show=" + std::to_string(animator->GetBool("Show")) +
           " Open=" + std::to_string(animator->GetBool("Open"));
  }
  int Count(const std::vector<std::string>& lines, const std::string& line) const {
    return int(std::count(lines.begin(), lines.end(), line));
  }

  Engine::Animator* animator = nullptr;
};

TEST_F(AnimatorParametersTest, EachKindSetsTheParameterNamedByTheValue) {
  struct Case {
    const char* what;
    std::function<void(AnimatorController&)> set;
    std::string parameters;
    std::string line;
  };
  // GuardParam has no values for these three triggers, so they must stay unset in every case.
  const std::string rest = " Void=0 Show=0 Open=0";
  const std::vector<Case> cases = {
      {"float", [](auto& c) { c.SetFloat(GuardParam::Speed, 0.25f); },
       "Speed=0.250000 Pose=0 Crouch=0 AlertSeesBody=0" + rest, "AnimatorController: called float Speed with value 0.25"},
      {"whole float", [](auto& c) { c.SetFloat(GuardParam::Speed, 3.0f); },
       "Speed=3.000000 Pose=0 Crouch=0 AlertSeesBody=0" + rest, "AnimatorController: called float Speed with value 3"},
      {"int", [](auto& c) { c.SetInt(GuardParam::Pose, -2); },
       "Speed=0.000000 Pose=-2 Crouch=0 AlertSeesBody=0" + rest, "AnimatorController: called int Pose with value -2"},
      {"bool", [](auto& c) { c.SetBool(GuardParam::Crouch, true); },
       "Speed=0.000000 Pose=0 Crouch=1 AlertSeesBody=0" + rest, "AnimatorController: called bool Crouch with value True"},
      {"trigger", [](auto& c) { c.SetTrigger(GuardParam::AlertSeesBody); },
       "Speed=0.000000 Pose=0 Crouch=0 AlertSeesBody=1" + rest,
       "AnimatorController: called trigger AlertSeesBody with value True"},
      {"trigger reset", [this](auto& c) {
         // Set on the animator directly, which bypasses the controller and its log: the reset then
         // has something to clear, and still just one line is expected.
         animator->SetTrigger("AlertSeesBody");
         c.SetTrigger(GuardParam::AlertSeesBody, false);
       },
       "Speed=0.000000 Pose=0 Crouch=0 AlertSeesBody=0" + rest,
       "AnimatorController: called trigger AlertSeesBody with value False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Returns the parameters to their defaults; otherwise the 0.25 of the first case would still
    // show up in the later expectations.
    animator->Rebind();
    infos.clear();
    AnimatorController controller(animator);
    // One enumeration can be registered once for each kind, and the four registrations live side
    // by side. The setter picks the registration by its own kind, so SetInt with Pose does not
    // touch the float one.
    controller.AddController<GuardParam>(AnimatorParamType::Float)
        .AddController<GuardParam>(AnimatorParamType::Int)
        .AddController<GuardParam>(AnimatorParamType::Bool)
        .AddController<GuardParam>(AnimatorParamType::Trigger);
    c.set(controller);
    EXPECT_EQ(Parameters(), c.parameters);
    // Comparing the whole list also proves that the value was applied and logged exactly once.
    EXPECT_EQ(infos, std::vector<std::string>{c.line});
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(AnimatorParametersTest, ASecondRegistrationIsRefusedAndLoggedOnlyWithTheDebugSwitch) {
  struct Case {
    AnimatorParamType kind;
    std::function<void(AnimatorController&)> set;
    const char* line;
  };
  const std::vector<Case> cases = {
      {AnimatorParamType::Float, [](auto& c) { c.SetFloat(GuardParam::Speed, 1.5f); },
       "AnimatorController: float controller Tarnwick.Samples.GuardParam is already added!"},
      {AnimatorParamType::Int, [](auto& c) { c.SetInt(GuardParam::Pose, 4); },
       "AnimatorController: int controller Tarnwick.Samples.GuardParam is already added!"},
      {AnimatorParamType::Bool, [](auto& c) { c.SetBool(GuardParam::Crouch, true); },
       "AnimatorController: bool controller Tarnwick.Samples.GuardParam is already added!"},
      {AnimatorParamType::Trigger, [](auto& c) { c.SetTrigger(GuardParam::AlertSeesBody); },
       "AnimatorController: trigger controller Tarnwick.Samples.GuardParam is already added!"},
  };
  // The switch changes only what is logged. Both rounds expect the second registration to be
  // refused and the setter to work.
  for (bool debugLog : {true, false}) {
    SetDebugLog(debugLog);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.line) + (debugLog ? " (debug log on)" : " (debug log off)"));
      animator->Rebind();
      errors.clear();
      infos.clear();
      AnimatorController controller(animator);
      // The call chain goes on after a refusal, so a duplicate does not stop later registrations
      // in the same chain.
      controller.AddController<GuardParam>(c.kind).AddController<GuardParam>(c.kind);
      EXPECT_EQ(errors, debugLog ? std::vector<std::string>{c.line} : std::vector<std::string>{});
      c.set(controller);
      // Compares against the all-default text: each case sets one non-default value, so a
      // difference means the setter got through.
      EXPECT_NE(Parameters(), "Speed=0.000000 Pose=0 Crouch=0 AlertSeesBody=0 Void=0 Show=0 Open=0")
          << "the first registration stays in force";
      // If the duplicate had been kept as well, the value would be applied twice and two lines
      // would appear with the log on.
      EXPECT_EQ(infos.size(), debugLog ? 1u : 0u) << "one controller applies the value";
    }
  }
}

TEST_F(AnimatorParametersTest, AKindNotRegisteredForTheEnumerationLeavesTheAnimatorAlone) {
  AnimatorController controller(animator);
  // Registered crosswise on purpose: both enumerations are known to the controller, but each for a
  // single kind. The four setters below each ask for a kind their enumeration lacks, so knowing
  // the enumeration alone must not be enough.
  controller.AddController<ChestTrigger>(AnimatorParamType::Trigger).AddController<GuardParam>(AnimatorParamType::Int);
  controller.SetTrigger(GuardParam::AlertSeesBody);
  controller.SetFloat(GuardParam::Speed, 2.0f);
  controller.SetBool(ChestTrigger::Show, true);
  controller.SetInt(ChestTrigger::Open, 1);
  EXPECT_EQ(Parameters(), "Speed=0.000000 Pose=0 Crouch=0 AlertSeesBody=0 Void=0 Show=0 Open=0");
  // One error for each refused call, in call order, naming the kind and the full name of the
  // enumeration.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "AnimatorController: trigger controller Tarnwick.Samples.GuardParam is not added!",
                        "AnimatorController: float controller Tarnwick.Samples.GuardParam is not added!",
                        "AnimatorController: bool controller Tarnwick.Samples.ChestTrigger is not added!",
                        "AnimatorController: int controller Tarnwick.Samples.ChestTrigger is not added!",
                    }));
  EXPECT_TRUE(infos.empty());

  // The controller was built while the log was on, so this also shows that the switch is looked up
  // at the time of the call and not kept from construction.
  SetDebugLog(false);
  errors.clear();
  controller.SetTrigger(GuardParam::AlertSeesBody);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Parameters(), "Speed=0.000000 Pose=0 Crouch=0 AlertSeesBody=0 Void=0 Show=0 Open=0");
}

TEST_F(AnimatorParametersTest, ResetAllTriggersResetsEveryValueInAscendingOrder) {
  AnimatorController controller(animator);
  // Unlike SetTrigger, which logs an error when the trigger kind is not registered, the reset
  // passes silently.
  controller.ResetAllTriggers<ChestTrigger>();
  EXPECT_TRUE(infos.empty()) << "no trigger controller: nothing to reset";
  EXPECT_TRUE(errors.empty());

  controller.AddController<ChestTrigger>(AnimatorParamType::Trigger);
  // AlertSeesBody is the bystander: it is set too, but belongs to GuardParam, so resetting
  // ChestTrigger must leave it at 1.
  for (const char* name : {"Void", "Show", "Open", "AlertSeesBody"}) animator->SetTrigger(name);
  controller.ResetAllTriggers<ChestTrigger>();
  EXPECT_EQ(Parameters(), "Speed=0.000000 Pose=0 Crouch=0 AlertSeesBody=1 Void=0 Show=0 Open=0");
  // The enumeration's list starts with Open, yet Open is logged last because its value is 2, after
  // Void with 0 and Show with 1.
  EXPECT_EQ(infos, (std::vector<std::string>{"AnimatorController: called trigger Void with value False",
                                             "AnimatorController: called trigger Show with value False",
                                             "AnimatorController: called trigger Open with value False"}));
}

TEST_F(AnimatorParametersTest, ADestroyedAnimatorIsNoLongerDriven) {
  AnimatorController controller(animator);
  // Both kinds used below are registered, so the silence at the end comes from the lost animator
  // and not from a missing registration, which would log an error.
  controller.AddController<GuardParam>(AnimatorParamType::Float).AddController<ChestTrigger>(AnimatorParamType::Trigger);
  Engine::World::Get().Destroy(animator->gameObject());
  // Runs a frame after the destruction, so the setters meet an animator that has already gone
  // through it.
  Frames(1);
  controller.SetFloat(GuardParam::Speed, 1.0f);
  controller.ResetAllTriggers<ChestTrigger>();
  // Not even the usual information line appears, although the debug log is on: the controller
  // still exists, but its calls have no effect.
  EXPECT_TRUE(infos.empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
