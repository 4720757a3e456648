// The frame loop. There is no timer in the game itself: every rate is a rate
// per frame, and the platform keeps the pace between frames. A quadrant change
// is noticed one frame late: moveship reports it, and the next frame
// populates the new quadrant after the old objects had one more turn.
#include "core/main_loop.h"

#include <cstdio>
#include <cstdlib>

#include "combat/combat.h"
#include "core/help.h"
#include "display/display.h"
#include "helm/helm.h"
#include "platform/platform.h"
#include "text/text.h"
#include "universe/universe.h"
#include "world/random.h"
#include "world/state.h"

namespace {

// The ship keeps this much of its velocity every frame.
constexpr double SHIP_FRICTION = 0.9999;
// Enemy vessels fire while the frame counter tim is below this.
constexpr int ENEMY_FIRING_FRAMES = 32;

// Power moved into a sensor: draw mod 100 of power, (draw mod crew) / 100 of range.
// A crew of 0 still makes the gain draw but gains nothing.
void repair_sensor(std::int16_t &range, int ceiling) {
  if (power > 100 && range < ceiling) {
    power = static_cast<std::int16_t>(power - core_rand() % 100);
    const int gain_draw = core_rand();
    const int gain = crew > 0 ? (gain_draw % crew) / 100 : 0;
    range = static_cast<std::int16_t>(range + gain);
    if (range > ceiling) range = static_cast<std::int16_t>(ceiling);
  }
}

// Power moved into the shields: draw mod 10 of power, draw mod 100 of shields.
void shields() {
  // The ring shows the strength before this command's charge.
  draw_shield_ring();
  if (power > 10 && s_shield < FULL_POWER) {
    power = static_cast<std::int16_t>(power - core_rand() % 10);
    s_shield = static_cast<std::int16_t>(s_shield + core_rand() % 100);
    if (s_shield > FULL_POWER) s_shield = FULL_POWER;
  }
}

void self_destruct_switch() {
  // The mark is the value tim had during this frame's earlier steps.
  sdt = static_cast<std::uint8_t>(tim - 1);
  self_destruct = static_cast<std::int16_t>(std::abs(self_destruct - 1));
  scroll(self_destruct != 0 ? "SELF DESTRUCT INITIATED" : "SELF DESTRUCT ABORTED", 15);
}

}  // namespace

void core_startup(std::int32_t clock_reading) {
  xmo = 0;
  ymo = 0;
  t = clock_reading;
  core_srand(static_cast<std::uint32_t>(t));
  s_dir = static_cast<float>(core_rand());
  turn_graphics_on();
  initialize_interface();
  create_galaxy2();
  console_show_enemies();
  xqu = 0;
  yqu = 0;
  while (quads[yqu * GALAXY_SIDE + xqu].ba == 0) {
    xqu = static_cast<std::int16_t>(core_rand() % GALAXY_SIDE);
    yqu = static_cast<std::int16_t>(core_rand() % GALAXY_SIDE);
  }
  xse = 250.0f;
  yse = 250.0f;
}

void core_command(signed char key) {
  // An arrow's code is a capital letter's: "H", "K", "M" and "P" steer as the arrows do.
  switch (key) {
    case KEY_ESCAPE:
      endprog = 1;
      break;
    case '/':
    case '?':
    case 'i':
      help_screen();
      break;
    case KEY_ARROW_UP:
      helm_thrust();
      break;
    case KEY_ARROW_LEFT:
      helm_turn_left();
      break;
    case KEY_ARROW_RIGHT:
      helm_turn_right();
      break;
    case KEY_ARROW_DOWN:
      helm_brake();
      break;
    case 'c':
      helm_course();
      break;
    case 'd':
      dock = static_cast<std::int16_t>(std::abs(dock - 1));
      break;
    case 'g':
      display_galaxy();
      break;
    case 'h':
      helm_hyperspace();
      break;
    case 'l':
      lr_sensor3();
      repair_sensor(lrs_range, LRS_RANGE_MAX);
      break;
    case 'p':
      objs = static_cast<std::int16_t>(phaser(objs, sectobj));
      break;
    case 'r':
      repair_sensor(srs_range, SRS_RANGE_MAX);
      break;
    case 's':
      shields();
      break;
    case 't':
      objs = static_cast<std::int16_t>(torpedo_launch(objs, sectobj));
      break;
    case 'x':
      self_destruct_switch();
      break;
    default:
      break;
  }
}

void core_frame() {
  // 1. The ends of the game. A ship lost (power below 0, or the self-destruct
  // reaching its mark) plays its destruction first. endprog only takes effect
  // between frames, so this frame still runs to its end; the last vessel
  // destroyed in one frame therefore ends the game after the next.
  if (power < 0 || (self_destruct != 0 && sdt == tim)) {
    destruction();
    endprog = 1;
  }
  if (enemies == 0) endprog = 1;
  // 2. The torpedo recoil counts down before this frame's key command, so a
  // held torpedo key launches every TORPEDO_RECOIL frames.
  if (t_recoil != 0) --t_recoil;
  // 3. The ship's drift slows a little before anything reads its velocity.
  xmo = static_cast<float>(xmo * SHIP_FRICTION);
  ymo = static_cast<float>(ymo * SHIP_FRICTION);
  // 4. The short-range picture: cleared, starbases serve (and may hold) the
  // ship, every object drawn where it stood and then moved by 100 x its
  // velocity. It comes before the ship's own move so that a held ship moves
  // with its starbase.
  sr_sensor3(objs, sectobj);
  // 5. The ship on top of the objects.
  draw_ship();
  // 6. Every object's step, the pull of object 0 on the objects and the ship,
  // and at most one object dropped for leaving the working area.
  objs = static_cast<std::int16_t>(move_objs(objs, sectobj));
  // 7. Torpedo hits, between the objects where they now stand.
  objs = static_cast<std::int16_t>(torpedo_track(objs, sectobj));
  // 8. A quadrant change, noticed one frame late: the previous frame's move
  // reported it, and the old quadrant's objects had this frame's turn first.
  // The long-range sensor shows the new neighbourhood, the new quadrant is
  // populated from its counts (none beyond the galaxy's edge) and the map
  // marks the ship's new place.
  if (mov == 2) {
    lr_sensor3();
    quadcons = inside_galaxy(xqu, yqu) ? quads[yqu * GALAXY_SIDE + xqu] : qu{};
    core_pop_xqu = xqu;
    core_pop_yqu = yqu;
    objs = static_cast<std::int16_t>(create_quadrant3(quadcons, sectobj));
    display_galaxy();
  }
  // 9. The ship's move; a change of quadrant is acted on in the next frame.
  mov = moveship();
  // 10. The speed of the velocity the move used, then the gauges that show it.
  s_speed = dist(0, 0, xmo, ymo);
  display_stats();
  // 11. Enemy vessels steer in every frame, but fire only in the first
  // ENEMY_FIRING_FRAMES frames of every 256: their fire comes in bursts.
  if (quadcons.en != 0) {
    attack_formation(objs, sectobj);
    if (tim < ENEMY_FIRING_FRAMES) {
      damage = static_cast<std::int16_t>(enemy_attack(objs, sectobj, damage));
    }
  }
  // 12. An armed self-destruct blinks its label, shown in the even frames.
  if (self_destruct != 0 && tim % 2 == 0) gprints("SELF-DESTRUCT", 10, 200, 12);
  // 13. The frame counter. Once every 256 frames, as it wraps, the long-range
  // sensor refreshes and the crew repairs both sensors a little.
  const bool wrapped = tim == 0;
  ++tim;
  if (wrapped) {
    lr_sensor3();
    if (srs_range < SRS_RANGE_MAX) srs_range = static_cast<std::int16_t>(srs_range + crew / 100);
    if (lrs_range < LRS_RANGE_MAX) lrs_range = static_cast<std::int16_t>(lrs_range + crew / 100);
  }
  // 14. The sensors held to their ceilings, after this frame's repairs.
  if (srs_range > SRS_RANGE_MAX) srs_range = SRS_RANGE_MAX;
  if (lrs_range > LRS_RANGE_MAX) lrs_range = LRS_RANGE_MAX;
  // 15. One key poll and its command, last, so that what the command draws
  // (the shield ring, a phaser beam, a help page) is on this frame's screen.
  core_command(static_cast<signed char>(inkey()));
  // 16. The frame's present and the pace: the platform's business.
  platform_frame_end();
}

int core_main(std::int32_t clock_reading) {
  core_reset();
  core_startup(clock_reading);
  while (endprog == 0) core_frame();
  return 0;
}
