#pragma once
// The armoured form of the two-clawed creature with its three plates, its second skin and its
// player-controllable form.
#include "uGh00.h"

class uGh16 : public uGh00 {
    ZE_CLASS(uGh16, uGh00)
public:
    static constexpr u32 kClassId = 0x03160000;
    static constexpr u32 kTintNum = 14;
    static constexpr u32 kStage611 = 0x611;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];
    static const cShellA3Param sBlast[kBlastNum];

    /// Its record, attacks, damage scales, blasts and fourteen tint entries.
    uGh16();
    ~uGh16() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    /// `uGh00`'s pages, then "Gh16".
    void registerProperties(ZePropertyList& list) override;
    /// `uGh00`'s start, the wider arm hit shapes, and on stage 0x611 the wide precise stage adjuster.
    void initRoutine() override;
    /// On stage 0x611 and on the ground: onto the static collision within 250 over and under.
    void beforeJointUpdate() override;
    /// (0, -heel, 120 / scale z).
    void getFootOffset(ZeVector3& out) const override;
    f32 getDieFadeValueIce() const override { return 2.0f; }
    /// The lava touch with synchro bit 5, the lava's effect and sound at the start and the two glows.
    void onAction7A() override;
    /// The lava death with synchro bit 5, the foot adjustment left on.
    void onAction7B() override;
    /// The dissolve's effects with the armoured form's sounds, the music left playing.
    void onDieStart() override;
    /// The bursts, then the body's sound.
    void onDieBody(const ZeVector3* position) override;
    /// The body from entries 2-5, the arms from 6 and 7, the plates 6, 5 and 4 from 8-13.
    void updateTints() override;

    bool isArmored() const override { return true; }
    u32 getAppearEffectId() const override { return 0x05000082; }
    s32 getContactEffectBase() const override { return 0x04000099; }
    bool isMarkedContact(u32 code) const override { return code == 37 || code == 41; }
    u32 getClawImpactEffectId() const override { return 0x040000A1; }
    u32 getSlamEffectId() const override { return 0x040000A3; }
    u32 getSlamEffectIdB() const override { return 0x040000A4; }
    u32 getStickEffectIdB() const override { return 0x040000A5; }
    u32 getStickEffectIdA() const override { return 0x040000A6; }
    u32 getDragEffectId() const override { return 0x040000A2; }
    u32 getDigEffectIdB() const override { return 0x0400009B; }
    u32 getDigEffectIdA() const override { return 0x0400009C; }
    u32 getBurrowEffectId() const override { return 0x0400009D; }
    u32 getTunnelEffectId() const override { return 0x0400009F; }
    u32 getEmergeEffectId() const override { return 0x040000A0; }
    u32 getDieEffectIdA() const override { return 0x07000018; }
    u32 getDieEffectIdB() const override { return 0x07000019; }
    u32 getDieArmEffectIdB() const override { return 0x0700001A; }
    u32 getDieArmEffectIdA() const override { return 0x0700001B; }
    u32 getBurstEffectId(u32 n) const override;
    u32 getUnstickEffectIdA() const override { return 0x040000A8; }
    u32 getUnstickEffectIdB() const override { return 0x040000A7; }

    GhTint mGh16LightMapScale[kTintNum];
    bool mIsS611 = false;
};

class uGh96 : public uGh16 {
    ZE_CLASS(uGh96, uGh16)
public:
    static constexpr u32 kClassId = 0x03960000;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;

    uGh96() { mpResMan = &sResMan; }
    ~uGh96() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
};

class uGhA1 : public uGh16 {
    ZE_CLASS(uGhA1, uGh16)
public:
    static constexpr u32 kClassId = 0x03A10000;
    static constexpr u32 kCameraViewNum = 4;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];

    /// `uGh00`'s stage adjuster, its record and attacks.
    uGhA1();
    ~uGhA1() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
    const CameraViewParam* getCameraViewTable(u32& count) const override;
};
