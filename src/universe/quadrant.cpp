// Entering a quadrant: its counts become concrete objects around a star
// placed at random near the quadrant's middle. Nothing of an earlier visit is
// kept, so a return to a quadrant scatters its survivors anew.
#include <cstdint>

#include "universe/universe.h"
#include "world/qtrig.h"
#include "world/random.h"
#include "world/state.h"

namespace {

constexpr double PLANET_SPEED = 0.05;  // sector units per frame, sideways to the placement

// One group of objects scattered around (cx, cy).
struct group {
  int count;
  std::int16_t otype;
  std::int32_t cx, cy;
  int radius;  // each axis takes its own draw mod radius
  float xmov, ymov;
  float info;
  bool sideways;  // set off at PLANET_SPEED across its direction from the centre instead
};

// Writes the group from index `next` on, never past the array's capacity;
// returns the index after the last object written.
int place_group(const group &g, obj *objects, int next) {
  for (int k = 0; k < g.count && next < MAX_OBJS; ++k) {
    // A raw draw is the angle in radians, not scaled to one turn.
    const float a = static_cast<float>(core_rand());
    // The x and y offsets take separate radius draws, so an object does not
    // lie on one circle around the centre.
    const int rx = core_rand() % g.radius;
    const int ry = core_rand() % g.radius;
    obj &o = objects[next];
    const qtrig_direction at = qcossin(static_cast<double>(a));
    o.x = static_cast<std::int32_t>(g.cx + at.c * rx);
    o.y = static_cast<std::int32_t>(g.cy + at.s * ry);
    o.otype = g.otype;
    o.info = g.info;
    if (g.sideways) {
      // Turned a quarter turn from the direction in which it was placed.
      const qtrig_direction course = qcossin(a + QUARTER_TURN);
      o.xmov = static_cast<float>(PLANET_SPEED * course.c);
      o.ymov = static_cast<float>(PLANET_SPEED * course.s);
    } else {
      o.xmov = g.xmov;
      o.ymov = g.ymov;
    }
    ++next;
  }
  return next;
}

}  // namespace

int create_quadrant3(qu contents, obj *objects) {
  if (contents.en == 0 && contents.ba == 0 && contents.st == 0 && contents.ou == 0 &&
      contents.mi == 0)
    return 0;

  const std::int32_t sx = 40000 + core_rand() % 10000;
  const std::int32_t sy = 40000 + core_rand() % 10000;
  objects[0] = obj{sx, sy, 0.0f, 0.0f, OTYPE_STAR, 10000.0f};

  // Starbases and planets gather around a point off the star, so the star's
  // pull bends the planets' sideways paths. Minor objects take the whole draw
  // as radius (mod 70000 leaves it whole) and spread up to 32767 away.
  const group groups[] = {
      {contents.en, OTYPE_ENEMY, sx, sy, 3000, 0.1f, 0.1f, 100.0f, false},
      {contents.ba, OTYPE_BASE, sx + 1000, sy + 1000, 5000, 0.0f, 0.0f, 0.0f, false},
      {contents.st, OTYPE_PLANET, sx + 1000, sy + 1000, 3500, 0.0f, 0.0f, 0.0f, true},
      {contents.mi, OTYPE_MINOR, sx, sy, 70000, 0.0f, 0.0f, 0.0f, false},
  };
  int next = 1;
  for (const group &g : groups) next = place_group(g, objects, next);
  return next;
}
