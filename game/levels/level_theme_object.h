#pragma once
// A decorative object of a level that shows only in some themes.
#include "game/levels/level_theme_type.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class LevelThemeObject : public Engine::Behaviour {
  TW_REFLECT(LevelThemeObject, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_levelTheme", _levelTheme);
    v("_controlledObject", _controlledObject);
  }

  LevelThemeType LevelTheme() const { return _levelTheme; }
  // Shows the controlled object (its own when unset) exactly when its themes include `type`.
  void SetTheme(LevelThemeType type);

 private:
  LevelThemeType _levelTheme = LevelThemeType::All;
  Engine::Ref<Engine::GameObject> _controlledObject;
};

}  // namespace Tarnwick
