// The one way out for an object kind that cannot arise in play.
#include "world/kinds.h"

#include <cstdio>
#include <cstdlib>

void unknown_kind(int otype) {
  std::fprintf(stderr,
               "qpatrol: internal fault: an object of kind %d, which is no kind of the game\n",
               otype);
  std::abort();
}
