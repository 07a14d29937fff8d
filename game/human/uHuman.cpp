#include "uHuman.h"

ZE_CLASS_DEFINE_EX(uHuman, uFighter, Unit, 0, ZeClassInfo::FlagAbstract)

const CameraViewParam* uHuman::getCameraViewTable(u32& count) const {
    static constexpr CameraViewParam kViews[] = {
        {200.0f, 200.0f, 300.0f, 20.0f, 195.0f}, {360.0f, 360.0f, 300.0f, 80.0f, 185.0f},
        {200.0f, 0.0f, 300.0f, 20.0f, 195.0f},   {360.0f, 0.0f, 300.0f, 80.0f, 185.0f},
        {0.0f, 0.0f, 300.0f, 10.0f, 165.0f},     {0.0f, 0.0f, 300.0f, 40.0f, 165.0f},
    };
    count = u32(sizeof(kViews) / sizeof(kViews[0]));
    return kViews;
}
