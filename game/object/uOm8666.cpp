/*
 * Runs a glass prop together with a timeline that plays in a separate scheduler unit. initRoutine
 * loads the timeline and hands the unit to sUnit, while mpScheduler keeps a pointer to it. Both
 * the break and kill finish it through stopTimeline, and update clears the pointer if the unit has
 * died some other way. A null mpScheduler is a normal state and means that nothing is playing.
 */
#include "uOm8666.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cResMan.h"
#include "rScheduler.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uScheduler.h"

#include <cstdio>

OM86_MEMBER_DEFINE(8666, uOm86XX)
cResMan uOm8666::sResMan;

namespace {

constexpr uOmInitParam kOm8666InitParam = {160, 0, 1, 0x17FFF, 6, 5};
constexpr u32 kOm8666BreakEffect = 320;

}  // namespace

uOm8666::uOm8666() {
    mpResMan = &sResMan;
    mScrAdj.setup(5.0f, 5.0f, ZeVector3(0.0f, 15.0f, 0.0f), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
    setInitParam(&kOm8666InitParam);
    setNetFlag(1);
}

uOm8666::~uOm8666() { releaseHeldSet(sResMan); }

void uOm8666::kill() {
    // A fixed object ignores the request entirely, so its timeline plays on as well.
    if (isFix())
        return;
    uOm86XX::kill();
    stopTimeline();
}

void uOm8666::stopTimeline() {
    if (!mpScheduler)
        return;
    // The fix set in initRoutine is lifted before the kill, since it is what reserves the unit's
    // end to the prop.
    mpScheduler->setFix(false);
    mpScheduler->kill();
    mpScheduler = nullptr;
}

bool uOm8666::requestResources() {
    constexpr u32 kEffects[2] = {0x0500018B, kOm8666BreakEffect};
    constexpr auto list = packEffectIds(kEffects);
    return sResMan.create(1) && sResMan.setModel("model\\om\\om8647\\om8666") &&
           sResMan.setObjAdj("collision\\om\\om8666\\om8666") &&
           sResMan.setHit("collision\\om\\om8666\\om8666") &&
           sResMan.setEffectList(list.data(), list.size()) && sResMan.setSe("OM\\OM_8666\\OM_8666", 0) &&
           sResMan.setOtherSe(0, "MT\\MT_GLASS\\MT_GLASS");
}

bool uOm8666::bindResources() {
    return holdAndApply(sResMan, requestResources) && sResMan.registerOtherSe(0, this, OmShared::kGlassTable);
}

void uOm8666::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    mDrawPassReq &= u8(~uOm::kDrawPassBit3);
    setJumpRno4();
    char path[64];
    // The number is padded to two digits: user word 7 gives om8666_07.
    std::snprintf(path, sizeof(path), "tool\\missione0\\om8666_%02u", getUserWork(0));
    // A placement naming no file plays nothing.
    auto* timeline =
        static_cast<rScheduler*>(velderLoadOptional(&rScheduler::sClassRecord, path, sResource::RequestLoad));
    if (!timeline)
        return;
    mpScheduler = new uScheduler;
    if (!mpScheduler) {
        timeline->release();
        return;
    }
    mpScheduler->setResource(timeline);
    mpScheduler->setPause(false);
    // Once the load has succeeded, its reference is given back exactly once on every path, either
    // here or in the failure branch above.
    timeline->release();
    if (sUnit* units = sUnit::spInstance; !units || !units->addUnit(kTimelineLine, mpScheduler)) {
        // A unit that no list has accepted is deleted directly; after a successful addUnit it is
        // ended through stopTimeline instead.
        delete mpScheduler;
        mpScheduler = nullptr;
        return;
    }
    // Fixed while the prop holds it: only the prop ends it, so the pointer never outlives the unit.
    mpScheduler->setFix(true);
}

void uOm8666::update() {
    // The pointer is checked before the base update, so nothing run from there can reach a dead
    // unit through it.
    if (mpScheduler && !isLive(mpScheduler))
        mpScheduler = nullptr;
    uOm::update();
}

void uOm8666::modeHandler4() {
    // The break runs once. No later step calls end(), and a later kill finds the timeline already
    // forgotten.
    if (mRno2 != 0)
        return;
    requestOwnEffect(kOm8666BreakEffect);
    OmShared::playSetSound(*this, OmShared::kBreakSound, getPos(), 1);
    uModel::setPartsDisp(1, false);
    mStatus |= StatusDeathAction;
    mHit.mSleep = true;
    stopTimeline();
    mRno2 = 1;
}
