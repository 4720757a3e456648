// The helm commands, the ship's move between quadrants and the ship's figure.
#include "helm/helm.h"

#include <cmath>
#include <vector>

#include "display/display.h"
#include "display/figure.h"
#include "support/reference_draws.h"
#include "support/world.h"
#include "world/qtrig.h"

namespace {

// As a float this rounds to about 3.1415925, just short of pi, while the quarter turn below rounds
// to just past pi / 2. Checks that depend on the sign of a tiny sine or cosine feel the
// difference.
constexpr float HALF_TURN_F = 3.1415926f;
constexpr float QUARTER_TURN = 1.5707964f;

class Helm : public WorldTest {};

// The tests' own generator predicts the exhaust, and with it the heading
// shifted by -0.4 .. +0.4 as appx shifts it, held as a float.
struct reference_rng : reference_draws {
  using reference_draws::reference_draws;
  // The sum is worked in double and rounded to float once, at the end. A draw of 17 gives 17 % 9 -
  // 4 = 4, so heading 1.0 becomes 1.4.
  float scatter(float heading) { return static_cast<float>(heading + (draw() % 9 - 4) / 10.0); }
};

// The exhaust that thrust (or hyperspace) leaves: `count` particles drawn from `seed`, worked by
// hand.
figure expected_exhaust(std::uint32_t seed, float heading, int count, bool hyperspace) {
  // It must start from the seed the game was given and draw in the game's order, since one draw
  // too many or too few shifts every particle after it.
  reference_rng rng(seed);
  figure f;
  for (int k = 0; k < count; ++k) {
    // Distances are odd: 1, 3, 5 and so on, up to 23 for 12 particles and 47 for 24.
    const int behind = 2 * k + 1;
    int colour;
    if (hyperspace) {
      // The two draws stand in separate statements because C++ leaves the order of operands in one
      // sum open. The colours possible here are 7, 11, 15 and 19.
      colour = 8 * (rng.draw() % 2);
      colour += 4 * (rng.draw() % 2) + 7;
    } else {
      // The colours possible here are 4, 6, 8, 12, 14 and 16.
      colour = 8 * (rng.draw() % 2);
      colour += 2 * (rng.draw() % 3) + 4;
    }
    // y takes its scatter draw before x. Each has its own, so a particle need not lie on one
    // straight ray from the centre. The cast cuts the fraction off rather than rounding.
    const int y = static_cast<int>(SRS_CENTRE - behind * qsin(double{rng.scatter(heading)}));
    const int x = static_cast<int>(SRS_CENTRE - behind * qcos(double{rng.scatter(heading)}));
    f.pixels.push_back({x, y, colour});
  }
  return f;
}

TEST_F(Helm, ThrustByTable) {
  // Thrust adds 0.01 along the heading and costs 1 power. In the bound rows 9.995 + 0.01 would be
  // 10.005, and the component is held at 10.
  struct {
    const char *name;
    float s_dir, xmo, ymo, s_speed;
    int power;
    float xmo_after, ymo_after;
    int power_after;
    bool acts;
  } cases[] = {
      {"below the speed limit", 0.0f, 0.0f, 0.0f, 9.99f, 100, 0.01f, 0.0f, 99, true},
      {"at the speed limit", 0.0f, 0.0f, 0.0f, 10.0f, 100, 0.0f, 0.0f, 100, false},
      {"no power", 0.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0, false},
      {"negative power", 0.0f, 0.0f, 0.0f, 0.0f, -3, 0.0f, 0.0f, -3, false},
      {"+x bound", 0.0f, 9.995f, 0.0f, 9.995f, 100, 10.0f, 0.0f, 99, true},
      {"+y bound", QUARTER_TURN, 0.0f, 9.995f, 9.995f, 100, 0.0f, 10.0f, 99, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    world_reset();
    s_dir = c.s_dir;
    xmo = c.xmo;
    ymo = c.ymo;
    s_speed = c.s_speed;
    power = static_cast<std::int16_t>(c.power);
    helm_thrust();
    EXPECT_NEAR(xmo, c.xmo_after, 1e-6);
    EXPECT_NEAR(ymo, c.ymo_after, 1e-6);
    // A capped component must be exactly 10, which the tolerance above would not prove.
    if (c.xmo_after == 10.0f) {
      EXPECT_EQ(xmo, 10.0f);
    }
    if (c.ymo_after == 10.0f) {
      EXPECT_EQ(ymo, 10.0f);
    }
    EXPECT_EQ(power, c.power_after);
    // Each of the 12 particles takes two colour draws and two scatter draws.
    EXPECT_EQ(core_draws(), c.acts ? 48u : 0u);
    if (!c.acts) {
      EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT);
    }
  }
}

TEST_F(Helm, ThrustHasNoLowerBound) {
  s_dir = HALF_TURN_F;
  xmo = -9.995f;
  // The speed is set by hand just below the limit of 10, or thrust would refuse to act.
  s_speed = 9.995f;
  power = 100;
  helm_thrust();
  EXPECT_NEAR(xmo, -10.005, 1e-5);
  EXPECT_LT(xmo, -10.0f);
}

TEST_F(Helm, ThrustLeavesItsExhaustBehindTheShip) {
  // The headings include a negative one and one of more than six full turns, as s_dir is not kept
  // within one turn.
  for (float heading : {0.0f, 1.0f, -2.5f, 40.0f}) {
    for (std::uint32_t seed : {0u, 9u, 123456u}) {
      SCOPED_TRACE(::testing::Message() << "heading " << heading << " seed " << seed);
      world_reset();
      core_srand(seed);
      s_dir = heading;
      helm_thrust();
      EXPECT_TRUE(
          screens_equal(copy_screen(),
                        render_figure(expected_exhaust(seed, heading, 12, false), blank_screen())));
    }
  }
}

// The cost is 0 to 19, so the least power that acts, 21, still leaves at least 2.
TEST_F(Helm, HyperspaceByTable) {
  struct {
    const char *name;
    int power;
    float s_speed;
    bool acts;
  } cases[] = {
      {"power 20", 20, 0.0f, false},
      {"power 21", 21, 0.0f, true},
      {"full power", 9999, 9.99f, true},
      {"at the speed limit", 9999, 10.0f, false},
  };
  for (const auto &c : cases) {
    for (std::uint32_t seed : {0u, 5u, 2024u}) {
      SCOPED_TRACE(::testing::Message() << c.name << " seed " << seed);
      world_reset();
      core_srand(seed);
      s_dir = 1.0f;
      // This start lies close enough to 10 that one jump passes it: 0.1 cos 1 is about 0.054,
      // giving about 10.004.
      xmo = 9.95f;
      power = static_cast<std::int16_t>(c.power);
      s_speed = c.s_speed;
      helm_hyperspace();
      if (!c.acts) {
        EXPECT_EQ(power, c.power);
        EXPECT_EQ(xmo, 9.95f);
        EXPECT_EQ(core_draws(), 0u);
        EXPECT_EQ(count_pixels(0), SCREEN_WIDTH * SCREEN_HEIGHT);
        continue;
      }
      // 24 particles of four draws each, then the cost: the 97th draw mod 20.
      reference_rng rng(seed);
      // Skips the draws the particles used, so that the next one is the cost.
      for (int k = 0; k < 96; ++k) rng.draw();
      EXPECT_EQ(power, c.power - rng.draw() % 20);
      EXPECT_EQ(core_draws(), 97u);
      // No bound: 9.95 + 0.1 cos 1 passes 10.
      EXPECT_NEAR(xmo, 9.95 + 0.1 * std::cos(1.0), 1e-5);
      EXPECT_NEAR(ymo, 0.1 * std::sin(1.0), 1e-6);
      EXPECT_TRUE(screens_equal(
          copy_screen(), render_figure(expected_exhaust(seed, 1.0f, 24, true), blank_screen())));
    }
  }
}

// Braking multiplies both components by 0.9. The last unit of power still brakes and leaves 0;
// with none left the motion stays as it was.
TEST_F(Helm, BrakeShrinksTheMotionAndCostsOne) {
  struct {
    int power;
    float xmo, ymo;
    float xmo_after, ymo_after;
    int power_after;
  } cases[] = {
      {5, 1.0f, -2.0f, 0.9f, -1.8f, 4},
      {1, -0.5f, 0.25f, -0.45f, 0.225f, 0},
      {0, 1.0f, -2.0f, 1.0f, -2.0f, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "power " << c.power);
    world_reset();
    power = static_cast<std::int16_t>(c.power);
    xmo = c.xmo;
    ymo = c.ymo;
    helm_brake();
    EXPECT_FLOAT_EQ(xmo, c.xmo_after);
    EXPECT_FLOAT_EQ(ymo, c.ymo_after);
    EXPECT_EQ(power, c.power_after);
    EXPECT_EQ(core_draws(), 0u);
  }
}

// One turn step is pi / 32. The heading is not wrapped: after 64 steps it reads 2 pi, not 0.
// Turning costs no power.
TEST_F(Helm, TurnsSixtyFourTimesMakeOneTurn) {
  for (int i = 0; i < 64; ++i) helm_turn_right();
  EXPECT_NEAR(s_dir, 2 * 3.1415926, 1e-4);
  for (int i = 0; i < 32; ++i) helm_turn_left();
  EXPECT_NEAR(s_dir, 3.1415926, 1e-4);
  EXPECT_EQ(power, 9999);
}

// The heading lies between -pi and pi, so motion (-1, -1) gives -3 pi / 4 and not 5 pi / 4.
TEST_F(Helm, CourseFacesTheMotion) {
  struct {
    float xmo, ymo, s_dir_before;
    double s_dir_after;
  } cases[] = {
      {1.0f, 0.0f, 2.0f, 0.0},
      {0.0f, 1.0f, 0.0f, 3.1415926535 / 2},
      {-1.0f, 0.0f, 0.0f, 3.1415926535},
      {-1.0f, -1.0f, 0.0f, -3 * 3.1415926535 / 4},
      // At rest the heading stays, also for negative zeros.
      {0.0f, 0.0f, 1.25f, 1.25},
      {-0.0f, -0.0f, 7.5f, 7.5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.xmo << ", " << c.ymo << ")");
    world_reset();
    xmo = c.xmo;
    ymo = c.ymo;
    s_dir = c.s_dir_before;
    helm_course();
    EXPECT_NEAR(s_dir, c.s_dir_after, 1e-6);
    EXPECT_FALSE(std::isnan(s_dir));
  }
}

// The result is 0 inside the quadrant and 2 after a crossing, even when both axes cross. 999 +
// 2001.5 = 3000.5 loses 1000 three times, leaving 0.5 and quadrant 3. Quadrant numbers are not
// bounded here, so leaving the galaxy gives -1.
TEST_F(Helm, MoveshipWrapsIntoTheNextQuadrant) {
  struct {
    const char *name;
    float xse, yse, xmo, ymo;
    int xqu, yqu;
    float xse_after, yse_after;
    int xqu_after, yqu_after, result;
  } cases[] = {
      {"within the quadrant", 500.0f, 500.0f, 1.0f, -1.0f, 3, 4, 501.0f, 499.0f, 3, 4, 0},
      {"over the right edge", 999.5f, 10.0f, 1.0f, 0.0f, 3, 4, 0.5f, 10.0f, 4, 4, 2},
      {"over the left edge", 0.2f, 10.0f, -0.5f, 0.0f, 3, 4, 999.7f, 10.0f, 2, 4, 2},
      {"over the bottom edge", 10.0f, 999.5f, 0.0f, 1.0f, 3, 4, 10.0f, 0.5f, 3, 5, 2},
      {"over the top edge", 10.0f, 0.25f, 0.0f, -0.5f, 3, 4, 10.0f, 999.75f, 3, 3, 2},
      {"out of the galaxy", 0.2f, 0.2f, -0.5f, -0.5f, 0, 0, 999.7f, 999.7f, -1, -1, 2},
      {"three quadrants in one move", 999.0f, 0.0f, 2001.5f, 0.0f, 0, 0, 0.5f, 0.0f, 3, 0, 2},
      // -1e-6 + 1000 rounds to 1000.0 as a float: the subtracting loop has already run.
      {"a tiny step left stops at 1000", 0.0f, 5.0f, -1e-6f, 0.0f, 7, 7, 1000.0f, 5.0f, 6, 7, 2},
      {"and wraps back at the next move", 1000.0f, 5.0f, 0.0f, 0.0f, 6, 7, 0.0f, 5.0f, 7, 7, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    world_reset();
    xse = c.xse;
    yse = c.yse;
    xmo = c.xmo;
    ymo = c.ymo;
    xqu = static_cast<std::int16_t>(c.xqu);
    yqu = static_cast<std::int16_t>(c.yqu);
    EXPECT_EQ(moveship(), c.result);
    EXPECT_FLOAT_EQ(xse, c.xse_after);
    EXPECT_FLOAT_EQ(yse, c.yse_after);
    EXPECT_EQ(xqu, c.xqu_after);
    EXPECT_EQ(yqu, c.yqu_after);
    // Crossing an edge changes position and quadrant but leaves the motion alone.
    EXPECT_EQ(xmo, c.xmo);
  }
}

// At heading 0 the nose is 8 pixels ahead of the centre (211, 211), and the points at x 203 are 5
// rows above and 4 below it, so the figure is not symmetric.
TEST_F(Helm, ShipFigureByHeading) {
  struct {
    const char *name;
    float heading;
    int nx, ny, ax, ay, bx, by, tx, ty;
  } cases[] = {
      {"heading 0", 0.0f, 219, 211, 203, 206, 203, 215, 208, 211},
      // The float quarter turn lies just past it: the nose's x is 210.9999997.
      {"a quarter turn", QUARTER_TURN, 210, 219, 215, 203, 206, 203, 211, 208},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    world_reset();
    s_dir = c.heading;
    draw_ship();
    // N-A, N-B, T-B, T-A, with the centre pixel before them.
    const figure expected{{{c.nx, c.ny, c.ax, c.ay, 14},
                           {c.nx, c.ny, c.bx, c.by, 14},
                           {c.tx, c.ty, c.bx, c.by, 14},
                           {c.tx, c.ty, c.ax, c.ay, 14}},
                          {{211, 211, 14}}};
    // The whole screen is compared, so a stray pixel anywhere fails as surely as a missing one.
    EXPECT_TRUE(screens_equal(copy_screen(), render_figure(expected, blank_screen())));
  }
}

}  // namespace
