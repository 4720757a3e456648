// The platform services that are the same for every backend: the count of
// key polls, the frame's end, the paced present, the program's end from
// inside the game, and the reset of the whole platform to its start.
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

std::int64_t ticks = 0;

}  // namespace

void platform_poll() {
  backend_poll(ticks);
  ++ticks;
}

std::int64_t platform_ticks() { return ticks; }

void platform_frame_end() { backend_frame_end(); }

void platform_present_paced() { backend_present_paced(); }

void platform_exit(int status) { backend_exit(status); }

void platform_reset() {
  platform_surface_reset();
  platform_key_clear();
  ticks = 0;
}
