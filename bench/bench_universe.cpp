// Speed of the universe: generating the galaxy at start, populating the
// fullest quadrant found among many galaxies, moving its objects frame by
// frame, and redrawing the galaxy map.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fresh_world.h"
#include "universe/universe.h"
#include "world/random.h"
#include "world/state.h"

namespace {

constexpr int kSearchSeeds = 200;
constexpr int kFramesPerRound = 100;

struct fullest_quadrant {
  bool found = false;
  std::uint32_t seed = 0;
  int index = 0;
  int objects = 0;
  qu contents{};
};

fullest_quadrant fullest;

// The quadrant with the most objects (1 + en + ba + st + mi) over the
// galaxies of seeds 0 .. kSearchSeeds - 1; searched once per run.
const fullest_quadrant &find_fullest() {
  if (fullest.found) return fullest;
  for (int s = 0; s < kSearchSeeds; ++s) {
    core_reset();
    core_srand(static_cast<std::uint32_t>(s));
    create_galaxy2();
    for (int i = 0; i < GALAXY_CELLS; ++i) {
      const qu &q = quads[i];
      const int n = 1 + q.en + q.ba + q.st + q.mi;
      if (n > fullest.objects) {
        fullest.seed = static_cast<std::uint32_t>(s);
        fullest.index = i;
        fullest.objects = n;
        fullest.contents = q;
      }
    }
  }
  fullest.found = true;
  return fullest;
}

void label_fullest(benchmark::State &state, const fullest_quadrant &f) {
  state.counters["objects"] = f.objects;
  state.counters["seed"] = f.seed;
  state.counters["quadrant"] = f.index;
}

void BM_create_galaxy2(benchmark::State &state) {
  core_reset();
  std::uint32_t seed = 1;
  for (auto _ : state) {
    enemies = 0;
    core_srand(seed++);
    create_galaxy2();
    benchmark::DoNotOptimize(quads);
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = static_cast<double>(core_draws());
}
BENCHMARK(BM_create_galaxy2)->Unit(benchmark::kMillisecond);

void BM_create_quadrant3_fullest(benchmark::State &state) {
  const fullest_quadrant &f = find_fullest();
  core_reset();
  core_srand(7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(create_quadrant3(f.contents, sectobj));
    benchmark::ClobberMemory();
  }
  label_fullest(state, f);
}
BENCHMARK(BM_create_quadrant3_fullest)->Unit(benchmark::kMicrosecond);

// Every round starts from the same freshly populated quadrant, so the
// minor objects placed outside the working area are dropped again, one per
// frame, as in the frames after entry.
void BM_move_objs_fullest(benchmark::State &state) {
  const fullest_quadrant &f = find_fullest();
  core_reset();
  core_srand(7);
  obj start[MAX_OBJS];
  const int start_count = create_quadrant3(f.contents, start);
  xse = 500.0f;
  yse = 500.0f;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(sectobj, start, sizeof start);
    xmo = ymo = 0.0f;
    int n = start_count;
    state.ResumeTiming();
    for (int frame = 0; frame < kFramesPerRound; ++frame) n = move_objs(n, sectobj);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerRound);
  label_fullest(state, f);
}
BENCHMARK(BM_move_objs_fullest)->Unit(benchmark::kMicrosecond);

void BM_display_galaxy(benchmark::State &state) {
  // Draws go to the headless screen in memory.
  fresh_world();
  core_srand(3);
  create_galaxy2();
  xqu = 12;
  yqu = 12;
  for (auto _ : state) {
    display_galaxy();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_display_galaxy)->Unit(benchmark::kMicrosecond);

}  // namespace
