// Temporary: the screen rendering is being written.
#include "rpl.h"

void RPL_draw(void) { TGL_clearScreen(RPL_backColor); }
