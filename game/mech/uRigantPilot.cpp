// The mech's side of piloting: the seated pilot, the empty mech's ride wait, and the boarding and
// alighting actions.
#include "uRigant.h"

namespace {

constexpr u32 kAttrNoLoop = 4;
constexpr u32 kAttrEarlyEnd = 0x10;  // layer 0: the motion counts as finished
constexpr f32 kBoardEndFrame = 54.0f;
constexpr u16 kSpecialMotion = 94;
constexpr s32 kBoardSe = 93;
constexpr const char* kBoardBank = "RG\\RG03\\RG_0300";

bool isKneelModel(u8 id) { return id == 0x00 || id == 0x08 || id == 0x50; }

}  // namespace

void uRigant::attachPilot(uCharacter* pilot) {
    mpPilot = pilot;
    if (!pilot)
        return;
    pilot->setParent(this, getCockpitJoint());
    pilot->setTrans(!(mId == 0x33 || mId == 0x41 || mId == 0x42));
    pilot->setPos(ZeVector3());
    pilot->setAngle(ZeVector3());
}

void uRigant::initRideWait() {
    uCharacter::requestAction(ModeAction, 0);
    mStatus |= kStatusBoardable;
    mRideWaitType = 0;
    if (mKind == 0 || mKind == 2 || mKind == 4)
        mRideWaitType = mKind;
    if (mKind == 4)
        mStatus &= ~kStatusBoardable;
    setRideCheckRange(getRideCheckTable());
}

bool uRigant::isInvincible() const { return !(mStatus & kStatusPiloted) && (mStatus & kStatusBoardable); }

void uRigant::clearPublicReq() {
    if (mPublicReq & kPublicStartUp)
        onPublicReq0();
    if (mPublicReq & kPublicStartUp2)
        onPublicReq1();
    mPublicReq = 0;
}

bool uRigant::isLayer0Ended() const { return (getMotion(0).mState & Motion::StateEndNear) != 0; }

void uRigant::endLockedEarly() {
    getMotion(0).mAttr |= kAttrEarlyEnd;
    mStatus &= ~kStatusLocked;
}

void uRigant::startSpecial(f32 blend, f32 start, u32 attr) {
    mStatus |= kStatusLocked;
    mRno3 = 1;
    setActionCategory(5);
    mSpd = ZeVector3();
    startMotion(kSpecialMotion, blend, start, mBaseMotSpd, attr);
}

void uRigant::actSpecial0() {
    if (mRno3 == 0)
        startSpecial(5.0f, 0.0f, kAttrNoLoop);
    mMutekiTimer = 1.0f;
    if (getMotion(0).mFrame >= 10.0f)
        endLockedEarly();
}

void uRigant::actSpecial1() {
    if (mRno3 == 0)
        startSpecial(0.0f, 10.0f, kAttrEarlyEnd);
    mMutekiTimer = 1.0f;
}

void uRigant::actSpecial2() {
    if (mRno3 == 0) {
        startSpecial(0.0f, 10.0f, kAttrNoLoop);
        mpGetReservedWep = nullptr;
    }
    if (isLayer0Ended())
        mStatus &= ~kStatusLocked;
}

void uRigant::actBoard() {
    if (mRno3 == 0) {
        mStatus |= kStatusLocked;
        mRno3 = 1;
        mSpd = ZeVector3();
        startMotion(getRideWaitMotion(), 0.0f, 0.0f, mBaseMotSpd, kAttrNoLoop);
        mObjAdj.setNodeType(1);
        playCommonVoice(0);
        if (mId == 0x03 || mId == 0x33 || mId == 0x53)
            playNamedSe(kBoardBank, kBoardSe, -1, -1.0f);
    }
    if (!(mStatus & kStatusLocked))
        return;
    if (isKneelModel(mId) && mRideWaitType == 2) {
        if (isLayer0Ended() || getMotion(0).mFrame >= kBoardEndFrame)
            endLockedEarly();
    } else if (isLayer0Ended()) {
        mStatus &= ~kStatusLocked;
    }
}

void uRigant::actAlight() {
    if (mRno3 == 0) {
        mRno3 = 1;
        if (!(mUCharFlag0 & kFlag0VoiceOff))
            playCommonVoice(2);
        mStatus = (mStatus & ~kStatusPiloted) | kStatusLocked | kStatusBoardable;
        startMotion(getAlightMotion(), 5.0f, 0.0f, mBaseMotSpd, kAttrNoLoop);
        mObjAdj.setNodeType(1);
        mSpd = ZeVector3();
        mAdjVec = ZeVector3();
    }
    if ((mStatus & kStatusLocked) && isLayer0Ended()) {
        mRideWaitType = 0;
        setRideCheckRange(getRideCheckTable());
        mStatus &= ~(kStatusLocked | kStatusPiloted);
    }
}
