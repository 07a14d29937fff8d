#include "uVelderEffectEdit.h"

#include "ElementParam.h"
#include "sCamera.h"
#include "sEffect.h"
#include "sSceneBox.h"
#include "sVelderMain.h"
#include "uCharacter.h"

#include <algorithm>

ZE_CLASS_DEFINE(uVelderEffectEdit, uEffectEdit, Effect)

namespace {

/// The light kind byte of an element's data; 0 for the root mover.
u32 lightKindOf(const uEffectEdit::Element& element) {
    return element.mpParam ? element.mpParam[ElementParam::kHookNo] : 0;
}

/// The class the red and yellow tint of kind-2 elements follows; null until it is registered.
const ZeClassInfo* tintCreatureClass() {
    static const ZeClassInfo* record = ZeClassInfo::findByName("uGh01");
    return record;
}

}  // namespace

const sSceneBox* uVelderEffectEdit::sceneBoxes() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main ? main->getSceneBox() : nullptr;
}

void* uVelderEffectEdit::allocUnit(size_t size) { return zeAlloc(ZeHeapSlot::Effect, size, 16); }

void uVelderEffectEdit::freeUnit(void* block) { zeFree(block); }

uVelderEffectEdit::uVelderEffectEdit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                                     uCoord* owner, u32 jointNo, u32 synchroFlag, s32 groupNo, s32 materialNo,
                                     s32 startNo, u8 partsNo, u8 lightFlag) {
    mIsReady = setup(owner, jointNo, pos, dir, synchroFlag, list, groupNo, materialNo, startNo);
    mPartsNo = partsNo;
    mIsLight = lightFlag;
    clearTint();
    if (lightFlag)
        lookUpSceneLight();
}

uVelderEffectEdit::uVelderEffectEdit(rEffectSetData* setData, const ZeVector3* pos, const ZeVector3* dir,
                                     uCoord* owner, u32 jointNo, u32 synchroFlag, u8 lightFlag) {
    mIsReady = setupSetData(owner, jointNo, pos, dir, synchroFlag, setData);
    mIsLight = lightFlag;
    if (lightFlag)
        lookUpSceneLight();
}

void uVelderEffectEdit::clearTint() {
    mLightColor[0] = mLightColor[1] = mLightColor[2] = 0;
    mLightIntensity = 0.0f;
    mLightRate = 0.0f;
}

void uVelderEffectEdit::lookUpSceneLight() {
    const ZeVector3 at = mpModel ? mpModel->getPos() : mPos;
    // Without a scene-box system nothing is asked and the flag stays as requested.
    const sSceneBox* boxes = sceneBoxes();
    if (!boxes)
        return;
    sSceneBox::Result box;
    if (!boxes->query(box, sSceneBox::SettingEffect, at)) {
        mIsLight = 0;
        return;
    }
    mLightColor[0] = u8(box.mEffectColor >> 16);
    mLightColor[1] = u8(box.mEffectColor >> 8);
    mLightColor[2] = u8(box.mEffectColor);
    mLightIntensity = box.mEffectIntensity;
    mLightRate = box.mEffectRate;
}

ZeVector3 uVelderEffectEdit::windAt(const ZeVector3& pos) {
    sSceneBox::Result box;
    const sSceneBox* boxes = sceneBoxes();
    if (boxes && boxes->query(box, sSceneBox::SettingWind, pos))
        return box.mWindDirection * box.mWindForce;
    return sEffect::spInstance ? sEffect::spInstance->getForceVec() : ZeVector3();
}

void* uVelderEffectEdit::allocWork(u64 size) {
    return size > 0xFFFFFFFFu ? nullptr : zeAlloc(ZeHeapSlot::Effect, size_t(size), 16);
}

void uVelderEffectEdit::freeWork(void* block) { zeFree(block); }

bool uVelderEffectEdit::updatePosition() {
    // The engine asks for the parent tie only while the synchro mask is set; the game asks every time.
    if (mSynchroFlag)
        return uEffectEdit::updatePosition();
    if (!uEffectEdit::updatePosition())
        return false;
    if (!mIsModelLink || !mpModel || !mpModel->isEnable() || !isSynchroEnd())
        return true;
    if (endAction())
        return false;
    mSynchroFlag = 0;
    return true;
}

// True when the effect should end with its parent character: the parent hides, the parent's synchro bits
// no longer share one with the effect's, or the part the effect sits on has broken off.
bool uVelderEffectEdit::isSynchroEnd() {
    const uCharacter* parent = zeCast<uCharacter>(mpModel);
    if (!parent)
        return false;
    if ((parent->mStatus & uCharacter::StatusHidden) || parent->mIsHiddenStart || parent->mIsHidden) {
        mRelationEndType = 2;
        return true;
    }
    const bool partBroken =
        mPartsNo != kNoParts && mPartsNo < uCharacter::kPartsNum && parent->mIsPartsBreakEnd[mPartsNo];
    if (!mSynchroFlag)
        return partBroken;
    if (!(parent->mSynchroFlag & mSynchroFlag))
        return true;
    if (partBroken) {
        mRelationEndType = 2;
        return true;
    }
    return false;
}

uVelderEffectEdit::ParentView uVelderEffectEdit::parentView(const uCoord* parent) {
    const uCharacter* character = zeCast<uCharacter>(parent);
    if (!character || !character->isEnable())
        return ParentNone;
    if (character->mUCharFlag0 & uCharacter::Flag0Culling)
        return ParentSleep;
    const bool drawn =
        (character->mGroup != uCharacter::GroupHuman && character->mGroup != uCharacter::GroupMech) ||
        character->isTrans();
    return drawn && !character->isHidden() ? ParentShown : ParentHidden;
}

void uVelderEffectEdit::applyParentView(ParentView view) {
    if (view == ParentNone)
        return;
    setSleep(view == ParentSleep);
    if (view != ParentSleep)
        setTrans(view == ParentShown);
}

// Each frame: the tinted creatures' glow turns from yellow to red in their action 1, and the wind and the
// parent's view are taken.
void uVelderEffectEdit::fetchForce() {
    const ZeClassInfo* tinted = tintCreatureClass();
    if (tinted && mpModel && ZeClassInfo::isKindOf(mpModel, tinted)) {
        const u8 action = u8(static_cast<const uCharacter*>(mpModel)->mActNo);
        for (u32 i = 0; i < mElementNum; ++i) {
            if (lightKindOf(mpElement[i]) != LightTint)
                continue;
            mLightColor[0] = 255;
            mLightColor[1] = action == 1 ? 0 : 255;
            mLightColor[2] = 0;
        }
    }
    mForce = windAt(mPos);
    if (mIsModelLink)
        applyParentView(parentView(mpModel));
}

// Recolours a particle's vertices by the element's light kind: the tint colour, or a mix toward the scene
// or fog light by `mLightRate`; false for a kind it leaves alone.
bool uVelderEffectEdit::colorHook(u32 kind, u32* colors, u32 count, f32, const ZeVector3&) {
    switch (kind) {
    case LightKeep:
        return true;
    case LightTint:
        for (u32 i = 0; i < count; ++i) {
            colors[i] = (colors[i] & 0xFF000000u) | (u32(mLightColor[0]) << 16) | (u32(mLightColor[1]) << 8) |
                        mLightColor[2];
        }
        return true;
    case LightScene:
    case LightFog:
        if (kind == LightScene && !mIsLight)
            return true;
        for (u32 i = 0; i < count; ++i) {
            u32 color = colors[i] & 0xFF000000u;
            for (u32 c = 0; c < 3; ++c) {
                const u32 shift = 16 - 8 * c;
                const f32 channel = f32((colors[i] >> shift) & 0xFF);
                color |= u32((1.0f - mLightRate) * channel + mLightRate * f32(mLightColor[c])) << shift;
            }
            colors[i] = color;
        }
        return true;
    default:
        return false;
    }
}

// A fog-lit element takes the viewport's fog colour, scaled into a byte, and mixes half toward it.
void uVelderEffectEdit::onElement(Element& element) {
    if (lightKindOf(element) != LightFog || !sCamera::spInstance)
        return;
    const ZeVector4& fog = sCamera::spInstance->getViewport(0).mFogColor;
    const f32 m = std::max({1.0f, fog.x, fog.y, fog.z, fog.w});
    const f32 rgb[3] = {fog.x, fog.y, fog.z};
    for (u32 c = 0; c < 3; ++c)
        mLightColor[c] = u8(std::max(0.0f, rgb[c] / m * 255.0f));
    mLightIntensity = m;
    mLightRate = 0.5f;
}
