#pragma once
#include "platform/engine/enum.h"

namespace Tarnwick {

// Flags: All is Night and Day together.
enum class LevelThemeType { Night = 2, Day = 4, All = 6 };
TW_ENUM(LevelThemeType, Night, Day, All)

// True when every bit of `flag` is set in `value`.
constexpr bool HasFlag(LevelThemeType value, LevelThemeType flag) { return (int(value) & int(flag)) == int(flag); }

}  // namespace Tarnwick
