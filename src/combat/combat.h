// Combat: the ship's torpedoes and phasers, the enemy vessels' steering and
// fire with the damage it deals, and the ship's destruction.
//
// The object functions take the live count and the array (the frame loop
// hands them objs and sectobj) and return the new count when they may remove
// objects. A destroyed object is booked in the galaxy's counts (book_kill),
// and the enemy counter is redrawn when it was an enemy vessel.
#pragma once

#include "world/state.h"

// Frames between two torpedo launches: a launch sets t_recoil to this.
constexpr int TORPEDO_RECOIL = 10;
// The strength below which an object hit by a torpedo or a phaser is destroyed.
constexpr double DESTROYED_BELOW = 10.0;

// The torpedo command: when t_recoil is 0 and the array has room, appends a
// torpedo 3 sector units ahead of the ship, sets t_recoil and draws it at
// once; returns the new count. Makes no random draw.
int torpedo_launch(int count, obj *objects);
// Every torpedo with another object in reach (not a minor object) explodes
// on the sensor and goes; the object hit loses half its strength and, below
// DESTROYED_BELOW, goes too and is booked. Returns the new count.
int torpedo_track(int count, obj *objects);
// 5000 red sparks around pixel (x, y), each erased again at even odds:
// three random draws a spark; draws only.
void explosion(int x, int y);
// One phaser shot at every enemy vessel within 5000 quadrant units, when
// power is above 10: each beam costs power and drains the vessel; a vessel
// drained below DESTROYED_BELOW explodes, goes and is booked. Returns the new
// count.
int phaser(int count, obj *objects);

// The enemy vessels' steering: changes their velocities and spends their
// strength as energy. Makes no random draw.
void attack_formation(int count, obj *objects);
// Every vessel in range with energy fires: draws the shot and the shield
// ring, adds to the running attack total `attack` and deals it out through
// distribute_damage whenever it passes 500; returns the total carried on.
int enemy_attack(int count, obj *objects, int attack);
// Deals an attack total to the shields and, at random, to the sensors, the
// crew and power (one draw per pick); returns what is carried to the next shot.
int distribute_damage(int attack);

// The animation of the ship's destruction: draws and makes random draws, with
// a paced present every so many points; changes no other game state.
void destruction();
