/*
 * Loads what a stage needs by building file names from the chapter and stage numbers, keeps it
 * running each frame, and takes it down again in the destructor. init hands layouts to the shared
 * managers and fills the timeline slots, move drops pointers to units that have died, and the
 * destructor empties those same managers. The water queries all rest on mHasWater and
 * getWaterHeight, whose source differs between online and offline play. Numbered stage scripts
 * derive from this class and run their own setup after init, because init resets the water flag
 * and the slope limits.
 */
#include "cScr.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "NetSpawnPos.h"
#include "ZeCollide.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "aVelderGame.h"
#include "cGameAreas.h"
#include "cStageBase.h"
#include "rAreaHitLayout.h"
#include "rLinkData.h"
#include "rRouteNode.h"
#include "rSceneBoxLayout.h"
#include "rScrList.h"
#include "rSoundSeg.h"
#include "rTexture.h"
#include "sAreaHit.h"
#include "sCollision.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sPathFind.h"
#include "sPrim.h"
#include "sResource.h"
#include "sSceneBox.h"
#include "sScrEditData.h"
#include "sSeGenerator.h"
#include "sUnit.h"
#include "sVelderHavok.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uFlatWater.h"
#include "uModelSky.h"
#include "uScheduler.h"
#include "uScr.h"
#include "uVelderEffectGenerator.h"
#include "uVelderEffectUnits.h"

#include <cstdio>

ZE_CLASS_DEFINE(cScr, ZeObject, Area)

namespace {

constexpr u32 kStatusScriptLock = 0x20000;
constexpr u32 kRouteNum = 3;

}  // namespace

cScr::cScr() {
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearStatusFlag(kStatusScriptLock);
}

// The stage's models, effect fields and timelines are killed and the stage's collision, area hits, scene
// boxes, script edit data and stage physics are emptied.
cScr::~cScr() {
    if (isLive(mpInfiniteLight))
        mpInfiniteLight->kill();
    mpInfiniteLight = nullptr;
    // By reference, so each slot is nulled after its unit is killed.
    for (uScheduler*& timeline : mpScheduler) {
        if (isLive(timeline))
            timeline->kill();
        timeline = nullptr;
    }
    if (const sUnit* units = sUnit::spInstance) {
        for (cUnit* unit = units->getLine(kModelLine).getTop(); unit; unit = unit->getNext()) {
            if (isLive(unit) && (zeCast<uScr>(unit) || zeCast<uModelSky>(unit)))
                unit->kill();
        }
        for (u32 line = kEffectLine; line <= kEffectLineEnd; ++line) {
            for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
                if (isLive(unit) && (zeCast<uVelderEffectFieldGenerator>(unit) ||
                                     zeCast<uVelderEffectField>(unit) || zeCast<uVelderEffectWeather>(unit)))
                    unit->kill();
            }
        }
    }
    if (sCollision* collision = sCollision::spInstance)
        collision->clearLists();
    if (sAreaHit* areaHits = sAreaHit::spInstance)
        areaHits->reset();
    // The scene boxes are reached through the main system, so without it there is nothing to
    // reset.
    const sVelderMain* main = sVelderMain::getInstance();
    if (sSceneBox* sceneBoxes = main ? main->getSceneBox() : nullptr)
        sceneBoxes->reset();
    if (sScrEditData* editData = sScrEditData::spInstance)
        editData->cleanup();
    if (auto* physics = zeCast<sVelderHavok>(sHavok::spInstance))
        physics->clearStageCollision();
    if (sVelderSound* sound = sVelderSound::spInstance) {
        // Playback stops and the sound system is cleaned up before the slots give back the sound
        // resources they hold.
        sound->stopBgm(2, 0, 30, 1);
        sound->cleanup();
        if (sSeGenerator* generator = sound->getGenerator())
            generator->cleanup();
        for (u32 i = 0; i < kSoundSlotNum; ++i) {
            // A slot is a resource pointer only where mIsSlotResource is set; elsewhere it is a
            // plain number that must not be cast and released.
            if (mIsSlotResource[i])
                sound->releaseResource(reinterpret_cast<cResource*>(mSoundSlot[i]));
        }
    } else {
        // Without a sound system the references are still owned here, so they are released
        // directly.
        for (u32 i = 0; i < kSoundSlotNum; ++i) {
            if (mIsSlotResource[i])
                reinterpret_cast<cResource*>(mSoundSlot[i])->release();
        }
    }
    // Undoes loadRoutes: its meshes and its route tables.
    if (sPathFind* paths = sPathFind::spInstance) {
        paths->clearPathMeshes();
        paths->releaseRouteTables();
    }
    cResource::replaceRef(mpStageTexture);
}

void cScr::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mpInfiniteLight", P::TypeClassRef, 0, this, &mpInfiniteLight));
    list.add(P("mpScheduler", P::TypeClassRef, P::FlagArray, this, &mpScheduler[0], kSchedulerNum));
}

// Once when the sub-stage starts: its music, then the files named by chapter and stage in turn: area hits
// (a trial battle has its own), scene boxes, sound segments, stage physics, the object timeline (paused),
// the script timelines, the script list and the routes.
bool cScr::init() {
    const u32 word = aVelderGame::mMissionStageNo;
    const u32 stage = aVelderGame::getStageNo();
    // Bits 20 to 23 hold the chapter: a word of 0x02300130 gives chapter 3, and bits 24 to 29,
    // used for the music below, give 2.
    const u32 chapter = (word >> 20) & 0xF;
    sVelderMain* main = sVelderMain::getInstance();
    sVelderSound* sound = sVelderSound::spInstance;
    if (sound) {
        sound->playStageBgm((word >> 24) & 0x3F, stage);
        sound->setBgmVolume(-1, 127, 0, 0);
        sound->checkBgmState();
    }
    char name[128];
    if (sAreaHit* areaHits = sAreaHit::spInstance) {
        const bool trial = cGameAreas::isTrialBattle() && chapter != flow::kOnlineChapter && stage != 0x603;
        formatStageName(name, sizeof(name), "tool", chapter, stage, trial ? "t" : "");
        // Stages from 0x800 up get no area hit layout here.
        if (stage < 0x800) {
            if (auto* layout = flow::loadOptional<rAreaHitLayout>(name))
                areaHits->setLayout(layout);
        }
    }
    if (sSceneBox* sceneBoxes = main ? main->getSceneBox() : nullptr) {
        formatStageName(name, sizeof(name), "tool", chapter, stage, "");
        if (auto* layout = flow::loadOptional<rSceneBoxLayout>(name))
            sceneBoxes->setLayout(layout);
    }
    if (sound) {
        // Both numbers are printed in hex: chapter 3 and stage 0x130 give "SoundN\\seg\\m03s130".
        std::snprintf(name, sizeof(name), "SoundN\\seg\\m%02xs%03x", chapter, stage);
        auto* segment = flow::loadOptional<rSoundSeg>(name);
        // With a generator the segment is handed over; without one the reference just taken has to
        // be released here.
        if (sSeGenerator* generator = sound->getGenerator(); segment && generator)
            generator->setLayout(segment);
        else if (segment)
            segment->release();
    }
    if (auto* physics = zeCast<sVelderHavok>(sHavok::spInstance))
        physics->loadStageCollision(-1);

    formatStageName(name, sizeof(name), "toolPC", chapter, stage, "obj");
    if (loadScheduler(0, name))
        mpScheduler[0]->setPause(true);
    // An online stage takes the script timeline of the session's object set.
    if (stage >= 0x800) {
        const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        char suffix[16];
        // The set number is reduced to 0-7: 13 gives 3 and "scr-03", while 8 and 9 wrap to
        // "scr-00" and "scr-01". Without a rule mediator the set is 0.
        std::snprintf(suffix, sizeof(suffix), "scr-%02d",
                      ((rules ? rules->mSessionRule.objSetNo : 0) % 10) & 7);
        formatStageName(name, sizeof(name), "tool", chapter, stage, suffix);
    } else {
        formatStageName(name, sizeof(name), "tool", chapter, stage, "scr");
    }
    loadScheduler(1, name);
    // Timelines "scr00" to "scr09" fill slots 2 to 11, the rest of the kSchedulerNum slots. One
    // that does not exist leaves its slot null.
    for (u32 i = 0; i < 10; ++i) {
        char suffix[8];
        std::snprintf(suffix, sizeof(suffix), "scr%02u", i);
        formatStageName(name, sizeof(name), "tool", chapter, stage, suffix);
        loadScheduler(2 + i, name);
    }
    if (sPrim* prims = sPrim::spInstance)
        prims->setDepthBlend(400.0f, 450.0f, 1000.0f, 20000.0f);

    formatStageName(name, sizeof(name), "tool", chapter, stage, "");
    rScrList* list = loadScrList(name);
    if (main)
        main->setStatusFlag(kStatusScriptStart);
    // The script list stays referenced until the routes are loaded, then its one reference is
    // released.
    loadRoutes(stage);
    if (list)
        list->release();
    const u32 group = stage >> 8;
    // The online stages of groups 8 and 9 below 0x930 place the players here.
    if ((group == 8 || group == 9) && (stage & 0xFF0) < 0x930 && sNetwork::isOnlinePlay())
        placeNetPlayer(0, false);
    // Cleared last, so a stage with water has to set the flag after this init returns, as
    // cScrInit::apply does.
    mHasWater = 0;
    if (sCollision* collision = sCollision::spInstance)
        collision->setSlopeLimits(30.0f, 55.0f);
    return true;
}

// Stage 0x502 has three route meshes; every other stage below 0x800 one.
void cScr::loadRoutes(u32 stage) {
    sPathFind* paths = sPathFind::spInstance;
    if (stage >= 0x800 || !paths)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    const bool links = main && main->mIsUseLinkData;
    const u32 routeNum = stage == 0x502 ? kRouteNum : 1;
    static constexpr const char* kSuffix[kRouteNum] = {"", "_b", "_c"};
    rRouteNode* route[kRouteNum] = {};
    rLinkData* link[kRouteNum] = {};
    for (u32 i = 0; i < routeNum; ++i) {
        char name[64];
        // For stage 0x502 the names are "route_0502", "route_0502_b" and "route_0502_c"; link data
        // uses the same name with another resource type.
        std::snprintf(name, sizeof(name), "tool\\route\\route_%04x%s", stage, kSuffix[i]);
        route[i] = flow::loadOptional<rRouteNode>(name);
        if (links)
            link[i] = flow::loadOptional<rLinkData>(name);
    }
    // The first route decides: without it no mesh is built, even if the others loaded.
    if (route[0]) {
        paths->setPathMeshNum(routeNum);
        for (u32 i = 0; i < routeNum; ++i)
            paths->buildPathMesh(i, route[i]);
        if (links) {
            paths->allocRouteTables(routeNum);
            for (u32 i = 0; i < routeNum; ++i)
                paths->copyRouteTable(i, link[i]);
        }
    }
    // The references taken above are dropped on both paths, whether or not meshes were built.
    for (u32 i = 0; i < routeNum; ++i) {
        cResource::replaceRef(route[i]);
        cResource::replaceRef(link[i]);
    }
}

bool cScr::move() {
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearStatusFlag(kStatusScriptStart);
    // Units can die on their own, so dead ones are forgotten here before later code uses the
    // pointer.
    if (!isLive(mpInfiniteLight))
        mpInfiniteLight = nullptr;
    if (!isLive(mpWaterUnit))
        mpWaterUnit = nullptr;
    const bool offline = (aVelderGame::mMissionStageNo & 0x80000) == 0;
    for (uScheduler*& timeline : mpScheduler) {
        if (!isLive(timeline))
            timeline = nullptr;
        else if (offline && mIsResume == 1)
            timeline->setMove(true);
    }
    // A resume request lasts one frame; made online, it is dropped without effect.
    mIsResume = 0;
    return true;
}

bool cScr::loadScheduler(u32 slot, const char* path) {
    if (slot >= kSchedulerNum)
        return false;
    mpScheduler[slot] = cStageBase::makeTimeline(path);
    return mpScheduler[slot] != nullptr;
}

bool cScr::getWaterHeight(f32& height) {
    if (!mHasWater)
        return false;
    if (sNetwork::isOnlinePlay()) {
        // The flag can be up with no live unit, as move nulls the pointer when the unit dies; that
        // counts as no water.
        if (!mpWaterUnit)
            return false;
        height = mpWaterUnit->getWaveHeight();
        return true;
    }
    height = getScriptWaterHeight();
    return true;
}

bool cScr::isUnderWater(const ZeVector3& position) {
    f32 height = 0.0f;
    // Strict comparison: with the surface at -18000, y = -18000 is not under water but -18001 is.
    return hasWater() && getWaterHeight(height) && height > position.y;
}

bool cScr::getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) {
    f32 height = 0.0f;
    if (!hasWater() || !getWaterHeight(height))
        return false;
    // An end exactly at the surface counts as above it. Once the ends differ, the crossing of the
    // infinite line below must lie within the segment.
    if ((height > from.y) == (height > to.y))
        return false;
    ZePlane plane;
    // Three points at the same height give a horizontal plane through the surface.
    plane.setFromPoints({0.0f, height, 0.0f}, {0.0f, height, 1.0f}, {1.0f, height, 0.0f});
    ZeContact contact;
    if (!intersectLinePlane(ZeLine(from, to - from), plane, nullptr, &contact))
        return false;
    out = contact.point;
    return true;
}

void cScr::findWaterUnit() {
    mHasWater = 0;
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    for (cUnit* unit = units->getLine(kWaterLine).getTop(); unit; unit = unit->getNext()) {
        auto* water = zeCast<uFlatWater>(unit);
        // A unit of another class casts to null and is passed over. The walk does not stop at a
        // match, so the last live water unit wins.
        if (isLive(water)) {
            mpWaterUnit = water;
            mHasWater = 1;
        }
    }
}

void cScr::setSoundParam(u32 index, uintptr_t value) {
    if (index >= kSoundSlotNum)
        return;
    // The old resource's reference goes back before the slot is overwritten, and the slot is then
    // marked as a plain value so that the destructor will not release it.
    if (mIsSlotResource[index])
        reinterpret_cast<cResource*>(mSoundSlot[index])->release();
    mIsSlotResource[index] = false;
    mSoundSlot[index] = value;
}
