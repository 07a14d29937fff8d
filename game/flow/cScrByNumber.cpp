#include "cScrByNumber.h"

#include "aVelderGame.h"
#include "cPlayer.h"
#include "cResource.h"
#include "rScheduler.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sCollision.h"
#include "sScrEditData.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"
#include "uScheduler.h"

#include <cstdio>
#include <cstring>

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

using S = cScrInit;
constexpr cScrInit kInit[] = {
    {0x100, S::kMainModel | S::kFullBounds | S::kStart, {-1049, -12800, 876}, 0.0f, 0.0f},
    {0x102, S::kWater, {}, 0.0f, -18000.0f},
    {0x104, S::kWater, {}, 0.0f, -21000.0f},
    {0x106, S::kWater, {}, 0.0f, -18000.0f},
    {0x110, S::kMainModel | S::kFullBounds | S::kStart, {-553, -5600, 5615}, 0.0f, 0.0f},
    {0x111, S::kTrialStart, {457, 1559, -31628}, -2.565634f, 0.0f},
    {0x113, S::kTrialStart, {20941, -758, 1553}, 1.815143f, 0.0f},
    {0x120, S::kMainModel | S::kFullBounds | S::kStart, {-32453, -11000, 67414}, 0.5235988f, 0.0f},
    {0x123, S::kTrialStart, {-16506, -10826, 94088}, 0.6108652f, 0.0f},
    {0x130, S::kMainModel | S::kFullBounds | S::kStart, {17232, -12636, 144155}, -2.268928f, 0.0f},
    {0x131, S::kTrialStart, {-32171, -14553, 169145}, -0.9250245f, 0.0f},
    {0x140, S::kMainModel | S::kFullBounds | S::kStart, {-39910, -12339, 140761}, 2.792527f, 0.0f},
    {0x141, S::kWater | S::kTrialStart, {-56095, -12929, 144134}, -2.897247f, -17800.0f},
    {0x200, S::kMainModel | S::kFullBounds | S::kStart, {2192, 147, -1888}, -1.745329f, 0.0f},
    {0x202, S::kTrialStart, {-1286, -255, -9955}, 0.6108652f, 0.0f},
    {0x205, S::kTrialStart, {-29868, 17254, -14408}, 1.500983f, 0.0f},
    {0x210, S::kMainModel | S::kFullBounds | S::kStart, {-36352, 16016, -23822}, 2.181662f, 0.0f},
    {0x211, S::kSlope, {}, 0.0f, 0.0f},
    {0x224, S::kTrialStart, {5038, 70, -41759}, 2.111848f, 0.0f},
    {0x400, S::kMainModel | S::kFullBounds | S::kStart, {-1028, 50, -1201}, -2.75762f, 0.0f},
    {0x410, S::kMainModel | S::kFullBounds | S::kStart, {-16077, -9370, -39222}, -1.570796f, 0.0f},
    {0x412, S::kTrialStart, {-2153, -19449, -30000}, 0.6108652f, 0.0f},
    {0x500, S::kMainModel | S::kFullBounds | S::kStart, {-18364, -9980, -82882}, -2.094395f, 0.0f},
    {0x502, S::kSlope | S::kTrialStart, {-83998, -13273, -77886}, -1.047198f, 0.0f},
    {0x600, S::kMainModel | S::kFullBounds | S::kStart, {3008, -86, 1910}, -2.094395f, 0.0f},
    {0x601, S::kSlope, {}, 0.0f, 0.0f},
    {0x603, S::kTrialStart, {16355, -10739, 13259}, 0.01745329f, 0.0f},
    {0x610, S::kMainModel | S::kFullBounds | S::kStart, {16574, -10202, 20266}, 0.0f, 0.0f},
    {0x612, S::kTrialStart, {17024, -13651, 28925}, 0.1396263f, 0.0f},
    {0x620, S::kMainModel | S::kFullBounds | S::kStart, {-612, -103, -2543}, -2.792527f, 0.0f},
    {0x622, S::kTrialStart, {-840, 30000, -13800}, 3.12414f, 0.0f},
};

constexpr f32 kBoundsHalf = 300000.0f;
constexpr u32 kChapterStart130 = 3;
constexpr u32 kSwapWord = 5;
constexpr u32 kSwapMask = 0x80000000;

bool isTrialBattle() {
    const sAreaManager* areas = sAreaManager::getInstance();
    return areas && areas->mGameMode == 2;
}

void start(const ZeVector3& position, f32 rotY) { cPlayer::setStartPos(position, {0.0f, rotY, 0.0f}, 0); }

f32 waterOf(u32 stage) {
    const cScrInit* row = cScrInit::find(stage);
    return row ? row->mWaterHeight : 0.0f;
}

}  // namespace

const cScrInit* cScrInit::find(u32 stage) {
    for (const cScrInit& row : kInit) {
        if (row.mStage == stage)
            return &row;
    }
    return nullptr;
}

void cScrInit::apply(cScr& script, u32 stage) {
    const cScrInit* row = find(stage);
    if (!row)
        return;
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
        const u32 chapter = (aVelderGame::mMissionStageNo >> 20) & 0xF;
        if (stage == 0x130 && chapter == kChapterStart130)
            start({-16012.0f, -11511.0f, 104953.0f}, 0.0f);
        else
            start(row->mStart, row->mStartRotY);
    }
    if ((row->mSteps & kTrialStart) && isTrialBattle())
        start(row->mStart, row->mStartRotY);
    if (row->mSteps & kWater)
        script.setHasWater(true);
    if ((row->mSteps & kSlope) && sCollision::spInstance)
        sCollision::spInstance->setSlopeLimits(25.0f, 40.0f);
}

void showScrModel(u32 slot, bool show) {
    const sScrEditData* editData = sScrEditData::spInstance;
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
        if (timeline && timeline->isEnable() && std::strcmp(timeline->getUnitName(), "uScheduler") == 0 &&
            resource && std::strcmp(resource->getPath(), path) == 0)
            unit->kill();
    }
}

void swapScrModelA() {
    const sVelderMain* main = sVelderMain::getInstance();
    const bool swapped = main && (main->mMissionEventFlag[kSwapWord] & kSwapMask);
    showScrModel(0, !swapped);
    showScrModel(1, swapped);
}

void swapScrModelB() {
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* character = local ? local->getChar() : nullptr;
    if (!character)
        return;
    const ZeVector3& position = character->getPos();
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

bool cScr100::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x100);
    return ok;
}

f32 cScr100::getScriptWaterHeight() { return waterOf(0x100); }

bool cScr102::init() {
    const bool ok = cScr::init();
    cScrInit::apply(*this, 0x102);
    return ok;
}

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

bool cScr104::move() {
    const bool ok = cScr::move();
    swapScrModelA();
    return ok;
}

bool cScr107::move() {
    const bool ok = cScr::move();
    swapScrModelA();
    return ok;
}

bool cScr204::move() {
    const bool ok = cScr::move();
    swapScrModelB();
    return ok;
}

bool cScr111::init() {
    const bool ok = cScr::init();
    sCollision* collision = sCollision::spInstance;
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
    if (main && isTrialBattle())
        main->setMissionEventFlag(0x01000000, 0);
    const bool ok = cScr::init();
    mIsDone = 0;
    cScrInit::apply(*this, 0x224);
    return ok;
}

bool cScr412::init() {
    const bool ok = cScr::init();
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
