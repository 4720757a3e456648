// The universe: the galaxy's counts and its map, the population of the
// current quadrant with objects, and their motion under the star's pull.
#pragma once

#include "world/state.h"

// Fills quads, quadexp and explored and adds the enemy vessels to `enemies`.
void create_galaxy2();
// Books the destruction of an object of `otype` in the quadrant last
// populated (core_pop_xqu, core_pop_yqu): lowers en, ba or st in quads and in
// quadcons, and enemies for an enemy vessel, never below 0; nothing at all
// when that quadrant lies outside the galaxy. Returns true for an enemy
// vessel (the caller then redraws the enemy counter).
bool book_kill(int otype);
// Redraws the galaxy map from quadexp, with the ship's quadrant marked.
void display_galaxy();
// Turns `contents` into objects from objects[0] on; returns how many were written.
int create_quadrant3(qu contents, obj *objects);
// Moves the objects, applies the pull of object 0 and drops at most one
// object outside the working area; returns the new count.
int move_objs(int count, obj *objects);
// Removes object `num`, keeping the order of the rest; returns count - 1.
int remove_obj(int count, obj *objects, int num);
