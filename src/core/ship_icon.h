// The program's icon, drawn by the game's own code.
#pragma once

#include <cstdint>

// The icon's side in pixels.
constexpr int SHIP_ICON_SIDE = 48;

// The ship's glyph as the console draws it, heading up and to the right, in
// its own colour on black, every pixel doubled: colour indices, row by row.
// It is drawn on the screen and turns the ship, so it is made before the game
// starts, whose start values replace both.
void ship_icon(std::uint8_t (&icon)[SHIP_ICON_SIDE][SHIP_ICON_SIDE]);
