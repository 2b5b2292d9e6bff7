/*
 * Exercises the life of a tween from start to kill: timing, delays, loops, update types, callbacks
 * and control through handles, targets and ids. Most tests animate a Value, advance it with
 * Frames, then compare the value and the callback counters with figures worked out from the
 * elapsed time. Tweens live in state shared by the whole library, so loops that leave some running
 * call KillAll before the next case. Linear ease is used where the value should equal the fraction
 * of time played.
 */
#include "tests/platform/tween/tween_fixture.h"

#include <cmath>
#include <limits>

namespace {
using Tween::Ease;
using Tween::LoopType;
using Tween::UpdateType;

class TweenPlayback : public TweenTest {};

struct DurationCase {
  float duration;
  float dt;
  int lastFrame;
};

// Steps such as 1/60 are not exact in float, so their sum may fall slightly beside the duration;
// the tween must still end on the listed frame, neither one early nor one late.
TEST_F(TweenPlayback, EndsOnTheRightFrameWithTheExactEndValue) {
  const DurationCase cases[] = {
      {1.0f, 1.0f / 60.0f, 60}, {1.0f, 0.02f, 50}, {0.5f, 1.0f / 30.0f, 15}, {2.0f, 0.1f, 20}, {0.0f, 0.1f, 1},
  };
  for (const DurationCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " s at dt " << c.dt);
    Value x;
    int completes = 0;
    Tween::Handle h = x.To(0.3f, c.duration).OnComplete([&] { ++completes; });
    // For the zero duration this runs no frames: the tween is still active and x is still 0 until
    // its first update completes it.
    Frames(c.lastFrame - 1, c.dt);
    EXPECT_TRUE(h.IsActive());
    EXPECT_NE(x.v, 0.3f);
    Frames(1, c.dt);
    EXPECT_EQ(x.v, 0.3f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
  }
}

// Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
TEST_F(TweenPlayback, DefaultEaseIsOutQuad) {
  Value x;
  x.To(1.0f, 1.0f);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(x.v, 0.75f);
}

struct DelayCase {
  float delay;
  float duration;
  float dt;
  int startFrame;
  int completeFrame;
};

// In the last case the third frame reaches 0.3 s, 0.05 s past the delay, and playing that leftover
// lets the tween end at 0.5 s, on frame 5. Dropping it would push the end to a later frame.
TEST_F(TweenPlayback, DelayHoldsTheStartAndShiftsTheEnd) {
  const DelayCase cases[] = {
      {0.0f, 1.0f, 1.0f / 60.0f, 1, 60},
      {0.5f, 1.0f, 1.0f / 60.0f, 30, 90},
      {0.25f, 0.25f, 0.1f, 3, 5},  // the delay's leftover 0.05 s already plays
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay);
    Value x{5.0f};
    int frame = 0, startFrame = 0, completeFrame = 0;
    x.To(10.0f, c.duration)
        .SetDelay(c.delay)
        .OnStart([&] { startFrame = frame; })
        .OnComplete([&] { completeFrame = frame; });
    // The frame limit keeps a tween that does not complete from hanging the test. The counter is
    // raised before the update so that the callbacks record the frame they run in.
    while (completeFrame == 0 && frame < 1000) {
      ++frame;
      Frames(1, c.dt);
      if (startFrame == 0) {
        EXPECT_EQ(x.v, 5.0f);
      }
    }
    EXPECT_EQ(startFrame, c.startFrame);
    EXPECT_EQ(completeFrame, c.completeFrame);
  }
}

TEST_F(TweenPlayback, DelayedCallFiresOnceAfterItsSeconds) {
  int calls = 0;
  Tween::DelayedCall(0.5f, [&] { ++calls; });
  Frames(29, 1.0f / 60.0f);
  EXPECT_EQ(calls, 0);
  Frames(1, 1.0f / 60.0f);
  EXPECT_EQ(calls, 1);
  // A further second shows that the call does not repeat and has left nothing playing.
  Frames(60, 1.0f / 60.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tween::TotalPlaying(), 0);
}

TEST_F(TweenPlayback, DelayedCallRepeatsWithLoops) {
  int calls = 0;
  Tween::Handle h = Tween::DelayedCall(0.25f, [&] { ++calls; }).SetLoops(-1);
  // Ten frames make 1.25 s, which is five periods of 0.25 s; with -1 loops the call is still
  // playing afterwards.
  Frames(10, 0.125f);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(h.IsPlaying());
}

struct LoopCase {
  LoopType type;
  int loops;
  int frames;  // of 0.25 s on a 1 s linear tween from 0 to 1
  float value;
  int stepCompletes;
  int completes;
};

// Five frames are 1.25 s, a quarter into the second loop: Restart gives 0.25, Yoyo is on its way
// back at 0.75, and Incremental continues from the first loop's end at 1.25. The last loop counts
// as a step too, so three finished loops give three steps and one completion. Endless loops report
// steps but no completion.
TEST_F(TweenPlayback, LoopsOfEachKind) {
  const LoopCase cases[] = {
      {LoopType::Restart, 3, 5, 0.25f, 1, 0},      {LoopType::Restart, 3, 12, 1.0f, 3, 1},
      {LoopType::Yoyo, 2, 5, 0.75f, 1, 0},         {LoopType::Yoyo, 2, 8, 0.0f, 2, 1},
      {LoopType::Yoyo, 3, 12, 1.0f, 3, 1},         {LoopType::Incremental, 3, 5, 1.25f, 1, 0},
      {LoopType::Incremental, 3, 12, 3.0f, 3, 1},  {LoopType::Restart, -1, 10, 0.5f, 2, 0},
      {LoopType::Incremental, -1, 18, 4.5f, 4, 0},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " loops " << c.loops << " frames " << c.frames);
    // Unfinished cases leave a tween that writes to the previous iteration's Value, so it has to
    // go before any more frames run.
    Tween::KillAll();
    Value x;
    int steps = 0, completes = 0;
    x.To(1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Frames(c.frames, 0.25f);
    EXPECT_FLOAT_EQ(x.v, c.value);
    EXPECT_EQ(steps, c.stepCompletes);
    EXPECT_EQ(completes, c.completes);
  }
}

TEST_F(TweenPlayback, OneBigStepPassesEveryLoop) {
  Value x;
  int steps = 0;
  x.To(1.0f, 0.1f).SetLoops(5).OnStepComplete([&] { ++steps; });
  // Ten seconds is far more than the five loops need: each one still reports its step, and the
  // surplus time adds none.
  Frames(1, 10.0f);
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(x.v, 1.0f);
}

TEST_F(TweenPlayback, IndependentTweenRunsWhileTheTimeScaleIsZero) {
  Value scaled, independent;
  scaled.To(1.0f, 1.0f);
  independent.To(1.0f, 1.0f).SetUpdate(true);
  // The frame loop passes a zero scaled delta while the game is frozen.
  for (int i = 0; i < 60; ++i) Tween::Update(UpdateType::Normal, 0.0f, 1.0f / 60.0f);
  EXPECT_EQ(independent.v, 1.0f);
  EXPECT_EQ(scaled.v, 0.0f);
  // The scaled tween got no time, yet it still counts as playing; the independent one has
  // completed and is gone.
  EXPECT_EQ(Tween::TotalPlaying(), 1);
}

// All nine pairings are tried: two frames of 0.25 s reach 0.5 only where the driven pass matches
// the tween's type.
TEST_F(TweenPlayback, EachUpdateTypeDrivesOnlyItsTweens) {
  const UpdateType types[] = {UpdateType::Normal, UpdateType::Late, UpdateType::Fixed};
  for (UpdateType tweenType : types) {
    for (UpdateType driven : types) {
      SCOPED_TRACE(testing::Message() << "tween " << int(tweenType) << " driven " << int(driven));
      Tween::KillAll();
      Value x;
      x.To(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(tweenType);
      Frames(2, 0.25f, driven);
      EXPECT_FLOAT_EQ(x.v, tweenType == driven ? 0.5f : 0.0f);
    }
  }
}

TEST_F(TweenPlayback, ChangingTheUpdateTypeOfARunningTweenMovesIt) {
  Value x;
  Tween::Handle h = x.To(1.0f, 1.0f).SetEase(Ease::Linear);
  Frames(1, 0.25f);
  // The move takes effect in the next Normal pass, which does not advance the tween, so x stays at
  // 0.25 until a Late pass runs.
  h.SetUpdate(UpdateType::Late);
  Frames(1, 0.25f);  // the Normal pass hands it over
  EXPECT_FLOAT_EQ(x.v, 0.25f);
  Frames(1, 0.25f, UpdateType::Late);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
}

struct KillCase {
  bool complete;
  float value;
  int completes;
};

// Both tweens of the owner are ended and counted, and OnKill fires with or without completion.
// Completing first moves a from 0.25 to its end and fires OnComplete once; a plain kill leaves it
// where it was.
TEST_F(TweenPlayback, KillByTarget) {
  const KillCase cases[] = {{false, 0.25f, 0}, {true, 1.0f, 1}};
  for (const KillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "complete " << c.complete);
    Tween::KillAll();
    // Only the addresses of these ints matter, as tags that group tweens.
    int owner = 0, other = 0;
    Value a, b, untouched;
    int completes = 0, kills = 0;
    a.To(1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(&owner).OnComplete([&] { ++completes; }).OnKill([&] {
      ++kills;
    });
    b.To(1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(&owner).SetLoops(-1).OnKill([&] { ++kills; });
    Tween::Handle keep = untouched.To(1.0f, 1.0f).SetTarget(&other);
    Frames(1, 0.25f);
    EXPECT_TRUE(Tween::IsTweening(&owner));
    EXPECT_EQ(Tween::Kill(&owner, c.complete), 2);
    EXPECT_FLOAT_EQ(a.v, c.value);
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(kills, 2);
    EXPECT_FALSE(Tween::IsTweening(&owner));
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(Tween::TotalPlaying(), 1);
  }
}

TEST_F(TweenPlayback, PauseAndPlayByTarget) {
  int owner = 0;
  Value x;
  x.To(1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(&owner);
  Frames(1, 0.25f);
  EXPECT_EQ(Tween::Pause(&owner), 1);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(x.v, 0.25f);
  // A paused tween still counts as tweening its target, and the two paused frames add nothing to
  // its time.
  EXPECT_TRUE(Tween::IsTweening(&owner));
  EXPECT_EQ(Tween::Play(&owner), 1);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
  EXPECT_EQ(Tween::Kill(nullptr), 0);
}

TEST_F(TweenPlayback, KillById) {
  Value a, b;
  Tween::Handle tagged = a.To(1.0f, 1.0f).SetId(3);
  Tween::Handle other = b.To(1.0f, 1.0f);
  // The result counts the tweens killed, so the one without an id is neither touched nor counted.
  EXPECT_EQ(Tween::KillById(3), 1);
  EXPECT_FALSE(tagged.IsActive());
  EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenPlayback, HandleOfAnEndedTweenIsInertEvenWhenItsSlotIsReused) {
  Value x, y;
  Tween::Handle ended = x.To(1.0f, 0.5f);
  Frames(30, 1.0f / 60.0f);
  ASSERT_FALSE(ended.IsActive());
  // The new tween may take over the ended one's storage. Had any of the stale calls below reached
  // it, it would no longer be playing or would miss 0.5 after half a second.
  Tween::Handle fresh = y.To(1.0f, 1.0f).SetEase(Ease::Linear);
  ended.Kill();
  ended.Pause();
  ended.Complete();
  ended.Goto(0.0f);
  ended.SetLoops(3);
  EXPECT_FALSE(ended.IsPlaying());
  // Queries through a stale handle give zero instead of the new tween's times.
  EXPECT_EQ(ended.Elapsed(), 0.0f);
  EXPECT_EQ(ended.Duration(), 0.0f);
  Frames(30, 1.0f / 60.0f);
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_NEAR(y.v, 0.5f, 1e-5f);
  EXPECT_FALSE(Tween::Handle().IsActive());
}

TEST_F(TweenPlayback, CallbackKillsAnotherTweenAndItselfDuringUpdate) {
  Value a, b, c;
  int aCompletes = 0, aKills = 0, bUpdates = 0;
  // Declared before the callbacks, which capture them by reference and read them only when an
  // update runs, after ha and hb have been assigned.
  Tween::Handle ha, hb, hc;
  ha = a.To(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aCompletes; }).OnKill([&] { ++aKills; });
  ha.OnUpdate([&] {
    // The first frame brings a to 0.25 and returns here; the second reaches 0.5 and goes on to the
    // kills.
    if (a.v < 0.5f) return;
    hb.Kill();
    ha.Kill();
    hc = c.To(1.0f, 1.0f).SetEase(Ease::Linear);
  });
  hb = b.To(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++bUpdates; });
  Frames(2, 0.25f);
  // b came after a in this update and was killed before its turn.
  EXPECT_EQ(bUpdates, 1);
  EXPECT_FALSE(ha.IsActive());
  EXPECT_FALSE(hb.IsActive());
  EXPECT_EQ(aCompletes, 0);
  EXPECT_EQ(aKills, 1);
  // A tween made inside the update starts on the next one.
  EXPECT_TRUE(hc.IsActive());
  // Had the new tween joined the running update, c would already be at 0.25.
  EXPECT_EQ(c.v, 0.0f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(c.v, 0.25f);
  EXPECT_FLOAT_EQ(a.v, 0.5f);
  EXPECT_FLOAT_EQ(b.v, 0.25f);
}

TEST_F(TweenPlayback, CallbackCompletingItsOwnTweenCompletesOnce) {
  Value x;
  int completes = 0, updates = 0;
  Tween::Handle h;
  h = x.To(1.0f, 1.0f).OnComplete([&] { ++completes; }).OnUpdate([&] {
    ++updates;
    // Completing from inside the update ends the tween at once: the update in progress must not
    // complete it again, and the two remaining frames must not call back.
    h.Complete();
  });
  Frames(3, 0.1f);
  EXPECT_EQ(x.v, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenPlayback, CallbacksFireInOrderWithinAnUpdate) {
  std::vector<std::string> log;
  Value x;
  x.To(1.0f, 0.1f)
      .SetLoops(2)
      .OnStart([&] { log.push_back("start"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  // One step covers both 0.1 s loops, so both steps are reported before a single update, and
  // completion comes before the kill.
  Frames(1, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "step", "update", "complete", "kill"}));
}

TEST_F(TweenPlayback, GotoRendersAndPausesUntilPlay) {
  Value x;
  int completes = 0;
  Tween::Handle h = x.To(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  // Goto writes the value immediately and leaves the tween paused, so the next two frames keep it
  // at 0.75 s until Play lets the last 0.25 s run.
  h.Goto(0.75f);
  EXPECT_FLOAT_EQ(x.v, 0.75f);
  EXPECT_FALSE(h.IsPlaying());
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.75f);
  h.Play();
  Frames(1, 0.25f);
  EXPECT_EQ(x.v, 1.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenPlayback, GotoToTheEndCompletesOnTheNextPlayingUpdate) {
  Value x;
  int completes = 0;
  Tween::Handle h = x.To(1.0f, 1.0f).OnComplete([&] { ++completes; });
  // The second argument keeps the tween playing. Goto itself only renders the end value;
  // completion waits for the next update.
  h.Goto(1.0f, true);
  EXPECT_EQ(x.v, 1.0f);
  EXPECT_EQ(completes, 0);
  Frames(1, 0.1f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenPlayback, CompleteOnAnEndlessLoopEndsTheCurrentLoop) {
  Value x;
  Tween::Handle h = x.To(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  // 1.25 s is inside the second loop, which runs from 1 to 2, so Complete finishes at 2 although
  // the loops are endless.
  Frames(5, 0.25f);
  h.Complete();
  EXPECT_EQ(x.v, 2.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenPlayback, WithoutAutoKillACompletedTweenRestarts) {
  Value x;
  int starts = 0;
  Tween::Handle h = x.To(1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).SetDelay(0.25f).OnStart([&] {
    ++starts;
  });
  // Delay and duration take 0.75 s, so the tween is finished by the fourth frame, and without
  // auto-kill it stays active but not playing.
  Frames(4, 0.25f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(x.v, 1.0f);
  h.Restart();
  EXPECT_EQ(x.v, 0.0f);
  Frames(2, 0.25f);  // the delay plays again
  EXPECT_FLOAT_EQ(x.v, 0.5f);
  // Skipping the delay lets a single frame reach 0.5, where the restart above needed two. OnStart
  // does not fire again on either restart.
  h.Restart(false);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenPlayback, ElapsedAndDuration) {
  Value x;
  Tween::Handle h = x.To(1.0f, 1.0f).SetLoops(3);
  Frames(5, 0.25f);
  // By default finished loops are included, 1.25 s of 3 s; passing false gives the figures for the
  // current loop alone, 0.25 s of 1 s.
  EXPECT_FLOAT_EQ(h.Elapsed(), 1.25f);
  EXPECT_FLOAT_EQ(h.Elapsed(false), 0.25f);
  EXPECT_FLOAT_EQ(h.Duration(), 3.0f);
  EXPECT_FLOAT_EQ(h.Duration(false), 1.0f);
  h.SetLoops(-1);
  EXPECT_EQ(h.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenPlayback, PausedTweenHoldsItsValue) {
  Value x;
  Tween::Handle h = x.To(1.0f, 1.0f).SetEase(Ease::Linear);
  Frames(1, 0.25f);
  h.Pause();
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(x.v, 0.25f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  // Pausing removes a tween from the playing count while its handle stays active.
  EXPECT_EQ(Tween::TotalPlaying(), 0);
}

}  // namespace
