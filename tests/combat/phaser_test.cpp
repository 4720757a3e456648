// Phasers: the power a shot needs, the range, the cost and the drain by
// distance, the beam, destruction with its counts and message, the walk
// over vessels side by side, and a vessel right on the ship.
#include <cmath>

#include "combat/combat.h"
#include "combat_fixture.h"
#include "world/random.h"

namespace {

using PhaserTest = CombatTest;

struct ShotCase {
  const char *name;
  std::int16_t power;
  std::int32_t dx, dy;  // the vessel's offset from the ship, quadrant units
  float info;
  std::int16_t power_after;
  double info_after;   // worked by hand: info - 1000 / distance
  int beam_x, beam_y;  // the beam's end, or -1 when no beam
};

const ShotCase SHOTS[] = {
    {"power 10 does nothing", 10, 1000, 0, 100.0f, 10, 100.0, -1, -1},
    {"power 11 fires", 11, 1000, 0, 100.0f, 10, 99.0, 251, 211},
    {"at 4999 with power 11", 11, 4999, 0, 100.0f, 6, 100.0 - 1000.0 / 4999.0, 410, 211},
    {"at exactly 5000", 9999, 3000, 4000, 100.0f, 9999, 100.0, -1, -1},
    {"at 2500 costs 3", 9999, 0, -2500, 100.0f, 9996, 99.6, 211, 111},
    {"at 100 drains 10", 9999, 0, 100, 100.0f, 9998, 90.0, 211, 215},
    // 10 units left: (-0.1) * 4 + 211 = 210.6, one pixel left of the sensor's 211.
    {"just left of the ship", 9999, -10, 0, 1000.0f, 9998, 900.0, 210, 211},
    // 49 sector units left: far outside the visible disc, still fired at.
    {"outside the visible disc", 9999, -4900, 0, 100.0f, 9994, 100.0 - 1000.0 / 4900.0, 15, 211},
    // Right on the ship: the distance counts as 1, cost 0.001, drain 1000.
    {"distance 0", 9999, 0, 0, 2000.0f, 9998, 1000.0, 211, 211},
};

TEST_F(PhaserTest, OneVesselShot) {
  for (const ShotCase &c : SHOTS) {
    SCOPED_TRACE(c.name);
    platform_reset();
    power = c.power;
    place(0, 50000 + c.dx, 50000 + c.dy, OTYPE_ENEMY, c.info);
    EXPECT_EQ(phaser(1, objects), 1);
    EXPECT_EQ(power, c.power_after);
    EXPECT_NEAR(objects[0].info, c.info_after, 1e-4);
    EXPECT_EQ(core_draws(), 0u);
    if (c.beam_x < 0) {
      EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT) << "no beam";
    } else {
      EXPECT_EQ(getpixel(211, 211), 11);
      EXPECT_EQ(getpixel(c.beam_x, c.beam_y), 11) << "the beam reaches the vessel";
      // Nothing beyond its end along the same line.
      const int sx = c.beam_x > 211 ? 1 : c.beam_x < 211 ? -1 : 0;
      const int sy = c.beam_y > 211 ? 1 : c.beam_y < 211 ? -1 : 0;
      if (sx != 0 || sy != 0) {
        EXPECT_EQ(getpixel(c.beam_x + sx, c.beam_y + sy), 0);
      }
      // A straight beam is every pixel between its ends.
      if (c.beam_y == 211) {
        EXPECT_EQ(count_pixels(11), std::abs(c.beam_x - 211) + 1);
      }
    }
  }
}

TEST_F(PhaserTest, NoSensorStillFires) {
  srs_range = 0;
  place(0, 50000 - 4900, 50000, OTYPE_ENEMY, 100.0f);
  phaser(1, objects);
  EXPECT_EQ(power, 9994);
  EXPECT_EQ(count_pixels(11, 0, 211, SCREEN_WIDTH - 1, 211), 197);
}

TEST_F(PhaserTest, NothingInRangeCostsNothing) {
  place(0, 50000, 50000, OTYPE_STAR, 10000.0f);
  place(1, 50100, 50000, OTYPE_PLANET, 0.0f);
  place(2, 50000, 50100, OTYPE_BASE, 0.0f);
  place(3, 56000, 50000, OTYPE_ENEMY, 100.0f);
  place(4, 50000, 44999, OTYPE_ENEMY, 5.0f);
  place(5, 50100, 50100, OTYPE_TORPEDO, 0.0f);
  EXPECT_EQ(phaser(6, objects), 6);
  EXPECT_EQ(power, 9999);
  EXPECT_EQ(objects[3].info, 100.0f);
  EXPECT_EQ(objects[4].info, 5.0f);
  EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT);
  EXPECT_EQ(enemies, 9);
}

TEST_F(PhaserTest, NineShotsSurvivedTheTenthDestroys) {
  place(0, 50000, 50000, OTYPE_STAR, 10000.0f);
  place(1, 50100, 50000, OTYPE_ENEMY, 100.0f);
  int n = 2;
  for (int shot = 1; shot <= 9; ++shot) {
    n = phaser(n, objects);
    ASSERT_EQ(n, 2) << "shot " << shot;
    EXPECT_EQ(objects[1].info, 100.0f - 10.0f * shot);
    EXPECT_EQ(power, 9999 - shot) << "every shot costs at least 1";
  }
  EXPECT_EQ(core_draws(), 0u) << "no explosion yet";
  EXPECT_EQ(phaser(n, objects), 1);
  EXPECT_EQ(objects[0].otype, OTYPE_STAR);
  EXPECT_EQ(core_draws(), 15000u) << "one explosion";
  EXPECT_EQ(enemies, 8);
  EXPECT_EQ(here().en, 2);
  EXPECT_EQ(quadcons.en, 2);
  EXPECT_EQ(quadexp[QY * 25 + QX].en, 1);
  expect_counter_shows("ENEMIES LEFT-    8");
}

TEST_F(PhaserTest, VesselSlidingIntoADestroyedOnesPlaceIsStillHit) {
  struct Case {
    const char *name;
    float first_info, second_info;
    int objs_after;
    std::int16_t enemies_after;
  };
  const Case cases[] = {
      {"first destroyed, the others survive", 15.0f, 100.0f, 3, 8},
      {"first and last destroyed", 15.0f, 15.0f, 2, 7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    place(0, 50000, 50000, OTYPE_STAR, 10000.0f);
    place(1, 50100, 50000, OTYPE_ENEMY, c.first_info);   // drained by 10
    place(2, 50000, 49000, OTYPE_ENEMY, c.second_info);  // 1000 above: drained by 1
    place(3, 50000, 49900, OTYPE_ENEMY, c.second_info);  // 100 above: drained by 10
    const int n = phaser(4, objects);
    EXPECT_EQ(power, 9999 - 1 - 1 - 1);
    EXPECT_EQ(enemies, c.enemies_after);
    ASSERT_EQ(n, c.objs_after);
    if (c.objs_after == 3) {
      EXPECT_EQ(objects[1].info, 99.0f);
      EXPECT_EQ(objects[2].info, 90.0f);
      EXPECT_EQ(here().en, 2);
      expect_counter_shows("ENEMIES LEFT-    8");
    } else {
      // 15 - 10 = 5 and 15 - 1 = 14 and 15 - 10 = 5: two destroyed.
      EXPECT_EQ(objects[1].info, 14.0f);
      EXPECT_EQ(here().en, 1);
      EXPECT_EQ(quadcons.en, 1);
      expect_counter_shows("ENEMIES LEFT-    7");
    }
  }
}

TEST_F(PhaserTest, VesselRightOnTheShipIsDestroyedWithoutFault) {
  place(0, 50000, 50000, OTYPE_ENEMY, 100.0f);
  EXPECT_EQ(phaser(1, objects), 0);
  EXPECT_EQ(power, 9998);
  EXPECT_EQ(enemies, 8);
  EXPECT_EQ(core_draws(), 15000u);
}

TEST_F(PhaserTest, OnePowerTestForTheWholeShot) {
  // Power 11 is enough to fire at all three vessels, 4000 away each, though
  // the second already takes it to 3 and the third below 0.
  power = 11;
  place(0, 54000, 50000, OTYPE_ENEMY, 100.0f);
  place(1, 46000, 50000, OTYPE_ENEMY, 100.0f);
  place(2, 50000, 54000, OTYPE_ENEMY, 100.0f);
  EXPECT_EQ(phaser(3, objects), 3);
  EXPECT_EQ(power, -1);  // 11 - 4 = 7, 7 - 4 = 3, 3 - 4 = -1
  for (int n = 0; n < 3; ++n) EXPECT_EQ(objects[n].info, 99.75f);
}

}  // namespace
