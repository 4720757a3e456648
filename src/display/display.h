// The sensors and the console: the short-range sensor picture with docking,
// the object glyphs and the clipped sensor pixel, the long-range sensor, and
// the console's frames and gauges.
#pragma once

#include <cstdint>

#include "world/state.h"

// Short-range sensor.
void sr_sensor3(int count, obj *objects);
void putobj(int x, int y, int otype, float dir);
void docking(float dis);

// Glyphs and the pixel clipped to the sensor's visible disc, centred on (219, 219).
void draw_star(int x, int y);
void draw_planet(int x, int y);
void draw_base(int x, int y);
void draw_enemy(int x, int y, float dir);
void draw_torpedo(int x, int y, float dir);
void putpixosrs(int x, int y, int col);

// Long-range sensor.
void lr_sensor3();
int putpixolrs(int x, int y, int col);

// Console.
void three_d_rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                       std::int16_t color, std::int16_t depth);
void initialize_interface();
void display_stats();
void timebar(std::int16_t frame);
// The enemy counter: "ENEMIES LEFT- %4d" with `enemies` at (450, 200) in colour 12.
void console_show_enemies();
