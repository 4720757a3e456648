// Text: the game's own 8 x 8 font and the message scroll.
#pragma once

int plotchar(int x, int y, int col, unsigned char c);
int gprints(const char *text, int x, int y, int col);
int scroll(const char *text, int color);
