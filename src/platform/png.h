// Screenshots: the screen's colour indices encoded as a PNG picture, and read
// back into colour indices. One image pixel per screen pixel, 640 x 480, 8-bit
// RGB in the game's fixed 16-colour palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

// Encodes `screen` as the bytes of a PNG file into `png`; the caller writes
// them where it wants. Returns false with the reason, zero-terminated, in
// `reason` (at most `size` bytes) when it cannot.
bool platform_png_encode(const platform_screen_t &screen, std::vector<std::uint8_t> *png,
                         char *reason, std::size_t size);
// The same for any picture of colour indices: `width` x `height` of them,
// row by row from the top left (qpatrol-pictures' larger pictures).
bool platform_png_encode_indices(const std::uint8_t *indices, int width, int height,
                                 std::vector<std::uint8_t> *png, char *reason, std::size_t size);

// Reads a 640 x 480 picture back into colour indices. Returns false, with the
// reason, when the file cannot be read, has another size, or holds a colour
// outside the palette.
bool platform_png_read(const char *path, platform_screen_t &screen, char *reason, std::size_t size);

// False in a build without libpng: there, both calls above fail and say so.
bool platform_png_available();
