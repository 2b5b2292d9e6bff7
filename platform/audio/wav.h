#pragma once
// WAV files: a RIFF container with a "fmt " chunk describing PCM samples and a
// "data" chunk holding them. Only what the game ships is accepted (PCM, 8 or
// 16 bits, mono or stereo); anything else, and any header whose sizes do not
// match the bytes, is refused with a reason instead of being guessed at.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct WavData {
  int channels = 0;
  int frequency = 0;      // sample frames per second
  int bitsPerSample = 0;  // as stored in the file
  // Interleaved samples, 8-bit ones widened, so a mixer gets one format.
  std::vector<int16_t> samples;
};

// On failure returns false and `error` says what was expected, worded to
// follow "expected" as content errors are ("a RIFF WAVE file, ...").
bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error);

}  // namespace Engine
