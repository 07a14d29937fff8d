/*
 * Stands as one part until it breaks, then trades that part for twenty plates that fall as physics
 * bodies. modeHandler4 drives the break on mFTimer0, which counts down from 200: its first call
 * runs startBreak, which sets mBreakOrigin, frees the nearest plates and arms the attack node, and
 * later calls widen mBreakRadius and hand the plates inside it to loosen. A null entry in
 * mpPieceBody marks a plate without a body; a set one is followed.
 */
#include "uOm8637.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cMissionStage.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

OM86_MEMBER_DEFINE(8637, uOm86XX)
cResMan uOm8637::sResMan;

const cHitParamRecord uOm8637::kAttack = {1000, 5000, 5000, 0, 0, 0.0f, 0, 0, 0, 0x10000000, 1, 0.0f};

namespace {

constexpr uOmInitParam kOm8637Param = {1, 0, 3, 0x80000000, 22, 5};
constexpr u32 kOm8637OtherNum = 22;
constexpr u32 kOm8637MaterialSlot = 21;
constexpr u32 kOm8637MaterialTable = 22;
constexpr const char* kOm8637Layout = "tool\\Havok\\LinkCollision\\om8637_00";
constexpr f32 kPushScale = 0.53f;
constexpr u8 kDrawBits25 = 0x4 | 0x20;
// initRoutine takes this bit out of both the draw pass request and the trans mode, and startBreak
// puts it back in both when the plates appear.
constexpr u8 kOm8637DrawBit5 = 0x20;
constexpr u32 kOm8637LightGroupClear = 0x2000;
constexpr u32 kOm8637LightGroupSet = 0x8000;
constexpr u64 kNodeBit39 = 1ull << 39;
constexpr u32 kShieldNodes = 6;  // hit nodes 0-5
constexpr f32 kOm8637AdjustHeight = -162.0f;
constexpr u32 kEffects[] = {uOm8637::kBreakEffect, 0};

void setTransModeBit(cUnit& unit, u8 bit, bool on) {
    unit.setTransMode(on ? u8(unit.getTransMode() | bit) : u8(unit.getTransMode() & ~bit));
}

}  // namespace

uOm8637::uOm8637() {
    mpResMan = &sResMan;
    mScrAdj.setup(10.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    mUCharFlag1 &= ~Flag1Alive;
}

uOm8637::~uOm8637() {
    // The bodies were built from layouts the set lends out, so they go before it.
    removeBodies();
    releaseHeldSet(sResMan);
}

void uOm8637::removeBodies() { OmShared::removeBodies(mpPieceBody); }

bool uOm8637::requestResources() {
    if (!sResMan.create(kOm8637OtherNum) || !sResMan.setModel("scr\\stage2\\s223\\om8637") ||
        !sResMan.setObjAdj("collision\\om\\om8637\\om8637") ||
        !sResMan.setHit("collision\\om\\om8637\\om8637") || !sResMan.setSe("OM\\om_8637\\om_8637", 0))
        return false;
    // The twenty plates share one layout file. Slot 0 stays unset so that slot, layout entry, body
    // entry and joint of a plate have the same number.
    for (u32 slot = 1; slot < kPieceNum; ++slot) {
        if (!sResMan.setOther(slot, &rHavokLinkCollisionLayout::sClassRecord, kOm8637Layout))
            return false;
    }
    const auto effects = packEffectIds(kEffects);
    return sResMan.setOtherSe(kOm8637MaterialSlot, "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL") &&
           sResMan.setEffectList(effects.data(), effects.size());
}

void uOm8637::releaseResources() { sResMan.release(); }

bool uOm8637::bindResources() {
    if (!holdAndApply(sResMan, requestResources))
        return false;
    for (u32 slot = 1; slot < kPieceNum; ++slot)
        mpPieceLayout[slot] = OmShared::otherLayout(sResMan, slot);
    return sResMan.registerOtherSe(kOm8637MaterialSlot, this, kOm8637MaterialTable);
}

// The structure stands whole with its loose plates hidden; it is never culled and does not fade near the
// camera.
void uOm8637::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    mDrawPassReq &= u8(~kDrawBits25);
    setTransModeBit(*this, kOm8637DrawBit5, false);
    mLightGroup = (mLightGroup & ~kOm8637LightGroupClear) | kOm8637LightGroupSet;
    mUCharFlag0 = (mUCharFlag0 & ~Flag0NearFade) | Flag0NoCull;
    setJumpRno4();
    setInitParam(&kOm8637Param);
    // Nodes 0 to 5 get the bit; node 6, the attack, is left as it is until armAttack enters it.
    for (u32 n = 0; n < kShieldNodes; ++n) {
        if (cVelderTree::Node* node = mHit.getNode(n))
            node->mAttr |= kNodeBit39;
    }
    uModel::setPartsDisp(0, true);
    for (u32 p = 1; p < kPieceNum; ++p)
        uModel::setPartsDisp(p, false);
    if (cVelderTree::Node* node = mObjAdj.getNode(0))
        node->mY0 = kOm8637AdjustHeight;
}

void uOm8637::update() { OmShared::updateModesOnly(*this); }

void uOm8637::modeAction() {
    const u32 chapter = cMissionStage::getChapterNo();
    // Outside chapter 0 the event bit has no effect here.
    if (chapter == 0 && OmShared::missionBit(kEventWord, kEventBit))
        end();
}

void uOm8637::modeHandler3() {
    if (mRno2 == 0) {
        const ZeVector3 size(3.0f, 0.0f, 3.0f);
        startQuake(4.0f, &size, QuakePosition);
        mStatus |= StatusDeathAction;
        mRno2 = 1;
    } else {
        mStatus &= ~StatusDeathAction;
    }
}

void uOm8637::loosen(u32 piece, bool isPushed) {
    sHavok* havok = sHavok::spInstance;
    const Joint* joint = getJoint(piece);
    // Leaving early keeps the body entry null, and as modeHandler4 goes by that entry, it tries
    // the plate again on the next frame.
    if (!havok || !joint)
        return;
    const ZeVector3 at = joint->mWorldMat.translation();
    mpPieceBody[piece] =
        OmShared::createBody(*havok, *this, mpPieceLayout[piece], at, getAngle(), OmShared::kBodyFlags);
    if (!mpPieceBody[piece] || !isPushed)
        return;
    OmShared::pushAway(*havok, mpPieceBody[piece], at, mBreakOrigin, kPushScale);
}

// The shield nodes leave and the falling attack takes their place with a fresh hit id,
// striking along the structure's -x axis.
void uOm8637::armAttack() {
    for (u32 n = 0; n < kShieldNodes; ++n) {
        if (cVelderTree::Node* node = mHit.getNode(n))
            node->mEntry = false;
    }
    cHitTree::Node* node = mHit.getNode(kAttackNode);
    if (!node)
        return;
    node->mEntry = true;
    node->mUniqueID = cHitUniqueID::newId();
    node->setAtckParam(&kAttack);
    ZeVector3 direction = -getOwnWorldMatrix().row(0);
    // Normalizing takes out the matrix scale. An axis of almost no length is passed on as it is,
    // since dividing by that length would give a useless direction.
    if (length(direction) >= kTiny)
        direction = normalize(direction);
    node->setAtckVec(direction);
}

// The first frame of the break: sound, effect and shake, the plates shown loose, those within
// `kStartRadius` of the hit freed at once, and the falling attack armed.
void uOm8637::startBreak() {
    if (sVelderSound* sound = sVelderSound::spInstance; sound && sResMan.getSound(0))
        sound->playSeAt(sResMan.getSound(0), kBreakSound, this, getPos(), this, 0);
    requestOwnEffect(kBreakEffect);
    const ZeVector3 shake(10.0f, 3.0f, 10.0f);
    startQuake(4.0f, &shake, QuakePosition);
    uModel::setPartsDisp(0, false);
    for (u32 p = 1; p < kPieceNum; ++p)
        uModel::setPartsDisp(p, true);
    mDrawPassReq |= kOm8637DrawBit5;
    setTransModeBit(*this, kOm8637DrawBit5, true);
    const cHit::DmgInfo* hit = mHit.mpDmgInfo;
    // Without a valid hit the structure's own position is used, so the radius tests and the lean
    // still have a centre.
    mBreakOrigin = hit && hit->Flag ? hit->DmgPos : getPos();
    mBreakRadius = kStartRadius;
    // Squared distances are compared, here against 300 * 300 = 90000, which spares a root per
    // plate. A plate at exactly 300 is not yet freed.
    const f32 reach = kStartRadius * kStartRadius;
    for (u32 p = 1; p < kPieceNum; ++p) {
        const Joint* joint = getJoint(p);
        if (joint && lengthSq(joint->mWorldMat.translation() - mBreakOrigin) < reach)
            loosen(p, false);
    }
    armAttack();
    mStatus |= StatusDeathAction;
    mFTimer0 = kBreakFrames;
    mFTimer1 = 0.0001f;
    // The two adjust collisions sleep from the first frame, but mHit has to stay awake for the
    // attack node until modeHandler4 puts it to sleep.
    mObjAdj.mSleep = true;
    mScrAdj.mSleep = true;
    requestCamQuakeIfPlayer(ZeVector3(1.2f, 3.0f, 1.2f), 60, 3.0f, 4);
    mRno2 = 1;
}

// Each frame of the break: the attack ends after 20 frames; plates within the growing reach come loose and
// follow their bodies, the rest leans toward the hit from frame 40 to 50, when the reach takes in every
// plate. With `kFreezeFrames` left the bodies go; the object sinks over the last frames and ends.
void uOm8637::modeHandler4() {
    if (mRno2 == 0)
        startBreak();
    const f32 speed = om86::gameSpeed();
    // The timer drops at the end of the handler, so at speed 1 it reads 200 on the first call and
    // 179 on the twenty-second, where the attack goes to sleep. Setting mRno2 to 2 keeps this from
    // repeating.
    if (mRno2 == 1 && mFTimer0 < kAttackEnd) {
        mHit.mSleep = true;
        mRno2 = 2;
    }
    // At speed 1 the radius grows from 300 to 1500 in 24 calls and then waits there until the
    // timer falls below 150.
    if (mBreakRadius < 1500.0f)
        mBreakRadius += kRadiusGrowth * speed;
    if (mFTimer0 < 150.0f)
        mBreakRadius = 3000.0f;
    else if (mFTimer0 < 160.0f)
        OmShared::leanToward(*this, mBreakOrigin, mFTimer1);
    // Plates that startBreak has just freed already have bodies, so in the same call they are
    // followed and get no push.
    if (mFTimer0 > kFreezeFrames) {
        const f32 reach = mBreakRadius * mBreakRadius;
        for (u32 p = 1; p < kPieceNum; ++p) {
            const Joint* joint = getJoint(p);
            if (!joint)
                continue;
            if (mpPieceBody[p])
                OmShared::followBody(*this, p, mpPieceBody[p]);
            else if (lengthSq(joint->mWorldMat.translation() - mBreakOrigin) < reach)
                loosen(p, true);
        }
    }
    mFTimer0 -= speed;
    if (mFTimer0 <= 0.0f)
        end();
    else if (mFTimer0 >= om86::kFadeFrames && mFTimer0 < kFreezeFrames)
        removeBodies();
    else if (mFTimer0 < om86::kFadeFrames)
        mSpd.y -= kSinkSpeed * speed;
}

void uOm8637::updateWorldMatrix() {
    OmShared::keepPiecePoses(*this, mpPieceBody, kPieceNum);
    uOm86XX::updateWorldMatrix();
}
