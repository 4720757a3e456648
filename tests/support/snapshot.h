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
