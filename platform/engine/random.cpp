/*
 * Turns the 32-bit draws of two separate PCG32 streams, one for play and one for looks, into
 * ranges and points. The public functions only pick a stream; the shared helpers do the work, so
 * both follow the same rules. InitState restarts both from one seed, after which results depend on
 * the order and number of draws.
 */
#include "platform/engine/random.h"

namespace Engine::Random {

namespace {
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;
  uint32_t Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    // Rotates right by rot. The mask makes the left shift 0 when rot is 0; a shift by 32 would be
    // undefined.
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31));
  }
  void Seed(uint64_t seed) {
    state = 0;
    // The increment has to be odd for the generator to reach its full period.
    inc = (seed << 1u) | 1u;
    Next();
    state += seed;
    Next();
  }
};
Pcg32& Generator() {
  static Pcg32 g;
  return g;
}
Pcg32& LooksGenerator() {
  static Pcg32 g = [] {
    Pcg32 looks;
    looks.Seed(kLooksSeedSalt);
    return looks;
  }();
  return g;
}

int RangeOf(Pcg32& g, int min, int max) {
  if (min == max) return min;
  // Reversed bounds 5 and 2 give 3 plus a draw from [0, 3), so 3 to 5.
  if (min > max) return max + 1 + RangeOf(g, 0, min - max);
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  // Scales without a division: for a span of 3, a draw of 2^31 gives 1.
  return int(int64_t(min) + int64_t((uint64_t(g.Next()) * span) >> 32));
}

float ValueOf(Pcg32& g) {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  return float(g.Next() >> 8) / float((1u << 24) - 1u);
}

float RangeOf(Pcg32& g, float min, float max) { return min + (max - min) * ValueOf(g); }

Vector2 InsideUnitCircleOf(Pcg32& g) {
  // Points in the square's corners are drawn again, so the number of draws varies between calls.
  for (;;) {
    Vector2 p{RangeOf(g, -1.0f, 1.0f), RangeOf(g, -1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 InsideUnitSphereOf(Pcg32& g) {
  for (;;) {
    Vector3 p{RangeOf(g, -1.0f, 1.0f), RangeOf(g, -1.0f, 1.0f), RangeOf(g, -1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 OnUnitSphereOf(Pcg32& g) {
  for (;;) {
    Vector3 p = InsideUnitSphereOf(g);
    if (p.sqrMagnitude() > 1e-6f) return p.normalized();
  }
}
}  // namespace

void InitState(uint64_t seed) {
  Generator().Seed(seed);
  LooksGenerator().Seed(seed ^ kLooksSeedSalt);
}

uint32_t NextUInt() { return Generator().Next(); }
int Range(int min, int max) { return RangeOf(Generator(), min, max); }
float Value() { return ValueOf(Generator()); }
float Range(float min, float max) { return RangeOf(Generator(), min, max); }
Vector2 InsideUnitCircle() { return InsideUnitCircleOf(Generator()); }
Vector3 InsideUnitSphere() { return InsideUnitSphereOf(Generator()); }
Vector3 OnUnitSphere() { return OnUnitSphereOf(Generator()); }

namespace Looks {
int Range(int min, int max) { return RangeOf(LooksGenerator(), min, max); }
float Range(float min, float max) { return RangeOf(LooksGenerator(), min, max); }
Vector2 InsideUnitCircle() { return InsideUnitCircleOf(LooksGenerator()); }
Vector3 InsideUnitSphere() { return InsideUnitSphereOf(LooksGenerator()); }
Vector3 OnUnitSphere() { return OnUnitSphereOf(LooksGenerator()); }
}  // namespace Looks

}  // namespace Engine::Random
