#pragma once
// The lava boss of stage 0x111: the lava creature with a scripted entrance out of the lava, the falling
// stones of its swim, a frozen crawl as its death and the ice body it leaves.
#include "uGh15.h"

class uGh40 : public uGh15 {
    ZE_CLASS(uGh40, uGh15)
public:
    static constexpr f32 kFallLimit = 1150.0f;
    static constexpr f32 kRoarReach = 1300.0f;
    static constexpr u32 kBossEventWord = 5;
    static constexpr u32 kBossEventBit = 0x2000000;
    static constexpr u32 kIntactMaskAll = 0x1F;
    static constexpr const char* kArenaCollision = "scr\\stage1\\s111\\ataris111_e3";
    static const ZeVector3 kRecoveryPos;
    static const ZeVector3 kLandingPoint;
    static const GharlModelFiles sFiles40;
    static cResMan sResMan40;
    static const cCharParamData sParam40;
    static const ZeVector3 sSlopeProbe40[cSlopeAdj::kProbeNum];
    static const cObjSetRecord sIceBodyTemplate;

    uGh40();
    ~uGh40() override;

    /// The set with its arena collision in other slot 0; false at the first failure.
    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;

    bool isCockpitChar() const override { return true; }
    void initRoutine() override;
    /// The lava creature's frame, then the fall recovery.
    void update() override;
    /// Action 64: the entrance.
    void modeHandler2() override;
    /// Action 64: the frozen death; action 65: the vanish.
    void modeHandler4() override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* position) override;
    void crawlMove() override;
    /// Body parts 0-4 still whole, one bit each.
    u32 getIntactMask() const;
    /// The ice body beside the boss, turned by the crawl's time.
    void spawnIceBody();

    f32 mWallTimer = 0.0f;

private:
    void actEntrance();
    void actFrozenDeath();
    void actVanish40();
    void freezeSetUp();
    void stoneTick();
};
