#include "uRigant.h"

ZE_CLASS_DEFINE_EX(uRigant, uFighter, Unit, 0, ZeClassInfo::FlagAbstract)

const CameraViewParam* uRigant::getCameraViewTable(u32& count) const {
    static constexpr CameraViewParam kViews[] = {
        {260.0f, 260.0f, 300.0f, 70.0f, 310.0f},
        {640.0f, 640.0f, 300.0f, 80.0f, 310.0f},
        {260.0f, 0.0f, 300.0f, 70.0f, 310.0f},
        {640.0f, 0.0f, 300.0f, 80.0f, 310.0f},
    };
    count = u32(sizeof(kViews) / sizeof(kViews[0]));
    return kViews;
}

void uRigant::refreshStageNumbers() {
    mAreaStageNo = probeArea();
    mPlayerStageNo[1] = mPlayerStageNo[0];
    mPlayerStageNo[0] = getCurrentArea();
}
