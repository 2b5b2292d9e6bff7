#pragma once
// The look of the whole scene: sky, ambient light and fog. The values live
// in RenderSettings::values; a level sets them from a content asset
//
//   {"type": "RenderSettingsAsset", "fields": {"skyMode": "Gradient",
//    "skyColor": [0.3, 0.5, 0.8], "horizonColor": [0.8, 0.8, 0.7],
//    "ambientLight": [0.4, 0.4, 0.45], "fog": true, "fogColor": "#B0B8C0",
//    "fogStartDistance": 20, "fogEndDistance": 80}}
//
// with RenderSettings::Apply, and code may change any value at run time.
#include "platform/engine/content.h"
#include "platform/engine/enum.h"
#include "platform/engine/math.h"

namespace Engine {

enum class SkyMode { SolidColor, Gradient };
TW_ENUM(SkyMode, SolidColor, Gradient)

struct RenderSettingsValues {
  SkyMode skyMode = SkyMode::SolidColor;
  Color skyColor{0.19215687f, 0.3019608f, 0.4745098f, 1.0f};  // the whole sky, or its top
  Color horizonColor{0.7f, 0.75f, 0.8f, 1.0f};               // where a gradient meets the horizon
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  template <class V>
  void Reflect(V& v) {
    v("skyMode", skyMode);
    v("skyColor", skyColor);
    v("horizonColor", horizonColor);
    v("ambientLight", ambientLight);
    v("fog", fog);
    v("fogColor", fogColor);
    v("fogStartDistance", fogStartDistance);
    v("fogEndDistance", fogEndDistance);
  }
};

class RenderSettingsAsset : public Asset {
  TW_REFLECT(RenderSettingsAsset, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    settings.Reflect(v);
  }
  RenderSettingsValues settings;
};

struct RenderSettings {
  static inline RenderSettingsValues values;

  static void Apply(const RenderSettingsAsset& asset) { values = asset.settings; }
  static void Reset() { values = {}; }
  // The sky seen along a direction: the solid colour, or the gradient from
  // the horizon up to the top (and flat below the horizon).
  static Color SkyColor(Vector3 direction);
  // How much fog covers a surface at a distance: 0 (none) to 1 (only fog);
  // always 0 with fog off. Linear from the start to the end distance.
  static float FogAmount(float distance);
};

}  // namespace Engine
