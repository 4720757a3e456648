// The cost of the game's text and console drawing: a 40-character line of the
// font (2560 single-pixel writes), one message scroll (11,514 pixel reads and
// writes and a line of text), one help page turn, and one frame's console update.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/help.h"
#include "display/display.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fresh_world.h"
#include "text/text.h"
#include "world/state.h"

namespace {

void BM_gprints_line(benchmark::State &state) {
  fresh_world();
  for (auto _ : state) {
    benchmark::DoNotOptimize(gprints("THE HYPERDRIVE IS MUCH FASTER THAN THE  ", 12, 150, 14));
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_gprints_line);

void BM_scroll(benchmark::State &state) {
  fresh_world();
  for (auto _ : state) benchmark::DoNotOptimize(scroll("SELF DESTRUCT INITIATED", 15));
}
BENCHMARK(BM_scroll);

// One entry into the help screen: page 1, one page turn to the engines page, back.
void feed_help_keys(std::int64_t tick) { platform_key_push(tick % 2 == 0 ? 'h' : 'b'); }

void BM_help_screen_visit(benchmark::State &state) {
  fresh_world();
  headless_hooks hooks;
  hooks.poll = feed_help_keys;
  headless_set_hooks(hooks);
  for (auto _ : state) help_screen();
  headless_set_hooks(headless_hooks{});
}
BENCHMARK(BM_help_screen_visit);

void BM_display_stats(benchmark::State &state) {
  fresh_world();
  xmo = 1.5f;
  ymo = -2.0f;
  s_speed = 2.5f;
  power = 4321;
  for (auto _ : state) {
    display_stats();
    ++tim;
  }
}
BENCHMARK(BM_display_stats);

}  // namespace
