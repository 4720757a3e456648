// The game's one pseudo-random generator: a 32-bit linear congruential
// generator whose draws are 0..32767. Several rules use a raw draw as an angle
// in radians, and one takes a draw modulo 70000, so the range matters.
#include "core/random.h"

namespace {

std::uint32_t next_value = 0;
std::uint64_t draw_count = 0;

}  // namespace

void core_srand(std::uint32_t seed) {
  next_value = seed;
  draw_count = 0;
}

int core_rand() {
  next_value = next_value * 1103515245u + 12345u;
  ++draw_count;
  return static_cast<int>((next_value >> 16) & 0x7FFFu);
}

std::uint64_t core_draws() { return draw_count; }
