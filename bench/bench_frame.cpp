// One whole frame of the game through the headless backend: in the fullest
// quadrant known (the most objects to project, draw, move and pull), and in
// empty space beyond the galaxy's edge (the fixed cost of the console). Beside
// each, its floor: the least work that a correct frame must do there, written
// as plainly and tightly as it goes, without the game's code. After the usual
// table the run prints each frame's time over its floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/main_loop.h"
#include "paired.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fresh_world.h"
#include "world/qtrig.h"
#include "world/state.h"

namespace {

int quadrant_load(const qu &q) { return q.st + q.ba + q.en + q.mi; }

// A fresh game from `seed`: the galaxy made, the ship in its start quadrant.
void frame_start(std::int32_t seed) {
  fresh_world();
  core_startup(seed);
}

struct fullest {
  std::int32_t seed = 0;
  int cell = 0;
  int load = -1;
};

// The galaxy of this seed holds the fullest quadrant that a search of seeds
// 1 to 10000 found: 853 objects besides its star.
constexpr std::int32_t FULLEST_SEED = 9483;

// The quadrant with the most objects in that galaxy.
fullest find_fullest() {
  fullest best;
  frame_start(FULLEST_SEED);
  for (int i = 0; i < GALAXY_CELLS; ++i) {
    if (quadrant_load(quads[i]) > best.load) {
      best = fullest{FULLEST_SEED, i, quadrant_load(quads[i])};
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

// The game just after its first frame in the fullest quadrant, which populates it.
void enter_fullest() {
  const fullest &best = fullest_found();
  frame_start(best.seed);
  xqu = static_cast<std::int16_t>(best.cell % GALAXY_SIDE);
  yqu = static_cast<std::int16_t>(best.cell / GALAXY_SIDE);
  mov = 2;
  core_frame();
  snapshot.take();
}

// The same after a first frame in empty space, five quadrants left of the galaxy.
void enter_empty_space() {
  frame_start(1);
  xqu = -5;
  mov = 2;
  core_frame();
  snapshot.take();
}

void BM_FrameFullestQuadrant(benchmark::State &state) {
  enter_fullest();
  state.counters["seed"] = fullest_found().seed;
  state.counters["quadrant_load"] = fullest_found().load;
  run_frames(state, snapshot);
}

void BM_FrameEmptySpace(benchmark::State &state) {
  enter_empty_space();
  run_frames(state, snapshot);
}

// The floor. What every frame must do, whatever the code that does it:
// - clear the 419 x 419 sensor window;
// - for every object, project it onto the sensor and tell whether its glyph
//   can reach the visible disc (one pixel written for each that can), and
//   take both of its steps (100 x its velocity on the sensor, 1 x in the move);
// - for every object that feels the star's pull, and every enemy vessel
//   steering toward the ship, the game's own atan2, cos and sin once each:
//   their results are stored rounded to float, so no cheaper formula gives
//   the same bits;
// - redraw what moves on the console (the dial's face, ring and needle, the
//   two gauges) and the ship's four lines, with the plain memset fills and
//   the same line and circle walks (their pixels are fixed).
// It keeps its own copy of the objects and screen rows, so nothing of the
// game's code runs.
struct floor_world {
  obj objects[MAX_OBJS];
  int count = 0;
  double ship_x = 0, ship_y = 0;  // 100 x the ship's sector position
  int reach2 = 0;                 // squared pixel distance a glyph can reach from the disc
};

floor_world floor_start, floor_now;

void floor_take(const frame_snapshot &snap) {
  std::memcpy(floor_start.objects, snap.objects, sizeof floor_start.objects);
  floor_start.count = snap.count;
  floor_start.ship_x = 100.0 * snap.x;
  floor_start.ship_y = 100.0 * snap.y;
  const int reach = srs_range * 4 + 6;
  floor_start.reach2 = reach * reach;
}

std::uint8_t (&floor_screen())[SCREEN_HEIGHT][SCREEN_WIDTH] { return platform_screen(); }

// The C library's memset, called: g++ would expand a memset of a row it
// knows to be short inline, and that expansion is several times slower.
void fill_bytes(std::uint8_t *row, std::uint8_t colour, std::size_t count) {
  std::memset(row, colour, count);
}
void (*volatile const fill_row)(std::uint8_t *, std::uint8_t, std::size_t) = fill_bytes;

void floor_fill(int left, int top, int right, int bottom, std::uint8_t colour) {
  for (int y = top; y <= bottom; ++y)
    fill_row(&floor_screen()[y][left], colour, static_cast<std::size_t>(right - left + 1));
}

void floor_frame(floor_world &w) {
  auto &screen = floor_screen();
  floor_fill(2, 2, 420, 420, 0);
  int visible = 0;
  for (int i = 0; i < w.count; ++i) {
    obj &o = w.objects[i];
    const int x = static_cast<std::int32_t>(o.x - w.ship_x) * 4 / 100 + 211;
    const int y = static_cast<std::int32_t>(o.y - w.ship_y) * 4 / 100 + 211;
    const int dx = x - 219;
    const int dy = y - 219;
    if (dx * dx + dy * dy <= w.reach2) {
      screen[y][x] = static_cast<std::uint8_t>(o.otype & 15);
      ++visible;
    }
    o.x = static_cast<std::int32_t>(o.x + o.xmov * 100.0);
    o.y = static_cast<std::int32_t>(o.y + o.ymov * 100.0);
  }
  const double x0 = w.objects[0].x;
  const double y0 = w.objects[0].y;
  for (int i = 1; i < w.count; ++i) {
    obj &o = w.objects[i];
    o.x = static_cast<std::int32_t>(o.x + static_cast<double>(o.xmov));
    o.y = static_cast<std::int32_t>(o.y + static_cast<double>(o.ymov));
    if (o.otype == OTYPE_MINOR) continue;
    const double ddx = o.x - x0;
    const double ddy = o.y - y0;
    const double d2 = std::max(ddx * ddx + ddy * ddy, 1e6);
    const auto a = static_cast<float>(qatan2(ddy, ddx));
    const qtrig_direction dir = qcossin(static_cast<double>(a));
    o.xmov = static_cast<float>(o.xmov - dir.c * (1000.0 / d2));
    o.ymov = static_cast<float>(o.ymov - dir.s * (1000.0 / d2));
  }
  benchmark::DoNotOptimize(visible);
  // The console: the dial, the power and speed gauges, the ship.
  floor_fill(371, 427, 419, 475, 7);
  setcolor(0);
  circle(395, 451, 16);
  line(395, 451, 410, 460);
  floor_fill(557, 3, 565, 125, 10);
  floor_fill(574, 3, 582, 125, 0);
  setcolor(14);
  line(219, 211, 203, 205);
  line(219, 211, 203, 217);
  line(208, 211, 203, 217);
  line(208, 211, 203, 205);
}

void run_floor(benchmark::State &state) {
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (frames % FRAMES_PER_RESTORE == 0) {
      state.PauseTiming();
      floor_now = floor_start;
      state.ResumeTiming();
    }
    floor_frame(floor_now);
    benchmark::ClobberMemory();
    ++frames;
  }
  state.SetItemsProcessed(frames);
}

void BM_FloorFullestQuadrant(benchmark::State &state) {
  enter_fullest();
  floor_take(snapshot);
  run_floor(state);
}

void BM_FloorEmptySpace(benchmark::State &state) {
  enter_empty_space();
  floor_take(snapshot);
  run_floor(state);
}

// Each floor and its frame, registered under these names.
const bench_pair PAIRS[] = {
    {"fullest quadrant", "BM_FloorFullestQuadrant", BM_FloorFullestQuadrant,
     "BM_FrameFullestQuadrant", BM_FrameFullestQuadrant},
    {"empty space", "BM_FloorEmptySpace", BM_FloorEmptySpace, "BM_FrameEmptySpace",
     BM_FrameEmptySpace},
};

}  // namespace

int main(int argc, char **argv) {
  return bench_pairs_main(argc, argv, PAIRS, {"frame", "floor (ns)", "frame (ns)", "frame/floor"});
}
