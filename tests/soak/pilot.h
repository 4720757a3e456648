// A random pilot for long games: before every key poll it chooses the codes
// to press from what the ship sees, so that a game really flies between
// quadrants, fights the enemy vessels it meets, docks when power runs low,
// leaves the galaxy and comes back, opens the help screen, arms and aborts
// the self-destruct, and in between presses any code at all. Its choices come
// from its own generator, never the game's, so the game draws what it would
// draw for a player pressing the same keys.
#pragma once

#include <cmath>
#include <cstdint>

#include "world/state.h"
#include "platform/platform.h"

// splitmix64: small, fast and the same on every platform.
class pilot_random {
 public:
  explicit pilot_random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // true once in `n` on average
  bool one_in(int n) { return below(n) == 0; }

 private:
  std::uint64_t state_;
};

class soak_pilot {
 public:
  // How a game is to go: play on until the frames run out, end with Escape
  // in play or in the help screen, let the self-destruct run out, fight
  // without ever docking, or stay in the start quadrant firing torpedoes.
  enum class plan { play_on, escape, escape_in_help, run_out, reckless, stay };

  explicit soak_pilot(std::uint64_t seed) : random_(seed) {}

  // A new game: the plan's end (if it has one) comes at a random poll
  // between `after` and twice that.
  void new_game(plan p, long long after) {
    plan_ = p;
    end_at_ = after + random_.below(static_cast<int>(after) + 1);
    polls_ = 0;
    goal_ = goal::wander;
    help_left_ = 0;
    let_run_ = false;
    target_left_ = 0;
  }

  // What the pilot did, for the soak to show that the game was really played.
  struct tally {
    long long polls = 0, help_polls = 0, codes = 0, noise = 0, bursts = 0;
    long long torpedoes = 0, phasers = 0, dock_requests = 0, self_destructs = 0, helps = 0;
    long long leaves = 0;
  };
  const tally &done() const { return tally_; }
  // The codes the last poll pushed, and the last of them.
  int pushed() const { return pushed_; }
  int last_code() const { return last_code_; }

  // Pushes this poll's codes into the key buffer.
  void poll() {
    pushed_ = 0;
    ++tally_.polls;
    ++polls_;
    const bool due = polls_ >= end_at_;
    if (inst != 0) {
      help_poll(due && plan_ == plan::escape_in_help);
      return;
    }
    if (due && plan_ == plan::escape) {
      press(27);
      return;
    }
    if (random_.one_in(400)) {
      noise();
      return;
    }
    if (random_.one_in(1500) || (due && plan_ == plan::escape_in_help)) {
      press("?/i"[random_.below(3)]);
      help_left_ = 1 + random_.below(12);
      ++tally_.helps;
      return;
    }
    if (self_destruct_poll(due && plan_ == plan::run_out)) return;
    fly();
  }

 private:
  enum class goal { wander, to_base, leave, come_back };

  static constexpr double PI = 3.14159265358979;
  static constexpr int UP = 72, LEFT = 75, RIGHT = 77, DOWN = 80;

  void press(int code) {
    platform_key_push(code);
    ++tally_.codes;
    ++pushed_;
    last_code_ = code;
  }
  void arrow(int code) {
    platform_key_push_arrow(code);
    ++tally_.codes;
    pushed_ += 2;
    last_code_ = code;
  }

  // Any codes at all, now and then a burst far beyond the buffer.
  void noise() {
    ++tally_.noise;
    const int n = random_.one_in(8) ? 1 + random_.below(60) : 1;
    if (n > 1) ++tally_.bursts;
    for (int i = 0; i < n; ++i) {
      int code = random_.below(256);
      if (code == 27) code = 0;  // Escape only where the plan ends the game
      if (random_.one_in(4)) {
        arrow("HKMP"[random_.below(4)]);
      } else {
        press(code);
      }
    }
  }

  void help_poll(bool escape) {
    ++tally_.help_polls;
    if (escape) {
      press(27);
      return;
    }
    if (help_left_ > 0) --help_left_;
    if (help_left_ == 0) {
      press('b');
      return;
    }
    const char pages[] = "isllpptchHKMPqz ";
    if (random_.one_in(3)) {
      if (random_.one_in(3)) {
        arrow("HKMP"[random_.below(4)]);
      } else {
        press(pages[random_.below(sizeof pages - 1)]);
      }
    }
  }

  // Arms the self-destruct now and then and aborts it after a while, or lets
  // it run out when `run_out`; true when this poll pressed 'x'.
  bool self_destruct_poll(bool run_out) {
    if (self_destruct != 0) {
      if (let_run_ || !random_.one_in(60)) return false;
      press('x');
      return true;
    }
    if (!run_out && !random_.one_in(20000)) return false;
    press('x');
    ++tally_.self_destructs;
    let_run_ = run_out;
    return true;
  }

  static double wrap_angle(double a) {
    a = std::fmod(a, 2 * PI);
    if (a > PI) a -= 2 * PI;
    if (a < -PI) a += 2 * PI;
    return a;
  }

  // Turns toward `heading`; true when the ship faces it closely enough to act.
  bool face(double heading) {
    const double off = wrap_angle(heading - static_cast<double>(s_dir));
    if (std::fabs(off) < 0.1) return true;
    arrow(off > 0 ? RIGHT : LEFT);
    return false;
  }

  // Steers the velocity toward `speed` sector units per frame along `heading`.
  void cruise(double heading, double speed, bool hurry) {
    const double want_x = std::cos(heading) * speed;
    const double want_y = std::sin(heading) * speed;
    const double ex = want_x - xmo;
    const double ey = want_y - ymo;
    const double error = std::sqrt(ex * ex + ey * ey);
    if (error < 0.02) {
      if (random_.one_in(30)) press('c');
      return;
    }
    if (s_speed > speed * 1.5 + 0.3 && random_.one_in(2)) {
      arrow(DOWN);
      return;
    }
    if (!face(std::atan2(ey, ex))) return;
    if (hurry && error > 0.3 && power > 3000) {
      press('h');
    } else {
      arrow(UP);
    }
  }

  // The nearest live object of `otype`; -1 when there is none.
  static int nearest(std::int16_t otype, double *distance) {
    int best = -1;
    double best_d = 0;
    for (int i = 0; i < objs && i < MAX_OBJS; ++i) {
      if (sectobj[i].otype != otype) continue;
      const double d = std::hypot(sectobj[i].x / 100.0 - xse, sectobj[i].y / 100.0 - yse);
      if (best < 0 || d < best_d) {
        best = i;
        best_d = d;
      }
    }
    *distance = best_d;
    return best;
  }

  static double bearing(const obj &o) { return std::atan2(o.y / 100.0 - yse, o.x / 100.0 - xse); }

  static bool inside_galaxy() {
    return xqu >= 0 && xqu < GALAXY_SIDE && yqu >= 0 && yqu < GALAXY_SIDE;
  }

  void choose_goal() {
    if (plan_ == plan::stay) {
      target_x_ = xqu;
      target_y_ = yqu;
      return;
    }
    if (goal_ == goal::leave && !inside_galaxy()) {
      if (--outside_left_ <= 0) goal_ = goal::come_back;
      return;
    }
    if (goal_ == goal::come_back && !inside_galaxy()) return;
    // A reckless pilot never docks and fights whatever it meets.
    if (plan_ != plan::reckless &&
        (power < 4000 || s_shield < 2500 || srs_range < 20 || lrs_range < 20)) {
      goal_ = goal::to_base;
      return;
    }
    if (goal_ == goal::to_base && power < 9900) return;
    if (goal_ == goal::come_back || goal_ == goal::to_base) goal_ = goal::wander;
    if (random_.one_in(6000)) {
      ++tally_.leaves;
      goal_ = goal::leave;
      outside_left_ = 200 + random_.below(2000);
      leave_heading_ = random_.below(4) * PI / 2;
    }
    if (--target_left_ <= 0 || (hunting_ && quadexp[target_y_ * GALAXY_SIDE + target_x_].en == 0)) {
      // Half the time a quadrant known to hold enemy vessels, to fight there.
      hunting_ = random_.one_in(2) && nearest_quadrant(&quadrant_enemies, &target_x_, &target_y_);
      if (!hunting_) {
        target_x_ = random_.below(GALAXY_SIDE);
        target_y_ = random_.below(GALAXY_SIDE);
      }
      target_left_ = 500 + random_.below(5000);
    }
  }

  // Toward the middle of quadrant (x, y) of the galaxy, in sector units from the ship.
  static double heading_to_quadrant(int x, int y) {
    const double dx = (x - xqu) * 1000.0 + 500.0 - xse;
    const double dy = (y - yqu) * 1000.0 + 500.0 - yse;
    return std::atan2(dy, dx);
  }

  static bool quadrant_bases(int i) { return quadexp[i].ba != 0; }
  static bool quadrant_enemies(int i) { return quadexp[i].en != 0; }

  // The nearest quadrant of the galaxy that the player knows to be `wanted`.
  static bool nearest_quadrant(bool (*wanted)(int), int *qx, int *qy) {
    int best = -1;
    int best_d = 0;
    for (int i = 0; i < GALAXY_CELLS; ++i) {
      if (!wanted(i)) continue;
      const int dx = i % GALAXY_SIDE - xqu;
      const int dy = i / GALAXY_SIDE - yqu;
      if (best < 0 || dx * dx + dy * dy < best_d) {
        best = i;
        best_d = dx * dx + dy * dy;
      }
    }
    if (best < 0) return false;
    *qx = best % GALAXY_SIDE;
    *qy = best / GALAXY_SIDE;
    return true;
  }

  bool fight() {
    double d = 0;
    const int enemy = nearest(OTYPE_ENEMY, &d);
    if (enemy < 0 || goal_ == goal::leave || goal_ == goal::come_back) return false;
    if (power < 1500 && plan_ != plan::reckless) return false;
    if (s_shield < 6000 && random_.one_in(6)) {
      press('s');
      return true;
    }
    if (d > 25) {
      cruise(bearing(sectobj[enemy]), d > 100 ? 3.0 : 1.0, d > 100);
      return true;
    }
    if (s_speed > 0.6) {
      arrow(DOWN);
      return true;
    }
    if (!face(bearing(sectobj[enemy]))) return true;
    if (d < 20 && random_.one_in(3)) {
      press('p');
      ++tally_.phasers;
    } else if (t_recoil == 0) {
      press('t');
      ++tally_.torpedoes;
    }
    return true;
  }

  bool go_dock() {
    if (goal_ != goal::to_base) {
      // Now and then a pass by a starbase with the switch on.
      if (dock != 0 && random_.one_in(50)) press('d');
      return false;
    }
    double d = 0;
    const int base = nearest(OTYPE_BASE, &d);
    if (base < 0) {
      int bx = 0, by = 0;
      if (!nearest_quadrant(&quadrant_bases, &bx, &by)) return false;
      cruise(heading_to_quadrant(bx, by), 4.0, true);
      return true;
    }
    if (dock == 0 && d < 40) {
      press('d');
      ++tally_.dock_requests;
      return true;
    }
    if (d < 2) {
      // Held at the base: recharge, repair, then undock and go on.
      if (power >= 9900 && s_shield >= 9900) {
        press('d');
        goal_ = goal::wander;
      } else if (random_.one_in(20)) {
        press(random_.one_in(2) ? 'l' : 'r');
      }
      return true;
    }
    cruise(bearing(sectobj[base]), d > 50 ? 3.0 : 0.5, false);
    return true;
  }

  void fly() {
    choose_goal();
    if (go_dock() || fight()) return;
    if (random_.one_in(40)) {
      press("lrsgcdp"[random_.below(7)]);
      return;
    }
    if (plan_ == plan::stay && t_recoil == 0 && random_.one_in(3)) {
      press('t');
      ++tally_.torpedoes;
      return;
    }
    switch (goal_) {
      case goal::leave:
        cruise(leave_heading_, 8.0, true);
        break;
      case goal::come_back:
        cruise(heading_to_quadrant(12, 12), 8.0, true);
        break;
      default:
        cruise(heading_to_quadrant(target_x_, target_y_), 4.0, random_.one_in(3));
        break;
    }
  }

  pilot_random random_;
  plan plan_ = plan::play_on;
  long long end_at_ = 0;
  long long polls_ = 0;
  tally tally_;
  int pushed_ = 0;
  int last_code_ = -1;
  goal goal_ = goal::wander;
  int help_left_ = 0;
  bool let_run_ = false;
  int outside_left_ = 0;
  double leave_heading_ = 0;
  int target_x_ = 12, target_y_ = 12, target_left_ = 0;
  bool hunting_ = false;
};
