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

bool inside_galaxy(int x, int y) { return x >= 0 && x < GALAXY_SIDE && y >= 0 && y < GALAXY_SIDE; }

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

void shields() {
  // The ring shows the strength before this command's charge.
  setcolor(11);
  circle(211, 211, s_shield / 1000 + 12);
  if (power > 10 && s_shield < 9999) {
    power = static_cast<std::int16_t>(power - core_rand() % 10);
    s_shield = static_cast<std::int16_t>(s_shield + core_rand() % 100);
    if (s_shield > 9999) s_shield = 9999;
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
      repair_sensor(lrs_range, 56);
      break;
    case 'p':
      objs = static_cast<std::int16_t>(phaser(objs, sectobj));
      break;
    case 'r':
      repair_sensor(srs_range, 48);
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
  if (power < 0 || (self_destruct != 0 && sdt == tim)) {
    destruction();
    endprog = 1;
  }
  if (enemies == 0) endprog = 1;
  if (t_recoil != 0) --t_recoil;
  xmo = static_cast<float>(xmo * 0.9999);
  ymo = static_cast<float>(ymo * 0.9999);
  sr_sensor3(objs, sectobj);
  draw_ship();
  objs = static_cast<std::int16_t>(move_objs(objs, sectobj));
  objs = static_cast<std::int16_t>(torpedo_track(objs, sectobj));
  if (mov == 2) {
    lr_sensor3();
    quadcons = inside_galaxy(xqu, yqu) ? quads[yqu * GALAXY_SIDE + xqu] : qu{};
    core_pop_xqu = xqu;
    core_pop_yqu = yqu;
    objs = static_cast<std::int16_t>(create_quadrant3(quadcons, sectobj));
    display_galaxy();
  }
  mov = moveship();
  s_speed = dist(0, 0, xmo, ymo);
  display_stats();
  if (quadcons.en != 0) {
    attack_formation(objs, sectobj);
    if (tim < 32) damage = static_cast<std::int16_t>(enemy_attack(objs, sectobj, damage));
  }
  if (self_destruct != 0 && tim % 2 == 0) gprints("SELF-DESTRUCT", 10, 200, 12);
  const bool wrapped = tim == 0;
  ++tim;
  if (wrapped) {
    lr_sensor3();
    if (srs_range < 48) srs_range = static_cast<std::int16_t>(srs_range + crew / 100);
    if (lrs_range < 56) lrs_range = static_cast<std::int16_t>(lrs_range + crew / 100);
  }
  if (srs_range > 48) srs_range = 48;
  if (lrs_range > 56) lrs_range = 56;
  core_command(static_cast<signed char>(inkey()));
  platform_frame_end();
}

int core_main(std::int32_t clock_reading) {
  core_reset();
  core_startup(clock_reading);
  while (endprog == 0) core_frame();
  return 0;
}
