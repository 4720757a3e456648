// The game's control flow: the start-up, the frame loop and its key commands.
#pragma once

#include <cstdint>

// The start-up: the ship at rest, the generator seeded with `clock_reading`
// (stored in t), a random heading, the screen, the console, the galaxy, the
// enemy counter, a start quadrant with a starbase and the ship at (250, 250).
void core_startup(std::int32_t clock_reading);
// One frame, all its steps in order, ending with at most one key command and
// the frame's present. endprog tells afterwards whether the game is over.
void core_frame();
// Carries out the key command for `key` (the frame's last step).
void core_command(signed char key);
// The whole game: start values, start-up, frames until endprog; returns 0.
int core_main(std::int32_t clock_reading);
