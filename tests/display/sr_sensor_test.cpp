// The short-range sensor pass: the cleared picture, the starbases' services
// and hold, the projection of every object, the visibility test and the move
// after drawing; and docking's increments.
#include <algorithm>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "display/figure.h"
#include "support/world.h"
#include "world/qtrig.h"
#include "world/random.h"

namespace {

// The ship stands at (50000, 50000) quadrant units: xse = yse = 500.
constexpr int SHIP_Q = 50000;

class ShortRangeSensor : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    xse = 500.0f;
    yse = 500.0f;
  }
  // An object `dx`, `dy` quadrant units from the ship.
  void place(int i, std::int16_t otype, int dx, int dy, float xmov = 0, float ymov = 0) {
    objects[i] = obj{SHIP_Q + dx, SHIP_Q + dy, xmov, ymov, otype, 100.0f};
  }
  // True when a planet's picture is centred on (x, y).
  static bool planet_at(int x, int y) {
    return getpixel(x, y) == 10 && getpixel(x + 1, y) == 2 && getpixel(x - 1, y) == 2 &&
           getpixel(x, y + 1) == 2 && getpixel(x, y - 1) == 2;
  }
};

TEST_F(ShortRangeSensor, StarbaseServicesByDistance) {
  struct {
    const char *name;
    int bases, dx, dy;
    int power, shield, srs, lrs;
  } cases[] = {
      {"8.0 away: no service", 1, 800, 0, 5000, 5000, 30, 30},
      {"diagonal 8.49 away: no service", 1, 600, 600, 5000, 5000, 30, 30},
      {"7.9 away: 10 / 7.9 = 1.27 to each range, nothing to power", 1, 790, 0, 5000, 5000, 31, 31},
      {"7.99 away on the diagonal: 1.25", 1, 565, 565, 5000, 5000, 31, 31},
      {"two starbases 7.9 away both serve", 2, 790, 0, 5000, 5000, 32, 32},
      {"0.02 away: 0.1 / 0.02 = 5", 1, 2, 0, 5005, 5005, 48, 56},
      // 0.1 and 0.05 are held as floats just above them: 0.99999998 and 1.99999997.
      {"0.1 away: the gain truncates to 0", 1, 10, 0, 5000, 5000, 48, 56},
      {"0.05 away: the gain truncates to 1", 1, 4, 3, 5001, 5001, 48, 56},
      {"on the ship: served as 0.01 away", 1, 0, 0, 5010, 5010, 48, 56},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    power = 5000;
    s_shield = 5000;
    srs_range = 30;
    lrs_range = 30;
    for (int i = 0; i < c.bases; ++i) place(i, OTYPE_BASE, c.dx, c.dy);
    sr_sensor3(c.bases, objects);
    EXPECT_EQ(power, c.power);
    EXPECT_EQ(s_shield, c.shield);
    EXPECT_EQ(srs_range, c.srs);
    EXPECT_EQ(lrs_range, c.lrs);
  }
}

TEST_F(ShortRangeSensor, PowerAndShieldsOvershootOnceThenClamp) {
  dock = 1;
  power = 9995;
  s_shield = 9995;
  place(0, OTYPE_BASE, 0, 0);
  sr_sensor3(1, objects);
  EXPECT_EQ(power, 10005);
  EXPECT_EQ(s_shield, 10005);
  sr_sensor3(1, objects);
  EXPECT_EQ(power, 9999);
  EXPECT_EQ(s_shield, 9999);
  EXPECT_EQ(srs_range, 48);
  EXPECT_EQ(lrs_range, 56);
}

TEST_F(ShortRangeSensor, DockingClampsTheRangesInTheSameCall) {
  struct {
    float dis;
    int srs_before, lrs_before, srs_after, lrs_after;
  } cases[] = {
      {5.0f, 47, 55, 48, 56},  // 47 + 2 = 49 and 55 + 2 = 57, clamped at once
      {5.0f, 40, 50, 42, 52},
      {7.9f, 48, 56, 48, 56},  // at the ceiling nothing is added
      {0.01f, 0, 0, 48, 56},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "dis " << c.dis << " from " << c.srs_before);
    srs_range = static_cast<std::int16_t>(c.srs_before);
    lrs_range = static_cast<std::int16_t>(c.lrs_before);
    power = 100;
    docking(c.dis);
    EXPECT_EQ(srs_range, c.srs_after);
    EXPECT_EQ(lrs_range, c.lrs_after);
  }
}

TEST_F(ShortRangeSensor, StarbaseHoldsTheShipOnlyWhenDockingAndClose) {
  struct {
    const char *name;
    int dock, dx;
    bool held;
  } cases[] = {
      {"docking, 1.9 away: held", 1, 190, true},
      {"docking, 2.0 away: served, not held", 1, 200, false},
      {"not docking, 1.9 away: served, not held", 0, 190, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    dock = static_cast<std::int16_t>(c.dock);
    srs_range = 30;
    xmo = 0.125f;
    ymo = 0.0625f;
    place(0, OTYPE_BASE, c.dx, 0, 0.5f, -0.25f);
    // A planet 4 sector units right of the starbase, projected after the hold.
    place(1, OTYPE_PLANET, c.dx + 400, 0);
    sr_sensor3(2, objects);
    // 10 / 1.9 = 5.26 and 10 / 2.0 = 5: served either way.
    EXPECT_EQ(srs_range, 35);
    if (c.held) {
      EXPECT_EQ(xmo, 0.5f);
      EXPECT_EQ(ymo, -0.25f);
      EXPECT_EQ(xse, 501.9f);
      EXPECT_EQ(yse, 500.0f);
      // The held starbase is drawn at the ship's pixel, the planet 16 pixels right of it.
      EXPECT_EQ(getpixel(214, 211), 12);
      EXPECT_EQ(getpixel(217, 211), 13);
      EXPECT_TRUE(planet_at(227, 211));
    } else {
      EXPECT_EQ(xmo, 0.125f);
      EXPECT_EQ(ymo, 0.0625f);
      EXPECT_EQ(xse, 500.0f);
      EXPECT_EQ(yse, 500.0f);
      const int bx = 211 + c.dx * 4 / 100;
      EXPECT_EQ(getpixel(bx + 3, 211), 12);
      EXPECT_TRUE(planet_at(bx + 16, 211));
    }
    // Moved by 100 x its velocity after drawing.
    EXPECT_EQ(objects[0].x, SHIP_Q + c.dx + 50);
    EXPECT_EQ(objects[0].y, SHIP_Q - 25);
  }
}

TEST_F(ShortRangeSensor, ProjectionTruncatesTowardZero) {
  struct {
    float xse, yse;
    int x, y;
    int xpl, ypl;
  } cases[] = {
      {500.0f, 500.0f, 50000, 50000, 211, 211},
      {500.0f, 500.0f, 50024, 49976, 211, 211},  // 96 / 100 and -96 / 100 are both 0
      {500.0f, 500.0f, 50025, 49975, 212, 210},
      {500.0f, 500.0f, 50860, 49140, 245, 177},  // 34.4 and -34.4 give 34 and -34
      {500.0f, 500.0f, 47225, 47225, 100, 100},
      {500.5f, 500.0f, 50000, 50000, 209, 211},
      // 49976 - 50000.9003 = -24.9 truncates to -24, which projects to 0.
      {500.009f, 500.0f, 49976, 50000, 211, 211},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "object (" << c.x << ", " << c.y << ") ship (" << c.xse
                                      << ", " << c.yse << ")");
    world_reset();
    xse = c.xse;
    yse = c.yse;
    objects[0] = obj{c.x, c.y, 0, 0, OTYPE_PLANET, 100.0f};
    sr_sensor3(1, objects);
    EXPECT_TRUE(planet_at(c.xpl, c.ypl));
    EXPECT_EQ(count_pixels(10), 1);
  }
}

TEST_F(ShortRangeSensor, VisibilityUsesThePositionAndTheNose) {
  // srs_range 10: the disc has radius 40 about (219, 219); objects at rest point right.
  struct {
    const char *name;
    std::int16_t otype;
    int dx, dy;
    figure expected;
  } cases[] = {
      {"planet exactly on the rim", OTYPE_PLANET, 1200, 200, {}},
      {"planet one pixel inside, its rim pixel clipped",
       OTYPE_PLANET,
       1175,
       200,
       {{}, {{258, 219, 10}, {257, 219, 2}, {258, 218, 2}, {258, 220, 2}}}},
      {"enemy outside, nose pointing in: drawn whole",
       OTYPE_ENEMY,
       -850,
       200,
       {{{182, 219, 174, 217, 12}, {182, 219, 174, 220, 12}}, {}}},
      {"enemy outside, nose pointing out", OTYPE_ENEMY, 1250, 200, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    srs_range = 10;
    place(0, c.otype, c.dx, c.dy);
    sr_sensor3(1, objects);
    EXPECT_TRUE(screens_equal(copy_screen(), render_figure(c.expected, blank_screen())));
  }
}

// The sensor leaves out objects too far from the disc for their glyph to
// reach it. Around the rim, from just inside to beyond the nose's reach, the
// pass must draw and draw at random exactly what putobj draws for the same
// object and heading.
TEST_F(ShortRangeSensor, ObjectsAroundTheRimDrawAsPutobjDoes) {
  constexpr int RANGE = 10;  // a disc of radius 40 about (219, 219)
  const std::int16_t kinds[] = {OTYPE_ENEMY, OTYPE_TORPEDO, OTYPE_MINOR, OTYPE_STAR};
  // The box that any glyph at (x, y) can touch.
  auto box = [](int x, int y) {
    std::vector<int> pixels;
    for (int v = y - 16; v <= y + 16; ++v)
      for (int u = x - 16; u <= x + 16; ++u) pixels.push_back(getpixel(u, v));
    return pixels;
  };
  int drawn = 0;
  int cases = 0;
  for (int py = -50; py <= 50; ++py) {
    for (int px = -50; px <= 50; ++px) {
      const int r2 = px * px + py * py;
      if (r2 < 38 * 38 || r2 > 48 * 48 || (px + 3 * py) % 5 != 0) continue;
      for (int k = 0; k < 8; ++k) {
        const float xmov = static_cast<float>(0.01 * qcos(k * 0.785398));
        const float ymov = static_cast<float>(0.01 * qsin(k * 0.785398));
        for (std::int16_t kind : kinds) {
          // One pixel of the picture is 25 quadrant units; the disc is 8 pixels off the ship.
          const int dx = (px + 8) * 25;
          const int dy = (py + 8) * 25;
          SetUp();
          srs_range = RANGE;
          core_srand(99);
          place(0, kind, dx, dy, xmov, ymov);
          sr_sensor3(1, objects);
          const auto seen = box(219 + px, 219 + py);
          const std::uint64_t seen_draws = core_draws();

          SetUp();
          srs_range = RANGE;
          core_srand(99);
          const double heading = qatan2(static_cast<double>(ymov), xmov + 0.0001);
          putobj(219 + px, 219 + py, kind, static_cast<float>(heading));
          const auto expected = box(219 + px, 219 + py);
          ++cases;
          if (std::count(expected.begin(), expected.end(), 0) != std::ssize(expected)) ++drawn;
          ASSERT_EQ(seen, expected)
              << "kind " << kind << " at " << px << ", " << py << " heading " << k;
          ASSERT_EQ(seen_draws, core_draws()) << "kind " << kind << " at " << px << ", " << py;
        }
      }
    }
  }
  // The band holds both objects that show and objects that do not.
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, cases);
}

TEST_F(ShortRangeSensor, ObjectAtRestPointsRight) {
  const std::int16_t kinds[] = {OTYPE_ENEMY, OTYPE_TORPEDO};
  const figure pictures[] = {
      {{{105, 100, 97, 98, 12}, {105, 100, 97, 101, 12}}, {}},
      {{{104, 99, 100, 100, 8}, {104, 100, 100, 100, 8}}, {{99, 100, 9}}},
  };
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(kinds[k]);
    SetUp();
    place(0, kinds[k], -2775, -2775);
    sr_sensor3(1, objects);
    EXPECT_TRUE(screens_equal(copy_screen(), render_figure(pictures[k], blank_screen())));
  }
}

// The reference generator, worked independently of the game's.
int reference_draw(std::uint32_t &next) {
  next = next * 1103515245u + 12345u;
  return static_cast<int>((next >> 16) & 0x7FFF);
}

TEST_F(ShortRangeSensor, MinorObjectTakesAFreshColourOnlyWhenVisible) {
  for (std::uint32_t seed : {1u, 77u, 4242u, 31337u}) {
    SCOPED_TRACE(seed);
    SetUp();
    core_srand(seed);
    std::uint32_t next = seed;
    place(0, OTYPE_MINOR, 0, 0);
    place(1, OTYPE_MINOR, 8000, 0);  // 80 sector units away: outside the disc
    sr_sensor3(2, objects);
    EXPECT_EQ(core_draws(), 1u);
    EXPECT_EQ(getpixel(211, 211), reference_draw(next) % 16);
  }
}

TEST_F(ShortRangeSensor, ObjectsMoveByAHundredTimesTheirVelocityAfterDrawing) {
  struct {
    float xmov, ymov;
    int x, y;
  } cases[] = {
      {0.5f, -0.25f, SHIP_Q + 50, SHIP_Q - 25},
      {0.004f, 0.0f, SHIP_Q, SHIP_Q},       // 0.40000002 is lost to the truncation
      {-0.004f, 0.0f, SHIP_Q - 1, SHIP_Q},  // 49999.6 truncates to 49999
      {2.0f, -3.0f, SHIP_Q + 200, SHIP_Q - 300},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.xmov << ", " << c.ymov);
    SetUp();
    place(0, OTYPE_PLANET, 0, 0, c.xmov, c.ymov);
    sr_sensor3(1, objects);
    EXPECT_TRUE(planet_at(211, 211));
    EXPECT_EQ(objects[0].x, c.x);
    EXPECT_EQ(objects[0].y, c.y);
    EXPECT_EQ(objects[0].xmov, c.xmov);
    EXPECT_EQ(objects[0].otype, OTYPE_PLANET);
  }
}

TEST_F(ShortRangeSensor, NoObjectsOnlyClearsThePicture) {
  for (int count : {0, -1}) {
    SCOPED_TRACE(count);
    SetUp();
    setfillstyle(SOLID_FILL, 5);
    bar(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    place(0, OTYPE_BASE, 0, 0, 1.0f, 1.0f);
    const obj before = objects[0];
    dock = 1;
    power = 100;
    sr_sensor3(count, objects);
    EXPECT_EQ(count_pixels(0, 2, 2, 420, 420), 419 * 419);
    EXPECT_EQ(count_pixels(5), SCREEN_WIDTH * SCREEN_HEIGHT - 419 * 419);
    EXPECT_EQ(std::memcmp(&objects[0], &before, sizeof before), 0);
    EXPECT_EQ(power, 100);
    EXPECT_EQ(xse, 500.0f);
    EXPECT_EQ(core_draws(), 0u);
  }
}

}  // namespace
