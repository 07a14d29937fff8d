/*
 * Replays the logos without the rating one, borrowing the logo and texture helpers of `aInit`.
 * `mRno` again packs the step in its low byte and the sub-step above it, moving from the maker's
 * logo through the shared sequence to the leave step, which requests the front end. A skip goes to
 * that same leave step, so there is one way out.
 */
#include "aInit2.h"
#include "FlowShared.h"

#include "aInit.h"
#include "rTexture.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uBrnLogo.h"
#include "vdNet.h"

ZE_CLASS_DEFINE(aInit2, cAreaBase, Area)

namespace {

enum Init2Step : u32 { Init2StepStart, Init2StepMaker, Init2StepLogos, Init2StepLeave, Init2StepDone };

// Taken from the shared table, so the end test and the last-logo test follow its length.
constexpr u32 kSequenceNum = sizeof(flow::kLogoSequence) / sizeof(flow::kLogoSequence[0]);

const sDvdQueue* queue() { return sDvdQueue::spInstance; }

}  // namespace

aInit2::aInit2() {
    vdNet::state().mStartUp = 0;
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setSystemFlag(aInit::kStartUpBits);
}

aInit2::~aInit2() { aInit::releaseTextures(mpTexture, kTextureNum); }

bool aInit2::initPhase() {
    const char* const names[] = {
        uBrnLogo::kTexture[uBrnLogo::TypeMaker], uBrnLogo::kTexture[uBrnLogo::TypeSound],
        uBrnLogo::kTexture[uBrnLogo::TypeSoundCredit], uBrnLogo::kTexture[uBrnLogo::TypeMovie],
        uBrnLogo::kTexture[uBrnLogo::TypeLast]};
    aInit::releaseTextures(mpTexture, kTextureNum);
    // All five slots have a name here, so the count serves as both the slot number and the name
    // number.
    aInit::loadTextures(mpTexture, kTextureNum, names, kTextureNum);
    mpLogo = nullptr;
    return true;
}

// Each frame: the maker's logo, then the other logos in turn, and the jump to the front end. Once nothing
// is loading, the skip button goes straight to the front end from any logo but the last.
bool aInit2::mainPhase() {
    const u32 step = mRno & 0xFF, sub = (mRno >> 8) & 0xFF;
    switch (step) {
    case Init2StepStart:
        setStep(Init2StepMaker, 0);
        break;
    case Init2StepMaker:
        if (sub == 0) {
            mpLogo = aInit::createLogo(uBrnLogo::TypeMaker);
            setStep(Init2StepMaker, 1);
        } else if (!mpLogo || mpLogo->mEnded) {
            aInit::killLogo(mpLogo);
            // Counts from 0, as this area has no rating sub-steps to leave room for.
            setStep(Init2StepLogos, 0);
        } else if (queue() && !queue()->mArchiveAllMode && isSkipPressed()) {
            aInit::killLogo(mpLogo);
            setStep(Init2StepLeave, 0);
        }
        break;
    case Init2StepLogos: {
        // Even sub-steps create and odd ones wait: sub 3 waits for index 1, then sub 4 creates
        // index 2, or leaves if the table has only two logos.
        const u32 index = sub / 2;
        if (index >= kSequenceNum) {
            setStep(Init2StepLeave, 0);
        } else if ((sub & 1) == 0) {
            mpLogo = aInit::createLogo(flow::kLogoSequence[index]);
            setStep(Init2StepLogos, sub + 1);
        } else if (!mpLogo || mpLogo->mEnded == 1) {
            aInit::killLogo(mpLogo);
            // Steps on even after the last logo; the range test above catches it on the next
            // frame.
            setStep(Init2StepLogos, sub + 1);
        } else if (index + 1 < kSequenceNum && !(queue() && queue()->isBusy()) && mpLogo->mEnded == 0 &&
                   isSkipPressed()) {
            aInit::killLogo(mpLogo);
            setStep(Init2StepLeave, 0);
        }
        break;
    }
    case Init2StepLeave:
        if (sVelderMain* main = sVelderMain::getInstance()) {
            main->setSystemFlag(aInit::kLoading | aInit::kLoadingMark);
            main->clearSystemFlag(aInit::kLoading | aInit::kLoadingMark);
        }
        if (sAreaManager* areas = sAreaManager::getInstance()) {
            areas->mDemoType = 0;
            areas->mDemoParam = 255;
            areas->jump(aInit::kFrontEnd);
        }
        // The done step does nothing, so the jump is requested once.
        setStep(Init2StepDone, 0);
        break;
    default:
        break;
    }
    return mJumpFlg;
}

bool aInit2::exitPhase() {
    aInit::releaseTextures(mpTexture, kTextureNum);
    // Clears `mpLogo` before all units are killed, so it can't refer to a dead one.
    aInit::killLogo(mpLogo);
    if (sUnit* units = sUnit::spInstance)
        units->killAll();
    return true;
}
