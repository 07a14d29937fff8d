/*
 * Drives the common behaviour of a stage object from its set-up to its breaking. Set-up caches the
 * angles and hands over to the per-frame update, which takes a pending action, runs the mode's
 * handler, advances the shake and, in the dying mode, marks the object broken. Struck damage nodes
 * take a separate path, where the attack and the object's state pick an effect word whose bits
 * choose the request. Network words enter through the shared-object functions and wait in members
 * behind a flag. Resource sets are applied and given back under a flag of the object's own, so a
 * release matches a completed request.
 */
#include "uOm.h"

#include "GameMath.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cSharedObjects.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"

#include <cmath>

namespace {

constexpr f32 kDropSpeedY = 3.0f;
constexpr u32 kOmTransSelf = 0x80000000;  // of `mOmTransFlag`

// Direction code: three 4-bit shares with a sign bit above each.
constexpr u32 kDirShiftX = 10;
constexpr u32 kDirShiftY = 5;
constexpr u32 kDirShiftZ = 0;
constexpr u32 kDirSignX = 1u << 14;
constexpr u32 kDirSignY = 1u << 9;
constexpr u32 kDirSignZ = 1u << 4;
constexpr u32 kDirShareMax = 15;

// The first three fields feed the camera shake, the last three the pad vibration.
struct QuakeRow {
    ZeVector3 mVector;
    u16 mKind;
    f32 mLevel;
    u8 mPadKind;
    u16 mPadStart;
    u16 mPadFrames;
};
// Indexed by strength, from the heaviest at 0 to the lightest at 2. The bound in requestQuake
// follows the table's size, so a new row is accepted at once and the order of the rows matters to
// callers.
constexpr QuakeRow kQuakeRows[] = {
    {{2.0f, 2.0f, 2.0f}, 8, 8.0f, 1, 40000, 30},
    {{2.0f, 2.0f, 2.0f}, 4, 4.0f, 1, 30000, 23},
    {{1.0f, 1.0f, 1.0f}, 4, 4.0f, 0, 20000, 15},
};
constexpr u16 kPadEnd = 10000;
constexpr f32 kPadRange = 500.0f;

// `sum` must be above 0. The clamp matters when one axis holds the whole sum: its share would be
// 16, which needs a fifth bit and would spill into the sign bit above.
u32 packShare(f32 part, f32 sum) { return std::min(u32(std::fabs(part) / sum * 16.0f), kDirShareMax); }

}  // namespace

uOm::uOm() {
    mUCharFlag0 &= ~Flag0Radar;
    mUCharFlag1 |= Flag1Alive;
    setBlendNum(1);
}

uOm::~uOm() = default;

// The chain stops at the first failure and does not undo the parts already applied.
bool uOm::applyBodySet(cResMan& set, bool withSound) {
    return set.applyModel(this) && set.applyObjAdj(this) && set.applyHit(this) &&
           (!withSound || set.applySound(this, 0));
}

void uOm::releaseHeldSet(cResMan& set) {
    if (mMomentFlag & kMomentSetReleased)
        return;
    // Marked before the held test, so the first call settles the matter even when no set was held,
    // and a repeated call cannot release twice.
    mMomentFlag |= kMomentSetReleased;
    if (mIsSetHeld)
        set.release();
    mIsSetHeld = false;
}

void uOm::requestOwnEffect(u32 id) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(id, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
}

void uOm::registerProperties(ZePropertyList& list) {
    uCharacter::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "Om");
    // Units differ between entries: mInitAng is in radians, while mQuakeSize is in degrees when it
    // shakes the rotation. mQuakeFlag also shows the alternating sign in bit 31.
    list.add(P("mAnchorReaction", P::TypeU8, 0, this, &mAnchorReaction));
    list.add(P("mDestructionLevel", P::TypeU32, 0, this, &mDestructionLevel));
    list.add(P("mInitAng", P::TypeVector3, 0, this, &mInitAng));
    list.add(P("mQuakeSize", P::TypeVector3, 0, this, &mQuakeSize));
    list.add(P("mQuakeTimer", P::TypeF32, 0, this, &mQuakeTimer));
    list.add(P("mQuakeMaxTimer", P::TypeF32, 0, this, &mQuakeMaxTimer));
    list.add(P("mQuakeFlag", P::TypeU32, 0, this, &mQuakeFlag));
    list.add(P("mOmTransparency", P::TypeF32, 0, this, &mOmTransparency));
    list.add(P("mDmgHmEfc", P::TypeU32, 0, this, &mDmgHmEfc));
    list.add(P("mDmgRgEfc", P::TypeU32, 0, this, &mDmgRgEfc));
    list.add(P("mDieEfc", P::TypeU32, 0, this, &mDieEfc));
    list.add(P("mGITK", P::TypeU32, 0, this, &mGITK));
    list.add(P("mReceiveData", P::TypeU32, P::FlagArray, this, &mReceiveData[0], kReceiveWordNum));
    list.add(P("mReceiveFlag", P::TypeBool, 0, this, &mReceiveFlag));
    list.add(P("mNetFlag", P::TypeBool, 0, this, &mNetFlag));
    list.addPageEnd(this);
}

// Leaves two pages open, so it must be paired with endMemberPages. Properties added between the
// two calls land in the inner page.
void uOm::beginMemberPages(ZePropertyList& list, const char* page, const char* paramPage) {
    constexpr u16 kOuterFlags = 6;
    constexpr u16 kParamFlags = 2;
    list.addPage(this, page, kOuterFlags);
    list.addPage(this, paramPage, kParamFlags);
}

void uOm::endMemberPages(ZePropertyList& list, cResMan* set) {
    using P = ZeProperty;
    list.addPageEnd(this);
    // Added after the inner page is closed and before the outer one is, so the set appears beside
    // the parameter page and not inside it.
    if (set)
        list.add(P("mResMan", P::TypeClass, P::FlagNoWrite, this, set));
    list.addPageEnd(this);
}

void uOm::initRoutine() {
    uCharacter::initRoutine();
    if (mKind) {
        setJumpRno4();
        mScrAdj.mSleep = true;
    }
    // Read after the base set-up, so a rotation applied there is included in the shake's centre.
    mInitAng = getAngle();
    mRno0 = RoutineUpdate;
}

void uOm::update() {
    applyActionRequest();
    runMode();
    // Runs after the handler, so a shake that the handler starts already moves the object in this
    // call.
    updateQuake();
    if (mRno1 != ModeDie)
        return;
    // Word 0 means no event. Otherwise bits count from the top: event 3 gives 0x10000000, and 32
    // wraps to the top bit, which 0 cannot name.
    if (const u32 event = getUserWork(kUserWorkBrokenEvent)) {
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setMissionEventFlag(0x80000000u >> (event & 31), kMissionWordBroken);
    }
    mIsBroken = 1;
}

bool uOm::applyActionRequest() {
    // Copied on every call, request or not, so the old and new numbers differ just until the next
    // call after a change.
    mActOldNo = mActNo;
    if (mActNo == mActReqNo && !(mUCharFlag0 & Flag0ForceRequest))
        return false;
    // Cleared as it is used, so a forced restart of the same action happens once.
    mUCharFlag0 &= ~Flag0ForceRequest;
    mActNo = mActReqNo;
    // The low byte is the mode and the next one the action: 0x0204 gives mode 4, action 2.
    mRno1 = u8(mActNo);
    mRno2 = u8(mActNo >> 8);
    mRno3 = 0;
    return true;
}

f32 uOm::filterDamage(cVelderTree::Node* /*own*/, cVelderTree::Node* /*otherNode*/, cUnit* /*other*/,
                      f32 damage) {
    return mKind ? 0.0f : damage;
}

void uOm::dropPickups(const ZeVector3& /*direction*/, f32 amount) {
    // The test also keeps negative amounts away from the conversion to u32, which is undefined for
    // values of -1 and below.
    if (amount > 0.0f)
        spawnPickup(getPos(), u32(amount), ZeVector3(0.0f, kDropSpeedY, 0.0f), kPickupLifetime, false);
}

void uOm::updateTransparency() {
    if (!(mOmTransFlag & kOmTransSelf))
        setDrawAlpha(mOmTransparency, true);
}

void uOm::onHit(cHitTree::Node* node) { requestHitEffect(node, kHitAttrNoEffect, 0); }

void uOm::requestHitEffect(cHitTree::Node* node, u64 skipAttributes, u32 quietLevels) {
    if (!node || node->mType != cHitTree::Node::TypeDamage || !node->mpAtckParam)
        return;
    const cHitParam& hit = *node->mpAtckParam;
    // Nodes outside this object's own hit set are ignored. Leaving here also skips the death
    // handling below, so such a hit does not put the hit set to sleep.
    if ((hit.mParam.Attribute & skipAttributes) || mHit.indexOf(node) < 0)
        return;
    // The effect word: the mech one for a mech-class attack, the human one otherwise, the death one once
    // dead (which also stops further hits). Its bits say which table and where the effect plays.
    u32 word = (hit.mParam.DestructionLevel & kMechDestruction) ? mDmgRgEfc : mDmgHmEfc;
    const bool dead = isDeadState();
    if (dead) {
        word = mDieEfc;
        // Done before the effect manager is looked up, so hits stop even when no effect can be
        // requested.
        mHit.mSleep = true;
    }
    // Reversed, so the effect faces back against the hit's vector.
    const ZeVector3 direction = -hit.mVec;
    ZeVector3 position = hit.mPos;
    u32 joint = 0;
    // Unless the word asks for world space, the effect sits on the struck node's joint.
    if (!(word & EffectWorldPos)) {
        s8 local = 0;
        cHit::toJointLocal(node, hit.mPos, local, position);
        // A negative result means no joint was found, and joint 0 stands in.
        joint = local < 0 ? 0 : u32(local);
    }
    sVelderEffect* effects = sVelderEffect::getInstance();
    if (!effects)
        return;
    const u32 index = word & EffectIndexMask;
    // The request bits are tested in order, so the general bit wins over the other two, and a word
    // with none of them requests nothing. The default 0x800000D8 is general with index 0xD8 and
    // neither placement bit, so it takes the material request on the struck joint.
    if (word & EffectGeneral) {
        // A death word with the general bit therefore shows nothing, though the hit set is already
        // asleep.
        if (dead || (hit.mParam.DestructionLevel & quietLevels))
            return;
        if (word & EffectAttached)
            effects->requestEffect(index, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
        else if (word & EffectWorldPos)
            effects->requestEffect(index, &position, &direction, nullptr, 0, 0, 0, kEffectLine);
        else
            effects->requestEffectForMaterial(index, mCharMaterial, &position, &direction, this, joint, 0, 0,
                                              kEffectLine);
    } else if (word & EffectKind2) {
        effects->requestEffectKind2(0x02000000 | index, &position, &direction, this, joint, 0, 0, 0,
                                    kEffectLine, -1);
    } else if (word & EffectKind3) {
        effects->requestEffectKind3(0x03000000 | index, &position, &direction, this, joint, 0, 0,
                                    kEffectLine);
    }
}

// Null leaves the present values alone. A destruction level of 0 shares no bit with an attack, so
// no kind can damage the object.
void uOm::setInitParam(const uOmInitParam* param) {
    if (!param)
        return;
    setLife(f32(param->mLife));
    mEnergyMax = mEnergy = f32(param->mEnergy);
    mAnchorReaction = param->mAnchorReaction;
    mDestructionLevel = param->mDestructionLevel;
    mCharMaterial = param->mMaterial;
    mScoreValue = param->mScore;
}

void uOm::startQuake(f32 frames, const ZeVector3* size, u32 kind) {
    mQuakeTimer = mQuakeMaxTimer = frames;
    mQuakeSize = size ? *size : ZeVector3();
    mQuakeFlag = kind;
    // Give the object its rotation before this call: an angle shake rebuilds the rotation from
    // this centre each frame and overwrites later turns.
    mInitAng = getAngle();
}

void uOm::updateQuake() {
    // Also guards the divisions below: a shake started with 0 frames returns here.
    if (mQuakeTimer <= 0.0f)
        return;
    constexpr u32 kSign = 0x80000000u;
    mQuakeFlag ^= kSign;
    // Steps come in opposite pairs that shrink. With 4 frames the factors are -1, 1, -0.5 and 0.5;
    // they sum to 0, so a position shake of an even frame count ends where it began.
    const f32 factor =
        (mQuakeFlag & kSign) ? -mQuakeTimer / mQuakeMaxTimer : (mQuakeTimer + 1.0f) / mQuakeMaxTimer;
    const u32 kind = mQuakeFlag & ~kSign;
    // Position offsets add to the current position, so the object can still move while shaking;
    // angles are set from the cached centre instead.
    if (kind == QuakePosition || kind == QuakeBoth)
        setPos(getPos() + mQuakeSize * factor);
    if (kind == QuakeAngle || kind == QuakeBoth)
        setAngle(mInitAng + mQuakeSize * (factor * kZePi / 180.0f));
    mQuakeTimer -= 1.0f;
}

void uOm::requestQuake(u32 strength) {
    if (strength >= std::size(kQuakeRows))
        return;
    const QuakeRow& row = kQuakeRows[strength];
    requestCamQuakeIfPlayer(row.mVector, row.mKind, row.mLevel, 0);
    requestPadVibAt(row.mPadKind, row.mPadStart, kPadEnd, row.mPadFrames, getPos(), 0, kPadRange);
}

// The factor compounds per call: from 1, repeated calls with 0.8 first fall below 0.15 on the
// ninth. The draw bit is not put back here if the value rises again.
void uOm::scaleTransparency(f32 factor) {
    mOmTransparency *= factor;
    if (mOmTransparency < kFadeDrawLimit)
        mDrawPassReq &= u8(~kDrawPassBit3);
}

// The shares drop their fractions, so the direction is approximate. For (3, 0, -4) the sum is 7
// and the shares are 6, 0 and 9; with the z sign the code is 0x1819, which unpacks to about (0.55,
// 0, -0.83).
u16 uOm::packDir(const ZeVector3& direction) {
    const f32 sum = std::fabs(direction.x) + std::fabs(direction.y) + std::fabs(direction.z);
    // Avoids dividing by 0. Other finite directions have a largest share of at least 5, so code 0
    // is left to the zero vector.
    if (sum <= 0.0f)
        return 0;
    u32 code = packShare(direction.x, sum) << kDirShiftX | packShare(direction.y, sum) << kDirShiftY |
               packShare(direction.z, sum) << kDirShiftZ;
    if (direction.x < 0.0f)
        code |= kDirSignX;
    if (direction.y < 0.0f)
        code |= kDirSignY;
    if (direction.z < 0.0f)
        code |= kDirSignZ;
    return u16(code);
}

ZeVector3 uOm::unpackDir(u16 code) {
    const auto share = [code](u32 shift, u32 sign) {
        const f32 value = f32((code >> shift) & kDirShareMax);
        return (code & sign) ? -value : value;
    };
    ZeVector3 direction(share(kDirShiftX, kDirSignX), share(kDirShiftY, kDirSignY),
                        share(kDirShiftZ, kDirSignZ));
    // Without this fallback a code with no shares would hand normalize a zero vector.
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f)
        direction = ZeVector3(0.0f, 1.0f, 0.0f);
    return normalize(direction);
}

bool cSharedObjects::isObject(const cUnit* unit) { return zeCast<uOm>(unit) != nullptr; }

bool cSharedObjects::isNetSynced(const cUnit* unit) {
    const auto* object = zeCast<uOm>(unit);
    return object && object->mNetFlag;
}

void cSharedObjects::receiveObjectData(cUnit* object, u32 subCode, const u32* words) {
    // The cast has no run-time check, so the caller must already know that the unit is a uOm, for
    // instance from isObject.
    static_cast<uOm*>(object)->receiveObjectData(subCode, words);
}

// `words` must hold at least four values. A block that arrives before the last was read replaces
// it, as there is no queue.
void uOm::receiveObjectData(u32 subCode, const u32* words) {
    if (subCode != kSubCodeState || !words)
        return;
    for (u32 i = 0; i < kReceiveWordNum; ++i)
        mReceiveData[i] = words[i];
    mReceiveFlag = true;
}
