// The fixed pace of the backends that show the game to a player (the window
// in performance-counter units, the page in milliseconds): its rate and its
// schedule. The game itself has no timer (every rate of it is a rate per
// frame), so these backends are the only places that know about time.
#pragma once

// The game's pace, and the only frame rate anywhere.
constexpr int FRAMES_PER_SECOND = 30;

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
