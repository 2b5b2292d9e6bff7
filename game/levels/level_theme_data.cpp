#include "game/levels/level_theme_data.h"

#include "platform/render/render_settings.h"

namespace Tarnwick {

void LevelThemeData::Setup(Engine::Light* light) const {
  Engine::RenderSettingsValues& scene = Engine::RenderSettings::values;
  scene.ambientLight = AmbientColor;
  scene.fog = true;
  scene.fogColor = FogColor;
  scene.skyColor = SkyColor;
  scene.fogStartDistance = FogSize.Min;
  scene.fogEndDistance = FogSize.Max;
  light->SetColor(DirectionLightColor);
}

}  // namespace Tarnwick
