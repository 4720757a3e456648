// The game's one pseudo-random generator. Every random choice of the game
// goes through core_rand; the number of draws is counted so that a replay
// shows where two runs part. The galaxy alone makes over two million draws,
// so the draw is inline.
#pragma once

#include <cstdint>

// The generator's state and the draws made since the last seeding. Only the
// functions below touch them; core_reset reseeds with 0.
extern std::uint32_t core_rand_next;
extern std::uint64_t core_rand_count;

// next = seed
inline void core_srand(std::uint32_t seed) {
  core_rand_next = seed;
  core_rand_count = 0;
}

// next = next * 1103515245 + 12345 (mod 2^32); returns (next >> 16) & 0x7FFF, 0..32767.
inline int core_rand() {
  core_rand_next = core_rand_next * 1103515245u + 12345u;
  ++core_rand_count;
  return static_cast<int>((core_rand_next >> 16) & 0x7FFFu);
}

// Draws made since the last seeding.
inline std::uint64_t core_draws() { return core_rand_count; }
