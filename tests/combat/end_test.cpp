// The end of the game from combat: the last enemy vessel destroyed, the
// ship lost when its power falls below 0, and the destruction animation,
// which changes no game state and draws only its own points.
#include <cmath>
#include <cstring>

#include "combat/combat.h"
#include "combat_fixture.h"
#include "core/main_loop.h"
#include "display/display.h"
#include "support/reference_draws.h"
#include "support/snapshot.h"
#include "world/random.h"

namespace {

using EndTest = CombatTest;

// The destruction's progress walk from `seed`, without its drawing: the
// counter starts at 1001 and steps by a draw mod 50 until 2000000; below
// 500000 each step first throws a spark (angle, radius and colour: three
// draws), above 20000 an erasure (angle and radius: two draws).
struct destruction_walk {
  std::uint64_t draws = 0;
  std::uint64_t steps = 0;
  bool landed = false;  // the counter stood at exactly `landing` in some step
};

destruction_walk walk_destruction(std::uint32_t seed, std::uint32_t landing = 0) {
  destruction_walk w;
  reference_draws rng(seed);
  for (std::uint32_t c = 1001; c < 2000000; ++w.steps) {
    if (c == landing) w.landed = true;
    const int throws = (c < 500000 ? 3 : 0) + (c > 20000 ? 2 : 0);
    for (int k = 0; k < throws; ++k) rng.draw();
    c += static_cast<std::uint32_t>(rng.draw() % 50);
    w.draws += static_cast<std::uint64_t>(throws) + 1;
  }
  return w;
}

// The first seed from 1 on whose walk the counter stands at exactly `value`:
// there the spark or erasure test is decided by its boundary alone.
std::uint32_t seed_landing_on(std::uint32_t value) {
  for (std::uint32_t seed = 1; seed < 2000; ++seed) {
    if (walk_destruction(seed, value).landed) return seed;
  }
  ADD_FAILURE() << "no seed lands on " << value;
  return 1;
}

// What the destruction must leave: its exact number of draws; sparks only in
// yellow and magenta, within the 500 pixels its sparks reach from the ship;
// black wherever it erased, out to the screen's far corner; nothing else
// drawn.
TEST_F(EndTest, DestructionLeavesItsSparksAndMakesItsDraws) {
  const std::uint32_t seeds[] = {1u, 4242u, seed_landing_on(20000), seed_landing_on(500000)};
  int erased_near_the_corner = 0;
  for (std::uint32_t seed : seeds) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const destruction_walk walk = walk_destruction(seed);
    // About 81,600 steps on average.
    EXPECT_GT(walk.steps, 75000u);
    EXPECT_LT(walk.steps, 88000u);

    // On a screen of colour 5 every point shows, black ones included.
    platform_reset();
    setfillstyle(SOLID_FILL, 5);
    bar(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    core_srand(seed);
    destruction();
    EXPECT_EQ(core_draws(), walk.draws);

    int sparks = 0, erased = 0, other = 0, sparks_beyond = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        const int c = getpixel(x, y);
        const double r = std::hypot(x - SRS_CENTRE, y - SRS_CENTRE);
        if (c == 13 || c == 14) {
          ++sparks;
          if (r > 501.0) ++sparks_beyond;
        } else if (c == 0) {
          ++erased;
          if (r >= 495.0) ++erased_near_the_corner;
        } else if (c != 5) {
          ++other;
        }
      }
    EXPECT_GT(sparks, 1000);
    EXPECT_EQ(sparks_beyond, 0);
    EXPECT_GT(erased, 10000);
    EXPECT_EQ(other, 0);
    // Erasures reach 2000 pixels out: the screen's far corner is eaten too.
    EXPECT_GT(count_pixels(0, 540, 380, 639, 479), 100);
  }
  // The pixels 495 or more from the ship lie in the far corner alone, where few
  // points land (7 over these seeds): the destruction skips the trigonometry
  // only for points that cannot reach any pixel at all.
  EXPECT_GT(erased_near_the_corner, 0);
}

TEST_F(EndTest, PowerBelowZeroPlaysTheDestructionFirst) {
  struct Case {
    std::int16_t power;
    bool destroyed;
  };
  for (const Case &c : {Case{-1, true}, Case{0, false}}) {
    SCOPED_TRACE(testing::Message() << "power " << c.power);
    SetUp();
    mov = 0;
    tim = 5;
    power = c.power;
    const std::uint32_t seed = 31;
    const std::uint64_t animation_draws = walk_destruction(seed).draws;
    core_srand(seed);
    core_frame();
    // Yellow and magenta pixels on the whole screen, in the sensor window, and
    // around the ship (which is yellow itself).
    auto sparks = [](int x1, int y1, int x2, int y2) {
      return count_pixels(13, x1, y1, x2, y2) + count_pixels(14, x1, y1, x2, y2);
    };
    const int window = sparks(2, 2, 420, 420);
    const int ship = sparks(196, 196, 226, 226);
    const int screen = sparks(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    // The sensor window is cleared later in the frame either way.
    EXPECT_EQ(window, ship);
    if (c.destroyed) {
      EXPECT_EQ(endprog, 1);
      EXPECT_EQ(core_draws(), animation_draws);
      EXPECT_GT(screen - window, 1000) << "the sparks stay around the sensor window";
    } else {
      EXPECT_EQ(endprog, 0);
      EXPECT_EQ(core_draws(), 0u);
      EXPECT_EQ(screen, window);
    }
  }
}

TEST_F(EndTest, LastVesselDestroyedEndsTheGameAfterTheNextFrame) {
  enemies = 1;
  here().en = 1;
  quadcons.en = 1;
  mov = 0;
  tim = 40;  // no enemy fire in these frames
  // The frame loop plays the game's own array.
  sectobj[0] = obj{30000, 30000, 0.0f, 0.0f, OTYPE_STAR, 10000.0f};
  sectobj[1] =
      obj{50000, 49900, 0.0f, 0.0f, OTYPE_ENEMY, 12.0f};  // one phaser shot at 100 takes 10
  objs = 2;
  platform_key_push('p');
  core_frame();
  EXPECT_EQ(enemies, 0);
  EXPECT_EQ(objs, 1);
  EXPECT_EQ(here().en, 0);
  EXPECT_EQ(endprog, 0) << "the frame of the kill runs on";
  expect_counter_shows("ENEMIES LEFT-    0");

  core_frame();
  EXPECT_EQ(endprog, 1) << "the next frame ends the game";
  // No message: the message scroll stays blank.
  EXPECT_EQ(count_pixels(0, 0, 424, 366, 479), 367 * 56);
  expect_counter_shows("ENEMIES LEFT-    0");
}

}  // namespace
