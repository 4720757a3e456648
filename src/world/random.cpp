// The state of the game's one pseudo-random generator: a 32-bit linear
// congruential generator whose draws are 0..32767. Several rules use a raw
// draw as an angle in radians, and one takes a draw modulo 70000, so the
// range matters.
#include "world/random.h"

std::uint32_t core_rand_next = 0;
std::uint64_t core_rand_count = 0;
