// The ship's torpedoes: the launch from just ahead of the ship, the once-a-frame
// test of every torpedo against the other objects of the quadrant, and the
// burst of red sparks that marks a hit (the phasers use the burst too).
#include <cmath>
#include <cstdint>

#include "combat/combat.h"
#include "display/display.h"
#include "universe/universe.h"
#include "world/kinds.h"
#include "world/qtrig.h"
#include "world/random.h"

namespace {

constexpr double LAUNCH_AHEAD = 3.0;     // sector units ahead of the ship
constexpr double TORPEDO_REACH = 100.0;  // quadrant units; exactly 100 still hits
constexpr int EXPLOSION_SPARKS = 5000;

// A spark's direction as the burst needs it: the cosine and sine of an angle
// of 0 to 2 pi, from short series, within 1e-12 of the true values.
struct spark_direction {
  double c, s;
};

spark_direction spark_series(double a) {
  constexpr double QUARTER = 1.5707963267948966;
  constexpr double PER_QUARTER = 0.6366197723675814;
  // The nearest quarter turn, and the rest of at most an eighth of a turn.
  const int k = static_cast<int>(a * PER_QUARTER + 0.5);
  const double r = a - k * QUARTER;
  const double z = r * r;
  // Taylor series to the 13th and the 14th power; the next terms stay below 1e-12.
  const double sin_r =
      r +
      r * z *
          (-1.0 / 6 +
           z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800 +
                                                                        z * (1.0 / 6227020800))))));
  const double cos_r =
      1 + z * (-1.0 / 2 +
               z * (1.0 / 24 + z * (-1.0 / 720 +
                                    z * (1.0 / 40320 +
                                         z * (-1.0 / 3628800 +
                                              z * (1.0 / 479001600 + z * (-1.0 / 87178291200)))))));
  switch (k & 3) {
    case 0:
      return {cos_r, sin_r};
    case 1:
      return {-sin_r, cos_r};
    case 2:
      return {-cos_r, -sin_r};
    default:
      return {sin_r, -cos_r};
  }
}

// centre + r x the exact cosine (or sine) of a, truncated toward zero. The
// series value decides the pixel unless the sum lies so near a whole number
// that the series' error (at most 1e-11 once multiplied by r) could carry it
// across; only then is the exact function asked. So the pixels are always
// those of the exact function, and it is asked about once in ten thousand.
int spark_coordinate(int centre, int r, double series, double a, double (*exact)(double)) {
  const double v = centre + r * series;
  const double rest = v - static_cast<double>(static_cast<long long>(v));
  if (std::fabs(rest) < 1e-8 || std::fabs(rest) > 1 - 1e-8) {
    return static_cast<int>(centre + r * exact(a));
  }
  return static_cast<int>(v);
}

double exact_cos(double a) { return qcos(a); }
double exact_sin(double a) { return qsin(a); }

// The first record other than `self` within reach of it, in index order;
// minor background objects are never hit. -1 when nothing is in reach.
int first_in_reach(int count, const obj *objects, int self) {
  const obj &t = objects[self];
  for (int j = 0; j < count; ++j) {
    if (j == self || !kind_of(objects[j].otype).torpedo_target) continue;
    const float d = dist(static_cast<float>(t.x), static_cast<float>(t.y),
                         static_cast<float>(objects[j].x), static_cast<float>(objects[j].y));
    if (static_cast<double>(d) <= TORPEDO_REACH) return j;
  }
  return -1;
}

}  // namespace

int torpedo_launch(int count, obj *objects) {
  if (t_recoil != 0) return count;
  // A full array refuses the launch before anything changes, recoil included.
  if (count >= MAX_OBJS) return count;
  t_recoil = TORPEDO_RECOIL;

  const qtrig_direction heading = qcossin(static_cast<double>(s_dir));
  const double c = heading.c;
  const double s = heading.s;
  obj &tp = objects[count];
  tp.x = static_cast<std::int32_t>((c * LAUNCH_AHEAD + static_cast<double>(xse)) * 100.0);
  tp.y = static_cast<std::int32_t>((s * LAUNCH_AHEAD + static_cast<double>(yse)) * 100.0);
  tp.xmov = static_cast<float>(c + static_cast<double>(xmo));
  tp.ymov = static_cast<float>(s + static_cast<double>(ymo));
  tp.otype = OTYPE_TORPEDO;
  tp.info = 0.0f;  // a torpedo hit by another torpedo goes at once

  // Shown at once with heading 0; the next frame redraws it along its velocity.
  putobj(srs_pixel(tp.x, xse), srs_pixel(tp.y, yse), OTYPE_TORPEDO, 0.0f);
  return count + 1;
}

int torpedo_track(int count, obj *objects) {
  // `i` is always the index of the next record the walk has not yet seen, so
  // that a removal below or at it neither skips nor repeats a record.
  int i = 0;
  while (i < count) {
    if (!kind_of(objects[i].otype).is_torpedo) {
      ++i;
      continue;
    }
    int target = first_in_reach(count, objects, i);
    if (target < 0) {
      ++i;
      continue;
    }

    explosion(srs_pixel(objects[i].x, xse), srs_pixel(objects[i].y, yse));

    // The spent torpedo goes; the record after it slides into index i.
    count = remove_obj(count, objects, i);
    if (target > i) --target;

    obj &o = objects[target];
    o.info = static_cast<float>(static_cast<double>(o.info) * 0.5);
    if (static_cast<double>(o.info) < DESTROYED_BELOW) {
      if (book_kill(o.otype)) console_show_enemies();
      count = remove_obj(count, objects, target);
      // A target below the walk's position pulls the unseen records down by one.
      if (target < i) --i;
    }
  }
  return count;
}

void explosion(int x, int y) {
  for (int n = 0; n < EXPLOSION_SPARKS; ++n) {
    const float a = random_angle();
    const int r = core_rand() % 10;
    int px = x;
    int py = y;
    if (r != 0) {
      const spark_direction dir = spark_series(static_cast<double>(a));
      px = spark_coordinate(x, r, dir.c, static_cast<double>(a), exact_cos);
      py = spark_coordinate(y, r, dir.s, static_cast<double>(a), exact_sin);
    }
    // Red, erased again to black at even odds: only the last colour stays,
    // so the pixel is clipped and written once.
    putpixosrs(px, py, core_rand() % 2 != 0 ? 0 : 4);
  }
}
