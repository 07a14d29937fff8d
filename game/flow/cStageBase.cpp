/*
 * Builds a stage from its number, runs it each frame and takes it down again. init turns chapter
 * and stage number into file names, loads the timelines and object sets, spawns the starting
 * objects and creates the script last. Most files are named after the stage with its last digit
 * cleared, so sub-stages share them, while the script belongs to one sub-stage and can be
 * exchanged alone. move then steps what init made, and release undoes it in an order that lets
 * users go before the data they use. The timeline slots have fixed roles: 0 and 1 react to a
 * resume, 2 and 3 follow the filter.
 */
#include "cStageBase.h"
#include "FlowShared.h"

#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cGameAreas.h"
#include "cObjSetControl.h"
#include "cObjSetRecord.h"
#include "cPlayer.h"
#include "cScr.h"
#include "rAreaSetLayout.h"
#include "rObjSet.h"
#include "rScheduler.h"
#include "rScrList.h"
#include "sAreaSet.h"
#include "sCamera.h"
#include "sCollision.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sResource.h"
#include "sShader.h"
#include "sUnit.h"
#include "sVelderHavok.h"
#include "sVelderMain.h"
#include "sVelderUnit.h"
#include "uCtrlPlayer.h"
#include "uScheduler.h"

#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE_ALIGNED(cStageBase, ZeObject, Area, 16)

namespace {

constexpr f32 kSlopeDegree = 30.0f;
constexpr f32 kWallDegree = 55.0f;
constexpr u32 kKillLineEnd = 25;

/// The rule item: the egg of weapon class group 4, id 100.
constexpr rObjSet::Record makeRuleItem() {
    // The braces zero the remaining fields. Position, angle and team are filled in on a copy by
    // placeRuleObject.
    rObjSet::Record record{};
    record.mId = s32(cObjSetRecord::FamilyWeapon);
    record.mCharEnable = 1;
    record.mCharGroup = 4;
    record.mCharId = 100;
    return record;
}
/// The rule post: no stage-object class is named for it yet, so its state word keeps it from spawning.
constexpr rObjSet::Record makeRulePost() {
    rObjSet::Record record{};
    record.mId = -1;
    record.mCharEnable = 1;
    return record;
}
constexpr rObjSet::Record kRuleItem = makeRuleItem();
constexpr rObjSet::Record kRulePost = makeRulePost();

u32 stageNo() { return aVelderGame::getStageNo(); }

/// Trial battle outside the online chapter.
bool isTrialNames() { return cGameAreas::isTrialBattle() && flow::chapterNo() != flow::kOnlineChapter; }

// Without a rule mediator the number is 0, which gives the object-set name the suffix "-00".
s32 objSetNo() {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    return rules ? rules->mSessionRule.objSetNo : 0;
}

void resetSlopeLimits() {
    if (sCollision* collision = sCollision::spInstance)
        collision->setSlopeLimits(kSlopeDegree, kWallDegree);
}

}  // namespace

// Chapter 5, stage 0x501 and folder "tool" give "tool\mission50\s501". The chapter is one hex
// digit and the stage three, higher bits being masked off. A name that does not fit in `size` is
// cut but still terminated.
void formatStageName(char* out, u32 size, const char* folder, u32 chapter, u32 stage, const char* suffix) {
    std::snprintf(out, size, "%s\\mission%x0\\s%03x%s", folder, chapter & 0xF, stage & 0xFFF, suffix);
}

bool cStageBase::hasScrList(char* path, u32 size) {
    formatStageName(path, size, "tool", flow::chapterNo(), stageNo(), "");
    sResource* resources = sResource::spInstance;
    if (!resources)
        return false;
    // First asks for a copy already in memory, which spares the file check. The lookup hands back
    // a reference, and as only its presence matters here, that is released at once.
    if (cResource* found =
            resources->getResource(&rScrList::sClassRecord, path, sResource::RequestFindOnly)) {
        found->release();
        return true;
    }
    return resources->hasFile(&rScrList::sClassRecord, path, sResource::RequestLoad);
}

cStageBase::cStageBase() { resetSlopeLimits(); }

// Inside a destructor the call resolves to this class's own release, even if a derived class
// overrides it. After an earlier explicit release the owned pointers are already null, so nothing
// is deleted twice.
cStageBase::~cStageBase() { release(); }

void cStageBase::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mEndFlag", P::TypeS16, 0, this, &mEndFlag));
    list.add(P("mStartFlag", P::TypeS16, 0, this, &mStartFlag));
    list.add(P("mpScr", P::TypeClassRef, 0, this, &mpScr));
    list.add(P("mpObjSetControl", P::TypeClassRef, 0, this, &mpObjSetControl));
    list.add(P("mpScheduler", P::TypeClassRef, P::FlagArray, this, &mpScheduler[0], kSchedulerNum));
}

bool cStageBase::isContinue() const { return aVelderGame::getChapterMark() != 0; }

// Once when the stage starts: a fresh stage (not a continue) clears its enemy, area-hit and bullet set
// marks; then the area sets, the always-running timeline (paused), the tool timelines, the object sets
// and the current sub-stage's script. Group 7 loads nothing.
bool cStageBase::init() {
    const u32 stage = stageNo();
    // The group is the digit above the low byte: stage 0x501 belongs to group 5.
    const u32 group = stage >> 8;
    if (group == 7)
        return true;
    const u32 chapter = flow::chapterNo();
    if (sShader* shaders = sShader::spInstance)
        shaders->setClearColor(0xFF000000);
    if (sCamera* cameras = sCamera::spInstance) {
        for (u32 i = 0; i < sCamera::kViewportNum; ++i)
            cameras->getViewport(i).setFog({1.0f, 1.0f, 1.0f, 1.0f}, 1000.0f, 30000.0f);
    }
    sVelderMain* main = sVelderMain::getInstance();
    // A continue skips this block and keeps the marks the banks already hold. The system lock
    // covers the whole loop, so the three sets are cleared together.
    if (main && !isContinue()) {
        cSystemLock guard(*main);
        for (u32 i = 0; i < sVelderMain::kSetBankNum; ++i) {
            main->mEnemySetFlag[i] = 0;
            main->mAreaHitFlag[i] = 0;
            main->mBulletSetFlag[i] = 0;
        }
    }
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.resetStageData();

    // Clears the last digit, so 0x104 and 0x105 both use the files of 0x100. The trial suffix
    // still looks at the full number: 0x202 reads the name ending in "s200tx", its neighbours the
    // one ending in "s200t".
    const u32 groupStage = stage & 0xFF0;
    const char* trialSuffix = isTrialNames() ? (stage == 0x202 ? "tx" : "t") : "";
    char name[128];
    if (sAreaSet* areaSets = sAreaSet::spInstance; areaSets && stage < 0x800) {
        formatStageName(name, sizeof(name), "tool", chapter, groupStage, trialSuffix);
        if (auto* layout = flow::loadOptional<rAreaSetLayout>(name))
            areaSets->setLayout(layout);
    }
    if (group != 0) {
        loadScheduler(0, chapter == flow::kOnlineChapter ? "tool\\gamealwaysonline" : "tool\\gamealways");
        // makeTimeline starts its units running, so this one has to be paused after loading. The
        // slot can be null when the file is missing or has no tracks.
        if (mpScheduler[0])
            mpScheduler[0]->setPause(true);
    }
    loadToolSchedulers();
    if (sCollision* collision = sCollision::spInstance)
        collision->setDefaultMaterial("SNOW");
    // Has to come before startObjSets, which returns at once without an object set. The script is
    // created last, when the stage's objects have already been spawned.
    loadObjSet();
    if (main) {
        cSystemLock guard(*main);
        main->mFilterSetFlag = 0;
    }
    startObjSets();
    createScr(kCurrentStage);
    return true;
}

uScheduler* cStageBase::makeTimeline(const char* path) {
    if (!path || !sUnit::spInstance)
        return nullptr;
    auto* timeline = flow::loadOptional<rScheduler>(path);
    if (!timeline)
        return nullptr;
    const sDvdQueue* queue = sDvdQueue::spInstance;
    uScheduler* unit = nullptr;
    // When archives are being made, even a timeline without tracks gets a unit. The unit receives
    // the resource before the load's own reference is released at the end, which happens with or
    // without a unit.
    if ((queue && queue->mMakeArchive) || timeline->getTrackNum() > 0) {
        unit = new uScheduler;
        if (unit) {
            unit->setResource(timeline);
            unit->setPause(false);
            sUnit::spInstance->addUnit(kTimelineLine, unit);
        }
    }
    timeline->release();
    return unit;
}

// The slot is written only on success, so a failed load leaves its earlier pointer in place.
bool cStageBase::loadScheduler(u32 slot, const char* path) {
    if (slot >= kSchedulerNum)
        return false;
    uScheduler* unit = makeTimeline(path);
    if (!unit)
        return false;
    mpScheduler[slot] = unit;
    return true;
}

void cStageBase::loadToolSchedulers() {
    const u32 stage = stageNo();
    // Group 9 stages have files of their own and keep the full number, 0x904 staying 0x904. Others
    // use their group's, so 0x105 becomes 0x100.
    const u32 number = (stage >> 8) == 9 ? stage : stage & 0xFF0;
    char name[128];
    loadScheduler(1, "tool\\game");
    formatStageName(name, sizeof(name), "toolPC", flow::chapterNo(), number, "env");
    loadScheduler(2, name);
    formatStageName(name, sizeof(name), "toolPC", flow::chapterNo(), number, "envobj");
    loadScheduler(3, name);
}

void cStageBase::loadObjSet() {
    const u32 stage = stageNo();
    const u32 chapter = flow::chapterNo();
    char name[128];
    if (chapter == flow::kOnlineChapter) {
        char suffix[16];
        // Online sets are told apart by the session's set number, at least two digits wide: 3
        // gives "-03". The trial suffix does not apply in that chapter.
        std::snprintf(suffix, sizeof(suffix), "-%02d", objSetNo());
        formatStageName(name, sizeof(name), "tool", chapter, (stage >> 8) == 9 ? stage : stage & 0xFF0,
                        suffix);
    } else {
        formatStageName(name, sizeof(name), "tool", chapter, stage & 0xFF0,
                        isTrialNames() ? (stage == 0x202 ? "tx" : "t") : "");
    }
    cResource::replaceRef(mpObjSet);
    mpObjSet = flow::loadOptional<rObjSet>(name);
}

void cStageBase::startObjSets() {
    if (!mpObjSet)
        return;
    // A control from an earlier call is deleted first, so calling this again does not leave two.
    delete mpObjSetControl;
    mpObjSetControl = new cObjSetControl(mpObjSet);
    if (!mpObjSetControl)
        return;
    mpObjSetControl->spawnAdditionalSet(0, 0, 0, false);
    sVelderMain* main = sVelderMain::getInstance();
    if (main)
        main->setEnemySetFlag(0x80000000, 0);
    // Goes through all sets, 0 included, this time with the last argument true, and marks those
    // that spawned. Marks run from the top bit down, 32 to a word: set 0 is 0x80000000 in word 0,
    // set 33 is 0x40000000 in word 1.
    for (u32 set = 0; set < cObjSetControl::kSetNum; ++set) {
        if (mpObjSetControl->spawnAdditionalSet(set, 0, 0, true) && main)
            main->setEnemySetFlag(0x80000000u >> (set % 32), set / 32);
    }
    placeRuleObjects();
}

const rObjSet::Record* cStageBase::findStartPoint(ZeVector3& position, ZeVector3& rotation, s32 kind) const {
    position = {};
    rotation = {};
    if (!mpObjSet)
        return nullptr;
    const ZeByteSpan table = mpObjSet->getTable(0);
    // Steps by the size of a full human record but reads it as the plain record, so that part must
    // come first in the layout. The bound leaves out an incomplete record at the table's end.
    for (u32 at = 0; at + sizeof(rObjSet::HmRecord) <= table.size(); at += sizeof(rObjSet::HmRecord)) {
        const auto* record = reinterpret_cast<const rObjSet::Record*>(table.data() + at);
        if (record->mGroupNo != kind)
            continue;
        position = {record->mPosition[0], record->mPosition[1], record->mPosition[2]};
        rotation = {record->mAngle[0], record->mAngle[1], record->mAngle[2]};
        return record;
    }
    return nullptr;
}

void cStageBase::placeRuleObjects() {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!rules || !mpObjSetControl)
        return;
    // In the second battle the two teams swap markers: team 1's egg moves from 51 to 52 and its
    // post from 61 to 62, team 2's the other way. The keep rules have one egg at marker 50 with
    // team 0.
    const bool second = rules->mSessionRule.isSecondBattle != 0;
    if (rules->mSessionRule.gameRule == kRulePersonalEggKeep ||
        rules->mSessionRule.gameRule == kRuleTeamEggKeep) {
        placeRuleObject(kRuleItem, cObjSetRecord::FamilyWeapon, 50, 0);
    } else if (rules->mSessionRule.gameRule == kRuleEggCarry) {
        placeRuleObject(kRuleItem, cObjSetRecord::FamilyWeapon, second ? 52 : 51, 1);
        placeRuleObject(kRuleItem, cObjSetRecord::FamilyWeapon, second ? 51 : 52, 2);
        placeRuleObject(kRulePost, cObjSetRecord::FamilyObject, second ? 62 : 61, 1);
        placeRuleObject(kRulePost, cObjSetRecord::FamilyObject, second ? 61 : 62, 2);
    }
}

void cStageBase::placeRuleObject(const rObjSet::Record& templ, u32 family, s32 kind, u32 team) {
    // Works on a copy, because the templates are constants used for both teams. If the stage lacks
    // the marker, findStartPoint leaves zeros, and the object is placed at the origin. The
    // finished bytes are parsed like a record from a file, and spawned only if that succeeds.
    rObjSet::Record entry = templ;
    ZeVector3 position, rotation;
    findStartPoint(position, rotation, kind);
    const f32 at[2][3] = {{position.x, position.y, position.z}, {rotation.x, rotation.y, rotation.z}};
    std::memcpy(entry.mPosition, at[0], sizeof(entry.mPosition));
    std::memcpy(entry.mAngle, at[1], sizeof(entry.mAngle));
    entry.mUserData[0] = team;
    cObjSetRecord record;
    if (record.read(ZeByteSpan(&entry, sizeof(entry)), family))
        mpObjSetControl->spawnRecord(family, record);
}

// Each frame: the script, the object sets and the filter; with word bit 0x80000 only the script runs.
// A resume lets the first two timelines move again.
bool cStageBase::move() {
    // Timelines that are no longer enabled are forgotten first, so neither the resume nor the
    // filter step below touches them.
    for (uScheduler*& timeline : mpScheduler) {
        if (timeline && !timeline->isEnable())
            timeline = nullptr;
    }
    // Returns before the resume flag is read, so a resume asked for in this state waits for the
    // next full frame.
    if (aVelderGame::mMissionStageNo & 0x80000) {
        if (mpScr)
            mpScr->move();
        return true;
    }
    if (mIsResume == 1) {
        for (u32 i = 0; i < 2; ++i) {
            if (mpScheduler[i])
                mpScheduler[i]->setMove(true);
        }
    }
    mIsResume = 0;
    if (mpScr)
        mpScr->move();
    if (mpObjSetControl)
        mpObjSetControl->move();
    stepFilter();
    return true;
}

void cStageBase::stepFilter() {
    // With the filter going from 0 to 2 the target is frame 120: a timeline at 100 goes to 101,
    // one at 130 to 129. With both values 2 it jumps straight to 120. A timeline already on target
    // is not set again.
    const s32 target = mFilterTo * 60;
    for (u32 slot = 2; slot < kSchedulerNum; ++slot) {
        uScheduler* timeline = mpScheduler[slot];
        if (!timeline)
            continue;
        const s32 current = s32(timeline->getFrame());
        s32 frame = current;
        if (mFilterFrom == mFilterTo)
            frame = target;
        else if (current != target)
            frame = current < target ? current + 1 : current - 1;
        if (frame != current && timeline->getResource())
            timeline->setFrame(u32(frame));
    }
}

cScr* cStageBase::createScr(u32 stageNo) {
    // The current-stage marker is tested before masking, which would otherwise turn 0xFFFF into
    // stage 0xFFF. The number then picks the class by name: 0x501 looks up "cScr501".
    const u32 number = stageNo == kCurrentStage ? aVelderGame::getStageNo() : stageNo & 0xFFF;
    char name[16];
    std::snprintf(name, sizeof(name), "cScr%03X", number);
    // Only the pointer is cleared here. A script still alive has to be deleted beforehand, as
    // changeScr does.
    mpScr = nullptr;
    const ZeClassInfo* record = ZeClassInfo::findByName(name);
    ZeObject* object = record ? record->create() : nullptr;
    mpScr = static_cast<cScr*>(ZeClassInfo::dynamicCast(object, &cScr::sClassRecord));
    // Covers both an unknown class name and an object that is not a script. The latter is deleted
    // through its base pointer, since the cast result is null.
    if (!mpScr) {
        delete object;
        return nullptr;
    }
    mpScr->init();
    return mpScr;
}

cScr* cStageBase::changeScr(u32 stageNo) {
    delete mpScr;
    mpScr = nullptr;
    return createScr(stageNo);
}

// At the stage's end: the local player's equipment is kept for the next stage, then the timelines, the
// script, the object sets, the players' units, the unit lines and the physics world go.
bool cStageBase::release() {
    // Must come first: the equipment is read from the player's control unit, and the steps below
    // release the players and kill the unit lines.
    if (cPlayer* local = cPlayer::getLocal())
        local->mInfo.storeEquipment(local->getCtrlPl());
    for (uScheduler*& timeline : mpScheduler) {
        if (timeline && timeline->isEnable())
            timeline->kill();
        timeline = nullptr;
    }
    delete mpScr;
    mpScr = nullptr;
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.resetStageData();
    // The control was built on the object set, so it goes before the reference to that set is
    // given up.
    delete mpObjSetControl;
    mpObjSetControl = nullptr;
    cResource::replaceRef(mpObjSet);
    if (sAreaSet* areaSets = sAreaSet::spInstance)
        areaSets->cleanup();
    cPlayer::releaseAll();
    if (auto* units = zeCast<sVelderUnit>(sUnit::spInstance)) {
        // The pause is lifted before the lines are emptied. Physics is cleaned up last, after the
        // units have been told to go.
        units->setPauseLines(false);
        for (u32 line = 0; line < kKillLineEnd; ++line)
            units->killLine(line);
    }
    if (auto* physics = zeCast<sVelderHavok>(sHavok::spInstance))
        physics->cleanup();
    return true;
}
