// Running a recorded game headless: the game from a seed, keys fed from a
// script just before the polls they belong to, a trace record after every
// frame, screenshots at chosen polls and at the end.
#pragma once

#include <cstdint>

#include "replay/options.h"
#include "replay/script.h"

// Exit statuses of a run.
constexpr int REPLAY_ENDED = 0;      // the game ended by itself (victory, destruction, Escape)
constexpr int REPLAY_FAILED = 1;     // a screenshot could not be written
constexpr int REPLAY_BAD_INPUT = 2;  // a bad argument, key script or output file
constexpr int REPLAY_MAX_TICKS = 3;  // --max-ticks stopped the game

// Ends the run with a status from deep inside the game (the tick limit, Escape
// in the help screen). qpatrol-replay ends the process; a test may unwind.
using replay_stop_fn = void (*)(int status);

// Runs the game once. Opens the trace first (a trace that cannot be opened
// returns REPLAY_BAD_INPUT before the game starts). Returns REPLAY_ENDED when
// the game loop ends; every other end goes through `stop`, after the trace is
// closed and the end screenshot written (if `stop` returns, the process exits).
int replay_run(const replay_options &options, const replay_script &script, replay_stop_fn stop);

// The whole tool: parses the arguments and the key script, then runs. Bad
// input is reported on the error stream and returns REPLAY_BAD_INPUT.
int replay_main(int argc, const char *const *argv, replay_stop_fn stop);
