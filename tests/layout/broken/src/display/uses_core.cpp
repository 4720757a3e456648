// The display calling up into the frame loop: refused.
#include "core/main_loop.h"
