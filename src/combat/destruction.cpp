// Not built yet: its owner replaces this file.
#include "combat/combat.h"
void destruction() {}
