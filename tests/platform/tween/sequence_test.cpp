/*
 * Builds tween sequences and checks how they place tweens, intervals and callbacks on one timeline
 * and play them through loops, nesting, kills, jumps and easing. A test steps time in frames of
 * 1/16 s through Run, then compares the driven values, or a log of named events and the frame each
 * fired in, with times worked out by hand. The tweens point at locals of the test, so no frame may
 * be stepped once those are gone; the fixture's TearDown kills what is left without stepping.
 */
#include "tests/platform/tween/tween_fixture.h"

namespace {
using Tween::Ease;
using Tween::LoopType;

class TweenSequence : public TweenTest {
 protected:
  // Frames of 1/16 s, exact in binary, so sequence times land on frames.
  static constexpr float kFrame = 1.0f / 16.0f;

  std::vector<std::string> log;
  int frame = 0;

  // The counter goes up before the update, so an event at time t is logged with frame 16 * t, and
  // one at time 0 with frame 1, the first update to reach it.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      Frames(1, kFrame);
    }
  }
  // The name is copied into the callback, but the frame number is read when it fires. The callback
  // keeps a pointer to the fixture, whose members outlive the KillAll in TearDown.
  Tween::Callback Note(const std::string& what) {
    return [this, what] { log.push_back(what + "@" + std::to_string(frame)); };
  }
  Tween::Handle Logged(Value& v, const std::string& name, float end, float duration) {
    return v.To(end, duration).SetEase(Ease::Linear).OnStart(Note(name + " start")).OnComplete(Note(name + " end"));
  }
};

TEST_F(TweenSequence, PlacesAppendJoinInsertPrependIntervalsAndCallbacks) {
  Value a, b, c, p;
  Tween::Sequence s = Tween::NewSequence();
  // Prepend moves what is already placed, so the times in the margin include its 0.5 s shift: c
  // goes in at 0.25 and ends up at 0.75, and the callback at 0.75 moves to 1.25.
  s.Append(Logged(a, "a", 10.0f, 1.0f))        // 0.5 .. 1.5 once p is prepended
      .Join(Logged(b, "b", 1.0f, 0.5f))        // 0.5 .. 1.0
      .AppendInterval(0.5f)                    // ends at 2.0
      .AppendCallback(Note("last"))            // 2.0
      .Insert(0.25f, Logged(c, "c", 1.0f, 0.5f))  // 0.75 .. 1.25
      .InsertCallback(0.75f, Note("middle"))   // 1.25
      .Prepend(Logged(p, "p", 1.0f, 0.5f))     // 0 .. 0.5
      .OnComplete(Note("sequence end"));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Run(16);
  EXPECT_FLOAT_EQ(a.v, 5.0f);
  Run(16);
  // Events that share a frame keep a fixed order: in frame 8 p ends before a and b start, and in
  // frame 20 c ends before the callback placed at that same time. The sequence's own completion
  // comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"p start@1", "p end@8", "a start@8", "b start@8", "c start@12",
                                           "b end@16", "c end@20", "middle@20", "a end@24", "last@32",
                                           "sequence end@32"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, NestedTweenReadsItsStartWhenTheSequenceReachesIt) {
  Value x;
  Tween::NewSequence()
      .Append(x.To(1.0f, 1.0f).SetEase(Ease::Linear))
      .Append(x.To(3.0f, 1.0f).SetEase(Ease::Linear));
  // 1.5 s is halfway through the second tween. It reads x when its turn comes and so runs from 1
  // to 3, giving 2; a start read while building would be 0 and give 1.5.
  Run(24);
  EXPECT_FLOAT_EQ(x.v, 2.0f);
  Run(8);
  EXPECT_EQ(x.v, 3.0f);
}

TEST_F(TweenSequence, NestedDelayMovesTheTweenLater) {
  Value x;
  Tween::Sequence s = Tween::NewSequence().Append(x.To(1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Run(12);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST_F(TweenSequence, PrependIntervalDelaysEverythingAlreadyIn) {
  Value x;
  Tween::NewSequence()
      .Append(x.To(1.0f, 0.5f).SetEase(Ease::Linear).OnStart(Note("x start")))
      .PrependInterval(0.25f)
      .InsertCallback(0.0f, Note("first"));
  Run(8);
  EXPECT_EQ(log, (std::vector<std::string>{"first@1", "x start@4"}));
  EXPECT_FLOAT_EQ(x.v, 0.5f);
}

struct SequenceLoopCase {
  LoopType type;
  int loops;
  float value;   // after all loops of a 1 s move of 0 -> 1 with a callback at 0.5 s
  int callbacks;
  int stepCompletes;
};

TEST_F(TweenSequence, LoopsOfEachKind) {
  // A yoyo's leg back does not fire the callback: two loops go forward and back for one call,
  // three go forward, back and forward for two. A leg back still counts as a completed step.
  const SequenceLoopCase cases[] = {
      {LoopType::Restart, 2, 1.0f, 2, 2},
      {LoopType::Yoyo, 2, 0.0f, 1, 2},
      {LoopType::Yoyo, 3, 1.0f, 2, 3},
      {LoopType::Incremental, 3, 3.0f, 3, 3},
  };
  for (const SequenceLoopCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " loops " << c.loops);
    Tween::KillAll();
    Value x;
    int callbacks = 0, steps = 0;
    Tween::NewSequence()
        .Append(x.To(1.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++callbacks; })
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; });
    Run(16 * c.loops);
    EXPECT_FLOAT_EQ(x.v, c.value);
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_EQ(steps, c.stepCompletes);
  }
}

TEST_F(TweenSequence, RestartLoopFiresCallbacksAtTimeZeroEveryLoop) {
  int calls = 0;
  Tween::NewSequence().AppendCallback([&] { ++calls; }).AppendInterval(0.25f).SetLoops(3);
  Run(12);
  EXPECT_EQ(calls, 3);
}

TEST_F(TweenSequence, YoyoLegBackRendersNestedValuesInReverse) {
  Value x;
  Tween::NewSequence()
      .Append(x.To(1.0f, 0.5f).SetEase(Ease::Linear))
      .Append(x.To(2.0f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Run(16);
  EXPECT_EQ(x.v, 2.0f);
  Run(4);  // a quarter of the way back
  EXPECT_FLOAT_EQ(x.v, 1.5f);
  Run(8);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
  Run(4);
  EXPECT_EQ(x.v, 0.0f);
}

TEST_F(TweenSequence, KillingTheSequenceKillsWhatItOwns) {
  Value x, y;
  int kills = 0;
  Tween::Handle nested = x.To(1.0f, 1.0f).OnKill([&] { ++kills; });
  Tween::Sequence s = Tween::NewSequence().Append(nested).Append(y.To(1.0f, 1.0f)).OnKill([&] { ++kills; });
  Run(4);
  EXPECT_TRUE(nested.IsActive());
  EXPECT_TRUE(nested.IsPlaying());
  s.Kill();
  EXPECT_FALSE(nested.IsActive());
  EXPECT_EQ(kills, 2);
}

TEST_F(TweenSequence, NestedTweensAreControlledOnlyThroughTheirSequence) {
  Value x;
  Tween::Handle nested = x.To(1.0f, 1.0f).SetEase(Ease::Linear);
  Tween::Sequence s = Tween::NewSequence().Append(nested);
  // These three calls must have no effect: the tween stays active, four loops do not stretch the
  // sequence to 4 s, and x still reaches 0.5 after 8 frames.
  nested.Kill();
  nested.Pause();
  nested.SetLoops(4);
  EXPECT_TRUE(nested.IsActive());
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Run(8);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
  s.Pause();
  EXPECT_FALSE(nested.IsPlaying());
}

TEST_F(TweenSequence, OnlyFreshTweensJoinAndOnlyUnstartedSequencesGrow) {
  Value x, y, z;
  Tween::Handle running = x.To(1.0f, 1.0f);
  Run(1);
  Tween::Sequence s = Tween::NewSequence().Append(running);
  EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
  // No frame has passed since s was made, so it still accepts y. The frame stepped next starts it,
  // and from then on it refuses late.
  s.Append(y.To(1.0f, 1.0f));
  Run(1);
  Tween::Handle late = z.To(1.0f, 1.0f);
  s.Append(late);
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // Refused tweens keep playing on their own.
  Run(1);
  EXPECT_GT(z.v, 0.0f);
  EXPECT_GT(x.v, 0.0f);
}

TEST_F(TweenSequence, NestedSequencePlaysInsideItsParent) {
  Value x, y;
  Tween::Sequence inner = Tween::NewSequence()
                              .Append(x.To(1.0f, 0.5f).SetEase(Ease::Linear))
                              .AppendCallback(Note("inner done"))
                              .SetLoops(2);
  Tween::NewSequence().AppendInterval(0.25f).Append(inner).Append(y.To(1.0f, 0.5f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(inner.Duration(), 1.0f);
  // Frame 14 is 0.875 s. Less the interval that is 0.625 s into inner, so 0.125 s into its second
  // loop of 0.5 s: a quarter of x's move.
  Run(14);
  EXPECT_FLOAT_EQ(x.v, 0.25f);  // in the inner sequence's second loop
  Run(6);
  EXPECT_EQ(log, (std::vector<std::string>{"inner done@12", "inner done@20"}));
  EXPECT_FLOAT_EQ(y.v, 0.0f);
  Run(4);
  EXPECT_FLOAT_EQ(y.v, 0.5f);
}

TEST_F(TweenSequence, GotoBackRewindsWhatComesLater) {
  Value x, y;
  Tween::Sequence s = Tween::NewSequence()
                          .Append(x.To(1.0f, 0.5f).SetEase(Ease::Linear))
                          .Append(y.To(1.0f, 0.5f).SetEase(Ease::Linear));
  Run(12);
  EXPECT_FLOAT_EQ(y.v, 0.5f);
  // Going back to 0.25 s crosses y's start at 0.5 s, so y must return to its start value and not
  // stay at 0.5.
  s.Goto(0.25f);
  EXPECT_FLOAT_EQ(x.v, 0.5f);
  EXPECT_EQ(y.v, 0.0f);
  s.Play();
  Run(12);
  EXPECT_EQ(y.v, 1.0f);
}

TEST_F(TweenSequence, EasedSequenceWarpsItsTimeline) {
  Value x;
  Tween::NewSequence().Append(x.To(1.0f, 1.0f).SetEase(Ease::Linear)).SetEase(Ease::OutQuad);
  Run(8);
  // OutQuad maps half the time to 1 - 0.5 * 0.5 = 0.75, and the linear child is shown at that
  // point of the timeline.
  EXPECT_FLOAT_EQ(x.v, 0.75f);
}

}  // namespace

// A sequence built after one ended takes that one's child list: it must start
// empty, so only the new children play and the old ones stay dead.
TEST_F(TweenSequence, ASequenceBuiltAfterOneEndedHoldsOnlyItsOwnChildren) {
  Value a, b, c;
  Tween::Sequence first = Tween::NewSequence();
  first.Append(Logged(a, "a", 1.0f, 0.5f)).Append(Logged(b, "b", 1.0f, 0.5f));
  Run(16);
  ASSERT_FALSE(first.IsActive());
  Tween::Sequence second = Tween::NewSequence();
  second.Append(Logged(c, "c", 2.0f, 0.5f));
  EXPECT_FLOAT_EQ(second.Duration(), 0.5f);
  // Both ended at 1. Clearing them makes a write by a leftover child show up below.
  a.v = b.v = 0;
  Run(8);
  EXPECT_FLOAT_EQ(c.v, 2.0f);
  EXPECT_EQ(a.v, 0.0f);
  EXPECT_EQ(b.v, 0.0f);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"a start@1", "a end@8", "b start@8", "b end@16", "c start@17",
                                           "c end@24"}));
}
