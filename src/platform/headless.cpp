// The headless backend: no window, no pacing. Used by qpatrol-replay and the tests.
#include "platform/headless.h"

#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"

namespace {

headless_hooks hooks;
// Null means that the screen opens. Only the pointer is kept, so the text given to
// headless_fail_open must stay alive until backend_open has copied it into its caller's buffer.
const char *open_failure = nullptr;

}  // namespace

void headless_set_hooks(const headless_hooks &h) { hooks = h; }

void headless_fail_open(const char *reason) { open_failure = reason; }

bool backend_open(char *reason, std::size_t size) {
  if (open_failure == nullptr) return true;
  std::snprintf(reason, size, "%s", open_failure);
  return false;
}

void backend_poll(std::int64_t tick) {
  if (hooks.poll != nullptr) hooks.poll(tick);
}

void backend_present_and_wait() {}

void backend_frame_end() {
  if (hooks.frame_end != nullptr) hooks.frame_end();
}

void backend_take_events() {}

void backend_exit(int status) {
  // The exit hook may return, but backend_exit is declared [[noreturn]], so std::exit has to
  // follow it.
  if (hooks.exit != nullptr) hooks.exit(status);
  std::exit(status);
}
