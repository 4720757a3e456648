// The frame loop through the headless backend: the first frame, the key
// table, the small commands, the self-destruct timing and the ends of the game.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "display/display.h"
#include "support/font_reference.h"
#include "support/reference_draws.h"
#include "support/snapshot.h"
#include "support/world.h"
#include "world/qtrig.h"

namespace {

constexpr std::int32_t kSeed = 20261222;

// The draw that the game's generator makes `skip` draws from its present
// state on, worked out with the tests' own copy of the generator.
int draw_after(std::uint64_t skip) {
  reference_draws copy(core_rand_next);
  for (std::uint64_t i = 0; i < skip; ++i) copy.draw();
  return copy.draw();
}

// A game started from kSeed.
void start_game(std::int32_t seed = kSeed) {
  world_reset();
  core_startup(seed);
}

// A game started and then moved into empty space beyond the galaxy's edge, where
// nothing moves, nothing fires and no draw is made by the quadrant.
void start_in_empty_space() {
  start_game();
  xqu = -3;
  yqu = -3;
}

class Frame : public WorldTest {};

TEST_F(Frame, FirstFramePopulatesTheStartQuadrantAndRunsThePeriodicStep) {
  start_game();
  const int start = yqu * 25 + xqu;
  ASSERT_GT(quads[start].ba, 0);
  const qu q = quads[start];
  EXPECT_EQ(objs, 0);
  EXPECT_EQ(mov, 2);
  // The periodic task adds crew / 100 = 5 to ranges below their ceilings.
  srs_range = 40;
  lrs_range = 50;
  core_frame();
  EXPECT_EQ(tim, 1);
  EXPECT_EQ(srs_range, 45);
  EXPECT_EQ(lrs_range, 55);
  EXPECT_EQ(std::memcmp(&quadcons, &q, sizeof q), 0);
  EXPECT_EQ(core_pop_xqu, start % 25);
  EXPECT_EQ(core_pop_yqu, start / 25);
  const int wanted = 1 + q.en + q.ba + q.st + q.mi;
  EXPECT_GE(objs, 1);
  EXPECT_LE(objs, wanted);  // minor objects outside the working area may already have gone
  EXPECT_GE(objs, wanted - 1);
  EXPECT_EQ(sectobj[0].otype, OTYPE_STAR);
  EXPECT_EQ(mov, 0);
  EXPECT_EQ(endprog, 0);
}

TEST_F(Frame, RangesAboveTheirCeilingsAreClampedEveryFrame) {
  start_in_empty_space();
  core_frame();
  srs_range = 60;
  lrs_range = 70;
  core_frame();
  EXPECT_EQ(srs_range, 48);
  EXPECT_EQ(lrs_range, 56);
}

TEST_F(Frame, StartQuadrantHoldsAStarbaseForManySeeds) {
  for (std::int32_t seed : {0, 1, 2, 3, 42, 1000, -5, 2147483647}) {
    SCOPED_TRACE(seed);
    start_game(seed);
    EXPECT_GT(quads[yqu * 25 + xqu].ba, 0);
    EXPECT_EQ(xse, 250.0f);
    EXPECT_EQ(yse, 250.0f);
    EXPECT_EQ(t, seed);
    EXPECT_GE(enemies, 50);
  }
}

// The state after one frame whose key poll reads what `push` put in the buffer.
world_snapshot frame_with_keys(const std::function<void()> &push) {
  start_game();
  core_frame();
  core_frame();
  push();
  core_frame();
  return world_snapshot::take();
}

TEST_F(Frame, CapitalsHKMPActAsTheArrows) {
  const world_snapshot idle = frame_with_keys([] {});
  for (int code : {72, 75, 77, 80}) {
    SCOPED_TRACE(code);
    const world_snapshot arrow = frame_with_keys([code] { platform_key_push_arrow(code); });
    const world_snapshot capital = frame_with_keys([code] { platform_key_push(code); });
    EXPECT_TRUE(arrow.same_state(capital));
    EXPECT_EQ(arrow.screen, capital.screen);
    EXPECT_EQ(arrow.draws, capital.draws);
    EXPECT_FALSE(arrow.same_state(idle)) << "the arrow did nothing";
  }
}

TEST_F(Frame, OtherCapitalsDigitsAndHighCodesDoNothing) {
  const world_snapshot idle = frame_with_keys([] {});
  const int codes[] = {'A', 'B', 'I', 'Q', 'Z', '0', '5', '9',
                       'a', 'q', 'z', ' ', 13,  128, 200, 255};
  for (int code : codes) {
    SCOPED_TRACE(code);
    const world_snapshot s = frame_with_keys([code] { platform_key_push(code); });
    EXPECT_TRUE(s.same_state(idle));
    EXPECT_EQ(s.screen, idle.screen);
    EXPECT_EQ(s.draws, idle.draws);
  }
}

TEST_F(Frame, EveryListedKeyCarriesOutItsCommand) {
  struct Case {
    int code;
    std::function<void()> prepare;
    std::function<void()> check;
  };
  const float heading = 0.5f;
  int cost_draw = 0;  // hyperspace's cost, worked out before the command
  const Case cases[] = {
      {27, [] {}, [] { EXPECT_EQ(endprog, 1); }},
      {75, [&] { s_dir = heading; },
       [&] { EXPECT_EQ(s_dir, static_cast<float>(heading - 0.09817476875)); }},
      {77, [&] { s_dir = heading; },
       [&] { EXPECT_EQ(s_dir, static_cast<float>(heading + 0.09817476875)); }},
      {72,
       [&] {
         s_dir = 0.0f;
         xmo = ymo = 0.0f;
         s_speed = 0.0f;
       },
       [] {
         EXPECT_EQ(xmo, 0.01f);
         EXPECT_EQ(ymo, 0.0f);
         EXPECT_EQ(power, 9998);
       }},
      {80,
       [] {
         xmo = 1.0f;
         ymo = -2.0f;
       },
       [] {
         EXPECT_EQ(xmo, 0.9f);
         EXPECT_EQ(ymo, -1.8f);
         EXPECT_EQ(power, 9998);
       }},
      {99,
       [] {
         xmo = 0.0f;
         ymo = 1.0f;
       },
       [] { EXPECT_EQ(s_dir, static_cast<float>(qatan2(1.0, 0.0))); }},
      {100, [] { dock = 0; }, [] { EXPECT_EQ(dock, 1); }},
      {104,
       [&] {
         s_dir = 0.0f;
         xmo = ymo = 0.0f;
         s_speed = 0.0f;
         cost_draw = draw_after(24 * 4);
       },
       [&] {
         EXPECT_EQ(xmo, 0.1f);
         EXPECT_EQ(ymo, 0.0f);
         // 24 exhaust particles of four draws each, then the cost.
         EXPECT_EQ(power, 9999 - cost_draw % 20);
       }},
      {116, [] { t_recoil = 0; }, [] { EXPECT_EQ(t_recoil, 10); }},
      {120, [] { self_destruct = 0; }, [] { EXPECT_EQ(self_destruct, 1); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    start_in_empty_space();
    core_frame();
    power = 9999;
    c.prepare();
    core_command(static_cast<signed char>(c.code));
    c.check();
  }
}

TEST_F(Frame, DockingSwitchTogglesWithoutMessage) {
  start_in_empty_space();
  core_frame();
  const world_snapshot before = world_snapshot::take();
  core_command('d');
  EXPECT_EQ(dock, 1);
  core_command('d');
  EXPECT_EQ(dock, 0);
  EXPECT_EQ(world_snapshot::take().screen, before.screen);
}

TEST_F(Frame, GalaxyMapKeyRedrawsTheMapWithFreshDots) {
  start_game();
  core_frame();
  int dots = 0;
  for (int i = 0; i < GALAXY_CELLS; ++i)
    if (explored[i]) dots += quadexp[i].en + quadexp[i].ba + quadexp[i].st;
  const std::uint64_t before = core_draws();
  core_command('g');
  // Two draws (x and y offsets) for every dot the player knows of.
  EXPECT_EQ(core_draws() - before, 2u * static_cast<std::uint64_t>(dots));
}

// What each power key charges: the system, its ceiling, the power it costs
// (a draw mod cost_mod, drawn first) and what it gains (drawn second): a draw
// mod crew, in hundredths, for a sensor; a draw mod 100 for the shields.
struct charge_key {
  char key;
  std::int16_t *system;
  int ceiling;
  int power_needed;  // the command acts only with more power than this
  int cost_mod;
  bool crew_paced;
};

const charge_key CHARGE_KEYS[] = {
    {'r', &srs_range, 48, 100, 100, true},
    {'l', &lrs_range, 56, 100, 100, true},
    {'s', &s_shield, 9999, 10, 10, false},
};

const charge_key &charge_of(char key) {
  for (const charge_key &k : CHARGE_KEYS)
    if (k.key == key) return k;
  return CHARGE_KEYS[0];
}

struct RepairCase {
  char key;
  std::int16_t power, system, crew;
};

// Each case: the key, the power, the charged system's value and the crew.
// The command acts when power is above its need and the system below its
// ceiling; the long-range key redraws its sensor first, which draws too.
TEST_F(Frame, RepairsAndShieldsCostAndGainAsDrawn) {
  const RepairCase cases[] = {
      {'r', 5000, 40, 500}, {'r', 5000, 48, 500},  {'r', 101, 40, 500},    {'r', 100, 40, 500},
      {'r', 5000, 40, 99},  {'r', 5000, 0, 0},     {'l', 5000, 40, 500},   {'l', 5000, 56, 500},
      {'l', 100, 40, 500},  {'l', 5000, 55, 9999}, {'s', 5000, 5000, 500}, {'s', 5000, 9999, 500},
      {'s', 11, 5000, 500}, {'s', 10, 5000, 500},  {'s', 5000, 9990, 500},
  };
  for (const RepairCase &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.key << " power " << c.power << " system " << c.system << " crew " << c.crew);
    const charge_key &k = charge_of(c.key);
    start_in_empty_space();
    core_frame();
    power = c.power;
    crew = c.crew;
    *k.system = c.system;
    const std::uint32_t state = core_rand_next;
    const std::uint64_t before = core_draws();
    std::uint64_t first = 0;  // the draws the command makes before its charge
    if (c.key == 'l') {
      lr_sensor3();
      first = core_draws() - before;
      core_rand_next = state;
      core_rand_count = before;
    }
    const bool acts = c.power > k.power_needed && c.system < k.ceiling;
    const int cost = draw_after(first) % k.cost_mod;
    const int gain_draw = draw_after(first + 1);
    const int gain = !k.crew_paced ? gain_draw % 100 : c.crew > 0 ? (gain_draw % c.crew) / 100 : 0;

    core_command(c.key);
    EXPECT_EQ(core_draws() - before, first + (acts ? 2 : 0));
    EXPECT_EQ(power, acts ? c.power - cost : c.power);
    EXPECT_EQ(*k.system, acts ? std::min(k.ceiling, c.system + gain) : c.system);
  }
}

// The ring shows the strength before the charge: radius s_shield / 1000 + 12.
TEST_F(Frame, ShieldKeyShowsTheRingBeforeItsCharge) {
  for (std::int16_t shield : {0, 5000, 9990, 9999}) {
    SCOPED_TRACE(shield);
    start_in_empty_space();
    core_frame();
    s_shield = shield;
    core_command('s');
    const int r = shield / 1000 + 12;
    EXPECT_EQ(getpixel(SRS_CENTRE + r, SRS_CENTRE), 11);
    EXPECT_EQ(getpixel(SRS_CENTRE - r, SRS_CENTRE), 11);
    EXPECT_EQ(getpixel(SRS_CENTRE, SRS_CENTRE + r), 11);
    EXPECT_EQ(getpixel(SRS_CENTRE, SRS_CENTRE - r), 11);
    EXPECT_NE(getpixel(SRS_CENTRE + r + 1, SRS_CENTRE), 11);
  }
}

// A crew of 0 repairs nothing, but the repair still makes both its draws
// (and the long-range key its sensor's before them).
TEST_F(Frame, CrewZeroRepairsDrawButGainNothing) {
  for (char key : {'r', 'l'}) {
    SCOPED_TRACE(key);
    start_in_empty_space();
    core_frame();
    crew = 0;
    srs_range = 30;
    lrs_range = 30;
    const std::uint32_t state = core_rand_next;
    const std::uint64_t before = core_draws();
    std::uint64_t first = 0;
    if (key == 'l') {
      lr_sensor3();
      first = core_draws() - before;
      core_rand_next = state;
      core_rand_count = before;
    }
    const int cost = draw_after(first) % 100;
    core_command(key);
    EXPECT_EQ(power, 9999 - cost);
    EXPECT_EQ(core_draws() - before, first + 2);
    EXPECT_EQ(srs_range, 30);
    EXPECT_EQ(lrs_range, 30);
  }
}

// Runs frames, pressing `key` in the frames listed, until the game ends or
// `limit` frames have run; returns the number of frames run.
int run_pressing(int key, const std::vector<int> &frames, int limit) {
  int n = 0;
  while (endprog == 0 && n < limit) {
    for (int f : frames)
      if (f == n) platform_key_push(key);
    core_frame();
    ++n;
  }
  return n;
}

TEST_F(Frame, TorpedoKeyIgnoredInTheNineFramesAfterALaunch) {
  start_in_empty_space();
  std::vector<int> launches;
  int n = 0;
  while (n < 25) {
    const int before = objs;
    platform_key_push('t');
    core_frame();
    if (objs > before) launches.push_back(n);
    ++n;
  }
  EXPECT_EQ(launches, (std::vector<int>{0, 10, 20}));
}

TEST_F(Frame, SelfDestructFiresAtTheTwoHundredFiftySixthFrame) {
  struct Case {
    std::vector<int> presses;
    int frames_run;  // the frame that ends the game is counted
  };
  const Case cases[] = {
      {{3}, 3 + 256 + 1},
      // Armed, disarmed and armed again: it counts from the last arming.
      {{3, 10, 40}, 40 + 256 + 1},
      {{0}, 0 + 256 + 1},
      // Armed and disarmed: it never fires.
      {{5, 6}, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "first press in frame " << c.presses.front());
    start_in_empty_space();
    const int n = run_pressing('x', c.presses, 600);
    if (c.frames_run < 0) {
      EXPECT_EQ(endprog, 0);
      EXPECT_EQ(n, 600);
    } else {
      EXPECT_EQ(endprog, 1);
      EXPECT_EQ(n, c.frames_run);
    }
  }
}

TEST_F(Frame, SelfDestructSwitchMarksThisFramesCounter) {
  start_in_empty_space();
  for (int i = 0; i < 7; ++i) core_frame();
  // tim has counted up to 7 at the end of the seventh frame; the key of the
  // eighth frame sees 8, and the mark is the 7 of that frame's earlier steps.
  platform_key_push('x');
  core_frame();
  EXPECT_EQ(self_destruct, 1);
  EXPECT_EQ(sdt, 7);
}

TEST_F(Frame, PowerBelowZeroEndsTheGameAfterThatFrameButZeroDoesNot) {
  for (int p : {-1, 0}) {
    SCOPED_TRACE(p);
    start_in_empty_space();
    core_frame();
    power = static_cast<std::int16_t>(p);
    core_frame();
    EXPECT_EQ(endprog, p < 0 ? 1 : 0);
    EXPECT_EQ(tim, 2) << "the rest of the frame still runs";
  }
}

TEST_F(Frame, NoEnemiesLeftEndsTheGame) {
  start_in_empty_space();
  core_frame();
  enemies = 0;
  core_frame();
  EXPECT_EQ(endprog, 1);
}

int frames_ended = 0;
void count_frame() { ++frames_ended; }
void escape_at_tick_four(std::int64_t tick) {
  if (tick == 4) platform_key_push(27);
}

// The whole game through core_main, its keys fed by `poll`, counting the
// frames that reach their end.
int play_whole_game(void (*poll)(std::int64_t)) {
  frames_ended = 0;
  headless_hooks hooks;
  hooks.poll = poll;
  hooks.frame_end = count_frame;
  hooks.exit = world_throwing_exit;
  headless_set_hooks(hooks);
  return core_main(kSeed);
}

TEST_F(Frame, EscapeEndsTheGameWithStatusZeroAtTheEndOfItsFrame) {
  EXPECT_EQ(play_whole_game(escape_at_tick_four), 0);
  EXPECT_EQ(frames_ended, 5);
  EXPECT_EQ(platform_ticks(), 5);
  EXPECT_EQ(endprog, 1);
}

}  // namespace

namespace {

void help_then_back_then_escape(std::int64_t tick) {
  if (tick == 3) platform_key_push('?');
  if (tick == 4) platform_key_push('b');
  if (tick == 5) platform_key_push(27);
}

// "b" leaves the help screen for the frame loop, whose Escape then ends the
// game normally: core_main returns 0 instead of the program ending at once.
TEST_F(Frame, EscapeAfterLeavingTheHelpScreenEndsThroughTheFrameLoop) {
  int status = -1;
  EXPECT_NO_THROW(status = play_whole_game(help_then_back_then_escape));
  EXPECT_EQ(status, 0);
  // Frames 0 to 4; frame 3 also made the help screen's poll at tick 4.
  EXPECT_EQ(frames_ended, 5);
  EXPECT_EQ(platform_ticks(), 6);
  EXPECT_EQ(inst, 0);
}

class FrameText : public WorldTest {};

// An armed self-destruct shows "SELF-DESTRUCT" at (10, 200) in colour 12 at
// the end of a frame with an even tim, and not at the end of one with an odd tim.
TEST_F(FrameText, SelfDestructLabelBlinks) {
  for (int start_tim : {2, 3}) {
    SCOPED_TRACE("tim " + std::to_string(start_tim));
    world_reset();
    self_destruct = 1;
    sdt = 200;
    enemies = 5;
    tim = static_cast<std::uint8_t>(start_tim);
    core_frame();
    font_reference::screen want;
    if (start_tim % 2 == 0) want.text("SELF-DESTRUCT", 10, 200, 12);
    EXPECT_TRUE(font_reference::same_pixels(want, 10, 200, 10 + 13 * 8 - 1, 207));
  }
}

}  // namespace
