#pragma once
// The patrolling mech of model 32; its class record and the facts its enemy think reads and writes (the
// registry does not list it yet).
#include "uRg04.h"

class uRg32 : public uRg04 {
    ZE_CLASS(uRg32, uRg04)
public:
    static constexpr u32 kPatrolKindNum = 4;
    static constexpr u32 kPatrolRouteMax = 16;
    static constexpr s16 kPatrolEnd = -1;

    uRg32() = default;

    /// The next entry of the patrol kind's route list; the end marker, or the list's end, ends the patrol.
    void advancePatrol();
    /// The alert values of the parameter block, the first time only.
    void switchToAlert();

    u8 mPatrolKind = 0;  // 0: no patrol
    s16 mPatrolCnt = 0;
    s16 mPatrolRoute[kPatrolKindNum][kPatrolRouteMax] = {};  // route point numbers, -1 ends a list
    u8 mIsPatrolEnd = 0;
    u8 mIsAlerted = 0;
    u8 mIsNotice = 0;  // set by the mech, taken by its think
};
