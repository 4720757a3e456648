// What the window backend offers its executable besides backend.h: the
// settings taken before the screen opens.
#pragma once

// Chooses the desktop video drivers and opens the test hook's key log when
// QPATROL_TEST_KEYLOG names a file. qpatrol's main calls it before the game
// starts.
void window_prepare();
