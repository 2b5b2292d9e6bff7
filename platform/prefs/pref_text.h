#pragma once
// How typed values are written as text, in memory and in the file alike, and
// read back. Parsing is strict (the whole text, nothing around it): the file
// store uses it to tell a damaged row from a good one.
#include "platform/prefs/prefs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::PrefText {

std::string FromInt(int32_t value);
std::string FromFloat(float value);  // shortest text that reads back exactly

std::optional<int32_t> ToInt(std::string_view text);
std::optional<float> ToFloat(std::string_view text);

std::optional<PrefType> TypeFromName(std::string_view name);  // inverse of PrefTypeName

// Whether `text` is a value a store could hold under `type`.
bool IsValid(PrefType type, std::string_view text);

}  // namespace Engine::PrefText
