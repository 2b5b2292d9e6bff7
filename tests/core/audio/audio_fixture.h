/*
 * Builds and removes the surroundings of one audio test. SetUp registers the types, routes the log
 * and the trace into the vectors at the end of the class and writes the content folder. A test
 * then creates the manager, steps the frames by hand and reads the vectors or counts the pool's
 * children. A test that needs another sound table writes it before it creates the manager.
 * TearDown takes the hooks off again, because they point into the fixture.
 */
#pragma once
// A world with the sound service's types, a fresh preference store, a seeded
// generator, and a content folder of its own whose sound table gives every
// sound key a half-second clip named after the key ("SoundGameplay_Win").
// The trace's sounds and haptics and the log's lines are recorded.
#include "core/audio/audio_manager.h"
#include "core/audio/sound_enums.h"
#include "core/core_types.h"
#include "core/pools/pools_manager.h"
#include "core/settings/core_settings.h"
#include "core/settings/settings.h"
#include "platform/audio/audio.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace AudioFixture {

// Sixty steps make a second, so a half-second clip lasts about 30 frames.
constexpr float kFrame = 1.0f / 60;
constexpr int kClipFrames = 4000;  // at 8 kHz: half a second

// A mono 8-bit PCM WAV file of `frames` samples at 8 kHz.
inline std::string Wav(int frames) {
  // Appends the low `bytes` bytes of v, lowest first, as WAV fields are stored: 8000 is 0x1F40 and
  // becomes 40 1F 00 00.
  auto put = [](std::string& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
  };
  std::string b = "RIFF";
  // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // header, then the samples. 4000 frames give 4036.
  put(b, uint32_t(36 + frames), 4);
  b += "WAVEfmt ";
  put(b, 16, 4);
  put(b, 1, 2);     // PCM
  put(b, 1, 2);     // mono
  put(b, 8000, 4);  // frequency
  put(b, 8000, 4);  // bytes per second
  put(b, 1, 2);     // block size
  put(b, 8, 2);     // bits
  b += "data";
  put(b, uint32_t(frames), 4);
  // Unsigned 8-bit samples rest at 128, so the clip is silence.
  b.append(size_t(frames), char(128));
  // RIFF chunks are padded to an even length, and the chunk's own size leaves the pad byte out.
  if (frames % 2) b.push_back(0);
  return b;
}

inline std::string ClipName(std::string_view group, std::string_view key) {
  return std::string(group) + "_" + std::string(key);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::World::Get().Reset();
    Engine::Log::SetStderr(false);
    Engine::InstallAudio();
    Engine::RegisterAudioTypes();
    Core::RegisterSettingsTypes();
    Core::RegisterSceneTypes();
    Core::RegisterPrefsTypes();
    Core::RegisterPoolTypes();
    Core::RegisterAudioTypes();
    Engine::Prefs::SetStore(nullptr);
    Engine::Random::InitState(7);
    Engine::Haptics::supported = true;
    // Only the Error level goes to errors; every other level lands in infos. The id is kept
    // because TearDown needs it to remove the sink.
    logSink = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
      (level == Engine::LogLevel::Error ? errors : infos).emplace_back(text);
    });
    Engine::Trace::SetListener([this](std::string_view event, const nlohmann::json& fields) {
      // at() throws when the field is missing, so an event without its key cannot pass as an empty
      // name.
      if (event == "sound") sounds.push_back(fields.at("key").get<std::string>());
      if (event == "haptic") haptics.push_back(fields.at("pattern").get<std::string>());
    });
    root = Tests::TestFolder("tw-audio");
    // A run that ended before its TearDown may have left files here.
    std::filesystem::remove_all(root);
    WriteContent(true);
  }
  void TearDown() override {
    // The listener and the sink both hold `this`. They go before the world is reset, so nothing
    // that the reset reports is recorded.
    Engine::Trace::SetListener({});
    Engine::Log::RemoveSink(logSink);
    Engine::World::Get().Reset();
    Core::Settings::Clear();
    Engine::Content::ClearCache();
    Engine::Log::SetStderr(true);
    Engine::Prefs::SetStore(nullptr);
    std::filesystem::remove_all(root);
  }

  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::path file = root / rel;
    // An output stream does not create missing folders.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // Every sound key with its own clip, and the debug log switch.
  void WriteContent(bool isCoreDebugLog) {
    Write("Resources/Core/OtherSettings.json",
          std::string(R"({"type": "OtherSettings", "fields": {"IsCoreDebugLog": )") +
              (isCoreDebugLog ? "true" : "false") + "}}");
    nlohmann::json groups = nlohmann::json::array();
    // Walks the program's own list of groups, so a new sound key gets its clip without a change
    // here.
    for (const Core::SoundGroupInfo& info : Core::SoundGroups()) {
      nlohmann::json datas = nlohmann::json::array();
      for (std::string_view key : info.SoundKeys) {
        const std::string name = ClipName(info.GroupName, key);
        Write("audio/" + name + ".wav", Wav(kClipFrames));
        datas.push_back({{"SoundKey", key}, {"AudioClip", "audio/" + name + ".wav"}});
      }
      groups.push_back({{"GroupName", info.GroupName}, {"SoundDatas", datas}});
    }
    // Comes last, because it also drops the caches; the log switch written above then takes effect
    // too.
    WriteSoundTable(groups);
  }
  void WriteSoundTable(const nlohmann::json& groups) {
    Write("Resources/Core/AudioSettingsManager.json",
          nlohmann::json{{"type", "AudioSettingsManager"}, {"fields", {{"SoundGroupDatas", groups}}}}.dump());
    // Settings and content loaded from the earlier files would hide the new table, so both caches
    // are emptied after each write.
    Core::Settings::Clear();
    Engine::Content::ClearCache();
    Engine::Content::SetRoot(root);
  }

  static Core::AudioManager* CreateManager() {
    return Engine::World::Get().CreateObject("AudioManager")->AddComponent<Core::AudioManager>();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::World::Get().RunFrame(kFrame);
  }
  // The pooled copies that are handed out now.
  static int SourcesOut(const Core::AudioManager& manager) {
    int out = 0;
    // Looks only at the pool's direct children: a copy that plays on another object is parented
    // there and is not counted.
    for (const Engine::Transform* child : manager.PoolAudioSources()->transform()->children())
      out += child->gameObject()->activeSelf();
    return out;
  }
  static int SourcesMade(const Core::AudioManager& manager) {
    // Counts idle and playing copies alike, as long as they sit under the pool.
    return manager.PoolAudioSources()->transform()->childCount();
  }

  std::filesystem::path root;
  int logSink = 0;
  std::vector<std::string> errors;
  std::vector<std::string> infos;
  // The trace keys in the order the sounds started, such as "Core.SoundGameplay.Win".
  std::vector<std::string> sounds;
  std::vector<std::string> haptics;
};

}  // namespace AudioFixture
