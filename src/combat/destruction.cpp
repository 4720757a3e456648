// The ship's destruction: a cloud of yellow and magenta sparks bursts out of
// the ship's position and is eaten away by black. It shows no text, waits for
// no key and changes no game state; in the window it is presented every so
// many points so that the player sees it build up for about three seconds.
#include <cstdint>

#include "combat/combat.h"
#include "display/display.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "world/qtrig.h"
#include "world/random.h"

namespace {

constexpr std::uint32_t DESTRUCTION_START = 1001;  // the first spark radius is 1001 / 1000
constexpr std::uint32_t DESTRUCTION_END = 2000000;
constexpr std::uint32_t SPARKS_BELOW = 500000;  // sparks only while progress / 500000 is 0
constexpr std::uint32_t ERASURE_ABOVE = 20000;
// About 81,600 points on average: one present per 900 makes some 90 presents,
// three seconds at 30 presents a second.
constexpr std::uint32_t POINTS_PER_PRESENT = 900;

// Every pixel of the screen lies nearer than this to the centre (SRS_CENTRE, SRS_CENTRE):
// the farthest, (639, 479), takes any point truncated onto it from less than
// (429, 269) away, and sqrt(429^2 + 269^2) < 507. A point this far out or more
// is off the screen whatever its angle.
constexpr std::uint32_t OFF_SCREEN_FROM = 507;

void plot_polar(std::uint32_t dis, float ang, int colour) {
  // Most late points fall outside the screen, where putpixel would leave them
  // out; those beyond every pixel need no sine or cosine to know it.
  if (dis >= OFF_SCREEN_FROM) return;
  const double a = static_cast<double>(ang);
  const double d = static_cast<double>(dis);
  const qtrig_direction way = qcossin(a);
  putpixel(static_cast<int>(SRS_CENTRE + d * way.c), static_cast<int>(SRS_CENTRE + d * way.s),
           colour);
}

}  // namespace

void destruction() {
  // The animation's progress: a thousandth of it is the reach of the sparks, in pixels.
  std::uint32_t progress = DESTRUCTION_START;
  std::uint32_t points = 0;
  while (progress < DESTRUCTION_END) {
    if (progress / SPARKS_BELOW == 0) {
      const float ang = random_angle();
      const std::uint32_t dis = static_cast<std::uint32_t>(core_rand()) % (progress / 1000) + 1;
      const int colour = 13 + core_rand() % 2;
      plot_polar(dis, ang, colour);
    }
    if (progress > ERASURE_ABOVE) {
      const float ang = random_angle();
      const std::uint32_t dis =
          static_cast<std::uint32_t>(core_rand()) % ((progress - 200) / 1000 + 1) + 1;
      plot_polar(dis, ang, 0);
    }
    progress += static_cast<std::uint32_t>(core_rand() % 50);
    if (++points % POINTS_PER_PRESENT == 0) platform_present_paced();
  }
}
