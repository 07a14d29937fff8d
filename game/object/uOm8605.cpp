/*
 * Turns the last hit into a one-time push and then waits for the block to touch ground. Both
 * moving modes use mRno2 as a step: step 0 sets the speed from pushDirection, and each later pass
 * only asks endOnLanding whether the fall is over.
 */
#include "uOm8605.h"

#include "GameShared.h"
#include "Om86Family.h"
#include "OmShared.h"
#include "cHit.h"
#include "cResMan.h"

#include <algorithm>

OM86_MEMBER_DEFINE(8605, uOm86XX)
cResMan uOm8605::sResMan;

namespace {

constexpr uOmInitParam kOm8605Param = {300, 0, 3, 0x04017FFF, 5, 5};

}  // namespace

uOm8605::uOm8605() {
    mpResMan = &sResMan;
    mScrAdj.setup(10.0f, 0.0f, ZeVector3(), kScrAdjAttribute, 1);
    mGITK = sClassRecord.getId();
}

uOm8605::~uOm8605() { releaseHeldSet(sResMan); }

bool uOm8605::requestResources() {
    return sResMan.create(1) && sResMan.setModel("model\\om\\om8605\\om8605") &&
           sResMan.setObjAdj("collision\\om\\om8605\\om8605") &&
           sResMan.setHit("collision\\om\\om8605\\om8605") && sResMan.setOtherSe(0, "MT\\MT_CONC\\MT_CONC");
}

void uOm8605::releaseResources() { sResMan.release(); }

bool uOm8605::bindResources() {
    return holdAndApply(sResMan, requestResources, false) && sResMan.registerOtherSe(0, this, kMaterialTable);
}

void uOm8605::initRoutine() {
    mRno0 = RoutineUpdate;
    uOm::initRoutine();
    setInitParam(&kOm8605Param);
}

void uOm8605::update() { OmShared::updateModesOnly(*this); }

// The fallback has no sideways part, so a block without a hit record gets zero x and z speed and
// simply drops.
ZeVector3 uOm8605::pushDirection() const {
    const ZeVector3 d = mHit.mpDmgInfo ? mHit.mpDmgInfo->DmgVec : ZeVector3(0.0f, 1.0f, 0.0f);
    return length(d) >= kTiny ? normalize(d) : d;
}

void uOm8605::endOnLanding() {
    if (mJump.mRno != cJump::PhaseGround)
        return;
    mSpd = ZeVector3();
    end();
}

void uOm8605::modeAction() {
    if (mRno2 == 0) {
        mStatus |= StatusDeathAction;
        const ZeVector3 d = pushDirection();
        // A hit vector of (4, 0, 3) normalises to (0.8, 0, 0.6) and gives a speed of (2.4, 0,
        // 1.8).
        mSpd = ZeVector3(d.x * kPushScale, 0.0f, d.z * kPushScale);
        mRno2 = 1;
        return;
    }
    endOnLanding();
}

void uOm8605::modeHandler3() {
    if (mRno2 == 0) {
        // Taking the larger value keeps a longer invulnerability that is already running: 8 stays
        // 8, 2 becomes 5.
        mMutekiTimer = std::max(mMutekiTimer, kReactMuteki);
        mStatus |= StatusDeathAction;
        // Without a hit record the push is the one of mode 0.
        const ZeVector3 d = pushDirection();
        mSpd = ZeVector3(d.x * kPushScale, mSpd.y + kLift, d.z * kPushScale);
        mRno2 = 1;
        return;
    }
    endOnLanding();
}

void uOm8605::modeHandler4() { OmShared::endAtOnce(*this); }
