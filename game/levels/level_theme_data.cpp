/*
 * Copies one theme's colours and fog range into the shared render settings and the given light.
 */
#include "game/levels/level_theme_data.h"

#include "platform/render/render_settings.h"

namespace Tarnwick {

void LevelThemeData::Setup(Engine::Light* light) const {
  Engine::RenderSettingsValues& scene = Engine::RenderSettings::values;
  // Without a skybox the sky mode and colours keep what was set before; ambient, fog and light are
  // still written.
  if (Skybox) {
    scene.skyMode = Engine::SkyMode::Gradient;
    scene.skyColor = Skybox->color();
    scene.horizonColor = FogColor;
  }
  scene.ambientLight = AmbientColor;
  scene.fog = true;
  scene.fogColor = FogColor;
  scene.fogStartDistance = FogSize.Min;
  scene.fogEndDistance = FogSize.Max;
  light->SetColor(DirectionLightColor);
}

}  // namespace Tarnwick
