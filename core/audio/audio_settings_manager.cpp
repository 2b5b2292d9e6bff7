/*
 * Compares the sound table with the compiled sound enumerations and writes the declarations those
 * enumerations are made from. Both directions use the names in SoundGroups() and the joined key of
 * SoundClipKey, the same key under which AudioManager stores its clips. The volume getters only
 * pass on to AudioManager and hold no state.
 */
#include "core/audio/audio_settings_manager.h"

#include "core/audio/audio_manager.h"
#include "core/audio/sound_enums.h"

#include <algorithm>
#include <set>

namespace Core {

namespace {

const SoundGroupInfo* FindGroup(std::string_view name) {
  for (const SoundGroupInfo& info : SoundGroups())
    if (info.GroupName == name) return &info;
  return nullptr;
}

std::string GroupNameList() {
  std::string out;
  for (const SoundGroupInfo& info : SoundGroups()) {
    if (!out.empty()) out += ", ";
    out += info.GroupName;
  }
  return out;
}

bool HasKey(const SoundGroupInfo& info, std::string_view key) {
  return std::find(info.SoundKeys.begin(), info.SoundKeys.end(), key) != info.SoundKeys.end();
}

}  // namespace

float AudioSettingsManager::MasterVolume() const { return AudioManager::MasterVolume(); }
float AudioSettingsManager::SoundVolume() const { return AudioManager::SoundVolume(); }
float AudioSettingsManager::MusicVolume() const { return AudioManager::MusicVolume(); }

// A group SoundGameplay with the one key Win gives "enum class SoundGameplay" with Win = 0, then
// TW_SOUND_KEYS(SoundGameplay, Win). Numbers follow the row order, so inserting a row renumbers
// those after it.
std::string AudioSettingsManager::GenerateSoundsEnum() const {
  std::string out;
  for (const SoundGroupData& group : SoundGroupDatas) {
    if (!out.empty()) out += '\n';
    out += "enum class " + group.GroupName + " {\n";
    std::string names;
    for (size_t i = 0; i < group.SoundDatas.size(); ++i) {
      const std::string& key = group.SoundDatas[i].SoundKey;
      out += "  " + key + " = " + std::to_string(i) + ",\n";
      names += ", " + key;
    }
    out += "};\nTW_SOUND_KEYS(" + group.GroupName + names + ")\n";
  }
  return out;
}

std::vector<std::string> AudioSettingsManager::Problems() const {
  const std::string prefix = "AudioSettingsManager: ";
  std::vector<std::string> problems;
  // Holds joined keys for the whole table, so a value repeated in a second group of the same name
  // also counts as listed twice.
  std::set<std::string, std::less<>> listed;
  for (const SoundGroupData& group : SoundGroupDatas) {
    const SoundGroupInfo* info = FindGroup(group.GroupName);
    if (!info) {
      problems.push_back(prefix + "group \"" + group.GroupName + "\" is not one of the sound enumerations (" +
                         GroupNameList() + ")");
      continue;
    }
    for (const SoundData& sound : group.SoundDatas) {
      const std::string key = SoundClipKey(group.GroupName, sound.SoundKey);
      // An entry yields one problem at most. Its key is inserted before the clip is checked, so an
      // entry lacking a clip is not reported again as missing below.
      if (!HasKey(*info, sound.SoundKey))
        problems.push_back(prefix + group.GroupName + " has no value \"" + sound.SoundKey + "\"");
      else if (!listed.insert(key).second)
        problems.push_back(prefix + key + " is listed twice");
      else if (!sound.AudioClip)
        problems.push_back(prefix + key + " has no clip");
    }
  }
  // The reverse check. Entries under a misspelled group were skipped above, so their values turn
  // up here as well.
  for (const SoundGroupInfo& info : SoundGroups())
    for (std::string_view soundKey : info.SoundKeys)
      if (!listed.count(SoundClipKey(info.GroupName, soundKey)))
        problems.push_back(prefix + "no clip for " + SoundClipKey(info.GroupName, soundKey));
  return problems;
}

}  // namespace Core
