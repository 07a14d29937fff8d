#include "NetPlayerLoadout.h"

void setNetPlayerLoadout(s32 slot) { (void)slot; }
