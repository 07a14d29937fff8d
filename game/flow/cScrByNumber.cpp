/*
 * Gives each numbered stage its own setup and per-frame behaviour on top of cScr. Most init
 * methods call the base first and then cScrInit::apply, which looks the stage up in one table and
 * runs the steps its row asks for. The move methods watch mission flags, the player or the camera
 * and then switch stage models, collision, timelines, draw passes or sounds through the shared
 * helpers. State such as mState and mIsDone keeps one-time changes from running again, while the
 * view and model switches are worked out afresh each frame.
 */
#include "cScrByNumber.h"
#include "FlowShared.h"

#include "aVelderGame.h"
#include "cObjSetControl.h"
#include "cPlayer.h"
#include "cResource.h"
#include "rEffectSetDataList.h"
#include "rHkCollision.h"
#include "rHkMaterial.h"
#include "rModel.h"
#include "rScheduler.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sCollision.h"
#include "sDvdQueue.h"
#include "sResource.h"
#include "sScrEditData.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderHavok.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uScheduler.h"
#include "uScr.h"
#include "uVelderEffectField.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

// Each class is registered with cScr as its parent. The digits in a class name are the stage
// number in hex; stage 0x223 registers itself in its own source file.
ZE_CLASS_DEFINE(cScr100, cScr, Area)
ZE_CLASS_DEFINE(cScr101, cScr, Area)
ZE_CLASS_DEFINE(cScr102, cScr, Area)
ZE_CLASS_DEFINE(cScr103, cScr, Area)
ZE_CLASS_DEFINE(cScr104, cScr, Area)
ZE_CLASS_DEFINE(cScr105, cScr, Area)
ZE_CLASS_DEFINE(cScr106, cScr, Area)
ZE_CLASS_DEFINE(cScr107, cScr, Area)
ZE_CLASS_DEFINE(cScr110, cScr, Area)
ZE_CLASS_DEFINE(cScr111, cScr, Area)
ZE_CLASS_DEFINE(cScr112, cScr, Area)
ZE_CLASS_DEFINE(cScr113, cScr, Area)
ZE_CLASS_DEFINE(cScr120, cScr, Area)
ZE_CLASS_DEFINE(cScr121, cScr, Area)
ZE_CLASS_DEFINE(cScr122, cScr, Area)
ZE_CLASS_DEFINE(cScr123, cScr, Area)
ZE_CLASS_DEFINE(cScr124, cScr, Area)
ZE_CLASS_DEFINE(cScr130, cScr, Area)
ZE_CLASS_DEFINE(cScr131, cScr, Area)
ZE_CLASS_DEFINE(cScr132, cScr, Area)
ZE_CLASS_DEFINE(cScr140, cScr, Area)
ZE_CLASS_DEFINE(cScr141, cScr, Area)
ZE_CLASS_DEFINE(cScr151, cScr, Area)
ZE_CLASS_DEFINE(cScr200, cScr, Area)
ZE_CLASS_DEFINE(cScr201, cScr, Area)
ZE_CLASS_DEFINE(cScr202, cScr, Area)
ZE_CLASS_DEFINE(cScr203, cScr, Area)
ZE_CLASS_DEFINE(cScr204, cScr, Area)
ZE_CLASS_DEFINE(cScr205, cScr, Area)
ZE_CLASS_DEFINE(cScr210, cScr, Area)
ZE_CLASS_DEFINE(cScr211, cScr, Area)
ZE_CLASS_DEFINE(cScr220, cScr, Area)
ZE_CLASS_DEFINE(cScr221, cScr, Area)
ZE_CLASS_DEFINE(cScr222, cScr, Area)
ZE_CLASS_DEFINE(cScr224, cScr, Area)
ZE_CLASS_DEFINE(cScr400, cScr, Area)
ZE_CLASS_DEFINE(cScr401, cScr, Area)
ZE_CLASS_DEFINE(cScr402, cScr, Area)
ZE_CLASS_DEFINE(cScr410, cScr, Area)
ZE_CLASS_DEFINE(cScr411, cScr, Area)
ZE_CLASS_DEFINE(cScr412, cScr, Area)
ZE_CLASS_DEFINE(cScr413, cScr, Area)
ZE_CLASS_DEFINE(cScr500, cScr, Area)
ZE_CLASS_DEFINE(cScr501, cScr, Area)
ZE_CLASS_DEFINE(cScr502, cScr, Area)
ZE_CLASS_DEFINE(cScr600, cScr, Area)
ZE_CLASS_DEFINE(cScr601, cScr, Area)
ZE_CLASS_DEFINE(cScr602, cScr, Area)
ZE_CLASS_DEFINE(cScr603, cScr, Area)
ZE_CLASS_DEFINE(cScr610, cScr, Area)
ZE_CLASS_DEFINE(cScr611, cScr, Area)
ZE_CLASS_DEFINE(cScr612, cScr, Area)
ZE_CLASS_DEFINE(cScr620, cScr, Area)
ZE_CLASS_DEFINE(cScr621, cScr, Area)
ZE_CLASS_DEFINE(cScr622, cScr, Area)
ZE_CLASS_DEFINE(cScr800, cScr, Area)
ZE_CLASS_DEFINE(cScr810, cScr, Area)
ZE_CLASS_DEFINE(cScr820, cScr, Area)
ZE_CLASS_DEFINE(cScr830, cScr, Area)
ZE_CLASS_DEFINE(cScr840, cScr, Area)
ZE_CLASS_DEFINE(cScr850, cScr, Area)
ZE_CLASS_DEFINE(cScr870, cScr, Area)
ZE_CLASS_DEFINE(cScr880, cScr, Area)
ZE_CLASS_DEFINE(cScr890, cScr, Area)
ZE_CLASS_DEFINE(cScr900, cScr, Area)
ZE_CLASS_DEFINE(cScr901, cScr, Area)
ZE_CLASS_DEFINE(cScr902, cScr, Area)
ZE_CLASS_DEFINE(cScr903, cScr, Area)
ZE_CLASS_DEFINE(cScr904, cScr, Area)
ZE_CLASS_DEFINE(cScr905, cScr, Area)
ZE_CLASS_DEFINE(cScr906, cScr, Area)
ZE_CLASS_DEFINE(cScr907, cScr, Area)
ZE_CLASS_DEFINE(cScr908, cScr, Area)
ZE_CLASS_DEFINE(cScr920, cScr, Area)
ZE_CLASS_DEFINE(cScr921, cScr, Area)
ZE_CLASS_DEFINE(cScr922, cScr, Area)
ZE_CLASS_DEFINE(cScr923, cScr, Area)

namespace {

using ScrInit = cScrInit;
// The stage scripts' rows by stage: the first sub-stage of each area adds its main model, full bounds and
// start; some add a trial battle start, the water height or the slope limits.
constexpr cScrInit kInit[] = {
    {0x100, ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart, {-1049, -12800, 876}, 0.0f, 0.0f},
    {0x102, ScrInit::kWater, {}, 0.0f, -18000.0f},
    {0x104, ScrInit::kWater, {}, 0.0f, -21000.0f},
    {0x106, ScrInit::kWater, {}, 0.0f, -18000.0f},
    {0x110, ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart, {-553, -5600, 5615}, 0.0f, 0.0f},
    {0x111, ScrInit::kTrialStart, {457, 1559, -31628}, -2.565634f, 0.0f},
    {0x113, ScrInit::kTrialStart, {20941, -758, 1553}, 1.815143f, 0.0f},
    {0x120,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {-32453, -11000, 67414},
     0.5235988f,
     0.0f},
    {0x123, ScrInit::kTrialStart, {-16506, -10826, 94088}, 0.6108652f, 0.0f},
    {0x130,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {17232, -12636, 144155},
     -2.268928f,
     0.0f},
    {0x131, ScrInit::kTrialStart, {-32171, -14553, 169145}, -0.9250245f, 0.0f},
    {0x140,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {-39910, -12339, 140761},
     2.792527f,
     0.0f},
    {0x141, ScrInit::kWater | ScrInit::kTrialStart, {-56095, -12929, 144134}, -2.897247f, -17800.0f},
    {0x200,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {2192, 147, -1888},
     -1.745329f,
     0.0f},
    {0x202, ScrInit::kTrialStart, {-1286, -255, -9955}, 0.6108652f, 0.0f},
    {0x205, ScrInit::kTrialStart, {-29868, 17254, -14408}, 1.500983f, 0.0f},
    {0x210,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {-36352, 16016, -23822},
     2.181662f,
     0.0f},
    {0x211, ScrInit::kSlope, {}, 0.0f, 0.0f},
    {0x224, ScrInit::kTrialStart, {5038, 70, -41759}, 2.111848f, 0.0f},
    {0x400,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {-1028, 50, -1201},
     -2.75762f,
     0.0f},
    {0x410,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {-16077, -9370, -39222},
     -1.570796f,
     0.0f},
    {0x412, ScrInit::kTrialStart, {-2153, -19449, -30000}, 0.6108652f, 0.0f},
    {0x500,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {-18364, -9980, -82882},
     -2.094395f,
     0.0f},
    {0x502, ScrInit::kSlope | ScrInit::kTrialStart, {-83998, -13273, -77886}, -1.047198f, 0.0f},
    {0x600,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {3008, -86, 1910},
     -2.094395f,
     0.0f},
    {0x601, ScrInit::kSlope, {}, 0.0f, 0.0f},
    {0x603, ScrInit::kTrialStart, {16355, -10739, 13259}, 0.01745329f, 0.0f},
    {0x610, ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart, {16574, -10202, 20266}, 0.0f, 0.0f},
    {0x612, ScrInit::kTrialStart, {17024, -13651, 28925}, 0.1396263f, 0.0f},
    {0x620,
     ScrInit::kMainModel | ScrInit::kFullBounds | ScrInit::kStart,
     {-612, -103, -2543},
     -2.792527f,
     0.0f},
    {0x622, ScrInit::kTrialStart, {-840, 30000, -13800}, 3.12414f, 0.0f},
};

// Half the edge of the full-bounds box, which therefore runs from -300000 to 300000 on each axis.
constexpr f32 kBoundsHalf = 300000.0f;
constexpr u32 kChapterStart130 = 3;
constexpr u32 kSwapWord = 5;
constexpr u32 kSwapMask = 0x80000000;

// Only the turn about the y axis is given, in radians: the 0.5235988 of stage 0x120 is 30 degrees.
void start(const ZeVector3& position, f32 rotY) { cPlayer::setStartPos(position, {0.0f, rotY, 0.0f}, 0); }

// Rows without a water step carry 0, and so does a stage without a row. The value matters only
// once the has-water flag is up, as cScr::getWaterHeight tests that first.
f32 waterOf(u32 stage) {
    const cScrInit* row = cScrInit::find(stage);
    return row ? row->mWaterHeight : 0.0f;
}

}  // namespace

const cScrInit* cScrInit::find(u32 stage) {
    // Each stage has at most one row, so the first match is the answer. A second row for the same
    // stage would be ignored.
    for (const cScrInit& row : kInit) {
        if (row.mStage == stage)
            return &row;
    }
    return nullptr;
}

// After the script base's start: the row's main model and its collision, the full bounds, the start
// (chapter 3 starts stage 0x130 elsewhere), the trial battle's start, the water and the slope limits.
void cScrInit::apply(cScr& script, u32 stage) {
    const cScrInit* row = find(stage);
    if (!row)
        return;
    // One path names both the model and its collision: stage 0x130 gives
    // "scr\\stage1\\s130\\s130". Both go into slot 0.
    if (row->mSteps & kMainModel) {
        char path[64];
        std::snprintf(path, sizeof(path), "scr\\stage%x\\s%03x\\s%03x", stage >> 8, stage, stage);
        script.createScrModel(0, path);
        script.addCollision(0, path, 3);
    }
    if ((row->mSteps & kFullBounds) && sAreaHit::spInstance)
        sAreaHit::spInstance->setBox({-kBoundsHalf, -kBoundsHalf, -kBoundsHalf},
                                     {kBoundsHalf, kBoundsHalf, kBoundsHalf});
    if (row->mSteps & kStart) {
        const u32 chapter = aVelderGame::getChapterNo();
        // The table has room for one start per stage, so the chapter 3 start of stage 0x130 is
        // written out here.
        if (stage == 0x130 && chapter == kChapterStart130)
            start({-16012.0f, -11511.0f, 104953.0f}, 0.0f);
        else
            start(row->mStart, row->mStartRotY);
    }
    // This shares the start fields with the step above. No row asks for both steps, so the one
    // position serves either purpose; outside a trial battle the start is left as it was.
    if ((row->mSteps & kTrialStart) && cGameAreas::isTrialBattle())
        start(row->mStart, row->mStartRotY);
    // This has to come after cScr::init, which clears the flag at its end.
    if (row->mSteps & kWater)
        script.setHasWater(true);
    // Replaces the 30 and 55 that cScr::init sets with 25 and 40, so running it before the base
    // init would lose it.
    if ((row->mSteps & kSlope) && sCollision::spInstance)
        sCollision::spInstance->setSlopeLimits(25.0f, 40.0f);
}

void showScrModel(u32 slot, bool show) {
    const sScrEditData* editData = sScrEditData::spInstance;
    // A slot number out of range, an empty slot or a unit that is no longer enabled makes the call
    // do nothing. The unit is not killed, so a later call can show it again.
    cUnit* unit = editData && slot < sScrEditData::kSlotNum ? editData->mpEditData[slot] : nullptr;
    if (unit && unit->isEnable())
        unit->setTrans(show);
}

void killScrTimeline(const char* path) {
    sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    for (cUnit* unit = units->getLine(2).getTop(); unit; unit = unit->getNext()) {
        const auto* timeline = zeCast<uScheduler>(unit);
        const rScheduler* resource = timeline ? timeline->getResource() : nullptr;
        // The unit name has to be exactly "uScheduler" as well as the cast succeeding, and the
        // resource path must match in full. The walk goes on after a match, so several timelines
        // playing the same file are all killed.
        if (timeline && timeline->isEnable() && std::strcmp(timeline->getUnitName(), "uScheduler") == 0 &&
            resource && std::strcmp(resource->getPath(), path) == 0)
            unit->kill();
    }
}

void swapScrModelA() {
    const sVelderMain* main = sVelderMain::getInstance();
    // With bit 31 of mission word 5 clear, model 0 shows and model 1 is hidden; with it set they
    // change places. Without a main system the bit counts as clear.
    const bool swapped = main && (main->mMissionEventFlag[kSwapWord] & kSwapMask);
    showScrModel(0, !swapped);
    showScrModel(1, swapped);
}

// Which of stage models 1, 2 and 4 show goes by where the local player stands: x above -21130, else y
// above 7300, else the rest.
void swapScrModelB() {
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* character = local ? local->getChar() : nullptr;
    // Without a character the models keep whatever state they had last.
    if (!character)
        return;
    const ZeVector3& position = character->getPos();
    // The x test comes first and overrides the height: x = -20000 shows only model 1 at any
    // height. At x = -25000, y = 8000 shows models 2 and 4, and y = 7000 shows 1 and 2.
    if (position.x > -21130.0f) {
        showScrModel(1, true);
        showScrModel(2, false);
        showScrModel(4, false);
    } else if (position.y > 7300.0f) {
        showScrModel(1, false);
        showScrModel(2, true);
        showScrModel(4, true);
    } else {
        showScrModel(1, true);
        showScrModel(2, true);
        showScrModel(4, false);
    }
}

// The pattern of the init methods below: base first, then the stage's row, since the row's water
// flag and slope limits would be reset by the base. The base's result is returned unchanged.
bool cScr100::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x100);
    return ok;
}

// The row has no water step, so this gives 0 and the flag stays down unless something else raises
// it.
f32 cScr100::getScriptWaterHeight() { return waterOf(0x100); }

bool cScr102::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x102);
    return ok;
}

// Gives -18000, which cScr::getWaterHeight returns in offline play; online the water unit's wave
// height is used instead.
f32 cScr102::getScriptWaterHeight() { return waterOf(0x102); }

bool cScr106::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x106);
    return ok;
}

f32 cScr106::getScriptWaterHeight() { return waterOf(0x106); }

bool cScr110::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x110);
    return ok;
}

f32 cScr110::getScriptWaterHeight() { return waterOf(0x110); }

bool cScr113::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x113);
    return ok;
}

f32 cScr113::getScriptWaterHeight() { return waterOf(0x113); }

bool cScr120::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x120);
    return ok;
}

f32 cScr120::getScriptWaterHeight() { return waterOf(0x120); }

bool cScr123::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x123);
    return ok;
}

f32 cScr123::getScriptWaterHeight() { return waterOf(0x123); }

// The start applied here depends on the chapter; see the special case in cScrInit::apply.
bool cScr130::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x130);
    return ok;
}

f32 cScr130::getScriptWaterHeight() { return waterOf(0x130); }

bool cScr140::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x140);
    return ok;
}

f32 cScr140::getScriptWaterHeight() { return waterOf(0x140); }

// The one row with both water and a trial start: the flag goes up in any mode, the start moves
// only in a trial battle.
bool cScr141::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x141);
    return ok;
}

f32 cScr141::getScriptWaterHeight() { return waterOf(0x141); }

bool cScr200::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x200);
    return ok;
}

f32 cScr200::getScriptWaterHeight() { return waterOf(0x200); }

bool cScr202::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x202);
    return ok;
}

f32 cScr202::getScriptWaterHeight() { return waterOf(0x202); }

bool cScr205::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x205);
    return ok;
}

f32 cScr205::getScriptWaterHeight() { return waterOf(0x205); }

bool cScr210::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x210);
    return ok;
}

f32 cScr210::getScriptWaterHeight() { return waterOf(0x210); }

// The row only tightens the slope limits; its zero start position is not used, as no start step is
// set.
bool cScr211::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x211);
    return ok;
}

f32 cScr211::getScriptWaterHeight() { return waterOf(0x211); }

bool cScr400::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x400);
    return ok;
}

f32 cScr400::getScriptWaterHeight() { return waterOf(0x400); }

bool cScr410::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x410);
    return ok;
}

f32 cScr410::getScriptWaterHeight() { return waterOf(0x410); }

bool cScr500::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x500);
    return ok;
}

f32 cScr500::getScriptWaterHeight() { return waterOf(0x500); }

// Takes the tighter slope limits in any mode and its own start in a trial battle. The base init
// has by then built this stage's three route meshes.
bool cScr502::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x502);
    return ok;
}

f32 cScr502::getScriptWaterHeight() { return waterOf(0x502); }

bool cScr600::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x600);
    return ok;
}

f32 cScr600::getScriptWaterHeight() { return waterOf(0x600); }

bool cScr601::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x601);
    return ok;
}

f32 cScr601::getScriptWaterHeight() { return waterOf(0x601); }

bool cScr610::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x610);
    return ok;
}

f32 cScr610::getScriptWaterHeight() { return waterOf(0x610); }

bool cScr612::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x612);
    return ok;
}

f32 cScr612::getScriptWaterHeight() { return waterOf(0x612); }

bool cScr620::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x620);
    return ok;
}

f32 cScr620::getScriptWaterHeight() { return waterOf(0x620); }

bool cScr622::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x622);
    return ok;
}

f32 cScr622::getScriptWaterHeight() { return waterOf(0x622); }

bool cScr104::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x104);
    return ok;
}

f32 cScr104::getScriptWaterHeight() { return waterOf(0x104); }

// The swap is repeated every frame, so the models follow the mission bit in both directions
// without any stored state.
bool cScr104::move() {
    const bool ok = cScr::move();
    swapScrModelA();
    return ok;
}

// Stage 0x107 has no row in the table and shares only the model swap of stage 0x104.
bool cScr107::move() {
    const bool ok = cScr::move();
    swapScrModelA();
    return ok;
}

// Follows the local player's position each frame, so walking back restores the earlier set of
// models.
bool cScr204::move() {
    const bool ok = cScr::move();
    swapScrModelB();
    return ok;
}

bool cScr111::init() {
    const bool ok = cScr::init();
    sCollision* collision = sCollision::spInstance;
    // addCollision leaves the new list active, so its lists are looked up by resource and switched
    // off at once. The collision stays registered but takes no part until something activates it.
    if (rCollision* resource = addCollision(5, "scr\\stage1\\s111\\ataris111_e3", 1); resource && collision) {
        for (u32 i = 0; i < collision->getListNum(); ++i) {
            sCollision::List& list = collision->getList(i);
            if (list.getResource() == resource)
                collision->setListActive(&list, false);
        }
    }
    cScrInit::apply(*this, 0x111);
    return ok;
}

cScr131::~cScr131() {
    // Both resources are loaded by move once the stage's mission bit is up, so either can still be
    // null here. Each non-null pointer holds one reference.
    if (mpHkCollision)
        mpHkCollision->release();
    if (mpHkMaterial)
        mpHkMaterial->release();
}

bool cScr131::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x131);
    return ok;
}

bool cScr224::init() {
    sVelderMain* main = sVelderMain::getInstance();
    // Raised before the base init, so that the bit is already up while the stage's files and
    // script list are loaded.
    if (main && cGameAreas::isTrialBattle())
        main->setMissionEventFlag(0x01000000, 0);
    const bool ok = cScr::init();
    // Arms the one-time change in move.
    mIsDone = 0;
    cScrInit::apply(*this, 0x224);
    return ok;
}

bool cScr412::init() {
    const bool ok = cScr::init();
    // Puts the steps in move back to waiting for the mission bit.
    mState = 0;
    cScrInit::apply(*this, 0x412);
    return ok;
}

bool cScr603::init() {
    const bool ok = cScr::init();
    mState = 0;
    cScrInit::apply(*this, 0x603);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setMissionEventFlag(0x40000000, 5);
    return ok;
}

namespace {

// The draw pass bits 0x10, 0x02 and 0x01 together.
constexpr u32 kPassAll = 0x13;
constexpr u32 kStageModelLine = 13;
// Height difference from the surface within which the camera counts as being at it.
constexpr f32 kSurfaceRange = 30.0f;
constexpr f32 kScrSurfaceProbe = 50000.0f;

/// The water-view groups of one script; names under "scr\stage8\" or "scr\stage9\".
struct WaterView {
    u32 mStage;
    // Models that belong above the water: passes 0x11 while the camera is above and 0x12 while it
    // is under.
    const char* mGroupA[4];
    // The mirror of group A: 0x11 while the camera is under water and 0x12 while it is above.
    const char* mGroupB[3];
    // Models that get a single pass, 0x01 from above and 0x02 from under, and both at the surface.
    // Pass 0x10 is taken from them in every case.
    const char* mGroupC[3];
};
// Names left out of a row are null pointers, which isNameIn skips. Only stage 0x906 has a group C.
constexpr WaterView kWaterView[] = {
    {0x830,
     {"scr\\stage8\\s830\\s830", "scr\\stage8\\s830\\s830_1", "scr\\stage8\\s830\\s830_2",
      "scr\\stage8\\s830\\s830_3"},
     {"scr\\stage8\\s830\\s830_4", "scr\\stage8\\s830\\s830_5", "scr\\stage8\\s830\\s830_6"},
     {}},
    {0x840, {"scr\\stage8\\s840\\s840_0"}, {"scr\\stage8\\s840\\s840_1"}, {}},
    {0x902,
     {"scr\\stage9\\s902\\s902_1", "scr\\stage9\\s902\\s902_2"},
     {"scr\\stage9\\s902\\s902_3", "scr\\stage9\\s902\\s902_4"},
     {}},
    {0x906,
     {"scr\\stage9\\s906\\s906_0"},
     {"scr\\stage9\\s906\\s906_4"},
     {"scr\\stage9\\s906\\s906_1", "scr\\stage9\\s906\\s906_2", "scr\\stage9\\s906\\s906_3"}},
};

template <size_t N>
bool isNameIn(const char* const (&names)[N], const char* name) {
    for (const char* entry : names) {
        // Short groups are padded with null, which must not reach strcmp.
        if (entry && std::strcmp(entry, name) == 0)
            return true;
    }
    return false;
}

/// The model resource name of a live stage model unit; null for other units.
const char* stageModelName(cUnit* unit) {
    auto* model = unit->isEnable() ? zeCast<uScr>(unit) : nullptr;
    const rModel* resource = model ? model->getModel() : nullptr;
    return resource ? resource->getPath() : nullptr;
}

void setPasses(cUnit& unit, u32 set, u32 clear) {
    // Bits are set first and cleared second, so a bit in both masks ends up clear; bits in neither
    // keep their value. A mode of 0x13 with set 0x12 and clear 0x01 becomes 0x12.
    unit.setTransMode(u8((unit.getTransMode() | set) & ~clear));
}

}  // namespace

bool isCameraAtWaterSurface() {
    const uCtrlCamera* camera = cPlayer::getLocalCtrlCam();
    const sAreaManager* areas = sAreaManager::getInstance();
    if (!camera || !areas)
        return false;
    ZeVector3 position, target;
    camera->getCameraPosTarget(position, target);
    ZeVector3 crossing;
    // Probes a vertical line through the camera, 50000 up and 50000 down, for the water surface.
    // If the surface lies outside that span there is no crossing and the answer is false.
    if (!areas->getWaterCrossing(crossing, position + ZeVector3(0.0f, kScrSurfaceProbe, 0.0f),
                                 position - ZeVector3(0.0f, kScrSurfaceProbe, 0.0f)))
        return false;
    // With the surface at -18000, a camera at -17980 is 20 away and counts; one exactly 30 away
    // does not.
    return std::fabs(position.y - crossing.y) < kSurfaceRange;
}

// Each frame on the online water stages: the stage models of the water's groups switch draw passes by
// whether the camera is under water, and take a set of their own while it sits at the surface.
void switchWaterView(u32 stage) {
    const WaterView* view = nullptr;
    for (const WaterView& row : kWaterView)
        view = row.mStage == stage ? &row : view;
    sUnit* units = sUnit::spInstance;
    // A stage without a row in the table leaves all models as they are.
    if (!view || !units)
        return;
    // Walks the stage model line and calls the step for each live model that has a resource, so
    // the two cases below share one traversal.
    const auto forEachModel = [units](auto step) {
        for (cUnit* unit = units->getLine(kStageModelLine).getTop(); unit; unit = unit->getNext()) {
            if (const char* name = stageModelName(unit))
                step(*unit, name);
        }
    };
    // The surface case comes first and returns early, so the effect system keeps the conditional
    // draw setting of the last frame spent clearly above or under.
    if (isCameraAtWaterSurface()) {
        forEachModel([view](cUnit& unit, const char* name) {
            if (isNameIn(view->mGroupC, name))
                setPasses(unit, 0x03, 0x10);
            else
                setPasses(unit, kPassAll, 0);
        });
        return;
    }
    const uCtrlCamera* camera = cPlayer::getLocalCtrlCam();
    const sAreaManager* areas = sAreaManager::getInstance();
    if (!camera || !areas)
        return;
    ZeVector3 position, target;
    camera->getCameraPosTarget(position, target);
    const bool under = areas->isUnderWater(position);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->setConditionalDraw(!under);
    forEachModel([view, under](cUnit& unit, const char* name) {
        // True when the model is on the camera's side of the surface: group A while the camera is
        // above, group B while it is under.
        const bool above = isNameIn(view->mGroupA, name)   ? !under
                           : isNameIn(view->mGroupB, name) ? under
                                                           : false;
        // A model on the camera's side gets 0x11 and loses 0x02; one on the far side gets 0x12 and
        // loses 0x01. Pass 0x10 is kept in both cases.
        if (isNameIn(view->mGroupA, name) || isNameIn(view->mGroupB, name))
            setPasses(unit, above ? 0x11 : 0x12, above ? 0x02 : 0x01);
        else if (isNameIn(view->mGroupC, name))
            setPasses(unit, under ? 0x02 : 0x01, under ? 0x11 : 0x12);
        else
            setPasses(unit, kPassAll, 0);
    });
}

void markStageModel(const char* path, u8& done) {
    sUnit* units = sUnit::spInstance;
    if (done || !units)
        return;
    for (cUnit* unit = units->getLine(kStageModelLine).getTop(); unit; unit = unit->getNext()) {
        const char* name = stageModelName(unit);
        if (name && std::strcmp(name, path) == 0) {
            // Only adds pass 0x10; the other bits stay.
            setPasses(*unit, 0x10, 0);
            // Set only when the model was found, so the search is repeated each frame until the
            // model exists and then stops for good. The walk still finishes, so other units with
            // the same model are marked too.
            done = 1;
        }
    }
}

// N serves both as part of the class name and, after 0x, as the stage number, so it must be the
// plain hex digits. The destructor turns conditional effect drawing back on, since the script may
// end with the camera under water.
#define HV_SCR_WATER_VIEW(N)                                                                                 \
    cScr##N::~cScr##N() {                                                                                    \
        if (sVelderEffect* effect = sVelderEffect::getInstance())                                            \
            effect->setConditionalDraw(true);                                                                \
    }                                                                                                        \
    bool cScr##N::move() {                                                                                   \
        switchWaterView(0x##N);                                                                              \
        return cScr::move();                                                                                 \
    }
// These stages need a row in kWaterView with the same number, or their move does no more than the
// base's.
HV_SCR_WATER_VIEW(830)
HV_SCR_WATER_VIEW(840)
HV_SCR_WATER_VIEW(902)
HV_SCR_WATER_VIEW(906)
#undef HV_SCR_WATER_VIEW

#define HV_SCR_MARK(N)                                                                                       \
    bool cScr##N::move() {                                                                                   \
        markStageModel("scr\\stage9\\s" #N "\\s" #N, mIsDone);                                               \
        return cScr::move();                                                                                 \
    }
HV_SCR_MARK(920)
HV_SCR_MARK(921)
HV_SCR_MARK(923)
#undef HV_SCR_MARK

namespace {

constexpr const char* kAmbientSound = "EF\\SE_9220\\SE_9220";
constexpr const char* kPointSound = "EF\\SE_9221\\SE_9221";
constexpr u32 kBenchmarkFlag = sVelderMain::SystemBenchmark;

/// The emitter points the stage data gives: the first four and the last; the others are not supplied.
struct EmitterPoint {
    // The fourth value is not read when a point is handed out.
    f32 x, y, z, w;
};
constexpr EmitterPoint kGiven[] = {
    {1403.232f, 177.69265f, -4612.7466f, 0.0f},
    {1519.232f, 177.69265f, -4992.7466f, 0.0f},
    {-1404.2789f, 177.69265f, -4613.4946f, 0.0f},
    {-1519.2958f, 177.69265f, -4995.6284f, 0.0f},
};
constexpr EmitterPoint kLast = {194.40451f, 2165.9514f, 4647.5332f, 0.0f};

}  // namespace

bool cScr922::getEmitterPoint(u32 index, ZeVector3& point) {
    // Indices 0 to 3 come from kGiven and the final index from kLast. All others give false and
    // leave the point untouched, and move then skips them.
    const EmitterPoint* given = index < std::size(kGiven)  ? &kGiven[index]
                                : index == kEmitterNum - 1 ? &kLast
                                                           : nullptr;
    if (!given)
        return false;
    point = {given->x, given->y, given->z};
    return true;
}

cScr922::~cScr922() {
    // The ambient sound was started in init and is stopped here by name.
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopSeByNameAll(kAmbientSound, 0);
}

bool cScr922::init() {
    const bool ok = cScr::init();
    mIsDone = 0;
    sVelderMain* main = sVelderMain::getInstance();
    const bool benchmark = main && (main->mSystemFlag & kBenchmarkFlag);
    for (f32& timer : mEmitterTimer)
        timer = benchmark || !main ? kEmitterPeriod : f32(f64(main->rand()) / 4294967296.0 * kEmitterPeriod);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAt(kAmbientSound, 0, this, {19.27301f, 2869.0f, -4119.0249f}, nullptr, 0);
    return ok;
}

// Each frame: the near sound emitters play their sound every `kEmitterPeriod` frames, each on its own
// phase; nothing while paused.
bool cScr922::move() {
    markStageModel("scr\\stage9\\s922\\s922", mIsDone);
    const sVelderMain* main = sVelderMain::getInstance();
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* character = local ? local->getChar() : nullptr;
    sVelderSound* sound = sVelderSound::spInstance;
    // While paused, the timers still advance on a frame that steps the game, which is when
    // getStepFrame is not 0.
    if (main && character && !(main->isPause() && main->getStepFrame() == 0)) {
        const f32 step = sVelderMain::getStepDelta();
        for (u32 i = 0; i < kEmitterNum; ++i) {
            ZeVector3 point;
            // An emitter out of range keeps its timer as it stands and goes on from there when the
            // character comes back.
            if (!getEmitterPoint(i, point) || length(point - character->getPos()) >= kEmitterRange)
                continue;
            mEmitterTimer[i] -= step;
            if (mEmitterTimer[i] <= 0.0f) {
                if (sound)
                    sound->playSeByNameAt(kPointSound, 0, this, point, nullptr, 0);
                // Restarts from a full period and drops any overshoot. This happens even without a
                // sound system, so the timer does not keep falling.
                mEmitterTimer[i] = kEmitterPeriod;
            }
        }
    }
    return cScr::move();
}

namespace {

/// The collision list of slot `slot`; null without one.
sCollision::List* collisionSlot(u32 slot) {
    const sScrEditData* editData = sScrEditData::spInstance;
    sCollision* collision = sCollision::spInstance;
    // The slot stores only the resource; the list that can be switched is then found by comparing
    // resource pointers. An empty slot, or a resource that is not registered, gives null.
    const rCollision* resource =
        editData && slot < sScrEditData::kSlotNum ? editData->mpEditCollision[slot] : nullptr;
    if (!resource || !collision)
        return nullptr;
    for (u32 i = 0; i < collision->getListNum(); ++i) {
        if (collision->getList(i).getResource() == resource)
            return &collision->getList(i);
    }
    return nullptr;
}

bool missionFlagBit(u32 word, u32 mask) {
    const sVelderMain* main = sVelderMain::getInstance();
    // Without a main system the bit reads as clear, so the events that wait for it do not start.
    return main && (main->mMissionEventFlag[word] & mask) != 0;
}

constexpr const char* kFields412[] = {"effect\\sl_SCR\\sl_s412\\s41200", "effect\\sl_SCR\\sl_s412\\s41201",
                                      "effect\\sl_SCR\\sl_s412\\s41202"};
constexpr const char* kFields603[] = {"effect\\sl_SCR\\sl_s603\\s60300"};
constexpr u32 kFieldLine = 21;

}  // namespace

bool setCollisionSlotActive(u32 slot, bool active) {
    sCollision::List* list = collisionSlot(slot);
    // A non-null list means that collisionSlot has already found the collision system, so the
    // instance can be used without another test.
    return list && sCollision::spInstance->setListActive(list, active);
}

bool isCollisionSlotActive(u32 slot) {
    const sCollision::List* list = collisionSlot(slot);
    return list && list->isActive();
}

void killEffectFields(const char* const* paths, u32 count) {
    sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    for (cUnit* unit = units->getLine(kFieldLine).getTop(); unit; unit = unit->getNext()) {
        auto* field = unit->isEnable() ? zeCast<uVelderEffectField>(unit) : nullptr;
        const rEffectSetDataList* list = field ? field->getSetDataList() : nullptr;
        for (u32 i = 0; list && i < count; ++i) {
            if (std::strcmp(list->getPath(), paths[i]) == 0) {
                unit->kill();
                // One match is enough for a unit; the outer walk goes on, so every field with a
                // listed path is killed. It reads the next unit after the kill, so it relies on
                // killed units staying linked for now.
                break;
            }
        }
    }
}

bool spawnFixedCreature() {
    cObjSetRecord record;
    record.mState = -1;  // stage data not supplied
    record.mEnabled = 1;
    return spawnControlledFromSetRecord(record);
}

// Once mission bit 0x80000000 of word 7 is up, the stage's first collision gives way to the other two and
// the physics world takes the second stage collision.
bool cScr131::move() {
    const bool ok = cScr::move();
    // Without a collision in slot 1 there is nothing to give way, so nothing is switched.
    if (!sScrEditData::spInstance || !sScrEditData::spInstance->mpEditCollision[1])
        return ok;
    if (!missionFlagBit(7, 0x80000000)) {
        // Repeated each frame until the mission bit comes up, which holds the two later collisions
        // off even if something has activated them.
        setCollisionSlotActive(2, false);
        setCollisionSlotActive(3, false);
        return ok;
    }
    // Slot 1 being active doubles as the sign that the swap is still to come. Switching it off
    // below ends the work, so the loads and the physics change are not repeated each frame.
    if (!isCollisionSlotActive(1))
        return ok;
    setCollisionSlotActive(1, false);
    setCollisionSlotActive(2, true);
    setCollisionSlotActive(3, true);
    constexpr const char* kPath = "havokdata\\havs131_2";
    // Loaded only while null, so a second pass would not take another reference that the
    // destructor does not release.
    if (!mpHkCollision)
        mpHkCollision = velderLoadOptional(&rHkCollision::sClassRecord, kPath, sResource::RequestLoad);
    if (!mpHkMaterial)
        mpHkMaterial = velderLoadOptional(&rHkMaterial::sClassRecord, kPath, sResource::RequestLoad);
    auto* havok = zeCast<sVelderHavok>(sHavok::spInstance);
    // Both resources are needed; if either is missing, the physics world keeps the collision it
    // has.
    if (havok && mpHkCollision && mpHkMaterial)
        havok->setStageCollision(static_cast<rHkCollision*>(mpHkCollision),
                                 static_cast<rHkMaterial*>(mpHkMaterial));
    return ok;
}

bool cScr224::move() {
    const sVelderMain* main = sVelderMain::getInstance();
    // Both conditions must hold in the same frame: bit 31 of mission word 7 and the demo fade-in
    // system flag. Models 1 and 3 then go, along with the script timeline, and mIsDone keeps it
    // from running again.
    if (!mIsDone && main && missionFlagBit(7, 0x80000000) &&
        (main->mSystemFlag & sVelderMain::SystemDemoFadeIn)) {
        mIsDone = 1;
        showScrModel(1, false);
        showScrModel(3, false);
        killScrTimeline("tool\\mission60\\s224scr");
    }
    return cScr::move();
}

// Once bit 30 of word 5 is up (the boss area's hit raises it and asks for the boss archive): models 0, 1
// and 5 and the effect fields go, and once the archive has loaded the fixed creature is spawned.
bool cScr412::move() {
    // One state per frame at most: with the bit seen in frame 1 and the queue idle in frame 2, the
    // creature is spawned in frame 3. State 3 has no work left.
    switch (mState) {
    case 0:
        if (missionFlagBit(5, 0x40000000)) {
            mState = 1;
            for (u32 slot : {0u, 1u, 5u})
                showScrModel(slot, false);
            killEffectFields(kFields412, u32(std::size(kFields412)));
        }
        break;
    case 1:
        // The load queue must be idle before the spawn, which depends on the archive being in
        // memory.
        if (!flow::queueBusy())
            mState = 2;
        break;
    case 2:
        spawnFixedCreature();
        // Moves on whatever the spawn returned, so it is tried once only.
        mState = 3;
        break;
    default:
        break;
    }
    // The base move runs in every state, so timelines and water pointers are kept up during the
    // wait.
    return cScr::move();
}

// As stage 0x412: the effect field goes at bit 30 of word 5, and once the archive has loaded bit 29
// goes up and the fixed creature is spawned.
bool cScr603::move() {
    switch (mState) {
    case 0:
        if (missionFlagBit(5, 0x40000000)) {
            killEffectFields(kFields603, u32(std::size(kFields603)));
            mState = 1;
        }
        break;
    case 1:
        if (!flow::queueBusy()) {
            if (sVelderMain* main = sVelderMain::getInstance())
                main->setMissionEventFlag(0x20000000, 5);
            mState = 2;
        }
        break;
    case 2:
        spawnFixedCreature();
        mState = 3;
        break;
    default:
        break;
    }
    return cScr::move();
}
