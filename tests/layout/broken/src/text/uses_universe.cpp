// The font reaching sideways into the universe, a folder of its own layer: refused.
#include "universe/universe.h"
