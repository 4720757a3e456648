// The test hooks' record of the keys that inkey read (see the header).
#include "platform/key_echo.h"

void platform_key_echo::clear() {
  head = 0;
  count = 0;
  buffer_count_seen = platform_key_count();
}

void platform_key_echo::sent_code(int code) {
  sent[(head + count) % PLATFORM_KEY_BUFFER] = code;
  ++count;
  buffer_count_seen = platform_key_count();
}

int platform_key_echo::taken(int (&codes)[PLATFORM_KEY_BUFFER]) {
  int read = buffer_count_seen - platform_key_count();
  if (read <= 0) return 0;
  if (read > count) read = count;
  for (int i = 0; i < read; ++i) {
    codes[i] = sent[head];
    head = (head + 1) % PLATFORM_KEY_BUFFER;
    --count;
  }
  buffer_count_seen = platform_key_count();
  return read;
}
