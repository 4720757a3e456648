// The world state: the two records of the game, the kind codes, and every
// global with its width, unit and start value. The globals are defined once
// in state.cpp; core_reset() gives every one of them its start value again.
#pragma once

#include <cstdint>

// The contents of one quadrant: five counts.
struct qu {
  std::uint16_t st;  // planets (the quadrant's one star is not counted)
  std::uint16_t ba;  // starbases
  std::uint16_t en;  // enemy vessels
  std::uint16_t ou;  // nothing ever raises it: always 0, but part of the emptiness test
  std::uint16_t mi;  // minor background objects, at most 800
};

// One object of the current quadrant.
struct obj {
  std::int32_t x;  // position, quadrant units (100 to a sector unit)
  std::int32_t y;
  float xmov;  // velocity, sector units per frame
  float ymov;
  std::int16_t otype;  // kind code, OTYPE_*
  float info;          // strength; an enemy vessel also spends it as its energy
};

constexpr std::int16_t OTYPE_STAR = 1;
constexpr std::int16_t OTYPE_MINOR = 7;
constexpr std::int16_t OTYPE_PLANET = 10;
constexpr std::int16_t OTYPE_BASE = 11;
constexpr std::int16_t OTYPE_ENEMY = 12;
constexpr std::int16_t OTYPE_TORPEDO = 99;

constexpr int GALAXY_SIDE = 25;    // quadrants along each axis
constexpr int GALAXY_CELLS = 625;  // entries of quads, quadexp and explored
constexpr int MAX_OBJS = 1000;     // capacity of sectobj

// The ceilings of the ship's systems: what a repair or a starbase brings them
// back to, and their start values.
constexpr std::int16_t FULL_POWER = 9999;   // power; also the shields' ceiling
constexpr std::int16_t SRS_RANGE_MAX = 48;  // short-range sensor, sector units
constexpr std::int16_t LRS_RANGE_MAX = 56;  // long-range sensor, pixels

// The ship.
extern std::int16_t s_shield;       // shield strength 0..9999; start 9999
extern std::int16_t power;          // the ship's power; below 0 the ship is lost; start 9999
extern std::int16_t srs_range;      // short-range sensor range, sector units 0..48; start 48
extern std::int16_t lrs_range;      // long-range sensor range, pixels 0..56; start 56
extern std::int16_t crew;           // crew, never below 0, the pace of repairs; start 500
extern std::int16_t dock;           // docking request 0 or 1
extern std::int16_t self_destruct;  // self-destruct armed, 0 or 1
extern std::uint8_t sdt;            // value of tim at which an armed self-destruct fires
extern float s_speed;               // length of (xmo, ymo), sector units per frame
extern float xmo, ymo;              // the ship's velocity, sector units per frame
extern float xse, yse;              // the ship's position in its quadrant, sector units 0..1000
extern float s_dir;                 // heading, radians from +x toward +y, never reduced
extern std::int16_t xqu, yqu;       // the ship's quadrant: column and row (may leave 0..24)
extern std::int16_t cnt;  // loop counter of the exhaust drawing; nothing kept between frames

// The galaxy and what the player knows of it, indexed by row * 25 + column.
extern qu quads[GALAXY_CELLS];               // true contents
extern qu quadexp[GALAXY_CELLS];             // the player's knowledge
extern std::uint8_t explored[GALAXY_CELLS];  // 1 where the player knows the quadrant
extern std::int16_t enemies;                 // enemy vessels left in the galaxy
extern qu quadcons;                          // the counts of the quadrant last populated

// Time and the rest.
extern std::uint8_t tim;        // frame counter, wraps from 255 to 0
extern std::int32_t t;          // the clock reading that seeded the random generator
extern std::int16_t inst;       // 1 while the help screen is up: sensor clipping off
extern std::uint8_t dot[8][8];  // scratch glyph of the text output

// The main loop's own variables, kept for the whole game.
extern obj sectobj[MAX_OBJS];  // the current quadrant's objects
extern std::int16_t objs;      // live objects in sectobj
extern std::int16_t t_recoil;  // torpedo recoil: 10 after a launch, a launch needs 0
extern std::int16_t damage;    // enemy attack total carried from frame to frame
extern std::int16_t endprog;   // 1 once the game is to end
extern std::int16_t mov;       // last result of moveship: 2 after a quadrant change; start 2
extern char string[64];        // buffer for formatted messages

// The quadrant whose objects sectobj holds (the one last populated). A kill is
// booked against it, so that a kill in the frames around a quadrant change
// never lowers the counts of the quadrant just entered. -1 before the first
// population; outside 0..24 for empty space.
extern std::int16_t core_pop_xqu, core_pop_yqu;

// Gives every global above its start value and reseeds the random generator with 0.
void core_reset();

// True for a quadrant of the galaxy; the ship may fly beyond it.
inline bool inside_galaxy(int x, int y) {
  return x >= 0 && x < GALAXY_SIDE && y >= 0 && y < GALAXY_SIDE;
}

// The ship's position in quadrant units, 100 to the sector unit, in double.
inline double ship_quadrant_x() { return static_cast<double>(xse) * 100.0; }
inline double ship_quadrant_y() { return static_cast<double>(yse) * 100.0; }

// The game's half turn (pi to eight figures) and quarter turn, in radians.
constexpr double HALF_TURN = 3.1415926;
constexpr double QUARTER_TURN = HALF_TURN / 2;  // 1.5707963 exactly as written
static_assert(QUARTER_TURN == 1.5707963);

// The distance of two points, worked in double and stored as a float.
float dist(float x1, float y1, float x2, float y2);
// n shifted by one of -0.4, -0.3 ... +0.4 radians at random (one draw).
float appx(float n);
// A direction of one draw, 0 to just under a full turn: the divisor is 16386,
// not 16384, so the angles stop just short of it.
float random_angle();
