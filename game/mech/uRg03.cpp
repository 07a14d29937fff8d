#include "uRg03.h"
#include "sUnit.h"

constinit ZeClassRecord<uRg03> uRg03::sClassRecord{"uRg03", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   0x02030000, 0};

bool uRg03::isIntervalOut(u32 n) const {
    switch (n) {
    case 0:
        return mShootInterval <= 0.0f;
    case 1:
        return mArmInterval[mMode == 1 ? 1 : 0] <= 0.0f;
    case 2:
        return mInterval[0] <= 0.0f;
    case 4:
        return mInterval[1] <= 0.0f;
    case 5:
        return mInterval[2] <= 0.0f;
    default:
        return false;
    }
}

u32 uRg03::countKind3() {
    constexpr u32 kCharLine = 12;
    constexpr u32 kStatusBusy = 0x100;
    const sUnit* units = sUnit::spInstance;
    u32 count = 0;
    for (cUnit* unit = units ? units->getLine(kCharLine).getTop() : nullptr; unit; unit = unit->getNext()) {
        const auto* drill = zeCast<uRg03>(unit);
        if (drill && drill->isEnable() && drill->mKind == 3 && !(drill->mStatus & kStatusBusy) &&
            (drill->mId == 0x03 || drill->mId == 0x13 || drill->mId == 0x53))
            ++count;
    }
    return count;
}
