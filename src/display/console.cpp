// The console around the two sensor windows: the bevelled frames drawn once at
// start, and the moving parts brought up to date every frame (the course dial,
// the power and speed gauges, and every eighth frame the time bar).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "display/display.h"
#include "platform/graphics.h"
#include "text/text.h"
#include "world/qtrig.h"
#include "world/state.h"

namespace {

// A screen position worked out in floating point, truncated toward zero. A
// value beyond the int range (a runaway speed) or not a number would make the
// conversion undefined; anything that far lies off the screen, where the
// drawing operations clip it, so it is held at the range's ends (and 0 for
// not a number) without changing a single pixel.
int console_trunc(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(v);
}

// The course dial: a grey face, a black ring and a black needle along the
// ship's motion (not its heading).
void console_dial() {
  const float a = static_cast<float>(qatan2(static_cast<double>(ymo), static_cast<double>(xmo)));
  setfillstyle(SOLID_FILL, 7);
  bar(371, 427, 419, 475);
  setcolor(0);
  circle(395, 451, 16);
  // At rest the direction of motion is undefined: the face shows no needle.
  if (xmo == 0.0f && ymo == 0.0f) return;
  const qtrig_direction needle = qcossin(static_cast<double>(a));
  line(395, 451, console_trunc(395 + 24 * needle.c), console_trunc(451 + 24 * needle.s));
}

// 81 units of power to a pixel, coloured from row 125 up; the top row is 3.
void console_power_gauge() {
  if (power > 100) {
    int c = 8;
    if (power < 5000) c += 4;
    if (power > 999) c += 2;
    setfillstyle(BAND_FILL, c);
    bar(557, 125, 565, console_trunc(127 - power / 81.0));
  }
  // From 9900 up the coloured part reaches row 3 or 4 and nothing is cleared.
  if (power < 9900) {
    setfillstyle(EMPTY_FILL, 0);
    bar(557, console_trunc(126 - power / 81.0), 565, 3);
  }
}

// 12.2 pixels per sector unit per frame, coloured from row 125 up.
void console_speed_gauge() {
  setfillstyle(BAND_FILL, 13);
  bar(574, 125, 582, console_trunc(127 - s_speed * 12.2));
  setfillstyle(EMPTY_FILL, 0);
  bar(574, console_trunc(126 - s_speed * 12.2), 582, 3);
}

}  // namespace

void three_d_rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                       std::int16_t color, std::int16_t depth) {
  setcolor(color);
  rectangle(x1, y1, x2, y2);
  for (int k = 1; k <= depth; ++k) {
    setcolor(color - 8);
    line(x2 + k, y1 - k, x2 + k, y2 + k);
    line(x1 - k, y2 + k, x2 + k, y2 + k);
    // The light edges come after the dark ones, so the corners where they
    // meet (top right and bottom left) end up light.
    setcolor(15);
    line(x1 - k, y1 - k, x1 - k, y2 + k);
    line(x1 - k, y1 - k, x2 + k, y1 - k);
  }
}

void initialize_interface() {
  three_d_rectangle(1, 1, 421, 421, 10, 1);    // short-range sensor window
  three_d_rectangle(0, 424, 366, 478, 10, 1);  // message scroll
  three_d_rectangle(425, 1, 551, 127, 10, 1);  // long-range sensor window
  three_d_rectangle(555, 1, 567, 127, 8, 1);   // power gauge
  three_d_rectangle(572, 1, 584, 127, 8, 1);   // speed gauge
  rectangle(425, 275, 627, 477);               // galaxy map, white from the bevel above
  // The dial's bevel, two pixels wide: dark right and bottom first, then the
  // light left and top over their corners.
  setcolor(8);
  line(422, 424, 422, 478);
  line(368, 478, 422, 478);
  line(421, 425, 421, 477);
  line(369, 477, 421, 477);
  setcolor(15);
  line(368, 424, 368, 478);
  line(368, 424, 422, 424);
  line(369, 425, 369, 477);
  line(369, 425, 421, 425);
}

void display_stats() {
  console_dial();
  if (tim % 8 == 0) timebar(tim);
  console_power_gauge();
  console_speed_gauge();
}

void timebar(std::int16_t frame) {
  // The frame is drawn here, not at start, so it first shows in the first frame.
  three_d_rectangle(631, 276, 638, 477, 8, 1);
  setfillstyle(EMPTY_FILL, 0);
  bar(632, 277, 637, 476);
  // The block steps down 6 pixels every 8 frames: rows 277..290 at frame 0,
  // 463..476 at frame 248.
  setfillstyle(SOLID_FILL, 4);
  bar(632, console_trunc(277 + 0.75 * frame), 637, console_trunc(290 + 0.75 * frame));
}

void console_show_enemies() {
  std::snprintf(string, sizeof string, "ENEMIES LEFT- %4d", static_cast<int>(enemies));
  gprints(string, 450, 200, 12);
}
