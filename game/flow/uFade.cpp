/*
 * Counts mFrame up to mFrames; a zero-length fade is finished at once.
 */
#include "uFade.h"

ZE_CLASS_DEFINE(uFade, cUnit, Area)

void uFade::move() {
    if (mFrame < mFrames)
        ++mFrame;
}
