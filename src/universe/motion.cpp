// Object motion in the current quadrant: once per frame every object but the
// star takes its step, object 0 pulls on the others and on the ship with an
// inverse-square law, starbases are damped almost to rest, and one object
// that has left the working area is dropped. remove_obj is the one way any
// part of the game takes an object out of the array.
#include <cstdint>

#include "universe/universe.h"
#include "world/kinds.h"
#include "world/qtrig.h"
#include "world/state.h"

namespace {

// The pull is 1000 / d^2 on objects and ten times that on the ship; distances
// below this floor count as the floor, so the pull never exceeds 0.001 (0.01).
constexpr float MIN_PULL_DISTANCE = 1000.0f;
constexpr double OBJECT_PULL = 1000.0;
constexpr double SHIP_PULL = 10000.0;
constexpr double BASE_DAMPING = 0.09;

// The working area on both axes, in quadrant units; its edges are inside.
constexpr std::int32_t AREA_LOW = 20000;
constexpr std::int32_t AREA_HIGH = 70000;

bool outside_area(const obj &o) {
  return o.x > AREA_HIGH || o.y > AREA_HIGH || o.x < AREA_LOW || o.y < AREA_LOW;
}

}  // namespace

int move_objs(int count, obj *objects) {
  for (int i = 0; i < count; ++i) {
    obj &o = objects[i];
    const object_kind &kind = kind_of(o.otype);
    if (!kind.moves) continue;

    // Truncation toward zero: at positive positions a velocity between -1 and
    // 0 costs one unit, one between 0 and 1 moves nothing.
    o.x = static_cast<std::int32_t>(o.x + static_cast<double>(o.xmov));
    o.y = static_cast<std::int32_t>(o.y + static_cast<double>(o.ymov));

    // Object 0 is the attractor and never pulled, whatever its kind.
    if (i != 0 && kind.feels_gravity) {
      // Object 0's position as it stands now, after its own step this frame.
      const std::int32_t x0 = objects[0].x;
      const std::int32_t y0 = objects[0].y;
      float d = dist(static_cast<float>(o.x), static_cast<float>(o.y), static_cast<float>(x0),
                     static_cast<float>(y0));
      if (d < MIN_PULL_DISTANCE) d = MIN_PULL_DISTANCE;
      // The differences are exact integers; 64 bits keep them exact for any
      // pair of 32-bit positions.
      const float a = static_cast<float>(qatan2(static_cast<double>(std::int64_t{o.y} - y0),
                                                static_cast<double>(std::int64_t{o.x} - x0)));
      const double d2 = static_cast<double>(d) * d;
      const qtrig_direction dir = qcossin(static_cast<double>(a));
      o.xmov = static_cast<float>(o.xmov - dir.c * OBJECT_PULL * (1.0 / d2));
      o.ymov = static_cast<float>(o.ymov - dir.s * OBJECT_PULL * (1.0 / d2));
    }

    // After the pull, so a starbase keeps 9% of what gravity left it.
    if (kind.damped) {
      o.xmov = static_cast<float>(o.xmov * BASE_DAMPING);
      o.ymov = static_cast<float>(o.ymov * BASE_DAMPING);
    }
  }

  if (count > 0) {
    // The ship stands at 100 x its sector position in quadrant units; that
    // point stays in double until dist takes it.
    const double x0 = objects[0].x;
    const double y0 = objects[0].y;
    const double sx = ship_quadrant_x();
    const double sy = ship_quadrant_y();
    const float a = static_cast<float>(qatan2(y0 - sy, x0 - sx));
    float d = dist(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(sx),
                   static_cast<float>(sy));
    if (d < MIN_PULL_DISTANCE) d = MIN_PULL_DISTANCE;
    const double d2 = static_cast<double>(d) * d;
    const qtrig_direction dir = qcossin(static_cast<double>(a));
    xmo = static_cast<float>(xmo + dir.c * SHIP_PULL * (1.0 / d2));
    ymo = static_cast<float>(ymo + dir.s * SHIP_PULL * (1.0 / d2));
  }

  // One object a frame at most, lowest index first; enemy vessels may roam
  // anywhere and are never dropped here.
  for (int i = 0; i < count; ++i) {
    if (!kind_of(objects[i].otype).leaves_area) continue;
    if (outside_area(objects[i])) {
      count = remove_obj(count, objects, i);
      break;
    }
  }
  return count;
}

int remove_obj(int count, obj *objects, int num) {
  // An index outside the live objects removes nothing.
  if (num < 0 || num >= count) return count;
  for (int k = num; k < count - 1; ++k) objects[k] = objects[k + 1];
  return count - 1;
}
