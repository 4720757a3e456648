// The command line of qpatrol-replay: which game to run (the seed), which keys
// to press, how long to run, and what to record (trace, screenshots).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A screenshot of the screen just before key poll `tick`.
struct replay_shot {
  std::int64_t tick;
  std::string path;
};

struct replay_options {
  std::optional<std::int32_t> seed;  // the clock reading; none: read the clock
  std::string keys;                  // key script, "-" for standard input; empty: no keys
  std::int64_t max_ticks = 100000;   // no key poll is made after this many
  std::string trace;                 // trace file, "-" for standard output; empty: none
  bool trace_objects = false;        // every live object in each record
  std::string screenshot;            // the screen when the run ends; empty: none
  std::vector<replay_shot> shots;    // screenshots at ticks, in the order given
};

// The usage lines shown with a bad argument.
inline constexpr const char *REPLAY_USAGE =
    "usage: qpatrol-replay [--seed N] [--keys FILE] [--max-ticks N] [--trace FILE]\n"
    "                      [--trace-objects] [--screenshot FILE.png]\n"
    "                      [--screenshot-at TICK:FILE.png ...]";

// Parses argv[1 .. argc-1]. On a bad argument returns false with a message in `error`.
bool replay_parse_options(int argc, const char *const *argv, replay_options *options,
                          std::string *error);
