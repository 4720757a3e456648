// Not built yet: its owner replaces this file.
#include "display/display.h"
void sr_sensor3(int, obj *) {}
void putobj(int, int, int, float) {}
void docking(float) {}
