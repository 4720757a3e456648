// The seam between the platform's shared services and one backend. Each
// executable links exactly one backend: the SDL window (qpatrol), the web
// page (qpatrol-web) or headless (qpatrol-replay and the tests). The pace's
// rule is the services' own (services.cpp): a key poll with no frame end or
// paced present since the last one (the help screen's loop) first shows the
// screen and waits one frame period, so that such a loop never spins.
#pragma once

#include <cstddef>
#include <cstdint>

// Opens the screen. Returns true on success; otherwise writes the reason,
// zero-terminated, into `reason` (at most `size` bytes) and returns false.
bool backend_open(char *reason, std::size_t size);
// Called at the start of every inkey call, before the key buffer is read:
// the window and the page deliver pending key events; headless lets its hook
// feed keys. `tick` is the number of polls made before this one.
void backend_poll(std::int64_t tick);
// Shows the screen and waits until the current frame's time is up, keeping
// the fixed pace (headless: nothing).
void backend_present_and_wait();
// After the present and wait that end a frame (headless: tells its hook).
void backend_frame_end();
// After the present and wait of a long drawing: the window and the page take
// their pending events, and the keys wait in the buffer (headless: nothing).
void backend_take_events();
// End the program with `status`.
[[noreturn]] void backend_exit(int status);
