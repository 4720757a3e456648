// Not built yet: its owner replaces this file.
#include "combat/combat.h"
int phaser(int objs, obj *) { return objs; }
