// Enemy vessels: steering (closing in, backing off, coasting), disrupter
// fire with its range, energy and attack total, and the damage an attack
// total deals, with the random pick of the system hit.
#include <cmath>
#include <numbers>
#include <vector>

#include "combat/combat.h"
#include "combat_fixture.h"
#include "world/qtrig.h"
#include "world/random.h"

namespace {

using EnemyTest = CombatTest;

// A seed whose draws, taken mod 4, begin with `picks`.
std::uint32_t seed_for_picks(const std::vector<int> &picks) {
  for (std::uint32_t seed = 1; seed < 100000; ++seed) {
    core_srand(seed);
    bool match = true;
    for (int p : picks)
      if (core_rand() % 4 != p) {
        match = false;
        break;
      }
    if (match) {
      core_srand(seed);
      return seed;
    }
  }
  ADD_FAILURE() << "no seed found";
  return 0;
}

// Steering. The vessel sits `dx`, `dy` quadrant units from the ship at
// (50000, 50000); the expected values are worked by hand, with the bearing
// from the vessel to the ship plus 0.1.
struct SteerCase {
  const char *name;
  std::int32_t dx, dy;
  float info, xmov, ymov;
  double info_after, xmov_after, ymov_after;
};

const double C01 = std::cos(0.1);
const double S01 = std::sin(0.1);

const SteerCase STEERING[] = {
    {"closes in from the left", -1000, 0, 100.0f, 0.0f, 0.0f, 99.9, 0.1 * C01, 0.1 * S01},
    // The ship is below the vessel: bearing pi/2 + 0.1.
    {"closes in from above", 0, -1000, 100.0f, 0.0f, 0.0f, 99.9,
     0.1 * std::cos(std::numbers::pi / 2 + 0.1), 0.1 * std::sin(std::numbers::pi / 2 + 0.1)},
    {"fast enough: damped only", -1000, 0, 100.0f, 1.5f, 0.0f, 100.0, 1.5 * 0.994, 0.0},
    // The speed is taken after the damping: 1.005 * 0.994 is below 1.
    {"below cruising speed once damped", -1000, 0, 100.0f, 1.005f, 0.0f, 99.9,
     1.005 * 0.994 + 0.1 * C01, 0.1 * S01},
    {"within 500: damped only", -400, 0, 100.0f, 0.5f, -0.5f, 100.0, 0.5 * 0.994, -0.5 * 0.994},
    {"energy 10.05 closes in and backs off", -1000, 0, 10.05f, 0.0f, 0.0f, 9.85, 0.05 * C01,
     0.05 * S01},
    {"energy 10.05 beyond 5000", -6000, 0, 10.05f, 0.0f, 0.0f, 9.95, 0.1 * C01 * 0.99,
     0.1 * S01 * 0.99},
    {"energy 10 only backs off", -1000, 0, 10.0f, 0.0f, 0.0f, 9.9, -0.05 * C01, -0.05 * S01},
    {"energy 10.08 within 500 backs off", -400, 0, 10.08f, 0.0f, 0.0f, 9.98, -0.05 * C01,
     -0.05 * S01},
    {"energy 5 backs off", -1000, 0, 5.0f, 0.2f, 0.0f, 4.9, 0.2 * 0.994 - 0.05 * C01, -0.05 * S01},
    {"energy 5 out of range drifts", -6000, 0, 5.0f, 0.5f, 0.0f, 5.0, 0.5 * 0.994 * 0.99, 0.0},
    {"energy 0 only damped", -1000, 0, 0.0f, 0.5f, 0.25f, 0.0, 0.5 * 0.994, 0.25 * 0.994},
    {"energy below 0 only damped", -1000, 0, -3.0f, 0.5f, 0.25f, -3.0, 0.5 * 0.994, 0.25 * 0.994},
};

TEST_F(EnemyTest, Steering) {
  for (const SteerCase &c : STEERING) {
    SCOPED_TRACE(c.name);
    objects[0] = obj{50000 + c.dx, 50000 + c.dy, c.xmov, c.ymov, OTYPE_ENEMY, c.info};
    attack_formation(1, objects);
    EXPECT_NEAR(objects[0].info, c.info_after, 2e-6);
    EXPECT_NEAR(objects[0].xmov, c.xmov_after, 1e-6);
    EXPECT_NEAR(objects[0].ymov, c.ymov_after, 1e-6);
    EXPECT_EQ(objects[0].x, 50000 + c.dx) << "steering moves nothing";
    EXPECT_EQ(objects[0].y, 50000 + c.dy);
  }
  EXPECT_EQ(core_draws(), 0u);
  EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT);
}

TEST_F(EnemyTest, SteeringPassesOverOtherKindsAndReachesEveryVessel) {
  place(0, 49000, 50000, OTYPE_STAR, 10000.0f);
  objects[1] = obj{49000, 50000, 0.5f, 0.0f, OTYPE_PLANET, 0.0f};
  place(2, 49000, 50000, OTYPE_ENEMY, 100.0f);
  objects[3] = obj{49000, 50000, 0.5f, 0.0f, OTYPE_TORPEDO, 0.0f};
  place(4, 49000, 50000, OTYPE_ENEMY, 100.0f);
  place(5, 49000, 50000, OTYPE_ENEMY, 100.0f);  // beyond the live count
  attack_formation(5, objects);
  EXPECT_EQ(objects[1].xmov, 0.5f);
  EXPECT_EQ(objects[3].xmov, 0.5f);
  EXPECT_NEAR(objects[2].info, 99.9, 1e-5);
  EXPECT_NEAR(objects[4].info, 99.9, 1e-5);
  EXPECT_EQ(objects[5].info, 100.0f);
}

// The steering worked by hand step by step, every named value stored
// as a float: the position, the distance, the damped velocity, the bearing,
// the speed and the energy. A rounding left out gives what a careless build
// would compute: the bearing, or the velocity between the steps, kept in double.
enum class Dropped { NONE, BEARING, VELOCITY };

obj steer_by_hand(const obj &v, Dropped dropped) {
  const auto x = static_cast<float>(v.x);
  const auto y = static_cast<float>(v.y);
  const double sx = 50000.0;
  const double sy = 50000.0;
  const auto en_dist = static_cast<float>(std::sqrt((x - sx) * (x - sx) + (y - sy) * (y - sy)));
  const auto store = [dropped](double value) {
    return dropped == Dropped::VELOCITY ? value : static_cast<double>(static_cast<float>(value));
  };
  double xmov = store(v.xmov * 0.994);
  double ymov = store(v.ymov * 0.994);
  double en_dir = qatan2(sy - y, sx - x) + 0.1;
  if (dropped != Dropped::BEARING) en_dir = static_cast<float>(en_dir);
  const auto fx = static_cast<float>(xmov);
  const auto fy = static_cast<float>(ymov);
  const auto en_speed = static_cast<float>(std::sqrt(double{fx} * fx + double{fy} * fy));
  float en_power = v.info;
  if (en_power > 10.0 && en_speed < 1.0 && en_dist > 500.0) {
    xmov = store(xmov + 0.1 * qcos(en_dir));
    ymov = store(ymov + 0.1 * qsin(en_dir));
    en_power = static_cast<float>(en_power - 0.1);
  }
  if (en_power > 0.0 && en_power <= 10.1 && en_dist < 5000.0) {
    xmov = store(xmov - 0.05 * qcos(en_dir));
    ymov = store(ymov - 0.05 * qsin(en_dir));
    en_power = static_cast<float>(en_power - 0.1);
  }
  return obj{v.x, v.y, static_cast<float>(xmov), static_cast<float>(ymov), v.otype, en_power};
}

// Traces are compared bit for bit, so the steering must round exactly where
// the game stores a value as a float. Each vessel is placed where leaving out the named
// rounding changes the last bit of its new velocity.
struct RoundingCase {
  obj vessel;
  Dropped dropped;
};

const RoundingCase ROUNDINGS[] = {
    {{47854, 46188, -0.5546875f, -0.2734375f, OTYPE_ENEMY, 5.0f}, Dropped::BEARING},
    {{51428, 52220, -0.0234375f, -0.28125f, OTYPE_ENEMY, 5.0f}, Dropped::BEARING},
    {{50381, 51053, 0.0234375f, -0.0625f, OTYPE_ENEMY, 100.0f}, Dropped::BEARING},
    {{51607, 53124, -0.3359375f, 0.1875f, OTYPE_ENEMY, 100.0f}, Dropped::BEARING},
    {{48126, 50385, 0.765625f, 0.0703125f, OTYPE_ENEMY, 5.0f}, Dropped::VELOCITY},
    {{48054, 53366, 0.6953125f, -0.5546875f, OTYPE_ENEMY, 100.0f}, Dropped::VELOCITY},
};

TEST_F(EnemyTest, SteeringRoundsWhereTheGameStoresAFloat) {
  for (const RoundingCase &c : ROUNDINGS) {
    const obj &v = c.vessel;
    SCOPED_TRACE(testing::Message() << "vessel at (" << v.x << ", " << v.y << ")");
    const obj want = steer_by_hand(v, Dropped::NONE);
    const obj careless = steer_by_hand(v, c.dropped);
    ASSERT_TRUE(want.xmov != careless.xmov || want.ymov != careless.ymov)
        << "the case no longer tells the two roundings apart";
    objects[0] = v;
    attack_formation(1, objects);
    EXPECT_EQ(objects[0].xmov, want.xmov);
    EXPECT_EQ(objects[0].ymov, want.ymov);
    EXPECT_EQ(objects[0].info, want.info);
  }
}

// Fire. One vessel at (vx, vy), the ship at (xse * 100, 50000).
struct FireCase {
  const char *name;
  float xse;
  std::int32_t vx, vy;
  float info;
  int attack_in;
  std::int16_t s_shield;
  bool fires;
  int attack_out;
  std::int16_t s_shield_after;
};

const FireCase FIRE[] = {
    {"at exactly 5000", 500.0f, 55000, 50000, 100.0f, 0, 9999, false, 0, 9999},
    // The ship at 500.001: the vessel at 55000 is 4999.9 away and adds 49.
    {"at 4999.9", 500.001f, 55000, 50000, 100.0f, 7, 9999, true, 56, 9999},
    {"energy 10 holds fire", 500.0f, 50100, 50000, 10.0f, 0, 9999, false, 0, 9999},
    {"at 100 adds 1", 500.0f, 50000, 49900, 10.5f, 0, 9999, true, 1, 9999},
    {"total 500 kept", 500.0f, 54900, 50000, 100.0f, 451, 9999, true, 500, 9999},
    // 501 * (1 - 9999 / 9999.9) is below 1: the shields take it all.
    {"total 501 dealt out", 500.0f, 54900, 50000, 100.0f, 452, 9999, true, 501, 9498},
};

TEST_F(EnemyTest, FireAndTheAttackTotal) {
  for (const FireCase &c : FIRE) {
    SCOPED_TRACE(c.name);
    platform_reset();
    core_srand(0);
    xse = c.xse;
    s_shield = c.s_shield;
    place(0, c.vx, c.vy, OTYPE_ENEMY, c.info);
    EXPECT_EQ(enemy_attack(1, objects, c.attack_in), c.attack_out);
    EXPECT_EQ(s_shield, c.s_shield_after);
    EXPECT_EQ(power, 9999);
    EXPECT_EQ(srs_range, 48);
    EXPECT_EQ(lrs_range, 56);
    EXPECT_EQ(crew, 500);
    EXPECT_EQ(core_draws(), 0u) << "nothing got through, so no pick";
    if (c.fires) {
      EXPECT_NEAR(objects[0].info, c.info - 0.1, 1e-5);
      EXPECT_GT(count_pixels(12), 0) << "the shot is drawn";
      EXPECT_EQ(getpixel(211 + 21, 211), 11) << "the shield ring, radius 9999 / 1000 + 12";
      EXPECT_EQ(getpixel(211, 211 - 21), 11);
    } else {
      EXPECT_EQ(objects[0].info, c.info);
      EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT) << "nothing drawn";
    }
  }
}

TEST_F(EnemyTest, ShotLineEndsAtTheVesselsPixel) {
  // 4900 right: (549 - 500) * 4 + 211 = 407.
  place(0, 54900, 50000, OTYPE_ENEMY, 100.0f);
  s_shield = 0;  // no ring
  enemy_attack(1, objects, 0);
  EXPECT_EQ(count_pixels(12), 407 - 211 + 1);
  EXPECT_EQ(count_pixels(12, 211, 211, 407, 211), 407 - 211 + 1);
  EXPECT_EQ(count_pixels(11), 0) << "no ring without shields";
}

TEST_F(EnemyTest, EveryShotTestsTheTotal) {
  // Two vessels 4900 away add 49 each: 480 + 49 = 529 is dealt out (nothing
  // gets through 9999), then 529 + 49 = 578 again against 9470.
  place(0, 54900, 50000, OTYPE_ENEMY, 100.0f);
  place(1, 45100, 50000, OTYPE_ENEMY, 100.0f);
  EXPECT_EQ(enemy_attack(2, objects, 480), 578);
  EXPECT_EQ(s_shield, 9999 - 529 - 578);
  EXPECT_EQ(core_draws(), 0u);
}

TEST_F(EnemyTest, NothingInRangeReturnsTheTotalUnchanged) {
  place(0, 56000, 50000, OTYPE_ENEMY, 100.0f);
  place(1, 50100, 50000, OTYPE_PLANET, 100.0f);
  place(2, 50100, 50000, OTYPE_ENEMY, 3.0f);
  EXPECT_EQ(enemy_attack(3, objects, 499), 499);
  EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT);
  EXPECT_EQ(s_shield, 9999);
}

// Damage: the worked example (shields 5000, total 600: 200 gets through,
// 400 is held) with each of the four picks.
struct PickCase {
  int pick;
  std::int16_t srs, lrs, crew, power;
  int result;
};

TEST_F(EnemyTest, WorkedExampleWithEachPick) {
  const PickCase cases[] = {
      {0, 46, 56, 500, 9999, 400},
      {1, 48, 54, 500, 9999, 400},
      {2, 48, 56, 498, 9999, 400},
      {3, 48, 56, 500, 9399, 0},
  };
  for (const PickCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "pick " << c.pick);
    SetUp();
    s_shield = 5000;
    seed_for_picks({c.pick});
    EXPECT_EQ(distribute_damage(600), c.result);
    EXPECT_EQ(s_shield, 4400);
    EXPECT_EQ(srs_range, c.srs);
    EXPECT_EQ(lrs_range, c.lrs);
    EXPECT_EQ(crew, c.crew);
    EXPECT_EQ(power, c.power);
    EXPECT_EQ(core_draws(), 1u);
  }
}

struct OverflowCase {
  const char *name;
  std::int16_t s_shield, srs_range;
  int attack;
  std::vector<int> picks;
  std::int16_t s_shield_after, srs, lrs, crew, power;
  int result;
};

TEST_F(EnemyTest, OverflowIsDealtOutAgain) {
  const OverflowCase cases[] = {
      // 1001 against 5000: 500 gets through, 501 held. srs_range 2 - 5 = -3:
      // 3 more, too little for a sensor, in full for power.
      {"sensor overflow lost on a sensor", 5000, 2, 1001, {0, 1}, 3999, 0, 56, 500, 9999, 501},
      {"sensor overflow lost on itself", 5000, 2, 1001, {0, 0}, 3999, 0, 56, 500, 9999, 501},
      {"sensor overflow to power", 5000, 2, 1001, {0, 3}, 3999, 0, 56, 500, 9999 - 3 - 501, 0},
      // No shields: 600 of 650 gets through, 50 stays; the shields' own 650
      // below 0 is dealt out on a second pick.
      {"no shields", 0, 48, 650, {0, 1}, 0, 42, 50, 500, 9999, 50},
      {"no shields, then power", 0, 48, 650, {2, 3}, 0, 48, 56, 494, 9999 - 650 - 50, 0},
  };
  for (const OverflowCase &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    s_shield = c.s_shield;
    srs_range = c.srs_range;
    seed_for_picks(c.picks);
    EXPECT_EQ(distribute_damage(c.attack), c.result);
    EXPECT_EQ(s_shield, c.s_shield_after);
    EXPECT_EQ(srs_range, c.srs);
    EXPECT_EQ(lrs_range, c.lrs);
    EXPECT_EQ(crew, c.crew);
    EXPECT_EQ(power, c.power);
    EXPECT_EQ(core_draws(), c.picks.size());
  }
}

TEST_F(EnemyTest, LittleGettingThroughLeavesTheShieldsBelowZero) {
  // Less than 100 gets through: the loop does not run, so nothing clamps the
  // shields. 99 * (1 - 300 / 9999.9) = 96.03 is no whole 100.
  s_shield = 300;
  const int held = distribute_damage(99);
  EXPECT_EQ(held, 99);
  EXPECT_EQ(s_shield, 201);
  s_shield = 50;  // 99 * (1 - 50 / 9999.9) = 98.5
  EXPECT_EQ(distribute_damage(99), 99);
  EXPECT_EQ(s_shield, -49);
  EXPECT_EQ(core_draws(), 0u);
}

}  // namespace
