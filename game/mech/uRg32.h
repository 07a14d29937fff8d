#pragma once
// The patrol mech on the eight-part body: it walks a stage route that its enemy think advances; and its
// online variant.
#include "uRg04.h"

class uRg32 : public uRg04 {
    ZE_CLASS(uRg32, uRg04)
public:
    static constexpr u32 kClassId = 0x02320000;
    static constexpr u8 kRouteNum = 6;
    static constexpr f32 kArrival = 120.0f;
    static constexpr s32 kPatrolTurn = 40;
    static cResMan sResMan;

    uRg32();
    ~uRg32() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;

    /// The next route point; at the route's end marker `mIsPatrolEnd` is set and later calls change
    /// nothing. Nothing for route 0.
    void nextPatrolPoint();
    /// The senses back to the model record's values.
    void restoreSenses();

    void setPart0Display(u8 state) override;
    void setPart1Display(u8 state) override;
    void setPart2Display(u8 state) override;
    void setPart3Display(u8 state) override;
    void setPart4Display(u8 state) override;
    void setPart5Display(u8 state) override;
    void setPart6Display(u8 state) override;
    void setPartGroup(u32 side, bool on) override;
    void onPublicReq0() override;
    void startBoostEffect() override;

    u16 getRideWaitMotion() const override { return mRideWaitType == 2 ? 199 : 195; }
    u16 getAlightMotion() const override { return 194; }
    u16 getKneelMotion() const override { return 194; }
    u16 getStandUpMotion() const override { return mRideWaitType == 2 ? 200 : 196; }
    u16 getRideMotion5() const override { return 193; }
    s32 getEnemyLightEffectId() const override { return 0x05000193; }
    u32 getShockEffectId() const override { return 256; }

    /// Action 144 patrols; the others as the eight-part body.
    void dispatchAction() override;
    void actPatrol();

    ZeVector3 mPatrolPos;  // the route point walked to; zero before the first
    bool mIsPatrolEnd = false;
    bool mIsPatrolArrived = false;  // set by the patrol, read and cleared by the think
    bool mIsSenseRestored = false;
    u8 mPatrolKind = 0;  // route 0-5, 0 none
    u8 mPatrolCnt = 0;   // the current route point

protected:
    /// The first frame: an enemy on stage 0x221 takes bit 30 of `mUCharFlag0`.
    void start() override;

private:
    void walkPatrol();
    /// Group `part`'s intact bits shown in state 0, its damaged bits in state 1, none in state 2.
    void showGroup(u32 part, u8 state);
};

class uRg82 : public uRg32 {
    ZE_CLASS(uRg82, uRg32)
public:
    static constexpr u32 kClassId = 0x02820000;
    static cResMan sResMan;
    static const RigantOnlineLights kLights;

    uRg82();
    ~uRg82() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    u32 getSplashEffectId8() const override { return 0x050001B4; }
    void requestLightOn() override { mOnline.requestLightOn(); }
    bool requestLightOff() override { return mOnline.requestLightOff(); }
    void setTeamLightType(s8 type) override { mOnline.setTeamLightType(type); }
    void updateOnline() override { mOnline.updateOnline(*this, kLights); }
    void updateOnline2() override { mOnline.updateOnline2(*this, kLights); }

    RigantOnline mOnline;
};
