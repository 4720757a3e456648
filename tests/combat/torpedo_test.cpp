// Torpedoes: the launch, the recoil between launches, the hit test with its
// reach and order, what a hit does to each kind of object, and the burst of
// sparks.
#include <array>
#include <cmath>
#include <vector>

#include "combat/combat.h"
#include "combat_fixture.h"
#include "core/main_loop.h"
#include "universe/universe.h"
#include "world/qtrig.h"
#include "world/random.h"

namespace {

using TorpedoTest = CombatTest;

struct LaunchCase {
  const char *name;
  float s_dir, xmo, ymo;
  std::int32_t x, y;  // worked by hand from the ship at (50000, 50000)
  double xmov, ymov;
};

// The launch point is truncated toward zero: a heading a hair past a quarter
// turn leaves x at 49999, not 50000.
const LaunchCase LAUNCHES[] = {
    {"at rest, heading 0", 0.0f, 0.0f, 0.0f, 50300, 50000, 1.0, 0.0},
    {"moving, heading 0", 0.0f, 0.5f, -0.25f, 50300, 50000, 1.5, -0.25},
    {"heading a quarter turn", 1.57079637f, 0.0f, 0.0f, 49999, 50300, 0.0, 1.0},
    {"heading a half turn", 3.14159274f, 0.0f, 0.0f, 49700, 49999, -1.0, 0.0},
};

TEST_F(TorpedoTest, LaunchPlacesTheTorpedoAheadOfTheShip) {
  for (const LaunchCase &c : LAUNCHES) {
    SCOPED_TRACE(c.name);
    s_dir = c.s_dir;
    xmo = c.xmo;
    ymo = c.ymo;
    t_recoil = 0;
    place(0, 10000, 10000, OTYPE_STAR, 10000.0f);
    const int n = torpedo_launch(1, objects);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(t_recoil, 10);
    EXPECT_EQ(objects[1].x, c.x);
    EXPECT_EQ(objects[1].y, c.y);
    EXPECT_NEAR(objects[1].xmov, c.xmov, 1e-6);
    EXPECT_NEAR(objects[1].ymov, c.ymov, 1e-6);
    EXPECT_EQ(objects[1].otype, OTYPE_TORPEDO);
    EXPECT_EQ(objects[1].info, 0.0f);
    EXPECT_EQ(objects[0].x, 10000) << "the record before the launch is untouched";
  }
}

TEST_F(TorpedoTest, LaunchDrawsTheTorpedoAtOnceWithHeadingZero) {
  s_dir = 1.57079637f;  // pointing down: the glyph must still point right
  xse = 503.0f;         // the torpedo lands 300 units right of the old position
  yse = 497.0f;
  // cos is a hair below 0: x = (503 - 1.3e-7) * 100 truncates to 50299;
  // y = (3 + 497) * 100.
  torpedo_launch(0, objects);
  ASSERT_EQ(objects[0].x, 50299);
  ASSERT_EQ(objects[0].y, 50000);
  // Projection: xob = -1 -> 211, yob = 300 -> 223. A torpedo glyph with heading 0
  // at (211, 223): exhaust pixel (210, 223) in colour 9, body ending at (215, 223).
  EXPECT_EQ(getpixel(210, 223), 9);
  EXPECT_EQ(getpixel(215, 223), 8);
  EXPECT_EQ(getpixel(211, 223), 8);
  EXPECT_EQ(count_pixels(9), 1);
}

TEST_F(TorpedoTest, RecoilAllowsOneLaunchEveryTenFrames) {
  // The frame's countdown (before the drawing) followed by the key command.
  int objs_now = 0;
  std::vector<int> launched_in;
  for (int frame = 0; frame < 35; ++frame) {
    if (t_recoil != 0) --t_recoil;
    const int before = objs_now;
    objs_now = torpedo_launch(objs_now, objects);
    if (objs_now != before) launched_in.push_back(frame);
  }
  EXPECT_EQ(launched_in, (std::vector<int>{0, 10, 20, 30}));
}

TEST_F(TorpedoTest, HeldTorpedoKeyThroughTheFrameLoop) {
  mov = 0;   // the quadrant is already populated: the array stays as it is
  objs = 0;  // the game's own array, empty
  tim = 1;
  std::vector<int> launched_in;
  for (int frame = 0; frame < 25; ++frame) {
    platform_key_push(116);
    const int before = objs;
    core_frame();
    if (objs > before) launched_in.push_back(frame);
  }
  EXPECT_EQ(launched_in, (std::vector<int>{0, 10, 20}));
  EXPECT_EQ(objs, 3);
}

TEST_F(TorpedoTest, LaunchRefusedWhenTheArrayIsFull) {
  for (int n = 0; n < MAX_OBJS; ++n) place(n, 1000 + n, 2000, OTYPE_MINOR, 0.0f);
  const std::uint64_t draws = core_draws();
  EXPECT_EQ(torpedo_launch(MAX_OBJS, objects), MAX_OBJS);
  EXPECT_EQ(t_recoil, 0);
  EXPECT_EQ(objects[MAX_OBJS - 1].x, 1000 + MAX_OBJS - 1);
  EXPECT_EQ(objects[MAX_OBJS - 1].otype, OTYPE_MINOR);
  EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT) << "nothing drawn";
  EXPECT_EQ(core_draws(), draws);

  // One place left: the launch fills the last record.
  EXPECT_EQ(torpedo_launch(MAX_OBJS - 1, objects), MAX_OBJS);
  EXPECT_EQ(objects[MAX_OBJS - 1].otype, OTYPE_TORPEDO);
  EXPECT_EQ(t_recoil, 10);
}

struct ReachCase {
  std::int32_t ox, oy;
  bool hit;
};

TEST_F(TorpedoTest, ReachIsOneHundredQuadrantUnitsInclusive) {
  const ReachCase cases[] = {
      {50100, 50000, true},                         // exactly 100
      {50100, 50001, false},                        // 100.005
      {49900, 50000, true},                         // 100 on the other side
      {50000, 49900, true},  {50070, 50071, true},  // 99.71
      {50071, 50071, false},                        // 100.41
      {50000, 50000, true},                         // right under it
  };
  for (const ReachCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "target at (" << c.ox << ", " << c.oy << ")");
    place(0, c.ox, c.oy, OTYPE_ENEMY, 100.0f);
    place(1, 50000, 50000, OTYPE_TORPEDO, 0.0f);
    const int n = torpedo_track(2, objects);
    if (c.hit) {
      EXPECT_EQ(n, 1);
      EXPECT_EQ(objects[0].info, 50.0f);
    } else {
      EXPECT_EQ(n, 2);
      EXPECT_EQ(objects[0].info, 100.0f);
      EXPECT_EQ(objects[1].otype, OTYPE_TORPEDO);
    }
  }
}

TEST_F(TorpedoTest, OnlyTheFirstTargetInIndexOrderIsHit) {
  struct Case {
    const char *name;
    int torpedo, first, second;  // indices among 0..2
  };
  const Case cases[] = {
      {"both before the torpedo", 2, 0, 1},
      {"one before, one after", 1, 0, 2},
      {"both after the torpedo", 0, 1, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    place(c.torpedo, 50000, 50000, OTYPE_TORPEDO, 0.0f);
    place(c.first, 50060, 50000, OTYPE_ENEMY, 100.0f);
    place(c.second, 50000, 50010, OTYPE_ENEMY, 80.0f);
    ASSERT_EQ(torpedo_track(3, objects), 2);
    // Both survive; the torpedo is gone and the order is kept.
    EXPECT_EQ(objects[0].info, 50.0f);
    EXPECT_EQ(objects[1].info, 80.0f);
  }
}

TEST_F(TorpedoTest, MinorObjectsAreNeverHit) {
  place(0, 50000, 50000, OTYPE_MINOR, 0.0f);
  place(1, 50000, 50000, OTYPE_TORPEDO, 0.0f);
  EXPECT_EQ(torpedo_track(2, objects), 2);
  EXPECT_EQ(objects[0].otype, OTYPE_MINOR);
  EXPECT_EQ(objects[1].otype, OTYPE_TORPEDO);
  EXPECT_EQ(here().mi, 10);

  // With a vessel behind it the minor object is passed over and the vessel hit.
  place(2, 50050, 50000, OTYPE_ENEMY, 100.0f);
  EXPECT_EQ(torpedo_track(3, objects), 2);
  EXPECT_EQ(objects[0].otype, OTYPE_MINOR);
  EXPECT_EQ(objects[1].otype, OTYPE_ENEMY);
  EXPECT_EQ(objects[1].info, 50.0f);
}

TEST_F(TorpedoTest, EnemyVesselDestroyedByTheFourthHit) {
  place(0, 50000, 50000, OTYPE_ENEMY, 100.0f);
  const float left_after[] = {50.0f, 25.0f, 12.5f};
  for (float expected : left_after) {
    place(1, 50040, 50030, OTYPE_TORPEDO, 0.0f);
    ASSERT_EQ(torpedo_track(2, objects), 1);
    EXPECT_EQ(objects[0].info, expected);
    EXPECT_EQ(enemies, 9);
    EXPECT_EQ(here().en, 3);
    EXPECT_EQ(quadcons.en, 3);
  }
  place(1, 50040, 50030, OTYPE_TORPEDO, 0.0f);
  EXPECT_EQ(torpedo_track(2, objects), 0);
  EXPECT_EQ(enemies, 8);
  EXPECT_EQ(here().en, 2);
  EXPECT_EQ(quadcons.en, 2);
  EXPECT_EQ(here().ba, 2);
  EXPECT_EQ(here().st, 6);
  EXPECT_EQ(quadexp[QY * 25 + QX].en, 1) << "the player's record waits for the sensor";
  expect_counter_shows("ENEMIES LEFT-    8");
}

struct KindCase {
  const char *name;
  std::int16_t otype;
  float info;
  int hits;  // hits that destroy it
  qu counts_after;
};

TEST_F(TorpedoTest, EachKindDestroyedAfterItsHitsAndCounted) {
  const KindCase cases[] = {
      {"starbase", OTYPE_BASE, 0.0f, 1, qu{6, 1, 3, 0, 10}},
      {"planet", OTYPE_PLANET, 0.0f, 1, qu{5, 2, 3, 0, 10}},
      {"star", OTYPE_STAR, 10000.0f, 10, qu{6, 2, 3, 0, 10}},
  };
  for (const KindCase &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    place(0, 50000, 50000, c.otype, c.info);
    place(1, 80000, 80000, OTYPE_PLANET, 0.0f);  // far from every hit
    for (int hit = 1; hit <= c.hits; ++hit) {
      place(2, 49950, 50000, OTYPE_TORPEDO, 0.0f);
      const int n = torpedo_track(3, objects);
      if (hit < c.hits) {
        ASSERT_EQ(n, 2) << "hit " << hit;
        EXPECT_EQ(objects[0].otype, c.otype);
        EXPECT_FLOAT_EQ(objects[0].info, static_cast<float>(c.info / std::pow(2.0, hit)));
      } else {
        ASSERT_EQ(n, 1) << "destroyed by hit " << hit;
        EXPECT_EQ(objects[0].otype, OTYPE_PLANET);
      }
    }
    const qu &h = here();
    EXPECT_EQ(h.st, c.counts_after.st);
    EXPECT_EQ(h.ba, c.counts_after.ba);
    EXPECT_EQ(h.en, c.counts_after.en);
    EXPECT_EQ(quadcons.st, c.counts_after.st);
    EXPECT_EQ(quadcons.ba, c.counts_after.ba);
    EXPECT_EQ(enemies, 9);
    EXPECT_EQ(getpixel(COUNTER_X, COUNTER_Y + 3), 0) << "no counter drawn";
  }
}

TEST_F(TorpedoTest, AfterTheStarGoesIndexZeroPulls) {
  place(0, 52000, 60000, OTYPE_STAR, 10000.0f);
  place(1, 50000, 50000, OTYPE_PLANET, 900.0f);  // takes the star's place
  place(2, 52000, 50000, OTYPE_PLANET, 900.0f);  // 2000 to its right
  int n = 3;
  for (int hit = 0; hit < 10; ++hit) {
    place(n, 52000, 60050, OTYPE_TORPEDO, 0.0f);
    n = torpedo_track(n + 1, objects);
  }
  ASSERT_EQ(n, 2);
  ASSERT_EQ(objects[0].x, 50000);
  n = move_objs(n, objects);
  ASSERT_EQ(n, 2);
  // 1000 / 2000^2 toward the planet at index 0, straight along -x.
  EXPECT_NEAR(objects[1].xmov, -0.00025, 1e-9);
  EXPECT_NEAR(objects[1].ymov, 0.0, 1e-12);
  EXPECT_EQ(objects[0].xmov, 0.0f) << "index 0 feels no pull";
}

TEST_F(TorpedoTest, TwoTorpedoesMeetingMakeOneExplosion) {
  place(0, 50000, 50000, OTYPE_TORPEDO, 0.0f);
  place(1, 50000, 50100, OTYPE_TORPEDO, 0.0f);
  const std::uint64_t draws = core_draws();
  EXPECT_EQ(torpedo_track(2, objects), 0);
  EXPECT_EQ(core_draws() - draws, 3u * 5000u) << "one burst: three draws per spark";
  // The earlier torpedo hits the later one: the burst is centred on its
  // projection (211, 211), not on the other's (211, 215).
  bool above_the_other = false;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      if (getpixel(x, y) == 0) continue;
      EXPECT_EQ(getpixel(x, y), 4);
      // Radius 9, and truncation may add up to one pixel on each axis.
      EXPECT_LE(std::hypot(x - 211, y - 211), 10.5) << x << ", " << y;
      if (y <= 204) above_the_other = true;
    }
  EXPECT_TRUE(above_the_other);
  EXPECT_EQ(enemies, 9);
  EXPECT_EQ(here().en, 3);
}

TEST_F(TorpedoTest, HitFarOutsideTheDiscDrawsNoSpark) {
  // 100 sector units right of the ship: projected to (611, 211), on the
  // screen but far outside the visible disc.
  place(0, 60000, 50000, OTYPE_ENEMY, 100.0f);
  place(1, 60050, 50000, OTYPE_TORPEDO, 0.0f);
  const std::uint64_t draws = core_draws();
  EXPECT_EQ(torpedo_track(2, objects), 1);
  EXPECT_EQ(objects[0].info, 50.0f);
  EXPECT_EQ(core_draws() - draws, 15000u);
  EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT);
}

TEST_F(TorpedoTest, RemovalsNeitherSkipNorRepeatARecord) {
  struct Case {
    const char *name;
    obj objects[4];
    int objs;
    int objs_after;
    float enemy_info_after;  // of the one enemy vessel left at index 0
  };
  // A: the first torpedo destroys a planet before it; B: one after it. Either
  // way the second torpedo slides down and must still be tested. C: a vessel
  // survives its hit and the torpedo after it flies on.
  const Case cases[] = {
      {"target before the torpedo",
       {{30000, 30000, 0, 0, OTYPE_PLANET, 0},
        {30000, 30050, 0, 0, OTYPE_TORPEDO, 0},
        {60000, 60000, 0, 0, OTYPE_TORPEDO, 0},
        {60050, 60000, 0, 0, OTYPE_ENEMY, 100}},
       4,
       1,
       50.0f},
      {"target after the torpedo",
       {{30000, 30050, 0, 0, OTYPE_TORPEDO, 0},
        {30000, 30000, 0, 0, OTYPE_PLANET, 0},
        {60000, 60000, 0, 0, OTYPE_TORPEDO, 0},
        {60050, 60000, 0, 0, OTYPE_ENEMY, 100}},
       4,
       1,
       50.0f},
      {"surviving target",
       {{60050, 60000, 0, 0, OTYPE_ENEMY, 100},
        {60000, 60000, 0, 0, OTYPE_TORPEDO, 0},
        {30000, 30000, 0, 0, OTYPE_TORPEDO, 0},
        {40000, 40000, 0, 0, OTYPE_MINOR, 0}},
       4,
       3,
       50.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < c.objs; ++n) objects[n] = c.objects[n];
    ASSERT_EQ(torpedo_track(c.objs, objects), c.objs_after);
    EXPECT_EQ(objects[0].otype, OTYPE_ENEMY);
    EXPECT_EQ(objects[0].info, c.enemy_info_after);
  }
}

TEST_F(TorpedoTest, NothingInReachLeavesTheArrayAlone) {
  place(0, 50000, 50000, OTYPE_STAR, 10000.0f);
  place(1, 52000, 50000, OTYPE_TORPEDO, 0.0f);
  place(2, 50000, 52000, OTYPE_TORPEDO, 0.0f);
  EXPECT_EQ(torpedo_track(3, objects), 3);
  EXPECT_EQ(objects[0].info, 10000.0f);
  EXPECT_EQ(core_draws(), 0u);
  EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT);
}

// The burst worked out by hand: 5000 sparks of (angle, radius, parity)
// draws, red, erased at even odds, each pixel kept only inside the disc.
struct ExplosionCase {
  const char *name;
  int x, y;
  std::int16_t srs_range, inst;
  std::uint32_t seed;
};

TEST_F(TorpedoTest, ExplosionMatchesItsSparksWorkedOut) {
  const ExplosionCase cases[] = {
      {"inside the disc", 211, 211, 48, 0, 77},
      {"inside the disc, other sparks", 250, 180, 48, 0, 31337},
      {"inside the disc, more sparks", 219, 219, 48, 0, 4096},
      {"on the disc's edge", 219 + 190, 219, 48, 0, 77},
      {"by the screen's corner", 4, 4, 48, 1, 2024},
      {"no sensor", 211, 211, 0, 0, 77},
      {"help screen up, no sensor", 211, 211, 0, 1, 77},
  };
  for (const ExplosionCase &c : cases) {
    SCOPED_TRACE(c.name);
    platform_reset();
    srs_range = c.srs_range;
    inst = c.inst;
    core_srand(c.seed);
    explosion(c.x, c.y);
    ASSERT_EQ(core_draws(), 15000u);

    std::vector<std::array<std::uint8_t, SCREEN_WIDTH>> expected(SCREEN_HEIGHT);
    core_srand(c.seed);
    for (int n = 0; n < 5000; ++n) {
      const float a = static_cast<float>(core_rand() * 3.1415926 / 16386.0);
      const int r = core_rand() % 10;
      const int px = static_cast<int>(c.x + r * qcos(static_cast<double>(a)));
      const int py = static_cast<int>(c.y + r * qsin(static_cast<double>(a)));
      const double from_centre = std::hypot(px - 219.0, py - 219.0);
      const bool shown = c.inst != 0 || from_centre < c.srs_range * 4;
      const int colour = core_rand() % 2 != 0 ? 0 : 4;
      if (shown && px >= 0 && py >= 0 && px < SCREEN_WIDTH && py < SCREEN_HEIGHT)
        expected[py][px] = static_cast<std::uint8_t>(colour);
    }
    int differing = 0;
    int red = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        if (getpixel(x, y) != expected[y][x]) ++differing;
        if (expected[y][x] == 4) ++red;
      }
    EXPECT_EQ(differing, 0);
    if (c.srs_range == 0 && c.inst == 0)
      EXPECT_EQ(red, 0);
    else
      EXPECT_GT(red, 50);
  }
}

}  // namespace
