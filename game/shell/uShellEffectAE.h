#pragma once
// The expanding burst: a damage zone that grows from a point along a fixed direction, one capsule whose tip
// moves out while its radius swells, and for some kinds shrinks back before the end.
#include "cShellResSets.h"
#include "uShellEffect.h"

/// A burst kind's row: the shell row, then the largest radius and length and the frames of growth.
struct cShellAEParam {
    cShellParam mBase;
    u32 mReserved0;
    f32 mMaxRadius;
    f32 mMaxLength;
    f32 mGrowTime;  // frames
    u32 mReserved1;
};

class uShellEffectAE : public uShellEffect {
    ZE_CLASS(uShellEffectAE, uShellEffect)
public:
    static constexpr u32 kKindNum = 7;

    /// One capsule of radius 50 of no group and no row; kind 0.
    uShellEffectAE();
    /// A burst of `kind` from `origin` along `dir` (not normalised); kills itself when the set-up fails.
    uShellEffectAE(const ZeVector3& origin, const ZeVector3& dir, cUnit* owner, cUnit* group, u8 kind);
    /// The same straight up.
    uShellEffectAE(const ZeVector3& origin, cUnit* owner, cUnit* group, u8 kind);

    void registerProperties(ZePropertyList& list) override;
    /// The kind's resource set, with its sound slot where the kind plays one.
    bool isReady() override;
    /// Growth, then shrink; false once the frames are used up.
    bool moveShell() override;
    /// The row, the capsule, the kind's effect and sound; false for a kind past the table or without a hit
    /// set.
    virtual bool setup(const ZeVector3& origin, const ZeVector3& dir, cUnit* owner, cUnit* group, u8 kind);

    /// The kind's set; a kind above 6 answers true and loads nothing.
    static bool requestResources(u8 kind);
    static void releaseResources(u8 kind);
    static const cShellAEParam& getRow(u8 kind);

    ZeVector3 mTipPos;
    f32 mSpeed = 0.0f;  // growth a frame of the radius and the length
    f32 mAcceleration = 0.0f;
    f32 mLength = 0.0f;
    f32 mMoveTimer = 60.0f;  // frames left
    f32 mMaxLength = 1000.0f;
    f32 mBurstRadius = 1000.0f;
    f32 mMaxRadius = 1000.0f;
    f32 mShrinkTime = 0.0f;  // frames of the shrink phase
    f32 mGrowTimer = 0.0f;   // frames of growth left

private:
    void playKindSound(s32 no, const ZeVector3& pos);

    cShellResHold mHold;
};
