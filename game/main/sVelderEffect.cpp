/*
 * Limits how many effects of a category may start within a short time, sets the primitive system's
 * depth blend and reduction distance each step, and builds effect units from effect data.
 * admitEffect links a node from a category's fixed pool into its list; tickThrottle, run by
 * prepareStep, counts the nodes down and gives them back, so a slot is held for a set number of
 * steps and not for the life of a unit. Both work under the system's lock. The create and spawn
 * methods do not consult admitEffect, so the limit applies only where a caller asks first.
 */
#include "sVelderEffect.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "cEffectUnits.h"
#include "cGameNetwork.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "cPlayerControls.h"
#include "cResMan.h"
#include "rEffectSetDataList.h"
#include "sCamera.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCamera.h"
#include "uEffectGenerator.h"

ZE_CLASS_DEFINE(sVelderEffect, sEffect, Effect)
ZE_CLASS_DEFINE(sVelderEffect::LightParam, ZeObject, Effect)

namespace {

/// Per category: maximum at once, pool nodes, node life in frames, distance factor.
struct CategoryParam {
    // In each row this is below mNodeNum, so the count refuses an effect before the pool runs out
    // of nodes.
    s32 mMax;
    u32 mNodeNum;
    s32 mLife;
    f32 mDistance;
};
constexpr CategoryParam kCategoryParam[sVelderEffect::kCategoryNum] = {
    {40, 50, 30, 2500.0f},
    {4, 20, 10, 1200.0f},
    {4, 30, 3, 1000.0f},
    {3, 30, 15, 3000.0f},
};

constexpr u32 kStageFarReduction = 0x622;

// Only the far end differs between the callers: 20000 after a reset, 21000 from the next step on.
void setDepthBlend(f32 farEnd) {
    if (sPrim::spInstance)
        sPrim::spInstance->setDepthBlend(400.0f, 450.0f, 1000.0f, farEnd);
}

}  // namespace

void sVelderEffect::LightParam::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mObjColor", P::TypeVector4, 0, this, &mObjColor));
    list.addGroup(this, "Obj Light Attenuation");
    list.add(P("mObjStart", P::TypeF32, 0, this, &mObjStart));
    list.add(P("mObjEnd", P::TypeF32, 0, this, &mObjEnd));
    list.add(P("mBgColor", P::TypeVector4, 0, this, &mBgColor));
    list.addGroup(this, "Bg Light Attenuation");
    list.add(P("mBgStart", P::TypeF32, 0, this, &mBgStart));
    list.add(P("mBgEnd", P::TypeF32, 0, this, &mBgEnd));
    list.addGroup(this, "Life");
    list.add(P("mAppearFrame", P::TypeF32, 0, this, &mAppearFrame));
    list.add(P("mKeepFrame", P::TypeF32, 0, this, &mKeepFrame));
    list.add(P("mVanishFrame", P::TypeF32, 0, this, &mVanishFrame));
    list.add(P("mHoldFlag", P::TypeBool, 0, this, &mHoldFlag));
}

sVelderEffect::sVelderEffect() {
    reset();
    // Installs a static path hook. The destructor clears it only while it still points at this
    // function, so a hook set later by other code survives.
    cResMan::spEffectPath = &getFilePath;
}

sVelderEffect::~sVelderEffect() {
    if (cResMan::spEffectPath == &getFilePath)
        cResMan::spEffectPath = nullptr;
}

void sVelderEffect::registerProperties(ZePropertyList& list) {
    sEffect::registerProperties(list);
    list.add(ZeProperty("mWeatherTimer", ZeProperty::TypeU32, 0, this, &mWeatherTimer));
}

void sVelderEffect::cleanup() {
    sEffect::cleanup();
    reset();
}

// The list heads and links point into mNode, so heads and nodes are wiped together; clearing only
// the nodes would leave heads and counts that refer to free ones.
void sVelderEffect::reset() {
    setDepthBlend(20000.0f);
    if (sPrim::spInstance)
        sPrim::spInstance->setReductionDist(400);
    mWeatherTimer = 0;
    for (u32 c = 0; c < kCategoryNum; ++c) {
        mCategory[c] = Category{kCategoryParam[c].mMax, 0, nullptr, nullptr};
        for (Node& node : mNode[c])
            node = Node{};
    }
}

void sVelderEffect::prepareStep() {
    setDepthBlend(21000.0f);
    if (sPrim::spInstance) {
        const sVelderMain* main = sVelderMain::getInstance();
        f32 dist;
        // The demo flag is tested first and so wins over the stage and online play. The distance
        // is set anew each step, replacing the 400 from reset.
        if (main && (main->mSystemFlag & sVelderMain::SystemPuppetDemo))
            dist = 400.0f;
        else if (cMissionStage::getStageNo() == kStageFarReduction)
            dist = 5000.0f;
        else
            dist = cGameNetwork::isOnlinePlay() ? 1000.0f : 500.0f;
        sPrim::spInstance->setReductionDist(u32(dist));
    }
    tickThrottle();
}

void sVelderEffect::tickThrottle() {
    cSystemLock guard(*this);
    for (Category& category : mCategory) {
        for (Node* node = category.mpTop; node;) {
            // The successor is read first because a freed node is overwritten, links included.
            Node* const next = node->mpNext;
            // The count drops before the test, so a life of 3 goes 2, 1, 0 and the node is freed
            // on the third call.
            if (--node->mFrame <= 0) {
                (node->mpPrev ? node->mpPrev->mpNext : category.mpTop) = node->mpNext;
                (node->mpNext ? node->mpNext->mpPrev : category.mpEnd) = node->mpPrev;
                *node = Node{};
                --category.mNum;
            }
            node = next;
        }
    }
}

// Beyond the category's distance from the local camera (scaled by its distance factor) a category-0 effect is
// refused and the others pass uncounted. Nearer ones take a node of the category for its life frames, refused
// when the category is full.
bool sVelderEffect::admitEffect(u32 category, const ZeVector3* pos) {
    // An effect without a position, or of an unknown category, passes without taking a node; the
    // range check also guards the table lookup below.
    if (!pos || category >= kCategoryNum)
        return true;
    const CategoryParam& param = kCategoryParam[category];
    if (const cPlayer* local = cPlayer::getLocal()) {
        const uCtrlCamera* control = local->getCtrlCam();
        const uCamera* camera =
            sCamera::spInstance ? sCamera::spInstance->getCamera(local->mInfo.mViewportNo) : nullptr;
        // With a distance factor of 2, category 1 reaches 2400 units. Without a local player,
        // control or camera this test is skipped and the effect goes on to be counted.
        if (control && camera &&
            length(*pos - camera->mCameraPos) >
                cPlayerControls::getDistanceFactor(*control) * param.mDistance)
            return category != 0;
    }
    cSystemLock guard(*this);
    Category& c = mCategory[category];
    // With 40 nodes linked in category 0, the next request is refused until tickThrottle frees
    // one.
    if (c.mNum >= c.mMax)
        return false;
    for (u32 i = 0; i < param.mNodeNum; ++i) {
        Node& node = mNode[category][i];
        if (node.mIsUse)
            continue;
        node.mIsUse = 1;
        node.mPos = *pos;
        node.mFrame = param.mLife;
        // The node joins at the end of the list; in an empty list it becomes the top as well.
        node.mpPrev = c.mpEnd;
        node.mpNext = nullptr;
        (c.mpEnd ? c.mpEnd->mpNext : c.mpTop) = &node;
        c.mpEnd = &node;
        ++c.mNum;
        return true;
    }
    return false;
}

rEffectSetDataList* sVelderEffect::findList(const char* path) {
    if (!path || !sResource::spInstance)
        return nullptr;
    // The key is made from the class record as well as the path, which is what the downcast relies
    // on.
    return static_cast<rEffectSetDataList*>(
        sResource::spInstance->getResourceById(sResource::makeKey(&rEffectSetDataList::sClassRecord, path)));
}

uEffectEdit* sVelderEffect::createEditFromList(rEffectSetDataList* list, uCoord* owner, u32 jointNo,
                                               const ZeVector3* pos, const ZeVector3* dir, u32 synchroFlag,
                                               s32 groupNo, s32 materialNo, u32 lifeFrame, u8 lightFlag,
                                               s32 startNo) {
    uEffectEdit* unit = cEffectUnits::createEdit(list, pos, dir, owner, jointNo, synchroFlag, groupNo,
                                                 materialNo, startNo, cEffectUnits::kNoParts, lightFlag);
    if (unit)
        unit->setLifeFrame(lifeFrame);
    return unit;
}

uEffectEdit* sVelderEffect::createEditFromSet(rEffectSetData* setData, uCoord* owner, u32 jointNo,
                                              const ZeVector3* pos, const ZeVector3* dir, u32 synchroFlag,
                                              u8 lightFlag) {
    return cEffectUnits::createEdit(setData, pos, dir, owner, jointNo, synchroFlag, lightFlag);
}

uEffectGenerator* sVelderEffect::createGeneratorFromList(rEffectSetDataList* list, uCoord* owner, u32 jointNo,
                                                         const ZeVector3* pos, const ZeVector3* dir,
                                                         u32 synchroFlag, s32 groupNo, s32 materialNo,
                                                         u32 lifeFrame, u8 lightFlag) {
    uEffectGenerator* unit = cEffectUnits::createGenerator(list, pos, dir, owner, jointNo, synchroFlag,
                                                           groupNo, materialNo, lightFlag);
    if (unit)
        unit->setGeneratorLifeFrame(lifeFrame);
    return unit;
}

// Uses up one reference to a non-null list whether or not a unit results, so a caller that still
// needs the list must hold another. partsNo reaches only an edit unit; the generator path does not
// use it.
cUnit* sVelderEffect::spawnEffectUnit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                                      uCoord* owner, u32 jointNo, u32 synchroFlag, u32 lifeFrame, s32 groupNo,
                                      s32 materialNo, bool asGenerator, u32 line, u8 partsNo, u8 lightFlag) {
    if (!list)
        return nullptr;
    uEffectEdit* unit = nullptr;
    if (asGenerator) {
        unit = createGeneratorFromList(list, owner, jointNo, pos, dir, synchroFlag, groupNo, materialNo,
                                       lifeFrame, lightFlag);
    } else {
        unit = cEffectUnits::createEdit(list, pos, dir, owner, jointNo, synchroFlag, groupNo, materialNo, -1,
                                        partsNo, lightFlag);
        // The life is narrowed to 16 bits here, so 65535 is the largest value that arrives
        // unchanged.
        if (unit)
            unit->setLifeFrame(u16(lifeFrame));
    }
    if (unit) {
        unit->setDecreaseMode(true);
        // A unit that was not added to sUnit has no other owner, so it is deleted here and the
        // caller gets null.
        if (!sUnit::spInstance || !sUnit::spInstance->addUnit(line, unit)) {
            delete unit;
            unit = nullptr;
        }
    }
    // Comes after the creation calls because they still work from the list.
    list->release();
    return unit;
}
