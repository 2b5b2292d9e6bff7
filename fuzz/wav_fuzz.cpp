// Hands arbitrary bytes to the WAV reader. Whatever the bytes, it must either
// refuse them with a reason or give a clip whose numbers agree with each
// other; it must never crash or read outside the bytes.
//
// The seeds in fuzz/corpus/wav were made with sox:
//   mono8.wav      sox -n -r 8000 -b 8 -c 1 mono8.wav synth 0.005 sine 440
//   stereo16.wav   sox -n -r 11025 -b 16 -c 2 stereo16.wav synth 0.004 sine 440 sine 660
//   truncated.wav  the first 60 bytes of stereo16.wav
#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto clip = Engine::AudioClip::FromWav(std::span<const uint8_t>(data, size), error);
  if (!clip) {
    Require(!error.empty());
    return 0;
  }
  Require(clip->channels() == 1 || clip->channels() == 2);
  Require(clip->frequency() > 0);
  Require(clip->samples() > 0);
  Require(clip->pcm().size() == size_t(clip->samples()) * size_t(clip->channels()));
  // Decoded samples never outnumber the bytes they came from.
  Require(clip->pcm().size() <= size);
  Require(clip->length() > 0.0);
  return 0;
}
