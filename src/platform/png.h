// Screenshots: the screen's colour indices written as a PNG picture, and read
// back into colour indices. One image pixel per screen pixel, 640 x 480, 8-bit
// RGB in the game's fixed 16-colour palette.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// Writes `screen` to `path`. Returns false when the file cannot be written,
// with the reason, zero-terminated, in `reason` (at most `size` bytes).
bool platform_png_write(const char *path, const platform_screen_t &screen, char *reason,
                        std::size_t size);

// Reads a 640 x 480 picture back into colour indices. Returns false, with the
// reason, when the file cannot be read, has another size, or holds a colour
// outside the palette.
bool platform_png_read(const char *path, platform_screen_t &screen, char *reason, std::size_t size);

// False in a build without libpng: there, both calls above fail and say so.
bool platform_png_available();
