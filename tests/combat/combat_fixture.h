// Small fixtures shared by the combat tests: a world with the ship in the
// middle of quadrant (7, 4) whose objects are in the test's array, helpers to place
// objects, and a check of the enemy counter's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/graphics.h"
#include "support/font_reference.h"
#include "support/world.h"
#include "world/state.h"

// The ship rests at (500, 500), quadrant units (50000, 50000), projected to
// (211, 211); the array holds quadrant (7, 4), which has 3 enemy vessels,
// 2 starbases and 6 planets of the galaxy's 9 enemy vessels.
class CombatTest : public ObjectTest {
 protected:
  static constexpr int QX = 7;
  static constexpr int QY = 4;

  void SetUp() override {
    ObjectTest::SetUp();
    xse = 500.0f;
    yse = 500.0f;
    xqu = QX;
    yqu = QY;
    core_pop_xqu = QX;
    core_pop_yqu = QY;
    here() = qu{6, 2, 3, 0, 10};
    quadcons = here();
    quadexp[QY * 25 + QX] = qu{1, 1, 1, 0, 1};
    enemies = 9;
  }

  static qu &here() { return quads[QY * 25 + QX]; }

  // Puts an object at index `n` of the test's array, at rest.
  void place(int n, std::int32_t x, std::int32_t y, std::int16_t otype, float info) {
    objects[n] = obj{x, y, 0.0f, 0.0f, otype, info};
  }
};

// The enemy counter covers the 18 cells of "ENEMIES LEFT- %4d" at (450, 200).
constexpr int COUNTER_X = 450;
constexpr int COUNTER_Y = 200;
constexpr int COUNTER_CHARS = 18;

// Checks that the counter shows `text` (18 characters, written out by the
// caller), pixel for pixel against the tests' own copy of the font.
inline void expect_counter_shows(const char *text) {
  ASSERT_EQ(std::strlen(text), static_cast<std::size_t>(COUNTER_CHARS));
  font_reference::screen want;
  want.text(text, COUNTER_X, COUNTER_Y, 12);
  EXPECT_TRUE(font_reference::same_pixels(want, COUNTER_X, COUNTER_Y,
                                          COUNTER_X + COUNTER_CHARS * 8 - 1, COUNTER_Y + 7))
      << "the counter does not show \"" << text << "\"";
}
