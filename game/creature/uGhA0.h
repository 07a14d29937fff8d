#pragma once
// The two other forms of the two-clawed creature: a second skin, and the player-controllable form with its
// own record, attacks, camera views and lava and water steps.
#include "uGh00.h"

class uGh80 : public uGh00 {
    ZE_CLASS(uGh80, uGh00)
public:
    static constexpr u32 kClassId = 0x03800000;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;

    uGh80() { mpResMan = &sResMan; }
    ~uGh80() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }
};

class uGhA0 : public uGh00 {
    ZE_CLASS(uGhA0, uGh00)
public:
    static constexpr u32 kClassId = 0x03A00000;
    static constexpr u32 kCameraViewNum = 4;
    static const GharlModelFiles sFiles;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cHitParamRecord sAttack[kAttackNum];

    /// The smaller stage adjuster, its record and attacks.
    uGhA0();
    ~uGhA0() override { gharl_model::releaseResourcesOnce(*this, sResMan, sFiles); }

    static bool requestResources() { return gharl_model::requestResources(sResMan, sFiles); }
    bool bindResources() override { return gharl_model::bindResources(*this, sResMan, sFiles); }

    /// No parts for the part machinery.
    bool hasBreakableParts() const override { return false; }
    u32 getPartsNum() const override { return 0; }
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    /// The lava under the claws at joints 41 and 37, then the lava the creature stands in.
    void onStepTick() override;
};
