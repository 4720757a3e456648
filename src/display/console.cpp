// Not built yet: its owner replaces this file.
#include "display/display.h"
void three_d_rectangle(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void initialize_interface() {}
void display_stats() {}
void timebar(std::int16_t) {}
