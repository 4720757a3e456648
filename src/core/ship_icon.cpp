// The program's icon: the ship's own glyph as the console draws it.
#include "core/ship_icon.h"

#include <cstring>

#include "display/display.h"
#include "helm/helm.h"
#include "platform/platform.h"
#include "world/state.h"

namespace {

// The glyph is drawn at the ship's place on the sensor; this box around it
// holds the whole glyph at any heading.
constexpr int GLYPH_BOX = 40;
constexpr int GLYPH_LEFT = SRS_CENTRE - GLYPH_BOX / 2;
constexpr int GLYPH_TOP = SRS_CENTRE - GLYPH_BOX / 2;
constexpr int ICON_GLYPH_SIDE = SHIP_ICON_SIDE / 2;

}  // namespace

void ship_icon(std::uint8_t (&icon)[SHIP_ICON_SIDE][SHIP_ICON_SIDE]) {
  platform_screen_t &screen = platform_screen();
  for (int y = GLYPH_TOP; y < GLYPH_TOP + GLYPH_BOX; ++y) {
    std::memset(&screen[y][GLYPH_LEFT], 0, GLYPH_BOX);
  }
  s_dir = -0.7853982f;
  draw_ship();
  // The glyph's extent, centred in the icon.
  int left = GLYPH_LEFT + GLYPH_BOX, right = GLYPH_LEFT, top = GLYPH_TOP + GLYPH_BOX,
      bottom = GLYPH_TOP;
  for (int y = GLYPH_TOP; y < GLYPH_TOP + GLYPH_BOX; ++y) {
    for (int x = GLYPH_LEFT; x < GLYPH_LEFT + GLYPH_BOX; ++x) {
      if (screen[y][x] == 0) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  const int x0 = (left + right + 1) / 2 - ICON_GLYPH_SIDE / 2;
  const int y0 = (top + bottom + 1) / 2 - ICON_GLYPH_SIDE / 2;
  for (int y = 0; y < SHIP_ICON_SIDE; ++y) {
    for (int x = 0; x < SHIP_ICON_SIDE; ++x) {
      icon[y][x] = screen[y0 + y / 2][x0 + x / 2];
    }
  }
  for (int y = GLYPH_TOP; y < GLYPH_TOP + GLYPH_BOX; ++y) {
    std::memset(&screen[y][GLYPH_LEFT], 0, GLYPH_BOX);
  }
}
