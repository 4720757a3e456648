// What the window backend offers its executable besides backend.h: the
// settings taken before the screen opens.
#pragma once

#include <cstdint>

// Chooses the desktop video drivers and opens the test hook's key log when
// QPATROL_TEST_KEYLOG names a file. qpatrol's main calls it before the game
// starts.
void window_prepare();
// The window's icon: `side` x `side` colour indices (at most 64 x 64), row by
// row, shown in the sixteen colours once the window opens.
void window_set_icon(const std::uint8_t *pixels, int side);
