// The game in a window: seeds from the clock and plays until the game ends.
#include <ctime>

#include "core/main_loop.h"
#include "platform/window.h"

int main() {
  window_prepare();
  return core_main(static_cast<std::int32_t>(std::time(nullptr)));
}
