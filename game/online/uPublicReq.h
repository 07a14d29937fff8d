#pragma once
// The public request unit: a numbered request with eight integer and four float parameters, attached to
// the unit it works on through its parent link.
#include "uCoord.h"

class uPublicReq : public uCoord {
    ZE_CLASS(uPublicReq, uCoord)
public:
    static constexpr u32 kParamNum = 8;
    static constexpr u32 kParamFNum = 4;

    /// No request, every parameter 0, drawn in draw pass 1.
    uPublicReq();
    ~uPublicReq() override = default;

    bool mIsSet = false;        // the request is raised
    u8 mReqId = 0;              // 0-5
    u8 mIsCreated = 0;          // the effect unit of request 4 or 5 exists
    f32 mIntervalTimer = 0.0f;  // frames until request 3's next throw
    s32 mParam[kParamNum] = {};
    f32 mParamF[kParamFNum] = {};
    cUnit* mpTrail = nullptr;  // request 4's effect; not owned
    cUnit* mpBlur = nullptr;   // request 5's effect; not owned
};
