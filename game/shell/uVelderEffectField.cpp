#include "uVelderEffectField.h"

#include "ZeProperty.h"
#include "cResource.h"
#include "rEffectSetDataList.h"
#include "rSoundRequest.h"
#include "sCamera.h"
#include "sSoundN.h"
#include "sVelderSound.h"
#include "uCamera.h"

#include <cstring>

ZE_CLASS_DEFINE(uVelderEffectField, uVelderEffectEdit, Effect)

namespace {

constexpr const char* kFireball = "EF\\EF_FIREBALL\\EF_FIREBALL";

}  // namespace

uVelderEffectField::uVelderEffectField(rEffectSetDataList* list, f32 cullingDist, u32 cullingFlag,
                                       const ZeVector3* pos, const ZeVector3* dir, s32 groupNo,
                                       s32 materialNo, s32 startNo) {
    // The engine's list set-up alone: the tint keeps the game unit's grey defaults.
    mIsReady = setup(nullptr, 0, pos, dir, 0, list, groupNo, materialNo, startNo);
    mCullingDist = cullingDist;
    mCullingFlag = cullingFlag;
}

uVelderEffectField::uVelderEffectField(rEffectSetDataList* list, const char* soundName, u32 soundId,
                                       f32 cullingDist, u32 cullingFlag, const ZeVector3* pos,
                                       const ZeVector3* dir, s32 groupNo, s32 materialNo, s32 startNo)
    : uVelderEffectField(list, cullingDist, cullingFlag, pos, dir, groupNo, materialNo, startNo) {
    if (soundName)
        playSound(soundName, soundId);
}

// Plays the field's sound at its place; sounds of kind 1 follow it and kind 2 also take the Doppler
// setting, so the unit keeps their name and number.
void uVelderEffectField::playSound(const char* soundName, u32 soundId) {
    const s32 no = s32(soundId & 0xFF);
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound)
        sound->playSeByNameAt(soundName, no, this, mPos, nullptr, 1);
    const bool follows = (soundId & 0xF0000000u) == 0x10000000u;
    const bool doppler = (soundId & 0xE0000000u) == 0x20000000u;
    if (doppler && sound)
        sound->setSeParam14ByName(soundName, no, this, 10.0f, 0);
    if (follows || doppler) {
        mpSoundName = soundName;
        mSoundNo = no;
    }
}

uVelderEffectField::~uVelderEffectField() {
    if (sVelderSound::spInstance)
        sVelderSound::spInstance->stopFlaggedSeOfUnit(this);
}

void uVelderEffectField::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "Culling Parameter");
    list.add(P("mCullingDist", P::TypeF32, 0, this, &mCullingDist));
    list.add(P("mCullingFlag", P::TypeU32, 0, this, &mCullingFlag));
    list.add(P("mCullingNum", P::TypeU32, 0, this, &mCullingNum));
    list.addGroupEnd(this);
    uVelderEffectEdit::registerProperties(list);
}

void uVelderEffectField::move() {
    uVelderEffectEdit::move();
    if (mSoundNo < 0 || !sSoundN::spInstance)
        return;
    if (rSoundRequest* request = sVelderSound::findSe(mpSoundName)) {
        sSoundN::spInstance->setPosition(request, mSoundNo, this, mPos);
        request->release();
    }
}

// Each frame: elements farther from viewport 0's camera than the culling distance stop updating and
// drawing, and the unit sleeps while all of them are out of reach.
void uVelderEffectField::fetchForce() {
    uVelderEffectEdit::fetchForce();
    const uCamera* camera = sCamera::spInstance ? sCamera::spInstance->getCamera(0) : nullptr;
    if (mCullingDist <= 0.0f || !camera)
        return;
    u32 culled = 0;
    for (u32 i = 0; i < mElementNum; ++i) {
        Element& element = mpElement[i];
        ZeVector3 d = element.mWorldPos - camera->mCameraPos;
        if (mCullingFlag & CullingHorizontal)
            d.y = 0.0f;
        if (length(d) > mCullingDist) {
            element.mState &= u16(~(StateUpdate | StateDraw));
            ++culled;
        } else {
            element.mState |= StateUpdate | StateDraw;
        }
    }
    setSleep(culled == mElementNum);
    mCullingNum = culled;
}

// A particle's hit of code 1 sounds for the stage's dripping water and fireball sets, found by their path.
void uVelderEffectField::onParticleHit(u32 code, const ZeVector3& point, const ZeVector3&) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (code != 1 || !mpSetDataList || !sound)
        return;
    const char* path = mpSetDataList->getPath();
    if (std::strcmp(path, "effect\\sl_SCR\\sl_s111\\s11103") == 0) {
        sound->playSeByNameAt("EF\\EF_SUITEKI\\EF_SUITEKI", 0, this, point, nullptr, 1);
        return;
    }
    for (const char* fire : {"effect\\sl_SCR\\sl_s501\\s50105", "effect\\sl_SCR\\sl_s501\\s50106",
                             "effect\\sl_SCR\\sl_s870\\s87005", "effect\\sl_SCR\\sl_s870\\s87006"}) {
        if (std::strcmp(path, fire) == 0) {
            sound->stopSeByName(kFireball, 0, this);
            sound->playSeByNameAt(kFireball, 1, this, point, nullptr, 1);
            return;
        }
    }
}
