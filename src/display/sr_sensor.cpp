// The short-range sensor: the large picture at the top left with the ship at
// its centre (211, 211). Once per frame it is cleared, every starbase near the
// ship serves it (and holds it while docking is asked for), and every object
// of the quadrant is projected, drawn with the glyph of its kind and moved by
// 100 x its velocity. One pixel of the picture is 25 quadrant units.

#include "display/display.h"
#include "platform/graphics.h"
#include "world/kinds.h"
#include "world/qtrig.h"
#include "world/random.h"

namespace {

// Distances from the ship to a starbase, in sector units.
constexpr double DOCK_SERVICE = 8.0;
constexpr double DOCK_HOLD = 2.0;
constexpr double DOCK_FLOOR = 0.01;

// How far beyond the disc's rim a glyph at (x, y) can still be drawn: putobj
// tests the centre and the nose 5 pixels ahead; one more pixel covers the
// rounding of those two distances to float.
constexpr double SRS_NOSE_REACH = 6.0;

// True when putobj would draw nothing at (x, y) whatever the heading: then it
// makes no random draw either, and the heading need not be worked out. Most
// of a full quadrant lies there. Exact integers in double, so nothing
// overflows however far an object has strayed.
bool srs_out_of_reach(std::int32_t x, std::int32_t y) {
  const double dx = static_cast<double>(x) - SRS_DISC_CENTRE;
  const double dy = static_cast<double>(y) - SRS_DISC_CENTRE;
  // A sensor range below 0 draws nothing at all; counted as 0 here.
  const double reach = (srs_range > 0 ? srs_range * 4 : 0) + SRS_NOSE_REACH;
  return dx * dx + dy * dy > reach * reach;
}

void srs_starbase(const obj &base) {
  float dis = static_cast<float>(dist(static_cast<float>(ship_quadrant_x()),
                                      static_cast<float>(ship_quadrant_y()),
                                      static_cast<float>(base.x), static_cast<float>(base.y)) /
                                 100.0);
  // A starbase right on the ship would otherwise divide the services by zero.
  if (dis < DOCK_FLOOR) dis = static_cast<float>(DOCK_FLOOR);
  if (dis < DOCK_SERVICE) docking(dis);
  if (dis < DOCK_HOLD && dock != 0) {
    xmo = base.xmov;
    ymo = base.ymov;
    xse = static_cast<float>(base.x / 100.0);
    yse = static_cast<float>(base.y / 100.0);
  }
}

}  // namespace

void srs_clear() {
  setfillstyle(EMPTY_FILL, 0);
  bar(2, 2, 420, 420);
}

void sr_sensor3(int count, obj *objects) {
  srs_clear();
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) {
    obj &o = objects[i];
    // Served before the projection, so a starbase holding the ship is drawn at the centre.
    if (kind_of(o.otype).serves_ship) srs_starbase(o);
    const std::int32_t x = srs_pixel(o.x, xse);
    const std::int32_t y = srs_pixel(o.y, yse);
    if (!srs_out_of_reach(x, y)) {
      // The addend gives an object at rest the heading 0: pointing right.
      const double heading = qatan2(static_cast<double>(o.ymov), o.xmov + 0.0001);
      putobj(x, y, o.otype, static_cast<float>(heading));
    }
    // Moved after drawing: the picture shows where the object stood before this frame.
    o.x = static_cast<std::int32_t>(o.x + o.xmov * 100.0);
    o.y = static_cast<std::int32_t>(o.y + o.ymov * 100.0);
  }
}

void putobj(int x, int y, int otype, float dir) {
  const object_kind &kind = kind_of(otype);
  const double d = dir;
  const double radius = srs_range * 4;
  const bool centre_in =
      dist(static_cast<float>(x), static_cast<float>(y), SRS_DISC_CENTRE, SRS_DISC_CENTRE) < radius;
  // An object just outside the rim still shows when its nose reaches in.
  if (!centre_in) {
    const qtrig_direction nose = qcossin(d);
    if (!(dist(static_cast<float>(x + 5 * nose.c), static_cast<float>(y + 5 * nose.s),
               SRS_DISC_CENTRE, SRS_DISC_CENTRE) < radius))
      return;
  }
  switch (kind.picture) {
    case kind_picture::star:
      draw_star(x, y);
      break;
    case kind_picture::planet:
      draw_planet(x, y);
      break;
    case kind_picture::base:
      draw_base(x, y);
      break;
    case kind_picture::enemy:
      draw_enemy(x, y, dir);
      break;
    case kind_picture::torpedo:
      draw_torpedo(x, y, dir);
      break;
    case kind_picture::twinkle:
      // A fresh colour at every call, black included.
      putpixosrs(x, y, core_rand() % 16);
      break;
  }
}

void docking(float dis) {
  const double d = dis;
  // Power and shields may stand above 9999 for one call: the clamp comes only at the next.
  if (power < FULL_POWER)
    power = static_cast<std::int16_t>(power + 0.1 / d);
  else
    power = FULL_POWER;
  if (s_shield < FULL_POWER)
    s_shield = static_cast<std::int16_t>(s_shield + 0.1 / d);
  else
    s_shield = FULL_POWER;
  // The sensor ranges, on the other hand, are clamped in the same call.
  if (srs_range < SRS_RANGE_MAX) srs_range = static_cast<std::int16_t>(srs_range + 10 / d);
  if (srs_range >= SRS_RANGE_MAX) srs_range = SRS_RANGE_MAX;
  if (lrs_range < LRS_RANGE_MAX) lrs_range = static_cast<std::int16_t>(lrs_range + 10 / d);
  if (lrs_range >= LRS_RANGE_MAX) lrs_range = LRS_RANGE_MAX;
}
