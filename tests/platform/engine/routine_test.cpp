/*
 * Runs coroutines on a Host behaviour through World::RunFrame and checks the frame in which each
 * wait lets them go on, then checks how Event calls and drops its handlers. Routine steps go into
 * a Log with Time::frameCount, so a test reads back both order and timing. A routine starts inside
 * StartCoroutine and is resumed by later frames. The world is reset around each routine test, so
 * frame numbers count from zero.
 */
#include "platform/engine/event.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {
class Host : public Behaviour {
  TW_REFLECT(Host, Behaviour)
};

struct Log {
  std::vector<std::pair<std::string, int>> entries;  // (step, frame)
  void Add(std::string step) { entries.emplace_back(std::move(step), Time::frameCount); }
};

// The log is kept by reference across the wait, so it must outlive the routine's last resumption.
Routine WaitSeconds(Log& log, double seconds) {
  log.Add("begin");
  co_await WaitForSeconds(seconds);
  log.Add("after");
}

Routine Child(Log& log) {
  log.Add("child");
  co_await WaitForNextFrame();
  log.Add("child done");
}

// Awaiting Child runs it as part of this routine: Parent goes on in the very frame in which Child
// ends, with no extra frame between them.
Routine Parent(Log& log) {
  co_await Child(log);
  log.Add("parent");
  co_await WaitForEndOfFrame();
  log.Add("end of frame");
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    host = World::Get().CreateObject("Host")->AddComponent<Host>();
  }
  void TearDown() override { World::Get().Reset(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().RunFrame(1.0f / 60.0f);
  }
  Host* host = nullptr;
};
}  // namespace

TEST_F(RoutineTest, WaitForSecondsFollowsTheTimeScale) {
  struct Case {
    float scale;
    int resumeFrame;  // frame on which one second of scaled time has passed
  };
  // Each frame adds scale / 60 seconds, so one second takes 60 frames at scale 1 and 120 at scale
  // 0.5.
  for (Case c : {Case{1.0f, 60}, Case{0.5f, 120}}) {
    World::Get().Reset();
    host = World::Get().CreateObject("Host")->AddComponent<Host>();
    Time::timeScale = c.scale;
    Log log;
    host->StartCoroutine(WaitSeconds(log, 1.0));
    Frames(c.resumeFrame - 1);
    EXPECT_EQ(log.entries.size(), 1u) << "scale " << c.scale;
    Frames(1);
    ASSERT_EQ(log.entries.size(), 2u) << "scale " << c.scale;
    EXPECT_EQ(log.entries[1].second, c.resumeFrame);
  }
}

TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroAndRealtimeWaitsDoNot) {
  Time::timeScale = 0.0f;
  Log scaled, real;
  host->StartCoroutine(WaitSeconds(scaled, 0.1));
  // The log is a parameter and not a capture, because the lambda object is a temporary that is
  // gone before the routine resumes, while parameters live in the coroutine frame.
  host->StartCoroutine([](Log& log) -> Routine {
    co_await WaitForSecondsRealtime(0.1);
    log.Add("real");
  }(real));
  Frames(600);
  EXPECT_EQ(scaled.entries.size(), 1u);
  ASSERT_EQ(real.entries.size(), 1u);
  // At 1/60 s a frame, 0.1 s of real time is up in frame 6.
  EXPECT_EQ(real.entries[0].second, 6);
}

TEST_F(RoutineTest, NestedRoutinesAndEndOfFrame) {
  Log log;
  host->StartCoroutine(Parent(log));
  EXPECT_EQ(log.entries.size(), 1u) << "runs at once up to its first wait";
  Frames(1);
  std::vector<std::pair<std::string, int>> expected{{"child", 0}, {"child done", 1}, {"parent", 1},
                                                    {"end of frame", 1}};
  EXPECT_EQ(log.entries, expected);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
  Log log;
  RoutineHandle h = host->StartCoroutine(WaitSeconds(log, 0.05));
  EXPECT_TRUE(Routines::IsRunning(h));
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(Routines::IsRunning(h));
  host->gameObject()->SetActive(true);
  host->StartCoroutine(WaitSeconds(log, 0.05));
  World::Get().Destroy(host->gameObject());
  // Ten frames are far more than the three that 0.05 s takes, so a routine still alive would have
  // logged "after".
  Frames(10);
  EXPECT_EQ(Routines::RunningCount(), 0);
  EXPECT_EQ(log.entries.size(), 2u) << "neither routine got past its wait";
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  int checks = 0;
  bool ready = false;
  Log log;
  host->StartCoroutine([](int& checks, bool& ready, Log& log) -> Routine {
    co_await WaitUntil([&] {
      ++checks;
      return ready;
    });
    log.Add("ready");
  }(checks, ready, log));
  Frames(3);
  // The condition is not tested at the start, only once in each of the three frames; turned true
  // after them, it is seen in frame 4.
  EXPECT_EQ(checks, 3);
  ready = true;
  Frames(1);
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].second, 4);
}

// Frames and states of ended routines are handed to new ones: a routine
// started while others wait, or after they ended, keeps its own locals and
// resumes at its own wait.
TEST_F(RoutineTest, RoutinesStartedAsOthersEndKeepTheirOwnLocalsAndWaits) {
  std::vector<std::string> got;
  auto tagged = [](std::vector<std::string>& got, std::string tag, int frames) -> Routine {
    const std::string mine = tag;  // a local of the frame
    for (int i = 0; i < frames; ++i) co_await WaitForNextFrame();
    got.push_back(mine + "@" + std::to_string(Time::frameCount));
  };
  const int start = Time::frameCount;
  host->StartCoroutine(tagged(got, "a", 1));
  host->StartCoroutine(tagged(got, "b", 3));
  // Counted from start, c begins at frame 2 and waits 1, d waits 2, so they end at 3 and 4; b,
  // begun at 0 with 3 waits, also ends at 3 and logs before c.
  Frames(2);  // a has ended
  host->StartCoroutine(tagged(got, "c", 1));
  host->StartCoroutine(tagged(got, "d", 2));
  Frames(3);
  auto at = [start](const char* tag, int frame) { return tag + std::string("@") + std::to_string(start + frame); };
  EXPECT_EQ(got, (std::vector<std::string>{at("a", 1), at("b", 3), at("c", 3), at("d", 4)}));
  EXPECT_EQ(Routines::RunningCount(), 0);
}

// Entries of unsubscribed handlers are reused by later subscribers; the
// handler that left must hold nothing and never run again.
TEST(Event, ASubscriberAfterOthersLeftRunsAloneAndTheLeaversHoldNothing) {
  Event<> e;
  auto held = std::make_shared<int>(0);
  std::vector<std::string> got;
  // The capture raises the count to 2; only dropping the closure itself, not just marking its
  // entry free, brings it back to 1.
  Subscription gone = e.Subscribe([&got, held] { got.push_back("gone"); });
  e.Unsubscribe(gone);
  EXPECT_EQ(held.use_count(), 1) << "the handler went with its subscription";
  for (int round = 0; round < 3; ++round) {
    Subscription now = e.Subscribe([&got, round] { got.push_back("now " + std::to_string(round)); });
    EXPECT_NE(now, gone);
    e.Invoke();
    e.Unsubscribe(now);
    e.Unsubscribe(gone);  // an old id removes nothing
  }
  e.Invoke();
  EXPECT_EQ(got, (std::vector<std::string>{"now 0", "now 1", "now 2"}));
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, CallsInOrderOnASnapshot) {
  Event<int> e;
  std::vector<std::string> got;
  Subscription second = 0;
  // Both ids are captured by reference, since neither has its final value when this handler is
  // made; they are set by the time Invoke runs.
  Subscription first = e.Subscribe([&](int v) {
    got.push_back("first " + std::to_string(v));
    e.Unsubscribe(first);   // itself
    e.Unsubscribe(second);  // a later one: still called this time
    e.Subscribe([&](int) { got.push_back("added"); });
  });
  second = e.Subscribe([&](int v) { got.push_back("second " + std::to_string(v)); });
  e.Invoke(1);
  EXPECT_EQ(got, (std::vector<std::string>{"first 1", "second 1"}));
  got.clear();
  e.Invoke(2);
  EXPECT_EQ(got, (std::vector<std::string>{"added"}));
  EXPECT_EQ(e.Count(), 1u);
}
