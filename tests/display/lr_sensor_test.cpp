// The long-range sensor: the cleared panel with its two rings, the 3 x 3
// fields of dots, the retries on lit pixels, the range test and the refresh
// of the player's knowledge.
#include <cmath>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "display/figure.h"
#include "support/world.h"
#include "world/random.h"

namespace {

constexpr int CX = 488, CY = 64;

// The panel as it stands with no dot at all: the outer ring and the range circle.
screen_copy rings_only(int range) {
  const screen_copy saved = copy_screen();
  restore_screen(blank_screen());
  setcolor(12);
  circle(CX, CY, 57);
  setcolor(4);
  circle(CX, CY, range);
  const screen_copy out = copy_screen();
  restore_screen(saved);
  return out;
}

int field_left(int dx) { return 474 + 28 * dx; }
int field_top(int dy) { return 50 + 28 * dy; }

// True when the field at offset (dx, dy) from the ship's quadrant shows only what `base` shows
// there.
bool field_matches(const screen_copy &screen, const screen_copy &base, int dx, int dy) {
  for (int y = field_top(dy); y < field_top(dy) + 28; ++y)
    for (int x = field_left(dx); x < field_left(dx) + 28; ++x)
      if (screen[y * SCREEN_WIDTH + x] != base[y * SCREEN_WIDTH + x]) return false;
  return true;
}

int count_in_field(int colour, int dx, int dy) {
  return count_pixels(colour, field_left(dx), field_top(dy), field_left(dx) + 27,
                      field_top(dy) + 27);
}

qu &cell(int x, int y) { return quads[y * GALAXY_SIDE + x]; }

class LongRangeSensor : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    xqu = 12;
    yqu = 12;
  }
};

TEST_F(LongRangeSensor, RangeZeroShowsOnlyTheRingsAndLearnsNothing) {
  for (int y = 11; y <= 13; ++y)
    for (int x = 11; x <= 13; ++x) cell(x, y) = qu{3, 1, 2, 0, 9};
  lrs_range = 0;
  // Old dots are cleared with the panel.
  setfillstyle(SOLID_FILL, 9);
  bar(426, 2, 550, 126);
  lr_sensor3();
  EXPECT_TRUE(screens_equal(copy_screen(), rings_only(0)));
  EXPECT_EQ(getpixel(CX, CY), 4);
  for (int i = 0; i < GALAXY_CELLS; ++i) {
    ASSERT_EQ(explored[i], 0) << i;
    ASSERT_EQ(quadexp[i].st + quadexp[i].ba + quadexp[i].en + quadexp[i].mi, 0) << i;
  }
  // Every dot is still thrown: at least two draws for each of the 54.
  EXPECT_GE(core_draws(), 108u);
}

TEST_F(LongRangeSensor, FieldsBeyondTheGalaxyStayBlack) {
  struct {
    int xqu, yqu, black_fields;
  } cases[] = {
      {0, 0, 5}, {24, 0, 5}, {0, 24, 5}, {24, 24, 5}, {12, 0, 3}, {24, 12, 3}, {-5, 12, 9},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "ship in (" << c.xqu << ", " << c.yqu << ")");
    SetUp();
    for (qu &q : quads) q = qu{3, 1, 2, 0, 5};
    xqu = static_cast<std::int16_t>(c.xqu);
    yqu = static_cast<std::int16_t>(c.yqu);
    lr_sensor3();
    const screen_copy screen = copy_screen();
    const screen_copy base = rings_only(56);
    int black = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = c.xqu + dx, y = c.yqu + dy;
        const bool inside = x >= 0 && x < 25 && y >= 0 && y < 25;
        SCOPED_TRACE(::testing::Message() << "field (" << dx << ", " << dy << ")");
        if (inside) {
          EXPECT_FALSE(field_matches(screen, base, dx, dy));
          EXPECT_EQ(explored[y * 25 + x], 1);
        } else {
          EXPECT_TRUE(field_matches(screen, base, dx, dy));
          ++black;
        }
      }
    }
    EXPECT_EQ(black, c.black_fields);
    int known = 0;
    for (std::uint8_t e : explored) known += e;
    EXPECT_EQ(known, 9 - c.black_fields);
  }
}

// Row-major indexing without the bounds test would read the neighbouring row's
// far column for a field beyond the side edges.
TEST_F(LongRangeSensor, FieldBeyondTheEdgeTouchesNoTableEntry) {
  struct {
    int xqu, yqu;
    std::vector<int> bait;  // cells a missing bounds test would reach
  } cases[] = {
      {24, 12, {11 * 25 + 25, 12 * 25 + 25, 13 * 25 + 25}},
      {0, 12, {11 * 25 - 1, 12 * 25 - 1, 13 * 25 - 1}},
      {12, 24, {}},
      {12, 0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "ship in (" << c.xqu << ", " << c.yqu << ")");
    SetUp();
    xqu = static_cast<std::int16_t>(c.xqu);
    yqu = static_cast<std::int16_t>(c.yqu);
    for (int i : c.bait) quads[i] = qu{4, 2, 3, 0, 7};
    quadexp[0] = qu{1, 1, 1, 0, 1};
    std::vector<qu> quadexp_before(quadexp, quadexp + GALAXY_CELLS);
    lr_sensor3();
    EXPECT_TRUE(screens_equal(copy_screen(), rings_only(56)));
    EXPECT_EQ(core_draws(), 0u);
    EXPECT_EQ(std::memcmp(quadexp_before.data(), quadexp, sizeof quadexp), 0);
    for (std::uint8_t e : explored) ASSERT_EQ(e, 0);
  }
}

TEST_F(LongRangeSensor, EveryDrawnDotLightsAPixelOfItsOwn) {
  // The ship's own field lies wholly inside the range circle and no ring crosses it.
  cell(12, 12) = qu{300, 100, 200, 0, 0};
  lr_sensor3();
  EXPECT_EQ(count_in_field(12, 0, 0), 200);
  EXPECT_EQ(count_in_field(11, 0, 0), 100);
  EXPECT_EQ(count_in_field(1, 0, 0), 300);
  EXPECT_EQ(count_in_field(0, 0, 0), 784 - 600);
  EXPECT_TRUE(field_matches(copy_screen(), rings_only(56), 1, 1));
}

TEST_F(LongRangeSensor, DotsNeverCoverTheRingsAndShowOnlyInsideTheRange) {
  // The corner field below right is crossed by both rings.
  cell(13, 13) = qu{150, 0, 150, 0, 0};
  lr_sensor3();
  const screen_copy screen = copy_screen();
  const screen_copy base = rings_only(56);
  int ring_pixels = 0, blue = 0, red_dots = 0;
  for (int y = field_top(1); y < field_top(1) + 28; ++y) {
    for (int x = field_left(1); x < field_left(1) + 28; ++x) {
      const int here = screen[y * SCREEN_WIDTH + x];
      const int ring = base[y * SCREEN_WIDTH + x];
      if (ring != 0) {
        ++ring_pixels;
        EXPECT_EQ(here, ring) << "(" << x << ", " << y << ")";
        continue;
      }
      if (here == 0) continue;
      const double d = std::sqrt(double((x - CX) * (x - CX) + (y - CY) * (y - CY)));
      EXPECT_LT(d, 56.0) << "(" << x << ", " << y << ")";
      blue += here == 1 ? 1 : 0;
      red_dots += here == 12 ? 1 : 0;
    }
  }
  EXPECT_GT(ring_pixels, 0);
  EXPECT_GT(blue, 0);
  EXPECT_LE(blue, 150);
  EXPECT_GT(red_dots, 0);
  EXPECT_LE(red_dots, 150);
}

TEST_F(LongRangeSensor, MoreDotsThanPixelsFillTheFieldAndEnd) {
  cell(12, 12) = qu{5, 5, 800, 0, 0};
  lr_sensor3();
  EXPECT_EQ(count_in_field(12, 0, 0), 784);
  EXPECT_EQ(explored[12 * 25 + 12], 1);
}

TEST_F(LongRangeSensor, OneDrawnDotRefreshesTheWholeEntry) {
  cell(12, 12) = qu{0, 0, 1, 0, 37};
  // A quadrant emptied since the last look keeps its old knowledge.
  quadexp[12 * 25 + 13] = qu{0, 0, 3, 0, 0};
  explored[12 * 25 + 13] = 1;
  lr_sensor3();
  const qu &known = quadexp[12 * 25 + 12];
  EXPECT_EQ(known.en, 1);
  EXPECT_EQ(known.mi, 37);
  EXPECT_EQ(known.st + known.ba + known.ou, 0);
  EXPECT_EQ(explored[12 * 25 + 12], 1);
  EXPECT_EQ(count_in_field(12, 0, 0), 1);
  EXPECT_EQ(quadexp[12 * 25 + 13].en, 3);
}

TEST_F(LongRangeSensor, DotsBeyondTheRangeAreCountedButTeachNothing) {
  // With range 5 no pixel of the corner field (at least 19.8 from the centre) is seen.
  lrs_range = 5;
  cell(13, 13) = qu{6, 2, 4, 0, 11};
  lr_sensor3();
  EXPECT_EQ(explored[13 * 25 + 13], 0);
  EXPECT_EQ(quadexp[13 * 25 + 13].st, 0);
  EXPECT_TRUE(screens_equal(copy_screen(), rings_only(5)));
  EXPECT_GE(core_draws(), 24u);
}

TEST_F(LongRangeSensor, RangedPixelTestIsStrict) {
  struct {
    int range, x, y, plotted;
  } cases[] = {
      {56, CX + 55, CY, 1}, {56, CX + 56, CY, 0}, {56, CX - 56, CY, 0}, {56, 527, 104, 1},
      {56, 528, 104, 0},    {1, CX, CY, 1},       {1, CX + 1, CY, 0},   {0, CX, CY, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "range " << c.range << " (" << c.x << ", " << c.y << ")");
    world_reset();
    lrs_range = static_cast<std::int16_t>(c.range);
    EXPECT_EQ(putpixolrs(c.x, c.y, 11), c.plotted);
    EXPECT_EQ(getpixel(c.x, c.y), c.plotted ? 11 : 0);
    EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT - c.plotted);
  }
}

}  // namespace
