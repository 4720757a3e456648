// The two texts the frame loop draws through the font: the enemy counter and
// the blinking self-destruct label.
#include <string>

#include "core/main_loop.h"
#include "font_reference.h"
#include "support/world.h"
#include "text/text.h"

namespace {

namespace fr = font_reference;

class LoopText : public WorldTest {};

// "ENEMIES LEFT- %4d" at (450, 200) in colour 12: the count right-aligned in four cells.
TEST_F(LoopText, EnemyCounterShowsTheCount) {
  struct counter_case {
    int enemies;
    const char *text;
  };
  const counter_case cases[] = {
      {57, "ENEMIES LEFT-   57"}, {0, "ENEMIES LEFT-    0"}, {1234, "ENEMIES LEFT- 1234"}};
  for (const counter_case &c : cases) {
    SCOPED_TRACE(c.text);
    world_reset();
    enemies = static_cast<std::int16_t>(c.enemies);
    core_show_enemies();
    fr::screen want;
    want.text(c.text, 450, 200, 12);
    EXPECT_TRUE(fr::same_pixels(want, 440, 190, SCREEN_WIDTH - 1, 215));
  }
}

// An armed self-destruct shows "SELF-DESTRUCT" at (10, 200) in colour 12 at
// the end of a frame with an even tim, and not at the end of one with an odd tim.
TEST_F(LoopText, SelfDestructLabelBlinks) {
  for (int start_tim : {2, 3}) {
    SCOPED_TRACE("tim " + std::to_string(start_tim));
    world_reset();
    self_destruct = 1;
    sdt = 200;
    enemies = 5;
    tim = static_cast<std::uint8_t>(start_tim);
    core_frame();
    fr::screen want;
    if (start_tim % 2 == 0) want.text("SELF-DESTRUCT", 10, 200, 12);
    EXPECT_TRUE(fr::same_pixels(want, 10, 200, 10 + 13 * 8 - 1, 207));
  }
}

}  // namespace
