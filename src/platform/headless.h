// The headless backend: the screen lives in memory only, keys come from a
// script or a test, nothing is paced. Its hooks let qpatrol-replay and the
// tests see every poll, every frame end and the program's end.
#pragma once

#include <cstdint>

struct headless_hooks {
  // Before inkey call `tick` reads the key buffer (feed keys, take screenshots, stop).
  void (*poll)(std::int64_t tick) = nullptr;
  // After the last step of every frame.
  void (*frame_end)() = nullptr;
  // The program ends with `status` from inside the game (Escape in the help
  // screen, a failed screen start). A hook that returns is followed by std::exit.
  void (*exit)(int status) = nullptr;
};

// Replaces every hook (the default: none, and std::exit at the end).
void headless_set_hooks(const headless_hooks &hooks);
// Makes the next backend_open fail with `reason` (nullptr: succeed again).
void headless_fail_open(const char *reason);
