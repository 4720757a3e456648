// Not built yet: its owner replaces this file.
#include "display/display.h"
void draw_star(int, int) {}
void draw_planet(int, int) {}
void draw_base(int, int) {}
void draw_enemy(int, int, float) {}
void draw_torpedo(int, int, float) {}
void putpixosrs(int, int, int) {}
