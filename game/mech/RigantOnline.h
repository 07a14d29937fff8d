#pragma once
// The online variants' head and team lights: the fields every online mech class publishes on its
// "Online" page and the per-frame updates that show the lights on every machine.
#include "uRigant.h"

/// One online class's light effects and their synchro bits.
struct RigantOnlineLights {
    u32 mHeadLight;
    u32 mHeadLightBit;
    u32 mTeamLight[4];
    u32 mTeamLightBit;
};

struct RigantOnline {
    static constexpr f32 kTeamLightWait = 5.0f;
    static constexpr s8 kNoTeamLight = -1;

    void requestLightOn() { mIsHeadLightEfcReq = true; }
    /// Both head-light flags cleared; false.
    bool requestLightOff();
    /// A new type starts its wait; the current one changes nothing.
    void setTeamLightType(s8 type);
    /// The head light: requested once when asked for, out when the mech is empty.
    void updateOnline(uRigant& mech, const RigantOnlineLights& lights);
    /// The team light: shown after its wait, dropped without a type, reset when the mech is empty.
    void updateOnline2(uRigant& mech, const RigantOnlineLights& lights);
    /// The class's page (flags 6) and parameter page (flags 2), the "Online" page with the six fields,
    /// both pages closed, the class's set as "mResMan", the class page closed.
    void registerPages(uRigant& mech, ZePropertyList& list, const char* page, const char* paramPage,
                       cResMan& set);

    bool mIsHeadLightEfcReq = false;
    bool mIsHeadLightEfc = false;
    bool mIsTeamLightEfcReq = false;
    bool mIsTeamLightEfc = false;
    s8 mTeamLightEfcType = kNoTeamLight;
    f32 mTeamLightEfcChangeTimer = 0.0f;
};
