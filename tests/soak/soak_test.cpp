// Long games under the random pilot, with every invariant checked after every
// frame: many seeds, up to tens of thousands of frames each. The games fly,
// fight, dock, cross quadrants and leave the galaxy, and end every way a game
// can end; each shard also shows that its games did all of that, so that a
// pilot gone lame cannot pass for a soak. One more case fills a quadrant to
// the array's 1000 objects and plays there.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/main_loop.h"
#include "soak/pilot.h"
#include "support/invariants.h"
#include "support/world.h"

namespace {

constexpr int SHARDS = 24;
constexpr int GAMES_PER_SHARD = 5;

// A longer soak by hand: QPATROL_SOAK_GAMES=N plays N games a shard instead.
int games_per_shard() {
  const char *games = std::getenv("QPATROL_SOAK_GAMES");
  const int n = games != nullptr ? std::atoi(games) : 0;
  return n > 0 ? n : GAMES_PER_SHARD;
}
constexpr long long FRAMES_PER_GAME = 40000;
// A game planned to end (Escape, the self-destruct) ends after this many polls or up to twice as
// many.
constexpr long long PLANNED_END_AFTER = 12000;

enum class ending { playing, escape, escape_in_help, destroyed, self_destructed, victory };

struct soak_totals {
  long long games = 0, frames = 0, kills = 0, crossings = 0, outside = 0, docked = 0;
  long long full = 0, launches_refused = 0;
  long long endings[6] = {};
};

struct broken_invariant {};

// The game being played; the hooks take no context of their own.
struct soak_game {
  std::int32_t seed = 0;
  soak_pilot *pilot = nullptr;
  world_invariants invariants;
  soak_totals *totals = nullptr;
  long long frames = 0;
  std::string broken;
  // The end of the previous frame, to tell how the game ended.
  std::int16_t power_before = 0, enemies_before = 0, self_destruct_before = 0;
  std::uint8_t tim_before = 0;
  ending end = ending::playing;
  bool launch_into_full = false;  // this frame's poll fired a torpedo with the array full
};

soak_game *game = nullptr;

bool docked_at_a_base() {
  if (dock == 0) return false;
  for (int i = 0; i < objs; ++i) {
    const obj &o = sectobj[i];
    if (o.otype == OTYPE_BASE &&
        dist(xse * 100, yse * 100, static_cast<float>(o.x), static_cast<float>(o.y)) < 200.0f)
      return true;
  }
  return false;
}

void on_poll(std::int64_t) {
  soak_game &g = *game;
  const int waiting = platform_key_count();
  g.pilot->poll();
  // A lone 't' is the code this poll acts on.
  g.launch_into_full = inst == 0 && waiting == 0 && g.pilot->pushed() == 1 &&
                       g.pilot->last_code() == 't' && t_recoil == 0 && objs == MAX_OBJS;
}

void on_frame_end() {
  soak_game &g = *game;
  soak_totals &totals = *g.totals;
  ++g.frames;
  ++totals.frames;
  const std::string broken = g.invariants.check();
  if (!broken.empty()) {
    g.broken = "seed " + std::to_string(g.seed) + ", frame " + std::to_string(g.frames - 1) +
               ":\n" + broken;
    throw broken_invariant{};
  }
  if (mov == 2) ++totals.crossings;
  if (xqu < 0 || xqu >= GALAXY_SIDE || yqu < 0 || yqu >= GALAXY_SIDE) ++totals.outside;
  if (enemies < g.enemies_before) totals.kills += g.enemies_before - enemies;
  if (docked_at_a_base()) ++totals.docked;
  if (objs == MAX_OBJS) ++totals.full;
  if (g.launch_into_full) {
    // Refused: the count and the recoil as they were.
    if (objs == MAX_OBJS && t_recoil == 0) {
      ++totals.launches_refused;
    } else {
      g.broken = "seed " + std::to_string(g.seed) + ", frame " + std::to_string(g.frames - 1) +
                 ": a torpedo launched into a full array\n";
      throw broken_invariant{};
    }
    g.launch_into_full = false;
  }
  if (endprog != 0) {
    if (g.power_before < 0) {
      g.end = ending::destroyed;
    } else if (g.self_destruct_before != 0 && sdt == g.tim_before) {
      g.end = ending::self_destructed;
    } else if (g.enemies_before == 0) {
      g.end = ending::victory;
    } else {
      g.end = ending::escape;
    }
  }
  g.power_before = power;
  g.enemies_before = enemies;
  g.self_destruct_before = self_destruct;
  g.tim_before = tim;
}

void on_exit(int status) {
  game->end = ending::escape_in_help;
  throw program_exit{status};
}

// Plays one game from `seed` until it ends or `budget` frames have run;
// `prepare` may change the world after the start-up (the invariants take the
// galaxy as it then stands). Returns the first broken invariant, or "".
template <typename Prepare>
std::string play(std::int32_t seed, soak_pilot &pilot, long long budget, soak_totals &totals,
                 Prepare prepare) {
  world_reset();
  soak_game g;
  g.seed = seed;
  g.pilot = &pilot;
  g.totals = &totals;
  game = &g;
  headless_hooks hooks;
  hooks.poll = on_poll;
  hooks.frame_end = on_frame_end;
  hooks.exit = on_exit;
  headless_set_hooks(hooks);
  core_startup(seed);
  prepare();
  g.invariants.start();
  g.power_before = power;
  g.enemies_before = enemies;
  g.tim_before = tim;
  try {
    while (endprog == 0 && g.frames < budget) core_frame();
  } catch (const broken_invariant &) {
  } catch (const program_exit &) {
  }
  game = nullptr;
  ++totals.games;
  ++totals.endings[static_cast<int>(g.end)];
  return g.broken;
}

std::string summary(const soak_totals &t, const soak_pilot::tally &p) {
  char text[512];
  std::snprintf(text, sizeof text,
                "%lld games, %lld frames: %lld kills, %lld quadrant crossings, %lld frames "
                "outside the galaxy, %lld docked, %lld with 1000 objects; ends: %lld escape, "
                "%lld escape in help, %lld destroyed, %lld self-destructed, %lld victories, "
                "%lld at the frame budget; pilot: %lld torpedoes, %lld phasers, %lld helps, "
                "%lld self-destructs armed, %lld bursts",
                t.games, t.frames, t.kills, t.crossings, t.outside, t.docked, t.full,
                t.endings[static_cast<int>(ending::escape)],
                t.endings[static_cast<int>(ending::escape_in_help)],
                t.endings[static_cast<int>(ending::destroyed)],
                t.endings[static_cast<int>(ending::self_destructed)],
                t.endings[static_cast<int>(ending::victory)],
                t.endings[static_cast<int>(ending::playing)], p.torpedoes, p.phasers, p.helps,
                p.self_destructs, p.bursts);
  return text;
}

class Soak : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(Soak, EveryInvariantHoldsAfterEveryFrame) {
  const int shard = GetParam();
  soak_totals totals;
  // One pilot for the shard's games, so its choices never repeat from game to game.
  soak_pilot pilot(0x51ab0000u + static_cast<std::uint64_t>(shard));
  constexpr soak_pilot::plan plans[] = {soak_pilot::plan::play_on, soak_pilot::plan::escape,
                                        soak_pilot::plan::escape_in_help, soak_pilot::plan::run_out,
                                        soak_pilot::plan::reckless};
  const int games = games_per_shard();
  for (int n = 0; n < games; ++n) {
    const std::int32_t seed = 7919 * (shard * games + n) - 123456;
    pilot.new_game(plans[(shard + n) % 5], PLANNED_END_AFTER);
    const std::string broken = play(seed, pilot, FRAMES_PER_GAME, totals, [] {});
    ASSERT_EQ(broken, "");
  }
  const std::string text = summary(totals, pilot.done());
  std::printf("shard %d: %s\n", shard, text.c_str());
  RecordProperty("summary", text);
  // The games were played, not idled through.
  EXPECT_GT(totals.kills, 0) << text;
  EXPECT_GT(totals.crossings, 10) << text;
  EXPECT_GT(totals.outside, 0) << text;
  EXPECT_GT(totals.docked, 0) << text;
  EXPECT_GT(pilot.done().help_polls, 0) << text;
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, SHARDS));

class SoakFixture : public WorldTest {};

// Every enemy vessel but four gone, and those four in the start quadrant: the
// pilot wins the game, and the frames around the last kill keep every invariant.
TEST_F(SoakFixture, AGalaxyWithFourEnemiesLeftIsWon) {
  soak_totals totals;
  soak_pilot pilot(0x51ab1000u);
  pilot.new_game(soak_pilot::plan::stay, FRAMES_PER_GAME);
  const std::string broken = play(20261222, pilot, FRAMES_PER_GAME, totals, [] {
    for (int i = 0; i < GALAXY_CELLS; ++i) quads[i].en = quadexp[i].en = 0;
    quads[yqu * GALAXY_SIDE + xqu].en = quadexp[yqu * GALAXY_SIDE + xqu].en = 4;
    enemies = 4;
  });
  ASSERT_EQ(broken, "");
  const std::string text = summary(totals, pilot.done());
  std::printf("%s\n", text.c_str());
  EXPECT_EQ(totals.endings[static_cast<int>(ending::victory)], 1) << text;
  EXPECT_EQ(totals.kills, 4) << text;
  EXPECT_EQ(enemies, 0);
}

// The start quadrant asks for more objects than the array holds, all of them
// inside the working area (planets orbit near the star): population fills
// the array to 1000, and play goes on there with the launches refused while
// it is full and let through whenever a record frees up.
TEST_F(SoakFixture, AQuadrantFilledToTheArraysLimitIsPlayedIn) {
  soak_totals totals;
  soak_pilot pilot(0x51ab2000u);
  pilot.new_game(soak_pilot::plan::stay, FRAMES_PER_GAME);
  const std::string broken = play(20261223, pilot, 20000, totals, [] {
    qu &start = quads[yqu * GALAXY_SIDE + xqu];
    start.st = 1200;
    start.en = static_cast<std::uint16_t>(start.en + 3);
    enemies = static_cast<std::int16_t>(enemies + 3);
    start.mi = 800;
    quadexp[yqu * GALAXY_SIDE + xqu] = start;
  });
  ASSERT_EQ(broken, "");
  const std::string text = summary(totals, pilot.done());
  std::printf("%s\n", text.c_str());
  EXPECT_GT(totals.full, 1000) << text;
  EXPECT_GT(totals.launches_refused, 0) << text;
  EXPECT_GT(pilot.done().torpedoes, totals.launches_refused) << text;
}

}  // namespace
