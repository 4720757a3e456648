// The seam between the platform's shared services and one backend. Each
// executable links exactly one backend: the SDL window (qpatrol) or headless
// (qpatrol-replay and the tests).
#pragma once

#include <cstddef>
#include <cstdint>

// Opens the screen. Returns true on success; otherwise writes the reason,
// zero-terminated, into `reason` (at most `size` bytes) and returns false.
bool backend_open(char *reason, std::size_t size);
// Called at the start of every inkey call, before the key buffer is read:
// the window delivers pending key events (and, when no frame end came since
// the last poll, shows the screen and waits one frame period); headless lets
// its hook feed keys. `tick` is the number of polls made before this one.
void backend_poll(std::int64_t tick);
// The end of a frame: show the screen and keep the pace.
void backend_frame_end();
// Show the screen during a long drawing, paced.
void backend_present_paced();
// End the program with `status`.
[[noreturn]] void backend_exit(int status);
