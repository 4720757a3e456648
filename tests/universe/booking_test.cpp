// The booking of a destroyed object in the galaxy's counts.
#include <cstring>

#include "support/world.h"
#include "universe/universe.h"

namespace {

// Kills are booked against the quadrant whose objects are in the array.
class KillBooking : public WorldTest {};

TEST_F(KillBooking, LowersTheQuadrantLastPopulatedAndNeverBelowZero) {
  // The quadrant last populated is (3, 4); quadcons starts as its counts.
  struct Case {
    int otype;
    qu before;
    int enemies_before;
    qu after;
    int enemies_after;
    bool message;
  };
  const Case cases[] = {
      {OTYPE_ENEMY, {1, 1, 2, 0, 5}, 50, {1, 1, 1, 0, 5}, 49, true},
      {OTYPE_BASE, {1, 1, 2, 0, 5}, 50, {1, 0, 2, 0, 5}, 50, false},
      {OTYPE_PLANET, {1, 1, 2, 0, 5}, 50, {0, 1, 2, 0, 5}, 50, false},
      {OTYPE_STAR, {1, 1, 2, 0, 5}, 50, {1, 1, 2, 0, 5}, 50, false},
      {OTYPE_TORPEDO, {1, 1, 2, 0, 5}, 50, {1, 1, 2, 0, 5}, 50, false},
      {OTYPE_MINOR, {1, 1, 2, 0, 5}, 50, {1, 1, 2, 0, 5}, 50, false},
      // Counts already 0 stay 0.
      {OTYPE_ENEMY, {0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}, 0, true},
      {OTYPE_BASE, {0, 0, 0, 0, 0}, 5, {0, 0, 0, 0, 0}, 5, false},
      {OTYPE_PLANET, {0, 0, 0, 0, 0}, 5, {0, 0, 0, 0, 0}, 5, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "otype " << c.otype << " enemies " << c.enemies_before);
    world_reset();
    core_pop_xqu = 3;
    core_pop_yqu = 4;
    // The ship has already crossed into the next quadrant: its counts must not move.
    xqu = 4;
    yqu = 4;
    qu &entry = quads[4 * 25 + 3];
    entry = c.before;
    quads[4 * 25 + 4] = qu{0, 0, 0, 0, 0};
    quadcons = c.before;
    enemies = static_cast<std::int16_t>(c.enemies_before);
    EXPECT_EQ(book_kill(c.otype), c.message);
    EXPECT_EQ(std::memcmp(&entry, &c.after, sizeof(qu)), 0);
    EXPECT_EQ(std::memcmp(&quadcons, &c.after, sizeof(qu)), 0);
    EXPECT_EQ(enemies, c.enemies_after);
    const qu &next = quads[4 * 25 + 4];
    EXPECT_EQ(next.st + next.ba + next.en + next.ou + next.mi, 0);
  }
}

TEST_F(KillBooking, OutsideTheGalaxyBooksNothing) {
  const int places[][2] = {{-1, 0}, {25, 3}, {4, -2}, {30, 30}, {-1, -1}};
  for (const auto &p : places) {
    SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
    world_reset();
    for (auto &q : quads) q = qu{1, 1, 1, 0, 1};
    core_pop_xqu = static_cast<std::int16_t>(p[0]);
    core_pop_yqu = static_cast<std::int16_t>(p[1]);
    quadcons = qu{};
    enemies = 3;
    EXPECT_TRUE(book_kill(OTYPE_ENEMY));
    EXPECT_EQ(enemies, 3);
    for (const auto &q : quads) ASSERT_EQ(q.en, 1);
    EXPECT_EQ(quadcons.en, 0);
  }
}

}  // namespace
