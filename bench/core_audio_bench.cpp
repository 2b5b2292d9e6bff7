// Cost of the sound service: one play handed a pooled source and stopped
// again (goal: no source is created or destroyed after warm-up; the text key
// and the group's listeners are the only allocations), and a live change of
// the sound volume with many sounds playing (goal: one call per sound).
#include "bench/alloc_counter.h"
#include "core/audio/audio_manager.h"
#include "core/core_types.h"
#include "core/pools/pools_manager.h"
#include "core/settings/core_settings.h"
#include "core/settings/settings.h"
#include "platform/audio/audio.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A half-second silent mono clip, 8-bit at 8 kHz.
std::string HalfSecondWav() {
  auto put = [](std::string& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
  };
  std::string b = "RIFF";
  put(b, 36 + 4000, 4);
  b += "WAVEfmt ";
  for (auto [v, n] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {8000u, 4}, {8000u, 4}, {1u, 2}, {8u, 2}}) put(b, v, n);
  b += "data";
  put(b, 4000, 4);
  b.append(4000, char(128));
  return b;
}

// A content folder whose sound table has the one clip the benchmarks play.
class Service {
 public:
  Service() : root_(fs::temp_directory_path() / ("tw-audio-bench-" + std::to_string(::getpid()))) {
    Engine::Log::SetStderr(false);
    Engine::InstallAudio();
    Engine::RegisterAudioTypes();
    Core::RegisterSettingsTypes();
    Core::RegisterSceneTypes();
    Core::RegisterPrefsTypes();
    Core::RegisterPoolTypes();
    Core::RegisterAudioTypes();
    Write(root_ / "Resources/Core/OtherSettings.json",
          R"({"type": "OtherSettings", "fields": {"IsCoreDebugLog": false}})");
    Write(root_ / "audio/hit.wav", HalfSecondWav());
    Write(root_ / "Resources/Core/AudioSettingsManager.json",
          R"({"type": "AudioSettingsManager", "fields": {"SoundGroupDatas": [{"GroupName": "SoundGameplay",
              "SoundDatas": [{"SoundKey": "HitCar", "AudioClip": "audio/hit.wav"}]}]}})");
    Engine::Content::SetRoot(root_);
    Engine::World::Get().Reset();
    manager = Engine::World::Get().CreateObject("AudioManager")->AddComponent<Core::AudioManager>();
  }
  ~Service() {
    Engine::World::Get().Reset();
    Core::Settings::Clear();
    Engine::Content::ClearCache();
    fs::remove_all(root_);
  }
  Core::AudioManager* manager;

 private:
  fs::path root_;
};

const Core::SoundSettings kLoop(true, 0.5f, true, 1, 1, 500, nullptr);

void BM_PlaySoundAndStop(benchmark::State& state) {
  Service service;
  service.manager->PlaySound(Core::SoundGameplay::HitCar, kLoop)->Stop();  // the pool's first copy
  long long before = Bench::allocations.load();
  long long plays = 0;
  for (auto _ : state) {
    Core::AudioStream* stream = service.manager->PlaySound(Core::SoundGameplay::HitCar, kLoop);
    benchmark::DoNotOptimize(stream);
    stream->Stop();
    ++plays;
  }
  state.counters["allocs/play"] = double(Bench::allocations.load() - before) / double(plays);
  state.counters["sources"] = double(service.manager->PoolAudioSources()->transform()->childCount());
}

void BM_SoundVolumeChangeWhilePlaying(benchmark::State& state) {
  Service service;
  for (int i = 0; i < state.range(0); ++i) service.manager->PlaySound(Core::SoundGameplay::HitCar, kLoop);
  long long before = Bench::allocations.load();
  long long changes = 0;
  float volume = 0;
  for (auto _ : state) {
    Core::AudioManager::SetSoundVolume(volume);
    volume = volume > 0.9f ? 0.0f : volume + 0.1f;
    ++changes;
  }
  state.counters["allocs/change"] = double(Bench::allocations.load() - before) / double(changes);
}

}  // namespace

BENCHMARK(BM_PlaySoundAndStop);
BENCHMARK(BM_SoundVolumeChangeWhilePlaying)->Arg(64);
BENCHMARK_MAIN();
