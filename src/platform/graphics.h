// The game's graphics and keyboard services: a 640 x 480 screen of colour
// indices with the drawing operations the game calls, the key buffer read by
// kbhit/getch, and the game's own thin layer over them (turn_graphics_on,
// inkey). Nothing here knows SDL or the browser; the backends (window, web
// page, headless) sit behind backend.h.
#pragma once

#include <cstdint>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// Fill patterns of setfillstyle.
constexpr int EMPTY_FILL = 0;  // paints colour 0
constexpr int SOLID_FILL = 1;  // the fill colour
constexpr int BAND_FILL = 2;   // rows with y mod 4 of 0 or 1 in the colour, 2 or 3 in colour 0

// Driver and mode numbers of initgraph: the 640 x 480, 16-colour screen.
constexpr int GRAPHICS_DRIVER = 9;
constexpr int GRAPHICS_MODE = 2;

// Opens the screen through the backend; graphresult() tells how it went.
void initgraph(int *driver, int *mode, const char *path);
// 0 after a good start, otherwise an error code for grapherrormsg.
int graphresult();
// The text for an error code of graphresult (the backend's reason).
const char *grapherrormsg(int code);

// Colour of line, rectangle and circle. Stored as given; pixels take its low four bits.
void setcolor(int colour);
// Integer Bresenham line, both ends drawn, the same pixels in either direction.
void line(int x1, int y1, int x2, int y2);
// The four edges of the box between two corners given in either order.
void rectangle(int left, int top, int right, int bottom);
// Midpoint circle outline; radius 0 plots the centre, a negative radius nothing.
void circle(int xc, int yc, int radius);
// Pattern and colour used by bar.
void setfillstyle(int pattern, int colour);
// Every pixel of the box between two corners in either order, edges included.
void bar(int left, int top, int right, int bottom);
// One pixel; outside the screen nothing is written. Colours above 15 keep their low four bits.
void putpixel(int x, int y, int colour);
// The colour index at (x, y); 0 outside the screen.
int getpixel(int x, int y);

// The key codes the game tells apart. Printable keys are their character's
// code. An arrow key arrives as two codes, 0 and then its own code, which is
// the code of a capital letter: a single read of the pair sees only that
// letter, so "H" thrusts as the up arrow does.
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_ARROW_UP = 'H';     // 72
constexpr int KEY_ARROW_LEFT = 'K';   // 75
constexpr int KEY_ARROW_RIGHT = 'M';  // 77
constexpr int KEY_ARROW_DOWN = 'P';   // 80

// Non-zero while a key code waits in the buffer.
int kbhit();
// The next key code from the buffer (0 when it is empty; the game asks kbhit first).
int getch();

// Opens the screen; on failure writes "Graphics error: <reason>" to the error
// stream and ends the program with status 1.
void turn_graphics_on();
// One key poll, never waiting: starts at 0 and reads up to nine waiting codes,
// each replacing the last. Returns the last one, or 0 when none waited.
char inkey();
