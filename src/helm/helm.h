// The helm: the key commands that turn, thrust, brake, jump to hyperspace and
// face the course, the ship's move through its quadrant and into the next,
// and the drawing of the ship at the sensor's centre.
#pragma once

#include <cstdint>

#include "world/state.h"

// 64 presses make a turn.
constexpr double HELM_TURN_STEP = HALF_TURN / 32;
static_assert(HELM_TURN_STEP == 0.09817476875);

void helm_turn_left();   // s_dir -= HELM_TURN_STEP
void helm_turn_right();  // s_dir += HELM_TURN_STEP
void helm_thrust();      // 0.01 along the heading, exhaust, costs 1
void helm_brake();       // velocity x 0.9, costs 1
void helm_hyperspace();  // 0.1 along the heading, long exhaust, costs draw mod 20
void helm_course();      // heading along the direction of motion

// Moves the ship by its velocity; 2 when it entered another quadrant, else 0.
std::int16_t moveship();
// The ship, a yellow arrowhead at the sensor's centre, drawn on top of the objects.
void draw_ship();
