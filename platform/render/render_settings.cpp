/*
 * Answers sky and fog queries from the shared RenderSettings::values, so a change shows in the
 * next call.
 */
#include "platform/render/render_settings.h"

namespace Engine {

Color RenderSettings::SkyColor(Vector3 direction) {
  if (values.skyMode == SkyMode::SolidColor) return values.skyColor;
  const float up = Mathf::Clamp01(direction.normalized().y);
  return Color::Lerp(values.horizonColor, values.skyColor, up);
}

float RenderSettings::FogAmount(float distance) {
  if (!values.fog) return 0.0f;
  // An empty or reversed range becomes a hard step, so InverseLerp only gets a positive width.
  if (values.fogEndDistance <= values.fogStartDistance) return distance >= values.fogEndDistance ? 1.0f : 0.0f;
  return Mathf::InverseLerp(values.fogStartDistance, values.fogEndDistance, distance);
}

}  // namespace Engine
