// The test hooks' record of keys (the window's key log, the page's keys
// hook): which codes each inkey call took out of the key buffer. A backend
// notes every code it put into the buffer; only inkey reads the buffer and
// only that backend fills it, so the drop in the buffer's count since the
// record last looked is the number of codes read, oldest first.
#pragma once

#include "platform/platform.h"

struct platform_key_echo {
  int sent[PLATFORM_KEY_BUFFER];  // codes put into the buffer and not yet read, oldest first
  int head = 0;
  int count = 0;
  int buffer_count_seen = 0;  // the buffer's count when the record last looked

  // Forgets every code noted (the buffer was just cleared).
  void clear();
  // Notes `code`, which the buffer has just accepted.
  void sent_code(int code);
  // Writes into `codes` the codes read since the last call, oldest first, and
  // returns how many (0 when none was read).
  int taken(int (&codes)[PLATFORM_KEY_BUFFER]);
};
