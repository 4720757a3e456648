// The galaxy's contents after generation: the totals and limits every galaxy
// must keep, whatever the seed, and the exact placement of every count for a
// few seeds, worked out with a separate copy of the generator.
#include <array>
#include <cstdint>

#include "core/main_loop.h"
#include "support/reference_draws.h"
#include "support/world.h"
#include "universe/universe.h"

namespace {

// The list takes in 0, both sides of the 16-bit limit (65535, 65536), both sides of the signed
// 32-bit limit (2147483647, 2147483648) and the largest 32-bit value.
constexpr std::uint32_t kSeeds[] = {0u,          1u,          2u,          7u,          42u,
                                    1000u,       12345u,      32767u,      65535u,      65536u,
                                    123456789u,  987654321u,  1700000000u, 1234567890u, 2147483647u,
                                    2147483648u, 3000000000u, 4000000000u, 4294967295u, 314159265u};

class GalaxySeeds : public WorldTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(GalaxySeeds, KeepsTotalsAndLimits) {
  core_srand(GetParam());
  create_galaxy2();

  long en = 0, ba = 0, st = 0, mi = 0;
  for (int y = 0; y < GALAXY_SIDE; ++y) {
    for (int x = 0; x < GALAXY_SIDE; ++x) {
      const qu &q = quads[y * GALAXY_SIDE + x];
      SCOPED_TRACE(testing::Message() << "quadrant (" << x << ", " << y << ")");
      en += q.en;
      ba += q.ba;
      st += q.st;
      mi += q.mi;
      EXPECT_EQ(q.ou, 0);
      EXPECT_LE(q.mi, 800);
      // Each minor-object coordinate is the sum of two draws from 0 to 11, so it ends at 22 and
      // columns and rows 23 and 24 stay empty.
      if (x >= 23 || y >= 23) {
        EXPECT_EQ(q.mi, 0);
      }
    }
  }
  // Groups of 0 to 9 are added until the total reaches 50, so the largest overshoot is 49 + 9 =
  // 58.
  EXPECT_GE(en, 50);
  EXPECT_LE(en, 58);
  EXPECT_EQ(en, enemies);
  EXPECT_EQ(ba, 10);
  EXPECT_EQ(st, 5000);
  EXPECT_EQ(mi, 312500);
}

TEST_P(GalaxySeeds, PlayerKnowsTheWholeGalaxyAtFirst) {
  core_srand(GetParam());
  create_galaxy2();
  for (int i = 0; i < GALAXY_CELLS; ++i) {
    SCOPED_TRACE(testing::Message() << "index " << i);
    EXPECT_EQ(explored[i], 1);
    EXPECT_EQ(quadexp[i].st, quads[i].st);
    EXPECT_EQ(quadexp[i].ba, quads[i].ba);
    EXPECT_EQ(quadexp[i].en, quads[i].en);
    EXPECT_EQ(quadexp[i].ou, quads[i].ou);
    EXPECT_EQ(quadexp[i].mi, quads[i].mi);
  }
}

TEST_P(GalaxySeeds, StartQuadrantHoldsAStarbase) {
  // Seeds above 2147483647 turn negative in this cast: 4294967295 arrives as -1.
  core_startup(static_cast<std::int32_t>(GetParam()));
  // These bounds are assertions because xqu and yqu index quads below; a bad value must end the
  // case before the read.
  ASSERT_GE(xqu, 0);
  ASSERT_LT(xqu, GALAXY_SIDE);
  ASSERT_GE(yqu, 0);
  ASSERT_LT(yqu, GALAXY_SIDE);
  EXPECT_GT(quads[yqu * GALAXY_SIDE + xqu].ba, 0);
  EXPECT_EQ(xse, 250.0f);
  EXPECT_EQ(yse, 250.0f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GalaxySeeds, ::testing::ValuesIn(kSeeds));

// The five placement steps written out once more, drawing from a
// separate generator. Returns the galaxy and counts the draws.
struct reference_galaxy {
  std::array<std::array<int, 5>, GALAXY_CELLS> cells{};  // st, ba, en, ou, mi
  int enemies = 0;
  std::uint64_t draws = 0;
};

reference_galaxy build_reference(std::uint32_t seed) {
  reference_draws r(seed);
  reference_galaxy g;
  auto draw = [&] {
    ++g.draws;
    return r.draw();
  };
  // The location is drawn before the group size, and a group of 0 still costs both draws.
  while (g.enemies < 50) {
    const int loc = draw() % 625;
    const int k = draw() % 10;
    g.cells[loc][2] += k;
    g.enemies += k;
  }
  for (int i = 0; i < 10; ++i) g.cells[draw() % 625][1] += 1;
  for (int i = 0; i < 5000; ++i) {
    // One statement per draw fixes the order, x before y; inside a single expression the compiler
    // could choose it. The sum of two draws runs from 0 to 24 and favours the middle: 12 comes up
    // in 13 of 169 pairs, 0 in one.
    int x = draw() % 13;
    x += draw() % 13;
    int y = draw() % 13;
    y += draw() % 13;
    g.cells[y * 25 + x][0] += 1;
  }
  // A try that hits a full cell uses up its four draws but places nothing, so the number of draws
  // depends on the seed. The loop can end because the 23 x 23 reachable cells hold up to 423200,
  // more than 312500.
  for (int placed = 0; placed < 312500;) {
    int x = draw() % 12;
    x += draw() % 12;
    int y = draw() % 12;
    y += draw() % 12;
    if (g.cells[y * 25 + x][4] < 800) {
      g.cells[y * 25 + x][4] += 1;
      ++placed;
    }
  }
  return g;
}

class GalaxyDrawOrder : public WorldTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(GalaxyDrawOrder, PlacesEveryCountWhereItsDrawsSay) {
  const reference_galaxy want = build_reference(GetParam());
  core_srand(GetParam());
  create_galaxy2();
  // Equal draw counts also catch a surplus or missing draw at the end, which would leave every
  // cell right.
  EXPECT_EQ(core_draws(), want.draws);
  EXPECT_EQ(enemies, want.enemies);
  int mismatches = 0;
  for (int i = 0; i < GALAXY_CELLS; ++i) {
    const qu &q = quads[i];
    // Same order as the reference cells: st, ba, en, ou, mi.
    const std::array<int, 5> got = {q.st, q.ba, q.en, q.ou, q.mi};
    if (got != want.cells[i]) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GalaxyDrawOrder, ::testing::Values(1u, 777u, 1700000000u));

// Generation starts from a clean galaxy: counts left over from before are
// cleared, not added to.
class GalaxyTest : public WorldTest {};

TEST_F(GalaxyTest, ClearsEarlierCounts) {
  // Were the old counts kept, every cell would come out 100 too high against the reference.
  for (qu &q : quads) q = qu{100, 100, 100, 0, 100};
  core_srand(5);
  create_galaxy2();
  const reference_galaxy want = build_reference(5);
  for (int i = 0; i < GALAXY_CELLS; ++i) {
    SCOPED_TRACE(testing::Message() << "index " << i);
    EXPECT_EQ(quads[i].en, want.cells[i][2]);
    EXPECT_EQ(quads[i].ba, want.cells[i][1]);
  }
}

}  // namespace
