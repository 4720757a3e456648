// A benchmark other than the platform's that knows SDL: refused too.
#include <SDL2/SDL_events.h>
