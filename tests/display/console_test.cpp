// The console: the bevelled frames, the course dial, the power and speed
// gauges and the time bar, each checked pixel by pixel against what the
// console's geometry gives when worked by hand; and the enemy counter.
#include <cstdint>
#include <cstring>
#include <string>

#include "display/display.h"
#include "support/font_reference.h"
#include "support/world.h"

namespace {

// A reference screen painted with plain loops, no drawing operations.
struct ref_screen {
  std::uint8_t px[SCREEN_HEIGHT][SCREEN_WIDTH];
  ref_screen() { std::memset(px, 0, sizeof px); }
  void set(int x, int y, int c) {
    if (x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT)
      px[y][x] = static_cast<std::uint8_t>(c & 15);
  }
  void hline(int x1, int x2, int y, int c) {
    for (int x = x1; x <= x2; ++x) set(x, y, c);
  }
  void vline(int x, int y1, int y2, int c) {
    for (int y = y1; y <= y2; ++y) set(x, y, c);
  }
  // A raised frame: the outline, then for each ring k the dark right and
  // bottom edges, then the light left and top edges over their corners.
  void frame(int x1, int y1, int x2, int y2, int colour, int depth) {
    hline(x1, x2, y1, colour);
    hline(x1, x2, y2, colour);
    vline(x1, y1, y2, colour);
    vline(x2, y1, y2, colour);
    for (int k = 1; k <= depth; ++k) {
      vline(x2 + k, y1 - k, y2 + k, colour - 8);
      hline(x1 - k, x2 + k, y2 + k, colour - 8);
      vline(x1 - k, y1 - k, y2 + k, 15);
      hline(x1 - k, x2 + k, y1 - k, 15);
    }
  }
};

::testing::AssertionResult same_screen(const ref_screen &want) {
  int bad = 0;
  std::string where;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (getpixel(x, y) != want.px[y][x] && ++bad <= 8)
        where += " (" + std::to_string(x) + "," + std::to_string(y) + ") got " +
                 std::to_string(getpixel(x, y)) + " want " + std::to_string(want.px[y][x]) + ";";
  if (bad == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " pixels differ:" << where;
}

void paint(int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) putpixel(x, y, colour);
}

class Console : public WorldTest {};

// The whole screen after initialize_interface: five bevelled frames, the
// galaxy map's white outline, the dial's two-pixel bevel, nothing else.
TEST_F(Console, InterfaceFramesPixelExact) {
  initialize_interface();
  ref_screen want;
  want.frame(1, 1, 421, 421, 10, 1);
  want.frame(0, 424, 366, 478, 10, 1);
  want.frame(425, 1, 551, 127, 10, 1);
  want.frame(555, 1, 567, 127, 8, 1);
  want.frame(572, 1, 584, 127, 8, 1);
  want.hline(425, 627, 275, 15);
  want.hline(425, 627, 477, 15);
  want.vline(425, 275, 477, 15);
  want.vline(627, 275, 477, 15);
  want.vline(422, 424, 478, 8);
  want.hline(368, 422, 478, 8);
  want.vline(421, 425, 477, 8);
  want.hline(369, 421, 477, 8);
  want.vline(368, 424, 478, 15);
  want.hline(368, 422, 424, 15);
  want.vline(369, 425, 477, 15);
  want.hline(369, 421, 425, 15);
  EXPECT_TRUE(same_screen(want));

  // The corners where a dark edge meets a light one are light.
  struct corner {
    int x, y, colour;
  };
  const corner corners[] = {
      {422, 0, 15},   {0, 422, 15},   {422, 422, 2},  // sensor window
      {367, 423, 15}, {367, 479, 2},  // message scroll (its left ring is off screen)
      {552, 0, 15},   {424, 128, 15}, {552, 128, 2},  // long-range window
      {568, 0, 15},   {554, 128, 15}, {568, 128, 0},  // power gauge: dark edges black
      {585, 0, 15},   {571, 128, 15}, {585, 128, 0},  // speed gauge
      {422, 424, 15}, {368, 478, 15}, {421, 425, 15}, {369, 477, 15},  // dial
      {422, 478, 8},  {421, 477, 8},
  };
  for (const corner &c : corners) EXPECT_EQ(getpixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

// three_d_rectangle at several depths and colours; afterwards the drawing
// colour is 15 (or the frame's own colour at depth 0), seen on a line drawn next.
TEST_F(Console, BevelRingsAndTheColourLeft) {
  struct bevel_case {
    int x1, y1, x2, y2, colour, depth;
  };
  const bevel_case cases[] = {
      {50, 60, 90, 80, 10, 1},
      {100, 100, 140, 130, 12, 3},
      {200, 200, 203, 230, 9, 0},
      {300, 50, 320, 55, 8, 2},
  };
  for (const bevel_case &c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth) + " colour " + std::to_string(c.colour));
    world_reset();
    setcolor(3);
    three_d_rectangle(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1),
                      static_cast<std::int16_t>(c.x2), static_cast<std::int16_t>(c.y2),
                      static_cast<std::int16_t>(c.colour), static_cast<std::int16_t>(c.depth));
    line(10, 470, 20, 470);
    ref_screen want;
    want.frame(c.x1, c.y1, c.x2, c.y2, c.colour, c.depth);
    want.hline(10, 20, 470, c.depth >= 1 ? 15 : c.colour);
    EXPECT_TRUE(same_screen(want));
  }
}

// Sets the globals display_stats reads; tim 1 keeps the time bar out of it.
void stats_state(int p, float speed, float x_motion, float y_motion, int frame) {
  power = static_cast<std::int16_t>(p);
  s_speed = speed;
  xmo = x_motion;
  ymo = y_motion;
  tim = static_cast<std::uint8_t>(frame);
}

// The colour a banded bar of `colour` gives row y: rows with y mod 4 of 2 or 3 are black.
int banded(int colour, int y) { return y % 4 < 2 ? colour : 0; }

// The power gauge over a marker-painted column: the coloured part from row
// 125 up to `top` (none at 100 and below), the rows 3..`cleared_to` black
// (none from 9900 up), everything else untouched. Tops and clears worked by
// hand: 127 - power / 81 and 126 - power / 81, truncated.
TEST_F(Console, PowerGaugeColourAndRows) {
  struct power_case {
    int power, colour, top, cleared_to;  // colour 0: no coloured part; cleared_to 0: none
  };
  const power_case cases[] = {
      {9999, 10, 3, 0},    // 123.44 units: rows 3..125, nothing cleared
      {9900, 10, 4, 0},    // 122.22: row 3 keeps what it had
      {9899, 10, 4, 3},    // 122.20: row 3 cleared
      {5000, 10, 65, 64},  // 61.73
      {4999, 14, 65, 64},  // 61.72
      {1000, 14, 114, 113}, {999, 12, 114, 113},
      {101, 12, 125, 124},  // 1.25: the coloured part is row 125 alone
      {100, 0, 0, 124},     // row 125 keeps what was drawn there
      {0, 0, 0, 126},
  };
  constexpr int marker = 5;
  for (const power_case &c : cases) {
    SCOPED_TRACE("power " + std::to_string(c.power));
    world_reset();
    paint(555, 0, 567, 130, marker);
    stats_state(c.power, 0.0f, 1.0f, 0.0f, 1);
    display_stats();
    for (int y = 0; y <= 130; ++y)
      for (int x = 555; x <= 567; ++x) {
        int want = marker;
        if (x >= 557 && x <= 565) {
          if (c.colour != 0 && y >= c.top && y <= 125) want = banded(c.colour, y);
          if (c.cleared_to != 0 && y >= 3 && y <= c.cleared_to) want = 0;
        }
        ASSERT_EQ(getpixel(x, y), want) << x << "," << y;
      }
  }
}

// The speed gauge: 12.2 pixels per unit from row 125 up, the rest cleared in
// every frame. At rest the bar (rows 127 down to 125) is cleared again down to
// row 126, so its bands leave rows 126 and 127 black and row 125 is cleared.
TEST_F(Console, SpeedGaugeRows) {
  struct speed_case {
    float speed;
    int top, cleared_to;  // coloured rows top..125 (127 at rest); cleared 0..cleared_to or 3..
    int cleared_from;
  };
  const speed_case cases[] = {
      {10.0f, 5, 4, 3},     // 122 pixels: coloured from row 5, rows 3 and 4 cleared
      {1.0f, 114, 113, 3},  // 12.2: from row 114.8 truncated
      {0.0f, 125, 126, 3},
      {1e30f, 0, 3, 0},  // far off the scale: the bar runs off the top of the screen
  };
  constexpr int marker = 6;
  for (const speed_case &c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    world_reset();
    paint(572, 0, 584, 130, marker);
    stats_state(9999, c.speed, 1.0f, 0.0f, 1);
    display_stats();
    for (int y = 0; y <= 130; ++y)
      for (int x = 572; x <= 584; ++x) {
        int want = marker;
        if (x >= 574 && x <= 582) {
          const int bottom = c.speed == 0.0f ? 127 : 125;
          if (y >= c.top && y <= bottom) want = banded(13, y);
          if (y >= c.cleared_from && y <= c.cleared_to) want = 0;
        }
        ASSERT_EQ(getpixel(x, y), want) << x << "," << y;
      }
  }
}

// The dial: grey face, black ring of radius 16, and a 24-pixel needle along
// the motion, whatever the heading. The angle is kept as a 32-bit float, and
// the float nearest pi (and pi / 2) lies just past it, so a needle straight
// left, up or down ends one pixel off the axis once truncated: toward -x at
// (371, 450), toward +y at (394, 475), toward -y at (394, 427). The needle's
// pixels are listed as runs worked by hand from the line algorithm; the rest of
// the face must be exactly the face drawn at rest.
TEST_F(Console, DialNeedleFollowsTheMotion) {
  struct run {
    int x1, y1, x2, y2;  // a horizontal or vertical run of needle pixels
  };
  struct needle_case {
    float xmo, ymo, heading;
    run a, b;
  };
  const run none = {0, 0, -1, -1};
  const run left_a = {371, 450, 383, 450}, left_b = {384, 451, 395, 451};
  const needle_case cases[] = {
      {-1.0f, 0.0f, 0.0f, left_a, left_b},
      {-1.0f, 0.0f, 1.5707964f, left_a, left_b},
      {-0.01f, 0.0f, 3.1415927f, left_a, left_b},
      {-7.5f, 0.0f, 100.0f, left_a, left_b},
      {-2.0f, 0.0f, -4.0f, left_a, left_b},
      {2.0f, 0.0f, 3.1415927f, {395, 451, 419, 451}, none},
      {0.0f, 3.0f, 0.0f, {394, 463, 394, 475}, {395, 451, 395, 462}},
      {0.0f, -0.5f, 0.0f, {394, 427, 394, 439}, {395, 440, 395, 451}},
  };
  stats_state(9999, 0.0f, 0.0f, 0.0f, 1);
  display_stats();
  std::uint8_t rest[49][49];
  for (int y = 0; y < 49; ++y)
    for (int x = 0; x < 49; ++x) rest[y][x] = static_cast<std::uint8_t>(getpixel(371 + x, 427 + y));

  auto in = [](const run &r, int x, int y) {
    return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
  };
  for (const needle_case &c : cases) {
    SCOPED_TRACE("motion " + std::to_string(c.xmo) + "," + std::to_string(c.ymo) + " heading " +
                 std::to_string(c.heading));
    world_reset();
    stats_state(9999, 1.0f, c.xmo, c.ymo, 1);
    s_dir = c.heading;
    display_stats();
    for (int y = 427; y <= 475; ++y)
      for (int x = 371; x <= 419; ++x) {
        const int want = in(c.a, x, y) || in(c.b, x, y) ? 0 : rest[y - 427][x - 371];
        ASSERT_EQ(getpixel(x, y), want) << x << "," << y;
      }
  }
}

// At rest (velocity exactly 0, 0) the face and ring are drawn but no needle:
// the two diameters through the centre are grey except for the ring's pixels.
TEST_F(Console, DialAtRestHasNoNeedle) {
  paint(365, 420, 425, 479, 9);
  stats_state(9999, 0.0f, 0.0f, 0.0f, 1);
  display_stats();
  EXPECT_EQ(count_pixels(9, 371, 427, 419, 475), 0);  // the whole face repainted
  for (int i = -24; i <= 24; ++i) {
    const int ring = i == 16 || i == -16;
    EXPECT_EQ(getpixel(395 + i, 451), ring ? 0 : 7) << "row " << i;
    EXPECT_EQ(getpixel(395, 451 + i), ring ? 0 : 7) << "column " << i;
  }
  EXPECT_EQ(getpixel(370, 451), 9);  // nothing outside the face
  EXPECT_EQ(getpixel(420, 451), 9);
}

// The time bar: its frame, the inside cleared, and the red block at rows
// 277 + 0.75 tim to 290 + 0.75 tim, truncated.
TEST_F(Console, TimeBarBlock) {
  struct bar_case {
    int tim, first, last;
  };
  const bar_case cases[] = {{0, 277, 290},   {8, 283, 296},   {3, 279, 292},
                            {100, 352, 365}, {248, 463, 476}, {255, 468, 481}};
  for (const bar_case &c : cases) {
    SCOPED_TRACE("tim " + std::to_string(c.tim));
    world_reset();
    paint(632, 277, 637, 476, 11);
    timebar(static_cast<std::int16_t>(c.tim));
    ref_screen want;
    want.frame(631, 276, 638, 477, 8, 1);
    for (int y = c.first; y <= c.last && y <= 476; ++y) want.hline(632, 637, y, 4);
    // A block running past row 476 overwrites the frame's bottom edge.
    for (int y = 477; y <= c.last; ++y) want.hline(632, 637, y, 4);
    EXPECT_TRUE(same_screen(want));
  }
}

// display_stats draws the time bar only on frames with tim a multiple of 8.
TEST_F(Console, TimeBarEveryEighthFrame) {
  struct frame_case {
    int tim;
    bool drawn;
    int first;
  };
  const frame_case cases[] = {{0, true, 277}, {8, true, 283},  {248, true, 463},
                              {1, false, 0},  {4, false, 0},   {7, false, 0},
                              {12, false, 0}, {250, false, 0}, {255, false, 0}};
  for (const frame_case &c : cases) {
    SCOPED_TRACE("tim " + std::to_string(c.tim));
    world_reset();
    paint(630, 275, 639, 479, 11);
    stats_state(9999, 0.0f, 1.0f, 0.0f, c.tim);
    display_stats();
    if (!c.drawn) {
      EXPECT_EQ(count_pixels(11, 630, 275, 639, 479), 10 * 205);
    } else {
      EXPECT_EQ(count_pixels(4, 632, 277, 637, 476), 6 * 14);
      EXPECT_EQ(count_pixels(4, 632, c.first, 637, c.first + 13), 6 * 14);
      EXPECT_EQ(count_pixels(11, 632, 277, 637, 476), 0);
    }
  }
}

class ConsoleText : public WorldTest {};

// "ENEMIES LEFT- %4d" at (450, 200) in colour 12: the count right-aligned in four cells.
TEST_F(ConsoleText, EnemyCounterShowsTheCount) {
  struct counter_case {
    int enemies;
    const char *text;
  };
  const counter_case cases[] = {
      {57, "ENEMIES LEFT-   57"}, {0, "ENEMIES LEFT-    0"}, {1234, "ENEMIES LEFT- 1234"}};
  for (const counter_case &c : cases) {
    SCOPED_TRACE(c.text);
    world_reset();
    enemies = static_cast<std::int16_t>(c.enemies);
    console_show_enemies();
    font_reference::screen want;
    want.text(c.text, 450, 200, 12);
    EXPECT_TRUE(font_reference::same_pixels(want, 440, 190, SCREEN_WIDTH - 1, 215));
  }
}

}  // namespace
