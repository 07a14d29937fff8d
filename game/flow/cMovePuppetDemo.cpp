/*
 * Plays one event movie as a step of the game flow. The constructor builds the paused timeline and
 * puts the system, viewports and shader into their movie state, and the destructor takes that
 * back. In between, `move()` walks `mRno` from 0 (start) through 1 (waiting for the music) to 2
 * (playing), and to 3 (fading out) only after a skip. Once added to the unit manager, the timeline
 * and the fade can end on their own, so the object keeps weak pointers and tests them with
 * `isLive` before use.
 */
#include "cMovePuppetDemo.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "ChapterInfo.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "rScheduler.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sPad.h"
#include "sResource.h"
#include "sShader.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uScheduler.h"
#include "vdNet.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(cMovePuppetDemo, ZeObject, Default)

namespace {

constexpr u32 kHeld = 0x8000000 | 0x10000;  // an event demo plays; the movie holds the play
constexpr u32 kDevelopmentSkip = sVelderMain::SystemStorySkip;
constexpr u32 kSkipButton = 0x8;

bool skipAsked() {
    const auto* storage = zeCast<sVelderStorage>(sStorage::spInstance);
    // A storage event ends the movie just as the button on pad 0 does.
    return (sPad::getTrg(0) & kSkipButton) != 0 || (storage && storage->isHandlingEvent());
}

}  // namespace

cMovePuppetDemo::cMovePuppetDemo() {
    aVelderGame::loadStepWord();
    const char* name = aVelderGame::getStepName(aVelderGame::getStepNo());
    char path[64] = {};
    if (name)
        std::snprintf(path, sizeof(path), "event\\%s\\%s", name, name);
    if (sShader* shader = sShader::spInstance)
        shader->setSysTexture(nullptr, 3);
    // A step without a name loads nothing. `mpuScheduler` then stays null, and `move()` takes the
    // movie as over when it reaches step 2.
    cResource* resource =
        name ? velderLoadOptional(&rScheduler::sClassRecord, path, sResource::RequestLoad) : nullptr;
    sUnit* units = sUnit::spInstance;
    if (auto* timeline = static_cast<rScheduler*>(resource); timeline && units) {
        if (auto* unit = new uScheduler) {
            unit->setResource(timeline);
            unit->setPause(true);
            // The member is set only once the unit manager has accepted the unit; a refused unit
            // still belongs to this code and is deleted here.
            if (units->addUnit(kTimelineLine, unit))
                mpuScheduler = unit;
            else
                delete unit;
        }
    }
    // Runs whether or not a timeline unit was made, so a failed `addUnit` does not leave the
    // loaded resource held.
    if (resource)
        resource->release();
    // The save must come before the fog changes, or `restore()` in the destructor would bring back
    // the movie's fog.
    mViewports.save();
    cViewportKeep::setDemoFog();
    sVelderMain* main = sVelderMain::getInstance();
    if (main) {
        main->setSystemFlag(kHeld);
        main->setFrameWait(false);
    }
    if (sInfoManager* info = sInfoManager::spInstance)
        info->setInMission(0);
    // An index of -1 means no user, and cast to `u32` it would become 0xFFFFFFFF.
    if (const sStorage* storage = sStorage::spInstance; storage && storage->getUserIndex() != -1)
        vdNet::setPresence(u32(storage->getUserIndex()), 0);
}

cMovePuppetDemo::~cMovePuppetDemo() {
    if (isLive(mpuScheduler))
        mpuScheduler->kill();
    mpuScheduler = nullptr;
    if (isLive(mpFade))
        mpFade->kill();
    mpFade = nullptr;
    mViewports.restore();
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopAllSe();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(kHeld);
    if (sShader* shader = sShader::spInstance) {
        shader->setClearColor(shader->getClearColor());
        shader->setSysTexture(nullptr, 3);
    }
}

void cMovePuppetDemo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
    list.add(P("mpuScheduler", P::TypeClassRef, 0, this, &mpuScheduler));
    list.add(P("mpFade", P::TypeClassRef, 0, this, &mpFade));
}

// Each frame of the movie step. The timeline starts playing and the next stage's archive is asked for
// (not before "Mission10_1", nor when developers skip); the timeline waits for its music to start, at
// most `kStartWait` frames, then plays to its last frame. A skip stops the music and fades out. 1 once the
// step is over.
s32 cMovePuppetDemo::move() {
    // Dead units are dropped before anything else, so the steps below need only test for null.
    if (!isLive(mpuScheduler))
        mpuScheduler = nullptr;
    if (!isLive(mpFade))
        mpFade = nullptr;
    sVelderMain* main = sVelderMain::getInstance();
    if (mRno == 0) {
        if (main)
            main->resetFrameTiming();
        if (mpuScheduler) {
            mpuScheduler->setPause(false);
            mpuScheduler->setLoop(false);
        }
        const char* next = aVelderGame::getStepName(aVelderGame::getStepNo() + 1);
        const bool skipping = main && (main->mSystemFlag & kDevelopmentSkip);
        // A missing next name still asks for the archive; only the exact name or the skip flag
        // prevents it.
        if (!skipping && !(next && std::strcmp(next, "Mission10_1") == 0)) {
            if (sDvdQueue* queue = sDvdQueue::spInstance)
                queue->requestStageArchive(1);
        }
        mTimer = 0.0f;
        mRno = 1;
    }
    if (mRno == 1) {
        // Without a sound manager the state stays 0: the timeline runs on unpaused and only the
        // timer ends the wait.
        const s8 state = sVelderSound::spInstance ? sVelderSound::spInstance->checkBgmState() : 0;
        if (state == -1 && mpuScheduler) {
            mpuScheduler->setPause(true);
        } else if (state == 1) {
            if (mpuScheduler)
                mpuScheduler->setPause(false);
            mRno = 2;
        }
        mTimer += sVelderMain::getStepDelta();
        // The timer adds step deltas, not calls. With a delta of 1 the 90th call brings it to 90,
        // which is over 89.9097, and playing begins.
        if (mTimer > kStartWait)
            mRno = 2;
        // Until the wait is over no skip is looked at. When it ends, control falls through, so
        // step 2 runs in the same call.
        if (mRno != 2)
            return 0;
    }
    if (mRno == 2) {
        if (skipAsked()) {
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->stopBgm(2, 0, flow::kMusicFade, 1);
            auto* fade = new uFade(uFade::TypeOut, 30.0f);
            if (sUnit* units = sUnit::spInstance; units && units->addUnit(kFadeLine, fade))
                mpFade = fade;
            else
                delete fade;
            mRno = 3;
            return 0;
        }
        // Frames count from 0: a timeline of 300 frames is over at frame 299.
        if (!mpuScheduler || mpuScheduler->getFrame() >= mpuScheduler->getFrameNum() - 1)
            return 1;
        return 0;
    }
    // A fade that was refused or has died counts as finished, so the step cannot hang on it.
    return !mpFade || mpFade->mIsEnd ? 1 : 0;
}
