// The long-range sensor: the panel at the top right showing the ship's
// quadrant and its eight neighbours as 3 x 3 fields of 28 x 28 pixels, with
// one dot per enemy vessel, starbase and planet that each quadrant really
// holds. The sensor sees only inside the circle of radius lrs_range about the
// panel's centre; every dot it manages to draw tells the player the whole
// truth about that dot's quadrant.
#include "display/display.h"
#include "platform/graphics.h"
#include "world/random.h"

namespace {

constexpr int LRS_CENTRE_X = 488;
constexpr int LRS_CENTRE_Y = 64;
constexpr int LRS_OUTER_RING = 57;
// Top left pixel of the ship's own field, the centre of the 3 x 3 block.
constexpr int LRS_FIELD_X = 474;
constexpr int LRS_FIELD_Y = 50;
constexpr int LRS_FIELD = 28;

bool lrs_field_has_black(int left, int top) {
  for (int y = top; y < top + LRS_FIELD; ++y)
    for (int x = left; x < left + LRS_FIELD; ++x)
      if (getpixel(x, y) == 0) return true;
  return false;
}

// Places `count` dots of `colour` in the field whose top left pixel is
// (left, top). A dot that lands on a lit pixel (an earlier dot or a ring) is
// thrown again; a dot counts as placed whether or not the range let it show.
void lrs_dots(int count, int colour, int left, int top, int index) {
  for (int k = 0; k < count; ++k) {
    for (;;) {
      const int px = left + core_rand() % LRS_FIELD;
      const int py = top + core_rand() % LRS_FIELD;
      if (getpixel(px, py) == 0) {
        if (putpixolrs(px, py, colour) == 1) {
          explored[index] = 1;
          quadexp[index] = quads[index];
        }
        break;
      }
      // More dots than black pixels would throw forever: the rest are counted but not shown.
      if (!lrs_field_has_black(left, top)) return;
    }
  }
}

}  // namespace

void lr_sensor3() {
  setfillstyle(EMPTY_FILL, 0);
  bar(426, 2, 550, 126);
  setcolor(12);
  circle(LRS_CENTRE_X, LRS_CENTRE_Y, LRS_OUTER_RING);
  setcolor(4);
  circle(LRS_CENTRE_X, LRS_CENTRE_Y, lrs_range);
  for (int y = yqu - 1; y <= yqu + 1; ++y) {
    for (int x = xqu - 1; x <= xqu + 1; ++x) {
      // Beyond the galaxy's edge the field stays black.
      if (!inside_galaxy(x, y)) continue;
      const int index = y * GALAXY_SIDE + x;
      const qu counts = quads[index];
      const int left = LRS_FIELD_X + LRS_FIELD * (x - xqu);
      const int top = LRS_FIELD_Y + LRS_FIELD * (y - yqu);
      lrs_dots(counts.en, 12, left, top, index);
      lrs_dots(counts.ba, 11, left, top, index);
      lrs_dots(counts.st, 1, left, top, index);
    }
  }
}

int putpixolrs(int x, int y, int col) {
  const auto d =
      static_cast<int>(dist(static_cast<float>(x), static_cast<float>(y),
                            static_cast<float>(LRS_CENTRE_X), static_cast<float>(LRS_CENTRE_Y)));
  if (d < lrs_range) {
    putpixel(x, y, col);
    return 1;
  }
  return 0;
}
