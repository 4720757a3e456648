// A core file that knows SDL: the include check must refuse it.
#include <SDL.h>
