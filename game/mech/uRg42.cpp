#include "uRg42.h"
#include "uWeapon.h"

constinit ZeClassRecord<uRg42> uRg42::sClassRecord{"uRg42", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02420000, 0};

bool uRg42::isIntervalOut(u32 n) const {
    if (n == 4 || n == 5) {
        const auto* weapon = zeCast<uWeapon>(mpWp[n]);
        return weapon && weapon->mShootInterval <= 0.0f;
    }
    return n < kIntervalNum && mInterval[n] <= 0.0f;
}

void uRg42::updateHomingTargetPos(const uCharacter* target, s32 mode) {
    mHomingMode = mode;
    if (target)
        mHomingTargetPos = target->getPos();
}

void uRg42::castOff() {
    for (const u32 part : {2u, 3u, 7u, 8u, 9u})
        mIsPartsBreakEnd[part] = true;
    ++mCastOffCount;
}
