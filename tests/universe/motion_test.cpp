// One frame of object motion on small hand-made quadrants: the step of every
// kind, the pull of object 0 on objects and on the ship, the damping of
// starbases, the working area's edges, and removal keeping the order.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/world.h"
#include "universe/universe.h"
#include "world/qtrig.h"

namespace {

constexpr std::int32_t kStarX = 50000;
constexpr std::int32_t kStarY = 50000;
constexpr double kHalfRoot2 = 0.70710678118654752;

obj make(std::int32_t x, std::int32_t y, std::int16_t otype, float xmov = 0.0f, float ymov = 0.0f) {
  return obj{x, y, xmov, ymov, otype, 0.0f};
}

obj star() { return make(kStarX, kStarY, OTYPE_STAR); }

// Floats hold about seven digits: compare with a margin that grows with the value.
double margin(double want) { return 2e-9 + 1e-7 * std::fabs(want); }

class MotionTest : public ObjectTest {};

struct one_object_case {
  const char *name;
  obj start;  // placed at index 1, the star at (50000, 50000) at index 0
  std::int32_t x, y;
  double xmov, ymov;
};

// Expected values worked by hand: the pull is 1000 / d^2 toward the star with
// d at least 1000, so 0.001 inside 1000 and 0.00025 at 2000.
const one_object_case kOneObject[] = {
    {"PlanetInsideFloorAlongX", make(50500, 50000, OTYPE_PLANET), 50500, 50000, -0.001, 0.0},
    {"PlanetInsideFloorAlongY", make(50000, 49700, OTYPE_PLANET), 50000, 49700, 0.0, 0.001},
    {"TorpedoInsideFloorDiagonal", make(50600, 50600, OTYPE_TORPEDO), 50600, 50600,
     -0.001 * kHalfRoot2, -0.001 * kHalfRoot2},
    {"PlanetOnTheStarPulledAlongMinusX", make(50000, 50000, OTYPE_PLANET), 50000, 50000, -0.001,
     0.0},
    {"PlanetAt2000", make(52000, 50000, OTYPE_PLANET), 52000, 50000, -0.00025, 0.0},
    {"TorpedoAt2000Slanted", make(48800, 51600, OTYPE_TORPEDO), 48800, 51600, 0.00015, -0.0002},
    {"PulledFromWhereTheStepLeftIt", make(52000, 50000, OTYPE_TORPEDO, -1000.0f), 51000, 50000,
     -1000.001, 0.0},
    {"MinorFeelsNothing", make(50500, 50000, OTYPE_MINOR), 50500, 50000, 0.0, 0.0},
    {"EnemyStepsButFeelsNothing", make(50500, 50000, OTYPE_ENEMY, 2.5f, -1.5f), 50502, 49998, 2.5,
     -1.5},
    {"EnemyAtNegativeXTruncatesTowardZero", make(-100, 50000, OTYPE_ENEMY, -0.5f, 0.0f), -100,
     50000, -0.5, 0.0},
    {"StarKindNeitherStepsNorFeels", make(50500, 50000, OTYPE_STAR, 3.0f, 4.0f), 50500, 50000, 3.0,
     4.0},
    {"BaseDampedAfterThePull", make(53000, 50000, OTYPE_BASE, 0.5f, 0.2f), 53000, 50000,
     0.09 * (0.5 - 1.0 / 9000.0), 0.09 * 0.2},
    {"BaseInsideFloorDamped", make(50000, 50500, OTYPE_BASE), 50000, 50500, 0.0, 0.09 * -0.001},
};

class OneObjectFrame : public MotionTest, public ::testing::WithParamInterface<one_object_case> {};

TEST_P(OneObjectFrame, StepsPullsAndDampsAsItsKindSays) {
  const one_object_case &tc = GetParam();
  objects[0] = star();
  objects[1] = tc.start;
  ASSERT_EQ(move_objs(2, objects), 2);
  EXPECT_EQ(objects[0].x, kStarX);
  EXPECT_EQ(objects[0].y, kStarY);
  EXPECT_EQ(objects[1].x, tc.x);
  EXPECT_EQ(objects[1].y, tc.y);
  EXPECT_NEAR(objects[1].xmov, tc.xmov, margin(tc.xmov));
  EXPECT_NEAR(objects[1].ymov, tc.ymov, margin(tc.ymov));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OneObjectFrame, ::testing::ValuesIn(kOneObject), case_name{});

struct ship_case {
  const char *name;
  float xse, yse, xmo, ymo;
  double want_xmo, want_ymo;
};

// The ship stands at 100 x (xse, yse); its pull is 10000 / d^2, so 0.01
// inside 1000 and 0.0001 at 10000.
const ship_case kShip[] = {
    {"InsideFloorAlongX", 495.0f, 500.0f, 0.0f, 0.0f, 0.01, 0.0},
    {"InsideFloorFromBelow", 500.0f, 504.0f, 0.0f, 0.0f, 0.0, -0.01},
    {"OnTheStarPulledAlongX", 500.0f, 500.0f, 0.0f, 0.0f, 0.01, 0.0},
    {"At10000AlongX", 400.0f, 500.0f, 0.0f, 0.0f, 0.0001, 0.0},
    {"At10000AlongY", 500.0f, 600.0f, 0.0f, 0.0f, 0.0, -0.0001},
    {"At10000Slanted", 560.0f, 580.0f, 0.0f, 0.0f, -0.00006, -0.00008},
    {"AddsToTheShipsVelocity", 400.0f, 500.0f, 0.5f, -0.25f, 0.5001, -0.25},
};

class ShipPull : public MotionTest, public ::testing::WithParamInterface<ship_case> {};

TEST_P(ShipPull, DrawsTheShipTowardObjectZero) {
  const ship_case &tc = GetParam();
  objects[0] = star();
  xse = tc.xse;
  yse = tc.yse;
  xmo = tc.xmo;
  ymo = tc.ymo;
  ASSERT_EQ(move_objs(1, objects), 1);
  EXPECT_NEAR(xmo, tc.want_xmo, margin(tc.want_xmo));
  EXPECT_NEAR(ymo, tc.want_ymo, margin(tc.want_ymo));
}

INSTANTIATE_TEST_SUITE_P(Positions, ShipPull, ::testing::ValuesIn(kShip), case_name{});

// Where the results are rounded to single precision matters for replays:
// the angles and distances are floats, the ship's point stays in double
// until the distance takes it. Worked out here step by step.
TEST_F(MotionTest, RoundsAngleDistanceAndShipPointAsAFloatGame) {
  struct {
    std::int32_t x, y;
    float xse, yse;
  } const cases[] = {{51234, 47321, 123.456f, 654.321f},
                     {43210, 58765, 499.999f, 500.001f},
                     {50001, 50999, 0.37f, 999.63f},
                     {61111, 39999, 512.5f, 487.25f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    world_reset();
    objects[0] = star();
    objects[1] = make(c.x, c.y, OTYPE_TORPEDO, 0.0f, 0.0f);
    xse = c.xse;
    yse = c.yse;
    move_objs(2, objects);

    float d = dist(static_cast<float>(c.x), static_cast<float>(c.y), kStarX, kStarY);
    if (d < 1000.0f) d = 1000.0f;
    const float a = static_cast<float>(qatan2(double(c.y - kStarY), double(c.x - kStarX)));
    // cos(a) x 1000 x (1 / d^2), multiplied left to right.
    const double inverse = 1.0 / (double(d) * double(d));
    EXPECT_EQ(objects[1].xmov, static_cast<float>(0.0 - qcos(double(a)) * 1000.0 * inverse));
    EXPECT_EQ(objects[1].ymov, static_cast<float>(0.0 - qsin(double(a)) * 1000.0 * inverse));

    const double sx = 100.0 * double(c.xse);
    const double sy = 100.0 * double(c.yse);
    const float sa = static_cast<float>(qatan2(kStarY - sy, kStarX - sx));
    float sd = dist(kStarX, kStarY, static_cast<float>(sx), static_cast<float>(sy));
    if (sd < 1000.0f) sd = 1000.0f;
    const double ship_inverse = 1.0 / (double(sd) * double(sd));
    EXPECT_EQ(xmo, static_cast<float>(0.0 + qcos(double(sa)) * 10000.0 * ship_inverse));
    EXPECT_EQ(ymo, static_cast<float>(0.0 + qsin(double(sa)) * 10000.0 * ship_inverse));
  }
}

TEST_F(MotionTest, ObjectZeroFeelsNoPullButAStarbaseThereIsDamped) {
  objects[0] = make(50000, 50000, OTYPE_BASE, 0.5f, -0.5f);
  objects[1] = make(50500, 50000, OTYPE_PLANET);
  ASSERT_EQ(move_objs(2, objects), 2);
  // Stepped from 50000 by +0.5 and -0.5: truncation leaves x, takes one from y.
  EXPECT_EQ(objects[0].x, 50000);
  EXPECT_EQ(objects[0].y, 49999);
  EXPECT_FLOAT_EQ(objects[0].xmov, 0.045f);
  EXPECT_FLOAT_EQ(objects[0].ymov, -0.045f);
  // The planet is pulled toward where object 0 stands after its own step.
  const double d = std::hypot(500.0, 1.0);
  EXPECT_NEAR(objects[1].xmov, -0.001 * 500.0 / d, 1e-9);
  EXPECT_NEAR(objects[1].ymov, -0.001 * 1.0 / d, 1e-9);
}

// A damped starbase creeps one unit per call toward smaller coordinates and
// not at all toward larger ones.
TEST_F(MotionTest, DampedStarbaseCreepsOnlyTowardSmallerCoordinates) {
  objects[0] = star();
  objects[1] = make(52000, 50000, OTYPE_BASE);
  objects[2] = make(48000, 50000, OTYPE_BASE);
  for (int frame = 0; frame < 10; ++frame) ASSERT_EQ(move_objs(3, objects), 3);
  // The first call only gives it a velocity; the nine after it each cost a unit.
  EXPECT_EQ(objects[1].x, 51991);
  EXPECT_EQ(objects[1].y, 50000);
  EXPECT_EQ(objects[2].x, 48000);
  EXPECT_EQ(objects[2].y, 50000);
  EXPECT_LT(std::fabs(objects[1].xmov), 0.01f);
}

TEST_F(MotionTest, StarAndMinorObjectsNeverMove) {
  objects[0] = make(kStarX, kStarY, OTYPE_STAR, 3.0f, 4.0f);
  objects[1] = make(50500, 50000, OTYPE_MINOR);
  objects[2] = make(30000, 60000, OTYPE_MINOR);
  objects[3] = make(50000, 50000, OTYPE_MINOR);
  const std::vector<obj> before(objects, objects + 4);
  for (int frame = 0; frame < 100; ++frame) ASSERT_EQ(move_objs(4, objects), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(objects[i].x, before[i].x);
    EXPECT_EQ(objects[i].y, before[i].y);
    EXPECT_EQ(objects[i].xmov, before[i].xmov);
    EXPECT_EQ(objects[i].ymov, before[i].ymov);
  }
}

struct step_case {
  float velocity;
  int change;  // expected change of both coordinates
};

// Positions are whole units and the sum is truncated toward zero.
const step_case kSteps[] = {{-0.0005f, -1}, {0.0005f, 0}, {-0.9999f, -1}, {0.9999f, 0},
                            {-1.0f, -1},    {1.0f, 1},    {-1.5f, -2},    {1.5f, 1}};

TEST_F(MotionTest, StepTruncatesTowardZero) {
  for (const step_case &tc : kSteps) {
    SCOPED_TRACE(testing::Message() << "velocity " << tc.velocity);
    objects[0] = star();
    objects[1] = make(45000, 55000, OTYPE_MINOR, tc.velocity, tc.velocity);
    ASSERT_EQ(move_objs(2, objects), 2);
    EXPECT_EQ(objects[1].x, 45000 + tc.change);
    EXPECT_EQ(objects[1].y, 55000 + tc.change);
  }
}

struct area_case {
  const char *name;
  obj probe;  // at index 1, between the star and a minor object inside the area
  bool removed;
};

const area_case kArea[] = {
    {"XAt70000Stays", make(70000, 50000, OTYPE_MINOR), false},
    {"XAt70001Goes", make(70001, 50000, OTYPE_MINOR), true},
    {"XAt20000Stays", make(20000, 50000, OTYPE_MINOR), false},
    {"XAt19999Goes", make(19999, 50000, OTYPE_MINOR), true},
    {"YAt20000Stays", make(50000, 20000, OTYPE_MINOR), false},
    {"YAt19999Goes", make(50000, 19999, OTYPE_MINOR), true},
    {"YAt70000Stays", make(50000, 70000, OTYPE_MINOR), false},
    {"YAt70001Goes", make(50000, 70001, OTYPE_MINOR), true},
    {"CornerStays", make(20000, 70000, OTYPE_MINOR), false},
    {"PlanetGoes", make(70001, 50000, OTYPE_PLANET), true},
    {"TorpedoGoes", make(10000, 10000, OTYPE_TORPEDO), true},
    {"StarbaseGoes", make(50000, 90000, OTYPE_BASE), true},
    {"StarKindGoes", make(10000, 50000, OTYPE_STAR), true},
    {"EnemyJustOutsideStays", make(70001, 50000, OTYPE_ENEMY), false},
    {"EnemyFarOutsideStays", make(-5000, 150000, OTYPE_ENEMY), false},
};

class WorkingArea : public MotionTest, public ::testing::WithParamInterface<area_case> {};

TEST_P(WorkingArea, DropsWhatLeftItExceptEnemyVessels) {
  const area_case &tc = GetParam();
  objects[0] = star();
  objects[1] = tc.probe;
  objects[2] = make(45000, 45000, OTYPE_MINOR);
  const int n = move_objs(3, objects);
  if (tc.removed) {
    EXPECT_EQ(n, 2);
    EXPECT_EQ(objects[1].otype, OTYPE_MINOR);
    EXPECT_EQ(objects[1].x, 45000);
  } else {
    EXPECT_EQ(n, 3);
    EXPECT_EQ(objects[1].otype, tc.probe.otype);
    EXPECT_EQ(objects[2].x, 45000);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, WorkingArea, ::testing::ValuesIn(kArea), case_name{});

TEST_F(MotionTest, OneDropPerFrameLowestIndexFirst) {
  objects[0] = star();
  objects[1] = make(80000, 50000, OTYPE_MINOR);
  objects[2] = make(45000, 45000, OTYPE_MINOR);
  objects[3] = make(50000, 10000, OTYPE_MINOR);
  ASSERT_EQ(move_objs(4, objects), 3);
  EXPECT_EQ(objects[1].x, 45000);
  EXPECT_EQ(objects[2].y, 10000);
  ASSERT_EQ(move_objs(3, objects), 2);
  EXPECT_EQ(objects[1].x, 45000);
  EXPECT_EQ(move_objs(2, objects), 2);
}

TEST_F(MotionTest, ScanPassesOverEnemyVesselsOutside) {
  objects[0] = star();
  objects[1] = make(90000, 90000, OTYPE_ENEMY);
  objects[2] = make(90000, 50000, OTYPE_MINOR);
  objects[3] = make(45000, 45000, OTYPE_MINOR);
  ASSERT_EQ(move_objs(4, objects), 3);
  EXPECT_EQ(objects[1].otype, OTYPE_ENEMY);
  EXPECT_EQ(objects[2].x, 45000);
  EXPECT_EQ(move_objs(3, objects), 3);
}

TEST_F(MotionTest, EmptyArrayChangesNothing) {
  const obj marker = make(1, 2, OTYPE_PLANET, 0.25f, 0.5f);
  objects[0] = marker;
  objects[1] = marker;
  xse = 100.0f;
  yse = 900.0f;
  xmo = 0.3f;
  ymo = -0.2f;
  EXPECT_EQ(move_objs(0, objects), 0);
  EXPECT_EQ(xmo, 0.3f);
  EXPECT_EQ(ymo, -0.2f);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(objects[i].x, marker.x);
    EXPECT_EQ(objects[i].y, marker.y);
    EXPECT_EQ(objects[i].xmov, marker.xmov);
    EXPECT_EQ(objects[i].ymov, marker.ymov);
  }
}

struct removal_case {
  const char *name;
  int objs, num;
  int count;
  int ids[4];  // the x of the four records afterwards, beyond the count too
};

const removal_case kRemoval[] = {
    {"LastIndex", 4, 3, 3, {10, 20, 30, 40}},
    {"FirstIndex", 4, 0, 3, {20, 30, 40, 40}},
    {"MiddleIndex", 4, 1, 3, {10, 30, 40, 40}},
    {"OnlyObject", 1, 0, 0, {10, 20, 30, 40}},
    {"IndexAtCountRemovesNothing", 4, 4, 4, {10, 20, 30, 40}},
    {"NegativeIndexRemovesNothing", 4, -1, 4, {10, 20, 30, 40}},
};

class RemoveObj : public MotionTest, public ::testing::WithParamInterface<removal_case> {};

TEST_P(RemoveObj, ShiftsLaterRecordsDownWhole) {
  const removal_case &tc = GetParam();
  for (int i = 0; i < 4; ++i) {
    objects[i] =
        obj{10 * (i + 1), 7 * (i + 1), 0.5f * i, -0.25f * i, static_cast<std::int16_t>(i + 1),
            100.0f * i};
  }
  EXPECT_EQ(remove_obj(tc.objs, objects, tc.num), tc.count);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int k = tc.ids[i] / 10 - 1;  // which record now sits here
    EXPECT_EQ(objects[i].x, tc.ids[i]);
    EXPECT_EQ(objects[i].y, 7 * (k + 1));
    EXPECT_EQ(objects[i].xmov, 0.5f * k);
    EXPECT_EQ(objects[i].ymov, -0.25f * k);
    EXPECT_EQ(objects[i].otype, k + 1);
    EXPECT_EQ(objects[i].info, 100.0f * k);
  }
}

INSTANTIATE_TEST_SUITE_P(Indices, RemoveObj, ::testing::ValuesIn(kRemoval), case_name{});

// Once the star is gone, whatever slides into index 0 attracts the rest and the ship.
TEST_F(MotionTest, NewObjectZeroTakesOverThePull) {
  objects[0] = star();
  objects[1] = make(30000, 30000, OTYPE_PLANET);
  objects[2] = make(30500, 30000, OTYPE_PLANET);
  xse = 300.0f;
  yse = 305.0f;
  int n = remove_obj(3, objects, 0);
  ASSERT_EQ(n, 2);
  n = move_objs(n, objects);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(objects[0].xmov, 0.0f);
  EXPECT_EQ(objects[0].ymov, 0.0f);
  EXPECT_NEAR(objects[1].xmov, -0.001, 2e-9);
  EXPECT_NEAR(objects[1].ymov, 0.0, 2e-9);
  EXPECT_NEAR(xmo, 0.0, 2e-9);
  EXPECT_NEAR(ymo, -0.01, 2e-9);
}

}  // namespace
