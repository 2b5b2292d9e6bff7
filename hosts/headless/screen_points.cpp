#include "headless/screen_points.h"

namespace Headless {

std::optional<Engine::Vector2> ButtonCentre(Engine::GameObject*) { return std::nullopt; }
std::optional<Engine::Vector2> ScreenPointOf(Engine::GameObject*) { return std::nullopt; }

}  // namespace Headless
