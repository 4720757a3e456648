// A second, test-only copy of the game's random generator, written from its
// published recurrence, so that tests can work out which draw lands where
// without asking the game's own generator.
#pragma once

#include <cstdint>

struct reference_draws {
  std::uint32_t next;
  explicit reference_draws(std::uint32_t seed) : next(seed) {}
  // next = next * 1103515245 + 12345 (mod 2^32); bits 16..30 are the draw.
  int draw() {
    next = next * 1103515245u + 12345u;
    return static_cast<int>((next >> 16) & 0x7FFFu);
  }
};
