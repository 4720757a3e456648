// The galaxy: 25 x 25 quadrants held only as counts. create_galaxy2 fills
// the true contents once at the start of the game and shows the player all of
// it; display_galaxy draws the map in the lower right of the screen, one 8 x 8
// cell per quadrant with a coloured dot for every enemy vessel, starbase and
// planet the player knows of; book_kill lowers the counts when an object of
// the current quadrant is destroyed.
#include <cstdint>

#include "platform/graphics.h"
#include "universe/universe.h"
#include "world/kinds.h"
#include "world/random.h"
#include "world/state.h"

namespace {

// The map's drawing area and its cells.
constexpr int MAP_LEFT = 426;
constexpr int MAP_TOP = 276;
constexpr int MAP_RIGHT = 626;
constexpr int MAP_BOTTOM = 476;
constexpr int CELL = 8;

constexpr int COLOUR_PLANET = 1;
constexpr int COLOUR_BASE = 11;
constexpr int COLOUR_ENEMY = 12;
constexpr int COLOUR_MARKER = 14;

// Enemy vessels arrive in chunks of 0..9 until at least this many are placed,
// so the galaxy holds 50 to 58 of them.
constexpr int ENEMY_FLOOR = 50;
constexpr int STARBASES = 10;
constexpr int PLANETS = 5000;
constexpr int MINOR_OBJECTS = 312500;
constexpr int MINOR_CAP = 800;  // per quadrant

// A count that a kill lowers: never below 0.
void lower(std::uint16_t &count) {
  if (count > 0) --count;
}

// One coordinate as the sum of two uniform values 0..n-1. The two draws are
// sequenced explicitly: the order of the operands of + is not fixed in C++.
int triangular(int n) {
  const int first = core_rand() % n;
  const int second = core_rand() % n;
  return first + second;
}

// `count` dots of `colour` scattered over a square of `spread` pixels whose
// top left is (left, top); the x offset is drawn before the y offset.
void scatter(int count, int left, int top, int spread, int colour) {
  while (count > 0) {
    const int dx = core_rand() % spread;
    const int dy = core_rand() % spread;
    putpixel(left + dx, top + dy, colour);
    --count;
  }
}

}  // namespace

void create_galaxy2() {
  for (qu &entry : quads) entry = qu{};

  int placed = 0;
  while (placed < ENEMY_FLOOR) {
    const int loc = core_rand() % GALAXY_CELLS;
    const int chunk = core_rand() % 10;
    quads[loc].en = static_cast<std::uint16_t>(quads[loc].en + chunk);
    placed += chunk;
    enemies = static_cast<std::int16_t>(enemies + chunk);
  }

  for (int i = 0; i < STARBASES; ++i) {
    qu &entry = quads[core_rand() % GALAXY_CELLS];
    entry.ba = static_cast<std::uint16_t>(entry.ba + 1);
  }

  // Planets crowd toward the centre quadrant (12, 12).
  for (int i = 0; i < PLANETS; ++i) {
    const int x = triangular(13);
    const int y = triangular(13);
    qu &entry = quads[y * GALAXY_SIDE + x];
    entry.st = static_cast<std::uint16_t>(entry.st + 1);
  }

  // Minor objects peak at (11, 11) and never reach columns or rows 23 and 24.
  // A full quadrant turns the attempt away uncounted; the loop ends because
  // the 529 reachable quadrants hold up to 423200.
  placed = 0;
  while (placed < MINOR_OBJECTS) {
    const int x = triangular(12);
    const int y = triangular(12);
    qu &entry = quads[y * GALAXY_SIDE + x];
    // Counted without a branch: once the centre fills up, whether an attempt
    // lands on a full quadrant is a coin toss the processor cannot predict.
    const int room = entry.mi < MINOR_CAP ? 1 : 0;
    entry.mi = static_cast<std::uint16_t>(entry.mi + room);
    placed += room;
  }

  // The player starts knowing the whole galaxy as generated.
  for (int i = 0; i < GALAXY_CELLS; ++i) {
    quadexp[i] = quads[i];
    explored[i] = 1;
  }
}

void display_galaxy() {
  setfillstyle(EMPTY_FILL, 0);
  bar(MAP_LEFT, MAP_TOP, MAP_RIGHT, MAP_BOTTOM);

  for (int y = 0; y < GALAXY_SIDE; ++y) {
    for (int x = 0; x < GALAXY_SIDE; ++x) {
      const int left = MAP_LEFT + CELL * x;
      const int top = MAP_TOP + CELL * y;
      // The ship's own quadrant is marked even when the player has not seen it.
      if (x == xqu && y == yqu) {
        setcolor(COLOUR_MARKER);
        rectangle(left, top, left + CELL - 1, top + CELL - 1);
      }
      const int i = y * GALAXY_SIDE + x;
      if (explored[i] == 0) continue;
      // Vessel dots keep two pixels off the cell's corner; planet dots sit
      // one pixel right and down of it and may touch the next cell.
      scatter(quadexp[i].en, left + 2, top + 2, 6, COLOUR_ENEMY);
      scatter(quadexp[i].ba, left + 2, top + 2, 6, COLOUR_BASE);
      scatter(quadexp[i].st, left + 1, top + 1, CELL, COLOUR_PLANET);
    }
  }
}

bool book_kill(int otype) {
  const bool inside = inside_galaxy(core_pop_xqu, core_pop_yqu);
  const object_kind &kind = kind_of(otype);
  // Objects that came from beyond the galaxy's edge are booked nowhere.
  if (!inside) return kind.is_vessel;
  qu &entry = quads[core_pop_yqu * GALAXY_SIDE + core_pop_xqu];
  if (kind.count != nullptr) {
    lower(entry.*kind.count);
    lower(quadcons.*kind.count);
  }
  if (kind.is_vessel && enemies > 0) --enemies;
  return kind.is_vessel;
}
