// The pictures of the object kinds on the short-range sensor, and the one
// pixel operation that clips to the sensor's visible disc. Stars, planets and
// starbases are fixed patterns of single pixels; enemy vessels and torpedoes
// are lines that turn with the object's heading. Pixels are clipped one by one
// to the disc; lines are never clipped, so a vessel near the rim shows whole.

#include "display/display.h"
#include "platform/graphics.h"
#include "world/qtrig.h"

namespace {

struct pixel_offset {
  int dx;
  int dy;
  int colour;
};

// A white plus with light grey tips two pixels out and light grey diagonal neighbours.
constexpr pixel_offset STAR_PIXELS[] = {
    {0, 0, 15}, {1, 0, 15}, {-1, 0, 15}, {2, 0, 7},   {-2, 0, 7}, {0, -1, 15}, {0, 1, 15},
    {0, 2, 7},  {0, -2, 7}, {1, 1, 7},   {-1, -1, 7}, {1, -1, 7}, {-1, 1, 7},
};

// A light green centre with a green rim.
constexpr pixel_offset PLANET_PIXELS[] = {
    {0, 0, 10}, {1, 0, 2}, {-1, 0, 2}, {0, -1, 2}, {0, 1, 2},
};

// Two rings of four and four brown diagonals; the centre itself stays unlit.
constexpr pixel_offset BASE_PIXELS[] = {
    {3, 0, 12},  {-3, 0, 12}, {0, -3, 12}, {0, 3, 12},  {6, 0, 13}, {-6, 0, 13},
    {0, -6, 13}, {0, 6, 13},  {3, 3, 6},   {-3, -3, 6}, {3, -3, 6}, {-3, 3, 6},
};

template <int N>
void draw_pixels(int x, int y, const pixel_offset (&pixels)[N]) {
  for (const pixel_offset &p : pixels) putpixosrs(x + p.dx, y + p.dy, p.colour);
}

}  // namespace

void putpixosrs(int x, int y, int col) {
  // The help screen draws its legend of glyphs far from the sensor: no clipping then.
  if (inst != 0) {
    putpixel(x, y, col);
    return;
  }
  const float d =
      dist(static_cast<float>(x), static_cast<float>(y), SRS_DISC_CENTRE, SRS_DISC_CENTRE);
  if (static_cast<double>(d) < static_cast<double>(srs_range * 4)) putpixel(x, y, col);
}

void draw_star(int x, int y) { draw_pixels(x, y, STAR_PIXELS); }

void draw_planet(int x, int y) { draw_pixels(x, y, PLANET_PIXELS); }

void draw_base(int x, int y) { draw_pixels(x, y, BASE_PIXELS); }

void draw_enemy(int x, int y, float dir) {
  const double d = dir;
  setcolor(12);
  // The nose stays unrounded: each arm end is the nose plus the arm, truncated once.
  const qtrig_direction nose = qcossin(d);
  const double nx = x + 5 * nose.c;
  const double ny = y + 5 * nose.s;
  const qtrig_direction left = qcossin(d - HALF_TURN + 0.2);
  const qtrig_direction right = qcossin(d - HALF_TURN - 0.2);
  line(static_cast<int>(nx), static_cast<int>(ny), static_cast<int>(nx + 8 * left.c),
       static_cast<int>(ny + 8 * left.s));
  line(static_cast<int>(nx), static_cast<int>(ny), static_cast<int>(nx + 8 * right.c),
       static_cast<int>(ny + 8 * right.s));
}

void draw_torpedo(int x, int y, float dir) {
  const double d = dir;
  setcolor(8);
  const qtrig_direction one_side = qcossin(d - 0.1);
  const qtrig_direction other_side = qcossin(d + 0.1);
  line(static_cast<int>(x + 5 * one_side.c), static_cast<int>(y + 5 * one_side.s), x, y);
  line(static_cast<int>(x + 5 * other_side.c), static_cast<int>(y + 5 * other_side.s), x, y);
  // The exhaust: one bright pixel just behind the wedge's point.
  const qtrig_direction ahead = qcossin(d);
  putpixosrs(static_cast<int>(x - ahead.c), static_cast<int>(y - ahead.s), 9);
}

void draw_shield_ring() {
  setcolor(11);
  circle(SRS_CENTRE, SRS_CENTRE, s_shield / 1000 + 12);
}
