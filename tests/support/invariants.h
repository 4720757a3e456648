// What holds after every frame of every game, whatever keys were pressed: the
// counts never leave what the galaxy made, the object array never overflows,
// every number the ship and its objects carry is finite and within its range.
// The soak and the fuzzer run the checker after each frame; a broken invariant
// comes back as text that names the value and the bound it left.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "world/kinds.h"
#include "world/state.h"

class world_invariants {
 public:
  // Power and shields may overshoot 9999 by the docking step's largest gain
  // (0.1 / 0.01 sector units) until its next call clamps them.
  static constexpr int DOCKING_OVERSHOOT = 10008;

  // Takes the galaxy's counts as they stand as what the galaxy made: call it
  // right after core_startup, or after a fixture changed the galaxy.
  void start() {
    for (int i = 0; i < GALAXY_CELLS; ++i) made_[i] = quads[i];
    previous_power_ = power;
    previous_shield_ = s_shield;
    base_before_ = false;
    over_before_ = false;
  }

  // The counts the galaxy made at quadrant `index`.
  const qu &made(int index) const { return made_[index]; }

  // Checks the world after a frame; "" when everything holds, otherwise one
  // line per broken invariant.
  std::string check() {
    std::string broken;
    check_counts(broken);
    check_ship(broken);
    check_objects(broken);
    check_power(broken);
    // A game that is over at a frame's end (power below 0, no enemy left)
    // ends in the next frame.
    if (over_before_ && endprog != 1) broken += "the game went on after it was over\n";
    over_before_ = power < 0 || enemies == 0;
    return broken;
  }

 private:
  // Appends one line to `broken`.
  [[gnu::format(printf, 2, 3)]] static void note(std::string &broken, const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    broken += text;
    broken += '\n';
  }

  static void out_of_range(std::string &broken, const char *what, long long value, long long low,
                           long long high) {
    if (value >= low && value <= high) return;
    note(broken, "%s %lld outside %lld..%lld", what, value, low, high);
  }

  static void not_finite(std::string &broken, const char *what, int index, float value) {
    if (std::isfinite(value)) return;
    if (index < 0) {
      note(broken, "%s is not finite", what);
    } else {
      note(broken, "object %d %s is not finite", index, what);
    }
  }

  static std::string counts(const qu &q) {
    char text[64];
    std::snprintf(text, sizeof text, "[%u,%u,%u,%u,%u]", q.st, q.ba, q.en, q.ou, q.mi);
    return text;
  }

  // Every count within 0 and what was made; a count taken below 0 would wrap
  // to 65535, so the upper bound catches that too.
  static void within(std::string &broken, const char *table, int i, const qu &q, const qu &made) {
    if (q.st <= made.st && q.ba <= made.ba && q.en <= made.en && q.ou == 0 && q.mi <= made.mi)
      return;
    note(broken, "%s[%d] %s beyond what the galaxy made %s", table, i, counts(q).c_str(),
         counts(made).c_str());
  }

  void check_counts(std::string &broken) const {
    long long total_enemies = 0;
    for (int i = 0; i < GALAXY_CELLS; ++i) {
      within(broken, "quads", i, quads[i], made_[i]);
      within(broken, "quadexp", i, quadexp[i], made_[i]);
      out_of_range(broken, "an explored flag", explored[i], 0, 1);
      total_enemies += quads[i].en;
    }
    if (enemies != total_enemies) {
      note(broken, "enemies %d but the quadrants hold %lld", enemies, total_enemies);
    }
    // quadcons is the populated quadrant's counts, lowered with them by every kill.
    const bool inside = core_pop_xqu >= 0 && core_pop_xqu < GALAXY_SIDE && core_pop_yqu >= 0 &&
                        core_pop_yqu < GALAXY_SIDE;
    const qu expected = inside ? quads[core_pop_yqu * GALAXY_SIDE + core_pop_xqu] : qu{};
    if (quadcons.st != expected.st || quadcons.ba != expected.ba || quadcons.en != expected.en ||
        quadcons.ou != expected.ou || quadcons.mi != expected.mi) {
      note(broken, "quadcons %s but the quadrant last populated holds %s", counts(quadcons).c_str(),
           counts(expected).c_str());
    }
  }

  static void check_ship(std::string &broken) {
    for (const auto &[name, value] : {std::pair<const char *, float>{"xse", xse}, {"yse", yse}}) {
      // A hair below 0 rounds to exactly 1000.0 after the wrap (docs/behaviours.md).
      if (!(value >= 0.0f && value <= 1000.0f)) {
        note(broken, "%s %.9g outside 0..1000", name, static_cast<double>(value));
      }
    }
    not_finite(broken, "s_dir", -1, s_dir);
    not_finite(broken, "xmo", -1, xmo);
    not_finite(broken, "ymo", -1, ymo);
    not_finite(broken, "s_speed", -1, s_speed);
    out_of_range(broken, "srs_range", srs_range, 0, 48);
    out_of_range(broken, "lrs_range", lrs_range, 0, 56);
    out_of_range(broken, "crew", crew, 0, 500);
    out_of_range(broken, "dock", dock, 0, 1);
    out_of_range(broken, "self_destruct", self_destruct, 0, 1);
    out_of_range(broken, "t_recoil", t_recoil, 0, 10);
    out_of_range(broken, "endprog", endprog, 0, 1);
    if (mov != 0 && mov != 2) note(broken, "mov %d is neither 0 nor 2", mov);
    // The help screen is closed again before its frame ends.
    out_of_range(broken, "inst", inst, 0, 0);
  }

  void check_objects(std::string &broken) {
    out_of_range(broken, "objs", objs, 0, MAX_OBJS);
    const int live = objs < 0 ? 0 : (objs > MAX_OBJS ? MAX_OBJS : objs);
    bool base = false;
    for (int i = 0; i < live; ++i) {
      const obj &o = sectobj[i];
      // Looked up without kind_of, which would stop the program on an unknown kind.
      const object_kind *kind = nullptr;
      for (const object_kind &k : OBJECT_KINDS)
        if (k.otype == o.otype) kind = &k;
      if (kind == nullptr) {
        note(broken, "object %d of unknown kind %d", i, o.otype);
      } else if (kind->serves_ship) {
        base = true;
      }
      not_finite(broken, "xmov", i, o.xmov);
      not_finite(broken, "ymov", i, o.ymov);
      not_finite(broken, "info", i, o.info);
    }
    base_now_ = base;
  }

  // Power and shields stay at most 9999, except that docking may leave them
  // up to DOCKING_OVERSHOOT: only where a starbase was in the quadrant as the
  // frame began, or carried from a frame that had already overshot.
  void check_power(std::string &broken) {
    const struct {
      const char *name;
      std::int16_t value;
      std::int16_t before;
    } values[] = {{"power", power, previous_power_}, {"s_shield", s_shield, previous_shield_}};
    for (const auto &v : values) {
      if (v.value <= 9999) continue;
      if (v.value > DOCKING_OVERSHOOT) {
        out_of_range(broken, v.name, v.value, -32768, DOCKING_OVERSHOOT);
      } else if (!base_before_ && v.before <= 9999) {
        note(broken, "%s %d above 9999 without a starbase to dock at", v.name, v.value);
      }
    }
    previous_power_ = power;
    previous_shield_ = s_shield;
    base_before_ = base_now_;
  }

  qu made_[GALAXY_CELLS] = {};
  std::int16_t previous_power_ = 0;
  std::int16_t previous_shield_ = 0;
  bool base_before_ = false;
  bool base_now_ = false;
  bool over_before_ = false;
};
