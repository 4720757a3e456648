// Not built yet: its owner replaces this file.
#include "universe/universe.h"
int move_objs(int objs, obj *) { return objs; }
int remove_obj(int objs, obj *, int) { return objs - 1; }
