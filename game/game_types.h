#pragma once

namespace Tarnwick {

// Registers every reflected type of the game that content may name.
void RegisterGameTypes();

}  // namespace Tarnwick
