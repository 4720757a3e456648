// Combat: the ship's torpedoes and phasers, the enemy vessels' steering and
// fire with the damage it deals, and the ship's destruction.
#pragma once

#include "world/state.h"

// The torpedo command: appends a torpedo when the recoil allows it (and the
// array has room); returns the new count.
int torpedo_launch(int objs, obj *sectobj);
// Tests every torpedo against the other objects; returns the new count.
int torpedo_track(int objs, obj *sectobj);
// 5000 red sparks around pixel (x, y), each erased again at even odds.
void explosion(int x, int y);
// One phaser shot at every enemy vessel within 5000; returns the new count.
int phaser(int objs, obj *sectobj);

void attack_formation(int objs, obj *sectobj);
int enemy_attack(int objs, obj *sectobj, int attack);
int distribute_damage(int attack);

// The animation of the ship's destruction; changes no game state.
void destruction();
