#pragma once
// The station level on foot: an ordered list of stations. The character
// fights at one station at a time and runs to the next when it is cleared;
// the last station is the finish.
#include <vector>

#include "engine/object.h"
#include "engine/reflect.h"
#include "levels/level_base.h"
#include "levels/level_info.h"
#include "levels/level_preset.h"

namespace Tarnwick {

class Level : public LevelBase {
  TW_REFLECT(Level, Tarnwick::LevelBase)
 public:
  Level() : LevelBase(Tarnwick::LevelType::Escape) {}

  template <class V>
  void Reflect(V& v) {
    LevelBase::Reflect(v);
    v("_levelInfo", _levelInfo);
    v("_levelPresets", _levelPresets);
  }

  // Frees the character from a parent a car level may have given it, draws
  // the station of the guaranteed key cage (never the finish when there are
  // two or more stations) and initialises every station with the catalogue's
  // camera offsets.
  void Init() override;

  // Completes the current station and makes the next one current.
  LevelPreset* NextPresset();
  // Continues at a station of a lost level, on a freshly built copy.
  void Revive(int pressetIndex);

  const std::vector<Engine::Ref<LevelPreset>>& LevelPresets() const { return _levelPresets; }
  // Null once the index is past the last station.
  LevelPreset* CurrentPresset() const;
  int CurrentPressetIndex() const { return _currentPresetIndex; }
  const LevelInfo& Info() const { return _levelInfo; }

 private:
  LevelInfo _levelInfo;
  std::vector<Engine::Ref<LevelPreset>> _levelPresets;
  int _currentPresetIndex = 0;
};

}  // namespace Tarnwick
