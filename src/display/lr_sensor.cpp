// Not built yet: its owner replaces this file.
#include "display/display.h"
void lr_sensor3() {}
int putpixolrs(int, int, int) { return 0; }
