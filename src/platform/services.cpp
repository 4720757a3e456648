// The platform services that are the same for every backend: the count of
// key polls, the frame's end, the paced present, the program's end from
// inside the game, and the reset of the whole platform to its start.
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

std::int64_t ticks = 0;
// True when the screen was shown and paced since the last key poll; a poll
// without it (the help screen's loop) shows the screen and waits itself.
bool paced_since_poll = true;

}  // namespace

void platform_paced_now() { paced_since_poll = true; }

void platform_poll() {
  if (!paced_since_poll) {
    // Polls with no frame between them: show what the last key drew, then
    // wait a frame period instead of spinning.
    backend_present_and_wait();
  }
  paced_since_poll = false;
  backend_poll(ticks);
  ++ticks;
}

std::int64_t platform_ticks() { return ticks; }

void platform_frame_end() {
  // Present first: everything drawn in the frame, the key command's own
  // drawing included, is on the screen before the wait.
  backend_present_and_wait();
  backend_frame_end();
  paced_since_poll = true;
}

void platform_present_paced() {
  backend_present_and_wait();
  backend_take_events();
  paced_since_poll = true;
}

void platform_exit(int status) { backend_exit(status); }

void platform_reset() {
  platform_surface_reset();
  platform_key_clear();
  ticks = 0;
}
