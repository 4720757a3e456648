// A copy of the whole game state (every global, the live objects, the screen
// and the draw count) to show that something changed nothing.
#pragma once

#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "world/random.h"
#include "world/state.h"

struct world_snapshot {
  std::int16_t s_shield, power, srs_range, lrs_range, crew, dock, self_destruct, enemies, inst;
  std::uint8_t sdt, tim;
  float s_speed, xmo, ymo, xse, yse, s_dir;
  std::int16_t xqu, yqu, cnt, objs, t_recoil, damage, endprog, mov, pop_xqu, pop_yqu;
  std::int32_t t;
  std::vector<std::uint8_t> scratch;  // dot and string
  std::vector<std::uint8_t> tables;   // quads, quadexp, explored, quadcons
  std::vector<std::uint8_t> objects;  // the live records
  std::vector<std::uint8_t> array;    // all 1000 records, live or not
  std::vector<std::uint8_t> screen;
  std::uint64_t draws;

  static world_snapshot take() {
    world_snapshot s{};
    s.s_shield = ::s_shield;
    s.power = ::power;
    s.srs_range = ::srs_range;
    s.lrs_range = ::lrs_range;
    s.crew = ::crew;
    s.dock = ::dock;
    s.self_destruct = ::self_destruct;
    s.enemies = ::enemies;
    s.inst = ::inst;
    s.sdt = ::sdt;
    s.tim = ::tim;
    s.s_speed = ::s_speed;
    s.xmo = ::xmo;
    s.ymo = ::ymo;
    s.xse = ::xse;
    s.yse = ::yse;
    s.s_dir = ::s_dir;
    s.xqu = ::xqu;
    s.yqu = ::yqu;
    s.cnt = ::cnt;
    s.pop_xqu = ::core_pop_xqu;
    s.pop_yqu = ::core_pop_yqu;
    s.objs = ::objs;
    s.t_recoil = ::t_recoil;
    s.damage = ::damage;
    s.endprog = ::endprog;
    s.mov = ::mov;
    s.t = ::t;
    append(s.tables, quads, sizeof quads);
    append(s.tables, quadexp, sizeof quadexp);
    append(s.tables, explored, sizeof explored);
    append(s.tables, &quadcons, sizeof quadcons);
    append(s.scratch, ::dot, sizeof ::dot);
    append(s.scratch, ::string, sizeof ::string);
    if (::objs > 0 && ::objs <= MAX_OBJS)
      append(s.objects, sectobj, sizeof(obj) * static_cast<std::size_t>(::objs));
    append(s.array, sectobj, sizeof sectobj);
    append(s.screen, platform_screen(), sizeof(platform_screen_t));
    s.draws = core_draws();
    return s;
  }

  // Everything but the screen, the draw count, the scratch buffers and the
  // records beyond the live count.
  bool same_state(const world_snapshot &o) const {
    return s_shield == o.s_shield && power == o.power && srs_range == o.srs_range &&
           lrs_range == o.lrs_range && crew == o.crew && dock == o.dock &&
           self_destruct == o.self_destruct && enemies == o.enemies && inst == o.inst &&
           sdt == o.sdt && tim == o.tim && same(s_speed, o.s_speed) && same(xmo, o.xmo) &&
           same(ymo, o.ymo) && same(xse, o.xse) && same(yse, o.yse) && same(s_dir, o.s_dir) &&
           xqu == o.xqu && yqu == o.yqu && objs == o.objs && t_recoil == o.t_recoil &&
           damage == o.damage && endprog == o.endprog && mov == o.mov && t == o.t &&
           tables == o.tables && objects == o.objects;
  }

  // Every global and every record, but not the screen or the draw count.
  bool same_everything(const world_snapshot &o) const {
    return same_state(o) && cnt == o.cnt && pop_xqu == o.pop_xqu && pop_yqu == o.pop_yqu &&
           scratch == o.scratch && array == o.array;
  }

 private:
  static bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  static void append(std::vector<std::uint8_t> &v, const void *p, std::size_t n) {
    const auto *b = static_cast<const std::uint8_t *>(p);
    v.insert(v.end(), b, b + n);
  }
};

// Sets every global of the world away from its start value, each to one of
// its own, with 40 live records (minor objects, and an enemy vessel and a
// starbase right beside the ship) and a record at the array's end, so that a
// test shows whatever a call changes, or that a reset reached everything.
// The ship is lost (power -5) with a self-destruct armed for a later frame.
inline void disturb_world() {
  power = -5;
  s_shield = 1234;
  srs_range = 17;
  lrs_range = 23;
  crew = 321;
  dock = 1;
  self_destruct = 1;
  sdt = 77;
  s_speed = 0.25f;
  xmo = 0.125f;
  ymo = -0.5f;
  xse = 123.5f;
  yse = 876.25f;
  s_dir = 42.0f;
  xqu = 9;
  yqu = 11;
  cnt = 23;
  quads[3].en = 2;
  quadexp[4].st = 2;
  explored[300] = 1;
  quadexp[300] = qu{1, 2, 3, 0, 4};
  enemies = 7;
  quadcons = qu{5, 1, 1, 0, 33};
  tim = 200;
  t = 123456;
  inst = 0;
  dot[3][4] = 1;
  for (int n = 0; n < 40; ++n) {
    sectobj[n] = obj{1000 * n, 2000 * n, 0.0f, 0.0f, OTYPE_MINOR, static_cast<float>(n)};
  }
  sectobj[38] = obj{12360, 87630, 0.0f, 0.0f, OTYPE_ENEMY, 100.0f};
  sectobj[39] = obj{12340, 87620, 0.0f, 0.0f, OTYPE_BASE, 0.0f};
  sectobj[MAX_OBJS - 1] = obj{1, 2, 3.0f, 4.0f, OTYPE_ENEMY, 5.0f};
  objs = 40;
  t_recoil = 7;
  damage = 321;
  endprog = 0;
  mov = 0;
  std::strcpy(string, "ENEMIES LEFT-    9");
  core_pop_xqu = 9;
  core_pop_yqu = 11;
  core_srand(5);
  core_rand();
}
