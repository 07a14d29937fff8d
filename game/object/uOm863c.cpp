/*
 * Runs a metal prop that waits for its cue, topples once through nearly a quarter turn, wears
 * through two damage looks and breaks into twelve pieces; a second class shows the same model at
 * another scale. `requestResources` fills a static resource set, `bindResources` applies it and
 * borrows the piece layouts, and `initRoutine` sets the intact look. The topple and the break each
 * step through `mRno2` and load `mFTimer0` with their length. Layouts, bodies and joints share one
 * index, 3 to 14, so a change of the piece range touches all three.
 */
#include "uOm863c.h"

#include "GameMath.h"
#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cPlayer.h"
#include "cResMan.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"

OM86_MEMBER_DEFINE(863c, uOm86XX)
OM86_MEMBER_DEFINE(867f, uOm86XX)
cResMan uOm863c::sResMan;
cResMan uOm867f::sResMan;

namespace {

constexpr uOmInitParam k863cParam = {800, 0, 3, 0x17FFF, 3, 5};
constexpr uOmInitParam k867fParam = {20000, 0, 2, 0x80000000, 3, 5};
constexpr const char* kOm863cModel = "model\\om\\om863c\\om863c";
constexpr const char* kOm863cCollision = "collision\\om\\om863c\\om863c";
constexpr const char* kOm863cMetal = "MT\\MT_METAL\\MT_METAL";
constexpr u32 kToppleEffect = 0x06000075;
constexpr u32 kToppledEffect = 0x06000076;
constexpr u32 kOm863cDamageEffect = 241;
constexpr u32 kOm863cBreakEffect = 242;
constexpr s32 kToppleSound = 12;
constexpr s32 kDamageSound = 13;
constexpr s32 kOm863cBreakSound = 14;
constexpr u32 kOm863cPartNum = 20;
constexpr f32 kHugeLife = 2000000.0f;
constexpr f32 kFallHeight = -13600.0f;
constexpr f32 kToppleTurn = -0.015339808f;  // rad a frame: 1020 of 4096 steps a turn over 102 frames
// Equals 102 steps of `kToppleTurn`: 102 * 0.015339808 is about 1.56466 rad, or 89.65 degrees. If
// the step or `kToppleFrames` changes, this must follow, or a skipped topple ends in another pose
// than a played one.
constexpr f32 kToppledTurn = -1.5646604f;   // the whole topple at once
constexpr f32 kToppleSlide = -5.4f;         // joint 0 along its local z, a frame
constexpr u32 kToppledWord = 7;
constexpr u32 kOm863cEventWord = 9;
constexpr const ZeVector3 kStandOffset{0.0f, 597.6331f, 492.6511f};

void requestGeneral(uOm86XX& prop, u32 id) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(id, nullptr, nullptr, &prop, 0, 0, 0, 0);
}

void requestKind6(uOm86XX& prop, u32 id) {
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffectKind6(id, nullptr, nullptr, &prop, 0, 0, 0, 0, -1);
}

/// Both classes' first frame: the routines and the intact look alone.
void startIntact(uOm86XX& prop) {
    prop.mRno0 = uCharacter::RoutineUpdate;
    // The qualified call matters: a plain virtual call would reach the derived `initRoutine`,
    // which calls this function again without end.
    prop.uOm::initRoutine();
    prop.setJumpRno4();
    prop.uModel::setPartsDisp(0, true);
    for (u32 p = 1; p < kOm863cPartNum; ++p)
        prop.uModel::setPartsDisp(p, false);
}

}  // namespace

// uOm863c.

uOm863c::uOm863c() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setInitParam(&k863cParam);
}

uOm863c::~uOm863c() {
    // The bodies go first, while the class set that lends their layouts is still held.
    OmShared::removeBodies(mpPieceBody);
    releaseHeldSet(sResMan);
}

bool uOm863c::requestResources() {
    constexpr u32 kEffects[4] = {kToppleEffect, kToppledEffect, kOm863cDamageEffect, kOm863cBreakEffect};
    constexpr auto list = packEffectIds(kEffects);
    // Layouts take slots 3 to 14 and the metal sound slot 15, hence 16 slots. `create` leads
    // because the later calls fill the slots it makes, and the first failure ends the chain with
    // false.
    if (!sResMan.create(kPieceSlotNum + 1) || !sResMan.setModel(kOm863cModel) ||
        !sResMan.setObjAdj(kOm863cCollision) || !sResMan.setHit(kOm863cCollision) ||
        !sResMan.setEffectList(list.data(), list.size()) || !sResMan.setSe("OM\\OM_863C\\OM_863C", 0))
        return false;
    if (!OmShared::setLayouts(sResMan, kPieceFirst, kPieceLast + 1,
                              "tool\\Havok\\LinkCollision\\om8635_%02u"))
        return false;
    return sResMan.setOtherSe(kPieceSlotNum, kOm863cMetal);
}

bool uOm863c::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    return OmShared::bindPieceLayouts(sResMan, mpPieceLayout, kPieceFirst, kPieceLast + 1) &&
           sResMan.registerOtherSe(kPieceSlotNum, this, OmShared::kMetalTable);
}

void uOm863c::initRoutine() {
    startIntact(*this);
    if (getUserWork(2) != 0) {
        mLife = mLifeMax = kHugeLife;
        setScale(3.7f, 1.9f, 1.0f, 1.0f);
    } else {
        // The offset is turned by the object's own orientation, so it follows the way the prop
        // faces. Unrotated, a prop set at (0, 0, 0) ends at (0, 597.6331, 492.6511).
        setPos(getPos() + transformVector(kStandOffset, quatToMatrix(getQuat())));
        // Without this the shift would show up as a difference between the old and the new
        // position.
        mOldPos = getPos();
    }
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
}

// `mRno2` is 0 while waiting, 1 while toppling and 2 once down, where nothing more happens. A
// missing joint 0 skips the motion alone: the timer, the sound and the effects still run.
void uOm863c::modeAction() {
    uModel::Joint* joint = getJoint(0);
    const f32 speed = om86::gameSpeed();
    const bool isVariantA = getUserWork(2) == 1;
    if (mRno2 == 0) {
        // When the bit is already set, the pose is applied in one step and state 1 is skipped, so
        // neither the topple sound nor its effects play.
        if (isVariantA && OmShared::missionBit(kToppledWord, 0x80000000u)) {
            if (joint)
                rotateQuatX(joint->mQuat, kToppledTurn);
            mRno2 = 2;
            return;
        }
        bool isStart = false;
        if (isVariantA) {
            const cPlayer* local = cPlayer::getLocal();
            const uCharacter* character = local ? local->getChar() : nullptr;
            isStart = character && character->getPos().y < kFallHeight;
        } else {
            // Refilled on every waiting frame, so the count is full on the frame the event bit is
            // seen. Variant A fills it at the start instead.
            mFTimer0 = kToppleFrames;
            isStart = OmShared::missionBit(kOm863cEventWord, om86::missionEventBit(getUserWork(1)));
        }
        if (!isStart)
            return;
        OmShared::playSetSound(*this, kToppleSound, getPos(), 0);
        requestKind6(*this, kToppleEffect);
        mHit.mSleep = true;
        if (isVariantA)
            mFTimer0 = kToppleFrames;
        mRno2 = 1;
    } else if (mRno2 == 1) {
        // The count-down's own frame moves too: 102 steps of turn and slide in 102 frames.
        if (joint) {
            if (!isVariantA)
                joint->mTrans.z += kToppleSlide * speed;
            // Turn, slide and count-down all scale with the game speed, so the end pose depends
            // little on it: at speed 0.5 the topple takes 204 frames of half steps. At speed 1 the
            // slide adds up to 102 * -5.4 = -550.8.
            rotateQuatX(joint->mQuat, kToppleTurn * speed);
        }
        mFTimer0 -= speed;
        if (mFTimer0 <= 0.0f) {
            requestKind6(*this, kToppledEffect);
            mRno2 = 2;
        }
    }
}

void uOm863c::modeHandler3() {
    reactionStep([&] {
        OmShared::guardedShake(*this, 2.0f);
        // Stage s shows part s of the first three.
        const auto enterStage = [this](u32 stage) {
            requestGeneral(*this, kOm863cDamageEffect);
            OmShared::playSetSound(*this, kDamageSound, getPos(), 0);
            mDamageStage = stage;
            for (u32 part = 0; part < 3; ++part)
                uModel::setPartsDisp(part, part == stage);
        };
        // The lower threshold is tested first, so one heavy hit can skip a look. With a maximum of
        // 1000, a fall from 700 to 200 goes straight to stage 2. The stage tests make each look
        // start once and keep the stage from going back.
        if (mLife < mLifeMax * 0.3f && mDamageStage < 2)
            enterStage(2);
        else if (mLife < mLifeMax * 0.6f && mDamageStage == 0)
            enterStage(1);
    });
}

// The first frame swaps the standing and damaged looks for the fragments; with a hit record each fragment
// becomes a body pushed from the hit by the attack's strength. They follow their bodies and fade at the
// end of `kBreakFrames`.
void uOm863c::modeHandler4() {
    if (mRno2 == 0) {
        for (u32 p : {0u, 1u, 2u, 15u, 16u})
            uModel::setPartsDisp(p, false);
        // Shows parts 3 to 14, which get bodies, and 17 to 19, which do not; 15 and 16 stay
        // hidden.
        for (u32 p = kPieceFirst; p < kOm863cPartNum; ++p) {
            if (p <= kPieceLast || p >= 17)
                uModel::setPartsDisp(p, true);
        }
        requestGeneral(*this, kOm863cBreakEffect);
        OmShared::playSetSound(*this, kOm863cBreakSound, getPos(), 0);
        const cHit::DmgInfo* hit = mHit.mpDmgInfo;
        sHavok* havok = sHavok::spInstance;
        // Without a flagged hit or the physics system no body is made, and the slots stay null.
        // The break still goes on to its timer and fade.
        if (hit && hit->Flag && havok) {
            const ZeVector3 centre = hit->DmgPos;
            const f32 strength = om86::pushStrength(hit->AtckDestructionLevel, 0.23f, 0.12f, 0.05f);
            for (u32 i = kPieceFirst; i <= kPieceLast; ++i) {
                const uModel::Joint* joint = getJoint(i);
                if (!joint)
                    continue;
                const ZeVector3 p = joint->mWorldMat.translation();
                mpPieceBody[i] = OmShared::createBody(*havok, *this, mpPieceLayout[i], p, getAngle(),
                                                      HavokInfo::FlagSmallRadius);
                if (!mpPieceBody[i])
                    continue;
                OmShared::pushAway(*havok, mpPieceBody[i], p, centre, strength);
            }
        }
        mStatus |= StatusDeathAction;
        setContactsAsleep(true);
        mFTimer0 = kBreakFrames;
        mRno2 = 1;
        return;
    }
    if (mRno2 != 1)
        return;
    // The body array is passed from its element 3, with a count of 14 - 3 + 1 = 12 and 3 as the
    // first joint, so element 0 of the passed range belongs to joint 3.
    OmShared::writeBackPieceLocals(*this, mpPieceBody + kPieceFirst, kPieceLast - kPieceFirst + 1,
                                   kPieceFirst, false);
    OmShared::breakFade(*this);
}

// uOm867f.

uOm867f::uOm867f() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setInitParam(&k867fParam);
}

uOm867f::~uOm867f() { releaseHeldSet(sResMan); }

bool uOm867f::requestResources() {
    constexpr u32 kEffects[4] = {kToppleEffect, kToppledEffect, kOm863cDamageEffect, kOm863cBreakEffect};
    constexpr auto list = packEffectIds(kEffects);
    // With no pieces one slot is enough. The metal sound sits in slot 0 here, not 15, and
    // `bindResources` must register that same slot.
    return sResMan.create(1) && sResMan.setModel(kOm863cModel) && sResMan.setObjAdj(kOm863cCollision) &&
           sResMan.setHit(kOm863cCollision) && sResMan.setEffectList(list.data(), list.size()) &&
           sResMan.setSe("OM\\OM_863C\\OM_863C", 0) && sResMan.setOtherSe(0, kOm863cMetal);
}

bool uOm867f::bindResources() {
    return holdAndApply(sResMan, requestResources) && sResMan.registerOtherSe(0, this, OmShared::kMetalTable);
}

void uOm867f::initRoutine() {
    startIntact(*this);
    mLife = mLifeMax = kHugeLife;
    setScale(1.7f, 1.9f, 1.5f, 1.0f);
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    mScrAdj.mSleep = true;
}
