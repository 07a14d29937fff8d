#pragma once
// A development drag record; nothing reads its values.
#include "cUnit.h"

class uDrag : public cUnit {
    ZE_CLASS(uDrag, cUnit)
public:
    uDrag() = default;
    ~uDrag() override = default;

    /// Clears the per-frame byte.
    void move() override { mIsFrame = 0; }

    s32 mValue[4] = {-256, -256, -256, -256};
    u32 mState[4] = {};
    u8 mIsFrame = 0;  // cleared every move
    u8 mIsSet = 0;
    u8 mIsEnable = 1;
};
