#pragma once
// The level being played together with its type. The default (before any
// level is built) has the type Nan and no level.
#include "game/levels/level_base.h"
#include "platform/engine/object.h"

namespace Tarnwick {

class DynamicLevelType {
 public:
  DynamicLevelType() = default;
  // Stores the level and copies its type.
  explicit DynamicLevelType(Tarnwick::LevelBase* levelBase);

  Tarnwick::LevelType LevelType() const { return _levelType; }
  // Null before the first build, and once the level object is gone.
  Tarnwick::LevelBase* LevelBase() const { return _levelBase.get(); }
  bool IsBonusLevel() const;
  bool IsLevelWithCar() const;
  LevelThemeType Theme() const;

  // The level as class T, or null when it is of another class.
  template <class T>
  T* GetLevel() const {
    return dynamic_cast<T*>(_levelBase.get());
  }

 private:
  Tarnwick::LevelType _levelType = Tarnwick::LevelType::Nan;
  Engine::Ref<Tarnwick::LevelBase> _levelBase;
};

}  // namespace Tarnwick
