// The drawing operations of the screen: the exact pixels of lines and
// circles (the screen digest and the long-range sensor's retries depend on
// them), bars with their fill patterns, outlines, colours and clipping.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "support/world.h"

namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// Every pixel of `colour` on the whole screen.
PixelSet pixels_of(int colour) {
  PixelSet out;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (getpixel(x, y) == colour) out.insert({x, y});
  return out;
}

PixelSet shifted(const std::vector<Pixel> &offsets, int dx, int dy) {
  PixelSet out;
  for (auto [x, y] : offsets) out.insert({x + dx, y + dy});
  return out;
}

class Surface : public WorldTest {};

// Lines from (100, 100) by the offset, one per octant. The expected pixels
// were worked out from the integer algorithm by hand; where the error term
// ties, the pixel falls on the side the algorithm's "err < 0" test gives.
struct OctantCase {
  int dx, dy;
  std::vector<Pixel> offsets;
};

const OctantCase kOctants[] = {
    {5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    {-2, 5, {{-2, 5}, {-2, 4}, {-1, 3}, {-1, 2}, {0, 1}, {0, 0}}},
    {-5, 2, {{-5, 2}, {-4, 2}, {-3, 1}, {-2, 1}, {-1, 0}, {0, 0}}},
    {-5, -2, {{-5, -2}, {-4, -2}, {-3, -1}, {-2, -1}, {-1, 0}, {0, 0}}},
    {-2, -5, {{-2, -5}, {-2, -4}, {-1, -3}, {-1, -2}, {0, -1}, {0, 0}}},
    {2, -5, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
    {5, -2, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}},
};

TEST_F(Surface, LinesInEveryOctantGiveTheSamePixelsInBothDirections) {
  for (const auto &c : kOctants) {
    SCOPED_TRACE(testing::Message() << "offset " << c.dx << "," << c.dy);
    const PixelSet expected = shifted(c.offsets, 100, 100);
    for (int reversed = 0; reversed < 2; ++reversed) {
      platform_reset();
      setcolor(9);
      if (reversed)
        line(100 + c.dx, 100 + c.dy, 100, 100);
      else
        line(100, 100, 100 + c.dx, 100 + c.dy);
      EXPECT_EQ(pixels_of(9), expected) << (reversed ? "drawn from the far end" : "drawn outward");
      EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT - 6);
    }
  }
}

// Long lines: both ends drawn, one pixel per step of the major axis, never
// more than half a pixel off the ideal line, the same set either way.
TEST_F(Surface, LongLinesStayOnTheIdealLine) {
  const int ends[][4] = {{10, 20, 310, 137}, {50, 400, 61, 3}, {600, 5, 13, 470},
                         {300, 300, 0, 299}, {7, 7, 8, 300},   {639, 0, 0, 479}};
  for (const auto &e : ends) {
    SCOPED_TRACE(testing::Message() << e[0] << "," << e[1] << " - " << e[2] << "," << e[3]);
    platform_reset();
    setcolor(4);
    line(e[0], e[1], e[2], e[3]);
    const PixelSet forward = pixels_of(4);
    platform_reset();
    setcolor(4);
    line(e[2], e[3], e[0], e[1]);
    EXPECT_EQ(pixels_of(4), forward);
    const int dx = std::abs(e[2] - e[0]);
    const int dy = std::abs(e[3] - e[1]);
    EXPECT_EQ(static_cast<int>(forward.size()), std::max(dx, dy) + 1);
    EXPECT_TRUE(forward.count({e[0], e[1]}));
    EXPECT_TRUE(forward.count({e[2], e[3]}));
    for (auto [x, y] : forward) {
      // Distance along the minor axis from the ideal line.
      if (dx >= dy) {
        const double ideal = e[1] + static_cast<double>(e[3] - e[1]) * (x - e[0]) / (e[2] - e[0]);
        EXPECT_LE(std::abs(y - ideal), 0.5 + 1e-9) << x << "," << y;
      } else {
        const double ideal = e[0] + static_cast<double>(e[2] - e[0]) * (y - e[1]) / (e[3] - e[1]);
        EXPECT_LE(std::abs(x - ideal), 0.5 + 1e-9) << x << "," << y;
      }
    }
  }
}

TEST_F(Surface, HorizontalVerticalAndSinglePointLines) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<Pixel> pixels;
  };
  const Case cases[] = {
      {3, 9, 7, 9, {{3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}}},
      {7, 9, 3, 9, {{3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}}},
      {20, 14, 20, 10, {{20, 10}, {20, 11}, {20, 12}, {20, 13}, {20, 14}}},
      {20, 10, 20, 14, {{20, 10}, {20, 11}, {20, 12}, {20, 13}, {20, 14}}},
      {33, 44, 33, 44, {{33, 44}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    platform_reset();
    setcolor(12);
    line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(pixels_of(12), shifted(c.pixels, 0, 0));
  }
}

// The circle's pixels as the midpoint algorithm gives them, one octant
// (x >= 0, y >= x) per radius; the other seven are its mirror images.
struct CircleCase {
  int radius;
  std::vector<Pixel> octant;
  int total;
};

const CircleCase kCircles[] = {
    {0, {{0, 0}}, 1},
    {1, {{0, 1}}, 4},
    {5, {{0, 5}, {1, 5}, {2, 5}, {3, 4}}, 28},
    {57,
     {{0, 57},  {1, 57},  {2, 57},  {3, 57},  {4, 57},  {5, 57},  {6, 57},  {7, 57},  {8, 56},
      {9, 56},  {10, 56}, {11, 56}, {12, 56}, {13, 55}, {14, 55}, {15, 55}, {16, 55}, {17, 54},
      {18, 54}, {19, 54}, {20, 53}, {21, 53}, {22, 53}, {23, 52}, {24, 52}, {25, 51}, {26, 51},
      {27, 50}, {28, 50}, {29, 49}, {30, 48}, {31, 48}, {32, 47}, {33, 46}, {34, 46}, {35, 45},
      {36, 44}, {37, 43}, {38, 42}, {39, 42}, {40, 41}},
     324},
};

TEST_F(Surface, CirclesPlotTheMidpointAlgorithmsPixels) {
  for (const auto &c : kCircles) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    platform_reset();
    setcolor(12);
    circle(488, 64, c.radius);
    PixelSet expected;
    for (auto [x, y] : c.octant) {
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
          expected.insert({488 + sx * x, 64 + sy * y});
          expected.insert({488 + sx * y, 64 + sy * x});
        }
    }
    EXPECT_EQ(static_cast<int>(expected.size()), c.total);
    EXPECT_EQ(pixels_of(12), expected);
  }
}

TEST_F(Surface, NegativeRadiusPlotsNothing) {
  setcolor(12);
  circle(100, 100, -1);
  circle(100, 100, -57);
  EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT);
}

TEST_F(Surface, BarFillsBetweenCornersGivenInEitherOrder) {
  const int corners[][4] = {{10, 20, 30, 25}, {30, 25, 10, 20}, {10, 25, 30, 20}, {30, 20, 10, 25}};
  for (const auto &c : corners) {
    SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << " - " << c[2] << "," << c[3]);
    platform_reset();
    setfillstyle(SOLID_FILL, 5);
    bar(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(count_pixels(5, 10, 20, 30, 25), 21 * 6);
    EXPECT_EQ(count_pixels(5), 21 * 6);
  }
}

TEST_F(Surface, BarFillPatterns) {
  // A white background shows what each pattern paints, black included.
  struct Case {
    int pattern;
    int colour;
    int (*expected)(int y);
  };
  const Case cases[] = {
      {EMPTY_FILL, 12, [](int) { return 0; }},
      {SOLID_FILL, 12, [](int) { return 12; }},
      // Bands two rows high, fixed to the screen: rows 0, 1 of every four coloured.
      {BAND_FILL, 12, [](int y) { return y % 4 < 2 ? 12 : 0; }},
      {BAND_FILL, 13, [](int y) { return y % 4 < 2 ? 13 : 0; }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " colour " << c.colour);
    platform_reset();
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, 100, 100);
    setfillstyle(c.pattern, c.colour);
    bar(20, 37, 25, 3);  // corners in reverse order, starting on an odd row
    for (int y = 0; y <= 100; ++y)
      for (int x = 0; x <= 100; ++x) {
        const bool inside = x >= 20 && x <= 25 && y >= 3 && y <= 37;
        ASSERT_EQ(getpixel(x, y), inside ? c.expected(y) : 15) << x << "," << y;
      }
  }
}

TEST_F(Surface, RectangleDrawsOnlyTheFourEdges) {
  for (int reversed = 0; reversed < 2; ++reversed) {
    platform_reset();
    setcolor(10);
    if (reversed)
      rectangle(551, 127, 425, 1);
    else
      rectangle(425, 1, 551, 127);
    for (int y = 0; y < 130; ++y)
      for (int x = 420; x < 560; ++x) {
        const bool on_edge = (x == 425 || x == 551) && y >= 1 && y <= 127;
        const bool on_top_bottom = (y == 1 || y == 127) && x >= 425 && x <= 551;
        ASSERT_EQ(getpixel(x, y), on_edge || on_top_bottom ? 10 : 0) << x << "," << y;
      }
  }
}

TEST_F(Surface, ColoursAboveFifteenKeepTheirLowFourBits) {
  const int cases[][2] = {{16, 0}, {19, 3}, {31, 15}, {15, 15}, {7, 7}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c[0]);
    platform_reset();
    setfillstyle(SOLID_FILL, 9);
    bar(0, 0, 20, 20);
    putpixel(5, 5, c[0]);
    EXPECT_EQ(getpixel(5, 5), c[1]);
    setcolor(c[0]);
    line(10, 10, 12, 10);
    EXPECT_EQ(getpixel(11, 10), c[1]);
  }
}

TEST_F(Surface, DrawingIsClippedAtEveryEdgeAndFarOutside) {
  // Pixels just outside each edge and far away write nothing and read 0.
  const int outside[][2] = {{-1, 0},    {0, -1},     {640, 0},     {0, 480},      {639, 480},
                            {640, 479}, {-2000, 50}, {50, 100000}, {-1789, -1789}};
  for (const auto &p : outside) {
    putpixel(p[0], p[1], 14);
    EXPECT_EQ(getpixel(p[0], p[1]), 0);
  }
  EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT);

  // Lines that cross each edge draw exactly their on-screen part.
  setcolor(14);
  line(-10, 5, 10, 5);            // left edge
  line(630, 7, 700, 7);           // right edge
  line(3, -40, 3, 4);             // top edge
  line(9, 470, 9, 520);           // bottom edge
  line(-5000, -300, 5000, -300);  // far outside
  EXPECT_EQ(count_pixels(14, 0, 5, 10, 5), 11);
  EXPECT_EQ(count_pixels(14, 630, 7, 639, 7), 10);
  EXPECT_EQ(count_pixels(14, 3, 0, 3, 4), 5);
  EXPECT_EQ(count_pixels(14, 9, 470, 9, 479), 10);
  EXPECT_EQ(count_pixels(14), 11 + 10 + 5 + 10);

  // A circle around a corner, one far outside, and a bar over the edge.
  platform_reset();
  setcolor(11);
  circle(0, 0, 10);
  circle(5000, 5000, 57);
  for (auto [x, y] : pixels_of(11)) {
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
  }
  EXPECT_GT(count_pixels(11), 0);
  platform_reset();
  setfillstyle(SOLID_FILL, 6);
  bar(-100, 470, 700, 600);
  EXPECT_EQ(count_pixels(6), SCREEN_WIDTH * 10);
  bar(-100, -100, -1, -1);
  bar(641, 0, 900, 10);
  EXPECT_EQ(count_pixels(6), SCREEN_WIDTH * 10);
}

TEST_F(Surface, TurnGraphicsOnReportsAFailedStartAndEndsWithStatusOne) {
  headless_fail_open("no video device");
  testing::internal::CaptureStderr();
  int status = -1;
  try {
    turn_graphics_on();
  } catch (const program_exit &e) {
    status = e.status;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Graphics error: no video device\n");
  EXPECT_EQ(status, 1);
}

TEST_F(Surface, TurnGraphicsOnSucceedsQuietly) {
  testing::internal::CaptureStderr();
  turn_graphics_on();
  EXPECT_EQ(graphresult(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
