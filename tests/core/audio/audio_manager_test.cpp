/*
 * Drives the sound service through its calls and checks the results on the pooled sources, the
 * groups, the preference store and the recorded trace and log. A play takes a copy from the
 * manager's pool, lists it in its group and returns its stream. The end of the clip, Stop or a
 * stopped group fires OnComplete and sends the copy back to the pool. Time passes only in Frames,
 * a sixtieth of a second a step, so the tests place a clip's end by counting frames.
 */
#include "core/audio/audio_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/prefs/prefs.h"
#include "tests/core/audio/audio_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace Core;
using AudioFixture::AudioTest;
using Engine::World;

namespace {

// The arguments in order: flat rather than positional, volume, loop, pitch, nearest and farthest
// distance, and the object to play on. With no object the source stays under the pool, where
// SourcesOut can count it.
SoundSettings Looping(float volume) { return SoundSettings(true, volume, true, 1, 1, 500, nullptr); }
SoundSettings Once(float volume) { return SoundSettings(true, volume, false, 1, 1, 500, nullptr); }

TEST_F(AudioTest, StartsWithAnEmptyPoolOfSourcesKeptAcrossScenes) {
  AudioManager* manager = CreateManager();
  ASSERT_EQ(AudioManager::Instance(), manager);
  Engine::GameObject* prefab = World::Get().Find(AudioManager::kAudioSourcesPrefab);
  ASSERT_NE(prefab, nullptr);
  EXPECT_NE(prefab->GetComponent<Engine::AudioSource>(), nullptr);
  EXPECT_FALSE(prefab->GetComponent<Engine::AudioSource>()->playOnAwake());
  EXPECT_EQ(prefab->GetComponent<AudioStream>()->AudioSource(), prefab->GetComponent<Engine::AudioSource>());
  Pool* pool = manager->PoolAudioSources();
  EXPECT_EQ(pool->gameObject()->name(), AudioManager::kPoolAudioSources);
  EXPECT_EQ(pool->Prefab(), prefab);
  // The prefab and the pool have to persist along with the manager; if a scene change took them,
  // later plays would have nothing to copy and nowhere to return to.
  for (Engine::GameObject* go : {manager->gameObject(), prefab, pool->gameObject()})
    EXPECT_EQ(go->scene(), Engine::kPersistentScene) << go->name();
  Frames(1);
  // Copies are made on demand: a frame without a play makes none.
  EXPECT_EQ(SourcesMade(*manager), 0);
}

TEST_F(AudioTest, EachPlayTakesAPooledSourceWithItsOwnLinkedAudioSource) {
  AudioManager* manager = CreateManager();
  AudioStream* win = manager->PlaySound(SoundGameplay::Win);
  AudioStream* lose = manager->PlaySound(SoundGameplay::Lose);
  ASSERT_NE(win, lose);
  EXPECT_EQ(win->gameObject()->name(), "Pooled_AudioSourcesPrefab_0");
  // The stream of a copy must refer to the source on its own object. If the prefab's link were
  // carried over as it stands, every stream would drive the same source.
  EXPECT_EQ(win->AudioSource(), win->GetComponent<Engine::AudioSource>());
  EXPECT_EQ(lose->AudioSource(), lose->GetComponent<Engine::AudioSource>());
  EXPECT_EQ(win->PoolableElement()->Pool(), manager->PoolAudioSources());
  EXPECT_EQ(win->AudioSource()->clip()->name(), "SoundGameplay_Win");
  EXPECT_EQ(lose->AudioSource()->clip()->name(), "SoundGameplay_Lose");
  // The trace carries the full text key, while the clip is named after the group and the value
  // only.
  EXPECT_EQ(sounds, (std::vector<std::string>{"Core.SoundGameplay.Win", "Core.SoundGameplay.Lose"}));
}

// The text key joins the enumeration's full name and the value's name, and
// picks the clip the table lists under it.
TEST_F(AudioTest, EveryEnumerationPlaysTheClipOfItsTextKey) {
  AudioManager* manager = CreateManager();
  struct Case {
    AudioStream* stream;
    const char* key;
    const char* clip;
  };
  // A braced list is evaluated in order, so the sounds start from top to bottom and the trace can
  // be compared with the keys collected below. The last row goes through PlayMusic: the key does
  // not depend on the group.
  const Case cases[] = {
      {manager->PlaySound(SoundGameplay::OffCamera), "Core.SoundGameplay.OffCamera", "SoundGameplay_OffCamera"},
      {manager->PlaySound(SoundGameplay::LootKey), "Core.SoundGameplay.LootKey", "SoundGameplay_LootKey"},
      {manager->PlaySound(SoundEnemyCarDestruction::Explosion), "Core.SoundEnemyCarDestruction.Explosion",
       "SoundEnemyCarDestruction_Explosion"},
      {manager->PlaySound(SoundHitWithMainCar::Hit2), "Core.SoundHitWithMainCar.Hit2", "SoundHitWithMainCar_Hit2"},
      {manager->PlaySound(SoundKillEffect::Default), "Core.SoundKillEffect.Default", "SoundKillEffect_Default"},
      {manager->PlayMusic(SoundStartAlert::Scream3), "Core.SoundStartAlert.Scream3", "SoundStartAlert_Scream3"},
  };
  std::vector<std::string> keys;
  for (const Case& c : cases) {
    keys.push_back(c.key);
    EXPECT_EQ(c.stream->AudioSource()->clip()->name(), c.clip);
    EXPECT_EQ(c.stream->AudioSource()->traceKey(), c.key);
    EXPECT_TRUE(c.stream->AudioSource()->isPlaying()) << c.key;
  }
  EXPECT_EQ(sounds, keys);
  // The message is built only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AudioTest, ASoundPlaysAtItsOwnVolumeTimesItsGroupsAndFollowsTheGroupLive) {
  // The expected volume is the group's times the sound's own, before and after the group changes.
  // The second row gives 0.5 * 0.8 = 0.4, then 0.25 * 0.8 = 0.2.
  struct Case {
    SoundType group;
    float groupVolume;
    float volume;
    float expected;
    float changedTo;
    float expectedAfter;
  };
  const Case cases[] = {
      {SoundType::Sound, 0.5f, 0.25f, 0.125f, 1.0f, 0.25f},
      {SoundType::Music, 0.5f, 0.8f, 0.4f, 0.25f, 0.2f},
      {SoundType::Sound, 1.0f, 0.6f, 0.6f, 0.0f, 0.0f},
      {SoundType::Music, 0.2f, 1.0f, 0.2f, 1.7f, 1.0f},  // the group hears the clamped volume
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Engine::EnumName(c.group)) + " " + std::to_string(c.groupVolume));
    World::Get().Reset();
    const SoundType other = c.group == SoundType::Sound ? SoundType::Music : SoundType::Sound;
    auto setGroup = [](SoundType group, float v) {
      group == SoundType::Sound ? AudioManager::SetSoundVolume(v) : AudioManager::SetMusicVolume(v);
    };
    // Set while no manager exists, so the new one has to pick the volumes up from the store. The
    // other group is put at 1 so that its sound is heard at its own volume.
    setGroup(c.group, c.groupVolume);
    setGroup(other, 1.0f);
    AudioManager* manager = CreateManager();
    AudioStream* stream = manager->Play(c.group, SoundGameplay::Alarm, Looping(c.volume));
    AudioStream* bystander = manager->Play(other, SoundGameplay::Radio, Looping(0.5f));
    EXPECT_FLOAT_EQ(stream->AudioSource()->volume(), c.expected);
    Frames(3);
    setGroup(c.group, c.changedTo);
    // No frame runs between the change and this check: the playing source is updated within the
    // setter.
    EXPECT_FLOAT_EQ(stream->AudioSource()->volume(), c.expectedAfter);
    // Dividing by the sound's own volume gives back the group's: 0.2 / 0.8 = 0.25 in the second
    // row, and 1 in the last, where 1.7 was asked for.
    EXPECT_FLOAT_EQ(manager->Group(c.group).GroupVolume(), c.expectedAfter / c.volume);
    EXPECT_FLOAT_EQ(bystander->AudioSource()->volume(), 0.5f);
  }
}

TEST_F(AudioTest, AGroupVolumeSetBeforeAPlayReachesIt) {
  AudioManager* manager = CreateManager();
  // Tells the manager directly instead of going through the static setter. The later play then
  // gets 0.5 * 0.5 = 0.25.
  manager->VolumeChanged(SoundType::Sound, 0.5f);
  AudioStream* stream = manager->PlaySound(SoundGameplay::HitCar, Once(0.5f));
  EXPECT_FLOAT_EQ(stream->AudioSource()->volume(), 0.25f);
}

TEST_F(AudioTest, AOneShotCompletesByItselfOnceAndGoesBackToThePool) {
  AudioManager* manager = CreateManager();
  int completed = 0;
  AudioStream* stream = manager->PlaySound(SoundGameplay::HitGround)->OnComplete([&] { ++completed; });
  Frames(20);  // a third of the half-second clip
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(manager->Group(SoundType::Sound).PlayingAudioStreams(), std::vector<AudioStream*>{stream});
  // Sixty frames in all, a full second, so the half-second clip is over whatever the rounding of
  // the frame times.
  Frames(40);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(stream->gameObject()->activeSelf());
  EXPECT_TRUE(manager->Group(SoundType::Sound).PlayingAudioStreams().empty());
  // A later volume change no longer reaches the idle source.
  const float idleVolume = stream->AudioSource()->volume();
  AudioManager::SetSoundVolume(0.1f);
  EXPECT_FLOAT_EQ(stream->AudioSource()->volume(), idleVolume);
  // An idle stream must not report its completion a second time.
  Frames(60);
  EXPECT_EQ(completed, 1);
  // The same pointer now stands for another sound, so a stream kept after its completion no longer
  // belongs to whoever started it.
  EXPECT_EQ(manager->PlaySound(SoundGameplay::Win), stream);  // reused, not a new copy
  EXPECT_EQ(SourcesMade(*manager), 1);
}

TEST_F(AudioTest, ALoopingAlarmPlaysUntilItsGroupIsStopped) {
  AudioManager* manager = CreateManager();
  bool completed = false;
  AudioStream* alarm = manager->PlaySound(SoundGameplay::Alarm, Looping(0.25f))->OnComplete([&] { completed = true; });
  Frames(300);  // five seconds: ten times the clip
  EXPECT_TRUE(alarm->AudioSource()->isPlaying());
  EXPECT_TRUE(alarm->AudioSource()->loop());
  // Stopping the other group must leave the alarm alone.
  manager->StopPlayingGroup(SoundType::Music);
  Frames(1);
  EXPECT_TRUE(alarm->AudioSource()->isPlaying());
  EXPECT_FALSE(completed);
  manager->StopPlayingGroup(SoundType::Sound);
  // Completion fires inside the stop call; no frame has run since.
  EXPECT_TRUE(completed);
  EXPECT_FALSE(alarm->AudioSource()->isPlaying());
  EXPECT_FALSE(alarm->gameObject()->activeSelf());
  EXPECT_EQ(alarm->transform()->parent(), manager->PoolAudioSources()->transform());
  // Ten rounds of the loop leave one entry: the trace records the start of a play, not its
  // repeats.
  EXPECT_EQ(sounds, std::vector<std::string>{"Core.SoundGameplay.Alarm"});
}

TEST_F(AudioTest, StoppingAGroupOfThreeStopsThemLatestFirstAndReturnsThreeSources) {
  AudioManager* manager = CreateManager();
  std::vector<int> order;
  // The listeners note the order of the plays, so the list shows in which order the stop reached
  // them.
  manager->PlaySound(SoundGameplay::Alarm, Looping(1))->OnComplete([&] { order.push_back(1); });
  manager->PlaySound(SoundGameplay::Radio, Looping(1))->OnComplete([&] { order.push_back(2); });
  manager->PlaySound(SoundGameplay::ChargeSuperShoot, Looping(1))->OnComplete([&] { order.push_back(3); });
  // A fourth copy in the other group, which shows that the stop spares it: four are out before and
  // one after.
  AudioStream* music = manager->PlayMusic(SoundGameplay::Win, Looping(1));
  Frames(2);
  ASSERT_EQ(SourcesOut(*manager), 4);
  manager->StopPlayingGroup(SoundType::Sound);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(SourcesOut(*manager), 1);
  EXPECT_TRUE(manager->Group(SoundType::Sound).PlayingAudioStreams().empty());
  EXPECT_TRUE(music->AudioSource()->isPlaying());
  // The three come back out for the next three sounds; nothing new is made.
  for (int i = 0; i < 3; ++i) manager->PlaySound(SoundGameplay::HitCar);
  // The three returned copies are used again and the music still holds the fourth, so the total
  // has not grown.
  EXPECT_EQ(SourcesMade(*manager), 4);
  EXPECT_EQ(SourcesOut(*manager), 4);
}

TEST_F(AudioTest, ACompletionListenerMayStopItsStreamOrStartAnotherSound) {
  AudioManager* manager = CreateManager();
  AudioStream* first = manager->PlaySound(SoundGameplay::Alarm, Looping(1));
  AudioStream* follow = nullptr;
  int completed = 0;
  // Runs in the middle of StopPlayingGroup, so it changes the group's list while the group is
  // being stopped.
  first->OnComplete([&] {
    ++completed;
    // The stream is already completing; a Stop here must not fire the listener again, or it would
    // call itself without end.
    first->Stop();
    follow = manager->PlaySound(SoundGameplay::Lose);
  });
  manager->StopPlayingGroup(SoundType::Sound);
  EXPECT_EQ(completed, 1);
  ASSERT_NE(follow, nullptr);
  // The copy is not up for reuse while its own listener runs, so the new sound gets a different
  // one.
  EXPECT_NE(follow, first);
  // Started during the stop, so the stop leaves it playing.
  EXPECT_TRUE(follow->AudioSource()->isPlaying());
  EXPECT_EQ(manager->Group(SoundType::Sound).PlayingAudioStreams(), std::vector<AudioStream*>{follow});
}

TEST_F(AudioTest, PlaySettingsConfigureTheSource) {
  AudioManager* manager = CreateManager();
  Engine::GameObject* car = World::Get().CreateObject("Car");
  car->transform()->SetPosition({4, 0, 9});
  // Each value differs from the default checked further down, so a setting that was not passed on
  // shows up.
  AudioStream* stream =
      manager->PlaySound(SoundEnemyCarDestruction::Spin, SoundSettings(false, 0.5f, true, 1.5f, 2, 40, car));
  Engine::AudioSource* source = stream->AudioSource();
  // A first argument of false means a positional sound, hence the full spatial blend.
  EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
  EXPECT_TRUE(source->loop());
  EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
  EXPECT_FLOAT_EQ(source->minDistance(), 2.0f);
  EXPECT_FLOAT_EQ(source->maxDistance(), 40.0f);
  // Parented to the car, the source moves with it and starts at the car's own position.
  EXPECT_EQ(stream->transform()->parent(), car->transform());
  EXPECT_EQ(stream->transform()->position(), Engine::Vector3(4, 0, 9));
  stream->Stop();
  // Stopping has to take the copy off the car again; left there, it would be destroyed with the
  // car and lost to the pool.
  EXPECT_EQ(stream->transform()->parent(), manager->PoolAudioSources()->transform());

  // Played without settings, to check the defaults. The pool holds the copy just stopped, so this
  // also shows that a reused copy keeps none of its earlier loop, pitch, distances or position.
  AudioStream* plain = manager->PlaySound(SoundEnemyCarDestruction::Smoke);
  EXPECT_FLOAT_EQ(plain->AudioSource()->spatialBlend(), 0.0f);
  EXPECT_FALSE(plain->AudioSource()->loop());
  EXPECT_FLOAT_EQ(plain->AudioSource()->pitch(), 1.0f);
  EXPECT_FLOAT_EQ(plain->AudioSource()->minDistance(), 1.0f);
  EXPECT_FLOAT_EQ(plain->AudioSource()->maxDistance(), 500.0f);
  EXPECT_FLOAT_EQ(plain->AudioSource()->volume(), 1.0f);
  EXPECT_EQ(plain->transform()->parent(), manager->PoolAudioSources()->transform());
  EXPECT_EQ(plain->transform()->localPosition(), Engine::Vector3::zero());
}

// The object a sound plays on may be destroyed with the sound still on it:
// the group lets go of the stream instead of keeping a dead one.
TEST_F(AudioTest, ASoundDestroyedWithTheObjectItPlaysOnLeavesItsGroup) {
  AudioManager* manager = CreateManager();
  Engine::GameObject* car = World::Get().CreateObject("Car");
  int completed = 0;
  // The sound loops, so it cannot end by itself: only the destruction of the car can complete it.
  manager->PlaySound(SoundGameplay::SpawnCar, SoundSettings(false, 1, true, 1, 1, 500, car))->OnComplete([&] {
    ++completed;
  });
  AudioStream* kept = manager->PlaySound(SoundGameplay::Alarm, Looping(1));
  World::Get().Destroy(car);
  // The destruction is carried out by the end of a frame, so one has to run before the checks.
  Frames(1);
  // A stream that is destroyed still tells its listener, once, so code that waits for the end is
  // not left hanging.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(manager->Group(SoundType::Sound).PlayingAudioStreams(), std::vector<AudioStream*>{kept});
  // A volume change reaches the streams the group lists, so a dead one left in the list would be
  // touched here.
  AudioManager::SetSoundVolume(0.5f);
  EXPECT_FLOAT_EQ(kept->AudioSource()->volume(), 0.5f);
  manager->StopPlayingGroup(SoundType::Sound);
  EXPECT_EQ(SourcesOut(*manager), 0);
  // The pool makes a new copy in place of the lost one.
  manager->PlaySound(SoundGameplay::Win);
  // Both sounds are out at once: one uses the alarm's idle copy, the other needs a new one.
  manager->PlaySound(SoundGameplay::Win);
  EXPECT_EQ(SourcesOut(*manager), 2);
}

// Without the service its sounds play on, and still end and go back to
// their pool.
TEST_F(AudioTest, SoundsOutliveTheServiceThatStartedThem) {
  AudioManager* manager = CreateManager();
  // The reference turns empty if the pool is destroyed, so the check at the end shows that the
  // pool outlived the manager.
  Engine::Ref<Pool> pool(manager->PoolAudioSources());
  int completed = 0;
  AudioStream* shot = manager->PlaySound(SoundGameplay::HitCar)->OnComplete([&] { ++completed; });
  AudioStream* loop = manager->PlaySound(SoundGameplay::Alarm, Looping(1))->OnComplete([&] { ++completed; });
  World::Get().Destroy(manager->gameObject());
  Frames(1);
  ASSERT_EQ(AudioManager::Instance(), nullptr);
  EXPECT_TRUE(loop->AudioSource()->isPlaying());
  // With the frame before it this is more than a second, so the one-shot has ended while the loop
  // goes on.
  Frames(60);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(shot->gameObject()->activeSelf());
  // Stop works without the manager: it fires the listener and finds the way back to the pool.
  loop->Stop();
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(loop->gameObject()->activeSelf());
  ASSERT_TRUE(pool);
  EXPECT_EQ(loop->transform()->parent(), pool->transform());
}

TEST_F(AudioTest, VolumesAreClampedStoredAndApplied) {
  struct Case {
    float set;
    float stored;
  };
  // Volumes are held to the range 0 to 1: 1.7 is stored as 1, -0.5 as 0, and the rest unchanged.
  const Case cases[] = {{1.7f, 1.0f}, {-0.5f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}};
  AudioManager* manager = CreateManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    AudioManager::SetMasterVolume(c.set);
    // The fallback of -1 lies outside the range, so an entry that was never written fails the
    // check.
    EXPECT_FLOAT_EQ(Engine::Prefs::Store().GetFloat("MasterVolume", -1), c.stored);
    EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), c.stored);
    // The master volume acts on the listener, while the sound and music volumes act on their
    // groups.
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), c.stored);
    AudioManager::SetSoundVolume(c.set);
    EXPECT_FLOAT_EQ(Engine::Prefs::Store().GetFloat("SoundVolume", -1), c.stored);
    EXPECT_FLOAT_EQ(manager->Group(SoundType::Sound).GroupVolume(), c.stored);
    AudioManager::SetMusicVolume(c.set);
    EXPECT_FLOAT_EQ(Engine::Prefs::Store().GetFloat("MusicVolume", -1), c.stored);
    EXPECT_FLOAT_EQ(manager->Group(SoundType::Music).GroupVolume(), c.stored);
  }
}

TEST_F(AudioTest, TheStoredVolumesApplyWhenTheServiceStarts) {
  EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), 1.0f);  // a fresh install
  // Written straight to the store, past the setters, so only the start of the manager can apply
  // these values.
  Engine::Prefs::Store().SetFloat("MasterVolume", 0.4f);
  Engine::Prefs::Store().SetFloat("SoundVolume", 0.5f);
  Engine::Prefs::Store().SetFloat("MusicVolume", 0.25f);
  // The listener's volume is global and may remain from an earlier test. At 1 it cannot match the
  // expected 0.4 by chance.
  Engine::AudioListener::SetVolume(1);
  AudioManager* manager = CreateManager();
  EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.4f);
  EXPECT_FLOAT_EQ(manager->Group(SoundType::Sound).GroupVolume(), 0.5f);
  EXPECT_FLOAT_EQ(manager->Group(SoundType::Music).GroupVolume(), 0.25f);
  // The sound's own volume defaults to 1, so the group's 0.25 comes through as it is.
  EXPECT_FLOAT_EQ(manager->PlayMusic(SoundGameplay::Win)->AudioSource()->volume(), 0.25f);
}

TEST_F(AudioTest, VolumesCanBeSetBeforeTheServiceExists) {
  ASSERT_EQ(AudioManager::Instance(), nullptr);
  // With no manager to tell, the value goes to the store, and the manager created below reads it
  // from there.
  AudioManager::SetSoundVolume(0.75f);
  EXPECT_FLOAT_EQ(AudioManager::SoundVolume(), 0.75f);
  EXPECT_FLOAT_EQ(CreateManager()->Group(SoundType::Sound).GroupVolume(), 0.75f);
}

TEST_F(AudioTest, TheDebugLogWritesEachSoundKeyOnlyWhenSwitchedOn) {
  for (bool isCoreDebugLog : {true, false}) {
    SCOPED_TRACE(isCoreDebugLog);
    World::Get().Reset();
    // Also empties the settings cache, so the next manager reads the new switch.
    WriteContent(isCoreDebugLog);
    // Cleared just before the play, so the list holds only what the new manager and its one sound
    // write. The comparison below is exact: any further line would fail it.
    infos.clear();
    CreateManager()->PlaySound(SoundGameplay::Lose);
    EXPECT_EQ(infos, isCoreDebugLog ? std::vector<std::string>{"Core.SoundGameplay.Lose"} : std::vector<std::string>{});
  }
}

// Random draws under one seed, as the trace shows them.
class RandomSoundTest : public AudioTest {
 protected:
  template <SoundEnum T>
  std::vector<std::string> Draw(int count) {
    World::Get().Reset();
    sounds.clear();
    // Seeding again on each call makes two draws of the same count comparable.
    Engine::Random::InitState(42);
    AudioManager* manager = CreateManager();
    for (int i = 0; i < count; ++i) manager->PlayRandomSound<T>(Once(0.5f));
    // Returned as a copy, because the next Draw clears the member.
    return sounds;
  }
  template <SoundEnum T>
  void ExpectWholeEnumerationDrawn() {
    // The seed is fixed, so whether 60 draws reach every value does not vary between runs. A
    // larger enumeration may need more draws.
    const std::vector<std::string> drawn = Draw<T>(60);
    std::set<std::string> expected;
    for (const auto& entry : Engine::EnumEntries<T>()) expected.insert(SoundClipKey(entry.value));
    // As sets, both a value that was never drawn and a key from another enumeration make a
    // difference.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), expected);
    // This compares the lists themselves, so the order has to repeat as well.
    EXPECT_EQ(Draw<T>(60), drawn);
  }
};

TEST_F(RandomSoundTest, DrawsEveryValueOfTheEnumerationAndNothingElseRepeatablyUnderASeed) {
  ExpectWholeEnumerationDrawn<SoundStartAlert>();
  ExpectWholeEnumerationDrawn<SoundHitWithMainCar>();
  ExpectWholeEnumerationDrawn<SoundKillEffect>();
}

TEST_F(AudioTest, ASoundWithoutAClipIsReportedAndCompletesSilently) {
  WriteSoundTable(nlohmann::json::array());  // no group at all
  AudioManager* manager = CreateManager();
  int completed = 0;
  AudioStream* stream = manager->PlaySound(SoundGameplay::CameraAlarm)->OnComplete([&] { ++completed; });
  // Searched for rather than compared with the whole list, since the manager also reports the
  // empty table's problems when it starts.
  EXPECT_NE(std::find(errors.begin(), errors.end(), "AudioManager: no clip for Core.SoundGameplay.CameraAlarm"),
            errors.end());
  EXPECT_TRUE(sounds.empty());
  // The listener is attached after PlaySound returns, so the completion of a sound without a clip
  // must come later than that call to be heard.
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(stream->gameObject()->activeSelf());
}

TEST_F(AudioTest, ASecondServiceWithdrawsAtOnceAndIsGoneByTheEndOfTheFrame) {
  AudioManager* first = CreateManager();
  Engine::GameObject* second = World::Get().CreateObject("AudioManager");
  Engine::Ref<Engine::GameObject> secondRef(second);
  second->AddComponent<AudioManager>();
  EXPECT_FALSE(second->activeSelf());
  // The search by name passes over the second object, which is inactive but not yet destroyed.
  EXPECT_EQ(World::Get().Find("AudioManager"), first->gameObject());
  EXPECT_EQ(AudioManager::Instance(), first);
  // The second manager must withdraw before it makes a pool of its own.
  EXPECT_EQ(World::Get().FindObjectsOfType<Pool>().size(), 1u);
  Frames(1);
  // The reference turns empty once the object is really gone.
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(AudioManager::Instance(), first);
  EXPECT_EQ(first->PlaySound(SoundGameplay::Win)->PoolableElement()->Pool(), first->PoolAudioSources());
  World::Get().Reset();
  // The instance is cleared with the world, so the next test does not meet a dangling one.
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

}  // namespace
