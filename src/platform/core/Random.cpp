#include "platform/core/Random.h"

namespace platform {

namespace {
// xoshiro128** — small, fast and identical on every compiler (std distributions are not).
struct State {
  uint32_t s[4];
};
State g_State;

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

struct Seeder {
  Seeder() { Random::InitState(0x5EED); }
} g_Seeder;
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix(x), b = SplitMix(x);
  g_State.s[0] = static_cast<uint32_t>(a);
  g_State.s[1] = static_cast<uint32_t>(a >> 32);
  g_State.s[2] = static_cast<uint32_t>(b);
  g_State.s[3] = static_cast<uint32_t>(b >> 32) | 1u;
}

uint32_t Random::Next() {
  uint32_t* s = g_State.s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Multiply-shift keeps the draw unbiased enough for game use and never reaches b.
  const uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
  return static_cast<int>(a + static_cast<int64_t>(r));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps: exactly representable, so 0 and 1 are both reachable.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
  const float v = Value();
  if (v >= 1.0f) return b;
  return a + (b - a) * v;
}

}  // namespace platform
