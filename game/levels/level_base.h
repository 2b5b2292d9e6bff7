#pragma once
// What every kind of level shares: its identity among the templates, its
// start point and theme, the play-time bookkeeping and the start, win and
// lose hooks. A level is a copy of a designer template made by the level
// catalogue; each kind derives directly from LevelBase.
#include "game/levels/level_theme_data.h"
#include "game/levels/level_theme_object.h"
#include "game/levels/level_theme_type.h"
#include "game/levels/level_type.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/sprite.h"

#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

class LevelBase : public Engine::Behaviour {
  TW_REFLECT(LevelBase, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_guid", _guid);
    v("_startLevelPoint", _startLevelPoint);
    v("_groupSprite", _groupSprite);
    v("_theme", _theme);
    v("_levelThemeObjects", _levelThemeObjects);
  }

  virtual void LevelLose();
  virtual void LevelWin();
  virtual void LevelStart();
  // Sets the level's type from its class and picks its theme data. Every
  // override starts by calling it.
  virtual void Init();
  virtual void Finish() {}
  virtual void KillAllEnemies(Engine::Vector3 ammoHitPosition) {}

  Engine::Event<> OnLevelStarted;
  Engine::Event<> OnLevelWin;

  // Groups match levels by this text, because a built level is a copy of its template.
  const std::string& GUID() const { return _guid; }
  Engine::Transform* StartLevelPoint() const { return _startLevelPoint.get(); }
  Engine::Sprite* GroupSprite() const { return _groupSprite.get(); }
  LevelThemeType Theme() const { return _theme; }
  Tarnwick::LevelType LevelType() const { return _levelType; }
  bool IsLevelStarted() const { return _isLevelStarted; }
  // Null until Init, and when no theme data serves this level.
  Tarnwick::LevelThemeData* LevelThemeData() const { return _levelThemeData.get(); }
  // Seconds of game time from the start to the win or loss, counting to now while either is missing.
  float LevelPlayTime() const;

 protected:
  explicit LevelBase(Tarnwick::LevelType classType) : _classType(classType) {}

 private:
  std::string _guid;
  Engine::Ref<Engine::Transform> _startLevelPoint;
  Engine::Ref<Engine::Sprite> _groupSprite;
  LevelThemeType _theme = LevelThemeType::All;
  std::vector<Engine::Ref<LevelThemeObject>> _levelThemeObjects;

  const Tarnwick::LevelType _classType;
  Tarnwick::LevelType _levelType = Tarnwick::LevelType::Nan;
  std::optional<float> _startLevelTime;
  std::optional<float> _endLevelTime;
  bool _isLevelStarted = false;
  Engine::Ref<Tarnwick::LevelThemeData> _levelThemeData;
};

}  // namespace Tarnwick
