/*
 * Runs the start-up area: `initPhase` loads the logo textures and queues the archives, `mainPhase`
 * plays the logos one after another and then waits for the queue before jumping to the front end,
 * and `exitPhase` clears up. Progress lives in `mRno`, with the step in the low byte and a
 * sub-step in the next. One logo exists at a time through `mpLogo`, which the unit system owns
 * once it is registered.
 */
#include "aInit.h"
#include "FlowShared.h"

#include "rTexture.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sMessage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uBrnLogo.h"
#include "vdNet.h"

ZE_CLASS_DEFINE(aInit, cAreaBase, Area)

namespace {

// These values are stored in the low byte of `mRno`. They don't run in numeric order: the logo
// step comes first for the rating logo, goes back to the maker step, then returns for the rest.
enum InitStep : u32 {
    InitStepStart,
    InitStepStart1,
    InitStepMaker,
    InitStepLogos,
    InitStepLoad,
    InitStepDone
};

// Sub-steps 0 and 1 of the logo step belong to the rating logo, so the sequence starts at 2.
constexpr u32 kFirstSequenceSub = 2;

}  // namespace

aInit::aInit() {
    vdNet::state().mStartUp = 0;
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setSystemFlag(kStartUpBits);
}

aInit::~aInit() { releaseTextures(mpTexture, kTextureNum); }

// Deletes the logo only if registration fails; afterwards callers must end it through `killLogo`,
// not `delete`.
uBrnLogo* aInit::createLogo(s32 type) {
    sUnit* units = sUnit::spInstance;
    if (!units)
        return nullptr;
    auto* logo = new uBrnLogo(type);
    if (logo && !units->addUnit(kLogoLine, logo)) {
        delete logo;
        logo = nullptr;
    }
    return logo;
}

void aInit::killLogo(uBrnLogo*& logo) {
    if (logo && logo->isEnable())
        logo->kill();
    logo = nullptr;
}

// Slots past `nameNum` and slots with a null name become null. Old references are overwritten, not
// released, so `releaseTextures` has to run first.
void aInit::loadTextures(rTexture** textures, u32 count, const char* const* names, u32 nameNum) {
    for (u32 i = 0; i < count; ++i)
        textures[i] = i < nameNum && names[i] ? velderLoadTyped<rTexture>(names[i]) : nullptr;
}

void aInit::releaseTextures(rTexture** textures, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        cResource::replaceRef(textures[i]);
    }
}

bool aInit::initPhase() {
    // The first call only records that it happened and returns false, so the loading falls on the
    // second.
    if (!mIsInitStarted) {
        mIsInitStarted = true;
        return false;
    }
    const sVelderMain* main = sVelderMain::getInstance();
    // The last name may be null when the rating system has no logo; its slot then stays null, as
    // do the two slots beyond the four names.
    const char* const names[] = {uBrnLogo::kTexture[uBrnLogo::TypeMaker],
                                 uBrnLogo::kTexture[uBrnLogo::TypeSound],
                                 uBrnLogo::kTexture[uBrnLogo::TypeSoundCredit],
                                 uBrnLogo::ratingTexture(main ? main->getRatingSystem() : 2)};
    releaseTextures(mpTexture, kTextureNum);
    loadTextures(mpTexture, kTextureNum, names, 4);
    mpLogo = nullptr;
    if (sDvdQueue* queue = sDvdQueue::spInstance) {
        queue->requestCoreArchives();
        queue->requestTitleArchive();
    }
    if (sVelderMain* velder = sVelderMain::getInstance())
        velder->setSystemFlag(kFirstStart);
    if (sMessage* message = sMessage::spInstance)
        message->loadLanguage();
    mIsMessageLoaded = true;
    return true;
}

// Each frame: the rating logo (when the rating system has one), the maker's logo, then the other logos
// in turn; once the load queue is idle, the language and the system sound banks load and the flow jumps
// to the front end.
bool aInit::mainPhase() {
    const u32 step = mRno & 0xFF, sub = (mRno >> 8) & 0xFF;
    switch (step) {
    case InitStepStart:
    case InitStepStart1:
        setStep(InitStepLogos, 0);
        break;
    case InitStepMaker:
        // Sub-step 0 creates the logo and 1 waits for it. A logo that could not be made is null
        // and counts as ended, so the flow can't stall.
        if (sub == 0) {
            mpLogo = createLogo(uBrnLogo::TypeMaker);
            setStep(InitStepMaker, 1);
        } else if (!mpLogo || mpLogo->mEnded) {
            killLogo(mpLogo);
            setStep(InitStepLogos, kFirstSequenceSub);
        }
        break;
    case InitStepLogos:
        if (sub == 0) {
            const sVelderMain* main = sVelderMain::getInstance();
            // Falls back to rating system 2 without a main object, matching `initPhase`, so the
            // logo shown and the texture loaded agree.
            if (uBrnLogo::ratingTexture(main ? main->getRatingSystem() : 2)) {
                mpLogo = createLogo(uBrnLogo::TypeRating);
                setStep(InitStepLogos, 1);
            } else {
                setStep(InitStepMaker, 0);
            }
        } else if (sub == 1) {
            if (!mpLogo || mpLogo->mEnded) {
                killLogo(mpLogo);
                setStep(InitStepMaker, 0);
            }
        } else {
            moveLogoSequence(sub);
        }
        break;
    // Repeats every frame until the queue is idle, with the loading bits set meanwhile and cleared
    // just before the jump.
    case InitStepLoad: {
        sVelderMain* main = sVelderMain::getInstance();
        if (main)
            main->setSystemFlag(kLoading | kLoadingMark);
        if (flow::queueBusy())
            break;
        if (main)
            main->clearSystemFlag(kLoading | kLoadingMark);
        // Already true when `initPhase` has completed, so the language is not loaded a second time
        // on that path.
        if (!mIsMessageLoaded) {
            if (sMessage* message = sMessage::spInstance)
                message->loadLanguage();
            mIsMessageLoaded = true;
        }
        if (!mIsSoundLoaded) {
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->loadSystemBanks();
            mIsSoundLoaded = true;
        }
        if (sAreaManager* areas = sAreaManager::getInstance()) {
            areas->mDemoType = 0;
            areas->mDemoParam = 255;
            areas->jump(kFrontEnd);
        }
        // Moving to the done step keeps the jump from being requested again on later frames.
        setStep(InitStepDone, 0);
        break;
    }
    default:
        break;
    }
    return mJumpFlg;
}

// Two sub-steps serve each logo: even creates, odd waits. Sub 2 and 3 give index 0, 4 and 5 give
// index 1, and an index past the table goes to loading.
void aInit::moveLogoSequence(u32 sub) {
    const u32 index = (sub - kFirstSequenceSub) / 2;
    if (index >= sizeof(flow::kLogoSequence) / sizeof(flow::kLogoSequence[0])) {
        setStep(InitStepLoad, 0);
        return;
    }
    if ((sub & 1) == 0) {
        mpLogo = createLogo(flow::kLogoSequence[index]);
        setStep(InitStepLogos, sub + 1);
        return;
    }
    // A skip needs an idle queue and a logo that is still running, and it drops all remaining
    // logos, not just this one.
    if (!mpLogo || mpLogo->mEnded == 1) {
        killLogo(mpLogo);
        if (index + 1 < sizeof(flow::kLogoSequence) / sizeof(flow::kLogoSequence[0]))
            setStep(InitStepLogos, sub + 1);
        else
            setStep(InitStepLoad, 0);
    } else if (!flow::queueBusy() && mpLogo->mEnded == 0 && isSkipPressed()) {
        killLogo(mpLogo);
        setStep(InitStepLoad, 0);
    }
}

bool aInit::exitPhase() {
    releaseTextures(mpTexture, kTextureNum);
    // Forgets the logo before every unit is killed, so `mpLogo` is never left pointing at one.
    killLogo(mpLogo);
    if (sUnit* units = sUnit::spInstance)
        units->killAll();
    return true;
}
