#pragma once
// The look of the scene for the levels of one theme: sky, ambient, fog and sun colours.
#include "core/extensions/extensions.h"
#include "game/levels/level_theme_type.h"
#include "platform/engine/content.h"
#include "platform/engine/math.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

namespace Tarnwick {

class LevelThemeData : public Engine::Asset {
  TW_REFLECT(LevelThemeData, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    v("Theme", Theme);
    v("Skybox", Skybox);
    v("DirectionLightColor", DirectionLightColor);
    v("AmbientColor", AmbientColor);
    v("FogColor", FogColor);
    v("FogSize", FogSize);
  }

  // Writes the scene's sky, ambient colour and fog, and the colour of `light`.
  void Setup(Engine::Light* light) const;

  LevelThemeType Theme{};  // the level themes this data serves
  // The sky: its colour is the top of the sky, which fades into the fog colour at the horizon.
  Engine::Ref<Engine::Material> Skybox;
  Engine::Color DirectionLightColor = Engine::Color::white();
  Engine::Color AmbientColor = Engine::Color::white();
  Engine::Color FogColor = Engine::Color::white();
  Core::MinMax FogSize{25, 60};  // fog start and end distance
};

}  // namespace Tarnwick
