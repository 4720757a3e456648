// The kinds of object, each described once: what the subsystems do with an
// object of that kind. Motion, the sensor, the torpedoes, the phasers, the
// enemy tactics and the booking of a kill all read their column here, so a
// new kind is one row of this table plus its own behaviour (its picture, its
// population). A kind code that is not in the table cannot arise in play; it
// stops the program with a message instead of passing for some other kind.
#pragma once

#include <cstdint>

#include "world/state.h"

// The picture of a kind on the short-range sensor.
enum class kind_picture : std::uint8_t { star, planet, base, enemy, torpedo, twinkle };

struct object_kind {
  std::int16_t otype;
  const char *name;
  kind_picture picture;
  bool moves;           // takes its step every frame
  bool feels_gravity;   // pulled by object 0 (object 0 itself never is)
  bool damped;          // its velocity kept at 9% every frame, after the pull
  bool leaves_area;     // dropped once it has left the working area
  bool serves_ship;     // services (and may hold) a ship nearby: a starbase
  bool torpedo_target;  // a torpedo in reach hits it
  bool is_torpedo;      // tested against the other objects every frame
  bool is_vessel;       // an enemy vessel: steers, fires, is the phasers' target
  // The count of the galaxy's quadrant record that its destruction lowers
  // (nullptr: none); an enemy vessel lowers the enemy counter as well.
  std::uint16_t qu::*count;
};

// clang-format off
inline constexpr object_kind OBJECT_KINDS[] = {
  // otype          name                        picture                 moves  gravity damped leaves serves target torpedo vessel count
  {OTYPE_STAR,    "star",                     kind_picture::star,     false, false,  false, true,  false, true,  false,  false, nullptr},
  {OTYPE_MINOR,   "minor background object",  kind_picture::twinkle,  true,  false,  false, true,  false, false, false,  false, nullptr},
  {OTYPE_PLANET,  "planet",                   kind_picture::planet,   true,  true,   false, true,  false, true,  false,  false, &qu::st},
  {OTYPE_BASE,    "starbase",                 kind_picture::base,     true,  true,   true,  true,  true,  true,  false,  false, &qu::ba},
  {OTYPE_ENEMY,   "enemy vessel",             kind_picture::enemy,    true,  false,  false, false, false, true,  false,  true,  &qu::en},
  {OTYPE_TORPEDO, "torpedo",                  kind_picture::torpedo,  true,  true,   false, true,  false, true,  true,   false, nullptr},
};
// clang-format on

// Stops the program with a message: `otype` is no kind of the game.
[[noreturn]] void unknown_kind(int otype);

namespace kinds_detail {

constexpr int highest_code() {
  int highest = 0;
  for (const object_kind &k : OBJECT_KINDS) highest = k.otype > highest ? k.otype : highest;
  return highest;
}

// For every code 0 .. highest, its row of OBJECT_KINDS, or -1.
struct code_index {
  std::int8_t row[highest_code() + 1];
};

constexpr code_index make_code_index() {
  code_index index{};
  for (std::int8_t &r : index.row) r = -1;
  for (int i = 0; i < static_cast<int>(sizeof OBJECT_KINDS / sizeof OBJECT_KINDS[0]); ++i) {
    index.row[OBJECT_KINDS[i].otype] = static_cast<std::int8_t>(i);
  }
  return index;
}

inline constexpr code_index CODE_INDEX = make_code_index();

}  // namespace kinds_detail

// The description of `otype`; an unknown code stops the program.
inline const object_kind &kind_of(int otype) {
  if (otype >= 0 && otype <= kinds_detail::highest_code()) {
    const int row = kinds_detail::CODE_INDEX.row[otype];
    if (row >= 0) return OBJECT_KINDS[row];
  }
  unknown_kind(otype);
}
