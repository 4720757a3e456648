// The key buffer (32 codes, a code arriving when it is full is dropped), the
// console calls kbhit and getch over it, and the game's key poll inkey. The
// backends fill the buffer: the window from its key events, the web page from
// the page's key queue, headless from a key script or a test.
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

int keys[PLATFORM_KEY_BUFFER];
int key_head = 0;  // index of the oldest waiting code
int key_count = 0;

}  // namespace

bool platform_key_push(int code) {
  if (key_count == PLATFORM_KEY_BUFFER) return false;
  keys[(key_head + key_count) % PLATFORM_KEY_BUFFER] = code;
  ++key_count;
  return true;
}

void platform_key_push_arrow(int code) {
  platform_key_push(0);
  platform_key_push(code);
}

void platform_key_clear() {
  key_head = 0;
  key_count = 0;
}

int platform_key_count() { return key_count; }

int kbhit() { return key_count > 0 ? 1 : 0; }

int getch() {
  if (key_count == 0) return 0;
  const int code = keys[key_head];
  key_head = (key_head + 1) % PLATFORM_KEY_BUFFER;
  --key_count;
  return code;
}

char inkey() {
  platform_poll();
  int code = 0;
  // Nine reads, each replacing the last: an arrow's leading 0 is replaced by
  // its second code, and codes beyond the ninth wait for the next poll.
  for (int i = 0; i < 9; ++i) {
    if (kbhit()) code = getch();
  }
  return static_cast<char>(code);
}
