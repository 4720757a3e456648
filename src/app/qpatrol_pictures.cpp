// qpatrol-pictures: the pictures around the game, drawn by the game's own code.
//
//   qpatrol-pictures icon OUT.png
//       the program's icon (the ship's glyph), as the window shows it.
//   qpatrol-pictures annotate SCREENSHOT.png LABELS OUT.png
//       a screenshot of qpatrol-replay at twice its size with labels in the
//       margins, written in the game's own font, each joined by a line to the
//       point it names. LABELS has one label a line, "X Y SIDE TEXT": the
//       point on the screen (640 x 480), L or R for the left or the right
//       margin, and the text.
//       Blank lines and lines starting with # are skipped.
//
// Exit status 0, or 1 with the reason on the error stream.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/ship_icon.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "text/text.h"

namespace {

constexpr int SCALE = 2;               // the screenshot and the labels' font
constexpr int MARGIN = 320;            // each side, room for 18 letters at 2x
constexpr int BAND = 24;               // above and below the screenshot
constexpr int LETTER = 8 * SCALE;      // one letter of the font at 2x
constexpr int LABEL_GAP = LETTER + 8;  // the least distance between two labels' rows
constexpr int TEXT_COLOUR = 15;
constexpr int LINE_COLOUR = 14;
constexpr int FRAME_COLOUR = 8;

// A picture of colour indices.
struct picture {
  int width;
  int height;
  std::vector<std::uint8_t> pixels;

  picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  void put(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(colour);
  }
};

bool write_png(const char *path, const picture &p) {
  std::vector<std::uint8_t> png;
  char reason[256];
  if (!platform_png_encode_indices(p.pixels.data(), p.width, p.height, &png, reason,
                                   sizeof reason)) {
    std::fprintf(stderr, "qpatrol-pictures: %s cannot be written: %s\n", path, reason);
    return false;
  }
  std::FILE *file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "qpatrol-pictures: %s cannot be written: %s\n", path,
                 std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "qpatrol-pictures: %s cannot be written: %s\n", path,
                 std::strerror(errno));
    return false;
  }
  return true;
}

int make_icon(const char *out) {
  std::uint8_t icon[SHIP_ICON_SIDE][SHIP_ICON_SIDE];
  ship_icon(icon);
  picture p(SHIP_ICON_SIDE, SHIP_ICON_SIDE);
  std::memcpy(p.pixels.data(), icon, sizeof icon);
  return write_png(out, p) ? 0 : 1;
}

// One letter of the game's font as plotchar draws it, taken off the screen.
void draw_letter(picture &p, int left, int top, unsigned char c, int colour) {
  platform_screen_t &screen = platform_screen();
  for (int y = 0; y < 8; ++y) std::memset(screen[y], 0, 8);
  plotchar(0, 0, 15, c);
  for (int y = 0; y < 8 * SCALE; ++y) {
    for (int x = 0; x < 8 * SCALE; ++x) {
      if (screen[y / SCALE][x / SCALE] != 0) p.put(left + x, top + y, colour);
    }
  }
}

// An integer line, both ends drawn.
void draw_line(picture &p, int x1, int y1, int x2, int y2, int colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    p.put(x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

struct label {
  int x;  // the point on the screen
  int y;
  bool on_left;
  std::string text;
  int row = 0;  // the label's top in the picture
};

// Spreads the labels of one margin down the picture in the order of their
// points, each as near its point's height as the ones above it allow.
void place(std::vector<label *> &side) {
  std::sort(side.begin(), side.end(), [](const label *a, const label *b) { return a->y < b->y; });
  int next = 0;
  for (label *l : side) {
    l->row = std::max(next, BAND + l->y * SCALE - LETTER / 2);
    next = l->row + LABEL_GAP;
  }
}

int annotate(const char *shot, const char *labels_path, const char *out) {
  platform_screen_t screen;
  char reason[256];
  if (!platform_png_read(shot, screen, reason, sizeof reason)) {
    std::fprintf(stderr, "qpatrol-pictures: %s: %s\n", shot, reason);
    return 1;
  }
  std::ifstream in(labels_path);
  if (!in) {
    std::fprintf(stderr, "qpatrol-pictures: %s cannot be read: %s\n", labels_path,
                 std::strerror(errno));
    return 1;
  }
  std::vector<label> labels;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    label l;
    std::string side;
    if (!(fields >> l.x >> l.y >> side) || l.x < 0 || l.y < 0 || l.x >= SCREEN_WIDTH ||
        l.y >= SCREEN_HEIGHT || (side != "L" && side != "R")) {
      std::fprintf(stderr,
                   "qpatrol-pictures: %s:%d: expected X Y L|R TEXT with a point on the screen\n",
                   labels_path, number);
      return 1;
    }
    l.on_left = side == "L";
    std::getline(fields >> std::ws, l.text);
    if (l.text.empty() || l.text.size() * LETTER > MARGIN - 2 * LETTER) {
      std::fprintf(stderr, "qpatrol-pictures: %s:%d: a label of 1 to %d letters\n", labels_path,
                   number, MARGIN / LETTER - 2);
      return 1;
    }
    labels.push_back(l);
  }

  picture p(2 * MARGIN + SCREEN_WIDTH * SCALE, 2 * BAND + SCREEN_HEIGHT * SCALE);
  for (int y = 0; y < SCREEN_HEIGHT * SCALE; ++y) {
    for (int x = 0; x < SCREEN_WIDTH * SCALE; ++x) {
      p.put(MARGIN + x, BAND + y, screen[y / SCALE][x / SCALE]);
    }
  }
  // A frame that tells the screen's own black from the margins'.
  const int left = MARGIN - 1, right = MARGIN + SCREEN_WIDTH * SCALE;
  const int top = BAND - 1, bottom = BAND + SCREEN_HEIGHT * SCALE;
  draw_line(p, left, top, right, top, FRAME_COLOUR);
  draw_line(p, left, bottom, right, bottom, FRAME_COLOUR);
  draw_line(p, left, top, left, bottom, FRAME_COLOUR);
  draw_line(p, right, top, right, bottom, FRAME_COLOUR);

  std::vector<label *> west, east;
  for (label &l : labels) (l.on_left ? west : east).push_back(&l);
  place(west);
  place(east);
  for (const label &l : labels) {
    const bool on_left = l.on_left;
    const int width = static_cast<int>(l.text.size()) * LETTER;
    const int text_left = on_left ? MARGIN - LETTER - width : right + LETTER;
    for (std::size_t i = 0; i < l.text.size(); ++i) {
      draw_letter(p, text_left + static_cast<int>(i) * LETTER, l.row,
                  static_cast<unsigned char>(l.text[i]), TEXT_COLOUR);
    }
    // The leader: from the label's end to the point, which gets a small ring.
    const int px = MARGIN + l.x * SCALE + SCALE / 2, py = BAND + l.y * SCALE + SCALE / 2;
    const int lx = on_left ? MARGIN - LETTER / 2 : right + LETTER / 2, ly = l.row + LETTER / 2;
    draw_line(p, lx, ly, px, py, LINE_COLOUR);
    for (int a = -3; a <= 3; ++a) {
      p.put(px + a, py - 4, LINE_COLOUR);
      p.put(px + a, py + 4, LINE_COLOUR);
      p.put(px - 4, py + a, LINE_COLOUR);
      p.put(px + 4, py + a, LINE_COLOUR);
    }
  }
  return write_png(out, p) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "icon") == 0) return make_icon(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "annotate") == 0)
    return annotate(argv[2], argv[3], argv[4]);
  std::fprintf(stderr,
               "usage: qpatrol-pictures icon OUT.png\n"
               "       qpatrol-pictures annotate SCREENSHOT.png LABELS OUT.png\n");
  return 2;
}
