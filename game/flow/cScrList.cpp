// The stage script's list walk: stage models, static collision, effects, sounds, start point and bounds.
#include "FlowShared.h"
#include "GameShared.h"
#include "cScr.h"

#include "aVelderGame.h"
#include "cPlayer.h"
#include "rCollision.h"
#include "rEffectSetDataList.h"
#include "rModel.h"
#include "rReverb.h"
#include "rScrList.h"
#include "rSoundRequest.h"
#include "rSoundSeq.h"
#include "rSoundStreamRequest.h"
#include "rTexture.h"
#include "sAreaHit.h"
#include "sCollision.h"
#include "sResource.h"
#include "sScrEditData.h"
#include "sSeGenerator.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uModelSky.h"
#include "uScr.h"
#include "uVelderEffectEdit.h"

#include <cstdlib>

namespace {

// Compared with the whole mission stage word, not just the stage number taken from it. While the
// two are equal, a type 6 entry gives a zero start turn whatever angles it carries.
constexpr u32 kNoRotationWord = 0x1E715102;

ZeVector3 vectorOf(s32 x, s32 y, s32 z) { return {f32(x), f32(y), f32(z)}; }

// One height shared by up to four stages. Shorter rows are filled with zeros by the initialiser,
// so a stage list may leave its tail out.
struct FloorHeight {
    f32 mHeight;
    u16 mStage[4];  // 0 ends a row early
};
constexpr FloorHeight kFloorHeight[] = {
    {-23093, {0x102, 0x105, 0x106}},
    {-22066, {0x104}},
    {-2179, {0x111}},
    {-4260, {0x112, 0x113}},
    {-16282, {0x121, 0x123, 0x124, 0x820}},
    {-40592, {0x131, 0x132, 0x151}},
    {-21644, {0x141}},
    {-8000, {0x201, 0x202, 0x204, 0x205}},
    {16649, {0x211}},
    {-29246, {0x221, 0x222, 0x224}},
    {-434, {0x223}},
    {-13097, {0x401, 0x402}},
    {-20839, {0x411, 0x412, 0x413}},
    {-22946, {0x501, 0x502}},
    {-13412, {0x601, 0x602, 0x603}},
    {-15000, {0x611, 0x612, 0x880}},
    {-15049, {0x621, 0x622}},
    {-46641, {0x810}},
    {-7726, {0x830}},
    {-1500, {0x840}},
    {-4500, {0x850}},
    {-22930, {0x870}},
    {-4734, {0x890}},
    {-5094, {0x900}},
    {21495, {0x901}},
    {-8972, {0x902}},
    {-2985, {0x903}},
    {-3145, {0x904}},
    {-3600, {0x905}},
};

}  // namespace

// Linear search in table order, the first match winning. Stage 0x123, for example, stands second
// in its row and gives -16282.
f32 getStageFloorHeight(u32 stage) {
    for (const FloorHeight& row : kFloorHeight) {
        for (u16 entry : row.mStage) {
            // The zero test keeps stage 0 from matching the unused tail of a short row, which
            // would give it the height of the first such row.
            if (entry != 0 && entry == stage)
                return row.mHeight;
        }
    }
    // A stage without a row gets a floor far below the listed heights, so the lower bound built
    // from it hardly limits anything.
    return -300000.0f;
}

// Once at the script's start. Stage 0x501 can start at one of two points set by global event bits, and
// a run that does not save starts at the area's continue point; the bounds go to the area hits and the
// sound generator.
rScrList* cScr::loadScrList(const char* path) {
    const u32 stage = aVelderGame::getStageNo();
    mStartPos = {};
    mStartRot = {};
    // The lower bound lies 1000 units under the stage floor: stage 0x501 has its floor at -22946,
    // so y starts at -23946. All these defaults must be set before the entries are applied,
    // because type 5 to 8 and 10 entries overwrite them.
    mBoundsMin = {-kBoundsDefault, getStageFloorHeight(stage) - 1000.0f, -kBoundsDefault};
    mBoundsMax = {kBoundsDefault, kBoundsDefault, kBoundsDefault};
    mStageEffectWord = 0xFFFFFFFF;
    mSoundCounter = 0;
    // A list that does not load is no error: the defaults, the start point and the bounds are
    // still handed on below and null is returned. A loaded list is returned without being released
    // here.
    auto* list = flow::loadOptional<rScrList>(path);
    if (list) {
        for (u32 i = 0; i < rScrList::kEntryNum; ++i) {
            rScrList::ScrListTable entry;
            // Entries run in index order, so of two entries that set the same value, such as the
            // start point, the later one stays. Indices for which getEntry answers false are
            // skipped.
            if (list->getEntry(i, entry))
                applyEntry(entry.mType, entry.mListName.c_str(), entry.mPara1, entry.mPara2, entry.mPara3,
                           entry.mPara4);
        }
    }
    if (sVelderEffect* effects = sVelderEffect::getInstance())
        effects->setStageEffectWord(mStageEffectWord);
    sVelderMain* main = sVelderMain::getInstance();
    if (stage == 0x501 && main) {
        // These points replace the one from the list. With both bits set the second block wins, as
        // it runs last. The turns are radians here, about -135 and 156 degrees. Both bits are
        // cleared afterwards, so the choice serves one load.
        const u32 bits = main->mGlobalEventFlag[3];
        if (bits & 0x80000000) {
            mStartPos = {-12986.0f, -9721.0f, -75719.0f};
            mStartRot = {0.0f, -2.3561945f, 0.0f};
        }
        if (bits & 0x40000000) {
            mStartPos = {-29106.0f, -10587.0f, -81396.0f};
            mStartRot = {0.0f, 2.7227137f, 0.0f};
        }
        main->clearGlobalEvent3Flag(0xC0000000);
    }
    // Runs after the event-bit points, so the continue point has the last word on where the player
    // starts.
    if (main && (main->mSystemFlag & sVelderMain::SystemNoSave)) {
        if (const sAreaHit* areaHits = sAreaHit::spInstance)
            areaHits->getContinuePoint(mStartPos, mStartRot);
        main->setMissionEventFlag(0x04000000 | 0x01000000, 0);
        main->setMissionEventFlag(0x80000000, 7);
    }
    // Has to follow the list, the event bits and the continue point, since each of them may still
    // change the two values.
    cPlayer::setStartPos(mStartPos, mStartRot, 0);
    if (sAreaHit* areaHits = sAreaHit::spInstance)
        areaHits->setBox(mBoundsMin, mBoundsMax);
    if (sSeGenerator* generator =
            sVelderSound::spInstance ? sVelderSound::spInstance->getGenerator() : nullptr)
        generator->setBounds(mBoundsMin, mBoundsMax);
    return list;
}

// Entry types: 1 a stage or sky model (para2 its transparency and light), 2 a collision, 3 an effect
// list, 4 a stage effect, 5 and 6 the start point and turn (degrees), 7 and 8 the bounds, 9 a sound, 10
// the stage effect word, 11 the stage texture.
void cScr::applyEntry(u32 type, const char* name, s32 para1, s32 para2, s32 para3, s32 para4) {
    switch (type) {
    case 1: {
        uModel* model = nullptr;
        // `para3` picks the class: 0 a stage model, 1 a sky, and another value makes no model and
        // ends the entry. The mode and light group set by the creators are the base that `para2`
        // changes below.
        if (para3 == 0)
            model = createScrModel(u32(para1), name);
        else if (para3 == 1)
            model = createSkyModel(u32(para1), name);
        if (!model)
            break;
        if (para2 == 1 || para2 == 2) {
            // Adds to the creator's values instead of replacing them: mode 0x15 becomes 0x17, and
            // for `para2` 2 a stage model's light group 0x1E01 becomes 0x1E41.
            model->setTransMode(u8(model->getTransMode() | 2));
            if (para2 == 2)
                model->mLightGroup |= 0x40;
        } else if (para2 == 3 || para2 == 4) {
            model->setTransMode(u8(model->getTransMode() | 4));
            model->mLightGroup = 0;
            // Only a sky has the two base maps, so a stage model with `para2` 3 or 4 gets null
            // from the cast and loads no texture. One texture fills both maps, then the reference
            // from the load is released.
            auto* sky = zeCast<uModelSky>(model);
            rTexture* map = sky ? flow::loadOptional<rTexture>(para2 == 3 ? "scr\\stage2\\s204\\s204sky_IM"
                                                                          : "scr\\stage2\\s204\\s205sky_IM")
                                : nullptr;
            if (map) {
                sky->setBaseMap0(map);
                sky->setBaseMap1(map);
                map->release();
            }
        }
        break;
    }
    case 2:
        // Values of `para2` other than 1 and 2 all become collision type 3.
        addCollision(u32(para1), name, para2 == 1 ? 1 : para2 == 2 ? 2 : 3);
        break;
    case 3: {
        sVelderEffect* effects = sVelderEffect::getInstance();
        auto* effectList = effects ? flow::loadOptional<rEffectSetDataList>(name) : nullptr;
        if (!effectList)
            break;
        // The unit goes to the effect line when there is a unit system. Otherwise nobody would own
        // it, so it is deleted here. The list's own reference is released in both cases.
        cUnit* unit = effects->createEditFromList(effectList, nullptr, 0, nullptr, nullptr, 0, -1, -1, 0, 0);
        if (unit && sUnit::spInstance)
            sUnit::spInstance->addUnit(kEffectLine, unit);
        else
            delete unit;
        effectList->release();
        break;
    }
    case 4:
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestStageEffect({name, f32(para1), para2, u32(para3)});
        break;
    case 5:
        mStartPos = vectorOf(para1, para2, para3);
        break;
    case 6:
        // Script angles are whole degrees while the start turn is kept in radians, so a `para2` of
        // 90 becomes about 1.5708.
        mStartRot = aVelderGame::mMissionStageNo == kNoRotationWord
                        ? ZeVector3()
                        : ZeVector3{f32(para1) * kDegree, f32(para2) * kDegree, f32(para3) * kDegree};
        break;
    case 7:
        mBoundsMin = vectorOf(para1, para2, para3);
        break;
    case 8:
        mBoundsMax = vectorOf(para1, para2, para3);
        break;
    case 9:
        applySound(name, para1, para2);
        // Counts each sound entry, even one that loaded nothing or only set a curve, so a slot
        // index is the entry's position among the list's sound entries. Skipping failures would
        // shift the slots after them.
        ++mSoundCounter;
        break;
    case 10:
        // Packs four bytes as para4, para1, para2, para3 from the top: 1, 2, 3, 4 give 0x04010203.
        // The masks stop a negative value from spilling into higher bytes; `para4` needs none, as
        // the shift drops its upper bits.
        mStageEffectWord =
            u32(para4) << 24 | (u32(para1) & 0xFF) << 16 | (u32(para2) & 0xFF) << 8 | (u32(para3) & 0xFF);
        break;
    case 11:
        // The texture held so far is given up before the member is overwritten, so a second type
        // 11 entry replaces the first.
        cResource::replaceRef(mpStageTexture);
        mpStageTexture = flow::loadOptional<rTexture>(name);
        break;
    default:
        break;
    }
}

// Sound entries by `para1`: 0 a sound-effect bank, 1 and 2 the effect tables (a table that does not load
// keeps `para2`), 3 to 5 the three ambient curves, 8 a reverb, 9 a sequence, 10 the stage's music.
void cScr::applySound(const char* name, s32 para1, s32 para2) {
    sVelderSound* sound = sVelderSound::spInstance;
    // The slot is looked up before the kind is known, so even the ambient kinds, which store
    // nothing in it, do nothing when the counter has no slot.
    uintptr_t* slot = getSoundSlot(mSoundCounter);
    if (!sound || !slot)
        return;
    cResource* loaded = nullptr;
    switch (para1) {
    case 0: {
        rSoundRequest* request = nullptr;
        sound->loadSe(name, &request);
        loaded = request;
        break;
    }
    case 1:
    case 2:
        // The cast through u32 keeps the number at 32 bits when it is widened: on a 64-bit target
        // -1 is stored as 0xFFFFFFFF. The table load gets the slot itself to write to, so the
        // number is put back if the load fails.
        setSoundParam(mSoundCounter, uintptr_t(u32(para2)));
        if (para1 == 1 ? sound->loadSeTable1(name, slot) : sound->loadSeTable0(name, slot))
            mIsSlotResource[mSoundCounter] = true;
        else
            *slot = uintptr_t(u32(para2));
        return;
    case 3:
    case 4:
    case 5:
        // Here the name is a decimal number and not a path: `para1` 4 with "7" sets the second
        // curve to 7, and text without a number gives 0. All three curves are sent again each
        // time, with the other two as they stand.
        mAmbient[para1 - 3] = s32(std::strtol(name, nullptr, 10));
        sound->selectCurveSet(mAmbient[0], mAmbient[1], mAmbient[2]);
        return;
    case 8: {
        rReverb* reverb = nullptr;
        sound->loadReverb(name, &reverb, para2);
        loaded = reverb;
        break;
    }
    case 9: {
        rSoundSeq* sequence = nullptr;
        sound->loadSeq(name, &sequence);
        loaded = sequence;
        break;
    }
    case 10: {
        rSoundStreamRequest* stream = nullptr;
        sound->loadBgm(name, &stream);
        loaded = stream;
        break;
    }
    default:
        return;
    }
    setSoundParam(mSoundCounter, reinterpret_cast<uintptr_t>(loaded));
    // Tells a slot that holds a resource pointer from one that holds a plain number or null. It
    // must change together with the slot.
    mIsSlotResource[mSoundCounter] = loaded != nullptr;
}

// The model file is loaded first, so a missing file creates no unit. `record` chooses the class,
// which must derive from uModel. On success the unit is placed at the origin without rotation,
// joins the model line and is entered in the edit data under `slot`.
uModel* cScr::createModel(const ZeClassInfo& record, u32 slot, const char* path) {
    auto* model = flow::loadOptional<rModel>(path);
    if (!model)
        return nullptr;
    auto* unit = static_cast<uModel*>(ZeClassInfo::dynamicCast(record.create(), &uModel::sClassRecord));
    if (!unit) {
        model->release();
        return nullptr;
    }
    unit->setModel(model);
    model->release();
    unit->setPos({});
    unit->setAngle({});
    if (sUnit* units = sUnit::spInstance)
        units->addUnit(kModelLine, unit);
    if (sScrEditData* editData = sScrEditData::spInstance)
        editData->setEditData(slot, unit);
    return unit;
}

uModel* cScr::createScrModel(u32 slot, const char* path) {
    uModel* unit = createModel(uScr::sClassRecord, slot, path);
    if (unit) {
        unit->setTransMode(0x15);
        unit->mLightGroup = 0x1E01;
        unit->setRno(1);
    }
    return unit;
}

uModel* cScr::createSkyModel(u32 slot, const char* path) {
    uModel* unit = createModel(uModelSky::sClassRecord, slot, path);
    if (unit) {
        unit->setTransMode(0x15);
        unit->mLightGroup = 1;
    }
    return unit;
}

// Returns null when the collision system, the file or the new list is missing. The load's
// reference is released on both paths below, so a caller gets a plain pointer and must not release
// it.
rCollision* cScr::addCollision(u32 slot, const char* path, u32 type) {
    sCollision* collision = sCollision::spInstance;
    auto* resource = collision ? flow::loadOptional<rCollision>(path) : nullptr;
    if (!resource)
        return nullptr;
    // The list is added first and then switched on explicitly. Only a resource that got a list
    // reaches the edit data.
    sCollision::List* list = collision->addList(resource, type, false);
    if (list)
        collision->setListActive(list, true);
    resource->release();
    if (!list)
        return nullptr;
    if (sScrEditData* editData = sScrEditData::spInstance)
        editData->setEditCollision(slot, resource);
    return resource;
}
