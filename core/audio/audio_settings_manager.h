#pragma once
// The designers' sound table: one group per sound enumeration, one clip per
// value of it. The sound enumerations of sound_enums.h are written from this
// table (GenerateSoundsEnum), so the two name the same sounds.
#include "platform/audio/audio_clip.h"
#include "platform/engine/content.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <string>
#include <vector>

namespace Core {

struct SoundData {
  std::string SoundKey = "SoundKey";  // a value name of the group's enumeration, e.g. "Win"
  Engine::Ref<Engine::AudioClip> AudioClip;
  template <class V>
  void Reflect(V& v) {
    v("SoundKey", SoundKey);
    v("AudioClip", AudioClip);
  }
};

struct SoundGroupData {
  std::string GroupName = "GroupName";  // a sound enumeration's name, e.g. "SoundGameplay"
  std::vector<SoundData> SoundDatas;
  template <class V>
  void Reflect(V& v) {
    v("GroupName", GroupName);
    v("SoundDatas", SoundDatas);
  }
};

class AudioSettingsManager : public Engine::Asset {
  TW_REFLECT(AudioSettingsManager, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("SoundGroupDatas", SoundGroupDatas);
  }
  std::vector<SoundGroupData> SoundGroupDatas;

  // The stored volumes, as AudioManager reads them.
  float MasterVolume() const;
  float SoundVolume() const;
  float MusicVolume() const;

  // Authoring: the C++ declarations of the sound enumerations this table
  // describes, groups and values in table order, numbered from 0.
  std::string GenerateSoundsEnum() const;
  // Where the table and the game's sound enumerations disagree: entries that
  // name no enumeration or value, entries without a clip, values listed
  // twice, and values with no entry. One line each; empty when they agree.
  std::vector<std::string> Problems() const;
};

}  // namespace Core
