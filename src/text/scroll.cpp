// The message scroll in the console's lower left corner: the newest message at
// the bottom, four visible at a time. The lines exist only as the screen's
// pixels; adding one moves the band above it up by one line of 12 pixels.
#include <cstring>

#include "platform/graphics.h"
#include "text/text.h"

int scroll(const char *text, int color) {
  // Rows are copied upward top to bottom, so every source row is read before
  // it is overwritten. The band is only 303 columns wide: the tail of a
  // message longer than 37 characters is not carried up and is erased by the
  // clearing below.
  for (int y = 428; y <= 465; ++y) {
    for (int x = 1; x <= 303; ++x) {
      putpixel(x, y, getpixel(x, y + 12));
    }
  }
  setfillstyle(EMPTY_FILL, 0);
  bar(1, 467, 363, 477);
  gprints(text, 3, 469, color);
  return static_cast<int>(std::strlen(text));
}
