#pragma once
// Where on the screen the script's pointer goes for `click` and `aim-at`.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <optional>

namespace Headless {

// The centre of a button's rectangle in screen pixels, if the object is one
// and is on screen.
std::optional<Engine::Vector2> ButtonCentre(Engine::GameObject* object);
// The object's position seen through the main camera, if it is in front of it.
std::optional<Engine::Vector2> ScreenPointOf(Engine::GameObject* object);

}  // namespace Headless
