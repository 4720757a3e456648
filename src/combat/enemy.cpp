// The enemy vessels of the current quadrant: their steering (a vessel with
// energy to spare closes in, a nearly spent one backs away, a spent one
// coasts), their disrupter fire with its running attack total, and the
// damage that total deals to the ship's shields, sensors, crew and power.

#include "combat/combat.h"
#include "display/display.h"
#include "platform/graphics.h"
#include "world/kinds.h"
#include "world/qtrig.h"
#include "world/random.h"

namespace {

constexpr double FIRING_RANGE = 5000.0;     // quadrant units; a vessel fires only nearer
constexpr double CLOSING_DISTANCE = 500.0;  // a vessel thrusts toward the ship only farther out
constexpr double DAMPING = 0.994;           // every vessel, every frame
constexpr double CRUISING_SPEED = 1.0;      // sector units per frame
constexpr double BEARING_OFFSET = 0.1;      // radians: a closing vessel aims beside the ship
constexpr double DAMAGE_THRESHOLD = 500.0;  // the attack total is dealt out only above this
constexpr double FULL_SHIELDS = 9999.9;

// The ship in quadrant units, as dist takes it.
float ship_x() { return static_cast<float>(ship_quadrant_x()); }
float ship_y() { return static_cast<float>(ship_quadrant_y()); }

// Sets a system that went below 0 back to 0 and passes what it lacked on.
void overflow(std::int16_t &system, int &attack) {
  if (system < 0) {
    attack -= system;
    system = 0;
  }
}

}  // namespace

void attack_formation(int count, obj *objects) {
  for (int i = 0; i < count; ++i) {
    obj &o = objects[i];
    if (!kind_of(o.otype).is_vessel) continue;
    float en_power = o.info;
    const auto x = static_cast<float>(o.x);
    const auto y = static_cast<float>(o.y);
    const float en_dist = dist(x, y, ship_x(), ship_y());
    auto xmov = static_cast<float>(static_cast<double>(o.xmov) * DAMPING);
    auto ymov = static_cast<float>(static_cast<double>(o.ymov) * DAMPING);
    const auto en_dir = static_cast<float>(qatan2(ship_quadrant_y() - static_cast<double>(y),
                                                  ship_quadrant_x() - static_cast<double>(x)) +
                                           BEARING_OFFSET);
    const float en_speed = dist(0.0f, 0.0f, xmov, ymov);
    const qtrig_direction bearing = qcossin(static_cast<double>(en_dir));
    const double c = bearing.c;
    const double s = bearing.s;

    if (static_cast<double>(en_power) > 10.0 && static_cast<double>(en_speed) < CRUISING_SPEED &&
        static_cast<double>(en_dist) > CLOSING_DISTANCE) {
      xmov = static_cast<float>(static_cast<double>(xmov) + 0.1 * c);
      ymov = static_cast<float>(static_cast<double>(ymov) + 0.1 * s);
      en_power = static_cast<float>(static_cast<double>(en_power) - 0.1);
    }
    // Tested with the energy the closing left: just above 10 a vessel closes
    // in and backs off in the same frame.
    if (static_cast<double>(en_power) > 0.0 && static_cast<double>(en_power) <= 10.1) {
      if (static_cast<double>(en_dist) < FIRING_RANGE) {
        xmov = static_cast<float>(static_cast<double>(xmov) - 0.05 * c);
        ymov = static_cast<float>(static_cast<double>(ymov) - 0.05 * s);
        en_power = static_cast<float>(static_cast<double>(en_power) - 0.1);
      } else {
        xmov = static_cast<float>(static_cast<double>(xmov) * 0.99);
        ymov = static_cast<float>(static_cast<double>(ymov) * 0.99);
      }
    }
    o.xmov = xmov;
    o.ymov = ymov;
    o.info = en_power;
  }
}

int enemy_attack(int count, obj *objects, int attack) {
  for (int i = 0; i < count; ++i) {
    obj &o = objects[i];
    if (!kind_of(o.otype).is_vessel) continue;
    const float dis = dist(ship_x(), ship_y(), static_cast<float>(o.x), static_cast<float>(o.y));
    if (!(static_cast<double>(dis) < FIRING_RANGE && static_cast<double>(o.info) > 10.0)) continue;

    // The shot and the shield ring show until the next frame clears the sensor.
    setcolor(12);
    line(SRS_CENTRE, SRS_CENTRE, srs_line_end(o.x, xse), srs_line_end(o.y, yse));
    if (s_shield != 0) draw_shield_ring();
    attack = static_cast<int>(attack + static_cast<double>(dis) / 100.0);
    // Tested after every shot: one frame may deal out several totals.
    if (static_cast<double>(attack) > DAMAGE_THRESHOLD) attack = distribute_damage(attack);
    o.info = static_cast<float>(static_cast<double>(o.info) - 0.1);
  }
  return attack;
}

int distribute_damage(int attack) {
  const auto shield_strength = static_cast<float>(s_shield / FULL_SHIELDS);
  int wholeattack = attack;
  // The shields always lose the whole total, even where it takes them below 0.
  s_shield = static_cast<std::int16_t>(s_shield - attack);
  attack = static_cast<int>(attack * (1.0 - static_cast<double>(shield_strength)));
  attack = (attack / 100) * 100;
  wholeattack -= attack;  // the part the shields held

  while (attack != 0) {
    switch (core_rand() % 4) {
      case 0:
        srs_range = static_cast<std::int16_t>(srs_range - attack / 100);
        break;
      case 1:
        lrs_range = static_cast<std::int16_t>(lrs_range - attack / 100);
        break;
      case 2:
        crew = static_cast<std::int16_t>(crew - attack / 100);
        break;
      default:
        // Power takes the full amount, and with it everything the shields held.
        power = static_cast<std::int16_t>(power - (attack + wholeattack));
        wholeattack = 0;
        break;
    }
    attack = 0;
    // What a system lacked below 0 is dealt out again, counted in its own
    // units: the sensors and crew lose nothing from an overflow under 100.
    overflow(s_shield, attack);
    overflow(srs_range, attack);
    overflow(lrs_range, attack);
    overflow(crew, attack);
  }
  return attack + wholeattack;
}
