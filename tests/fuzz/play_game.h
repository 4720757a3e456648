// One game of the game fuzzer, headless, with every invariant checked after
// every frame. The fuzz target, the corpus test of `make test` and the tool
// that turns an input into a key script all play it through this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/main_loop.h"
#include "fuzz/play_input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/invariants.h"
#include "world/state.h"

struct fuzz_game_result {
  int status = 0;  // as qpatrol-replay would end: 0 the game ended, 3 the tick limit
  std::int64_t frames = 0;
  std::string broken;  // the first broken invariant, with its frame; "" when none
};

namespace fuzz_detail {

struct stop {
  int status;
};

struct game {
  const fuzz_play_input *input = nullptr;
  std::size_t next = 0;
  world_invariants invariants;
  fuzz_game_result result;
};

inline game *current = nullptr;

inline void on_poll(std::int64_t tick) {
  game &g = *current;
  while (g.next < g.input->keys.size() && g.input->keys[g.next].tick == tick) {
    platform_key_push(g.input->keys[g.next].code);  // a full buffer drops it
    ++g.next;
  }
  if (tick >= g.input->max_ticks) throw stop{3};
}

inline void on_frame_end() {
  game &g = *current;
  const std::string broken = g.invariants.check();
  if (!broken.empty()) {
    g.result.broken = "frame " + std::to_string(g.result.frames) + ": " + broken;
    throw stop{-1};
  }
  ++g.result.frames;
}

inline void on_exit(int status) { throw stop{status}; }

}  // namespace fuzz_detail

inline fuzz_game_result fuzz_play(const fuzz_play_input &input) {
  fuzz_detail::game g;
  g.input = &input;
  fuzz_detail::current = &g;
  headless_hooks hooks;
  hooks.poll = fuzz_detail::on_poll;
  hooks.frame_end = fuzz_detail::on_frame_end;
  hooks.exit = fuzz_detail::on_exit;
  headless_set_hooks(hooks);
  headless_fail_open(nullptr);
  platform_reset();
  core_reset();
  try {
    core_startup(input.seed);
    g.invariants.start();
    while (endprog == 0) core_frame();
    g.result.status = 0;
  } catch (const fuzz_detail::stop &s) {
    g.result.status = s.status;
  }
  headless_set_hooks(headless_hooks{});
  fuzz_detail::current = nullptr;
  return g.result;
}
