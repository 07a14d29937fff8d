#pragma once
// The companions with the anchor: model 04 with its slide and model 41 with its slow death, their own
// motion list, bank and action tables, each always carrying an anchor in slot 6.
#include "uHuman.h"

class uHm04 : public uHuman {
    ZE_CLASS(uHm04, uHuman)
public:
    uHm04();
    ~uHm04() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void update() override;
    void modeHandler2() override;
    void actWalkTo() override;
    void actRunTo() override;
    void actRopeRetract() override;
    /// Hits never push a companion back.
    bool acceptsHitBack() const override { return false; }

    ZeVector3 mSlideStartPos;

    static cResMan sResMan;
};

class uHm41 : public uHuman {
    ZE_CLASS(uHm41, uHuman)
public:
    static constexpr u32 kProtectionFlagBank = 5;
    static constexpr u32 kProtectionFlag = 1u << 21;
    static constexpr f32 kDeathWait = 1800.0f;  // frames after the dissolve

    uHm41();
    ~uHm41() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void update() override;
    void modeHandler2() override;
    void actRopeRetract() override;
    /// A companion keeps its parts and its life until the mission raises the flag.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    s32 getBodyDamage(u32 node, s32 damage) const override;
    /// The death effects.
    void onDeath() override;
    void onShock() override;
    bool actDieDissolve() override;
    u32 getEyeJoint() const override { return 10; }
    bool acceptsHitBack() const override { return false; }
    s32 getWalkMotion() const override { return 799; }
    s32 getRunMotion() const override { return 798; }

    static cResMan sResMan;

private:
    void runRocking();
    /// An NPC before the mission raises the flag.
    bool isProtected() const;
};
