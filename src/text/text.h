// Text: the game's own 8 x 8 font and the message scroll. Text is drawn pixel
// by pixel and paints whole cells: lit dots in the colour, the rest black.
#pragma once

// Draws character `c` in the cell whose top left is (x, y); a character the
// font lacks shows as a box. Rewrites the world's scratch glyph `dot`. Returns 8.
int plotchar(int x, int y, int col, unsigned char c);
// Draws `text` from (x, y) on, 8 pixels a character; returns its length.
int gprints(const char *text, int x, int y, int col);
// Adds a message at the bottom of the scroll: the band above moves up one
// line of 12 pixels (only its first 303 columns), the bottom line is cleared
// and `text` drawn there. Returns its length.
int scroll(const char *text, int color);
