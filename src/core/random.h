// The game's one pseudo-random generator. Every random choice of the game
// goes through core_rand; the number of draws is counted so that a replay
// shows where two runs part.
#pragma once

#include <cstdint>

// next = seed
void core_srand(std::uint32_t seed);
// next = next * 1103515245 + 12345 (mod 2^32); returns (next >> 16) & 0x7FFF, 0..32767.
int core_rand();
// Draws made since the last seeding.
std::uint64_t core_draws();
