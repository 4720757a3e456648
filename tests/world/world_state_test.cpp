// The world state's start values, the random generator and the two numeric
// helpers every subsystem uses.
#include <cmath>
#include <cstring>
#include <set>

#include "support/snapshot.h"
#include "support/world.h"

namespace {

// Exercises global simulation state through a shared fixture: each test puts the globals or the
// generator into a known state, calls the core functions and compares results exactly. The
// generator tests and the appx test depend on core_srand, which restarts both the sequence and the
// draw count, so a draw can be replayed at will.
class WorldState : public WorldTest {};

TEST_F(WorldState, StartValues) {
  // Disturb everything first, so that the test shows the reset, not zeroed memory.
  disturb_world();
  // Nonzero here, so the zero expected after core_reset cannot be a leftover.
  endprog = 1;
  core_reset();

  EXPECT_EQ(s_shield, 9999);
  EXPECT_EQ(power, 9999);
  EXPECT_EQ(srs_range, 48);
  EXPECT_EQ(lrs_range, 56);
  EXPECT_EQ(crew, 500);
  EXPECT_EQ(dock, 0);
  EXPECT_EQ(self_destruct, 0);
  EXPECT_EQ(enemies, 0);
  EXPECT_EQ(inst, 0);
  EXPECT_EQ(sdt, 0);
  EXPECT_EQ(tim, 0);
  EXPECT_EQ(s_speed, 0.0f);
  EXPECT_EQ(xmo, 0.0f);
  EXPECT_EQ(ymo, 0.0f);
  EXPECT_EQ(xse, 0.0f);
  EXPECT_EQ(yse, 0.0f);
  EXPECT_EQ(s_dir, 0.0f);
  EXPECT_EQ(xqu, 0);
  EXPECT_EQ(yqu, 0);
  EXPECT_EQ(cnt, 0);
  EXPECT_EQ(t, 0);
  for (int i = 0; i < GALAXY_CELLS; ++i) {
    const qu &q = quads[i];
    const qu &k = quadexp[i];
    ASSERT_EQ(q.st + q.ba + q.en + q.ou + q.mi, 0) << i;
    ASSERT_EQ(k.st + k.ba + k.en + k.ou + k.mi, 0) << i;
    ASSERT_EQ(explored[i], 0) << i;
  }
  EXPECT_EQ(quadcons.st + quadcons.ba + quadcons.en + quadcons.ou + quadcons.mi, 0);
  for (auto &row : dot)
    for (auto d : row) EXPECT_EQ(d, 0);
  EXPECT_EQ(sectobj[999].otype, 0);
  EXPECT_EQ(objs, 0);
  EXPECT_EQ(t_recoil, 0);
  EXPECT_EQ(damage, 0);
  EXPECT_EQ(endprog, 0);
  EXPECT_EQ(mov, 2);  // the first frame populates the start quadrant
  EXPECT_STREQ(string, "");
  // Minus one differs from xqu and yqu, which are both 0 after the reset.
  EXPECT_EQ(core_pop_xqu, -1);
  EXPECT_EQ(core_pop_yqu, -1);
  EXPECT_EQ(core_draws(), 0u);
}

TEST_F(WorldState, RecordsHaveTheirExactWidths) {
  EXPECT_EQ(sizeof(qu), 10u);
  // 6250 bytes at 10 per record gives 625 cells, matching the 625 one-byte entries of explored.
  EXPECT_EQ(sizeof(quads), 6250u);
  EXPECT_EQ(sizeof(explored), 625u);
  EXPECT_EQ(sizeof(obj::x), 4u);
  EXPECT_EQ(sizeof(obj::xmov), 4u);
  EXPECT_EQ(sizeof(obj::otype), 2u);
  EXPECT_EQ(sizeof(obj::info), 4u);
  EXPECT_EQ(sizeof(power), 2u);
  EXPECT_EQ(sizeof(tim), 1u);
  EXPECT_EQ(sizeof(sdt), 1u);
  EXPECT_EQ(sizeof(t), 4u);
  EXPECT_EQ(sizeof(sectobj) / sizeof(sectobj[0]), 1000u);
}

TEST_F(WorldState, GeneratorFirstDrawsForSeedOneAndItsCount) {
  core_srand(1);
  // For seed 1 the first state is 1103515245 + 12345 = 1103527590, and shifting it right by 16
  // gives 16838.
  const int expected[] = {16838, 5758, 10113, 17515, 31051};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(core_rand(), expected[i]) << i;
    EXPECT_EQ(core_draws(), static_cast<std::uint64_t>(i + 1));
  }
  // Reseeding starts the sequence and the count again.
  core_srand(1);
  EXPECT_EQ(core_draws(), 0u);
  EXPECT_EQ(core_rand(), 16838);
}

TEST_F(WorldState, GeneratorFollowsItsRecurrenceOverManyDraws) {
  // The recurrence worked independently in 64-bit arithmetic.
  std::uint64_t next = 0xdeadbeef;
  core_srand(0xdeadbeef);
  for (int i = 0; i < 10000; ++i) {
    // The state stays below 2^32 and the multiplier below 2^31, so the product fits in 64 bits
    // before the reduction.
    next = (next * 1103515245ull + 12345ull) % (1ull << 32);
    const int draw = core_rand();
    ASSERT_EQ(draw, static_cast<int>((next >> 16) & 0x7FFF)) << i;
    ASSERT_GE(draw, 0);
    ASSERT_LE(draw, 32767);
  }
}

TEST_F(WorldState, Dist) {
  EXPECT_EQ(dist(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(dist(3, 4, 0, 0), 5.0f);
  EXPECT_EQ(dist(-7.5f, 2.25f, -7.5f, 2.25f), 0.0f);
  // Large coordinates: the squares are formed in double, then rounded once.
  EXPECT_EQ(dist(100000, 0, 0, 100000), static_cast<float>(std::sqrt(2e10)));
  // The differences are 100 and 1, so the sum of squares is 10001 despite the large coordinates.
  EXPECT_EQ(dist(50100, 50001, 50000, 50000), static_cast<float>(std::sqrt(10001.0)));
}

TEST_F(WorldState, AppxShiftsByOneOfNineTenthsWithOneDraw) {
  std::set<float> seen;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    core_srand(seed);
    const int draw = core_rand();
    // Reseeding makes appx consume the draw just read, and restarts the count so that only its own
    // draw is counted.
    core_srand(seed);
    const float a = appx(1.0f);
    EXPECT_EQ(core_draws(), 1u);
    // The remainder 0 to 8 becomes -4 to 4 tenths. Seed 1 draws 16838, remainder 8, so 1.0 becomes
    // 1.4.
    const double shift = (draw % 9 - 4) / 10.0;
    EXPECT_EQ(a, static_cast<float>(1.0 + shift)) << seed;
    core_srand(seed);
    seen.insert(appx(0.0f));
  }
  // Set equality needs all nine shifts to turn up within the 200 seeds, and no other value.
  const std::set<float> nine = {-0.4f, -0.3f, -0.2f, -0.1f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(seen, nine);
}

}  // namespace
