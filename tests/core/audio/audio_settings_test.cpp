/*
 * Checks the sound table against the sound enumerations: the problems it lists, their report when
 * the manager starts, the enumeration code generated from it, and the volume getters beside it. A
 * test with a table of its own writes it to the fixture's folder, which also empties the caches,
 * before it loads the settings or creates the manager. The last test does without the fixture and
 * examines the clips in the content folder that the environment names.
 */
#include "core/audio/audio_settings_manager.h"
#include "core/core_types.h"
#include "core/settings/settings.h"
#include "platform/audio/audio_clip.h"
#include "tests/core/audio/audio_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Core;
using AudioFixture::AudioTest;

namespace {

// Builds one group of the table from pairs of key and clip path. An empty path becomes a JSON
// null, which makes an entry without a clip.
nlohmann::json Group(const std::string& name, const std::vector<std::pair<std::string, std::string>>& sounds) {
  nlohmann::json datas = nlohmann::json::array();
  for (const auto& [key, clip] : sounds)
    datas.push_back({{"SoundKey", key}, {"AudioClip", clip.empty() ? nlohmann::json() : nlohmann::json(clip)}});
  return {{"GroupName", name}, {"SoundDatas", datas}};
}

TEST_F(AudioTest, TheTableListsEveryDisagreementWithTheSoundEnumerations) {
  Write("audio/beep.wav", AudioFixture::Wav(800));
  // One case of each kind: Win twice, Lost as an unknown value, Lose without a clip and
  // SoundWeather as an unknown group. SoundHitWithMainCar is complete and must cause no line.
  WriteSoundTable(nlohmann::json::array({
      Group("SoundGameplay",
            {{"Win", "audio/beep.wav"}, {"Win", "audio/beep.wav"}, {"Lost", "audio/beep.wav"}, {"Lose", ""}}),
      Group("SoundWeather", {{"Rain", "audio/beep.wav"}}),
      Group("SoundHitWithMainCar", {{"Hit1", "audio/beep.wav"}, {"Hit2", "audio/beep.wav"}}),
  }));
  auto* settings = Settings::GetSettingsObject<AudioSettingsManager>();
  ASSERT_NE(settings, nullptr);
  const std::vector<std::string> problems = settings->Problems();
  const std::vector<std::string> expectedFirst = {
      "AudioSettingsManager: Core.SoundGameplay.Win is listed twice",
      "AudioSettingsManager: SoundGameplay has no value \"Lost\"",
      "AudioSettingsManager: Core.SoundGameplay.Lose has no clip",
      "AudioSettingsManager: group \"SoundWeather\" is not one of the sound enumerations (SoundGameplay, "
      "SoundEnemyCarDestruction, SoundHitWithMainCar, SoundKillEffect, SoundStartAlert)",
      "AudioSettingsManager: no clip for Core.SoundGameplay.OffCamera",
  };
  // Stops the test if there are fewer lines, as the range below would run past the end.
  ASSERT_GE(problems.size(), expectedFirst.size());
  EXPECT_EQ(std::vector<std::string>(problems.begin(), problems.begin() + long(expectedFirst.size())), expectedFirst);
  // The four problems of the entries come first, then every value without an
  // entry once: all values but Win, Lose, Hit1 and Hit2.
  const size_t entryProblems = 4, valuesListed = 4;
  size_t values = 0;
  for (const SoundGroupInfo& info : SoundGroups()) values += info.SoundKeys.size();
  // Lose counts as listed although it has no clip, so it is reported once and not again as
  // missing. Lost and Rain are no enumeration values and do not lower the count. With 20 values in
  // all, this would be 4 + 20 - 4 = 20.
  EXPECT_EQ(problems.size(), entryProblems + values - valuesListed);
  for (const std::string& line : problems) EXPECT_EQ(line.find("Core.SoundHitWithMainCar"), std::string::npos) << line;
}

TEST_F(AudioTest, TheServiceReportsTheTablesProblemsWhenItStarts) {
  // Scream4 is not in the enumeration, so the table is wrong in two ways: it has an unknown value,
  // and real ones such as Scream1 are left without an entry.
  WriteSoundTable(nlohmann::json::array({Group("SoundStartAlert", {{"Scream4", ""}})}));
  CreateManager();
  // The missing values of the other groups are logged too, so the line is searched for in the
  // list.
  EXPECT_NE(std::find(errors.begin(), errors.end(), "AudioSettingsManager: SoundStartAlert has no value \"Scream4\""),
            errors.end());
  EXPECT_NE(std::find(errors.begin(), errors.end(), "AudioSettingsManager: no clip for Core.SoundStartAlert.Scream1"),
            errors.end());
}

TEST_F(AudioTest, GeneratesTheEnumerationsOfTheTable) {
  // Neither name is an enumeration of the program: the generator goes by the table alone and needs
  // no clips.
  WriteSoundTable(nlohmann::json::array({
      Group("SoundDoor", {{"Open", ""}, {"Slam", ""}}),
      Group("SoundBell", {{"Ring", ""}}),
  }));
  // Groups and values keep the table's order, the numbers start again at 0 in each group, and a
  // blank line stands between groups but not after the last.
  EXPECT_EQ(Settings::GetSettingsObject<AudioSettingsManager>()->GenerateSoundsEnum(),
            "enum class SoundDoor {\n"
            "  Open = 0,\n"
            "  Slam = 1,\n"
            "};\n"
            "TW_SOUND_KEYS(SoundDoor, Open, Slam)\n"
            "\n"
            "enum class SoundBell {\n"
            "  Ring = 0,\n"
            "};\n"
            "TW_SOUND_KEYS(SoundBell, Ring)\n");
}

TEST_F(AudioTest, TheVolumeGettersReadTheStore) {
  // Three different values, so a getter that reads another one's entry fails.
  Engine::Prefs::Store().SetFloat("MasterVolume", 0.5f);
  Engine::Prefs::Store().SetFloat("SoundVolume", 0.25f);
  Engine::Prefs::Store().SetFloat("MusicVolume", 0.75f);
  auto* settings = Settings::GetSettingsObject<AudioSettingsManager>();
  EXPECT_FLOAT_EQ(settings->MasterVolume(), 0.5f);
  EXPECT_FLOAT_EQ(settings->SoundVolume(), 0.25f);
  EXPECT_FLOAT_EQ(settings->MusicVolume(), 0.75f);
}

// The game's own table: a short clip the game can ship for every sound key.
TEST(ShippedSounds, EverySoundKeyHasASmallShortMonoClip) {
  const char* dir = std::getenv("TW_CONTENT_DIR");
  // Without the variable the test fails rather than being skipped, so a setup that forgot it is
  // noticed.
  ASSERT_NE(dir, nullptr) << "TW_CONTENT_DIR names the content folder";
  Engine::RegisterAudioTypes();
  Core::RegisterAudioTypes();
  RegisterSettingsTypes();
  RegisterSceneTypes();
  RegisterPrefsTypes();
  // Tests run earlier in the process may have filled both caches from their own folders.
  Settings::Clear();
  Engine::Content::ClearCache();
  Engine::Content::SetRoot(dir);
  Engine::ContentErrors errors;
  // Loaded by its path rather than through Settings, so the load errors can be shown when it
  // fails.
  auto* settings = Engine::Content::Load<AudioSettingsManager>("Resources/Core/AudioSettingsManager", errors);
  ASSERT_NE(settings, nullptr) << errors.Joined();
  // Comparing with an empty list prints the problem lines on failure, which a check of the size
  // would not.
  EXPECT_EQ(settings->Problems(), std::vector<std::string>{});
  for (const SoundGroupData& group : settings->SoundGroupDatas)
    for (const SoundData& sound : group.SoundDatas) {
      const Engine::AudioClip* clip = sound.AudioClip.get();
      if (!clip) continue;  // reported above
      SCOPED_TRACE(clip->path());
      EXPECT_EQ(clip->channels(), 1);
      EXPECT_TRUE(clip->frequency() == 8000 || clip->frequency() == 22050) << clip->frequency();
      EXPECT_GE(clip->length(), 0.1);
      EXPECT_LE(clip->length(), 1.5);
      // The clip's path is relative to the content folder. The limit is 40960 bytes: an
      // uncompressed 8-bit clip at 22050 Hz takes about 33 KB for the full 1.5 seconds, while a
      // 16-bit one reaches the limit after about 0.9 seconds.
      EXPECT_LT(std::filesystem::file_size(std::filesystem::path(dir) / clip->path()), 40u * 1024);
    }
  // Leaves none of the shipped table in the caches for tests that run later.
  Settings::Clear();
  Engine::Content::ClearCache();
}

}  // namespace
