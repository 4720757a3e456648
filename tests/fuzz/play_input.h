// The input of the game fuzzer, and the game it plays. The first four bytes
// are the seed (a clock reading, little-endian); the rest are pairs (WAIT,
// CODE): WAIT more key polls go by, then CODE enters the key buffer. Any byte
// is a code; an arrow is its two codes, 0 then 72, 75, 77 or 80, the second
// with WAIT 0. The game runs until a few polls after the last code, at most
// FUZZ_MAX_TICKS, or until it ends; the same keys make the same game in
// qpatrol-replay, so an input is also a key script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::int64_t FUZZ_MAX_TICKS = 2000;
// Polls after the last code, so that its effects play out for a while.
constexpr std::int64_t FUZZ_TAIL_TICKS = 60;

struct fuzz_key {
  std::int64_t tick;
  int code;
};

struct fuzz_play_input {
  std::int32_t seed = 0;
  std::vector<fuzz_key> keys;  // ticks never go down
  std::int64_t max_ticks = 0;  // no poll is made at or after this tick
};

inline fuzz_play_input fuzz_decode(const std::uint8_t *data, std::size_t size) {
  fuzz_play_input input;
  std::uint32_t seed = 0;
  for (std::size_t i = 0; i < 4 && i < size; ++i) seed |= std::uint32_t{data[i]} << (8 * i);
  input.seed = static_cast<std::int32_t>(seed);
  std::int64_t tick = 0;
  for (std::size_t i = 4; i + 1 < size; i += 2) {
    tick += data[i];
    if (tick >= FUZZ_MAX_TICKS) break;
    input.keys.push_back({tick, data[i + 1]});
  }
  const std::int64_t last = input.keys.empty() ? 0 : input.keys.back().tick;
  input.max_ticks =
      last + FUZZ_TAIL_TICKS < FUZZ_MAX_TICKS ? last + FUZZ_TAIL_TICKS : FUZZ_MAX_TICKS;
  return input;
}

// The input as a key script for tests/replays/: its command line and the
// status qpatrol-replay is to end with in the header, one line per tick.
inline std::string fuzz_key_script(const fuzz_play_input &input, int status) {
  std::string text = "# A game found by the fuzzer (tests/fuzz).\n";
  text += "# args: --seed " + std::to_string(input.seed) + " --max-ticks " +
          std::to_string(input.max_ticks) + "\n";
  text += "# status: " + std::to_string(status) + "\n";
  std::int64_t line_tick = -1;
  for (const fuzz_key &key : input.keys) {
    if (key.tick != line_tick) {
      if (line_tick >= 0) text += '\n';
      text += std::to_string(key.tick);
      line_tick = key.tick;
    }
    text += " \\";
    text += std::to_string(key.code);
  }
  if (line_tick >= 0) text += '\n';
  return text;
}
