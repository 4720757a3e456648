// The object kinds: every code of the game finds its own description, and a
// code that is no kind of the game stops the program with a message wherever
// a subsystem meets it, instead of passing for another kind.
#include "world/kinds.h"

#include <gtest/gtest.h>

#include "combat/combat.h"
#include "display/display.h"
#include "support/world.h"
#include "universe/universe.h"

namespace {

TEST(ObjectKinds, EveryCodeFindsItsOwnRow) {
  const std::int16_t codes[] = {OTYPE_STAR, OTYPE_MINOR, OTYPE_PLANET,
                                OTYPE_BASE, OTYPE_ENEMY, OTYPE_TORPEDO};
  for (std::int16_t code : codes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(kind_of(code).otype, code);
  }
  // The codes around them are no kinds.
  for (int code : {-1, 0, 2, 6, 8, 9, 13, 98, 100, 32767}) {
    int rows = 0;
    for (const object_kind &k : OBJECT_KINDS) rows += k.otype == code ? 1 : 0;
    EXPECT_EQ(rows, 0) << code;
  }
}

class UnknownKind : public ObjectTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ObjectTest::SetUp();
    xse = 500.0f;
    yse = 500.0f;
    objects[0] = obj{50000, 50000, 0.0f, 0.0f, OTYPE_STAR, 10000.0f};
  }
};

constexpr const char *kStops = "an object of kind (5|98|0|13|-1), which is no kind of the game";

// Each subsystem that reads the kinds, handed an object of a code that no
// part of the game makes.
TEST_F(UnknownKind, StopsTheProgramWhereverItIsMet) {
  objects[1] = obj{50100, 50000, 0.0f, 0.0f, 5, 100.0f};
  EXPECT_DEATH(move_objs(2, objects), kStops);
  EXPECT_DEATH(sr_sensor3(2, objects), kStops);
  EXPECT_DEATH(putobj(211, 211, 98, 0.0f), kStops);
  EXPECT_DEATH(book_kill(13), kStops);
  EXPECT_DEATH(phaser(2, objects), kStops);
  EXPECT_DEATH(attack_formation(2, objects), kStops);
  // A torpedo in reach of an object of kind 0.
  objects[1] = obj{50000, 50050, 0.0f, 0.0f, 0, 100.0f};
  objects[2] = obj{50000, 50000, 0.0f, 0.0f, OTYPE_TORPEDO, 0.0f};
  objects[0].x = 10000;
  EXPECT_DEATH(torpedo_track(3, objects), kStops);
  objects[1].otype = -1;
  EXPECT_DEATH(enemy_attack(2, objects, 0), kStops);
}

}  // namespace
