/*
 * Runs two tanks from one set of methods: a row of values per tank holds the paths, ids and blast,
 * and tank() picks the row. bindResources fills mpPieceLayout from the class set, initRoutine
 * shows the intact parts, modeHandler3 raises mDamageStage as life falls, and startWreck turns
 * joints into the bodies of mpPieceBody, whose poses updateWorldMatrix keeps. uOm8645 adds a
 * whole-tank body, which has to go before its pieces are thrown.
 */
#include "uOm8636.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uShellEffectA3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uOmInitParam k8636Param = {1000, 500, 3, 0x04017FFF, 21, 20};
constexpr uOmInitParam k8645Param = {1000, 500, 3, 0x04017FFF, 35, 20};
// Slot 0 is for the whole-tank layout, 3 to 21 for the pieces and 22 for the material bank, so
// kOm8636OtherNum must stay above this number.
constexpr u32 kOm8636OtherNum = 23;
constexpr u32 kOm8636MaterialSlot = 22;
constexpr u32 kFirstSlot = 3;
constexpr u32 kLastSlot = 21;
constexpr u32 kOm8636DamageEffect = 0x80000023;
constexpr u32 kOm8636DieEffect = 0x800000C0;
constexpr f32 kOm8636StrongPush = 0.2f;
constexpr f32 kOm8636Push = 0.1f;
constexpr f32 kOm8636BlastHeight = 50.0f;
constexpr u32 kOm8636PartsCleared = 100;

constexpr cShellA3Param om8636TankBlast(s16 blownPoint) {
    return om86::blastRow(cHitParamRecord::attack(500, 3000, blownPoint, 6, 10, 5.0f, 20, 0x23, 0x40), 8.0f,
                          100.0f, 40.0f);
}

bool om8636RequestTank(cResMan& set, const Om8636Tank& t) {
    const u32 effects[3] = {35, t.mStageEffect, uOm8607::kWreckEffect};
    const auto list = packEffectIds(effects);
    if (!set.create(kOm8636OtherNum) || !set.setArchive(t.mpArchive) || !set.setModel(t.mpModel) ||
        !set.setObjAdj(t.mpCollision) || !set.setHit(t.mpCollision) || !set.setSe(t.mpBank, 0))
        return false;
    // With a null path slot 0 stays unset, and bindResources leaves it out by the same test.
    if (t.mpWholeLayout && !set.setOther(0, &rHavokLinkCollisionLayout::sClassRecord, t.mpWholeLayout))
        return false;
    if (!OmShared::setLayouts(set, kFirstSlot, kLastSlot + 1, t.mpPiecePattern))
        return false;
    return set.setOtherSe(kOm8636MaterialSlot, t.mpMaterialBank) &&
           set.setEffectList(list.data(), list.size());
}

const Om8636Tank k8636 = {
    "om8636",
    "model\\om\\om8636\\om8636",
    "collision\\om\\om8636\\om8636",
    "OM\\OM_8636\\OM_8636",
    nullptr,
    "tool\\Havok\\LinkCollision\\om8636_%02u",
    "MT\\MT_HAVOK_SOFT_METAL\\MT_HAVOK_SOFT_METAL",
    21,
    283,
    3,
    &k8636Param,
    &uOm8636::kBlast,
    false,
};

const Om8636Tank k8645 = {
    "om8645",
    "model\\om\\om8645\\om8645",
    "collision\\om\\om8645\\om8645",
    "OM\\OM_8645\\OM_8645",
    "tool\\Havok\\LinkCollision\\om8645",
    "tool\\Havok\\LinkCollision\\om8645_%02u",
    "MT\\MT_HAVOK_TANK\\MT_TANK",
    35,
    284,
    0,
    &k8645Param,
    &uOm8645::kBlast,
    true,
};

}  // namespace

const cShellA3Param uOm8636::kBlast = om8636TankBlast(4000);
const cShellA3Param uOm8645::kBlast = om8636TankBlast(3000);

uOm8636::uOm8636() : uOm8636(sResMan, sClassRecord.getId()) {}

uOm8636::uOm8636(cResMan& set, u32 id) : uOm8607(set, id) {
    mDieEfc = kOm8636DieEffect;
    mDmgHmEfc = mDmgRgEfc = kOm8636DamageEffect;
}

// The bodies were built from layouts borrowed from the class set, so they go before the layer
// below gives the set back.
uOm8636::~uOm8636() { OmShared::removeBodies(mpPieceBody); }

const Om8636Tank& uOm8636::tank() const { return k8636; }

bool uOm8636::requestResources() { return om8636RequestTank(sResMan, k8636); }

bool uOm8636::bindResources() {
    const Om8636Tank& t = tank();
    cResMan& set = *mpResMan;
    if (!holdAndApply(set, [&] { return om8636RequestTank(set, t); }))
        return false;
    for (u32 slot = t.mpWholeLayout ? 0 : kFirstSlot; slot <= kLastSlot; ++slot) {
        if (slot > 0 && slot < kFirstSlot)
            continue;
        // The entry is the slot less mEntryShift, with slot 0 kept at entry 0. With a shift of 3
        // (om8636) slot 3 lands in entry 0 and slot 21 in entry 18; with 0 (om8645) slot 3 stays
        // at entry 3. startWreck subtracts the same shift, so joint j gets the layout of slot j on
        // both tanks.
        mpPieceLayout[slot - (slot ? t.mEntryShift : 0)] = OmShared::otherLayout(set, slot);
    }
    return set.registerOtherSe(kOm8636MaterialSlot, this, t.mMaterialTable);
}

u16 uOm8636::partFlags(u32 i) {
    if (i <= 9)
        return PartIntact;
    if (i <= 19)
        return PartStage1;
    if (i <= 29)
        return PartStage2;
    if (i <= 36)
        return PartWreck;
    return 0;
}

void uOm8636::showState(u16 state) {
    for (u32 i = 0; i < kTablePartNum; ++i)
        uModel::setPartsDisp(i, (partFlags(i) & state) != 0);
}

// The clamp keeps joint loops inside the 22-entry layout and body arrays when the model has more
// joints.
u32 uOm8636::pieceJointNum() const { return std::min(getJointNum(), kJointMax); }

// The start of `uOm8607`, then this class's own intact parts and values; the damage word is applied again
// against this class's life.
void uOm8636::initRoutine() {
    uOm8607::initRoutine();
    uCharacter::setPartsDisp(false, 0, kOm8636PartsCleared - 1);
    for (u32 i = 0; i < kTablePartNum; ++i) {
        if (partFlags(i) & PartIntact)
            uModel::setPartsDisp(i, true);
    }
    setInitParam(tank().mpParam);
    // The word is the percentage of life left: 60 on a mLifeMax of 1000 gives 600, under the 75 %
    // mark, so the reaction enters stage 1 without the shake. Zero means no stored damage.
    if (const u32 damage = getUserWork(kPreDamageWord)) {
        mStatus |= OmShared::kStatusBusy;
        mLife = f32(damage) * mLifeMax * 0.01f;
        requestAction(3, 0);
        mIsSilentReaction = 1;
    }
}

// A hit shakes the tank unless the reaction is silent; a life below 75 % and then below 35 % enters the next
// damage stage once, with the stage's effect and sound, and the parts of the stage reached are shown.
void uOm8636::modeHandler3() {
    // The first call does the work and sets mRno2; the next only clears the busy and silent marks
    // and stops the tank.
    if (mRno2 != 0) {
        mStatus &= ~OmShared::kStatusBusy;
        mIsSilentReaction = 0;
        mSpd = ZeVector3();
        return;
    }
    startReactionShake();
    sVelderEffect* effects = sVelderEffect::getInstance();
    const auto enterStage = [&](f32 share, u32 from, s32 sound) {
        if (mLife >= share * mLifeMax || mDamageStage != from)
            return;
        if (effects)
            effects->requestEffect(tank().mStageEffect, nullptr, nullptr, this, 0, 0, 0, kEffectLine);
        OmShared::playSetSound(*this, sound, getPos(), 0);
        mDamageStage = from + 1;
    };
    // The order matters: the second call reads the stage the first has just set, so a hit that
    // drops life from 1000 to 300 passes both and ends at stage 2 with both sounds.
    enterStage(0.75f, 0, kStage1Sound);
    enterStage(0.35f, 1, kStage2Sound);
    // Stages 0, 1 and 2 give 1, 0x10 and 0x100, so the shift relies on the part flags of
    // successive stages lying four bits apart.
    showState(u16(1u << (4 * mDamageStage)));
    mStatus |= OmShared::kStatusBusy;
    mRno2 = 1;
}

// The wreck's first frame: the sound, the effect and the wreck parts; with a hit record the flying joints
// become bodies thrown along the hit (harder for a strong attack), the odd ones reporting contacts. The
// layer's own blast follows and the wreck timer starts.
void uOm8636::startWreck() {
    const Om8636Tank& t = tank();
    OmShared::playSetSound(*this, kWreckSound, getPos(), 0);
    requestOwnEffect(kWreckEffect);
    showState(PartWreck);
    const cHit::DmgInfo* hit = mHit.mpDmgInfo;
    sHavok* havok = sHavok::spInstance;
    // Without a valid hit there is no direction to push in, so the wreck parts are shown but
    // nothing is thrown.
    if (hit && hit->Flag && havok) {
        const ZeVector3 push =
            hit->DmgVec *
            ((hit->AtckDestructionLevel & cHitAttr::DestructionStrong) ? kOm8636StrongPush : kOm8636Push);
        for (u32 j = kFirstFlyingJoint; j < pieceJointNum() && j < kFlyingJointEnd; ++j) {
            const Joint* joint = getJoint(j);
            if (!joint)
                continue;
            mpPieceBody[j] =
                OmShared::createBody(*havok, *this, mpPieceLayout[j - t.mEntryShift],
                                     joint->mWorldMat.translation(), getAngle(), OmShared::kBodyFlags);
            if (!mpPieceBody[j])
                continue;
            if (j % 2)
                havok->addContactListener(mpPieceBody[j], this, 1, 0);
            havok->applyForce(push, hit->DmgPos, OmShared::kPushTime, mpPieceBody[j]);
        }
    }
    OmShared::startBlast(*this, getPos() + ZeVector3(0.0f, kOm8636BlastHeight, 0.0f), *t.mpBlast, *t.mpBlast);
    mStatus |= OmShared::kStatusBusy;
    mFTimer0 = kWreckFrames;
    setContactsAsleep(true);
    mRno2 = 1;
}

void uOm8636::onPhysicsContact(const void* record, u32 /*step*/) {
    if (tank().mIsContactSound)
        OmShared::contactImpactSound(*this, record);
    else
        OmShared::contactImpactEffect(*this, record, OmShared::kContactSteps);
}

void uOm8636::updateWorldMatrix() {
    OmShared::keepPiecePoses(*this, mpPieceBody, pieceJointNum());
    uOm8607::updateWorldMatrix();
}

// Here sResMan is uOm8645's own static, which hides the base's, so each tank loads into its own
// set.
uOm8645::uOm8645() : uOm8636(sResMan, sClassRecord.getId()) {}

bool uOm8645::requestResources() { return om8636RequestTank(sResMan, k8645); }

const Om8636Tank& uOm8645::tank() const { return k8645; }

// The tank stands until the mission bit of its user word is raised, then falls as one body reporting its
// contacts; it follows its body from then on.
void uOm8645::update() {
    // The pose is read first so that uOm::update works from it; a body made further down is first
    // read on the next update.
    readBodyTransform();
    uOm::update();
    if (mRno1 == 4)
        return;
    const u32 word = getUserWork(kEventWord);
    const sVelderMain* main = sVelderMain::getInstance();
    // A zero word leaves the tank standing, and the mpHavokBody test keeps a raised event from
    // making a second body. If createBody gives null, the next update tries again.
    if (!word || mpHavokBody || !main ||
        !(main->mMissionEventFlag[kMissionWord] & om86::missionEventBit(word)))
        return;
    sHavok* havok = sHavok::spInstance;
    if (!havok)
        return;
    // Entry 0 is the whole-tank layout because om8645 has a shift of 0; with om8636's shift it
    // would be the piece of joint 3.
    mpHavokBody =
        OmShared::createBody(*havok, *this, mpPieceLayout[0], getPos(), getAngle(), OmShared::kBodyFlags);
    if (mpHavokBody)
        havok->addContactListener(mpHavokBody, this, 2, 0);
}

void uOm8645::modeHandler4() {
    // This has to come before the call below, because startWreck sets mRno2 to 1. It also keeps
    // the whole tank and its thrown pieces from being bodies at the same time.
    if (mRno2 == 0) {
        if (sHavok* havok = sHavok::spInstance)
            havok->removeBody(&mpHavokBody);
    }
    uOm8636::modeHandler4();
}
