#pragma once
// Named layers (0 to 31) and tags. The names come from the content asset
// "Resources/Engine/TagsAndLayers"; layer masks are built from names.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Layers {

inline constexpr int kCount = 32;

// Unnamed layers have the empty name.
void SetNames(const std::array<std::string, kCount>& names);
// -1 when no layer has that name.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
// The mask of the named layers; unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string_view> names);
uint32_t GetMask(const std::vector<std::string>& names);
inline constexpr uint32_t kAll = 0xFFFFFFFFu;

void SetTags(std::vector<std::string> tags);
bool IsTag(std::string_view tag);
const std::vector<std::string>& Tags();
// Back to the built-in names (tests).
void ResetDefaults();

}  // namespace Engine::Layers

namespace Engine {

// A set of layers as content names it: a list of layer names, e.g.
// ["Default", "Ground"], or a number whose bit n is layer n. It converts to
// the mask that physics queries take.
struct LayerMask {
  uint32_t value = 0;
  constexpr operator uint32_t() const { return value; }
};

}  // namespace Engine
