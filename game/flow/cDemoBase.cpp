/*
 * Shared steps of the flows: the phase change, unit handling by liveness instead of by pointer
 * alone, and singleton requests that are skipped when the singleton is absent.
 */
#include "cDemoBase.h"

#include "GameShared.h"
#include "cUnit.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(cDemoBase, ZeObject, Area)

void cDemoBase::takeDone(u8& done, u32 next) {
    if (!done)
        return;
    // Replaces the whole word, so 0x0201 with `next` 2 becomes 0x0002: phase 2 at sub-state 0.
    mRno = next & 0xFF;
    done = 0;
}

bool cDemoBase::addUnit(u32 line, cUnit* unit) {
    return sUnit::spInstance && sUnit::spInstance->addUnit(line, unit);
}

bool cDemoBase::isGone(const cUnit* unit) { return unit && !isLive(unit); }

void cDemoBase::closeUnit(cUnit* unit) {
    if (isLive(unit))
        unit->kill();
}

void cDemoBase::startMusic(s32 bgm) {
    sVelderSound* sound = sVelderSound::spInstance;
    // A channel already playing is left alone, even if its track is not `bgm`.
    if (!sound || sound->isBgmPlaying(kMusicChannel))
        return;
    if (!sound->prepareBgm(kMusicChannel, bgm))
        return;
    sound->setBgmVolume(kMusicChannel, 127, 0, 0);
    sound->startBgm(kMusicChannel, nullptr);
}

void cDemoBase::closeAlertAndNotice() {
    if (sInfoManager* info = sInfoManager::spInstance) {
        info->requestAlert(0, false);
        info->requestNotice(0);
    }
}
