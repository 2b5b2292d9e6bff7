#pragma once
// Sound keys: each value of a sound enumeration names one clip of the
// AudioSettingsManager asset, by the text "Core.<enumeration>.<value>", e.g.
// "Core.SoundGameplay.Win". Declare such an enumeration in namespace Core as
// usual and list it once with TW_SOUND_KEYS:
//
//   enum class SoundDoor { Open = 0, Slam = 1 };
//   TW_SOUND_KEYS(SoundDoor, Open, Slam)
//
// and add it to SoundGroups() below, so the asset's entries can be checked
// against it. The values are numbered from 0 without gaps, as the designers'
// enumeration generator writes them.
#include "platform/engine/enum.h"

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace Core {

// Which group a running sound belongs to: a group's volume changes live and
// a group stops as one.
enum class SoundType { Sound = 0, Music = 1 };
TW_ENUM(SoundType, Sound, Music)

template <class E>
concept SoundEnum = Engine::NamedEnum<E> && requires(E e) {
  { TwSoundGroupName(e) } -> std::convertible_to<std::string_view>;
};

// The enumeration's own name, which is the asset's GroupName ("SoundGameplay").
template <SoundEnum E>
constexpr std::string_view SoundGroupName() {
  return TwSoundGroupName(E{});
}

// "Core." + group + "." + key: how the asset's entries and the played values
// meet.
std::string SoundClipKey(std::string_view groupName, std::string_view soundKey);

// The text key of one value: the enumeration's full name, a point and the
// value's name.
template <SoundEnum E>
std::string SoundClipKey(E value) {
  return SoundClipKey(SoundGroupName<E>(), Engine::EnumName(value));
}

}  // namespace Core

#define TW_SOUND_KEYS(E, ...) \
  TW_ENUM(E, __VA_ARGS__)     \
  [[maybe_unused]] constexpr std::string_view TwSoundGroupName(E) { return #E; }

namespace Core {

enum class SoundGameplay {
  OffCamera = 0,
  SpawnCar = 1,
  HitCar = 2,
  HitGround = 3,
  Win = 4,
  Lose = 5,
  Alarm = 6,
  ChargeSuperShoot = 7,
  Radio = 8,
  CameraAlarm = 9,
  LootKey = 10,
};
TW_SOUND_KEYS(SoundGameplay, OffCamera, SpawnCar, HitCar, HitGround, Win, Lose, Alarm, ChargeSuperShoot, Radio,
              CameraAlarm, LootKey)

enum class SoundEnemyCarDestruction { Smoke = 0, BrokenWheels = 1, Spin = 2, Explosion = 3 };
TW_SOUND_KEYS(SoundEnemyCarDestruction, Smoke, BrokenWheels, Spin, Explosion)

enum class SoundHitWithMainCar { Hit1 = 0, Hit2 = 1 };
TW_SOUND_KEYS(SoundHitWithMainCar, Hit1, Hit2)

enum class SoundKillEffect { Default = 0, Electro = 1, Frost = 2, Poison = 3, Cupid = 4, Nano = 5 };
TW_SOUND_KEYS(SoundKillEffect, Default, Electro, Frost, Poison, Cupid, Nano)

enum class SoundStartAlert { Scream1 = 0, Scream2 = 1, Scream3 = 2 };
TW_SOUND_KEYS(SoundStartAlert, Scream1, Scream2, Scream3)

// One sound enumeration as text: its name and its value names in order.
struct SoundGroupInfo {
  std::string_view GroupName;
  std::vector<std::string_view> SoundKeys;
};

// Every sound enumeration of the game, for checking the designers' asset.
const std::vector<SoundGroupInfo>& SoundGroups();

}  // namespace Core
