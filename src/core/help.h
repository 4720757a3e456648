// The help screen: seven pages on the short-range sensor window with its own
// key loop. No frame runs while it is up, so the game stands still.
#pragma once

// Shows the key list and reads keys until "b" returns to the game. Escape
// ends the program from here (platform_exit(0)): see help.cpp for why.
void help_screen();
