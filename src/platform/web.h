// What the web backend offers its executable besides backend.h: the
// browser's clock and the game's end, told to the page.
#pragma once

#include <cstdint>

// The clock reading a game in the page is seeded with: the browser's clock
// (Date.now()) in whole seconds, as the window reads the system's.
std::int32_t web_clock_reading();

// The game has ended with `status` without leaving through backend_exit (the
// frame loop finished): the page shows the last screen and its end notice.
void web_game_over(int status);
