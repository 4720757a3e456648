// Small fixtures shared by the combat tests: a world with the ship in the
// middle of quadrant (7, 4) whose objects are in the test's array, helpers to place
// objects, and a check of the enemy counter's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/graphics.h"
#include "support/world.h"
#include "text/text.h"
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

// The rows of the digits 0 to 9 of the game's font, bit 7 the leftmost dot.
constexpr std::uint8_t DIGIT_ROWS[10][8] = {
    {0xFE, 0x82, 0x82, 0x82, 0xC2, 0xC2, 0xFE, 0x00},
    {0x06, 0x06, 0x02, 0x02, 0x02, 0x0E, 0x0E, 0x00},
    {0xFE, 0x06, 0x06, 0xFE, 0x80, 0x80, 0xFE, 0x00},
    {0xFE, 0x06, 0x06, 0xFE, 0x06, 0x06, 0xFE, 0x00},
    {0x86, 0x86, 0x86, 0xFE, 0x06, 0x06, 0x06, 0x00},
    {0xFE, 0x80, 0x80, 0xFE, 0x06, 0x06, 0xFE, 0x00},
    {0xFE, 0x80, 0x80, 0xFE, 0x86, 0x86, 0xFE, 0x00},
    {0xFE, 0x06, 0x06, 0x0C, 0x18, 0x18, 0x18, 0x00},
    {0xFE, 0xC2, 0xC2, 0xFE, 0xC2, 0xC2, 0xFE, 0x00},
    {0xFE, 0xC2, 0xC2, 0xFE, 0x02, 0x02, 0xFE, 0x00},
};

// Checks that the counter region shows `text` (18 characters, written out by
// the caller): pixel for pixel against the same text drawn afresh with the
// font, and its last cell against the font's own rows for `last_digit`.
inline void expect_counter_shows(const char *text, int last_digit) {
  ASSERT_EQ(std::strlen(text), static_cast<std::size_t>(COUNTER_CHARS));
  const int right = COUNTER_X + COUNTER_CHARS * 8 - 1;
  const int bottom = COUNTER_Y + 7;
  std::uint8_t shown[8][COUNTER_CHARS * 8];
  for (int y = COUNTER_Y; y <= bottom; ++y)
    for (int x = COUNTER_X; x <= right; ++x)
      shown[y - COUNTER_Y][x - COUNTER_X] = static_cast<std::uint8_t>(getpixel(x, y));

  const int last_x = COUNTER_X + (COUNTER_CHARS - 1) * 8;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      const bool lit = (DIGIT_ROWS[last_digit][row] & (0x80 >> col)) != 0;
      EXPECT_EQ(shown[row][last_x - COUNTER_X + col], lit ? 12 : 0)
          << "last cell, row " << row << " column " << col;
    }

  // Draw the expected text over a region painted white, so that the drawing
  // must cover every cell; then compare.
  for (int y = COUNTER_Y; y <= bottom; ++y)
    for (int x = COUNTER_X; x <= right; ++x) putpixel(x, y, 15);
  gprints(text, COUNTER_X, COUNTER_Y, 12);
  int differing = 0;
  for (int y = COUNTER_Y; y <= bottom; ++y)
    for (int x = COUNTER_X; x <= right; ++x)
      if (getpixel(x, y) != shown[y - COUNTER_Y][x - COUNTER_X]) ++differing;
  EXPECT_EQ(differing, 0) << "the counter does not show \"" << text << "\"";
  // Put back what was shown, for any later check of the screen.
  for (int y = COUNTER_Y; y <= bottom; ++y)
    for (int x = COUNTER_X; x <= right; ++x) putpixel(x, y, shown[y - COUNTER_Y][x - COUNTER_X]);
}
