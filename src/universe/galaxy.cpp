// Not built yet: its owner replaces this file.
#include "universe/universe.h"
void create_galaxy2() {}
void display_galaxy() {}
