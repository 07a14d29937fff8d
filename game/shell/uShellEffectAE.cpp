/*
 * Runs a damage capsule that stays rooted at one point while its tip moves out and its radius
 * swells. setup copies the chosen kind's row into the fields, builds the single hit node and shows
 * the effect; moveShell then ages the burst, recomputes length and radius and writes them back to
 * the node. The kind, kept in mShellType, indexes the rows, pad values, effects and resource sets
 * alike, so those tables must stay in the same order.
 */
#include "uShellEffectAE.h"

#include "GameShared.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

#include <cmath>

ZE_CLASS_DEFINE(uShellEffectAE, uShellEffect, Effect)

namespace {

constexpr const char* kFxAEBurstSound = "SH\\SH_AE00\\SH_AE00";
constexpr const char* kBreathSound = "SH\\SH_A010\\SH_A010";

// The speed drives both radius and length, in units a frame. Growth time counts within the life
// given by moveTimer, not in addition to it.
constexpr cShellAEParam fxAERow(s32 point, u64 attribute, f32 moveTimer, f32 radius, f32 speed, f32 maxRadius,
                                f32 maxLength, f32 growTime) {
    cShellAEParam r = {};
    r.mBase.mParam = cHitParamRecord::attack(point, 4000, 3500, 5, 3, 14.0f, 5, attribute, 4);
    r.mBase.mMoveTimer = moveTimer;
    r.mBase.mHitRadius = radius;
    r.mBase.mSpeed = speed;
    r.mMaxRadius = maxRadius;
    r.mMaxLength = maxLength;
    r.mGrowTime = growTime;
    return r;
}

// Only kinds 1, 2 and 6 outlive their growth and shrink, for 10, 5 and 5 frames. The others end
// first: kind 3 lives 15 frames at 80 a frame, so its length stops at 1200 of the allowed 2000.
constexpr cShellAEParam kFxAERows[uShellEffectAE::kKindNum] = {
    fxAERow(700, 0x101, 40, 5, 30, 600, 1000, 40),   fxAERow(700, 0x23, 40, 5, 30, 400, 300, 30),
    fxAERow(1000, 0x23, 45, 5, 55, 400, 1000, 40),   fxAERow(1200, 0x23, 15, 5, 80, 400, 2000, 50),
    fxAERow(700, 0x23, 20, 100, 300, 400, 4000, 29), fxAERow(700, 0x23, 12, 5, 300, 300, 1000, 29),
    fxAERow(400, 0x23, 80, 5, 30, 400, 500, 75),
};

struct FxAEPadRow {
    u8 mLevel;
    u16 mStart, mEnd;
    f32 mTime;
};
constexpr FxAEPadRow kFxAEPad[uShellEffectAE::kKindNum] = {
    {1, 55000, 20000, 13.0f}, {1, 55000, 45000, 15.0f}, {1, 55000, 45000, 15.0f}, {1, 55000, 45000, 15.0f},
    {0, 55000, 45000, 15.0f}, {1, 55000, 45000, 15.0f}, {1, 55000, 45000, 15.0f},
};

constexpr u32 kFxAEEffect[uShellEffectAE::kKindNum] = {0x0B000015, 0x0B00001F, 0x0B000020, 0x0B000021,
                                                       0x0B000018, 0x0B000017, 0x0B00000D};
cResMan sFxAESets[uShellEffectAE::kKindNum];
// Sounds are named just for the kinds that play one: setup uses slot 0 for kinds 1 to 3, moveShell
// for kind 6.
const ShellResDesc kFxAEDescs[uShellEffectAE::kKindNum] = {
    {nullptr, {}, &kFxAEEffect[0], 1, nullptr, 0},
    {nullptr, {kFxAEBurstSound}, &kFxAEEffect[1], 1, nullptr, 0},
    {nullptr, {kFxAEBurstSound}, &kFxAEEffect[2], 1, nullptr, 0},
    {nullptr, {kFxAEBurstSound}, &kFxAEEffect[3], 1, nullptr, 0},
    {nullptr, {}, &kFxAEEffect[4], 1, nullptr, 0},
    {nullptr, {}, &kFxAEEffect[5], 1, nullptr, 0},
    {nullptr, {kBreathSound}, &kFxAEEffect[6], 1, nullptr, 0},
};
const ShellResType kFxAETypes[uShellEffectAE::kKindNum] = {{0}, {1}, {2}, {3}, {4}, {5}, {6}};
const cShellResSets sFxAEResSets(sFxAESets, kFxAEDescs, kFxAETypes, true);

}  // namespace

// Reads no row, so the timers and limits keep their initial member values, such as 60 frames left.
uShellEffectAE::uShellEffectAE() {
    if (!initDefaultNode(cHitTree::Node::ShapeCapsule))
        kill();
}

uShellEffectAE::uShellEffectAE(const ZeVector3& origin, const ZeVector3& dir, cUnit* owner, cUnit* group,
                               u8 kind) {
    // Although setup is virtual, a call from the constructor runs this class's version; an
    // override in a derived class is not reached from here.
    if (!setup(origin, dir, owner, group, kind))
        kill();
}

uShellEffectAE::uShellEffectAE(const ZeVector3& origin, cUnit* owner, cUnit* group, u8 kind)
    : uShellEffectAE(origin, ZeVector3(0.0f, 1.0f, 0.0f), owner, group, kind) {}

void uShellEffectAE::registerProperties(ZePropertyList& list) {
    addMotionGroup(list, "ShellAE Parameter", &mMoveTimer, &mSpeed, &mAcceleration);
    uShellEffect::registerProperties(list);
}

bool uShellEffectAE::requestResources(u8 kind) { return sFxAEResSets.request(kind); }
void uShellEffectAE::releaseResources(u8 kind) { sFxAEResSets.release(kind); }
// Falls back to row 0 for a kind past the table, where setup refuses such a kind instead.
const cShellAEParam& uShellEffectAE::getRow(u8 kind) { return kFxAERows[kind < kKindNum ? kind : 0]; }

bool uShellEffectAE::isReady() { return mHold.bind(sFxAEResSets, mShellType, this); }

// Finds the set through mShellType, so setup has to store the kind before it calls this.
void uShellEffectAE::playKindSound(s32 no, const ZeVector3& pos) {
    const cResMan* set = sFxAEResSets.getSet(mShellType);
    rSoundRequest* request = set ? set->getSound(0) : nullptr;
    if (request && sVelderSound::spInstance)
        sVelderSound::spInstance->playSeAt(request, no, this, pos, nullptr, 0);
}

bool uShellEffectAE::setup(const ZeVector3& origin, const ZeVector3& dir, cUnit* owner, cUnit* group,
                           u8 kind) {
    if (kind >= kKindNum)
        return false;  // no row to read
    setPos(origin);
    mStartPos = mTipPos = origin;
    mDirectionFlag |= DirTracked;
    setDir(dir);
    mShellType = kind;
    const cShellAEParam& r = kFxAERows[kind];
    // Keeps a pointer into the constant table, which stays valid for the whole life of the burst.
    mpHitParam = &r.mBase;
    mMoveTimer = r.mBase.mMoveTimer;
    mSpeed = r.mBase.mSpeed;
    mAcceleration = r.mBase.mAcceleration;
    mMaxLength = r.mMaxLength;
    mMaxRadius = r.mMaxRadius;
    mLength = 0.0f;
    mBurstRadius = r.mBase.mHitRadius;
    mGrowTimer = r.mGrowTime;
    // Kind 1 gets 40 - 30 = 10 frames. Kinds 3 to 5 come out negative, but their life runs out
    // during growth, so the value is not used for them.
    mShrinkTime = r.mBase.mMoveTimer - r.mGrowTime;
    mpOwner = owner;
    // Begins one direction vector long; moveShell sets the real length from the first frame on.
    cHitTree::Node* node = initContactNode(origin, origin + mDir, r.mBase.mHitRadius, group);
    if (!node)
        return false;
    node->setAtckVec(mDir);
    sVelderEffect* effect = sVelderEffect::getInstance();
    if (kind != 6 && effect) {
        // Only the picture of kind 4 is shifted 1000 back along z; its capsule stays at the
        // origin. Kind 6 requests no effect here.
        const ZeVector3 at = kind == 4 ? ZeVector3(origin.x, origin.y, origin.z - 1000.0f) : origin;
        effect->requestEffectKind11(kFxAEEffect[kind], &at, &dir, nullptr, 0, 0, 0, kEffectLine);
    }
    if (kind >= 1 && kind <= 3)
        playKindSound(0, origin);
    return true;
}

// Each frame until its timer runs out: the capsule grows toward its largest radius and length over the
// growth time, then shrinks with the time left; the pad shakes every frame, and kind 6 sounds at its tip
// every fifth frame.
bool uShellEffectAE::moveShell() {
    if (mMoveTimer <= 0.0f)
        return false;
    const f32 dt = getDeltaTime();
    // Counted down before the size is worked out, so the shrink factor reaches exactly 0 on the
    // last frame that runs.
    mMoveTimer -= dt;
    cHitTree::Node* node = mHit.getNode(0);
    if (!node)
        return false;
    if (mGrowTimer > 0.0f) {
        // Tested before the step is added, so the radius may end up to one step past its limit:
        // kind 0 goes from 575 to 605 with a limit of 600.
        if (mBurstRadius < mMaxRadius)
            mBurstRadius += mSpeed * dt;
        if (mLength < mMaxLength)
            mLength += mSpeed * dt;
        mGrowTimer -= dt;
    } else {
        // The test avoids dividing by zero when life and growth time are equal or no row was read.
        const f32 f = mShrinkTime != 0.0f ? mMoveTimer / mShrinkTime : 0.0f;
        // The length is taken afresh from its maximum, but the radius is multiplied onto itself
        // and so falls faster. Kind 1 at step 1 has factors 0.9 and 0.8: the length goes 300, 270,
        // 240 and the radius 425, 382.5, 306.
        mBurstRadius *= f;
        mLength = mMaxLength * f;
    }
    if (mShellType < kKindNum) {
        const FxAEPadRow& pad = kFxAEPad[mShellType];
        // The vibration is centred on the fixed root, not on the moving tip, and the time is cut
        // to whole frames.
        requestPadVibration(pad.mLevel, pad.mStart, pad.mEnd, u16(pad.mTime), mStartPos, 0, 500.0f);
    }
    mTipPos = mStartPos + mDir * mLength;
    node->setPoint(0, mStartPos);
    node->setPoint(1, mTipPos);
    node->mRadius = mBurstRadius;
    node->mRadiusTimeNow = 0;
    if (node->mType == cHitTree::Node::TypeContact && node->getAtckParam())
        node->setAtckVec(mDir);
    // The timer is cut to a whole number first. At step 1 the 80 frames of kind 6 sound at 75, 70
    // and so on down to 0, which makes 16 times.
    if (mShellType == 6 && s32(mMoveTimer) % 5 == 0)
        playKindSound(5, mTipPos);
    return true;
}
