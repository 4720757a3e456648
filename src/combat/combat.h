// Combat: the ship's torpedoes and phasers, the enemy vessels' steering and
// fire with the damage it deals, and the ship's destruction.
#pragma once

#include "world/state.h"

// Frames between two torpedo launches: a launch sets t_recoil to this.
constexpr int TORPEDO_RECOIL = 10;
// The strength below which an object hit by a torpedo or a phaser is destroyed.
constexpr double DESTROYED_BELOW = 10.0;

// The torpedo command: appends a torpedo when the recoil allows it (and the
// array has room); returns the new count.
int torpedo_launch(int count, obj *objects);
// Tests every torpedo against the other objects; returns the new count.
int torpedo_track(int count, obj *objects);
// 5000 red sparks around pixel (x, y), each erased again at even odds.
void explosion(int x, int y);
// One phaser shot at every enemy vessel within 5000; returns the new count.
int phaser(int count, obj *objects);

void attack_formation(int count, obj *objects);
int enemy_attack(int count, obj *objects, int attack);
int distribute_damage(int attack);

// The animation of the ship's destruction; changes no game state.
void destruction();
