// Not built yet: its owner replaces this file.
#include "combat/combat.h"
int torpedo_launch(int objs, obj *) { return objs; }
int torpedo_track(int objs, obj *) { return objs; }
void explosion(int, int) {}
