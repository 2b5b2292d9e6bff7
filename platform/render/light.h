#pragma once
// Lights, as data for the renderer: a directional light shines along its
// transform's forward; point and spot lights reach `range` from their
// position, a spot within `spotAngle` (the full cone, in degrees) about its forward.
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <vector>

namespace Engine {

enum class LightType { Directional, Point, Spot };
TW_ENUM(LightType, Directional, Point, Spot)

// Whether a directional light casts shadows (the desktop renderer draws
// them softened); other lights cast none.
enum class LightShadows { None, Soft };
TW_ENUM(LightShadows, None, Soft)

class Light : public Behaviour {
  TW_REFLECT(Light, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("lightType", type_);
    v("color", color_);
    v("intensity", intensity_);
    v("range", range_);
    v("spotAngle", spotAngle_);
    v("shadows", shadows_);
  }

  // Enabled lights of active objects, in creation order.
  static std::vector<Light*> activeLights();

  LightType lightType() const { return type_; }
  void SetLightType(LightType t) { type_ = t; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  float range() const { return range_; }
  void SetRange(float r) { range_ = r; }
  float spotAngle() const { return spotAngle_; }
  void SetSpotAngle(float degrees) { spotAngle_ = degrees; }
  LightShadows shadows() const { return shadows_; }
  void SetShadows(LightShadows shadows) { shadows_ = shadows; }

  // Whether a world point is inside what the light reaches (always, for a
  // directional light).
  bool Reaches(Vector3 point) const;

 private:
  LightType type_ = LightType::Point;
  Color color_ = Color::white();
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spotAngle_ = 30.0f;
  LightShadows shadows_ = LightShadows::None;
};

}  // namespace Engine
