/*
 * Takes a destroyed prop apart one part at a time. mRno2 counts the parts already gone and so is
 * also the index of the next entry in the removal order, while mFTimer0 holds the wait before the
 * next step. Instances share one static resource set, held on binding and released in the
 * destructor. Hits that do not destroy the prop only shake it.
 */
#include "uOm8610.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cResMan.h"
#include "sVelderEffect.h"

OM86_MEMBER_DEFINE(8610, uOm86XX)
cResMan uOm8610::sResMan;

namespace {

constexpr uOmInitParam kOm8610InitParam = {100, 40, 1, 0x04017FFF, 12, 5};
constexpr const char* kOm8610Model = "model\\om\\om8610\\om8610";
constexpr const char* kOm8610Collision = "collision\\om\\om8610\\om8610";
constexpr u32 kOm8610PartEffect = 37;
constexpr f32 kPartGap = 2.0f;
constexpr f32 kEndDelay = 20.0f;

/// The part each stage removes; the stage after the last ends the object.
constexpr u32 kRemovalOrder[uOm8610::kPartNum] = {0, 4, 1, 2, 3};

}  // namespace

uOm8610::uOm8610() {
    mpResMan = &sResMan;
    mScrAdj.setup(100.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm8610::~uOm8610() { releaseHeldSet(sResMan); }

bool uOm8610::requestResources() {
    // One effect id as four bytes, low byte first; 37 fits in the first.
    const u8 effects[4] = {u8(kOm8610PartEffect), 0, 0, 0};
    return sResMan.create(0) && sResMan.setModel(kOm8610Model) && sResMan.setObjAdj(kOm8610Collision) &&
           sResMan.setHit(kOm8610Collision) && sResMan.setSe("OM\\om_8610\\om_8610", 0) &&
           sResMan.setEffectList(effects, sizeof(effects));
}

bool uOm8610::bindResources() { return holdAndApply(sResMan, requestResources); }

void uOm8610::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm8610InitParam);
}

void uOm8610::modeHandler3() { OmShared::hitShake(*this); }

void uOm8610::removePart(u32 p) {
    // The mask keeps the shift defined for p of 32 or more, which the next test then turns away.
    const u32 bit = 1u << (p & 31);
    if (p >= 32 || !(mPartsLeft & bit))
        return;
    mPartsLeft &= ~bit;
    uModel::setPartsDisp(p, false);
    const ZeVector3 zero;
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->requestEffect(kOm8610PartEffect, &zero, &zero, this, p + 1, 0, 0, 0);
}

// The break sound and the first part go at once; each further part goes `kPartGap` frames after the one
// before, and the prop ends `kEndDelay` frames after the last.
void uOm8610::modeHandler4() {
    if (mRno2 == 0) {
        OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 0);
        mStatus |= StatusDeathAction;
        removePart(kRemovalOrder[0]);
        mFTimer0 = kPartGap;
        mRno2 = 1;
        return;
    }
    if (mRno2 > kPartNum)
        return;
    mFTimer0 -= om86::gameSpeed();
    if (mFTimer0 > 0.0f)
        return;
    // This test must come before the table read below, since entry 5 does not exist.
    if (mRno2 == kPartNum) {
        end();
        return;
    }
    removePart(kRemovalOrder[mRno2]);
    // At game speed 1, counting the first call as 0, the parts go at calls 0, 2, 4, 6 and 8 and
    // the end comes at 28.
    mFTimer0 = mRno2 + 1 == kPartNum ? kEndDelay : kPartGap;
    ++mRno2;
}
