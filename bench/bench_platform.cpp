// The platform's speed: our drawing primitives and the window's present
// path, each beside the same work done by SDL2's own software path (a fill
// on an 8-bit SDL surface, a software renderer drawing into an 8-bit
// surface, SDL's blit from a paletted surface). Both sides write the same
// pixels in the same format; SDL is handed its inputs (points, lines)
// ready-made, outside the timed loop. After the usual table it prints, for each piece
// of work, SDL's time over ours: a ratio of 1 or more means ours is at least
// as fast.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "paired.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/screen_expand.h"

namespace {

// The short-range sensor window that every frame clears.
constexpr int SENSOR_LEFT = 2;
constexpr int SENSOR_TOP = 2;
constexpr int SENSOR_RIGHT = 420;
constexpr int SENSOR_BOTTOM = 420;
constexpr int SENSOR_CENTRE = 211;
constexpr int CIRCLE_RADIUS = 57;

struct pixel {
  int x, y, colour;
};
struct segment {
  int x1, y1, x2, y2;
};

// A fixed scatter of 1000 pixels over the screen (a small LCG of the
// benchmark's own, so that both sides draw exactly the same points).
std::vector<pixel> scatter() {
  std::vector<pixel> points;
  std::uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<int>(s >> 8);
  };
  for (int i = 0; i < 1000; ++i) {
    points.push_back({next() % SCREEN_WIDTH, next() % SCREEN_HEIGHT, 1 + next() % 15});
  }
  return points;
}

// 100 lines of 200 pixels from the sensor's centre, spread over every direction.
std::vector<segment> spokes() {
  std::vector<segment> lines;
  for (int i = 0; i < 100; ++i) {
    const double a = i * 2 * 3.14159265358979 / 100;
    lines.push_back({SENSOR_CENTRE, SENSOR_CENTRE,
                     SENSOR_CENTRE + static_cast<int>(199 * std::cos(a)),
                     SENSOR_CENTRE + static_cast<int>(199 * std::sin(a))});
  }
  return lines;
}

// A screen with something on every row, as during play.
void fill_screen() {
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      platform_screen()[y][x] = static_cast<std::uint8_t>((x / 7 + y / 5) & 15);
}

// SDL's side: an 8-bit paletted surface with a software renderer drawing
// into it (one byte a pixel, as our screen), and the 32-bit surfaces that
// the conversions write.
struct sdl_side {
  SDL_Surface *indexed = nullptr;
  SDL_Surface *rgb = nullptr;
  SDL_Surface *rgb_large = nullptr;  // the window's size at 2x
  SDL_Renderer *renderer = nullptr;

  sdl_side() {
    indexed =
        SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 8, SDL_PIXELFORMAT_INDEX8);
    rgb =
        SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH, SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    rgb_large = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_WIDTH * 2, SCREEN_HEIGHT * 2, 32,
                                               SDL_PIXELFORMAT_RGB888);
    if (indexed == nullptr || rgb == nullptr || rgb_large == nullptr) return;
    SDL_Color colours[16];
    for (int i = 0; i < 16; ++i) {
      colours[i] = {static_cast<Uint8>(PLATFORM_PALETTE[i] >> 16),
                    static_cast<Uint8>(PLATFORM_PALETTE[i] >> 8),
                    static_cast<Uint8>(PLATFORM_PALETTE[i]), 255};
    }
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 16);
    renderer = SDL_CreateSoftwareRenderer(indexed);
  }
  ~sdl_side() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(rgb_large);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(indexed);
  }
  bool ready() const { return renderer != nullptr; }
};

sdl_side &sdl() {
  static sdl_side side;  // built once, on first use by an SDL benchmark
  return side;
}

bool sdl_ready(benchmark::State &state) {
  if (sdl().ready()) return true;
  state.SkipWithError(SDL_GetError());
  return false;
}

void ours_bar(benchmark::State &state) {
  platform_reset();
  setfillstyle(EMPTY_FILL, 0);
  for (auto _ : state) {
    bar(SENSOR_LEFT, SENSOR_TOP, SENSOR_RIGHT, SENSOR_BOTTOM);
    benchmark::ClobberMemory();
  }
}

void sdl_fill(benchmark::State &state, SDL_Surface *surface) {
  SDL_Rect box{SENSOR_LEFT, SENSOR_TOP, SENSOR_RIGHT - SENSOR_LEFT + 1,
               SENSOR_BOTTOM - SENSOR_TOP + 1};
  for (auto _ : state) {
    SDL_FillRect(surface, &box, 0);
    benchmark::ClobberMemory();
  }
}

void sdl_fill8(benchmark::State &state) {
  if (sdl_ready(state)) sdl_fill(state, sdl().indexed);
}

void ours_putpixel(benchmark::State &state) {
  platform_reset();
  const std::vector<pixel> points = scatter();
  for (auto _ : state) {
    for (const pixel &p : points) putpixel(p.x, p.y, p.colour);
    benchmark::ClobberMemory();
  }
}

// The renderer is given the most favourable form of the same work: one batch
// of points per colour, drawn with a single call each.
void sdl_points(benchmark::State &state) {
  if (!sdl_ready(state)) return;
  SDL_Renderer *r = sdl().renderer;
  std::vector<std::vector<SDL_Point>> by_colour(16);
  for (const pixel &p : scatter()) by_colour[p.colour].push_back({p.x, p.y});
  for (auto _ : state) {
    for (int c = 1; c < 16; ++c) {
      const std::uint32_t rgb = PLATFORM_PALETTE[c];
      SDL_SetRenderDrawColor(r, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                             static_cast<Uint8>(rgb), 255);
      SDL_RenderDrawPoints(r, by_colour[c].data(), static_cast<int>(by_colour[c].size()));
    }
    SDL_RenderFlush(r);
    benchmark::ClobberMemory();
  }
}

void ours_lines(benchmark::State &state) {
  platform_reset();
  const std::vector<segment> lines = spokes();
  setcolor(14);
  for (auto _ : state) {
    for (const segment &l : lines) line(l.x1, l.y1, l.x2, l.y2);
    benchmark::ClobberMemory();
  }
}

void sdl_lines(benchmark::State &state) {
  if (!sdl_ready(state)) return;
  SDL_Renderer *r = sdl().renderer;
  const std::vector<segment> lines = spokes();
  SDL_SetRenderDrawColor(r, 0xFF, 0xFF, 0x55, 255);
  for (auto _ : state) {
    for (const segment &l : lines) SDL_RenderDrawLine(r, l.x1, l.y1, l.x2, l.y2);
    SDL_RenderFlush(r);
    benchmark::ClobberMemory();
  }
}

void ours_circle(benchmark::State &state) {
  platform_reset();
  setcolor(11);
  for (auto _ : state) {
    circle(SENSOR_CENTRE, SENSOR_CENTRE, CIRCLE_RADIUS);
    benchmark::ClobberMemory();
  }
}

// SDL has no circle: the same midpoint walk gives the points, made once
// before the timed loop (as the lines' ends are); one call draws them.
void sdl_circle(benchmark::State &state) {
  if (!sdl_ready(state)) return;
  SDL_Renderer *r = sdl().renderer;
  SDL_SetRenderDrawColor(r, 0x55, 0xFF, 0xFF, 255);
  std::vector<SDL_Point> points;
  int x = 0;
  int y = CIRCLE_RADIUS;
  int d = 1 - CIRCLE_RADIUS;
  const int c = SENSOR_CENTRE;
  while (x <= y) {
    points.insert(points.end(), {{c + x, c + y},
                                 {c - x, c + y},
                                 {c + x, c - y},
                                 {c - x, c - y},
                                 {c + y, c + x},
                                 {c - y, c + x},
                                 {c + y, c - x},
                                 {c - y, c - x}});
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
  for (auto _ : state) {
    SDL_RenderDrawPoints(r, points.data(), static_cast<int>(points.size()));
    SDL_RenderFlush(r);
    benchmark::ClobberMemory();
  }
}

void ours_convert(benchmark::State &state, int scale) {
  fill_screen();
  std::uint32_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = PLATFORM_PALETTE[i];
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(SCREEN_WIDTH * SCREEN_HEIGHT) *
                                     scale * scale);
  const std::size_t pitch = sizeof(std::uint32_t) * SCREEN_WIDTH * scale;
  for (auto _ : state) {
    screen_expand(platform_screen(), palette, scale, picture.data(), pitch);
    benchmark::DoNotOptimize(picture.data());
    benchmark::ClobberMemory();
  }
}

void ours_convert1(benchmark::State &state) { ours_convert(state, 1); }
void ours_convert2(benchmark::State &state) { ours_convert(state, 2); }

// SDL's conversion of a paletted surface: a blit to 32 bits, and for 2x that
// blit followed by SDL's stretch (SDL cannot scale while it converts).
void sdl_convert(benchmark::State &state, int scale) {
  if (!sdl_ready(state)) return;
  fill_screen();
  SDL_Surface *src = sdl().indexed;
  SDL_LockSurface(src);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    std::memcpy(static_cast<std::uint8_t *>(src->pixels) + y * src->pitch, platform_screen()[y],
                SCREEN_WIDTH);
  }
  SDL_UnlockSurface(src);
  SDL_Surface *large = sdl().rgb_large;
  SDL_Rect box{0, 0, large->w, large->h};
  for (auto _ : state) {
    if (SDL_BlitSurface(src, nullptr, sdl().rgb, nullptr) != 0 ||
        (scale == 2 && SDL_BlitScaled(sdl().rgb, nullptr, large, &box) != 0)) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    benchmark::ClobberMemory();
  }
}

void sdl_convert1(benchmark::State &state) { sdl_convert(state, 1); }
void sdl_convert2(benchmark::State &state) { sdl_convert(state, 2); }

// Each piece of work: our benchmark and SDL's, registered under these names.
const bench_pair PAIRS[] = {
    {"clear the sensor window, 8-bit", "ours/bar_419x419", ours_bar, "sdl/FillRect8_419x419",
     sdl_fill8},
    {"1000 pixels", "ours/putpixel_x1000", ours_putpixel, "sdl/RenderDrawPoints_x1000", sdl_points},
    {"100 lines of 200 pixels", "ours/line_x100", ours_lines, "sdl/RenderDrawLine_x100", sdl_lines},
    {"circle of radius 57", "ours/circle_r57", ours_circle, "sdl/RenderDrawPoints_circle_r57",
     sdl_circle},
    {"whole screen to 32-bit", "ours/expand_screen_1x", ours_convert1, "sdl/BlitSurface_8to32",
     sdl_convert1},
    {"whole screen to 32-bit at 2x", "ours/expand_screen_2x", ours_convert2,
     "sdl/BlitScaled_8to32_2x", sdl_convert2},
};

}  // namespace

int main(int argc, char **argv) {
  // The drawing runs on the headless backend, with no hooks.
  headless_set_hooks(headless_hooks{});
  return bench_pairs_main(argc, argv, PAIRS, {"work", "ours (ns)", "SDL (ns)", "SDL/ours"});
}
