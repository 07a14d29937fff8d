#pragma once
// The generator boss of model 1A and its two arms of model 1B.
#include "uGharl.h"

class uGh1B;

class uGh1A : public uGharl {
    ZE_CLASS(uGh1A, uGharl)
public:
    static constexpr u32 kArmNum = 2;

    static cResMan sResMan;

    uGh1A() { mpResMan = &sResMan; }

    u8 mBulletType = 0;
    u8 mGh01Type = 0;            // the kind of the creatures the boss spawns
    s32 mGenerationGh01Num = 0;  // released winged creatures still alive
    uGh1B* mpArm[kArmNum] = {};  // not owned
};

class uGh1B : public uGharl {
    ZE_CLASS(uGh1B, uGharl)
public:
    static cResMan sResMan;

    uGh1B() { mpResMan = &sResMan; }

    uGh1A* mpGh1A = nullptr;  // the arm's owner; not owned
};
