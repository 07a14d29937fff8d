#pragma once
// The eight-part body's tougher model, which waits without turning as an enemy and runs timed; and its
// online variant.
#include "uRg04.h"

class uRg31 : public uRg04 {
    ZE_CLASS(uRg31, uRg04)
public:
    static constexpr u32 kClassId = 0x02310000;
    static constexpr f32 kRunTime = 120.0f;
    static constexpr s32 kEnemyDashTurn = 20;
    static cResMan sResMan;

    uRg31();
    ~uRg31() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    /// The eight-part start, then the stage rules of the enemy and the trial battle's turn speed.
    void init() override;

    u32 getShockEffectId() const override { return 18; }
    void dispatchAction() override;
    /// An enemy's orientation is put back after the wait.
    bool actWait() override;
    /// An enemy that is no puppet turns toward its target after the dash.
    void actDash() override;
    /// Action 23: the run for 120 frames.
    void actRunTimed() { rigant_model::moveTimed(*this, kRunTime, true); }
};

class uRg81 : public uRg31 {
    ZE_CLASS(uRg81, uRg31)
public:
    static constexpr u32 kClassId = 0x02810000;
    static cResMan sResMan;

    uRg81();
    ~uRg81() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void requestLightOn() override { mOnline.requestLightOn(); }
    bool requestLightOff() override { return mOnline.requestLightOff(); }
    void setTeamLightType(s8 type) override { mOnline.setTeamLightType(type); }
    void updateOnline() override { mOnline.updateOnline(*this, uRg54::kLights); }
    void updateOnline2() override { mOnline.updateOnline2(*this, uRg54::kLights); }

    RigantOnline mOnline;
};
