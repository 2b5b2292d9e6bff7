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
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31));
  }
};
Pcg32& Generator() {
  static Pcg32 g;
  return g;
}
}  // namespace

void InitState(uint64_t seed) {
  auto& g = Generator();
  g.state = 0;
  g.inc = (seed << 1u) | 1u;
  g.Next();
  g.state += seed;
  g.Next();
}

uint32_t NextUInt() { return Generator().Next(); }

int Range(int min, int max) {
  if (min == max) return min;
  if (min > max) return max + 1 + Range(0, min - max);
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t((uint64_t(NextUInt()) * span) >> 32));
}

float Value() {
  // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
  return float(NextUInt() >> 8) / float((1u << 24) - 1u);
}

float Range(float min, float max) { return min + (max - min) * Value(); }

Vector2 InsideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 InsideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 OnUnitSphere() {
  for (;;) {
    Vector3 p = InsideUnitSphere();
    if (p.sqrMagnitude() > 1e-6f) return p.normalized();
  }
}

}  // namespace Engine::Random
