#include "platform/audio/audio_clip.h"

#include <fstream>
#include <iterator>

namespace Engine {

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string& error) {
  std::unique_ptr<AudioClip> clip(new AudioClip());
  if (!ParseWav(bytes, clip->wav_, error)) return nullptr;
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWavFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "a readable WAV file";
    return nullptr;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWav(bytes, error);
}

}  // namespace Engine
