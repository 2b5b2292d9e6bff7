/*
 * Turns WAV bytes, or a whole WAV file read into memory, into a clip, or gives null and a reason.
 */
#include "platform/audio/audio_clip.h"

#include "platform/engine/files.h"

namespace Engine {

std::unique_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string& error) {
  // std::make_unique cannot reach the private constructor, hence the plain new.
  std::unique_ptr<AudioClip> clip(new AudioClip());
  if (!ParseWav(bytes, clip->wav_, error)) return nullptr;
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWavFile(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  if (!ReadRegularFile(file, kMaxContentFileBytes, bytes, error)) return nullptr;
  return FromWav({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error);
}

}  // namespace Engine
