// The globals of the world state, defined once, and the start values that
// core_reset restores.
#include "world/state.h"

#include <cmath>
#include <cstring>

#include "world/random.h"

std::int16_t s_shield, power, srs_range, lrs_range, crew, dock, self_destruct;
std::uint8_t sdt;
float s_speed, xmo, ymo, xse, yse, s_dir;
std::int16_t xqu, yqu, cnt;
qu quads[GALAXY_CELLS], quadexp[GALAXY_CELLS];
std::uint8_t explored[GALAXY_CELLS];
std::int16_t enemies;
qu quadcons;
std::uint8_t tim;
std::int32_t t;
std::int16_t inst;
std::uint8_t dot[8][8];

obj sectobj[MAX_OBJS];
std::int16_t objs, t_recoil, damage, endprog, mov;
char string[64];

std::int16_t core_pop_xqu, core_pop_yqu;

void core_reset() {
  s_shield = FULL_POWER;
  power = FULL_POWER;
  srs_range = SRS_RANGE_MAX;
  lrs_range = LRS_RANGE_MAX;
  crew = 500;
  dock = 0;
  self_destruct = 0;
  sdt = 0;
  s_speed = 0;
  xmo = ymo = 0;
  xse = yse = 0;
  s_dir = 0;
  xqu = yqu = 0;
  cnt = 0;
  std::memset(quads, 0, sizeof quads);
  std::memset(quadexp, 0, sizeof quadexp);
  std::memset(explored, 0, sizeof explored);
  enemies = 0;
  quadcons = qu{};
  tim = 0;
  t = 0;
  inst = 0;
  std::memset(dot, 0, sizeof dot);

  // The array's contents are undefined at start; zeros keep every run alike.
  std::memset(sectobj, 0, sizeof sectobj);
  objs = 0;
  t_recoil = 0;
  damage = 0;
  endprog = 0;
  mov = 2;  // makes the first frame populate the start quadrant
  std::memset(string, 0, sizeof string);

  core_pop_xqu = core_pop_yqu = -1;
  core_srand(0);
}

float dist(float x1, float y1, float x2, float y2) {
  const double dx = static_cast<double>(x1) - static_cast<double>(x2);
  const double dy = static_cast<double>(y1) - static_cast<double>(y2);
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float appx(float n) {
  return static_cast<float>(static_cast<double>(n) + (core_rand() % 9 - 4) / 10.0);
}

float random_angle() { return static_cast<float>(core_rand() * HALF_TURN / 16386.0); }
