// Not built yet: its owner replaces this file.
#include "combat/combat.h"
void attack_formation(int, obj *) {}
int enemy_attack(int, obj *, int attack) { return attack; }
int distribute_damage(int attack) { return attack; }
