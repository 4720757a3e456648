// What the rest of the program may ask of the platform besides drawing and
// keys: the screen's pixels, the key buffer's input side, the paced present
// and the program's end. Backends implement the calls of backend.h; the
// functions here are the same for every backend.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

// The screen: one colour index 0..15 per pixel, row by row from the top left.
using platform_screen_t = std::uint8_t[SCREEN_HEIGHT][SCREEN_WIDTH];
platform_screen_t &platform_screen();

// The colour of each index as 0xRRGGBB; the palette never changes during a
// game. Screenshots and every backend's picture take their colours from here.
constexpr std::uint32_t PLATFORM_PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Capacity of the key buffer; a code arriving when it is full is dropped.
constexpr int PLATFORM_KEY_BUFFER = 32;
// Puts one code into the key buffer; returns false when it was full and the code was dropped.
bool platform_key_push(int code);
// Puts an arrow key into the buffer as two codes, 0 then `code` (one of the KEY_ARROW_* codes).
void platform_key_push_arrow(int code);
// Empties the key buffer.
void platform_key_clear();
// How many codes wait.
int platform_key_count();

// Key polls (inkey calls) made so far in this run; the frame loop makes one
// per frame, the help screen one per poll.
std::int64_t platform_ticks();

// The end of a frame: the backend shows the screen and keeps the pace (the
// window and the page wait for the next frame time; headless returns at once).
void platform_frame_end();
// A paced present for long drawings that a player must see build up without
// a key poll in between (the window and the page show the screen and wait one
// frame period; headless does nothing).
void platform_present_paced();
// Ends the program at once with `status` (Escape in the help screen).
[[noreturn]] void platform_exit(int status);

// Restores the surface, the drawing state, the key buffer and the tick count
// to their start values: a blank screen, colour 15, fill pattern 1 in colour
// 15 and no graphics error.
void platform_reset();
