// Not built yet: its owner replaces this file.
#include "universe/universe.h"
int create_quadrant3(qu, obj *) { return 0; }
