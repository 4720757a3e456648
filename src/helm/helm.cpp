// The helm: turning, thrust, brake, hyperspace and the course command that the
// key table hands here, the exhaust that thrust and hyperspace leave behind the
// ship, the ship's move through its quadrant and into the next, and the ship
// itself, a yellow arrowhead at the sensor's centre drawn on top of the objects.
#include "helm/helm.h"

#include "display/display.h"
#include "platform/graphics.h"
#include "world/qtrig.h"
#include "world/random.h"
#include "world/state.h"

namespace {

constexpr int SHIP_COLOUR = 14;

// Thrust and hyperspace act only below this speed, the one of the frame's move.
constexpr double HELM_SPEED_LIMIT = 10.0;
// Thrust alone bounds the components, and only from above.
constexpr float HELM_THRUST_BOUND = 10.0f;
constexpr double QUADRANT_SIDE = 1000.0;  // sector units

// One exhaust particle `behind` pixels behind the centre. The two appx calls
// are separate, so x and y are scattered by independent offsets of the angle.
void helm_particle(int behind, int colour) {
  const int y = static_cast<int>(SRS_CENTRE - behind * qsin(static_cast<double>(appx(s_dir))));
  const int x = static_cast<int>(SRS_CENTRE - behind * qcos(static_cast<double>(appx(s_dir))));
  putpixosrs(x, y, colour);
}

void helm_push(double amount) {
  const qtrig_direction heading = qcossin(static_cast<double>(s_dir));
  xmo = static_cast<float>(xmo + heading.c * amount);
  ymo = static_cast<float>(ymo + heading.s * amount);
}

// Brings one coordinate back into the quadrant, counting the quadrants
// crossed. The loop that subtracts runs first, so a tiny step below 0 that
// rounds to 1000.0 is left at 1000.0 and wraps back at the next move.
void helm_wrap(float &se, float mo, std::int16_t &qu_index) {
  se = static_cast<float>(se + mo);
  while (se >= QUADRANT_SIDE) {
    se = static_cast<float>(se - QUADRANT_SIDE);
    ++qu_index;
  }
  while (se < 0) {
    se = static_cast<float>(se + QUADRANT_SIDE);
    --qu_index;
  }
}

}  // namespace

void helm_turn_left() { s_dir = static_cast<float>(s_dir - HELM_TURN_STEP); }

void helm_turn_right() { s_dir = static_cast<float>(s_dir + HELM_TURN_STEP); }

void helm_thrust() {
  if (power <= 0 || !(s_speed < HELM_SPEED_LIMIT)) return;
  helm_push(0.01);
  for (cnt = 1; cnt <= 23; cnt = static_cast<std::int16_t>(cnt + 2)) {
    // The first draw picks the 8, the second the 2: one of 4, 6, 8, 12, 14, 16.
    const int eight = 8 * (core_rand() % 2);
    const int two = 2 * (core_rand() % 3);
    helm_particle(cnt, eight + two + 4);
  }
  if (xmo > HELM_THRUST_BOUND) xmo = HELM_THRUST_BOUND;
  if (ymo > HELM_THRUST_BOUND) ymo = HELM_THRUST_BOUND;
  --power;
}

void helm_brake() {
  if (power <= 0) return;
  xmo = static_cast<float>(xmo * 0.9);
  ymo = static_cast<float>(ymo * 0.9);
  --power;
}

void helm_hyperspace() {
  if (power <= 20 || !(s_speed < HELM_SPEED_LIMIT)) return;
  helm_push(0.1);
  for (cnt = 1; cnt <= 47; cnt = static_cast<std::int16_t>(cnt + 2)) {
    // One of 7, 11, 15, 19; 19 shows as cyan.
    const int eight = 8 * (core_rand() % 2);
    const int four = 4 * (core_rand() % 2);
    helm_particle(cnt, eight + four + 7);
  }
  power = static_cast<std::int16_t>(power - core_rand() % 20);
}

void helm_course() {
  // At rest the direction of motion is undefined: the heading stays as it is.
  if (xmo == 0 && ymo == 0) return;
  s_dir = static_cast<float>(qatan2(static_cast<double>(ymo), static_cast<double>(xmo)));
}

std::int16_t moveship() {
  const std::int16_t old_xqu = xqu;
  const std::int16_t old_yqu = yqu;
  helm_wrap(xse, xmo, xqu);
  helm_wrap(yse, ymo, yqu);
  return (xqu != old_xqu || yqu != old_yqu) ? 2 : 0;
}

void draw_ship() {
  const double d = s_dir;
  // Every point stays in double until the line takes it.
  const qtrig_direction ahead = qcossin(d);
  const qtrig_direction wing_a = qcossin(d - HALF_TURN + 0.3);
  const qtrig_direction wing_b = qcossin(d - HALF_TURN - 0.3);
  const double nx = SRS_CENTRE + 8 * ahead.c;
  const double ny = SRS_CENTRE + 8 * ahead.s;
  const double ax = nx + 16 * wing_a.c;
  const double ay = ny + 16 * wing_a.s;
  const double bx = nx + 16 * wing_b.c;
  const double by = ny + 16 * wing_b.s;
  const double tx = SRS_CENTRE - 3 * ahead.c;
  const double ty = SRS_CENTRE - 3 * ahead.s;
  putpixel(SRS_CENTRE, SRS_CENTRE, SHIP_COLOUR);
  setcolor(SHIP_COLOUR);
  const int n_x = static_cast<int>(nx), n_y = static_cast<int>(ny);
  const int a_x = static_cast<int>(ax), a_y = static_cast<int>(ay);
  const int b_x = static_cast<int>(bx), b_y = static_cast<int>(by);
  const int t_x = static_cast<int>(tx), t_y = static_cast<int>(ty);
  line(n_x, n_y, a_x, a_y);
  line(n_x, n_y, b_x, b_y);
  line(t_x, t_y, b_x, b_y);
  line(t_x, t_y, a_x, a_y);
}
