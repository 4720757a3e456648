// The state of the game's one pseudo-random generator: a 32-bit linear
// congruential generator whose draws are 0..32767. The quadrant's population
// takes a raw draw as an angle in radians and the minor objects' radius as a
// draw modulo 70000, so the range matters.
#include "world/random.h"

std::uint32_t core_rand_next = 0;
std::uint64_t core_rand_count = 0;
