#include "uCtrlPlayer.h"
#include "ZeMemory.h"
#include "sVelderNetwork.h"
#include "uCharacter.h"

ZE_CLASS_DEFINE_EX(uCtrlPlayer, uControl, Unit, uCtrlPlayer::kClassId, 0)

namespace {

const sVelderNetwork* getOnlineNetwork() {
    const auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    return network && network->isSession() ? network : nullptr;
}

}  // namespace

uCtrlPlayer::~uCtrlPlayer() {
    if (mpHitId)
        zeFree(mpHitId);
}

u32 uCtrlPlayer::getThinkFamily(u8& controlStatus) const {
    controlStatus = uCharacter::ControlPlayer;
    const sVelderNetwork* network = getOnlineNetwork();
    return network && !network->isMyIndex(mPlNo) ? FamilyPuppet : FamilyPlayer;
}

void uCtrlPlayer::initStep() {
    uControl::initStep();
    const sVelderNetwork* network = getOnlineNetwork();
    if (network && mpChar && !network->isMyIndex(mPlNo))
        mIsReady = 0;
    if (network && network->isMyIndex(mPlNo) && !mpHitId) {
        mpHitId = static_cast<u32*>(zeAlloc(ZeHeapSlot::Unit, kHitIdNum * sizeof(u32), 32));
        if (mpHitId) {
            for (u32 i = 0; i < kHitIdNum; ++i)
                mpHitId[i] = 0;
        }
    }
    setStep(StepRun);
}

bool uCtrlPlayer::hasHitId(u32 id) const {
    if (!mpHitId)
        return false;
    for (u32 back = 1; back <= kHitIdNum; ++back) {
        if (mpHitId[(mHitIdIndex + kHitIdNum - back) % kHitIdNum] == id)
            return true;
    }
    return false;
}

void uCtrlPlayer::addHitId(u32 id) {
    if (!mpHitId)
        return;
    mpHitId[mHitIdIndex] = id;
    mHitIdIndex = u16((mHitIdIndex + 1) % kHitIdNum);
}

void uCtrlPlayer::leaveSession() {
    if (!getOnlineNetwork() || (mpChar && !mpChar->isPuppet()))
        return;
    mIsSessionLeft = 1;
    if (mpChar)
        mpChar->requestAction(0, 0);
    setStep(StepEnd);
}
