// The fixture every test of the game starts from: a blank headless screen,
// an empty key buffer and every global at its start value. The program's end
// from inside the game (Escape in the help screen, a failed screen start)
// throws program_exit instead of ending the test binary.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fresh_world.h"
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
  fresh_world(hooks);
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { world_reset(); }
  void TearDown() override { world_reset(); }
};

// The fixture of the tests of the object functions (those handed the live
// count and the array): a test's objects live in an array of its own, and the
// game's sectobj is full of decoys, enemy vessels at quadrant units (50000,
// 50000) moving away, with objs at the capacity, so that a function that reads
// the globals instead of its parameters is caught.
class ObjectTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (obj &o : sectobj) o = obj{50000, 50000, 0.5f, 0.5f, OTYPE_ENEMY, 5000.0f};
    objs = MAX_OBJS;
  }

  obj objects[MAX_OBJS] = {};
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

// Names each case of a parameterised test after its `name` member.
struct case_name {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T> &param_info) const {
    return std::string(param_info.param.name);
  }
};
