/*
 * Checks the playback clock of AudioSource, the settings it accepts and what it tells the trace
 * and the audio backend. No sound has to be heard: a test plays a half-second clip, steps the
 * world by fixed frames and reads the source, the trace keys gathered in `sounds` or the calls
 * noted by a recording backend. World, log, trace listener and backend are global, so the fixture
 * sets them up and puts them back around each test. The sources borrow the fixture's clip, which
 * has to live while they play.
 */
#include "platform/audio/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "tests/platform/audio/wav_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60;

// Records every call a backend gets, as "played shot" and the like.
class RecordingBackend : public AudioBackend {
 public:
  void Played(AudioSource& s) override { Add("played", s); }
  void Paused(AudioSource& s) override { Add("paused", s); }
  void Stopped(AudioSource& s) override { Add("stopped", s); }
  void Changed(AudioSource& s) override { Add("changed", s); }
  // Counted apart from the calls, as it comes with the frames and would bury the events in the
  // list.
  void Update() override { ++updates; }
  std::vector<std::string> calls;
  int updates = 0;

 private:
  // Builds the text at once, because the source and its object may be destroyed before the test
  // looks at the list.
  void Add(const char* what, AudioSource& s) { calls.push_back(std::string(what) + " " + s.gameObject()->name()); }
};

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Log::SetStderr(false);
    InstallAudio();
    // Keeps just the key of each "sound" event, in the order the sounds began. The listener
    // captures the fixture, so TearDown has to remove it.
    Trace::SetListener([this](std::string_view event, const nlohmann::json& fields) {
      if (event == "sound") sounds.push_back(fields.at("key").get<std::string>());
    });
    std::string error;
    clip = AudioClip::FromWav(WavBytes::Make({1, 8000, 8, 4000}), error);  // half a second
    clip->SetName("shot");
  }
  void TearDown() override {
    Trace::SetListener({});
    // The backends are locals of the tests and are gone by now. They are detached before the world
    // is reset, since a source that is destroyed while playing reports a stop.
    SetAudioBackend(nullptr);
    World::Get().Reset();
    Log::SetStderr(true);
  }
  AudioSource* MakeSource(const char* name = "Gun") {
    auto* source = World::Get().CreateObject(name)->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    return source;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().RunFrame(kFrame);
  }
  // Frames run until the source stopped by itself, or -1 after `limit`.
  static int FramesUntilStopped(const AudioSource* source, int limit = 1000) {
    // Steps first and asks afterwards, so the smallest answer is 1, and a sound that ends during
    // the n-th frame gives n. The limit keeps a source that never stops from hanging the test.
    for (int n = 1; n <= limit; ++n) {
      World::Get().RunFrame(kFrame);
      if (!source->isPlaying()) return n;
    }
    return -1;
  }

  // Owned here and handed to sources as a plain pointer; one test destroys it early to see what a
  // playing source does.
  std::unique_ptr<AudioClip> clip;
  std::vector<std::string> sounds;
};

// A pitch and a time scale, with the number of frames the sound must last.
struct DurationCase {
  const char* name;
  float pitch;
  float timeScale;
  int frames;  // of 1/60 s for the half-second clip
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitchOnRealTime) {
  const DurationCase cases[] = {
      {"pitch 1", 1.0f, 1.0f, 30},
      {"pitch 2 halves the time", 2.0f, 1.0f, 15},
      {"pitch 0.5 doubles it", 0.5f, 1.0f, 60},
      {"slow motion does not slow sound", 1.0f, 0.25f, 30},
      {"time scale 0 does not stop sound", 1.0f, 0.0f, 30},
  };
  // The clip lasts 0.5 s * 60 = 30 frames at pitch 1, and the pitch divides that: 15 at 2, 60 at
  // 0.5. The time scale must not change the count. A finished source also has its clock back at 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World::Get().Reset();
    Time::timeScale = c.timeScale;
    AudioSource* source = MakeSource();
    source->SetPitch(c.pitch);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesUntilStopped(source), c.frames);
    EXPECT_EQ(source->time(), 0.0f);
  }
}

TEST_F(AudioSourceTest, ClockStartsTheFrameAfterPlayWhateverTheHookOrder) {
  // As if another input hook ran before the audio one and played the sound:
  // advancing in the frame of the Play leaves it at the start.
  Frames(3);
  AudioSource* source = MakeSource();
  source->Play();
  // An additional advance within the frame of the Play, which must not count. The next real frame
  // then gives exactly one frame of time, and 29 more complete the usual 30.
  AudioSource::AdvanceAll(kFrame);
  EXPECT_EQ(source->time(), 0.0f);
  Frames(1);
  EXPECT_EQ(source->time(), kFrame);
  EXPECT_EQ(FramesUntilStopped(source), 29);
}

TEST_F(AudioSourceTest, LoopingWrapsAndKeepsPlaying) {
  AudioSource* source = MakeSource();
  source->SetLoop(true);
  source->Play();
  // 45 frames are 0.75 s, which wraps at 0.5 to 0.25. Switching the loop off in mid-play lets the
  // current pass finish: 0.25 s more, or 15 frames.
  Frames(45);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  source->SetLoop(false);
  EXPECT_EQ(FramesUntilStopped(source), 15);
}

TEST_F(AudioSourceTest, PauseHoldsTheClockAndPlayOrUnPauseResume) {
  for (bool viaPlay : {false, true}) {
    SCOPED_TRACE(viaPlay ? "Play" : "UnPause");
    World::Get().Reset();
    // The list belongs to the fixture and outlives the world reset, so the first pass would
    // otherwise add to the second one's count.
    sounds.clear();
    AudioSource* source = MakeSource();
    source->Play();
    Frames(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // A long wait that must not use up the sound: 10 frames before the pause and 20 after it still
    // add up to 30.
    Frames(100);
    EXPECT_NEAR(source->time(), 10 * kFrame, 1e-5f);
    viaPlay ? source->Play() : source->UnPause();
    EXPECT_EQ(FramesUntilStopped(source), 20);
    // A resume through Play is a new sound in the trace; UnPause is not.
    EXPECT_EQ(sounds.size(), viaPlay ? 2u : 1u);
  }
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestarts) {
  AudioSource* source = MakeSource();
  source->Play();
  Frames(20);
  // Unlike a Play after Pause, this one goes back to the start, so the full 30 frames follow.
  source->Play();
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_EQ(FramesUntilStopped(source), 30);
}

TEST_F(AudioSourceTest, TraceShowsTheKeyOrElseTheClipName) {
  // This source gets no key, so the trace falls back to the name SetUp gave the clip.
  AudioSource* plain = MakeSource("Plain");
  AudioSource* keyed = MakeSource("Keyed");
  keyed->SetTraceKey("Core.Sound.Shot");
  plain->Play();
  keyed->Play();
  EXPECT_EQ(sounds, (std::vector<std::string>{"shot", "Core.Sound.Shot"}));
}

TEST_F(AudioSourceTest, RefusesToPlayWithoutClipOrWhileDisabled) {
  AudioSource* noClip = World::Get().CreateObject("Empty")->AddComponent<AudioSource>();
  AudioSource* disabled = MakeSource("Disabled");
  disabled->SetEnabled(false);
  AudioSource* inactive = MakeSource("Inactive");
  inactive->gameObject()->SetActive(false);
  // A refused Play leaves no trace event either, so the trace lists just the sounds that began.
  for (AudioSource* source : {noClip, disabled, inactive}) {
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << source->gameObject()->name();
  }
  EXPECT_TRUE(sounds.empty());
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStops) {
  AudioSource* a = MakeSource("A");
  AudioSource* b = MakeSource("B");
  a->Play();
  b->Play();
  Frames(5);
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  // Stopping this way rewinds the clock, where Pause would have held it at five frames.
  EXPECT_EQ(a->time(), 0.0f);
  EXPECT_TRUE(AudioSource::Playing().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectWakes) {
  for (bool playOnAwake : {true, false}) {
    SCOPED_TRACE(playOnAwake);
    World::Get().Reset();
    GameObject* go = World::Get().CreateObject("Ambience");
    // The object is inactive while the source is added and configured. On an active object the
    // source could wake before it has a clip or the setting under test.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->SetPlayOnAwake(playOnAwake);
    go->SetActive(true);
    EXPECT_EQ(source->isPlaying(), playOnAwake);
  }
}

TEST_F(AudioSourceTest, ALostClipEndsTheSound) {
  AudioSource* source = MakeSource();
  source->Play();
  clip.reset();
  // The source notices the missing clip when the next frame advances it.
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OutOfRangeSettingsReadAsTheirNearestSaneValue) {
  AudioSource* source = MakeSource();
  source->SetVolume(1.5f);
  source->SetPitch(-1.0f);
  source->SetSpatialBlend(2.0f);
  source->SetMinDistance(-3.0f);
  source->SetMaxDistance(-1.0f);
  EXPECT_EQ(source->volume(), 1.0f);
  EXPECT_EQ(source->pitch(), 0.0f);
  EXPECT_EQ(source->spatialBlend(), 1.0f);
  EXPECT_EQ(source->minDistance(), 0.0f);
  EXPECT_EQ(source->maxDistance(), 0.0f);
  AudioListener::SetVolume(-0.5f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // The listener's volume is static and would carry over into later tests, so it is put back to
  // full.
  AudioListener::SetVolume(1.0f);
}

TEST_F(AudioSourceTest, BackendHearsEveryChangeOfASoundingSource) {
  RecordingBackend backend;
  SetAudioBackend(&backend);
  AudioSource* source = MakeSource();
  // Set before Play, so it must not appear in the calls. The mute further down does appear,
  // although the source is paused: a paused sound still counts as one the backend holds.
  source->SetVolume(0.5f);  // silent source: nothing to tell
  source->Play();
  source->SetVolume(0.25f);
  source->Pause();
  source->SetMute(true);
  source->UnPause();
  FramesUntilStopped(source);
  source->Play();
  World::Get().DestroyImmediate(source->gameObject());
  // UnPause shows up as "played", just like a fresh start, and destroying the object of a playing
  // source as "stopped".
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"played Gun", "changed Gun", "paused Gun", "changed Gun",
                                                     "played Gun", "stopped Gun", "played Gun", "stopped Gun"}));
  // One update per frame. The counts agree because the backend was attached before the first frame
  // ran.
  EXPECT_EQ(backend.updates, Time::frameCount);
}

// Destroys the object named `victim` when the first sound ends.
class DestroyingBackend : public RecordingBackend {
 public:
  explicit DestroyingBackend(GameObject* victim) : victim_(victim) {}
  void Stopped(AudioSource& s) override {
    // Recorded before the victim is destroyed, because that destruction calls Stopped again from
    // inside this call and its entry has to come second.
    RecordingBackend::Stopped(s);
    // The reference gives null once the victim is gone, and the comparison keeps the victim's own
    // stop from destroying it a second time.
    if (GameObject* go = victim_.get(); go && go != s.gameObject()) World::Get().DestroyImmediate(go);
  }

 private:
  Ref<GameObject> victim_;
};

TEST_F(AudioSourceTest, ASourceGoneWhileOthersAdvanceIsNotTouched) {
  AudioSource* first = MakeSource("First");
  AudioSource* second = MakeSource("Second");
  DestroyingBackend backend(second->gameObject());
  SetAudioBackend(&backend);
  // Both sounds begin together and would end in the same frame, the 30th. First is advanced first,
  // and its end destroys Second in the middle of that pass, so the loop over the playing sources
  // has to cope with an entry that vanishes. Second must be reported as stopped once.
  first->Play();
  second->Play();
  EXPECT_EQ(FramesUntilStopped(first), 30);
  EXPECT_TRUE(AudioSource::Playing().empty());
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"played First", "played Second", "stopped First",
                                                     "stopped Second"}));
}

TEST_F(AudioSourceTest, InstantiatedSourcesCarryTheirSettingsButNotThePlayback) {
  AudioSource* source = MakeSource();
  source->SetTraceKey("Core.Sound.Step");
  source->SetLoop(true);
  source->Play();
  // The copy points to the same clip; the clip itself is not duplicated.
  auto* copy = Instantiate(source->gameObject())->GetComponent<AudioSource>();
  EXPECT_EQ(copy->clip(), clip.get());
  EXPECT_EQ(copy->traceKey(), "Core.Sound.Step");
  EXPECT_TRUE(copy->loop());
  // The copy woke with playOnAwake set, so it began its own sound.
  EXPECT_EQ(sounds, (std::vector<std::string>{"Core.Sound.Step", "Core.Sound.Step"}));
  EXPECT_EQ(AudioSource::Playing().size(), 2u);
}

}  // namespace
