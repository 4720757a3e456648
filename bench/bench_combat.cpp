// Combat through the headless backend: a whole frame in which a torpedo hits
// an enemy vessel (its 5000-spark burst included), the burst alone, a phaser
// shot at a quadrant full of enemy vessels, and the whole destruction
// animation of the ship.
#include <benchmark/benchmark.h>

#include "combat/combat.h"
#include "core/main_loop.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fresh_world.h"
#include "world/state.h"

namespace {

void combat_world() {
  fresh_world();
  xse = 500.0f;
  yse = 500.0f;
  xqu = yqu = core_pop_xqu = core_pop_yqu = 3;
  quads[3 * 25 + 3] = qu{20, 1, 9, 0, 200};
  quadcons = quads[3 * 25 + 3];
  enemies = 50;
  mov = 0;
  tim = 100;  // no enemy fire and no long-range refresh in the measured frame
}

// A populated quadrant: the star, 9 enemy vessels, 20 planets, 200 minor
// background objects, and a torpedo that the frame's moves carry onto the
// first vessel.
void frame_with_hit() {
  combat_world();
  int n = 0;
  sectobj[n++] = obj{40000, 40000, 0, 0, OTYPE_STAR, 10000};
  for (int e = 0; e < 9; ++e) sectobj[n++] = obj{52000 + 600 * e, 51000, 0, 0, OTYPE_ENEMY, 100};
  for (int p = 0; p < 20; ++p) sectobj[n++] = obj{30000 + 1000 * p, 60000, 0, 0, OTYPE_PLANET, 0};
  for (int m = 0; m < 200; ++m)
    sectobj[n++] = obj{25000 + 150 * m, 35000 + 97 * m, 0, 0, OTYPE_MINOR, 0};
  // One step of 101 units to the right lands it on the first vessel.
  sectobj[n++] = obj{51899, 51000, 1.0f, 0.0f, OTYPE_TORPEDO, 0};
  objs = static_cast<std::int16_t>(n);
}

void BM_FrameWithTorpedoHit(benchmark::State &state) {
  std::int64_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    frame_with_hit();
    const int before = objs;
    state.ResumeTiming();
    core_frame();
    state.PauseTiming();
    if (objs < before) ++hits;
    state.ResumeTiming();
  }
  state.counters["hit_frames"] = static_cast<double>(hits);
}
BENCHMARK(BM_FrameWithTorpedoHit)->Unit(benchmark::kMicrosecond);

void BM_Explosion(benchmark::State &state) {
  combat_world();
  for (auto _ : state) explosion(211, 211);
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_Explosion)->Unit(benchmark::kMicrosecond);

void BM_PhaserAtFullQuadrant(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    combat_world();
    // 300 vessels in range; every fifth one is weak, and those of them nearer
    // than 2000 units are destroyed by the shot.
    for (int e = 0; e < 300; ++e)
      sectobj[e] = obj{47000 + 20 * e, 50500, 0, 0, OTYPE_ENEMY, e % 5 == 0 ? 10.5f : 100.0f};
    objs = 300;
    state.ResumeTiming();
    objs = static_cast<std::int16_t>(phaser(objs, sectobj));
  }
}
BENCHMARK(BM_PhaserAtFullQuadrant)->Unit(benchmark::kMicrosecond);

void BM_Destruction(benchmark::State &state) {
  combat_world();
  for (auto _ : state) destruction();
}
BENCHMARK(BM_Destruction)->Unit(benchmark::kMillisecond);

}  // namespace
