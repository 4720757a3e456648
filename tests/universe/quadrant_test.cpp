// Entering a quadrant: the layout of the groups in the object array, the
// bounds of every group's scatter, the starting velocities and strengths, the
// draws made, and what happens when the counts would overfill the array.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/reference_draws.h"
#include "support/world.h"
#include "universe/universe.h"
#include "world/qtrig.h"

namespace {

struct layout_case {
  const char *name;
  qu contents;  // st, ba, en, ou, mi
};

// Expected index ranges and scatter rules of one group.
struct group_rule {
  int first, count;
  std::int16_t otype;
  int centre_offset;  // added to the star's x and y
  int max_offset;     // largest distance from the centre along either axis
};

const layout_case kLayouts[] = {
    {"OnlyMinorObjects", {0, 0, 0, 0, 5}},   {"OneEnemy", {0, 0, 1, 0, 0}},
    {"OneStarbase", {0, 1, 0, 0, 0}},        {"OnePlanet", {1, 0, 0, 0, 0}},
    {"OnlyTheUnusedCount", {0, 0, 0, 1, 0}}, {"Mixed", {4, 2, 3, 0, 6}},
    {"Crowded", {40, 10, 58, 0, 800}},
};

class PopulationLayout : public ObjectTest, public ::testing::WithParamInterface<layout_case> {};

TEST_P(PopulationLayout, GroupsFollowTheStarInOrderAndStayInBounds) {
  const qu c = GetParam().contents;
  core_srand(4242);
  const int n = create_quadrant3(c, objects);
  const int expected = 1 + c.en + c.ba + c.st + c.mi;
  ASSERT_EQ(n, expected);
  // Two draws for the star, three for every other object.
  EXPECT_EQ(core_draws(), 2u + 3u * static_cast<unsigned>(n - 1));

  const obj &star = objects[0];
  EXPECT_EQ(star.otype, OTYPE_STAR);
  EXPECT_GE(star.x, 40000);
  EXPECT_LE(star.x, 49999);
  EXPECT_GE(star.y, 40000);
  EXPECT_LE(star.y, 49999);
  EXPECT_EQ(star.xmov, 0.0f);
  EXPECT_EQ(star.ymov, 0.0f);
  EXPECT_EQ(star.info, 10000.0f);

  const group_rule rules[] = {
      {1, c.en, OTYPE_ENEMY, 0, 2999},
      {1 + c.en, c.ba, OTYPE_BASE, 1000, 4999},
      {1 + c.en + c.ba, c.st, OTYPE_PLANET, 1000, 3499},
      {1 + c.en + c.ba + c.st, c.mi, OTYPE_MINOR, 0, 32767},
  };
  for (const group_rule &g : rules) {
    for (int i = g.first; i < g.first + g.count; ++i) {
      SCOPED_TRACE(testing::Message() << "index " << i << " kind " << g.otype);
      const obj &o = objects[i];
      ASSERT_EQ(o.otype, g.otype);
      EXPECT_LE(std::abs(o.x - (star.x + g.centre_offset)), g.max_offset);
      EXPECT_LE(std::abs(o.y - (star.y + g.centre_offset)), g.max_offset);
      switch (g.otype) {
        case OTYPE_ENEMY:
          EXPECT_EQ(o.xmov, 0.1f);
          EXPECT_EQ(o.ymov, 0.1f);
          EXPECT_EQ(o.info, 100.0f);
          break;
        case OTYPE_PLANET:
          EXPECT_NEAR(std::hypot(double{o.xmov}, double{o.ymov}), 0.05, 1e-8);
          EXPECT_EQ(o.info, 0.0f);
          break;
        default:
          EXPECT_EQ(o.xmov, 0.0f);
          EXPECT_EQ(o.ymov, 0.0f);
          EXPECT_EQ(o.info, 0.0f);
          break;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Contents, PopulationLayout, ::testing::ValuesIn(kLayouts), case_name{});

class PopulationTest : public ObjectTest {};

// Every position worked out by hand with a separate generator: the
// star's two draws, then per object its angle, x radius and y radius.
TEST_F(PopulationTest, EachObjectTakesAngleThenXRadiusThenYRadius) {
  const qu c{3, 2, 2, 0, 20};
  core_srand(99);
  ASSERT_EQ(create_quadrant3(c, objects), 28);

  reference_draws r(99);
  const int sx = 40000 + r.draw() % 10000;
  const int sy = 40000 + r.draw() % 10000;
  EXPECT_EQ(objects[0].x, sx);
  EXPECT_EQ(objects[0].y, sy);

  struct {
    int count, cx, cy, radius;
  } const groups[] = {{2, sx, sy, 3000},
                      {2, sx + 1000, sy + 1000, 5000},
                      {3, sx + 1000, sy + 1000, 3500},
                      {20, sx, sy, 70000}};
  int i = 1;
  for (const auto &g : groups) {
    for (int k = 0; k < g.count; ++k, ++i) {
      SCOPED_TRACE(testing::Message() << "index " << i);
      const double a = r.draw();
      const int rx = r.draw() % g.radius;
      const int ry = r.draw() % g.radius;
      EXPECT_EQ(objects[i].x, static_cast<std::int32_t>(std::trunc(g.cx + qcos(a) * rx)));
      EXPECT_EQ(objects[i].y, static_cast<std::int32_t>(std::trunc(g.cy + qsin(a) * ry)));
      if (objects[i].otype == OTYPE_PLANET) {
        // Speed 0.05 along (-sin a, cos a): a quarter turn clockwise on the
        // screen from the placement direction (cos a, sin a).
        const double along = objects[i].xmov * std::cos(a) + objects[i].ymov * std::sin(a);
        const double across = -objects[i].xmov * std::sin(a) + objects[i].ymov * std::cos(a);
        EXPECT_NEAR(along, 0.0, 1e-8);
        EXPECT_NEAR(across, 0.05, 1e-8);
      }
    }
  }
  EXPECT_EQ(core_draws(), 2u + 3u * 27u);
}

TEST_F(PopulationTest, EmptyQuadrantWritesNothingAndDrawsNothing) {
  const obj marker{12345, 54321, 0.5f, -0.5f, OTYPE_TORPEDO, 7.0f};
  for (int i = 0; i < 4; ++i) objects[i] = marker;
  core_srand(3);
  EXPECT_EQ(create_quadrant3(qu{}, objects), 0);
  EXPECT_EQ(core_draws(), 0u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(objects[i].x, marker.x);
    EXPECT_EQ(objects[i].otype, marker.otype);
  }
}

TEST_F(PopulationTest, EnteringTwiceGivesSameKindsAtNewPlaces) {
  const qu c{5, 1, 2, 0, 20};
  core_srand(2024);
  const int first = create_quadrant3(c, objects);
  const std::vector<obj> before(objects, objects + first);
  const int second = create_quadrant3(c, objects);
  ASSERT_EQ(first, second);
  int moved = 0;
  for (int i = 0; i < first; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(objects[i].otype, before[i].otype);
    if (objects[i].x != before[i].x || objects[i].y != before[i].y) ++moved;
  }
  EXPECT_EQ(moved, first);
}

struct capacity_case {
  const char *name;
  qu contents;
  int written;
  std::int16_t last_kind;  // kind of the last object written
};

const capacity_case kCapacity[] = {
    {"JustBelow", {998, 0, 0, 0, 0}, 999, OTYPE_PLANET},
    {"ExactlyFull", {999, 0, 0, 0, 0}, 1000, OTYPE_PLANET},
    {"OneTooMany", {1000, 0, 0, 0, 0}, 1000, OTYPE_PLANET},
    {"CutInMinorObjects", {200, 10, 58, 0, 800}, 1000, OTYPE_MINOR},
    {"CutInPlanets", {2000, 5, 5, 0, 800}, 1000, OTYPE_PLANET},
};

class PopulationCapacity : public ObjectTest,
                           public ::testing::WithParamInterface<capacity_case> {};

// Counts that ask for more than the array holds: the first 1000 are written,
// nothing beyond, and no draws are made for the rest.
TEST_P(PopulationCapacity, WritesTheFirstThousandOnly) {
  const capacity_case &tc = GetParam();
  std::vector<obj> buffer(MAX_OBJS + 1, obj{-1, -1, 0.0f, 0.0f, 0, 0.0f});
  core_srand(11);
  const int n = create_quadrant3(tc.contents, buffer.data());
  EXPECT_EQ(n, tc.written);
  EXPECT_EQ(core_draws(), 2u + 3u * static_cast<unsigned>(tc.written - 1));
  EXPECT_EQ(buffer[tc.written - 1].otype, tc.last_kind);
  for (int i = tc.written; i <= MAX_OBJS; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(buffer[i].otype, 0);
    EXPECT_EQ(buffer[i].x, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, PopulationCapacity, ::testing::ValuesIn(kCapacity), case_name{});

}  // namespace
