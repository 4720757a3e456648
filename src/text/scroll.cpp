// Not built yet: its owner replaces this file.
#include "text/text.h"
int scroll(const char *, int) { return 0; }
