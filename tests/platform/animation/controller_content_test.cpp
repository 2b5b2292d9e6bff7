/*
 * Checks animator controllers read from JSON: a sample door must play with the right timing and
 * events, and broken controllers must be refused with the file and field of the mistake. The
 * fixtures build on one another, first registering the types and the event receiver, then pointing
 * Content at a scratch folder. There, Load writes the fields to a file and reads them through
 * Content, while Build loads the same fields straight into an object that lists its problems and
 * can still be played. The parameterized test sends each mistake through both ways.
 */
#include "platform/engine/content.h"
#include "tests/platform/animation/animation_fixture.h"
#include "tests/test_folder.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class DoorListener : public Behaviour {
  TW_REFLECT(DoorListener, Behaviour)
 public:
  // Pairs the function names used in a controller's events with methods; a method may take the
  // event or no argument at all.
  template <class R>
  static void AnimationEventMethods(R& r) {
    r("DoorOpened", &DoorListener::Opened);
    r("DoorSlammed", &DoorListener::Slammed);
  }
  // Keeps the frame number, so a test can check when the event fired as well as how often.
  void Opened() { opened.push_back(Time::frameCount); }
  void Slammed(const AnimationEvent& e) { slamForce = e.floatParameter; }
  std::vector<int> opened;
  float slamForce = 0;
};

class ControllerContentTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    RegisterAnimationTypes();
    AnimationEvents::Register<DoorListener>();
  }
  void TearDown() override {
    // The tests below load different fields under the same path, animators/bad, so nothing cached
    // by one may reach the next.
    Content::ClearCache();
    AnimationTest::TearDown();
  }
};

TEST_F(ControllerContentTest, TheSampleDoorLoadsAndPlays) {
  const char* dir = std::getenv("TW_CONTENT_DIR");
  // Without the variable the test fails here; it is not skipped.
  ASSERT_NE(dir, nullptr);
  Content::SetRoot(dir);
  ContentErrors errors;
  auto* door = Content::Load<AnimatorController>("animators/test_door", errors);
  ASSERT_NE(door, nullptr) << errors.Joined();
  EXPECT_TRUE(door->Problems().empty()) << door->Problems().front();

  Animator* a = Spawn(*door);
  auto* listener = a->gameObject()->AddComponent<DoorListener>();
  // Read before any frame has run: the parameter has its default as soon as the controller is set.
  EXPECT_FLOAT_EQ(a->GetFloat("SwingSpeed"), 1);
  a->SetBool("Open", true);
  Frames(1);
  ASSERT_EQ(StateOf(a), "Opening");
  // Opening lasts 0.42 s, 25.2 frames: its end is passed in the 26th frame
  // after it started, frame 27 of the run.
  EXPECT_EQ(FrameWhen([&] { return a->IsInTransition(0); }), 26);
  // The event fires once, in the frame in which the transition out of Opening begins: 1 frame to
  // enter the state plus 26 in it.
  EXPECT_EQ(listener->opened, (std::vector<int>{27}));
  // At 60 frames a second 0.1 s is 6 frames; the seventh makes sure that the transition is over.
  Frames(7);  // the 0.1 s transition
  EXPECT_EQ(StateOf(a), "Open");

  a->SetTrigger("Slam");
  Frames(1);
  EXPECT_EQ(StateOf(a), "Slammed");
  Frames(1);
  // The force comes from the event's float parameter in the sample file and has arrived by the
  // frame after the state is entered.
  EXPECT_FLOAT_EQ(listener->slamForce, 0.8f);
  a->SetTrigger("Slam");
  Frames(1);
  EXPECT_TRUE(a->GetBool("Slam")) << "Slammed does not slam into itself, so the trigger waits";
}

// Controllers written into a scratch content folder.
class BadControllerTest : public ControllerContentTest {
 protected:
  void SetUp() override {
    ControllerContentTest::SetUp();
    root_ = Tests::TestFolder("tw-animation");
    // Clears what a run that ended before its TearDown may have left behind.
    fs::remove_all(root_);
    // An ofstream does not create missing folders, so this one must exist before Load writes into
    // it.
    fs::create_directories(root_ / "animators");
    Content::SetRoot(root_);
  }
  void TearDown() override {
    ControllerContentTest::TearDown();
    fs::remove_all(root_);
  }
  AnimatorController* Load(const std::string& fields, ContentErrors& errors) {
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Content reads it. The fields are pasted in as they are and must be a JSON
    // object.
    std::ofstream(root_ / "animators/bad.json") << R"({"type": "AnimatorController", "fields": )" << fields << "}";
    return Content::Load<AnimatorController>("animators/bad", errors);
  }
  // The same fields loaded into a controller made in code, which is not
  // refused for its problems.
  AnimatorController* Build(const std::string& fields) {
    struct NoReferences : LoadContext {
      using LoadContext::LoadContext;
      // Refuses every reference with a reason, so fields given to Build should not name other
      // content.
      Object* Resolve(std::string_view, std::string& why) override {
        why = "none here";
        return nullptr;
      }
    } ctx("built in code");
    // The fixture owns the controller and the caller only borrows it. The pointer stays valid when
    // the vector grows, and the controller outlives the world reset in TearDown.
    built_.push_back(std::make_unique<AnimatorController>());
    AnimatorController::StaticType().load(*built_.back(), nlohmann::json::parse(fields), ctx);
    // Loading itself must succeed: mistakes such as an unknown state name are left for Problems()
    // to list.
    EXPECT_TRUE(ctx.ok());
    return built_.back().get();
  }
  fs::path root_;
  std::vector<std::unique_ptr<AnimatorController>> built_;
};

TEST_F(BadControllerTest, FieldsOfTheWrongKindFailTheLoad) {
  ContentErrors errors;
  // One load carries three mistakes: an unknown type name, text as a default and a key that is
  // misspelt on purpose. All must be reported, so reading has to go on after the first.
  EXPECT_EQ(Load(R"({"parameters": [{"name": "Open", "type": "Boolean", "default": "yes"}],
                     "layers": [{"name": "Base", "states": [{"name": "A", "lenght": 1}]}]})",
                 errors),
            nullptr);
  const std::string all = errors.Joined();
  EXPECT_NE(all.find("parameters[0].type"), std::string::npos) << all;
  EXPECT_NE(all.find("\"Float\", \"Int\", \"Bool\" or \"Trigger\""), std::string::npos) << all;
  EXPECT_NE(all.find("parameters[0].default: expected a number, true or false"), std::string::npos) << all;
  // A key that the state does not know is an error; it is not silently ignored.
  EXPECT_NE(all.find("states[0].lenght"), std::string::npos) << all;
}

// The problem is a part of the expected message, matched with find, so it may leave out the start
// of the field's path.
struct ProblemCase {
  std::string fields;
  const char* problem;
};

// GoogleTest finds this function by the argument's type and uses it to show a case by its problem
// text.
void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.problem; }

class ControllerProblemTest : public BadControllerTest, public ::testing::WithParamInterface<ProblemCase> {};

// From a file, the mistake is a content error with its file and field; built
// in code, the controller lists it, and an animator playing it neither
// crashes nor takes the broken part.
TEST_P(ControllerProblemTest, MistakesAreListedWithTheirField) {
  ContentErrors errors;
  EXPECT_EQ(Load(GetParam().fields, errors), nullptr);
  // Exactly one error: a mistake must not bring further errors after it.
  ASSERT_EQ(errors.lines.size(), 1u) << errors.Joined();
  EXPECT_NE(errors.lines[0].find(GetParam().problem), std::string::npos) << errors.lines[0];
  // Position 0 makes this a prefix test: the line has to begin with the file and the path of the
  // field.
  EXPECT_EQ(errors.lines[0].rfind("animators/bad.json: $.fields.", 0), 0u) << errors.lines[0];

  AnimatorController* c = Build(GetParam().fields);
  // On failure the size is 0 or at least 2, so index 1 exists whenever it is read, and it shows
  // the unexpected second problem.
  ASSERT_EQ(c->Problems().size(), 1u) << (c->Problems().empty() ? "none" : c->Problems()[1]);
  EXPECT_NE(c->Problems()[0].find(GetParam().problem), std::string::npos) << c->Problems()[0];
  // The count covers the whole test, so the refused load above must not have logged the problem as
  // well.
  EXPECT_EQ(LoggedContaining(GetParam().problem), 1) << "logged when first used";

  Animator* a = Spawn(*c);
  // Makes the conditions on Go true, so that a broken transition would show itself by leaving A if
  // it were taken.
  if (a->HasParameter("Go")) a->SetBool("Go", true);
  Frames(120);
  // Holds for every case because A is the first state and no case has a transition that can be
  // used. A bad defaultState falls back to A as well.
  EXPECT_EQ(StateOf(a), "A");
}

// A controller of one layer with these states and transitions.
std::string Door(const char* states, const char* transitions) {
  // Pace gives no type and counts as Float: the blend case without clips uses it and reports only
  // the clips.
  return std::string(R"({"parameters": [{"name": "Go", "type": "Bool"}, {"name": "Count", "type": "Int"}, {"name": "Pace"}],
                         "layers": [{"name": "Base", "states": )") +
         states + R"(, "transitions": )" + transitions + "}]}";
}

// A new case needs exactly one mistake, a first state named A and no working transition out of it,
// or the shared test fails for other reasons.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerProblemTest,
    ::testing::Values(
        ProblemCase{Door(R"([{"name": "A"}, {"name": "B"}])",
                               R"([{"from": "A", "to": "C", "conditions": [{"parameter": "Go"}]}])"),
                    "layers[0].transitions[0].to: expected a state of the layer, not \"C\""},
        ProblemCase{Door(R"([{"name": "A"}, {"name": "B"}])",
                               R"([{"from": "Nowhere", "to": "B", "conditions": [{"parameter": "Go"}]}])"),
                    "transitions[0].from: expected a state of the layer or \"Any State\""},
        ProblemCase{Door(R"([{"name": "A"}, {"name": "B"}])",
                               R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Gone"}]}])"),
                    "conditions[0].parameter: expected a parameter of the controller, not \"Gone\""},
        ProblemCase{Door(R"([{"name": "A"}, {"name": "B"}])",
                               R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "Greater"}]}])"),
                    "conditions[0].mode: expected a mode that tests Bool parameters, not Greater"},
        ProblemCase{Door(R"([{"name": "A"}, {"name": "B"}])",
                               R"([{"from": "A", "to": "B", "conditions": [{"parameter": "Count", "mode": "If"}]}])"),
                    "expected a mode that tests Int parameters, not If"},
        ProblemCase{Door(R"([{"name": "A"}, {"name": "B"}])", R"([{"from": "A", "to": "B"}])"),
                    "transitions[0]: expected conditions or an exit time"},
        ProblemCase{Door(R"([{"name": "A", "length": 0}, {"name": "B"}])", "[]"),
                    "states[0].length: expected a length above 0 seconds"},
        ProblemCase{Door(R"([{"name": "A", "speedParameter": "Go"}])", "[]"),
                    "states[0].speedParameter: expected a Float parameter; \"Go\" is Bool"},
        ProblemCase{Door(R"([{"name": "A", "blend": {"type": "Blend1D", "parameter": "Go",
                                   "clips": [{"length": 1}]}}])",
                               "[]"),
                    "states[0].blend.parameter: expected a Float parameter"},
        ProblemCase{Door(R"([{"name": "A", "blend": {"type": "Blend1D", "parameter": "Pace"}}])", "[]"),
                    "states[0].blend.clips: expected at least one clip"},
        ProblemCase{Door(R"([{"name": "A"}, {"name": "A"}])", "[]"),
                    "states[1].name: expected a name no other state of the layer has"},
        ProblemCase{Door(R"([{"name": "A", "events": [{"normalizedTime": 0.5}]}])", "[]"),
                    "events[0].function: expected the name of the method to call"},
        ProblemCase{Door(R"([{"name": "A", "events": [{"normalizedTime": 1.5, "function": "F"}]}])", "[]"),
                    "events[0].normalizedTime: expected a time from 0 to 1"},
        ProblemCase{R"({"parameters": [{"name": "Go", "type": "Bool"}],
                        "layers": [{"name": "Base", "defaultState": "Z", "states": [{"name": "A"}]}]})",
                    "layers[0].defaultState: expected a state of the layer, not \"Z\""},
        ProblemCase{R"({"parameters": [{"name": "Go", "type": "Bool"}, {"name": "Go", "type": "Float"}],
                        "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
                    "parameters[1].name: expected a name no other parameter has"}));

TEST_F(BadControllerTest, AControllerWithoutLayersPlaysNothing) {
  AnimatorController* c = Build(R"({"parameters": []})");
  Animator* a = Spawn(*c);
  Frames(3);
  // Logged once, although the animator was set up and three frames were run.
  EXPECT_EQ(LoggedContaining("layers: expected at least one layer"), 1);
  EXPECT_EQ(a->layerCount(), 0);
  // Asking for layer 0 when there is none gives an empty name.
  EXPECT_TRUE(StateOf(a).empty());
  // Playing a state that does not exist logs a message and does not crash.
  a->Play("A");
  EXPECT_EQ(LoggedContaining("no state \"A\""), 1);
}

TEST_F(BadControllerTest, AnAnimatorNamesItsControllerInAPrefab) {
  ContentErrors errors;
  // Despite its file name this controller is valid; it has to be on disk before the prefab that
  // names it is loaded.
  ASSERT_NE(Load(R"({"parameters": [{"name": "Go", "type": "Bool", "default": true}],
                     "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
                 errors),
            nullptr);
  // The controller is named by its path below the content root, without the extension.
  std::ofstream(root_ / "Gate.json") << R"({"root": {"name": "Gate", "components": [
      {"type": "Animator", "fields": {"controller": "animators/bad", "updateMode": "UnscaledTime"}}]}})";
  auto* prefab = Content::Load<GameObject>("Gate", errors);
  ASSERT_NE(prefab, nullptr) << errors.Joined();
  // No frame is run after this, so the parameter's default and the first state must be in place as
  // soon as the prefab is instantiated.
  Animator* a = Engine::Instantiate(prefab)->GetComponent<Animator>();
  EXPECT_EQ(a->updateMode(), AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(a->GetBool("Go")) << "the default true";
  EXPECT_EQ(StateOf(a), "A");
}

}  // namespace
