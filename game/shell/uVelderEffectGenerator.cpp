/*
 * Makes effect children for two kinds of generator. The plain kind asks the effect system for a
 * child built from its set-data list, and takes its wind, visibility and end from the scene and
 * its parent model. The stage kind first decides whether a child is wanted at the camera's present
 * position, then allocates and constructs a field unit itself. In both, a null from createChild
 * means that no child was made.
 */
#include "uVelderEffectGenerator.h"

#include "ZeProperty.h"
#include "cMissionStage.h"
#include "rEffectSetDataList.h"
#include "sCamera.h"
#include "sSceneBox.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uCamera.h"
#include "uCharacter.h"
#include "uVelderEffectField.h"

#include <cstring>

ZE_CLASS_DEFINE(uVelderEffectGenerator, uEffectGenerator, Effect)
ZE_CLASS_DEFINE(uVelderEffectFieldGenerator, uVelderEffectGenerator, Effect)

uVelderEffectGenerator::uVelderEffectGenerator(rEffectSetDataList* list, const ZeVector3* pos,
                                               const ZeVector3* dir, uCoord* owner, u32 jointNo,
                                               u32 synchroFlag, s32 groupNo, s32 materialNo, u8 lightFlag)
    : mIsLight(lightFlag) {
    // A constructor has no return value, so the result of setup is kept for isReady().
    mIsReady = setup(owner, jointNo, pos, dir, synchroFlag, list, groupNo, materialNo);
}

void uVelderEffectGenerator::move3() { mForce = uVelderEffectEdit::windAt(mPos); }

bool uVelderEffectGenerator::isSynchroEnd() {
    // A parent that is not a character never ends the generator here. For a character one common
    // bit is enough to go on: masks 0x6 and 0x4 share a bit, while 0x3 and 0x4 share none and end
    // it.
    const uCharacter* parent = zeCast<uCharacter>(mpModel);
    return parent && !(parent->mSynchroFlag & mSynchroFlag);
}

// A generator tied to its parent sleeps while the parent is culled and shows only while it is shown.
void uVelderEffectGenerator::fetchForce() {
    if (!mIsModelLink)
        return;
    const uVelderEffectEdit::ParentView view = uVelderEffectEdit::parentView(mpModel);
    if (view == uVelderEffectEdit::ParentNone)
        return;
    // Set on both outcomes, so the generator wakes again once its parent is no longer culled.
    // While it sleeps, the shown state keeps its last value.
    setSleep(view == uVelderEffectEdit::ParentSleep);
    if (view != uVelderEffectEdit::ParentSleep)
        setTrans(view == uVelderEffectEdit::ParentShown);
}

void* uVelderEffectGenerator::allocWork(u64 size) {
    // Sizes above 32 bits are refused with null. Blocks come from the Effect heap slot, aligned to
    // 16 bytes, and go back through freeWork.
    return size > 0xFFFFFFFFu ? nullptr : zeAlloc(ZeHeapSlot::Effect, size_t(size), 16);
}

void uVelderEffectGenerator::freeWork(void* block) { zeFree(block); }

uEffectEdit* uVelderEffectGenerator::createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord* model,
                                                 u32 serial) {
    sVelderEffect* effect = sVelderEffect::getInstance();
    // Clearing the top bit keeps the seed from turning negative in the cast to s32: serial
    // 0x80000005 gives 5.
    return effect ? effect->createEditFromList(mpSetDataList, model, mJntNo, &pos, dir, mSynchroFlag,
                                               mGroupNo, mMaterialNo, 0, mIsLight, s32(serial & 0x7FFFFFFF))
                  : nullptr;
}

// There is no owner, joint, synchro mask or light flag for a stage generator. The base constructor
// runs setup before the members below are set, and virtual calls made during it do not reach this
// class's overrides.
uVelderEffectFieldGenerator::uVelderEffectFieldGenerator(rEffectSetDataList* list, f32 cullingDist,
                                                         u32 cullingFlag, const ZeVector3* pos,
                                                         const ZeVector3* dir, s32 groupNo, s32 materialNo,
                                                         const char* soundName, u32 soundId)
    : uVelderEffectGenerator(list, pos, dir, nullptr, 0, 0, groupNo, materialNo, 0), mpSoundName(soundName),
      mSoundId(soundId), mCullingDist(cullingDist), mCullingFlag(cullingFlag) {}

void uVelderEffectFieldGenerator::registerProperties(ZePropertyList& list) {
    list.add(ZeProperty("mCullingDist", ZeProperty::TypeF32, 0, this, &mCullingDist));
    uVelderEffectGenerator::registerProperties(list);
}

u16 uVelderEffectFieldGenerator::getSpawnAllValue(const rEffectSetDataList& list) {
    const ZeByteSpan data = list.getData();
    const size_t at = size_t(list.getRootParam()) + kSpawnAllOffset;
    // A root offset of 0 counts as no header. Both bytes have to lie inside the data: with the
    // header at 64 the value sits at 100, so at least 102 bytes are needed.
    if (!list.getRootParam() || at + sizeof(u16) > data.size())
        return 0;
    u16 value;
    // Copied bytewise because the offset comes from data and need not be aligned for a u16.
    std::memcpy(&value, data.data() + at, sizeof(value));
    return value;
}

// Makes one field unit at `pos`, seeded by its serial number, unless the generator culls it: too far from
// viewport 0's camera, or on stage 0x204 with the weather off. A generator that culls its own children
// hands them no culling distance; one that makes every child leaves the culling to them.
uEffectEdit* uVelderEffectFieldGenerator::createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord*,
                                                      u32 serial) {
    if (!mpSetDataList)
        return nullptr;
    f32 cullingDist = mCullingDist;
    if (getSpawnAllValue(*mpSetDataList) == 0) {
        const uCamera* camera = sCamera::spInstance ? sCamera::spInstance->getCamera(0) : nullptr;
        // With a distance of 0 or less, or without a camera, the distance test is skipped and the
        // child can still be made.
        if (cullingDist > 0.0f && camera) {
            ZeVector3 d = pos - camera->mCameraPos;
            if (mCullingFlag & uVelderEffectField::CullingHorizontal)
                d.y = 0.0f;
            // A child exactly at the limit is made. With limit 100 and an offset of (60, 90, 0)
            // the length is about 108 and the child is dropped; measured horizontally it is 60 and
            // the child is made.
            if (length(d) > cullingDist)
                return nullptr;
        }
        const sVelderMain* main = sVelderMain::getInstance();
        const sSceneBox* boxes = main ? main->getSceneBox() : nullptr;
        if (cMissionStage::getStageNo() == 0x204 && boxes && boxes->getWeatherType() == 0)
            return nullptr;
        // The test was made at creation, so the unit gets 0 in place of the distance.
        cullingDist = 0.0f;
    }
    const s32 seed = s32(serial & 0x7FFFFFFF);
    void* block = uVelderEffectEdit::allocUnit(sizeof(uVelderEffectField));
    if (!block)
        return nullptr;
    auto* child = mpSoundName
                      ? new (block) uVelderEffectField(mpSetDataList, mpSoundName, mSoundId, cullingDist,
                                                       mCullingFlag, &pos, dir, mGroupNo, mMaterialNo, seed)
                      : new (block) uVelderEffectField(mpSetDataList, cullingDist, mCullingFlag, &pos, dir,
                                                       mGroupNo, mMaterialNo, seed);
    // A unit whose set-up failed is destroyed here, since the caller receives only null and could
    // not free it.
    if (!child->isReady()) {
        delete child;
        return nullptr;
    }
    return child;
}
