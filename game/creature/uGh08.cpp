#include "uGh08.h"

ZE_CLASS_DEFINE_EX(uGh08, uGharl, Unit, 0x03080000, 0)

void uGh08::setupWingFlaps(u32 jointNum) {
    for (u32 i = 0; i < kWingFlapNum; ++i) {
        if (jointNum > WingFlap::getEndJoint(i))
            mWingFlap[i].setup(i);
    }
}
