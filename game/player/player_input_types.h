#pragma once
// The touch input and aiming types that content may name.
namespace Tarnwick {

void RegisterPlayerInputTypes();

}  // namespace Tarnwick
