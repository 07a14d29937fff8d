/*
 * Runs a breakable cover that lies over another unit and lets that unit go when it breaks. Set-up
 * fixes its life and scale; after that, update turns the damage flags, local or received, into
 * mRno1 3 for a hit or 4 for a break, and the mode runner carries on from there. The hit handler
 * puts the mode back to 0, while the break handler stays until the cover ends. The rock class
 * shares update and the set-up core, but has its own resource set and handlers.
 */
#include "uOm8100.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "sVelderSound.h"

#include <cmath>

namespace {

constexpr uOmInitParam kSnowParam = {10, 0, 0, 0x40004444, 0, 5};
constexpr uOmInitParam kOm8100RockParam = {10, 0, 0, 0x40004444, 5, 5};
constexpr u64 kHitNodeBit = 1ull << 18;
constexpr u32 kSnowTable = 0;
constexpr u32 kOm8100MaterialSlot = 0;
constexpr u32 kOm8100LightGroupClear = 0x2000;
constexpr u32 kOm8100LightGroupSet = 0x8000;
constexpr f32 kOm8100SmallScale = 0.3f;
constexpr f32 kDentFactor = 0.92f;
constexpr u32 kDentJoint = 8;
constexpr f32 kOm8100FadeFrames = 20.0f;

bool requestCover(cResMan& set, const char* model, const char* collision, const char* bank,
                  const char* material) {
    // The steps stop at the first failure. A null bank counts as success, so a cover without
    // sounds still loads.
    return set.create(1) && set.setModel(model) && set.setObjAdj(collision) && set.setHit(collision) &&
           (!bank || set.setSe(bank, 0)) && set.setOtherSe(kOm8100MaterialSlot, material);
}

}  // namespace

uOm8100::uOm8100() : uOm8100(sResMan) {}

// The derived class passes its own static set here, and the destructor releases through mpResMan,
// so the set that was bound is the one let go.
uOm8100::uOm8100(cResMan& set) {
    mpResMan = &set;
    mScrAdj.setup(1.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    setJumpRno4();
    setNetFlag(1);
    mUCharFlag1 &= ~Flag1Alive;
}

uOm8100::~uOm8100() { releaseHeldSet(*mpResMan); }

bool uOm8100::requestResources() {
    return requestCover(sResMan, "model\\om\\om8100\\om8100", "collision\\om\\om8100\\om8100", nullptr,
                        "MT\\MT_SNOW\\MT_SNOW");
}

void uOm8100::releaseResources() { sResMan.release(); }

bool uOm8100::bindResources() {
    return holdAndApply(sResMan, requestResources, false) &&
           sResMan.registerOtherSe(kOm8100MaterialSlot, this, kSnowTable);
}

void uOm8100::initCover() {
    uOm::initRoutine();
    setInitParam(getClassInfo() == &uOm8101::sClassRecord ? &kOm8100RockParam : &kSnowParam);
    // A life word of 0 keeps the life that is already there. Any other value sets both the maximum
    // and the current life, which the later ratios depend on.
    if (const u32 life = getUserWork(kLifeWord))
        mLifeMax = mLife = f32(life);
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    for (u32 i = 0; i < mHit.getNum(); ++i) {
        if (cHitTree::Node* node = mHit.getNode(i))
            node->mAttr |= kHitNodeBit;
    }
    mRno0 = RoutineUpdate;
}

// The cover takes its scale from what it buries; over a target of group 4 or 6 its push-apart and hit
// spheres sit lower, the hit sphere larger.
void uOm8100::initRoutine() {
    initCover();
    mLightGroup = (mLightGroup & ~kOm8100LightGroupClear) | kOm8100LightGroupSet;
    // The group is stored because the hit handler needs it later, when the target may be gone.
    // Without a live target it keeps its default, GroupMech.
    if (const auto* target = isLive(mpTarget) ? zeCast<uCharacter>(mpTarget) : nullptr)
        mTargetGroup = target->mGroup;
    const f32 scale = groupScale();
    setScale(ZeVector3(scale, scale, scale));
    if (mTargetGroup == 4 || mTargetGroup == 6) {
        if (cVelderTree::Node* node = mObjAdj.getNode(0)) {
            node->setPoint(0, ZeVector3(0.0f, -40.0f, 0.0f));
            node->mRadius = 10.0f;
            node->mRadiusTimeNow = 0;
        }
        if (cVelderTree::Node* node = mHit.getNode(0)) {
            node->setPoint(0, ZeVector3(0.0f, -40.0f, 0.0f));
            node->mRadius = 110.0f;
            node->mRadiusTimeNow = 0;
        }
    }
}

f32 uOm8100::groupScale() const { return mTargetGroup == 4 || mTargetGroup == 6 ? kOm8100SmallScale : 1.0f; }

// Online, damage taken here is sent to the other machines as object data, and damage received from them
// is applied without being sent back; either starts the hit reaction, or the break once the life is out.
void uOm8100::update() {
    if (sNetwork::isOnlinePlay() && mReceiveFlag) {
        mReceiveFlag = false;
        if (mReceiveData[0] == kDataDamage) {
            // Received damage raises the same flags as a local hit, so the block below serves
            // both. The mark set here stops it from being sent back in an endless exchange.
            mUCharFlag0 |= Flag0Damaged;
            mLife = f32(s32(mReceiveData[1]));
            if (mReceiveData[2] != 0)
                mUCharFlag0 |= Flag0LifeOut;
            mIsRemoteDamage = true;
        }
    }
    if (mUCharFlag0 & Flag0Damaged) {
        mUCharFlag0 &= ~Flag0Damaged;
        const bool broken = (mUCharFlag0 & Flag0LifeOut) != 0;
        if (!mIsRemoteDamage && sNetwork::isOnlinePlay()) {
            // The life travels as a whole number: 37.8 is sent as 37, and the receiver stores 37.
            const u32 words[sItemManager::kObjectDataWordNum] = {kDataDamage, u32(s32(mLife)),
                                                                 broken ? 1u : 0u, 0, 0};
            if (sItemManager* items = sItemManager::spInstance)
                items->requestObjectData(this, kSubCodeState, words);
        }
        mIsRemoteDamage = false;
        mRno1 = broken ? 4 : 3;
        // The break handler does its one-time work only at step 0, so the step must be cleared
        // with each new mode.
        mRno2 = 0;
    }
    OmShared::updateModesOnly(*this);
}

void uOm8100::modeHandler3() {
    const ZeVector3 hit = mHit.mpDmgInfo ? mHit.mpDmgInfo->DmgPos : getPos();
    // Bits 9 to 11 of the yaw difference pick one of eight sectors, and joints 8 down to 1 match
    // sectors 0 to 7. A difference of 1024 gives sector 2 and so joint 6. Repeated hits on one
    // sector add up: two leave 0.92 * 0.92, about 0.85 of the offset.
    const s32 sector = (getYawDiff(getQuat(), getPos(), hit) >> 9) & 7;
    if (Joint* joint = getJoint(kDentJoint - u32(sector)))
        joint->mOffset = joint->mOffset * kDentFactor;
    // Only a cover over a mech, a weapon or an object shrinks with its life.
    const bool shrinks = mTargetGroup == 2 || mTargetGroup == 4 || mTargetGroup == 6;
    // The shrink is slight: full life gives 1.0, half life 0.99 and nearly none 0.98. A small
    // cover at half life is thus scaled to 0.99 * 0.3 = 0.297. The test avoids a division by a
    // zero maximum.
    const f32 ratio = mLifeMax > 0.0f ? mLife / mLifeMax * 0.02f + 0.98f : 0.0f;
    const f32 scale = shrinks ? ratio * groupScale() : 1.0f;
    setScale(ZeVector3(scale, scale, scale));
    mRno1 = mRno2 = 0;
}

void uOm8100::freeTarget() {
    if (auto* target = isLive(mpTarget) ? zeCast<uCharacter>(mpTarget) : nullptr)
        target->mItemDigCnt = 0;
    setContactsAsleep(true);
}

// Destroyed, the cover frees its target and melts: it flattens a little every frame for `kMeltFrames`,
// fading at the end.
void uOm8100::modeHandler4() {
    if (mRno2 == 0) {
        freeTarget();
        mRno2 = 1;
        mFTimer0 = kMeltFrames;
    }
    ZeVector3 scale = getScale();
    // The flattening builds on the current scale, once per call, while the timer follows the game
    // speed. At speed 1 the height ends near 16 % of where it began.
    scale.y *= 0.98f;
    setScale(scale);
    mFTimer0 -= om86::gameSpeed();
    if (mFTimer0 < 0.0f) {
        end();
        return;
    }
    if (mFTimer0 < kOm8100FadeFrames)
        scaleTransparency(om86::kFadeFactor);
}

uOm8101::uOm8101() : uOm8100(sResMan) {}

uOm8101::~uOm8101() = default;

bool uOm8101::requestResources() {
    return requestCover(sResMan, "model\\om\\om8101\\om8101", "collision\\om\\om8101\\om8101",
                        "OM\\OM_8101\\OM_8101", "MT\\MT_ROCK\\MT_ROCK");
}

void uOm8101::releaseResources() { sResMan.release(); }

bool uOm8101::bindResources() {
    return holdAndApply(sResMan, requestResources) &&
           sResMan.registerOtherSe(kOm8100MaterialSlot, this, OmShared::kRockTable);
}

void uOm8101::initRoutine() {
    // Calls the shared core and not the snow's initRoutine, so the rock keeps its scale, light
    // group and hit nodes whatever it covers.
    initCover();
    setPartsDisp(1, false);
    setPartsDisp(2, false);
}

void uOm8101::modeHandler3() {
    const bool shows0 = isPartsDisp(0);
    const bool shows1 = isPartsDisp(1);
    // Testing the part on display as well as the life keeps the stages in order. With a full life
    // of 100, a first hit down to 20 only shows part 1, and the next damage shows part 2. After
    // that neither branch applies.
    if (mLife < 0.25f * mLifeMax && shows1) {
        for (u32 p = 0; p < 3; ++p)
            setPartsDisp(p, p == 2);
    } else if (mLife < 0.6f * mLifeMax && shows0) {
        for (u32 p = 0; p < 2; ++p)
            setPartsDisp(p, p == 1);
    }
    mRno1 = mRno2 = 0;
}

void uOm8101::modeHandler4() {
    if (mRno2 == 0) {
        if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
            sound->playSeAt(sResMan.getSound(0), kShatterSound, this, getPos(), this, 0);
        freeTarget();
        mRno2 = 1;
        mFTimer0 = kMeltFrames;
        return;
    }
    end();
}
