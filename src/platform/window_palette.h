// The window's present path: the sixteen screen colours as 32-bit pixels and
// the expansion of the colour-index screen into a 32-bit picture. Kept in a
// header of its own, free of SDL, so that the platform benchmark measures the
// very code the window runs every frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// The sixteen colours as 0xAARRGGBB (opaque), in colour-index order.
constexpr std::uint32_t WINDOW_PALETTE[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
    0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// Writes the whole screen as 0xAARRGGBB pixels into `out`, whose rows are
// `pitch_bytes` apart (a locked texture's rows may be wider than 640 pixels).
// The surface stores only 0..15, but the index is masked anyway so that a
// stray byte can never read outside the palette.
inline void window_convert_screen(const platform_screen_t &screen, void *out,
                                  std::size_t pitch_bytes) {
  auto *row_bytes = static_cast<std::uint8_t *>(out);
  for (int y = 0; y < SCREEN_HEIGHT; ++y, row_bytes += pitch_bytes) {
    auto *row = reinterpret_cast<std::uint32_t *>(row_bytes);
    const std::uint8_t *src = screen[y];
    for (int x = 0; x < SCREEN_WIDTH; ++x) row[x] = WINDOW_PALETTE[src[x] & 15];
  }
}
