// The phasers: one shot puts a beam on every enemy vessel within 50 sector
// units of the ship, seen on the sensor or not. Each beam costs power in
// proportion to the distance and drains the vessel in inverse proportion to
// it, so the phasers are strong only at close range.
#include "combat/combat.h"
#include "display/display.h"
#include "platform/graphics.h"
#include "universe/universe.h"
#include "world/kinds.h"

namespace {

constexpr int PHASER_POWER_NEEDED = 10;  // a shot needs more than this
constexpr double PHASER_RANGE = 5000.0;  // quadrant units; a vessel at exactly 5000 is spared
// A vessel right on the ship would take an infinite drain; nearer than one
// quadrant unit it counts as one unit away, for the cost and the drain alike.
constexpr float NEAREST_DISTANCE = 1.0f;

}  // namespace

int phaser(int count, obj *objects) {
  // Power is tested once: a shot at many vessels may still drain it below 0.
  if (power <= PHASER_POWER_NEEDED) return count;
  const auto ship_x = static_cast<float>(ship_quadrant_x());
  const auto ship_y = static_cast<float>(ship_quadrant_y());

  int i = 0;
  while (i < count) {
    obj &o = objects[i];
    if (!kind_of(o.otype).is_vessel) {
      ++i;
      continue;
    }
    float dis = dist(ship_x, ship_y, static_cast<float>(o.x), static_cast<float>(o.y));
    if (static_cast<double>(dis) >= PHASER_RANGE) {
      ++i;
      continue;
    }
    if (dis < NEAREST_DISTANCE) dis = NEAREST_DISTANCE;

    const int px = srs_line_end(o.x, xse);
    const int py = srs_line_end(o.y, yse);
    setcolor(11);
    line(SRS_CENTRE, SRS_CENTRE, px, py);
    power =
        static_cast<std::int16_t>(static_cast<double>(power) - static_cast<double>(dis) / 1000.0);
    o.info = static_cast<float>(static_cast<double>(o.info) - 1000.0 / static_cast<double>(dis));
    if (static_cast<double>(o.info) < DESTROYED_BELOW) {
      explosion(px, py);
      book_kill(OTYPE_ENEMY);
      count = remove_obj(count, objects, i);
      console_show_enemies();
      // The next record has slid into index i and is looked at next.
      continue;
    }
    ++i;
  }
  return count;
}
