// The sensors and the console: the short-range sensor picture with docking,
// the object glyphs and the clipped sensor pixel, the long-range sensor, and
// the console's frames, gauges and enemy counter.
//
// Not every call here only draws. The short-range pass moves the objects and
// serves (and may hold) the ship at a starbase; the long-range pass tells the
// player the truth about the quadrants it shows; the minor objects' twinkle
// and the long-range dots make random draws. Each contract below says so.
#pragma once

#include <cstdint>

#include "world/state.h"

// The short-range sensor's geometry. The ship's pixel is (SRS_CENTRE,
// SRS_CENTRE), where its position (100 xse, 100 yse) lands; one pixel is 25
// quadrant units. The visible disc, of radius srs_range x 4 pixels, is
// centred 8 pixels right of and below it.
constexpr int SRS_CENTRE = 211;
constexpr float SRS_DISC_CENTRE = 219.0f;

// An object's sensor pixel along one axis, from its position `pos` (quadrant
// units) and the ship's `ship` (sector units): the offset truncated to whole
// quadrant units, then 4 pixels to the sector unit in 32-bit integers, so the
// division truncates toward zero on both sides of the ship.
inline std::int32_t srs_pixel(std::int32_t pos, float ship) {
  const auto offset =
      static_cast<std::int32_t>(static_cast<double>(pos) - static_cast<double>(ship) * 100.0);
  return offset * 4 / 100 + SRS_CENTRE;
}

// The same worked in floating point and truncated once: where a phaser beam
// or a disrupter shot ends. It may lie one pixel left of or above srs_pixel.
inline int srs_line_end(std::int32_t pos, float ship) {
  return static_cast<int>(SRS_CENTRE +
                          4.0 * (static_cast<double>(pos) / 100.0 - static_cast<double>(ship)));
}

// Clears the short-range sensor's window, inside its frame, to black.
void srs_clear();
// Short-range sensor. Clears the picture; then for every object in index
// order: a starbase within 8 sector units serves the ship (docking) and,
// within 2 while dock is set, holds it (the ship takes the base's position and
// velocity); the object is drawn with the glyph of its kind; and it moves by
// 100 x its velocity, so the picture shows where it stood before this frame.
// Changes the objects, and power, s_shield, the ranges, xse, yse, xmo and ymo.
void sr_sensor3(int count, obj *objects);
// Draws one object of kind `otype` at pixel (x, y) heading `dir` when its
// centre or its nose lies in the visible disc. A minor object's twinkle makes
// one random draw; nothing outside the disc draws. An unknown kind stops the
// program.
void putobj(int x, int y, int otype, float dir);
// A starbase `dis` sector units away (0.01 to 8): raises power and s_shield by
// 0.1 / dis (clamped to FULL_POWER only at the next call) and the two sensor
// ranges by 10 / dis (clamped in this call).
void docking(float dis);
// The shield ring about the ship in colour 11, radius s_shield / 1000 + 12.
void draw_shield_ring();

// Glyphs, each pixel clipped to the visible disc unless the help screen is up.
void draw_star(int x, int y);
void draw_planet(int x, int y);
void draw_base(int x, int y);
void draw_enemy(int x, int y, float dir);
void draw_torpedo(int x, int y, float dir);
// One pixel, drawn only inside the visible disc (anywhere while inst is set).
void putpixosrs(int x, int y, int col);

// Long-range sensor: the ship's quadrant and its eight neighbours, one dot per
// enemy vessel, starbase and planet each really holds, placed by random
// draws. Every dot the range lets it show marks its quadrant explored and
// copies the quadrant's true counts into quadexp.
void lr_sensor3();
// One pixel inside the long-range circle of radius lrs_range; 1 when drawn.
int putpixolrs(int x, int y, int col);

// Console. Draws only; changes no game state.
void three_d_rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                       std::int16_t color, std::int16_t depth);
// The frames drawn once at the start.
void initialize_interface();
// The course dial and the gauges, and every eighth frame the time bar.
void display_stats();
void timebar(std::int16_t frame);
// The enemy counter: "ENEMIES LEFT- %4d" with `enemies` at (450, 200) in
// colour 12. Uses the shared message buffer `string`.
void console_show_enemies();
