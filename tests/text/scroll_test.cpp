// The message scroll: four lines visible, the newest at y 469; the moved band
// 303 columns wide; rows 425 to 427 and 466 never written.
#include <string>

#include "support/font_reference.h"
#include "support/world.h"
#include "text/text.h"

namespace {

namespace fr = font_reference;

class Scroll : public WorldTest {};

// After five messages the last four stand at y 433, 445, 457 and 469, each in
// its own colour, and the rest of the screen is untouched.
TEST_F(Scroll, FiveMessagesLeaveTheLastFour) {
  const char *texts[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE"};
  const int colours[] = {15, 14, 13, 12, 11};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(scroll(texts[i], colours[i]), static_cast<int>(std::string(texts[i]).size()));
  fr::screen want;
  const int ys[] = {433, 445, 457, 469};
  for (int i = 0; i < 4; ++i) want.text(texts[i + 1], 3, ys[i], colours[i + 1]);
  EXPECT_TRUE(fr::same_pixels(want));
}

// An empty message still moves the lines up and leaves the bottom line blank.
TEST_F(Scroll, EmptyMessageMovesTheLinesUp) {
  scroll("FIRST", 15);
  scroll("SECOND", 14);
  EXPECT_EQ(scroll("", 13), 0);
  fr::screen want;
  want.text("FIRST", 3, 445, 15);
  want.text("SECOND", 3, 457, 14);
  EXPECT_TRUE(fr::same_pixels(want));
}

// A 45-character message reaches x 362; one message later only its first 37
// characters (x 3 to 298) and the first five columns of the 38th (x 299 to
// 303) have moved up, and the rest of it is gone.
TEST_F(Scroll, LongMessageIsCutWhenItMovesUp) {
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/?-.,'BOX";
  ASSERT_EQ(text.size(), 45u);
  EXPECT_EQ(scroll(text.c_str(), 10), 45);
  fr::screen want;
  want.text(text, 3, 469, 10);
  EXPECT_TRUE(fr::same_pixels(want));
  EXPECT_GT(count_pixels(10, 355, 469, 362, 476), 0);  // the last cell, x 355..362, shows

  scroll("NEXT", 12);
  fr::screen moved;
  moved.text(text, 3, 457, 10);
  moved.fill(304, 457, 365, 464, 0);
  moved.text("NEXT", 3, 469, 12);
  EXPECT_TRUE(fr::same_pixels(moved));
  EXPECT_GT(count_pixels(10, 299, 457, 303, 464), 0);  // part of the 38th character moved
}

// The rows outside the band keep what was there: rows 425 to 427 and 466 are
// never written; row 466 is a source row, so its colour rises 12 rows per
// message through the band's columns 1 to 303 (rows 454, 442, 430) but not
// beyond column 303.
TEST_F(Scroll, RowsOutsideTheBandKeepTheirColour) {
  constexpr int marker = 6;
  fr::paint(0, 425, 366, 427, marker);
  fr::paint(0, 466, 366, 466, marker);
  for (int i = 0; i < 5; ++i) scroll("MESSAGE", 15);
  EXPECT_EQ(count_pixels(marker, 0, 425, 366, 427), 367 * 3);
  EXPECT_EQ(count_pixels(marker, 0, 466, 366, 466), 367);
  for (int y : {430, 442, 454}) {
    SCOPED_TRACE("row " + std::to_string(y));
    EXPECT_EQ(count_pixels(marker, 1, y, 303, y), 303);
    EXPECT_EQ(count_pixels(marker, 304, y, 366, y), 0);
    EXPECT_EQ(count_pixels(marker, 0, y, 0, y), 0);
  }
  EXPECT_EQ(count_pixels(marker, 0, 428, 366, 429), 0);
}

// The clearing covers x 1 to 363 of rows 467 to 477 and no more; the band
// copy never touches column 0 or columns beyond 303.
TEST_F(Scroll, ClearedAndMovedBoxesStopAtTheirEdges) {
  constexpr int marker = 9;
  fr::paint(0, 420, 370, 479, marker);
  scroll("", 15);
  fr::screen want;
  // Expected by hand: rows 428..465 of columns 1..303 take the marker from 12 rows below
  // (still marker everywhere), the box (1, 467)-(363, 477) is black.
  want.fill(0, 420, 370, 479, marker);
  want.fill(1, 467, 363, 477, 0);
  EXPECT_TRUE(fr::same_pixels(want));
  scroll("", 15);
  // Now rows 455..465 of columns 1..303 took the black rows 467..477.
  want.fill(1, 455, 303, 465, 0);
  EXPECT_TRUE(fr::same_pixels(want));
}

}  // namespace
