#include "sVelderUnit.h"

ZE_CLASS_DEFINE(sVelderUnit, sUnit, System)

namespace {

constexpr const char* kLineName[sUnit::kLineNum] = {
    " 0:PREPROCESS",
    " 1:SCHEDULER",
    " 2:ALWAYS_SCHEDULER",
    " 3:REAL_EVENT_CTRL",
    " 4:THINK_EVENT",
    " 5:PRIOR_PLAYER",
    " 6:PL_CTRL",
    " 7:PL_CHAR",
    " 8:CAM_CTRL",
    " 9:CAMERA",
    "10:BETWEEN_PL_CHAR",
    "11:CONTROL",
    "12:CHARACTER",
    "13:OBJECT0",
    "14:OBJECT1",
    "15:ALWAYS_OBJECT0",
    "16:ALWAYS_OBJECT1",
    "17:SHELL",
    "18:EFFECT0",
    "19:EFFECT1",
    "20:EFFECT2",
    "21:ALWAYS_EFFECT0",
    "22:ALWAYS_EFFECT1",
    "23:ALWAYS_EFFECT2",
    "24:ALWAYS_EFFECT3",
    "25",
    "26:ID1",
    "27:ID2",
    "28:MESSAGE",
    "29:POSTPROCESS0",
    "30:POSTPROCESS1",
    "31:SOUND",
};

}  // namespace

const char* sVelderUnit::getLineName(u32 lineNo) const { return lineNo < kLineNum ? kLineName[lineNo] : ""; }

void sVelderUnit::setPauseLines(bool pause) {
    for (u32 i = 0; i < kLineNum; ++i) {
        if (i <= 24 || i == 29 || i == 30)
            getLine(i).setPause(pause);
    }
}
