// The game in a web page: seeds from the browser's clock and plays until the
// game ends, then lets the page say so.
#include "core/main_loop.h"
#include "platform/web.h"

int main() {
  const int status = core_main(web_clock_reading());
  web_game_over(status);
  return status;
}
