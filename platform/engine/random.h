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

// What only shows (particles, how characters are dressed) draws from a
// generator of its own, seeded with the same seed: what a player sees never
// shifts the draws of play, so a seed plays the same whatever the effects.
inline constexpr uint64_t kLooksSeedSalt = 0x9e3779b97f4a7c15ULL;
namespace Looks {
int Range(int min, int max);
float Range(float min, float max);
Vector2 InsideUnitCircle();
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();
}  // namespace Looks

}  // namespace Engine::Random
