#pragma once
// Materials: which shader draws a surface and the values it draws with.
//
//   {"type": "Material", "fields": {"shader": "Unlit/Transparent",
//    "color": [1, 1, 1, 0.5], "mainTexture": "textures/smoke.png",
//    "renderQueue": 3000,
//    "properties": {"_Emission": 0.5, "_RimColor": [1, 0.5, 0], "_Tint": "#FF8800"}}}
//
// A property holding a number is a float property, one holding a colour
// ([r, g, b(, a)] or "#RRGGBB(AA)") a colour property. The main colour is the
// field "color", which the property name "_Color" also reaches from code.
#include "platform/engine/content.h"
#include "platform/engine/math.h"
#include "platform/engine/reflect.h"
#include "platform/render/texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Queues draw in increasing order; above kLastOpaque they are blended.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int kLastOpaque = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// A material's named values.
struct MaterialProperties {
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
};
template <>
struct FieldTraits<MaterialProperties> {
  static void Load(const Json& j, MaterialProperties& v, LoadContext& ctx);
};

class Material : public Asset {
  TW_REFLECT(Material, Engine::Asset)
 public:
  static constexpr std::string_view kMainColor = "_Color";

  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    v("shader", shader_);
    v("color", color_);
    v("mainTexture", mainTexture_);
    v("renderQueue", renderQueue_);
    v("properties", properties_);
  }

  // A separate material with the same values, named "<name> (Instance)".
  std::unique_ptr<Material> Clone() const;

  const std::string& shader() const { return shader_; }
  void SetShader(std::string name) { shader_ = std::move(name); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  Texture* mainTexture() const { return mainTexture_.get(); }
  void SetMainTexture(Texture* t) { mainTexture_.Reset(t); }
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  bool transparent() const { return renderQueue_ > RenderQueue::kLastOpaque; }

  // Unset floats read 0 and unset colours clear, as a shader's defaults would.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  bool HasProperty(std::string_view name) const;
  const MaterialProperties& properties() const { return properties_; }

 private:
  std::string shader_ = "Standard";
  Color color_ = Color::white();
  Ref<Texture> mainTexture_;
  int renderQueue_ = RenderQueue::Geometry;
  MaterialProperties properties_;
};

}  // namespace Engine
