/*
 * Keeps the layer names and tags in one table for the whole process and answers lookups between
 * names, numbers and bit masks by scanning it. The table starts with the built-in entries, and
 * setting names replaces all 32, so numbers and masks obtained earlier are not updated.
 */
#include "platform/engine/layers.h"

#include <algorithm>
#include <cstdint>

namespace Engine::Layers {

namespace {
struct State {
  std::array<std::string, kCount> names;
  std::vector<std::string> tags;
  State() { Defaults(); }
  void Defaults() {
    // Clears all the slots first, so names set earlier do not survive at indexes the lines below
    // skip, such as 3.
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    tags = {"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"};
  }
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void SetNames(const std::array<std::string, kCount>& names) { S().names = names; }

int NameToLayer(std::string_view name) {
  // Unnamed layers hold the empty string, so an empty name would otherwise match the first unnamed
  // slot, 3 by default.
  if (name.empty()) return -1;
  const auto& names = S().names;
  for (int i = 0; i < kCount; ++i)
    if (names[size_t(i)] == name) return i;
  return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < kCount ? S().names[size_t(layer)] : std::string(); }

uint32_t GetMask(std::initializer_list<std::string_view> names) {
  // "Default" and "Water" set bits 0 and 4, giving 0x11; a repeated name changes nothing.
  uint32_t mask = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

uint32_t GetMask(const std::vector<std::string>& names) {
  uint32_t mask = 0;
  for (const auto& n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

void SetTags(std::vector<std::string> tags) {
  // The built-in tags always exist.
  State defaults;
  for (const auto& t : defaults.tags)
    if (std::find(tags.begin(), tags.end(), t) == tags.end()) tags.push_back(t);
  S().tags = std::move(tags);
}

bool IsTag(std::string_view tag) {
  const auto& tags = S().tags;
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const std::vector<std::string>& Tags() { return S().tags; }

void ResetDefaults() { S().Defaults(); }

}  // namespace Engine::Layers
