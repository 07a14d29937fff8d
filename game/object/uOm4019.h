#pragma once
// Two small creature leftovers: the leg armour the large walker sheds, a two-body chain that drops, knocks
// on the ground, lies and dissolves; and the shell another creature drops, which falls, bounces up to three
// times and dissolves. Their brains start the death once they report they are finished.
#include "cResMan.h"
#include "uOmBases.h"

class cPhysicsBody;
class rHavokConstraintLayout;

class uOm4019 : public uOm40XX {
    ZE_CLASS(uOm4019, uOm40XX)
public:
    static constexpr u32 kClassId = 0x06401900;
    static constexpr u32 kBodyNum = 2;
    static constexpr f32 kLieFrames = 210.0f;
    static constexpr f32 kLandedFrames = 90.0f;
    static constexpr f32 kSoundDelay = 20.0f;
    static constexpr u32 kBankSlot = 0;
    static constexpr u32 kCommonSlot = 3;
    static constexpr s32 kLandSound = 82;
    static constexpr s32 kDropSound = 81;
    static constexpr u32 kAttachedEffect = 166;

    uOm4019();
    ~uOm4019() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    /// The creature's two leg joints and the chain's bodies, then the attached effect.
    void initRoutine() override;
    void update() override;
    /// The ground probes, the lying time and the finished report.
    void modeAction() override;
    void modeHandler4() override;
    void afterJointUpdate() override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* direction) override;

    static cResMan sResMan;

    cPhysicsBody* mpBody[kBodyNum] = {};
    s32 mJointBase = 0;  // the creature's first joint copied, set by the creature after creation
    const rHavokConstraintLayout* mpLayout = nullptr;

private:
    /// Whether the ground lies within 400 below the world position of joint `jointNo`.
    bool isOnGround(u32 jointNo) const;
    void playAtJoint(u32 slot, s32 no, u32 jointNo);
};

class uOm401A : public uOm40XX {
    ZE_CLASS(uOm401A, uOm40XX)
public:
    static constexpr u32 kClassId = 0x06401A00;
    static constexpr u32 kSourceJoint = 25;
    static constexpr s32 kBounceNum = 3;
    static constexpr f32 kFallFrames = 150.0f;
    static constexpr f32 kAfterBounceFrames = 30.0f;
    static constexpr f32 kRestitution = 0.3f;
    static constexpr u32 kCommonSlot = 3;
    static constexpr u32 kAttachedEffect = 153;

    uOm401A();
    ~uOm401A() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    /// At the creature's joint 25 with its orientation, then the attached effect.
    void initRoutine() override;
    void update() override;
    /// The fall and the bounces.
    void modeAction() override;
    void modeHandler4() override;
    void onDieStart() override;
    void onDieBody(const ZeVector3* direction) override;

    static cResMan sResMan;

    f32 mGravity = -0.98f;
    s32 mBounceLeft = kBounceNum;
    ZeVector3 mProbeOffset{0.0f, 50.0f, 0.0f};  // the bounce is tested this far below `mPos`

private:
    void playSound(s32 no);
};
