// The present path of a true-colour backend: the screen expanded into a 32-bit picture at
// whole scales, each screen pixel a square of one palette colour, rows at
// any pitch, and nothing written outside the picture.
#include "platform/screen_expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/world.h"

namespace {

// The sixteen colours as the game's palette defines them, 0xRRGGBB.
constexpr std::uint32_t GAME_COLOURS[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr std::uint32_t UNTOUCHED = 0xDEADBEEF;

struct expansion_case {
  int scale;
  int spare_pixels;         // pixels of padding at the end of each picture row
  int first = 0;            // the screen rows expanded: first to end - 1 (all by default,
  int end = SCREEN_HEIGHT;  // through screen_expand)
};

void PrintTo(const expansion_case &c, std::ostream *os) {
  *os << "scale " << c.scale << ", " << c.spare_pixels << " spare pixels a row, rows " << c.first
      << " to " << c.end - 1;
}

class ScreenExpansion : public WorldTest, public ::testing::WithParamInterface<expansion_case> {};

// A screen whose every pixel differs from its neighbours, with a few bytes
// above 15 of the kind only a fault could leave (they must show as their low
// four bits).
void fill_test_screen() {
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      platform_screen()[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3 + x / 5) & 15);
  platform_screen()[0][0] = 0xE1;
  platform_screen()[2][4] = 0x96;
  platform_screen()[1][9] = 0xF3;
  platform_screen()[479][639] = 0x2A;
}

TEST_P(ScreenExpansion, EveryScreenPixelIsAWholeSquareOfItsColour) {
  const expansion_case c = GetParam();
  fill_test_screen();
  // A palette whose entries cannot be told apart by accident.
  std::uint32_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = 0xFF000000u | (0x010203u * (i + 1));
  const int width = SCREEN_WIDTH * c.scale;
  const int height = SCREEN_HEIGHT * c.scale;
  const int stride = width + c.spare_pixels;
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(stride) * height + c.spare_pixels,
                                     UNTOUCHED);
  const std::size_t pitch = sizeof(std::uint32_t) * stride;
  if (c.first == 0 && c.end == SCREEN_HEIGHT) {
    screen_expand(platform_screen(), palette, c.scale, picture.data(), pitch);
  } else {
    screen_expand_rows(platform_screen(), palette, c.scale, c.first, c.end, picture.data(), pitch);
  }
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < stride; ++x) {
      const std::uint32_t got = picture[static_cast<std::size_t>(y) * stride + x];
      const int row = y / c.scale;
      const bool expanded = x < width && row >= c.first && row < c.end;
      const std::uint32_t want =
          expanded ? palette[platform_screen()[row][x / c.scale] & 15] : UNTOUCHED;
      if (got != want && ++wrong <= 5) {
        ADD_FAILURE() << "picture pixel (" << x << ", " << y << ") is " << std::hex << got
                      << ", expected " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  for (std::size_t i = static_cast<std::size_t>(stride) * height; i < picture.size(); ++i)
    EXPECT_EQ(picture[i], UNTOUCHED) << "written past the picture at " << i;
}

INSTANTIATE_TEST_SUITE_P(Scales, ScreenExpansion,
                         ::testing::Values(expansion_case{1, 0}, expansion_case{1, 3},
                                           expansion_case{2, 0}, expansion_case{2, 5},
                                           expansion_case{3, 0}, expansion_case{3, 1},
                                           expansion_case{1, 2, 0, 1}, expansion_case{2, 0, 1, 3},
                                           expansion_case{2, 4, 200, 480},
                                           expansion_case{3, 0, 479, 480}),
                         [](const auto &param_info) {
                           std::string name = "x";
                           name += std::to_string(param_info.param.scale);
                           name += "_spare";
                           name += std::to_string(param_info.param.spare_pixels);
                           name += "_rows";
                           name += std::to_string(param_info.param.first);
                           name += "to";
                           name += std::to_string(param_info.param.end);
                           return name;
                         });

// The present's walk hands over each run of changed rows once, top first,
// and leaves the shown copy equal to the screen: a run cut short or merged
// across an unchanged row would send too little or repaint too much.
struct runs_case {
  const char *name;
  std::vector<int> changed;  // rows that differ from what was shown
  bool all;
  std::vector<std::pair<int, int>> runs;  // (first, end) as handed over
};

TEST(ScreenChangedRuns, EachRunOfChangedRowsOnceAndTheCopyUpToDate) {
  const std::vector<runs_case> cases = {
      {"a still screen", {}, false, {}},
      {"a still screen repainted whole", {}, true, {{0, SCREEN_HEIGHT}}},
      {"one row at each edge", {0, SCREEN_HEIGHT - 1}, false, {{0, 1}, {479, 480}}},
      {"runs split by one unchanged row", {3, 4, 5, 7, 8}, false, {{3, 6}, {7, 9}}},
      {"changed rows inside a whole repaint", {10, 200}, true, {{0, SCREEN_HEIGHT}}},
  };
  static platform_screen_t screen;
  static platform_screen_t shown;
  for (const runs_case &c : cases) {
    SCOPED_TRACE(c.name);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x)
        screen[y][x] = shown[y][x] = static_cast<std::uint8_t>((x + y) & 15);
    // One pixel changed, far from the start of the row.
    for (const int y : c.changed) screen[y][SCREEN_WIDTH - 2] ^= 1;
    std::vector<std::pair<int, int>> got;
    screen_changed_runs(screen, shown, c.all,
                        [&got](int first, int end) { got.emplace_back(first, end); });
    EXPECT_EQ(got, c.runs);
    EXPECT_EQ(std::memcmp(screen, shown, sizeof screen), 0);
  }
}

TEST(PlatformPalette, IsTheGamesSixteenColours) {
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PLATFORM_PALETTE[i], GAME_COLOURS[i]);
  }
}

}  // namespace
