// The 640 x 480 screen of colour indices and the drawing operations over it.
// Every operation writes through one clipped pixel store, so drawing outside
// the screen has no effect, and the exact pixels of lines and circles are
// fixed (the long-range sensor's retries and the screen digest depend on them).
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

platform_screen_t screen;
int draw_colour = 15;
int fill_pattern = SOLID_FILL;
int fill_colour = 15;
int graph_error = 0;
char graph_reason[256] = "";

// The row fill of bar, reached through a pointer the compiler cannot see
// through. Knowing that a row is at most 640 bytes, g++ would otherwise
// expand the memset inline as a string store, several times slower than the
// C library's memset on rows of a few hundred bytes (the sensor's 419).
void fill_bytes(std::uint8_t *row, std::uint8_t colour, std::size_t count) {
  std::memset(row, colour, count);
}
void (*volatile const fill_row)(std::uint8_t *, std::uint8_t, std::size_t) = fill_bytes;

inline void plot(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
  screen[y][x] = static_cast<std::uint8_t>(colour & 15);
}

}  // namespace

platform_screen_t &platform_screen() { return screen; }

void initgraph(int *driver, int *mode, const char *path) {
  (void)driver;
  (void)mode;
  (void)path;
  graph_reason[0] = '\0';
  graph_error = backend_open(graph_reason, sizeof graph_reason) ? 0 : -1;
  platform_paced_now();
}

int graphresult() { return graph_error; }

const char *grapherrormsg(int code) {
  if (code == 0) return "No error";
  return graph_reason[0] != '\0' ? graph_reason : "the screen could not be opened";
}

void setcolor(int colour) { draw_colour = colour; }

void line(int x1, int y1, int x2, int y2) {
  // Always walk from the left end (the upper one for a vertical line), so that
  // both directions give the same pixels.
  if (x1 > x2 || (x1 == x2 && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = y2 >= y1 ? y2 - y1 : y1 - y2;
  const int sy = y2 >= y1 ? 1 : -1;
  if (dx >= dy) {
    int err = dx / 2;
    int y = y1;
    for (int x = x1; x <= x2; ++x) {
      plot(x, y, draw_colour);
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    }
  } else {
    int err = dy / 2;
    int x = x1;
    int y = y1;
    for (int i = 0; i <= dy; ++i) {
      plot(x, y, draw_colour);
      err -= dx;
      if (err < 0) {
        x += 1;
        err += dy;
      }
      y += sy;
    }
  }
}

void rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(left, bottom, right, bottom);
  line(left, top, left, bottom);
}

void circle(int xc, int yc, int radius) {
  int x = 0;
  int y = radius;
  int d = 1 - radius;
  while (x <= y) {
    plot(xc + x, yc + y, draw_colour);
    plot(xc - x, yc + y, draw_colour);
    plot(xc + x, yc - y, draw_colour);
    plot(xc - x, yc - y, draw_colour);
    plot(xc + y, yc + x, draw_colour);
    plot(xc - y, yc + x, draw_colour);
    plot(xc + y, yc - x, draw_colour);
    plot(xc - y, yc - x, draw_colour);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      y -= 1;
    }
    x += 1;
  }
}

void setfillstyle(int pattern, int colour) {
  fill_pattern = pattern;
  fill_colour = colour;
}

void bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right >= SCREEN_WIDTH) right = SCREEN_WIDTH - 1;
  if (bottom >= SCREEN_HEIGHT) bottom = SCREEN_HEIGHT - 1;
  if (left > right || top > bottom) return;
  const auto colour = static_cast<std::uint8_t>(fill_colour & 15);
  for (int y = top; y <= bottom; ++y) {
    std::uint8_t c = colour;
    if (fill_pattern == EMPTY_FILL) c = 0;
    // Bands two rows high, fixed to the screen rather than to the bar.
    if (fill_pattern == BAND_FILL && (y & 3) >= 2) c = 0;
    fill_row(&screen[y][left], c, static_cast<std::size_t>(right - left + 1));
  }
}

void putpixel(int x, int y, int colour) { plot(x, y, colour); }

int getpixel(int x, int y) {
  if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
  return screen[y][x];
}

void turn_graphics_on() {
  int driver = GRAPHICS_DRIVER;
  int mode = GRAPHICS_MODE;
  initgraph(&driver, &mode, "");
  const int code = graphresult();
  if (code != 0) {
    std::fprintf(stderr, "Graphics error: %s\n", grapherrormsg(code));
    platform_exit(1);
  }
}

void platform_surface_reset() {
  std::memset(screen, 0, sizeof screen);
  draw_colour = 15;
  fill_pattern = SOLID_FILL;
  fill_colour = 15;
  graph_error = 0;
  graph_reason[0] = '\0';
}
