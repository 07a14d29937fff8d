#pragma once
// The drifting fire mine: it bobs and swings in a fixed pattern and bursts into fire shells along the free
// horizontal directions when it touches something, is hit or runs out of time.
#include "uShellEffect.h"
#include "uShellModel.h"

class uShellModel10 : public uShellModel {
    ZE_CLASS(uShellModel10, uShellModel)
public:
    static constexpr u8 kModelId = 0x10;
    static constexpr u32 kDirNum = 4;
    static constexpr u32 kLook = 0x02000019;
    static constexpr u32 kBurst0 = 0x03000024;
    static constexpr u32 kBurst1 = 0x03000025;
    static constexpr u8 kFireKind0 = 5;  // the fire shells of set 0
    static constexpr u8 kFireKind1 = 4;
    static const cShellParam kParam;
    static const ZeVector3 kBurstDir[kDirNum];

    /// A mine at the origin without a direction or units.
    uShellModel10();
    uShellModel10(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group);
    ~uShellModel10() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void runMode() override { runShellMode(); }
    void modeAction() override;
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// The fire shells of the current set at `at` along every direction the probe finds free.
    void burst(const ZeVector3& at);

    ZeVector3 mDir;
    f32 mMoveTimer = 0.0f;  // frames before the timed burst
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    u8 mDriftStep = 0;  // 0 bobbing, 1 slowing the swing, 2 speeding it up
    s32 mBobAngle = 0;  // whole degrees
    ZeVector3 mSideVec;
    s16 mDriftSign = 1;
    u8 mIsBlocked[kDirNum] = {};
    f32 mChangeCtrlTimer = 0.0f;

private:
    bool setup(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group);
    void drift();
    void actBurst(u8 set);
    bool isBursting() const { return mRno2 == 1 || mRno2 == 2; }

    bool mIsResRequested = false;  // `bindResources` requested the set
};
