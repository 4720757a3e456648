// Not built yet: its owner replaces this file.
#include "text/text.h"
void help_screen() {}
