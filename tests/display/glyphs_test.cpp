// The glyphs of the object kinds and the sensor's clipped pixel, checked on
// the whole screen against pictures worked out by hand.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/figure.h"
#include "support/world.h"

namespace {

// The float nearest a quarter turn lies just past it: its cosine is about -4.4e-8.
constexpr float QUARTER_TURN = 1.5707964f;

struct glyph_case {
  std::string name;
  std::function<void()> draw;
  figure expected;
};

// Pixels at (x, y) + each offset in one colour, for the fixed patterns.
std::vector<figure_pixel> at(int x, int y, std::vector<figure_pixel> offsets) {
  for (figure_pixel &p : offsets) {
    p.x += x;
    p.y += y;
  }
  return offsets;
}

class Glyphs : public WorldTest {};

TEST_F(Glyphs, EachKindDrawsExactlyItsPicture) {
  const std::vector<glyph_case> cases = {
      {"enemy heading 0",
       [] { draw_enemy(100, 100, 0.0f); },
       {{{105, 100, 97, 98, 12}, {105, 100, 97, 101, 12}}, {}}},
      // The nose's x is 99.9999998: it truncates to 99, and each arm end is
      // the unrounded nose plus the arm (101.59 -> 101, 98.41 -> 98).
      {"enemy heading a quarter turn",
       [] { draw_enemy(100, 100, QUARTER_TURN); },
       {{{99, 105, 101, 97, 12}, {99, 105, 98, 97, 12}}, {}}},
      {"torpedo heading 0",
       [] { draw_torpedo(100, 100, 0.0f); },
       {{{104, 99, 100, 100, 8}, {104, 100, 100, 100, 8}}, {{99, 100, 9}}}},
      {"torpedo heading a quarter turn",
       [] { draw_torpedo(100, 100, QUARTER_TURN); },
       {{{100, 104, 100, 100, 8}, {99, 104, 100, 100, 8}}, {{100, 99, 9}}}},
      {"star",
       [] { draw_star(100, 100); },
       {{},
        at(100, 100,
           {{0, 0, 15},
            {1, 0, 15},
            {-1, 0, 15},
            {2, 0, 7},
            {-2, 0, 7},
            {0, -1, 15},
            {0, 1, 15},
            {0, 2, 7},
            {0, -2, 7},
            {1, 1, 7},
            {-1, -1, 7},
            {1, -1, 7},
            {-1, 1, 7}})}},
      {"planet",
       [] { draw_planet(150, 120); },
       {{}, at(150, 120, {{0, 0, 10}, {1, 0, 2}, {-1, 0, 2}, {0, -1, 2}, {0, 1, 2}})}},
      {"starbase",
       [] { draw_base(100, 100); },
       {{},
        at(100, 100,
           {{3, 0, 12},
            {-3, 0, 12},
            {0, -3, 12},
            {0, 3, 12},
            {6, 0, 13},
            {-6, 0, 13},
            {0, -6, 13},
            {0, 6, 13},
            {3, 3, 6},
            {-3, -3, 6},
            {3, -3, 6},
            {-3, 3, 6}})}},
  };
  for (const glyph_case &c : cases) {
    SCOPED_TRACE(c.name);
    world_reset();
    c.draw();
    EXPECT_TRUE(screens_equal(copy_screen(), render_figure(c.expected, blank_screen())));
  }
}

TEST_F(Glyphs, StarbaseLeavesItsCentreUntouched) {
  putpixel(100, 100, 5);
  draw_base(100, 100);
  EXPECT_EQ(getpixel(100, 100), 5);
  EXPECT_EQ(getpixel(94, 100), 13);
  EXPECT_EQ(getpixel(106, 100), 13);
}

// With srs_range 10 the disc has radius 40 about (219, 219).
TEST_F(Glyphs, PixelsAreClippedOneByOneToTheDisc) {
  srs_range = 10;
  const int bx = 256, by = 219;
  draw_base(bx, by);
  const int offsets[12][2] = {{3, 0},  {-3, 0}, {0, -3}, {0, 3},   {6, 0},  {-6, 0},
                              {0, -6}, {0, 6},  {3, 3},  {-3, -3}, {3, -3}, {-3, 3}};
  int shown = 0;
  for (const auto &o : offsets) {
    const int x = bx + o[0], y = by + o[1];
    SCOPED_TRACE(::testing::Message() << "(" << x << ", " << y << ")");
    const double d = std::sqrt(double((x - 219) * (x - 219) + (y - 219) * (y - 219)));
    const bool inside = d < 40.0;
    EXPECT_EQ(getpixel(x, y) != 0, inside);
    shown += inside ? 1 : 0;
  }
  // (259, 219) lies exactly on the rim: strictly inside only counts.
  EXPECT_EQ(getpixel(259, 219), 0);
  EXPECT_EQ(shown, 8);
  EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT - 8);
}

TEST_F(Glyphs, LinesReachBeyondTheDiscWhole) {
  srs_range = 10;
  struct {
    const char *name;
    std::function<void()> draw;
    figure expected;
  } cases[] = {
      // Every pixel of both arms lies outside the disc.
      {"enemy",
       [] { draw_enemy(264, 219, 0.0f); },
       {{{269, 219, 261, 217, 12}, {269, 219, 261, 220, 12}}, {}}},
      // The exhaust pixel (259, 219) is on the rim and is clipped; the wedge is not.
      {"torpedo",
       [] { draw_torpedo(260, 219, 0.0f); },
       {{{264, 218, 260, 219, 8}, {264, 219, 260, 219, 8}}, {}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    platform_reset();
    c.draw();
    EXPECT_TRUE(screens_equal(copy_screen(), render_figure(c.expected, blank_screen())));
  }
}

TEST_F(Glyphs, HelpScreenFlagDrawsEveryPixelAndRangeZeroDrawsNone) {
  const std::function<void(int, int)> pixel_glyphs[] = {draw_star, draw_planet, draw_base};
  const int expected_lit[] = {13, 5, 12};
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    world_reset();
    srs_range = 0;
    pixel_glyphs[g](219, 219);
    EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT) << "range 0 shows nothing";
    inst = 1;
    // Far outside any disc, with range 0: the help screen's legend shows whole.
    pixel_glyphs[g](600, 400);
    EXPECT_EQ(SCREEN_WIDTH * SCREEN_HEIGHT - count_pixels(0), expected_lit[g]);
  }
}

TEST_F(Glyphs, ClippedPixelKeepsStrictlyInsideTheDisc) {
  struct {
    int range, inst, x, y;
    bool drawn;
  } cases[] = {
      {1, 0, 219, 219, true},  {1, 0, 222, 219, true},   {1, 0, 223, 219, false},
      {1, 0, 221, 222, true},  {1, 0, 222, 222, false},  {1, 0, 215, 219, false},
      {48, 0, 410, 219, true}, {48, 0, 411, 219, false}, {48, 0, 219, 27, false},
      {48, 0, 219, 28, true},  {0, 0, 219, 219, false},  {0, 1, 219, 219, true},
      {0, 1, 639, 0, true},    {-3, 0, 219, 219, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "range " << c.range << " inst " << c.inst << " (" << c.x << ", " << c.y << ")");
    world_reset();
    srs_range = static_cast<std::int16_t>(c.range);
    inst = static_cast<std::int16_t>(c.inst);
    putpixosrs(c.x, c.y, 19);
    // The colour goes to the surface unchanged, which keeps its low four bits.
    EXPECT_EQ(getpixel(c.x, c.y), c.drawn ? 3 : 0);
    EXPECT_EQ(SCREEN_WIDTH * SCREEN_HEIGHT - count_pixels(0), c.drawn ? 1 : 0);
  }
}

TEST_F(Glyphs, PixelsOffTheScreenAreIgnored) {
  inst = 1;
  putpixosrs(-1, 5, 15);
  putpixosrs(640, 5, 15);
  putpixosrs(5, 480, 15);
  draw_star(0, 0);
  // Only the star's pixels with both coordinates 0 or more land.
  EXPECT_EQ(SCREEN_WIDTH * SCREEN_HEIGHT - count_pixels(0), 6);
}

}  // namespace
