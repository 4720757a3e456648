// Screenshots in a build without libpng: every call fails with the reason.
#include <cstdio>

#include "platform/png.h"

namespace {

// Answers the png.h calls without touching a picture or a file: the encoders and the reader copy
// this one text into the caller's buffer and return false.
constexpr const char *NO_PNG = "this build has no PNG support (configured with QPATROL_PNG=OFF)";

}  // namespace

bool platform_png_available() { return false; }

bool platform_png_encode(const platform_screen_t &, std::vector<std::uint8_t> *, char *reason,
                         std::size_t size) {
  // Cuts the text to size - 1 characters plus the terminating zero; a size of 0 writes nothing.
  std::snprintf(reason, size, "%s", NO_PNG);
  return false;
}

bool platform_png_encode_indices(const std::uint8_t *, int, int, std::vector<std::uint8_t> *,
                                 char *reason, std::size_t size) {
  std::snprintf(reason, size, "%s", NO_PNG);
  return false;
}

// The path is never opened and the screen keeps its contents, so a missing file gives this same
// reason.
bool platform_png_read(const char *, platform_screen_t &, char *reason, std::size_t size) {
  std::snprintf(reason, size, "%s", NO_PNG);
  return false;
}
