// The game in its window as `make bench-window` measures it: the same game,
// backend and pace as qpatrol, built with QPATROL_WINDOW_TIMING so that the
// window reports every present. Never shipped. Set by its environment:
//   QPATROL_TIMING_LOG   file that receives one line per present:
//                        "NS TICKS SENT" (CLOCK_MONOTONIC nanoseconds, key
//                        polls made so far, 1 when rows went to the server)
//   QPATROL_TIMING_SEED  the clock reading to seed with (default: the clock)
//   QPATROL_TIMING_FULLEST  when 1, the first quadrant entered is the one of
//                        this galaxy that holds the most objects
// QPATROL_TEST_KEYLOG works as in qpatrol.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/main_loop.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "world/state.h"

namespace {

std::FILE *timing_log = nullptr;

void enter_fullest_quadrant() {
  int best = 0;
  int load = -1;
  for (int i = 0; i < GALAXY_CELLS; ++i) {
    const qu &q = quads[i];
    const int here = q.st + q.ba + q.en + q.mi;
    if (here > load) {
      load = here;
      best = i;
    }
  }
  // The first frame populates the quadrant the ship stands in.
  xqu = static_cast<std::int16_t>(best % GALAXY_SIDE);
  yqu = static_cast<std::int16_t>(best / GALAXY_SIDE);
  mov = 2;
}

const char *setting(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

void window_timing_presented(bool sent) {
  if (timing_log == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(timing_log, "%lld %lld %d\n",
               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
               static_cast<long long>(platform_ticks()), sent ? 1 : 0);
}

int main() {
  if (const char *path = setting("QPATROL_TIMING_LOG")) timing_log = std::fopen(path, "w");
  const char *seed = setting("QPATROL_TIMING_SEED");
  const auto clock_reading =
      static_cast<std::int32_t>(seed != nullptr ? std::atol(seed) : std::time(nullptr));
  window_prepare();
  core_reset();
  core_startup(clock_reading);
  if (const char *fullest = setting("QPATROL_TIMING_FULLEST"); fullest && fullest[0] == '1') {
    enter_fullest_quadrant();
  }
  while (endprog == 0) core_frame();
  if (timing_log != nullptr) std::fclose(timing_log);
  return 0;
}
