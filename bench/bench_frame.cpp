// One whole frame of the game through the headless backend: in the fullest
// quadrant of a few galaxies (the most objects to project, draw, move and pull),
// and in empty space beyond the galaxy's edge (the fixed cost of the console).
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/main_loop.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "world/state.h"

namespace {

int quadrant_load(const qu &q) { return q.st + q.ba + q.en + q.mi; }

// A fresh game from `seed`: the galaxy made, the ship in its start quadrant.
void frame_start(std::int32_t seed) {
  headless_set_hooks(headless_hooks{});
  headless_fail_open(nullptr);
  platform_reset();
  core_reset();
  core_startup(seed);
}

struct fullest {
  std::int32_t seed = 0;
  int cell = 0;
  int load = -1;
};

// Searches a handful of seeds for the quadrant with the most objects.
fullest find_fullest() {
  fullest best;
  for (std::int32_t seed = 1; seed <= 40; ++seed) {
    frame_start(seed);
    for (int i = 0; i < GALAXY_CELLS; ++i) {
      if (quadrant_load(quads[i]) > best.load) {
        best = fullest{seed, i, quadrant_load(quads[i])};
      }
    }
  }
  return best;
}

// The world just after the quadrant was populated, restored every few frames
// so that objects leaving the working area do not thin the quadrant out.
struct frame_snapshot {
  obj objects[MAX_OBJS];
  std::int16_t count;
  float x, y, vx, vy, dir;
  std::int16_t qx, qy, pwr, shield;
  qu contents;

  void take() {
    std::memcpy(objects, sectobj, sizeof objects);
    count = objs;
    x = xse, y = yse, vx = xmo, vy = ymo, dir = s_dir;
    qx = xqu, qy = yqu, pwr = power, shield = s_shield;
    contents = quadcons;
  }
  void restore() const {
    std::memcpy(sectobj, objects, sizeof objects);
    objs = count;
    xse = x, yse = y, xmo = vx, ymo = vy, s_dir = dir;
    xqu = qx, yqu = qy, power = pwr, s_shield = shield;
    quadcons = contents;
    endprog = 0;
  }
};

constexpr int FRAMES_PER_RESTORE = 32;

void run_frames(benchmark::State &state, frame_snapshot &snap) {
  std::int64_t frames = 0;
  std::int64_t objects = 0;
  for (auto _ : state) {
    if (frames % FRAMES_PER_RESTORE == 0) {
      state.PauseTiming();
      snap.restore();
      state.ResumeTiming();
    }
    objects += objs;
    core_frame();
    ++frames;
  }
  state.counters["objs"] = benchmark::Counter(static_cast<double>(objects) / frames);
  state.SetItemsProcessed(frames);
}

// Shared by both benchmarks; too large for the stack.
frame_snapshot snapshot;

// The search is made once: Google Benchmark calls a benchmark several times.
const fullest &fullest_found() {
  static const fullest best = find_fullest();
  return best;
}

void BM_FrameFullestQuadrant(benchmark::State &state) {
  const fullest &best = fullest_found();
  frame_start(best.seed);
  xqu = static_cast<std::int16_t>(best.cell % GALAXY_SIDE);
  yqu = static_cast<std::int16_t>(best.cell / GALAXY_SIDE);
  mov = 2;
  core_frame();  // populates the quadrant
  snapshot.take();
  state.counters["seed"] = best.seed;
  state.counters["quadrant_load"] = best.load;
  run_frames(state, snapshot);
}
BENCHMARK(BM_FrameFullestQuadrant);

void BM_FrameEmptySpace(benchmark::State &state) {
  frame_start(1);
  xqu = -5;
  mov = 2;
  core_frame();
  snapshot.take();
  run_frames(state, snapshot);
}
BENCHMARK(BM_FrameEmptySpace);

}  // namespace
