#include "aInit2.h"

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

enum Step : u32 { StepStart, StepMaker, StepLogos, StepLeave, StepDone };

constexpr s32 kSequence[] = {uBrnLogo::TypeMovie, uBrnLogo::TypeSound, uBrnLogo::TypeSoundCredit,
                             uBrnLogo::TypeLast};
constexpr u32 kSequenceNum = sizeof(kSequence) / sizeof(kSequence[0]);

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
    aInit::loadTextures(mpTexture, kTextureNum, names, kTextureNum);
    mpLogo = nullptr;
    return true;
}

bool aInit2::mainPhase() {
    const u32 step = mRno & 0xFF, sub = (mRno >> 8) & 0xFF;
    switch (step) {
    case StepStart:
        setStep(StepMaker, 0);
        break;
    case StepMaker:
        if (sub == 0) {
            mpLogo = aInit::createLogo(uBrnLogo::TypeMaker);
            setStep(StepMaker, 1);
        } else if (!mpLogo || mpLogo->mEnded) {
            aInit::killLogo(mpLogo);
            setStep(StepLogos, 0);
        } else if (queue() && !queue()->mArchiveAllMode && isSkipPressed()) {
            aInit::killLogo(mpLogo);
            setStep(StepLeave, 0);
        }
        break;
    case StepLogos: {
        const u32 index = sub / 2;
        if (index >= kSequenceNum) {
            setStep(StepLeave, 0);
        } else if ((sub & 1) == 0) {
            mpLogo = aInit::createLogo(kSequence[index]);
            setStep(StepLogos, sub + 1);
        } else if (!mpLogo || mpLogo->mEnded == 1) {
            aInit::killLogo(mpLogo);
            setStep(StepLogos, sub + 1);
        } else if (index + 1 < kSequenceNum && !(queue() && queue()->isBusy()) && mpLogo->mEnded == 0 &&
                   isSkipPressed()) {
            aInit::killLogo(mpLogo);
            setStep(StepLeave, 0);
        }
        break;
    }
    case StepLeave:
        if (sVelderMain* main = sVelderMain::getInstance()) {
            main->setSystemFlag(aInit::kLoading | aInit::kLoadingMark);
            main->clearSystemFlag(aInit::kLoading | aInit::kLoadingMark);
        }
        if (sAreaManager* areas = sAreaManager::getInstance()) {
            areas->mDemoType = 0;
            areas->mDemoParam = 255;
            areas->jump(aInit::kFrontEnd);
        }
        setStep(StepDone, 0);
        break;
    default:
        break;
    }
    return mJumpFlg;
}

bool aInit2::exitPhase() {
    aInit::releaseTextures(mpTexture, kTextureNum);
    aInit::killLogo(mpLogo);
    if (sUnit* units = sUnit::spInstance)
        units->killAll();
    return true;
}
