// The fixture every test of the game starts from: a blank headless screen,
// an empty key buffer and every global at its start value. The program's end
// from inside the game (Escape in the help screen, a failed screen start)
// throws program_exit instead of ending the test binary.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/headless.h"
#include "platform/platform.h"
#include "world/random.h"
#include "world/state.h"

struct program_exit {
  int status;
};

inline void world_throwing_exit(int status) { throw program_exit{status}; }

// Restores the whole start state; call it at the start of every case.
inline void world_reset() {
  headless_hooks hooks;
  hooks.exit = world_throwing_exit;
  headless_set_hooks(hooks);
  headless_fail_open(nullptr);
  platform_reset();
  core_reset();
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { world_reset(); }
  void TearDown() override { world_reset(); }
};

// Counts the pixels of `colour` inside the box (x1, y1)-(x2, y2), corners included.
inline int count_pixels(int colour, int x1 = 0, int y1 = 0, int x2 = SCREEN_WIDTH - 1,
                        int y2 = SCREEN_HEIGHT - 1) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (getpixel(x, y) == colour) ++n;
  return n;
}
