#include "uVelderEffectGenerator.h"

#include "cPlayer.h"
#include "sCamera.h"
#include "sVelderEffect.h"
#include "uCamera.h"
#include "uCharacter.h"
#include "uVelderEffectUnits.h"

ZE_CLASS_DEFINE(uVelderEffectGenerator, uEffectGenerator, Effect)
ZE_CLASS_DEFINE(uVelderEffectFieldGenerator, uVelderEffectGenerator, Effect)

namespace {

/// Whether `pos` lies within `distance` of the local player's camera (horizontally with `horizontal`);
/// true without such a camera.
bool withinView(const ZeVector3& pos, f32 distance, bool horizontal) {
    const cPlayer* local = cPlayer::getLocal();
    const uCamera* camera =
        local && sCamera::spInstance ? sCamera::spInstance->getCamera(local->mInfo.mViewportNo) : nullptr;
    if (!camera)
        return true;
    ZeVector3 d = pos - camera->mCameraPos;
    if (horizontal)
        d.y = 0.0f;
    return length(d) <= distance;
}

}  // namespace

uVelderEffectGenerator::uVelderEffectGenerator(rEffectSetDataList* list, const ZeVector3* pos,
                                               const ZeVector3* dir, uCoord* owner, u32 jointNo,
                                               u32 synchroFlag, s32 groupNo, s32 materialNo, u8 lightFlag)
    : mIsLight(lightFlag) {
    mIsReady = setup(owner, jointNo, pos, dir, synchroFlag, list, groupNo, materialNo);
}

void uVelderEffectGenerator::move3() { mForce = uVelderEffectEdit::windAt(mPos); }

bool uVelderEffectGenerator::isSynchroEnd() {
    const uCharacter* parent = zeCast<uCharacter>(mpModel);
    return parent && !(parent->mSynchroFlag & mSynchroFlag);
}

void uVelderEffectGenerator::fetchForce() {
    if (!mIsModelLink)
        return;
    const uVelderEffectEdit::ParentView view = uVelderEffectEdit::parentView(mpModel);
    if (view == uVelderEffectEdit::ParentNone)
        return;
    setSleep(view == uVelderEffectEdit::ParentSleep);
    if (view != uVelderEffectEdit::ParentSleep)
        setTrans(view == uVelderEffectEdit::ParentShown);
}

void* uVelderEffectGenerator::allocWork(u64 size) {
    return size > 0xFFFFFFFFu ? nullptr : zeAlloc(ZeHeapSlot::Effect, size_t(size), 16);
}

void uVelderEffectGenerator::freeWork(void* block) { zeFree(block); }

uEffectEdit* uVelderEffectGenerator::createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord* model,
                                                 u32 serial) {
    sVelderEffect* effect = sVelderEffect::getInstance();
    return effect ? effect->createEditFromList(mpSetDataList, model, mJntNo, &pos, dir, mSynchroFlag,
                                               mGroupNo, mMaterialNo, 0, mIsLight, s32(serial & 0x7FFFFFFF))
                  : nullptr;
}

uVelderEffectFieldGenerator::uVelderEffectFieldGenerator(rEffectSetDataList* list, f32 visibleDist, u32 flags,
                                                         const ZeVector3* pos, const ZeVector3* dir,
                                                         s32 groupNo, s32 materialNo, const char* soundName,
                                                         u32 soundWord)
    : uVelderEffectGenerator(list, pos, dir, nullptr, 0, 0, groupNo, materialNo, 0),
      mVisibleDist(visibleDist), mFieldFlag(flags), mpSoundName(soundName), mSoundWord(soundWord) {}

uEffectEdit* uVelderEffectFieldGenerator::createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord*,
                                                      u32 serial) {
    if (!withinView(pos, mVisibleDist, (mFieldFlag & uVelderEffectField::FieldHorizontal) != 0))
        return nullptr;
    auto* child = new uVelderEffectField(mpSetDataList, mVisibleDist, mFieldFlag, &pos, dir, mGroupNo,
                                         mMaterialNo, s32(serial & 0x7FFFFFFF));
    if (child && !child->isReady()) {
        delete child;
        return nullptr;
    }
    return child;
}
