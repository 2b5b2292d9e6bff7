#pragma once
// A sound as the game ships it: decoded PCM from a WAV file, kept whole so the
// desktop mixer can upload it and the headless clock knows how long it lasts.
#include "platform/audio/wav.h"
#include "platform/engine/content.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip : public Asset {
  TW_REFLECT(AudioClip, Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
  }

  // Null with `error` (worded to follow "expected") when the bytes are not a
  // WAV file the game plays.
  static std::unique_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string& error);
  static std::unique_ptr<AudioClip> FromWavFile(const std::filesystem::path& file, std::string& error);

  double length() const { return double(samples()) / frequency(); }  // seconds
  int channels() const { return wav_.channels; }
  int frequency() const { return wav_.frequency; }
  int samples() const { return int(wav_.samples.size()) / wav_.channels; }  // per channel
  // Interleaved 16-bit samples.
  const std::vector<int16_t>& pcm() const { return wav_.samples; }

 private:
  // Clips only come from WAV data, so a clip always has at least one frame.
  AudioClip() = default;
  WavData wav_;
};

}  // namespace Engine
