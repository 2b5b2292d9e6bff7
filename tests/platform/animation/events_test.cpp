#include "tests/platform/animation/animation_fixture.h"

// Controllers are written with designated initializers that name only the
// fields a test is about; the others keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace Engine;

namespace {

// Records when its methods are called.
class DoorEvents : public Behaviour {
  TW_REFLECT(DoorEvents, Behaviour)
 public:
  // Pairs event names with methods. Another class may claim the same name, and then both are
  // called.
  template <class R>
  static void AnimationEventMethods(R& r) {
    r("Knock", &DoorEvents::Knock);
    r("Creak", &DoorEvents::Creak);
  }
  void Knock() { knocks.push_back(Time::frameCount); }
  void Creak(const AnimationEvent& event) { creaks.push_back(event.stringParameter + " " + std::to_string(event.intParameter)); }
  std::vector<int> knocks;
  std::vector<std::string> creaks;
};

// Registers nothing itself: it receives through its base.
class HeavyDoorEvents : public DoorEvents {
  TW_REFLECT(HeavyDoorEvents, DoorEvents)
};

// Another receiver of the same name on the same object.
class KnockCounter : public Behaviour {
  TW_REFLECT(KnockCounter, Behaviour)
 public:
  template <class R>
  static void AnimationEventMethods(R& r) {
    r("Knock", &KnockCounter::Count);
  }
  void Count() { ++count; }
  int count = 0;
};

// Destroys its own object on the event.
class SelfDestruct : public Behaviour {
  TW_REFLECT(SelfDestruct, Behaviour)
 public:
  template <class R>
  static void AnimationEventMethods(R& r) {
    r("Knock", &SelfDestruct::Boom);
  }
  // The object is gone before this call returns, while its animator is still firing the events of
  // the frame. The animator therefore can't go on using itself or its object after an event
  // without checking.
  void Boom() { World::Get().DestroyImmediate(gameObject()); }
};

class AnimationEventsTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    // HeavyDoorEvents is not registered here: it has to be reached through the registration of its
    // base.
    AnimationEvents::Register<DoorEvents>();
    AnimationEvents::Register<KnockCounter>();
    AnimationEvents::Register<SelfDestruct>();
  }
  // One state of the given length with events at the given times.
  static void OneState(AnimatorController& c, float length, bool loop, std::vector<AnimationEvent> events) {
    c.layers = {{.name = "Base", .states = {{.name = "Swing", .length = length, .loop = loop, .events = std::move(events)}}}};
  }
  static AnimationEvent Knock(float at) { return {.normalizedTime = at, .function = "Knock"}; }
  // The receiver goes on the animator's own object, because events don't reach other objects, not
  // even children.
  DoorEvents* SpawnDoor(AnimatorController& c) { return Spawn(c)->gameObject()->AddComponent<DoorEvents>(); }
};

TEST_F(AnimationEventsTest, FiresOnTimeUnderHalfTimeScaleAndOncePerLoop) {
  AnimatorController c;
  OneState(c, 1, true, {Knock(0.31f)});
  DoorEvents* door = SpawnDoor(c);
  Time::timeScale = 0.5f;
  // 1/120 s of state time a frame: 0.31 is passed in frame 38 (37.2 frames),
  // 1.31 in frame 158 (157.2 frames).
  Frames(200);
  // The third pass, at 2.31 s of state time, would need 277.2 frames, so a run of 200 holds two.
  EXPECT_EQ(door->knocks, (std::vector<int>{38, 158}));
}

TEST_F(AnimationEventsTest, AnEventAtZeroFiresWhenTheStateStartsAndEveryLoop) {
  AnimatorController c;
  OneState(c, 0.46f, true, {Knock(0)});  // a cycle is 27.6 frames
  DoorEvents* door = SpawnDoor(c);
  Frames(60);
  // The cycles end after 27.6 and 55.2 frames, which fall in frames 28 and 56. The next end, at
  // 82.8, is beyond the run.
  EXPECT_EQ(door->knocks, (std::vector<int>{1, 28, 56}));
}

// The expected counts in perFrame also set how many frames the test runs.
struct StepCase {
  const char* what;
  float length;
  bool loop;
  float frame;  // seconds
  std::vector<float> at;
  std::vector<int> perFrame;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class EventStepTest : public AnimationEventsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EventStepTest, AFrameThatStepsOverEventsFiresEachPassOnce) {
  const StepCase& s = GetParam();
  AnimatorController c;
  std::vector<AnimationEvent> events;
  for (float at : s.at) events.push_back(Knock(at));
  OneState(c, s.length, s.loop, events);
  DoorEvents* door = SpawnDoor(c);
  for (size_t f = 0; f < s.perFrame.size(); ++f) {
    // Cleared before each frame, so the size is the count of that frame alone.
    door->knocks.clear();
    World::Get().RunFrame(s.frame);
    EXPECT_EQ(int(door->knocks.size()), s.perFrame[f]) << s.what << ", frame " << f + 1;
  }
}

// In the first case the frames end at 0.3, 0.6, 0.9 and 1.2. The fourth thus passes the event at
// 0.1 again, as 1.1, but not yet the one at 0.25, as 1.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventStepTest,
    ::testing::Values(StepCase{"two events in one long frame", 1, true, 0.3f, {0.1f, 0.25f}, {2, 0, 0, 1}},
                      // 2.6 cycles a frame: 0.5, 1.5, 2.5 in the first, 3.5, 4.5 in the second.
                      StepCase{"several cycles in one frame", 0.1f, true, 0.26f, {0.5f}, {3, 2}},
                      StepCase{"a state that does not loop passes once", 0.1f, false, 0.26f, {0.5f}, {1, 0}}));

struct OffCase {
  const char* what;
  bool deactivateObject;
};

void PrintTo(const OffCase& c, std::ostream* os) { *os << c.what; }

class EventsOffTest : public AnimationEventsTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(EventsOffTest, NoEventFiresWhileTheAnimatorIsOff) {
  AnimatorController c;
  OneState(c, 0.2f, true, {Knock(0.5f)});
  Animator* a = Spawn(c);
  auto* counter = a->gameObject()->AddComponent<KnockCounter>();
  if (GetParam().deactivateObject)
    a->gameObject()->SetActive(false);
  else
    a->SetEnabled(false);
  // One second is five cycles of this state, so a running animator would have fired five times.
  // Its time must not move either.
  Frames(60);
  EXPECT_EQ(counter->count, 0) << GetParam().what;
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventsOffTest,
                         ::testing::Values(OffCase{"animator disabled", false}, OffCase{"object inactive", true}));

// A state being faded out still moves the pose, so the events it passes
// during the fade fire; the new state's fire too. Receivers that must not act
// once their object has moved on (a dead enemy's push) check that themselves.
TEST_F(AnimationEventsTest, BothStatesOfACrossFadeFireTheEventsTheyPass) {
  AnimatorController c;
  c.layers = {{.name = "Base",
               .states = {{.name = "Push", .length = 1, .loop = false, .events = {Knock(0.5f)}},
                          {.name = "Dance", .length = 1, .loop = true,
                           .events = {{.normalizedTime = 0.1f, .function = "Creak", .stringParameter = "dance"}}}}}};
  DoorEvents* door = SpawnDoor(c);
  Frames(24);  // 0.4 s into the push
  door->GetComponent<Animator>()->CrossFadeInFixedTime("Dance", 0.2f);
  Frames(12);  // the push passes 0.5 and the dance 0.1 within the fade
  EXPECT_EQ(door->knocks, (std::vector<int>{30})) << "the fading push's event";
  EXPECT_EQ(door->creaks, (std::vector<std::string>{"dance 0"}));
  Frames(60);
  EXPECT_EQ(door->knocks.size(), 1u) << "nothing of the push once the fade is over";
}

TEST_F(AnimationEventsTest, EveryReceiverOnTheObjectGetsTheEventAndNoOtherObject) {
  AnimatorController c;
  OneState(c, 1, false, {Knock(0.1f), {.normalizedTime = 0.2f, .function = "Creak", .stringParameter = "hinge", .intParameter = 3}});
  Animator* a = Spawn(c);
  auto* heavy = a->gameObject()->AddComponent<HeavyDoorEvents>();
  auto* counter = a->gameObject()->AddComponent<KnockCounter>();
  counter->SetEnabled(false);  // messages reach disabled behaviours too
  GameObject* child = World::Get().CreateObject("Handle", a->transform());
  auto* childEvents = child->AddComponent<DoorEvents>();
  // Half a second of a one-second state passes both events, at 0.1 and 0.2, and doesn't loop.
  Frames(30);
  EXPECT_EQ(heavy->knocks.size(), 1u);
  EXPECT_EQ(heavy->creaks, (std::vector<std::string>{"hinge 3"}));
  EXPECT_EQ(counter->count, 1);
  EXPECT_TRUE(childEvents->knocks.empty());
}

TEST_F(AnimationEventsTest, AnEventNobodyReceivesWarnsOnce) {
  AnimatorController c;
  OneState(c, 0.1f, true, {{.normalizedTime = 0.5f, .function = "Unheard"}});
  Spawn(c);
  // The event passes five times in this half second, at 0.05 s and every 0.1 s after, but the
  // warning comes once.
  Frames(30);
  EXPECT_EQ(LoggedContaining("animation event \"Unheard\""), 1);
}

TEST_F(AnimationEventsTest, AReceiverMayDestroyTheAnimatorsObject) {
  AnimatorController c;
  OneState(c, 0.1f, true, {Knock(0.2f), Knock(0.6f)});
  Animator* doomed = Spawn(c, "Doomed");
  doomed->gameObject()->AddComponent<SelfDestruct>();
  Animator* other = Spawn(c, "Other");
  auto* counter = other->gameObject()->AddComponent<KnockCounter>();
  // The event at 0.2 destroys Doomed, so the one at 0.6 has nobody left to go to. Other plays the
  // same controller and must still get both of its events.
  World::Get().RunFrame(0.1f);  // both events of the cycle pass in this frame
  EXPECT_EQ(World::Get().Find("Doomed"), nullptr);
  EXPECT_EQ(counter->count, 2) << "the other animators go on";
}

}  // namespace
