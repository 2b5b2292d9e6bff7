/*
 * Joins sound enumeration names into the text keys of clips, and lists the enumerations for
 * checking the asset.
 */
#include "core/audio/sound_enums.h"

namespace Core {

namespace {

// The value names of E, in order, from its name table.
template <SoundEnum E>
SoundGroupInfo InfoOf() {
  SoundGroupInfo info{SoundGroupName<E>(), {}};
  for (const auto& entry : Engine::EnumEntries<E>()) info.SoundKeys.push_back(entry.name);
  return info;
}

}  // namespace

std::string SoundClipKey(std::string_view groupName, std::string_view soundKey) {
  std::string key = "Core.";
  // Reserves the whole length up front: "Core.SoundGameplay.Win" takes 5 + 13 + 1 + 3 = 22
  // characters.
  key.reserve(key.size() + groupName.size() + 1 + soundKey.size());
  key += groupName;
  key += '.';
  key += soundKey;
  return key;
}

const std::vector<SoundGroupInfo>& SoundGroups() {
  // Built on the first call and shared by later ones.
  static const std::vector<SoundGroupInfo> groups = {
      InfoOf<SoundGameplay>(),   InfoOf<SoundEnemyCarDestruction>(), InfoOf<SoundHitWithMainCar>(),
      InfoOf<SoundKillEffect>(), InfoOf<SoundStartAlert>(),
  };
  return groups;
}

}  // namespace Core
