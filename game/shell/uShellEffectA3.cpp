#include "uShellEffectA3.h"

ZE_CLASS_DEFINE(uShellEffectA3, uShellEffect, Effect)

uShellEffectA3::uShellEffectA3(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               const cShellA3Param* row, u8 type, u8 synchroMask, u8 isChain, f32 radius)
    : mTarget(target), mpGroup(group), mpRow(row), mSynchroMask(synchroMask), mIsChain(isChain) {
    mStartPos = start;
    mShellType = type;
    mpOwner = owner;
    setPos(start);
    if (row) {
        mMoveTimer = row->mMoveTimer;
        mSpeed = row->mSpeed;
        mAcceleration = row->mAcceleration;
        mRadius = row->mHitRadius;
    }
    if (radius != kOwnRadius)
        mRadius = radius;
}
