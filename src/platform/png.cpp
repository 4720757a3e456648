// Screenshots through libpng's simplified interface, which reports failures
// by return value and message instead of jumping out of our code.
#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// 640 x 480 x 3 = 921600 bytes; it fits the decoded picture only because platform_png_read checks
// width and height first.
constexpr std::size_t RGB_BYTES = static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3;

// libpng's simplified calls expect a zeroed structure with the version filled in.
png_image blank_image() {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return image;
}

}  // namespace

bool platform_png_available() { return true; }

// `indices` holds width x height bytes, row after row without padding. On failure `reason` gets
// libpng's message, and `png` may already have been resized.
bool platform_png_encode_indices(const std::uint8_t *indices, int width, int height,
                                 std::vector<std::uint8_t> *png, char *reason, std::size_t size) {
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<png_byte> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    // The surface keeps indices 0..15; the mask guards the table all the same.
    const std::uint32_t c = PLATFORM_PALETTE[indices[i] & 15];
    // Red, green, blue order, as PNG_FORMAT_RGB expects: index 6 is 0xAA5500 and becomes AA, 55,
    // 00.
    rgb[3 * i] = static_cast<png_byte>(c >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(c >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(c);
  }
  png_image image = blank_image();
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Into memory: libpng's own file writer removes the path it was given when
  // a write fails, which may be a device or a link that is not ours.
  png_alloc_size_t bytes = 0;
  // This first call only measures the encoded size, so that the second has a buffer large enough.
  // Row stride 0 tells libpng that the rows are packed tightly.
  if (png_image_write_get_memory_size(image, bytes, 0, rgb.data(), 0, nullptr) != 0) {
    png->resize(bytes);
    if (png_image_write_to_memory(&image, png->data(), &bytes, 0, rgb.data(), 0, nullptr) != 0) {
      // The second call leaves in `bytes` the length it really wrote, so the buffer is cut to
      // that.
      png->resize(bytes);
      return true;
    }
  }
  std::snprintf(reason, size, "%s", image.message);
  png_image_free(&image);
  return false;
}

bool platform_png_encode(const platform_screen_t &screen, std::vector<std::uint8_t> *png,
                         char *reason, std::size_t size) {
  return platform_png_encode_indices(&screen[0][0], SCREEN_WIDTH, SCREEN_HEIGHT, png, reason,
                                     size);
}

// Failures up to the decoding leave `screen` untouched; a foreign colour is found only during the
// conversion, when the pixels before it have already been stored.
bool platform_png_read(const char *path, platform_screen_t &screen, char *reason,
                       std::size_t size) {
  png_image image = blank_image();
  if (png_image_begin_read_from_file(&image, path) == 0) {
    std::snprintf(reason, size, "%s", image.message);
    png_image_free(&image);
    return false;
  }
  if (image.width != SCREEN_WIDTH || image.height != SCREEN_HEIGHT) {
    std::snprintf(reason, size, "the picture is %u x %u, not %d x %d", image.width, image.height,
                  SCREEN_WIDTH, SCREEN_HEIGHT);
    png_image_free(&image);
    return false;
  }
  // Set between the two read calls, this makes libpng convert the file's own pixel format to three
  // bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(RGB_BYTES);
  // Finishing the read also cleans up the image, so the colour failure below has nothing left to
  // free.
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    std::snprintf(reason, size, "%s", image.message);
    png_image_free(&image);
    return false;
  }
  std::size_t at = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x, at += 3) {
      const std::uint32_t colour =
          std::uint32_t{rgb[at]} << 16 | std::uint32_t{rgb[at + 1]} << 8 | rgb[at + 2];
      // Only an exact match counts: AA5500 gives 6, while AA5501 leaves -1 and fails the read.
      int index = -1;
      for (int c = 0; c < 16 && index < 0; ++c) {
        if (PLATFORM_PALETTE[c] == colour) index = c;
      }
      if (index < 0) {
        std::snprintf(reason, size, "pixel (%d, %d) is #%02X%02X%02X, not a palette colour", x, y,
                      rgb[at], rgb[at + 1], rgb[at + 2]);
        return false;
      }
      screen[y][x] = static_cast<std::uint8_t>(index);
    }
  }
  return true;
}
