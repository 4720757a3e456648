// Not built yet: its owner replaces this file.
#include "text/text.h"
int plotchar(int, int, int, unsigned char) { return 8; }
int gprints(const char *, int, int, int) { return 0; }
