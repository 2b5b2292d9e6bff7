/*
 * Steps the engine world by hand with fixed frame times to check the per-frame dispatcher and the
 * countdown timers and routines that run on it. Before a test body runs, the world is reset and
 * given one dispatcher. A played timer subscribes to that dispatcher and leaves it when it
 * finishes, is stopped or is destroyed, which the tests read from the subscriber count. A reset
 * takes the dispatcher away, so timers played earlier fall idle and have to be played again on the
 * next one.
 */
#include "core/update/mono_updator.h"
#include "core/update/timer.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Core;
using Engine::World;

namespace {

class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetStderr(false);
    // Only errors are kept. The text arrives as a view, so it is copied into a string here.
    errorSink = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
      if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
    Restart();
  }
  // A fresh world with a dispatcher.
  void Restart() {
    // The reset ends the previous dispatcher, so updator is assigned anew. The looped tests expect
    // frame numbers counted from this point.
    World::Get().Reset();
    updator = World::Get().CreateObject("MonoUpdator")->AddComponent<MonoUpdator>();
  }
  void TearDown() override {
    // The sink captured the fixture, so it has to go before the fixture does.
    Engine::Log::RemoveSink(errorSink);
    Engine::Log::SetStderr(true);
    World::Get().Reset();
  }
  static void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) World::Get().RunFrame(dt);
  }

  MonoUpdator* updator = nullptr;
  std::vector<std::string> errors;
  int errorSink = 0;
};

// What a timer reported, frame by frame.
struct Trace {
  std::vector<float> updates;
  std::vector<int> completedInFrame;
  void Listen(Timer& timer) {
    // The listeners hold the address of this Trace: it must stay in place and exist for as long as
    // the timer can tick.
    timer.OnUpdate([this](float left) { updates.push_back(left); }).OnComplete([this] {
      completedInFrame.push_back(Engine::Time::frameCount);
    });
  }
};

}  // namespace

TEST_F(UpdateTest, ATimerCountsDownByTheFrameTimeAndCompletesOnce) {
  struct Case {
    float start;
    std::vector<float> updates;
    int completedInFrame;
  };
  // The time left is not clamped. From 1.0 the fourth frame reaches 0.0 and completes; from 0.0 or
  // -1.0 the first frame still ticks, reports -0.25 or -1.25 and completes at once. These values
  // are exact in binary, so comparing floats for equality works.
  for (const Case& c : {Case{1.0f, {0.75f, 0.5f, 0.25f, 0.0f}, 4}, Case{0.0f, {-0.25f}, 1},
                        Case{-1.0f, {-1.25f}, 1}}) {
    Restart();
    Trace trace;
    Timer timer(c.start);
    trace.Listen(timer);
    EXPECT_TRUE(timer.IsPlayed());
    // Eight frames are twice what the longest case needs, so a second completion would show up.
    Frames(8, 0.25f);
    EXPECT_EQ(trace.updates, c.updates) << "start " << c.start;
    EXPECT_EQ(trace.completedInFrame, std::vector<int>{c.completedInFrame}) << "start " << c.start;
    EXPECT_FALSE(timer.IsPlayed());
    EXPECT_EQ(updator->OnUpdate.Count(), 0u) << "a finished timer leaves the dispatcher";
  }
}

TEST_F(UpdateTest, ATimerRunsOnScaledTime) {
  struct Case {
    float timeScale;
    int framesToComplete;  // -1: never
  };
  // At scale 0.5 a frame of 0.25 s takes off 0.125, so 1.0 lasts 8 frames.
  for (Case c : {Case{1.0f, 4}, Case{0.5f, 8}, Case{0.0f, -1}}) {
    Restart();
    Engine::Time::timeScale = c.timeScale;
    Trace trace;
    Timer timer(1.0f);
    trace.Listen(timer);
    Frames(12, 0.25f);
    if (c.framesToComplete < 0) {
      EXPECT_TRUE(trace.completedInFrame.empty());
      EXPECT_EQ(timer.Time, 1.0f) << "a paused game does not advance the timer";
      EXPECT_EQ(trace.updates.size(), 12u) << "but it is still told each frame";
    } else {
      EXPECT_EQ(trace.completedInFrame, std::vector<int>{c.framesToComplete}) << "scale " << c.timeScale;
    }
  }
}

TEST_F(UpdateTest, PlayingARunningTimerOnlyResetsTheTimeLeft) {
  Trace trace;
  Timer timer(6.0f);
  trace.Listen(timer);
  Frames(4, 0.25f);
  ASSERT_EQ(timer.Time, 5.0f);
  // 6.0 less four frames of 0.25 is 5.0. Playing again replaces that with 2.0 and adds no second
  // subscription, which would tick the timer twice a frame. 2.0 lasts 8 more frames, so it
  // completes in frame 12.
  timer.PlayTimer(2.0f);
  EXPECT_EQ(updator->OnUpdate.Count(), 1u);
  EXPECT_EQ(timer.Time, 2.0f);
  Frames(7, 0.25f);
  EXPECT_TRUE(trace.completedInFrame.empty());
  Frames(1, 0.25f);
  EXPECT_EQ(trace.completedInFrame, std::vector<int>{12});
}

TEST_F(UpdateTest, StoppingIdlesTheTimerWithoutCompletingIt) {
  Trace trace;
  Timer timer;
  trace.Listen(timer);
  timer.StopTimer();  // idle: nothing happens
  EXPECT_FALSE(timer.IsPlayed());
  EXPECT_EQ(updator->OnUpdate.Count(), 0u);

  // One frame leaves 0.25. Without the stop the timer would complete in the next frame, well
  // within the four that follow.
  timer.PlayTimer(0.5f);
  Frames(1, 0.25f);
  timer.StopTimer();
  Frames(4, 0.25f);
  EXPECT_EQ(trace.updates, std::vector<float>{0.25f});
  EXPECT_TRUE(trace.completedInFrame.empty());
  EXPECT_EQ(updator->OnUpdate.Count(), 0u);

  timer.PlayTimer(0.25f);  // played again: the same listeners again
  Frames(1, 0.25f);
  EXPECT_EQ(trace.updates, (std::vector<float>{0.25f, 0.0f}));
  EXPECT_EQ(trace.completedInFrame.size(), 1u);
}

TEST_F(UpdateTest, ARestartFromInsideTheCompletionListenerIsUndoneByTheStop) {
  Timer timer(0.25f);
  int completions = 0;
  timer.OnComplete([&] {
    ++completions;
    // This sets Time to 1.0, but the stop that follows the listener idles the timer again and
    // leaves Time as it is. Had the restart held, a second completion would come in frame 5,
    // within the 8 frames run.
    timer.PlayTimer(1.0f);
  });
  Frames(8, 0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(timer.IsPlayed());
  EXPECT_EQ(timer.Time, 1.0f);
}

TEST_F(UpdateTest, AListenerMayStopOrDestroyTimersDuringTheFrame) {
  // The dispatcher calls this frame's list as it was when the frame began,
  // so the second timer is still on it after the first one stopped or
  // destroyed it: it must neither tick nor complete once it is gone.
  for (bool destroy : {false, true}) {
    Restart();
    // Both timers are due in the same frame, and the first subscribed earlier, so its listener
    // runs before the second timer's turn.
    auto first = std::make_unique<Timer>(0.25f);
    auto second = std::make_unique<Timer>(0.25f);
    Trace trace;
    trace.Listen(*second);
    first->OnComplete([&] {
      if (destroy)
        second.reset();
      else
        second->StopTimer();
    });
    Frames(2, 0.25f);
    EXPECT_TRUE(trace.updates.empty()) << (destroy ? "destroyed" : "stopped");
    EXPECT_TRUE(trace.completedInFrame.empty());
    EXPECT_EQ(updator->OnUpdate.Count(), 0u);
  }
}

TEST_F(UpdateTest, ATimerMayBeDestroyedByItsOwnListener) {
  auto timer = std::make_unique<Timer>(0.5f);
  int later = 0;
  // The first listener destroys the timer in the middle of its own tick, so the tick may neither
  // go on to the second listener nor complete. Three frames reach past the second one, where 0.5 s
  // would have run out.
  timer->OnUpdate([&](float) { timer.reset(); }).OnUpdate([&](float) { ++later; }).OnComplete([&] { ++later; });
  Frames(3, 0.25f);
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(later, 0) << "nothing of the destroyed timer runs after its destruction";
  EXPECT_EQ(updator->OnUpdate.Count(), 0u);
}

TEST_F(UpdateTest, WithoutADispatcherATimerStaysIdleWithAnError) {
  World::Get().Reset();  // no dispatcher
  // Constructing with a duration tries to play at once. With no dispatcher that logs one error and
  // keeps the duration in Time.
  Timer timer(1.0f);
  EXPECT_FALSE(timer.IsPlayed());
  EXPECT_EQ(timer.Time, 1.0f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("MonoUpdator"), std::string::npos);

  // A timer whose dispatcher went away can be played on the next one.
  Restart();
  Timer survivor(1.0f);
  Restart();
  EXPECT_FALSE(survivor.IsPlayed());
  Trace trace;
  trace.Listen(survivor);
  survivor.PlayTimer(0.25f);
  Frames(1, 0.25f);
  EXPECT_EQ(trace.completedInFrame.size(), 1u);
}

TEST_F(UpdateTest, SubscribersRunInOrderOnTheListTakenWhenTheDispatchBegan) {
  std::vector<std::string> calls;
  // Declared before the callbacks, which capture them by reference and read them only during the
  // dispatch, when both hold their final values.
  Engine::Subscription self = 0, third = 0;
  updator->OnUpdate.Subscribe([&] { calls.push_back("first"); });
  self = updator->OnUpdate.Subscribe([&] {
    calls.push_back("self");
    // Removals and additions count from the next dispatch: "third" still runs in this frame and
    // "added" waits for the next. Since "self" is gone by then, it adds no second copy.
    updator->OnUpdate.Unsubscribe(self);
    updator->OnUpdate.Unsubscribe(third);
    updator->OnUpdate.Subscribe([&] { calls.push_back("added"); });
  });
  third = updator->OnUpdate.Subscribe([&] { calls.push_back("third"); });
  Frames(1, 0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "third"}));
  calls.clear();
  Frames(1, 0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(UpdateTest, LateAndFixedCallsFollowTheFrame) {
  std::vector<std::string> calls;
  updator->OnUpdate.Subscribe([&] { calls.push_back("update"); });
  updator->OnLateUpdate.Subscribe([&] { calls.push_back("late"); });
  updator->OnFixedUpdate.Subscribe([&] { calls.push_back("fixed"); });
  Frames(1, 0.02f);  // the dispatcher starts after this frame's physics step
  calls.clear();
  Frames(1, 0.04f);  // two physics steps of 0.02 s
  EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "fixed", "update", "late"}));
}

TEST_F(UpdateTest, ASecondDispatcherRemovesItsObjectAndTheFirstStays) {
  Frames(1, 0.25f);
  // The Ref turns false once the object is destroyed, where a plain pointer would dangle.
  Engine::Ref<Engine::GameObject> second(World::Get().CreateObject("MonoUpdator"));
  second->AddComponent<MonoUpdator>();
  EXPECT_EQ(MonoUpdator::Instance(), updator);
  EXPECT_TRUE(second) << "removed at the end of the frame";
  Frames(1, 0.25f);
  EXPECT_FALSE(second);
  EXPECT_EQ(MonoUpdator::Instance(), updator);
  EXPECT_EQ(updator->gameObject()->scene(), Engine::kPersistentScene) << "kept across scene loads";
}

namespace {
Engine::Routine CountFrames(int* frames) {
  for (;;) {
    // Counting before the first suspension makes the start itself count: one, then three frames,
    // gives 4.
    ++*frames;
    co_await Engine::WaitForNextFrame();
  }
}
}  // namespace

TEST_F(UpdateTest, RoutinesOfPlainObjectsRunOnTheDispatcher) {
  int frames = 0;
  Engine::RoutineHandle handle = MonoUpdator::StartRoutine(CountFrames(&frames));
  ASSERT_NE(handle, 0u);
  Frames(3, 0.25f);
  EXPECT_EQ(frames, 4) << "runs at once, then once a frame";
  MonoUpdator::StopRoutine(handle);
  Frames(3, 0.25f);
  EXPECT_EQ(frames, 4);

  World::Get().Reset();
  // A handle of 0 means that no routine was started.
  EXPECT_EQ(MonoUpdator::StartRoutine(CountFrames(&frames)), 0u);
  EXPECT_EQ(errors.size(), 1u);
}
