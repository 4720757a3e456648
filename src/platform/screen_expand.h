// The expansion of the colour-index screen (or some of its rows) into a 32-bit
// picture, each screen pixel a square of whole picture pixels in a palette of
// the caller's pixel format: the present path of any backend that shows the
// screen as a true-colour picture. Free of every library, so that the platform
// benchmark measures the very code the window runs every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

// One screen row at 1x: eight screen pixels at a time, read as one word,
// each two of them one 64-bit pair from `pairs` (only the low four bits of a
// byte are used).
inline void screen_expand_row_1x(const std::uint8_t *src, std::uint8_t *dst,
                                 const std::uint64_t (&pairs)[256]) {
  for (int x = 0; x < SCREEN_WIDTH; x += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, src + x, sizeof eight);
    // Each pair goes straight to the picture: gathering them in a local
    // array first and copying it out stalls on the reload.
    for (int k = 0; k < 4; ++k) {
      const std::uint64_t two =
          pairs[((eight >> (16 * k)) & 0x0F) | ((eight >> (16 * k + 4)) & 0xF0)];
      std::memcpy(dst + 4 * x + 8 * k, &two, sizeof two);
    }
  }
}

// One screen row at 2x, both picture rows at once (`below` is the second):
// each screen pixel one 64-bit doubled pixel in each.
inline void screen_expand_row_2x(const std::uint8_t *src, std::uint8_t *dst, std::uint8_t *below,
                                 const std::uint64_t (&doubles)[16]) {
  for (int x = 0; x < SCREEN_WIDTH; x += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, src + x, sizeof eight);
    for (int k = 0; k < 8; ++k) {
      const std::uint64_t two = doubles[(eight >> (8 * k)) & 0x0F];
      std::memcpy(dst + 8 * x + 8 * k, &two, sizeof two);
      std::memcpy(below + 8 * x + 8 * k, &two, sizeof two);
    }
  }
}

// One screen row at any scale across.
inline void screen_expand_row_any(const std::uint8_t *src, std::uint8_t *dst,
                                  const std::uint32_t (&single)[16], int scale) {
  auto *row = reinterpret_cast<std::uint32_t *>(dst);
  for (int x = 0; x < SCREEN_WIDTH; ++x) {
    const std::uint32_t c = single[src[x] & 15];
    for (int k = 0; k < scale; ++k) row[x * scale + k] = c;
  }
}

// Writes the screen rows `first` to `end` - 1, `scale` times enlarged, into
// the picture whose top left corner is `out`: each screen pixel becomes a
// square of scale x scale pixels of `palette` (the sixteen colours in the
// picture's own pixel format), and the picture's rows lie `pitch_bytes` apart.
// The picture (640 * scale by 480 * scale) must fit; the rows of other
// screen rows are left as they are. The surface stores only 0..15, but only
// the low four bits of a byte are used, so that a stray byte can never read
// outside the palette.
inline void screen_expand_rows(const platform_screen_t &screen, const std::uint32_t (&palette)[16],
                               int scale, int first, int end, void *out, std::size_t pitch_bytes) {
  // Tables on the stack, which the stores cannot alias: every two screen
  // pixels (16 x 16 cases) as one 64-bit pair of picture pixels, and every
  // screen pixel doubled. A pair's byte order is the machine's, hence memcpy.
  std::uint64_t pairs[256];
  std::uint64_t doubles[16];
  std::uint32_t single[16];
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t halves[2] = {palette[i & 15], palette[i >> 4]};
    std::memcpy(&pairs[i], halves, sizeof halves);
  }
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t halves[2] = {palette[i], palette[i]};
    std::memcpy(&doubles[i], halves, sizeof halves);
    single[i] = palette[i];
  }
  const std::size_t row_bytes = sizeof(std::uint32_t) * SCREEN_WIDTH * scale;
  auto *picture = static_cast<std::uint8_t *>(out);
  for (int y = first; y < end; ++y) {
    std::uint8_t *top = picture + pitch_bytes * static_cast<std::size_t>(y * scale);
    if (scale == 1) {
      screen_expand_row_1x(screen[y], top, pairs);
    } else if (scale == 2) {
      // Both rows of the squares in one pass, cheaper than a copy after.
      screen_expand_row_2x(screen[y], top, top + pitch_bytes, doubles);
    } else {
      screen_expand_row_any(screen[y], top, single, scale);
      // The other rows of the squares repeat the first.
      for (int k = 1; k < scale; ++k) std::memcpy(top + pitch_bytes * k, top, row_bytes);
    }
  }
}

// The whole screen: screen_expand_rows for every row.
inline void screen_expand(const platform_screen_t &screen, const std::uint32_t (&palette)[16],
                          int scale, void *out, std::size_t pitch_bytes) {
  screen_expand_rows(screen, palette, scale, 0, SCREEN_HEIGHT, out, pitch_bytes);
}

// The present path's walk over what changed: every run of consecutive screen
// rows that differ from `shown` (with `all`, every row, as one run) is copied
// into `shown` and handed to `run(first, end)`, rows first to end - 1, top
// first. A still screen costs one comparison a row.
template <typename Run>
void screen_changed_runs(const platform_screen_t &screen, platform_screen_t &shown, bool all,
                         Run run) {
  const auto changed = [&](int y) {
    return all || std::memcmp(screen[y], shown[y], SCREEN_WIDTH) != 0;
  };
  int y = 0;
  while (y < SCREEN_HEIGHT) {
    if (!changed(y)) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < SCREEN_HEIGHT && changed(y)) ++y;
    std::memcpy(shown[first], screen[first], static_cast<std::size_t>(y - first) * SCREEN_WIDTH);
    run(first, y);
  }
}
