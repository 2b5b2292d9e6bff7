/*
 * Loads a material's named properties from JSON and gives code access to them by name. The JSON
 * type decides whether a value lands in the float or the colour map. The main colour lives in its
 * own field, so the colour accessors and HasProperty treat its name apart from the maps.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

namespace Engine {

void FieldTraits<MaterialProperties>::Load(const Json& j, MaterialProperties& v, LoadContext& ctx) {
  if (!Detail::IsObject(j, ctx)) return;
  v.floats.clear();
  v.colors.clear();
  for (const auto& [name, value] : j.items()) {
    ctx.Push(name);
    if (name == Material::kMainColor) {
      ctx.Error("the main colour in the field \"color\", not a property \"" + name + "\"");
    } else if (value.is_number()) {
      FieldTraits<float>::Load(value, v.floats[name], ctx);
    } else if (value.is_array() || value.is_string()) {
      Color c;
      // Load reports failure through the context, so an unchanged error count is what shows the
      // colour is good; a bad one is never stored.
      const size_t before = ctx.errors().size();
      FieldTraits<Color>::Load(value, c, ctx);
      if (ctx.errors().size() == before) v.colors[name] = c;
    } else {
      ctx.Error("a number (a float property) or a colour ([r, g, b(, a)] or \"#RRGGBB(AA)\"), not " +
                std::string(value.type_name()));
    }
    ctx.Pop();
  }
}

std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>();
  CopyContext none;
  StaticType().copy(*copy, *this, none);
  // The suffix builds on this material's name, so cloning a clone adds it twice.
  copy->SetName(name() + " (Instance)");
  return copy;
}

float Material::GetFloat(std::string_view name) const {
  // find, unlike operator[], leaves the map unchanged when the name is unset.
  auto it = properties_.floats.find(std::string(name));
  return it == properties_.floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) { properties_.floats[std::string(name)] = value; }

Color Material::GetColor(std::string_view name) const {
  if (name == kMainColor) return color_;
  auto it = properties_.colors.find(std::string(name));
  return it == properties_.colors.end() ? Color::clear() : it->second;
}

void Material::SetColor(std::string_view name, Color value) {
  if (name == kMainColor)
    color_ = value;
  else
    properties_.colors[std::string(name)] = value;
}

bool Material::HasProperty(std::string_view name) const {
  const std::string key(name);
  // The main colour counts as present even if it was never set.
  return name == kMainColor || properties_.floats.count(key) || properties_.colors.count(key);
}

}  // namespace Engine
