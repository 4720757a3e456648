// The bitmap font: every code's 64 pixels, the box glyph for codes without a
// glyph, cells painted whole, the fixed 8-pixel advance of gprints.
#include <string>

#include "support/font_reference.h"
#include "support/world.h"
#include "text/text.h"

namespace {

namespace fr = font_reference;

class Font : public WorldTest {};

// Each code 0..255 is drawn over a cell painted in a marker colour, right
// after a different glyph: all 64 pixels must be written (lit in the colour,
// the rest black), nothing around the cell, and the working grid must hold
// the glyph with 'Q' for its lit dots.
TEST_F(Font, EveryCodePaintsItsGlyphWhole) {
  constexpr int x = 100, y = 60, colour = 13, marker = 6;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    fr::paint(x - 1, y - 1, x + 8, y + 8, marker);
    // The previous code's glyph fills the grid first; the next must not keep any of it.
    plotchar(x, y, colour, static_cast<unsigned char>((code + 1) % 256));
    fr::paint(x, y, x + 7, y + 7, marker);
    EXPECT_EQ(plotchar(x, y, colour, static_cast<unsigned char>(code)), 8);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const bool on = fr::lit(code, col, row);
        ASSERT_EQ(getpixel(x + col, y + row), on ? colour : 0) << "col " << col << " row " << row;
        ASSERT_EQ(dot[row][col] == 'Q', on) << "grid col " << col << " row " << row;
      }
    // The ring just outside the cell is untouched.
    for (int i = -1; i <= 8; ++i) {
      ASSERT_EQ(getpixel(x + i, y - 1), marker);
      ASSERT_EQ(getpixel(x + i, y + 8), marker);
      ASSERT_EQ(getpixel(x - 1, y + i), marker);
      ASSERT_EQ(getpixel(x + 8, y + i), marker);
    }
  }
}

// Which codes have a glyph of their own, worked out from the character set
// (space, apostrophe, comma to 9, question mark, A to Z): the rest, lower-case
// letters and the colon included, show the box. Of all glyphs only the box
// lights column 7, and only the box and the comma light row 7.
TEST_F(Font, CodesOutsideTheSetShowTheBox) {
  const std::string own = " ',-./0123456789?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    plotchar(200, 200, 15, static_cast<unsigned char>(code));
    const bool is_box = code == 0 || own.find(static_cast<char>(code)) == std::string::npos;
    int lit_col7 = 0, lit_row7 = 0;
    bool same_as_box = true;
    for (int i = 0; i < 8; ++i) {
      lit_col7 += getpixel(207, 200 + i) == 15;
      lit_row7 += getpixel(200 + i, 207) == 15;
      for (int j = 0; j < 8; ++j)
        same_as_box &=
            (getpixel(200 + j, 200 + i) == 15) == (((fr::box_rows[i] >> (7 - j)) & 1) != 0);
    }
    EXPECT_EQ(same_as_box, is_box);
    EXPECT_EQ(lit_col7 > 0, is_box);
    EXPECT_EQ(lit_row7 > 0, is_box || code == ',');
  }
}

// The letter A as described in words: columns 1 to 5 of the top row, columns
// 0, 1, 5 and 6 of rows 1, 2, 4, 5 and 6, columns 0 to 6 of row 3, nothing of row 7.
TEST_F(Font, LetterAMatchesItsDescription) {
  gprints("A", 30, 30, 10);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      bool on = false;
      if (row == 0) on = col >= 1 && col <= 5;
      if (row == 1 || row == 2 || row == 4 || row == 5 || row == 6)
        on = col == 0 || col == 1 || col == 5 || col == 6;
      if (row == 3) on = col <= 6;
      EXPECT_EQ(getpixel(30 + col, 30 + row), on ? 10 : 0) << col << "," << row;
    }
}

// A hyphen in colour 14 at (10, 10): x 10 to 16 of rows 13 and 14 lit, the
// other 50 pixels of the cell black, even over a painted background.
TEST_F(Font, HyphenAtTenTen) {
  fr::paint(0, 0, 30, 30, 9);
  EXPECT_EQ(gprints("-", 10, 10, 14), 1);
  int lit = 0, black = 0;
  for (int y = 10; y <= 17; ++y)
    for (int x = 10; x <= 17; ++x) {
      const bool on = (y == 13 || y == 14) && x <= 16;
      EXPECT_EQ(getpixel(x, y), on ? 14 : 0) << x << "," << y;
      lit += getpixel(x, y) == 14;
      black += getpixel(x, y) == 0;
    }
  EXPECT_EQ(lit, 14);
  EXPECT_EQ(black, 50);
  EXPECT_EQ(getpixel(9, 13), 9);
  EXPECT_EQ(getpixel(18, 13), 9);
}

// "A B": the space paints its whole cell black, erasing what was under it.
TEST_F(Font, SpaceErasesItsCell) {
  fr::paint(40, 40, 80, 50, 12);
  EXPECT_EQ(gprints("A B", 48, 42, 15), 3);
  EXPECT_EQ(count_pixels(0, 56, 42, 63, 49), 64);
  fr::screen want = fr::screen::of_game();
  want.text("A", 48, 42, 15);
  want.text("B", 64, 42, 15);
  EXPECT_TRUE(fr::same_pixels(want));
}

// The empty string draws nothing and counts 0.
TEST_F(Font, EmptyStringDrawsNothing) {
  fr::paint(0, 0, 50, 50, 3);
  const fr::screen before = fr::screen::of_game();
  EXPECT_EQ(gprints("", 10, 10, 15), 0);
  EXPECT_TRUE(fr::same_pixels(before));
}

// gprints advances 8 pixels per character with no wrapping: n characters
// cover x to x + 8n - 1 and rows y to y + 7; cells past the screen's edge are
// clipped and still counted.
TEST_F(Font, StringsAdvanceEightPixelsAndClipAtTheEdge) {
  struct text_case {
    const char *text;
    int x, y, colour;
  };
  const text_case cases[] = {
      {"ENEMIES LEFT-   57", 450, 200, 12},
      {"HELLO, WORLD? 0123456789", 5, 300, 11},
      {"lower:case", 100, 100, 14},
      {"EDGE", 620, 470, 15},
      {"WAY OFF", -20, -3, 7},
  };
  for (const text_case &c : cases) {
    SCOPED_TRACE(c.text);
    world_reset();
    fr::paint(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 5);
    fr::screen want = fr::screen::of_game();
    want.text(c.text, c.x, c.y, c.colour);
    EXPECT_EQ(gprints(c.text, c.x, c.y, c.colour), static_cast<int>(std::string(c.text).size()));
    EXPECT_TRUE(fr::same_pixels(want));
  }
}

}  // namespace
