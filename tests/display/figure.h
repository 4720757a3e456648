// What a test expects on the screen, written as the lines and pixels worked
// out by hand, and a comparison of the whole screen against it that names
// the first pixels that differ.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"

struct figure_line {
  int x1, y1, x2, y2, colour;
};

struct figure_pixel {
  int x, y, colour;
};

// Lines first, then pixels, the order in which the game's glyphs draw them.
struct figure {
  std::vector<figure_line> lines;
  std::vector<figure_pixel> pixels;
};

using screen_copy = std::vector<std::uint8_t>;

inline screen_copy copy_screen() {
  const platform_screen_t &s = platform_screen();
  return screen_copy(&s[0][0], &s[0][0] + SCREEN_WIDTH * SCREEN_HEIGHT);
}

inline void restore_screen(const screen_copy &copy) {
  platform_screen_t &s = platform_screen();
  std::copy(copy.begin(), copy.end(), &s[0][0]);
}

// Draws `f` with the surface's own line and pixel operations over `base`
// and returns the result; the screen is left as it was.
inline screen_copy render_figure(const figure &f, const screen_copy &base) {
  const screen_copy saved = copy_screen();
  restore_screen(base);
  for (const figure_line &l : f.lines) {
    setcolor(l.colour);
    line(l.x1, l.y1, l.x2, l.y2);
  }
  for (const figure_pixel &p : f.pixels) putpixel(p.x, p.y, p.colour);
  const screen_copy out = copy_screen();
  restore_screen(saved);
  return out;
}

inline screen_copy blank_screen() { return screen_copy(SCREEN_WIDTH * SCREEN_HEIGHT, 0); }

// Success when the two screens agree everywhere; otherwise lists up to eight
// differing pixels as (x, y) actual/expected.
inline ::testing::AssertionResult screens_equal(const screen_copy &actual,
                                                const screen_copy &expected) {
  int differing = 0;
  std::ostringstream out;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    if (actual[i] == expected[i]) continue;
    if (differing < 8)
      out << " (" << i % SCREEN_WIDTH << ", " << i / SCREEN_WIDTH << ") " << int{actual[i]} << "/"
          << int{expected[i]};
    ++differing;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ, actual/expected:" << out.str();
}
