// The game in a window: seeds from the clock and plays until the game ends.
#include <ctime>

#include "core/main_loop.h"
#include "core/ship_icon.h"
#include "platform/window.h"

int main() {
  window_prepare();
  std::uint8_t icon[SHIP_ICON_SIDE][SHIP_ICON_SIDE];
  ship_icon(icon);
  window_set_icon(&icon[0][0], SHIP_ICON_SIDE);
  return core_main(static_cast<std::int32_t>(std::time(nullptr)));
}
