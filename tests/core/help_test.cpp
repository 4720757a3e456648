// The help screen: its seven pages pixel for pixel against pages painted by
// the test's own font, the keys that turn them, Escape, and the game standing
// still while it is up. Keys come through a poll hook, one group per poll.
#include "core/help.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "support/font_reference.h"
#include "support/snapshot.h"
#include "support/world.h"
#include "text/text.h"

namespace {

namespace fr = font_reference;

// ---- The pages as the game's help texts describe them --------------------

struct page_line {
  int x, y, colour;
  unsigned length;  // trailing blanks included
  const char *text;
};

const std::vector<page_line> key_list_top = {
    {12, 50, 14, 20, "   UP ARROW - THRUST"},
    {12, 60, 14, 35, "RIGHT ARROW - TURN COUNTERCLOCKWISE"},
    {12, 70, 14, 28, " LEFT ARROW - TURN CLOCKWISE"},
    {12, 80, 14, 19, " DOWN ARROW - BRAKE"},
};
const page_line course_first = {12, 90, 14, 21, "          C - CENTERE"};
const page_line course_second = {12, 90, 14, 20, "          C - CENTER"};
const std::vector<page_line> key_list_rest = {
    {12, 100, 14, 24, "          H - HYPERSPACE"},
    {12, 120, 14, 26, "          P - FIRE PHASERS"},
    {12, 130, 14, 26, "          T - FIRE TORPEDO"},
    {12, 140, 14, 37, "          S - DISPLAY/POWER TO SHIELD"},
    {12, 150, 14, 40, "          L - POWER TO LONG RANGE SENSOR"},
    {12, 160, 14, 41, "          R - POWER TO SHORT RANGE SENSOR"},
    {12, 170, 14, 27, "          X - SELF-DESTRUCT"},
    {12, 190, 11, 35, "I OR ? OR / - RETURN TO THIS SCREEN"},
    {12, 200, 11, 26, "          B - BACK TO GAME"},
};

const std::vector<page_line> srs_legend = {
    {12, 50, 10, 18, "SHORT RANGE SENSOR"},
    {32, 70, 15, 6, "PLANET"},
    {32, 84, 15, 12, "ENEMY VESSEL"},
    {32, 98, 15, 8, "STARBASE"},
    {32, 112, 15, 7, "TORPEDO"},
    {32, 126, 15, 23, "MINOR BACKGROUND OBJECT"},
    {32, 140, 15, 11, "PHASER FIRE"},
    {32, 154, 15, 20, "ENEMY DISRUPTER FIRE"},
    {12, 174, 14, 43, "PRESSING 'S' DURING GAME PLAY REFRESHES THE"},
    {12, 184, 14, 44, "SHORT RANGE SENSOR DISPLAY AND TRANSFERS    "},
    {12, 194, 14, 44, "POWER FOR REPAIRS IF THE SHORT RANGE SENSOR "},
    {12, 204, 14, 43, "HAS BEEN DAMAGED.                          "},
};

const std::vector<page_line> lrs_legend = {
    {12, 50, 10, 17, "LONG RANGE SENSOR"},
    {22, 70, 15, 6, "PLANET"},
    {22, 80, 15, 8, "STARBASE"},
    {22, 90, 15, 12, "ENEMY VESSEL"},
    {12, 110, 14, 43, "PRESSING 'L' DURING GAME PLAY REFRESHES THE"},
    {12, 120, 14, 43, "LONG RANGE SENSOR DISPLAY AND TRANSFERS    "},
    {12, 130, 14, 43, "POWER FOR REPAIRS IF THE LONG RANGE SENSOR "},
    {12, 140, 14, 43, "HAS BEEN DAMAGED.                          "},
};

const std::vector<page_line> phasers = {
    {12, 50, 10, 38, "PHASERS                               "},
    {12, 70, 14, 38, "PHASERS INFLICT DAMAGE ON ENEMY       "},
    {12, 80, 14, 38, "VESSELS BASED ON DISTANCE, AND POWER  "},
    {12, 90, 14, 38, "SENT TO PHASERS IS DIVIDED AMONG THE  "},
    {12, 100, 14, 38, "NUMBER OF VESSELS CURRENTLY WITHIN    "},
    {12, 110, 14, 38, "STANDARD SHORT RANGE SENSOR RANGE,    "},
    {12, 120, 14, 38, "EVEN IF THE SENSOR HAS BEEN DAMAGED.  "},
};

const std::vector<page_line> torpedoes = {
    {12, 50, 10, 38, "TORPEDOS                              "},
    {12, 70, 14, 38, "TORPEDOS ARE LAUNCHED IN THE DIRECTION"},
    {12, 80, 14, 38, "WHICH YOUR SHIP IS FACING.  FOR SHIP'S"},
    {12, 90, 14, 38, "SAFETY, THEY ARE NOT CHARGED UNTIL    "},
    {12, 100, 14, 38, "THEY HAVE CLEARED THE IMMEDIATE AREA, "},
    {12, 110, 14, 38, "SO POINTBLANK OBJECTS CANNOT BE HIT BY"},
    {12, 120, 14, 38, "THEM.                                 "},
    {12, 140, 14, 38, "THE COURSE OF TORPEDOES CAN BE        "},
    {12, 150, 14, 38, "AFFECTED BY A STAR'S GRAVITY.         "},
    {12, 170, 14, 38, "STARS, PLANETS, AND EVEN STARBASES CAN"},
    {12, 180, 14, 38, "BE DAMAGED OR DESTROYED BY TORPEDOES, "},
    {12, 190, 14, 38, "SO THEIR USE MUST BE WITH CARE.       "},
};

const std::vector<page_line> engines = {
    {12, 50, 10, 38, "ENGINES                               "},
    {12, 70, 14, 38, "THE RIGHT AND LEFT ARROWS STEER YOUR  "},
    {12, 80, 14, 38, "SHIP CLOCKWISE AND COUNTERCLOCKWISE,  "},
    {12, 90, 14, 38, "RESPECTIVELY. THE UP ARROW APPLIES    "},
    {12, 100, 14, 38, "THRUST IN THE CURRENT DIRECTION YOUR  "},
    {12, 110, 14, 38, "SHIP IS FACING, WHILE THE DOWN ARROW  "},
    {12, 120, 14, 38, "BRAKES YOUR SHIP, REDUCING SPEED UNTIL"},
    {12, 130, 14, 38, "COMING TO A COMPLETE STOP.            "},
    {12, 150, 14, 38, "THE HYPERDRIVE IS MUCH FASTER THAN THE"},
    {12, 160, 14, 38, "STANDARD ENGINE BUT USES MUCH MORE    "},
    {12, 170, 14, 38, "POWER.                                "},
    {12, 190, 14, 38, "THRUST CANNOT BE APPLIED TO YOUR SHIP "},
    {12, 200, 14, 38, "IF IT IS MOVING AT MAXIMUM SPEED AND  "},
    {12, 210, 14, 38, "MUST BE SLOWED TO CHANGE DIRECTION.   "},
};

std::vector<page_line> page_lines(int page) {
  std::vector<page_line> lines;
  switch (page) {
    case 1:
    case 2:
      lines = key_list_top;
      lines.push_back(page == 1 ? course_first : course_second);
      lines.insert(lines.end(), key_list_rest.begin(), key_list_rest.end());
      return lines;
    case 3:
      return srs_legend;
    case 4:
      return lrs_legend;
    case 5:
      return phasers;
    case 6:
      return torpedoes;
    default:
      return engines;
  }
}

// The legend's samples, worked by hand from the glyphs' shapes and the line
// algorithm: planet, enemy vessel and torpedo at heading 0, starbase, a minor
// object's pixel and the two beams.
void srs_samples(fr::screen &s) {
  s.set(12, 70, 10);
  for (auto [x, y] : {std::pair{13, 70}, {11, 70}, {12, 69}, {12, 71}}) s.set(x, y, 2);
  // Enemy vessel at (12, 84): nose (17, 84), arms to (9, 82) and (9, 85).
  for (int x = 9; x <= 11; ++x) s.set(x, 82, 12);
  for (int x = 12; x <= 15; ++x) s.set(x, 83, 12);
  for (int x = 16; x <= 17; ++x) s.set(x, 84, 12);
  for (int x = 9; x <= 13; ++x) s.set(x, 85, 12);
  for (int x = 14; x <= 17; ++x) s.set(x, 84, 12);
  // Starbase at (12, 98): the centre itself stays black.
  for (auto [x, y] : {std::pair{15, 98}, {9, 98}, {12, 95}, {12, 101}}) s.set(x, y, 12);
  for (auto [x, y] : {std::pair{18, 98}, {6, 98}, {12, 92}, {12, 104}}) s.set(x, y, 13);
  for (auto [x, y] : {std::pair{15, 101}, {9, 95}, {15, 95}, {9, 101}}) s.set(x, y, 6);
  // Torpedo at (12, 112): body lines from (16, 111) and (16, 112), exhaust at (11, 112).
  for (int x = 12; x <= 16; ++x) s.set(x, 112, 8);
  s.set(15, 111, 8);
  s.set(16, 111, 8);
  s.set(11, 112, 9);
  s.set(12, 126, 8);
  // The beams: (12, 140)-(19, 148) and the same shape 14 rows lower.
  const std::pair<int, int> beam[] = {{12, 0}, {13, 1}, {14, 2}, {15, 3}, {15, 4},
                                      {16, 5}, {17, 6}, {18, 7}, {19, 8}};
  for (auto [x, dy] : beam) {
    s.set(x, 140 + dy, 11);
    s.set(x, 154 + dy, 12);
  }
}

// `base` with the window cleared and `page` drawn on it.
fr::screen expected_page(const fr::screen &base, int page) {
  fr::screen s = base;
  s.fill(2, 2, 420, 420, 0);
  for (const page_line &l : page_lines(page)) s.text(l.text, l.x, l.y, l.colour);
  if (page == 3) srs_samples(s);
  if (page == 4) {
    s.set(12, 75, 1);
    s.set(12, 85, 11);
    s.set(12, 95, 12);
  }
  return s;
}

// ---- Key feeding through the poll hook ------------------------------------

struct help_runaway {};

std::vector<std::vector<int>> key_script;  // one group of codes per poll
int polls_seen = 0;
bool inst_always_set = true;
constexpr int poll_limit = 500;

void feed_keys(std::int64_t tick) {
  ++polls_seen;
  if (inst != 1) inst_always_set = false;
  if (tick >= poll_limit) throw help_runaway{};
  if (tick < static_cast<std::int64_t>(key_script.size()))
    for (int code : key_script[static_cast<std::size_t>(tick)]) platform_key_push(code);
}

class Help : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    headless_hooks hooks;
    hooks.poll = feed_keys;
    hooks.exit = world_throwing_exit;
    headless_set_hooks(hooks);
    key_script.clear();
    polls_seen = 0;
    inst_always_set = true;
  }
  // A background unlike anything the help draws, so that writes outside the
  // window show.
  static void paint_background() {
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x) putpixel(x, y, (x / 3 + y / 5) % 16);
  }
};

constexpr int up = 72, left = 75, right = 77, down = 80;

struct page_case {
  const char *name;
  std::vector<std::vector<int>> keys;  // the polls before the final "b"
  int page;
};

const page_case page_cases[] = {
    {"entry shows page 1", {}, 1},
    {"i: second wording", {{'i'}}, 2},
    {"i twice", {{'i'}, {'i'}}, 2},
    {"s", {{'s'}}, 3},
    {"l", {{'l'}}, 4},
    {"p", {{'p'}}, 5},
    {"t", {{'t'}}, 6},
    {"c", {{'c'}}, 7},
    {"h", {{'h'}}, 7},
    {"H", {{'H'}}, 7},
    {"K", {{'K'}}, 7},
    {"M", {{'M'}}, 7},
    {"P", {{'P'}}, 7},
    {"up arrow", {{0, up}}, 7},
    {"left arrow", {{0, left}}, 7},
    {"right arrow", {{0, right}}, 7},
    {"down arrow", {{0, down}}, 7},
    {"? does nothing", {{'s'}, {'?'}}, 3},
    {"/ does nothing", {{'l'}, {'/'}}, 4},
    {"B does nothing", {{'p'}, {'B'}}, 5},
    {"I does nothing", {{'t'}, {'I'}}, 6},
    {"other keys do nothing", {{'c'}, {'x'}, {'d'}, {'g'}, {'r'}, {27 + 1}, {200}}, 7},
    {"idle polls", {{}, {}, {'s'}, {}, {}}, 3},
    {"back to the key list", {{'s'}, {'t'}, {'i'}}, 2},
    {"p after the key list", {{'i'}, {'p'}}, 5},
};

// Every page, reached by its keys: the window shows it pixel for pixel, the
// rest of the screen is untouched, there is one poll per key group plus the
// "b", and the glyph grid still holds the last character drawn (a blank for
// the pages whose last line ends in trailing blanks).
TEST_F(Help, EachKeyShowsItsPage) {
  for (const page_case &c : page_cases) {
    SCOPED_TRACE(c.name);
    world_reset();
    SetUp();
    srs_range = 0;  // the legend's glyphs are drawn whole even with the sensor gone
    paint_background();
    const fr::screen base = fr::screen::of_game();
    key_script = c.keys;
    key_script.push_back({'b'});
    help_screen();
    EXPECT_TRUE(fr::same_pixels(expected_page(base, c.page)));
    EXPECT_EQ(polls_seen, static_cast<int>(key_script.size()));
    EXPECT_EQ(inst, 0);
    EXPECT_TRUE(inst_always_set);
    const std::vector<page_line> lines = page_lines(c.page);
    const char *last = lines.back().text;
    const int last_code = static_cast<unsigned char>(last[std::strlen(last) - 1]);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        ASSERT_EQ(dot[row][col] == 'Q', fr::lit(last_code, col, row)) << col << "," << row;
  }
}

// The test's own texts carry the lengths given for them, trailing blanks included.
TEST(HelpTexts, LinesHaveTheirLengths) {
  for (int page = 1; page <= 7; ++page)
    for (const page_line &l : page_lines(page)) {
      SCOPED_TRACE(l.text);
      EXPECT_EQ(std::strlen(l.text), l.length);
    }
}

// Pressing "i" changes the course line from "CENTERE" to "CENTER"; pressing it
// again leaves it so. The last cell of "CENTERE" (x 172) turns black.
TEST_F(Help, ISwitchesTheCourseLine) {
  key_script = {{}, {'i'}, {}, {'i'}, {'b'}};
  help_screen();
  fr::screen want;
  want.text("          C - CENTER", 12, 90, 14);
  EXPECT_TRUE(fr::same_pixels(want, 12, 90, 180, 97));
  EXPECT_EQ(count_pixels(0, 172, 90, 179, 97), 64);
}

// While the help screen is up nothing of the game moves: no thrust from the
// up arrow or "H", no torpedo, no phaser, no draw of the random generator, no
// frame; only inst is 1, and it is 0 again afterwards.
TEST_F(Help, GameStandsStillMeanwhile) {
  // A vessel and a starbase beside the ship, torpedoes allowed, power to
  // spare: any command that leaked out of the help screen would show.
  disturb_world();
  power = 5000;
  t_recoil = 0;
  const world_snapshot before = world_snapshot::take();
  key_script = {{0, up}, {'H'}, {'t'}, {'p'}, {'s'},     {'l'},     {'h'}, {'c'},
                {'x'},   {'d'}, {'g'}, {'r'}, {0, left}, {0, down}, {'b'}};
  help_screen();
  // The pages change the screen and the font's scratch glyph, nothing else.
  const world_snapshot after = world_snapshot::take();
  EXPECT_TRUE(after.same_state(before));
  EXPECT_EQ(after.cnt, before.cnt);
  EXPECT_EQ(after.array, before.array);
  EXPECT_EQ(after.draws, before.draws);
  EXPECT_EQ(polls_seen, 15);
  EXPECT_TRUE(inst_always_set);
  EXPECT_EQ(inst, 0);
}

// Escape ends the program at once with status 0 and draws nothing more; the
// keys behind it are never read.
TEST_F(Help, EscapeEndsTheProgram) {
  paint_background();
  const fr::screen base = fr::screen::of_game();
  key_script = {{'s'}, {27}, {'p'}, {'b'}};
  int status = -1;
  try {
    help_screen();
  } catch (const program_exit &e) {
    status = e.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(polls_seen, 2);
  EXPECT_TRUE(fr::same_pixels(expected_page(base, 3)));
}

// "/", "?" and "i" in the game open the help screen on page 1; "b" at once
// returns with page 1 left in the window for the next frame to replace.
TEST_F(Help, GameKeysOpenItOnTheFirstPage) {
  for (int key : {'/', '?', 'i'}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(key)));
    world_reset();
    SetUp();
    paint_background();
    const fr::screen base = fr::screen::of_game();
    key_script = {{'b'}};
    core_command(static_cast<signed char>(key));
    EXPECT_TRUE(fr::same_pixels(expected_page(base, 1)));
    EXPECT_EQ(inst, 0);
    EXPECT_EQ(polls_seen, 1);
  }
}

}  // namespace
