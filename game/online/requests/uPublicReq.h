#pragma once
// The public request unit: a numbered request with eight integer and four float parameters, attached to
// the unit it works on through its parent link.
#include "uCoord.h"

class uPublicReq : public uCoord {
    ZE_CLASS(uPublicReq, uCoord)
public:
    static constexpr u32 kParamNum = 8;
    static constexpr u32 kParamFNum = 4;
    static constexpr u32 kTrailLine = 17;
    static constexpr u32 kBlurLine = 18;
    enum Request : u8 { ReqSubtitle, ReqPadVib, ReqCamShake, ReqDebris, ReqTrail, ReqBlur };

    /// No request, every parameter 0, drawn in draw pass 1.
    uPublicReq();
    ~uPublicReq() override = default;

    /// The `uCoord` properties, then the request and its parameters.
    void registerProperties(ZePropertyList& list) override;
    /// Carries out the raised request; without one, request 4's or 5's effect is killed.
    void move() override;
    /// Forgets effect units that are no longer alive.
    void move3() override;
    /// Request 0's subtitle while raised and subtitles are on.
    void draw(cTrans* context) override;

    bool mIsSet = false;        // the request is raised
    u8 mReqId = 0;              // 0-5
    u8 mIsCreated = 0;          // the effect unit of request 4 or 5 exists
    f32 mIntervalTimer = 0.0f;  // frames until request 3's next throw
    s32 mParam[kParamNum] = {};
    f32 mParamF[kParamFNum] = {};
    cUnit* mpTrail = nullptr;  // request 4's effect; not owned
    cUnit* mpBlur = nullptr;   // request 5's effect; not owned

private:
    void throwDebris();
    void raiseTrail();
    void raiseBlur();
    /// Kills and forgets `unit`; the created flag is cleared.
    void dropEffect(cUnit*& unit);
};
