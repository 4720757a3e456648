// The galaxy map in the lower right of the screen: the clearing of its area,
// the yellow marker of the ship's quadrant, and the dots scattered in each
// known cell, with their offsets, colours, draws and order.
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "support/reference_draws.h"
#include "support/world.h"
#include "universe/universe.h"

namespace {

constexpr int kLeft = 426, kTop = 276, kRight = 626, kBottom = 476;

int cell_left(int x) { return kLeft + 8 * x; }
int cell_top(int y) { return kTop + 8 * y; }

class GalaxyMapTest : public WorldTest {};

TEST_F(GalaxyMapTest, ClearsItsAreaAndNothingAround) {
  setfillstyle(SOLID_FILL, 5);
  bar(400, 250, 639, 479);
  xqu = -1;
  display_galaxy();
  EXPECT_EQ(count_pixels(0, kLeft, kTop, kRight, kBottom), 201 * 201);
  // The frame around the map, and everything beyond, is left alone.
  EXPECT_EQ(count_pixels(5, 400, 250, 639, 479), 240 * 230 - 201 * 201);
  EXPECT_EQ(getpixel(kLeft - 1, 300), 5);
  EXPECT_EQ(getpixel(kRight + 1, 300), 5);
  EXPECT_EQ(getpixel(500, kTop - 1), 5);
  EXPECT_EQ(getpixel(500, kBottom + 1), 5);
}

struct marker_case {
  int x, y;
  bool explored_all;
};

const marker_case kMarkers[] = {
    {0, 0, false}, {24, 24, false}, {12, 7, false}, {3, 19, true}, {24, 0, true},
};

class MapMarker : public GalaxyMapTest, public ::testing::WithParamInterface<marker_case> {};

TEST_P(MapMarker, OutlinesTheShipsQuadrantSeenOrNot) {
  const marker_case &tc = GetParam();
  xqu = static_cast<std::int16_t>(tc.x);
  yqu = static_cast<std::int16_t>(tc.y);
  if (tc.explored_all)
    for (std::uint8_t &e : explored) e = 1;
  display_galaxy();
  const int l = cell_left(tc.x), t = cell_top(tc.y);
  // An 8 x 8 outline: 28 pixels, all on the cell's border.
  EXPECT_EQ(count_pixels(14, kLeft, kTop, kRight, kBottom), 28);
  EXPECT_EQ(count_pixels(14, l, t, l + 7, t + 7), 28);
  EXPECT_EQ(count_pixels(14, l + 1, t + 1, l + 6, t + 6), 0);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, MapMarker, ::testing::ValuesIn(kMarkers));

TEST_F(GalaxyMapTest, NoMarkerOutsideTheGalaxy) {
  const std::pair<int, int> outside[] = {{-1, 0},  {25, 0},   {0, -1}, {0, 25},
                                         {25, 25}, {-30, 40}, {12, -1}};
  for (const auto &[x, y] : outside) {
    SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
    world_reset();
    for (std::uint8_t &e : explored) e = 1;
    xqu = static_cast<std::int16_t>(x);
    yqu = static_cast<std::int16_t>(y);
    display_galaxy();
    EXPECT_EQ(count_pixels(14), 0);
  }
}

struct dot_case {
  const char *name;
  qu contents;
  int colour;
  int low, high;  // offsets of the dot from the cell's top left corner
  int x, y;       // the cell
};

const dot_case kDots[] = {
    {"PlanetTopLeft", {1, 0, 0, 0, 0}, 1, 1, 8, 0, 0},
    {"PlanetCentre", {1, 0, 0, 0, 0}, 1, 1, 8, 12, 12},
    {"PlanetBottomRight", {1, 0, 0, 0, 0}, 1, 1, 8, 24, 24},
    {"EnemyVessel", {0, 0, 1, 0, 0}, 12, 2, 7, 5, 17},
    {"Starbase", {0, 1, 0, 0, 0}, 11, 2, 7, 20, 3},
};

class MapDot : public GalaxyMapTest, public ::testing::WithParamInterface<dot_case> {};

// Redrawn many times, the one dot of a cell stays inside its block, reaches
// both ends of it, and costs two draws each time.
TEST_P(MapDot, FallsInsideItsBlockAndReachesBothEnds) {
  const dot_case &tc = GetParam();
  const int i = tc.y * GALAXY_SIDE + tc.x;
  quadexp[i] = tc.contents;
  explored[i] = 1;
  xqu = -1;
  core_srand(17);
  std::set<int> dx_seen, dy_seen;
  const int l = cell_left(tc.x), t = cell_top(tc.y);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const std::uint64_t draws = core_draws();
    display_galaxy();
    ASSERT_EQ(core_draws() - draws, 2u);
    ASSERT_EQ(count_pixels(tc.colour, 400, 250, 639, 479), 1);
    ASSERT_EQ(count_pixels(tc.colour, l + tc.low, t + tc.low, l + tc.high, t + tc.high), 1);
    for (int dy = tc.low; dy <= tc.high; ++dy)
      for (int dx = tc.low; dx <= tc.high; ++dx)
        if (getpixel(l + dx, t + dy) == tc.colour) {
          dx_seen.insert(dx);
          dy_seen.insert(dy);
        }
  }
  EXPECT_EQ(static_cast<int>(dx_seen.size()), tc.high - tc.low + 1);
  EXPECT_EQ(static_cast<int>(dy_seen.size()), tc.high - tc.low + 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MapDot, ::testing::ValuesIn(kDots), case_name{});

// Cells are visited row by row; within a cell enemy vessels, then starbases,
// then planets, each dot taking its x offset before its y offset.
TEST_F(GalaxyMapTest, DotsFollowTheirDrawsInCellAndKindOrder) {
  quadexp[3 * 25 + 2] = qu{1, 1, 1, 0, 0};  // cell (2, 3)
  quadexp[1 * 25 + 5] = qu{1, 0, 0, 0, 0};  // cell (5, 1), visited first
  explored[3 * 25 + 2] = 1;
  explored[1 * 25 + 5] = 1;
  xqu = -1;
  core_srand(321);
  display_galaxy();

  reference_draws r(321);
  auto dot = [&](int cell_x, int cell_y, int offset, int spread) {
    const int dx = r.draw() % spread;
    const int dy = r.draw() % spread;
    return std::pair<int, int>{cell_left(cell_x) + offset + dx, cell_top(cell_y) + offset + dy};
  };
  const auto planet_first = dot(5, 1, 1, 8);
  const auto enemy = dot(2, 3, 2, 6);
  const auto base = dot(2, 3, 2, 6);
  const auto planet = dot(2, 3, 1, 8);
  EXPECT_EQ(core_draws(), 8u);
  EXPECT_EQ(getpixel(planet_first.first, planet_first.second), 1);
  EXPECT_EQ(getpixel(planet.first, planet.second), 1);
  // A later dot on the same pixel wins.
  if (base != planet) {
    EXPECT_EQ(getpixel(base.first, base.second), 11);
  }
  if (enemy != base && enemy != planet) {
    EXPECT_EQ(getpixel(enemy.first, enemy.second), 12);
  }
}

TEST_F(GalaxyMapTest, UnexploredCellShowsNoDotsAndDrawsNothing) {
  for (qu &q : quadexp) q = qu{3, 2, 4, 0, 100};
  xqu = 4;
  yqu = 4;
  display_galaxy();
  EXPECT_EQ(core_draws(), 0u);
  EXPECT_EQ(count_pixels(1) + count_pixels(11) + count_pixels(12), 0);
}

TEST_F(GalaxyMapTest, RedrawScattersTheDotsAnew) {
  const int i = 8 * GALAXY_SIDE + 9;
  quadexp[i] = qu{10, 0, 0, 0, 0};
  explored[i] = 1;
  xqu = -1;
  core_srand(55);
  auto blue_pixels = [] {
    std::set<std::pair<int, int>> set;
    for (int y = kTop; y <= kBottom + 1; ++y)
      for (int x = kLeft; x <= kRight + 1; ++x)
        if (getpixel(x, y) == 1) set.insert({x, y});
    return set;
  };
  display_galaxy();
  const std::uint64_t first_draws = core_draws();
  const auto first = blue_pixels();
  display_galaxy();
  EXPECT_EQ(first_draws, 20u);
  EXPECT_EQ(core_draws() - first_draws, 20u);
  EXPECT_NE(blue_pixels(), first);
}

}  // namespace
