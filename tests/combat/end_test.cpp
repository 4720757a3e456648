// The end of the game from combat: the last enemy vessel destroyed, the
// ship lost when its power falls below 0, and the destruction animation,
// which changes no game state and draws only its own points.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "combat/combat.h"
#include "combat_fixture.h"
#include "core/main_loop.h"
#include "support/snapshot.h"
#include "world/qtrig.h"
#include "world/random.h"

namespace {

using EndTest = CombatTest;

// The destruction worked out from its rules: the colour each on-screen point
// ends with (NOT_SET where none falls), the draws it makes, and how many
// points fall off the screen.
constexpr std::uint8_t NOT_SET = 255;

struct Recomputed {
  std::vector<std::array<std::uint8_t, SCREEN_WIDTH>> screen;
  std::uint64_t draws = 0;
  std::uint64_t off_screen = 0;
  std::uint64_t iterations = 0;
};

Recomputed recompute_destruction(std::uint32_t seed) {
  Recomputed r;
  std::array<std::uint8_t, SCREEN_WIDTH> unset_row;
  unset_row.fill(NOT_SET);
  r.screen.assign(SCREEN_HEIGHT, unset_row);
  auto set = [&r](std::uint32_t d, float ang, int colour) {
    const int px = static_cast<int>(211 + d * qcos(static_cast<double>(ang)));
    const int py = static_cast<int>(211 + d * qsin(static_cast<double>(ang)));
    if (px < 0 || py < 0 || px >= SCREEN_WIDTH || py >= SCREEN_HEIGHT) {
      ++r.off_screen;
      return;
    }
    r.screen[py][px] = static_cast<std::uint8_t>(colour);
  };
  core_srand(seed);
  for (std::uint32_t c = 1001; c < 2000000;) {
    ++r.iterations;
    if (c < 500000) {
      const float ang = static_cast<float>(core_rand() * 3.1415926 / 16386.0);
      const std::uint32_t d = static_cast<std::uint32_t>(core_rand()) % (c / 1000) + 1;
      set(d, ang, 13 + core_rand() % 2);
    }
    if (c > 20000) {
      const float ang = static_cast<float>(core_rand() * 3.1415926 / 16386.0);
      const std::uint32_t d = static_cast<std::uint32_t>(core_rand()) % ((c - 200) / 1000 + 1) + 1;
      set(d, ang, 0);
    }
    c += static_cast<std::uint32_t>(core_rand() % 50);
  }
  r.draws = core_draws();
  return r;
}

// The first seed from `from` on whose walk the progress counter stands at
// exactly `value` in some iteration: there the spark or erasure test is
// decided by its boundary alone.
std::uint32_t seed_landing_on(std::uint32_t value, std::uint32_t from) {
  for (std::uint32_t seed = from; seed < from + 2000; ++seed) {
    core_srand(seed);
    std::uint32_t c = 1001;
    while (c < value) {
      if (c < 500000) {
        core_rand();
        core_rand();
        core_rand();
      }
      if (c > 20000) {
        core_rand();
        core_rand();
      }
      c += static_cast<std::uint32_t>(core_rand() % 50);
    }
    if (c == value) return seed;
  }
  ADD_FAILURE() << "no seed lands on " << value;
  return from;
}

TEST_F(EndTest, DestructionDrawsExactlyItsPointsWorkedOut) {
  const std::uint32_t seeds[] = {1u, 4242u, seed_landing_on(20000, 1), seed_landing_on(500000, 1)};
  for (std::uint32_t seed : seeds) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const Recomputed expected = recompute_destruction(seed);
    // Many points must fall off the screen for this to test their clipping.
    ASSERT_GT(expected.off_screen, 1000u);
    // About 81,600 iterations on average.
    EXPECT_GT(expected.iterations, 75000u);
    EXPECT_LT(expected.iterations, 88000u);

    // On a screen of colour 5 every point set shows, black ones included.
    platform_reset();
    setfillstyle(SOLID_FILL, 5);
    bar(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    core_srand(seed);
    destruction();
    EXPECT_EQ(core_draws(), expected.draws);

    int differing = 0;
    int sparks_left = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) {
        const int want = expected.screen[y][x] == NOT_SET ? 5 : expected.screen[y][x];
        if (getpixel(x, y) != want) ++differing;
        if (want == 13 || want == 14) ++sparks_left;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(sparks_left, 1000);
  }
}

TEST_F(EndTest, DestructionChangesNoGameState) {
  // Values away from the start values, so that a reset would show too.
  disturb_world();
  const world_snapshot before = world_snapshot::take();
  destruction();
  // Every global, the exhaust's cnt and the message buffer included.
  EXPECT_TRUE(world_snapshot::take().same_everything(before));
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
    const std::uint64_t animation_draws = recompute_destruction(seed).draws;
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
  expect_counter_shows("ENEMIES LEFT-    0", 0);

  core_frame();
  EXPECT_EQ(endprog, 1) << "the next frame ends the game";
  // No message: the message scroll stays blank.
  EXPECT_EQ(count_pixels(0, 0, 424, 366, 479), 367 * 56);
  expect_counter_shows("ENEMIES LEFT-    0", 0);
}

}  // namespace
