#include "cThinkEnemy.h"

ZE_CLASS_DEFINE(cThinkEnemy, cThink, Unit)

void cThinkEnemy::setMode(u8 mode) {
    mMode = mode;
    mIsScriptRunning = 0;
    if (mode == 131 || mode == 133)
        mModeSub = 0;
}
