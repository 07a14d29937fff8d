#include "uIdMessage00.h"

ZE_CLASS_DEFINE(uIdMessage00, cUnit, Unit)

bool uIdMessage00::hasHistory(s32 number, u32 set, u8 window) const {
    for (u32 i = 0; i < mHistoryNum; ++i) {
        const History& entry = mHistory[i];
        if (entry.mNumber == number && entry.mSet == set && entry.mWindow == window)
            return true;
    }
    return false;
}

void uIdMessage00::pushHistory(s32 number, u32 set, u8 window) {
    for (u32 i = kHistoryNum - 1; i > 0; --i)
        mHistory[i] = mHistory[i - 1];
    mHistory[0] = {number, set, window};
    if (mHistoryNum < kHistoryNum)
        ++mHistoryNum;
}
