#pragma once
// The look of the scene for the levels of one theme: ambient, fog, sky and
// sun colours. The fog is on in every theme; night levels set it darker and
// nearer.
#include "core/extensions/extensions.h"
#include "game/levels/level_theme_type.h"
#include "platform/engine/content.h"
#include "platform/engine/math.h"
#include "platform/render/light.h"

namespace Tarnwick {

class LevelThemeData : public Engine::Asset {
  TW_REFLECT(LevelThemeData, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    v("Theme", Theme);
    v("DirectionLightColor", DirectionLightColor);
    v("AmbientColor", AmbientColor);
    v("FogColor", FogColor);
    v("FogSize", FogSize);
    v("SkyColor", SkyColor);
  }

  // Writes the scene's ambient colour, fog and sky, and the colour of `light`.
  void Setup(Engine::Light* light) const;

  LevelThemeType Theme{};  // the level themes this data serves
  Engine::Color DirectionLightColor = Engine::Color::white();
  Engine::Color AmbientColor = Engine::Color::white();
  Engine::Color FogColor = Engine::Color::white();
  Core::MinMax FogSize{25, 60};  // fog start and end distance
  Engine::Color SkyColor{0.19215687f, 0.3019608f, 0.4745098f, 1.0f};
};

}  // namespace Tarnwick
