// Cost of decoding a second of CD-quality stereo from WAV bytes, and of a
// frame of source clocks with many sounds playing, with the heap allocations
// such a frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include <vector>

// The counter's free() in a replaced delete looks mismatched to g++; it is not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "bench/alloc_counter.h"
#pragma GCC diagnostic pop
#include "platform/audio/audio.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace {

std::vector<uint8_t> Wav(uint16_t channels, uint32_t frequency, uint32_t frames) {
  std::vector<uint8_t> b;
  auto put = [&b](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  const uint32_t data = frames * channels * 2;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put(36 + data, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(channels, 2), put(frequency, 4), put(frequency * channels * 2, 4);
  put(channels * 2, 2), put(16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(data, 4);
  for (uint32_t i = 0; i < data; ++i) b.push_back(uint8_t(i * 31));
  return b;
}

void BM_DecodeOneSecondStereo44k(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Wav(2, 44100, 44100);
  for (auto _ : state) {
    std::string error;
    auto clip = Engine::AudioClip::FromWav(bytes, error);
    benchmark::DoNotOptimize(clip.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeOneSecondStereo44k);

void BM_FrameOfPlayingSources(benchmark::State& state) {
  auto& world = Engine::World::Get();
  world.Reset();
  std::string error;
  auto clip = Engine::AudioClip::FromWav(Wav(1, 8000, 8000), error);
  for (int i = 0; i < state.range(0); ++i) {
    auto* source = world.CreateObject("Source")->AddComponent<Engine::AudioSource>();
    source->SetClip(clip.get());
    source->SetLoop(true);
    source->Play();
  }
  int frame = Engine::Time::frameCount;
  Engine::AudioSource::AdvanceAll(1.0 / 60);  // grows the frame's scratch list once
  const long long before = Bench::allocations.load();
  for (auto _ : state) {
    Engine::Time::frameCount = ++frame;
    Engine::AudioSource::AdvanceAll(1.0 / 60);
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
  world.Reset();
}
BENCHMARK(BM_FrameOfPlayingSources)->Arg(32)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
