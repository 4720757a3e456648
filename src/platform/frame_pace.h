// The fixed pace's schedule, shared by the backends that keep one (the
// window in performance-counter units, the page in milliseconds).
#pragma once

// Starts the next frame's time and returns how long to wait for the current
// one to be up (0 when it already is). A frame that ran a little late keeps
// the schedule (the next one is shorter); after a long stall the schedule
// starts afresh instead of rushing frames.
template <typename Time>
Time frame_pace_wait(Time now, Time &deadline, Time period) {
  if (now < deadline) {
    const Time wait = deadline - now;
    deadline += period;
    return wait;
  }
  if (now - deadline < period) {
    deadline += period;
  } else {
    deadline = now + period;
  }
  return Time{0};
}
