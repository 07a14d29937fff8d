#include "uRg32.h"

constinit ZeClassRecord<uRg32> uRg32::sClassRecord{"uRg32", &uRg04::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02320000, 0};

void uRg32::advancePatrol() {
    if (mPatrolKind == 0)
        return;
    ++mPatrolCnt;
    if (mPatrolKind >= kPatrolKindNum || mPatrolCnt < 0 || u32(mPatrolCnt) >= kPatrolRouteMax ||
        mPatrolRoute[mPatrolKind][mPatrolCnt] == kPatrolEnd)
        mIsPatrolEnd = 1;
}

void uRg32::switchToAlert() {
    if (mIsAlerted || !mpCharParam)
        return;
    mIsAlerted = 1;
    mpCharParam->mViewRange = 6000;
    mpCharParam->mViewAngle = 1024;
    mpCharParam->mDetectionRange = 4000;
    mpCharParam->mHearingRange = 5000;
}
