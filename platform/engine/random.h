#pragma once
// The one seeded random generator of the game. Integer ranges exclude the
// upper bound; float ranges include both bounds. The generator is our own
// (PCG32) so a seed plays the same on every platform and standard library.
#include "platform/engine/math.h"

#include <cstdint>

namespace Engine::Random {

void InitState(uint64_t seed);
uint32_t NextUInt();

// Uniform int in [min, max); `min` when the range is empty. With min > max the
// range is (max, min], as callers that pass the bounds reversed expect.
int Range(int min, int max);
// Uniform float in [min, max], either bound possible.
float Range(float min, float max);
float Value();  // [0, 1]
Vector2 InsideUnitCircle();
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();

}  // namespace Engine::Random
