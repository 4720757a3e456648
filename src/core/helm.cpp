// Not built yet: its owner replaces this file.
#include "core/helm.h"
void helm_turn_left() {}
void helm_turn_right() {}
void helm_thrust() {}
void helm_brake() {}
void helm_hyperspace() {}
void helm_course() {}
std::int16_t moveship() { return 0; }
void draw_ship() {}
