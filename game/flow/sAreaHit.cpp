#include "sAreaHit.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cEventExecute.h"
#include "cMissionBase.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderUnit.h"
#include "uCharacter.h"
#include "uRealEventCtrl.h"

#include <cstring>

ZE_CLASS_DEFINE(sAreaHit, cSystem, System)

namespace {

constexpr u32 kKindMission = 8;
constexpr u32 kKindSystem = 24;
constexpr u32 kKindStatus = 25;
constexpr u32 kKindStopMove = 26;
constexpr u32 kKindStopTrans = 27;
constexpr u32 kKindDataBox = 35;

/// The word a kind tests; null for the kinds that read clear.
const u32* testWord(const sVelderMain& main, u32 kind) {
    if (kind < kKindMission)
        return &main.mGlobalEventFlag[kind];
    if (kind < kKindMission + 8)
        return &main.mMissionEventFlag[kind - kKindMission];
    switch (kind) {
    case kKindSystem:
        return &main.mSystemFlag;
    case kKindStatus:
        return &main.mStatusFlag;
    case kKindStopMove:
        return &main.mStopMoveFlag[0];
    case kKindStopTrans:
        return &main.mStopTransFlag[0];
    default:
        return nullptr;
    }
}

constexpr u32 kStatusJumped = 0x20000;  // `mStatusFlag`: an area jump has been posted
// `mSystemFlag` bits under which no jump starts
constexpr u32 kSystemNoJump = sVelderMain::SystemPauseScreen | sVelderMain::SystemExpositionOpen;
constexpr u32 kJumpSystemBits = 0x2000000 | 0x8000 | 0x40 | 0x1000000;
constexpr u32 kJumpStatusBits =
    sVelderMain::StatusNoPda | sVelderMain::StatusNoCockpit | sVelderMain::StatusNoMessage;
constexpr u32 kPuppetNum = 12;

/// Messages of a chapter that set chapter event bits instead of being shown; n < 0 ends a row.
struct ChapterHook {
    u32 mChapter;
    u32 mMessage;
    s32 mBits[4];
};
constexpr ChapterHook kChapterHook[] = {
    {1, 50, {2, -1, -1, -1}},    {1, 60, {4, -1, -1, -1}},    {2, 99, {2, 4, -1, -1}},
    {2, 105, {6, -1, -1, -1}},   {2, 110, {10, 12, 14, 16}},  {4, 172, {0, -1, -1, -1}},
    {4, 180, {6, -1, -1, -1}},   {6, 249, {0, 2, -1, -1}},    {7, 284, {0, 2, -1, -1}},
    {7, 286, {4, 6, 8, -1}},     {7, 290, {10, -1, -1, -1}},  {9, 375, {0, -1, -1, -1}},
    {10, 403, {-1, -1, -1, -1}}, {10, 404, {-1, -1, -1, -1}}, {10, 407, {-1, -1, -1, -1}},
    {10, 420, {4, 6, -1, -1}},
};

/// Stage pairs whose preload asks for the next story step instead.
constexpr u32 kPreloadNext[][2] = {{0x221, 0x222}, {0x132, 0x151}, {0x402, 0x501}, {0x621, 0x622}};

/// The stage number while the game-main area runs, else 0.
u32 currentStage() {
    const sAreaManager* areas = sAreaManager::getInstance();
    return areas && areas->getGameArea() ? aVelderGame::getStageNo() : 0;
}

}  // namespace

sAreaHit* sAreaHit::spInstance = nullptr;

cGameAreaHits* cGameAreaHits::getInstance() { return sAreaHit::spInstance; }

sAreaHit::sAreaHit() {
    spInstance = this;
    reset();
}

void sAreaHit::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    list.addResource(this, "mpLayout", &mpLayout);
}

void sAreaHit::cleanup() {
    reset();
    mIsGroup = mIsStop = mIsFired = mIsDying = false;
}

// The listed sub-stages keep their fired marks in banks 1 to 5; every other stage in bank 0.
u32 sAreaHit::getBank(u32 stage) {
    switch (stage) {
    case 0x105:
    case 0x111:
    case 0x112:
    case 0x151:
    case 0x202:
    case 0x222:
    case 0x402:
    case 0x411:
    case 0x602:
    case 0x622:
        return 1;
    case 0x106:
    case 0x113:
    case 0x141:
    case 0x204:
    case 0x224:
    case 0x412:
    case 0x501:
    case 0x603:
        return 2;
    case 0x121:
    case 0x205:
    case 0x502:
    case 0x611:
        return 3;
    case 0x124:
    case 0x612:
        return 4;
    case 0x123:
        return 5;
    default:
        return 0;
    }
}

// Each frame: the layout's records not fired yet are tested against the local player; a record that
// fired is marked in the stage's bank and never runs again. Then the dynamic entries, which may run every
// frame. An area jump ends the tests for the frame.
void sAreaHit::move() {
    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* character = local ? local->getChar() : nullptr;
    sVelderMain* main = sVelderMain::getInstance();
    if (!mpLayout || !character || !main || character->mRno0 == uCharacter::RoutineDie)
        return;
    mIsDying = (character->mStatus & uCharacter::StatusAbyss) != 0;
    const u32 bank = getBank(currentStage());
    mPlayerPos = character->getPos();
    mPlayerRot = character->getAngle();
    mIsGroup = character->mGroup == 1;
    mIsStop = mIsFired = false;
    if (main->mSystemFlag & kSystemDisable)
        return;
    for (u32 i = 0; i < mpLayout->getInfoNum(); ++i) {
        // Records past the 32nd share the marks of the first ones.
        const u32 mask = 0x80000000u >> (i % 32);
        if (main->mAreaHitFlag[bank] & mask)
            continue;
        const Record record = *mpLayout->getInfo(i);
        if (testRecord(record, mPlayerPos, mIsGroup, true))
            run(record);
        if (mIsFired) {
            main->setAreaHitFlag(mask, bank);
            mIsFired = false;
        }
        if (mIsStop)
            return;
    }
    for (const Record* entry : mpEntry) {
        if (entry && testRecord(*entry, mPlayerPos, mIsGroup, true))
            run(*entry);
        mIsFired = false;
        if (mIsStop)
            return;
    }
}

// A record's effects in order: flags, the colour filter, the continue point, the area jump (which ends the
// record), the real-time event, the puppet movie, the message, the preload and the stage's own action. A
// player falling to its death only takes the jump, and the benchmark only the flags and the filter.
void sAreaHit::run(const Record& record) {
    sVelderMain* main = sVelderMain::getInstance();
    const u32 success = record.mSuccess;
    const bool mayJump = !(main->mStatusFlag & kStatusJumped) && (success & SuccessAreaJump);
    if (mIsDying) {
        if (mayJump) {
            areaJump(record);
            mIsStop = true;
        }
        return;
    }
    if (success & SuccessFlag)
        flagControl(record.mSuccessFlag1Ctrl, record.mSuccessFlag1Kind, record.mSuccessFlag1No);
    if (success & SuccessFilter) {
        const u32 mask = 0x80000000u >> (record.mFilterSet2 % 32);
        if (!(main->mFilterSetFlag & mask)) {
            main->mFilterSetFlag = mask;
            EventCommand command;
            command.setClassName("cEventExecChangeFilter");
            command.write<u32>(cEventExecChangeFilter::ParamFrom, record.mFilterSet1);
            command.write<u32>(cEventExecChangeFilter::ParamTo, record.mFilterSet2);
            requestEventCommand(command);
        }
    }
    if (main->mSystemFlag & sVelderMain::SystemBenchmark)
        return;
    if (success & SuccessContinue) {
        setContinuePoint(record.mContinuePos, record.mContinueAngle);
        mIsFired = true;
    }
    if (mayJump) {
        areaJump(record);
        mIsStop = true;
        return;
    }
    if (success & SuccessEvent)
        realTimeEvent(record.mEventNo);
    if ((success & SuccessPuppet) && record.mPuppetNo < kPuppetNum) {
        EventCommand command;
        command.setClassName("cEventExecPuppetDemo");
        const char* name = uRealEventCtrl::getTimelineName(record.mPuppetNo);
        std::memcpy(command.mParam, name, std::strlen(name) + 1);
        requestEventCommand(command);
    }
    if (success & SuccessMessage)
        message(record);
    if (success & SuccessPreload)
        preload(record.mStageNo);
    if (success & SuccessStage)
        stageAction();
}

// The jump waits, the unit lines paused, until the target stage's archive has loaded; then the stage
// change goes to the event executor, and `kStatusJumped` keeps any other jump from starting.
void sAreaHit::areaJump(const Record& record) {
    sVelderMain* main = sVelderMain::getInstance();
    if (main->mSystemFlag & kSystemNoJump)
        return;
    sDvdQueue* queue = sDvdQueue::spInstance;
    const s32 stage = s32(record.mAreaJumpNo);
    s32 loaded = queue ? queue->isArchiveLoaded(stage) : 1;
    if (loaded < 0) {
        queue->requestStageSetArchive(record.mAreaJumpNo, 0);
        loaded = 0;
    }
    sVelderUnit* units = main->getUnit();
    if (loaded != 1) {
        if (units)
            units->setPauseLines(true);
        main->setSystemFlag(kJumpSystemBits);
        main->setStatusFlag(kJumpStatusBits);
        return;
    }
    if (units)
        units->setPauseLines(false);
    main->clearSystemFlag(kJumpSystemBits);
    main->clearStatusFlag(kJumpStatusBits);
    main->setStatusFlag(kStatusJumped);
    EventCommand command;
    command.setClassName("cEventExecChangeStage");
    command.write<u16>(cEventExecChangeStage::ParamStage, u16(record.mAreaJumpNo));
    const ZeVector3& pos = record.mAreaJumpPos;
    const ZeVector3& rot = record.mAreaJumpAngle;
    const f32 words[6] = {pos.x, pos.y, pos.z, rot.x, rot.y, rot.z};
    for (u32 i = 0; i < 3; ++i) {
        command.write<f32>(cEventExecChangeStage::ParamPos + i * 4, words[i]);
        command.write<f32>(cEventExecChangeStage::ParamRot + i * 4, words[3 + i]);
    }
    command.write<u8>(cEventExecChangeStage::ParamMode, record.mAreaJumpSet != 0 ? 1 : 0);
    requestEventCommand(command);
}

// The event number's high byte is the kind, its low byte the entry: kind 0 takes the event table of the
// game mode, kind 1 runs each entry once (marked in the bullet-set word), higher kinds always.
void sAreaHit::realTimeEvent(u32 number) {
    const u32 index = number & 0xFF;
    const u32 kind = (number >> 8) & 0xFF;
    sVelderMain* main = sVelderMain::getInstance();
    const uRealEventCtrl::EventScript* script = nullptr;
    if (kind == 0 && index < 12) {
        if (index == 4 && sDvdQueue::spInstance)
            sDvdQueue::spInstance->releaseArchive(0x611);
        const s32 mode = cGameAreas::getGameMode();
        script = uRealEventCtrl::getEventScript(0, index,
                                                mode == cGameAreas::GameModeTrialBattle   ? 0
                                                : mode == cGameAreas::GameModeScoreAttack ? 1
                                                                                          : 2);
    } else if (kind == 1 && index < 24) {
        const u32 mask = 0x80000000u >> index;
        if (main->mBulletSetFlag[0] & mask)
            return;
        main->setBulletSetFlag(mask, 0);
        script = uRealEventCtrl::getEventScript(1, index);
    } else if (kind >= 2) {
        script = uRealEventCtrl::getEventScript(kind, index);
    }
    if (script && script->mpWords)
        uRealEventCtrl::create(*script);
}

// A message the chapter hooks sets the chapter's event bits instead of showing itself; a message record
// without an action check fires only once.
void sAreaHit::message(const Record& record) {
    const u32 chapter = aVelderGame::getChapterNo();
    const u16 number = u16(record.mMessageNo);
    bool hooked = false;
    sVelderMain* main = sVelderMain::getInstance();
    cMissionBase* mission = cMissionBase::getRunning();
    for (const ChapterHook& hook : kChapterHook) {
        if (hook.mChapter != chapter || hook.mMessage != number)
            continue;
        hooked = true;
        for (s32 bit : hook.mBits) {
            const bool isNextClear =
                bit >= 0 && !(main->mMissionEventFlag[flow::kChapterEventWord] & (0x80000000u >> (bit + 1)));
            if (isNextClear && mission)
                mission->setChapterEventBit(u32(bit), chapter, false);
        }
    }
    if (!hooked)
        requestEventMessage(0, number, u8(record.mMessageKind), s32(record.mMessageFlag));
    if (!(record.mCheck & CheckAction))
        mIsFired = true;
}

// The next stage's archive: the listed pairs load it as the next stage, any other stage by its set.
void sAreaHit::preload(u32 stage) {
    sDvdQueue* queue = sDvdQueue::spInstance;
    if (!queue)
        return;
    const u32 current = currentStage();
    for (const auto& pair : kPreloadNext) {
        if (pair[0] == current && pair[1] == stage) {
            queue->requestStageArchive(1);
            return;
        }
    }
    queue->requestStageSetArchive(stage, 1);
}

// The boss areas: 0x412 and 0x603 raise bit 30 of word 5 (0x603 also sets its continue point), and with
// 0x612 ask for the boss archive.
void sAreaHit::stageAction() {
    mIsFired = true;
    sVelderMain* main = sVelderMain::getInstance();
    sDvdQueue* queue = sDvdQueue::spInstance;
    const u32 stage = currentStage();
    switch (stage) {
    case 0x412:
        main->setMissionEventFlag(0x40000000, 5);
        break;
    case 0x603:
        setContinuePoint({16198.0f, -10739.0f, 13026.0f}, {});
        main->setAreaHitFlag(0x2000000, 2);
        main->setMissionEventFlag(0x40000000, 5);
        break;
    case 0x612:
        break;
    default:
        return;
    }
    if (queue)
        queue->requestBossArchive(stage);
}

void sAreaHit::setContinuePoint(const ZeVector3& position, const ZeVector3& degrees) {
    mRestartPos = position;
    mRestartRot = degrees * kDegree;
    mHasRestart = true;
    sVelderMain* main = sVelderMain::getInstance();
    if (sInfoManager* info = main ? main->getInfoManager() : nullptr) {
        info->setContinuePos(mRestartPos);
        info->setContinueAngle(mRestartRot);
        info->storeForSave();
    }
}

sAreaHit::~sAreaHit() {
    reset();
    if (spInstance == this)
        spInstance = nullptr;
}

void sAreaHit::setLayout(rAreaHitLayout* layout) {
    lock();
    rAreaHitLayout* old = mpLayout;
    mpLayout = layout;
    unlock();
    if (old)
        old->release();
}

void sAreaHit::reset() {
    setLayout(nullptr);
    for (const Record*& entry : mpEntry)
        entry = nullptr;
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(kSystemAreaHitFlag);
}

bool sAreaHit::flagCheck(u32 mode, u32 kind, u32 bit) {
    const sVelderMain* main = sVelderMain::getInstance();
    const u32* word = main ? testWord(*main, kind) : nullptr;
    const bool set = word && (*word & (0x80000000u >> (bit % 32))) != 0;
    return mode == 0 ? !set : mode == 1 && set;
}

// Kinds below `kKindMission` are the global event words, the next eight the mission event words, then the
// main object's system, status, stop-move, stop-transparency and data-box flags. Bit 0 is a word's top bit;
// operation 0 clears it, 1 sets it, 2 toggles it.
void sAreaHit::flagControl(u32 operation, u32 kind, u32 bit) {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main || operation > 2)
        return;
    const u32 mask = 0x80000000u >> (bit % 32);
    using Setter = void (sVelderMain::*)(u32);
    using IndexSetter = void (sVelderMain::*)(u32, u32);
    const auto pick = [operation](auto clear, auto set, auto toggle) {
        return operation == 0 ? clear : operation == 1 ? set : toggle;
    };
    if (kind < kKindMission) {
        const IndexSetter op = pick(&sVelderMain::clearGlobalEventFlag, &sVelderMain::setGlobalEventFlag,
                                    &sVelderMain::toggleGlobalEventFlag);
        (main->*op)(mask, kind);
    } else if (kind < kKindMission + 8) {
        const IndexSetter op = pick(&sVelderMain::clearMissionEventFlag, &sVelderMain::setMissionEventFlag,
                                    &sVelderMain::toggleMissionEventFlag);
        (main->*op)(mask, kind - kKindMission);
    } else if (kind == kKindSystem) {
        const Setter op =
            pick(&sVelderMain::clearSystemFlag, &sVelderMain::setSystemFlag, &sVelderMain::toggleSystemFlag);
        (main->*op)(mask);
    } else if (kind == kKindStatus) {
        const Setter op =
            pick(&sVelderMain::clearStatusFlag, &sVelderMain::setStatusFlag, &sVelderMain::toggleStatusFlag);
        (main->*op)(mask);
    } else if (kind == kKindStopMove) {
        const IndexSetter op = pick(&sVelderMain::clearStopMoveFlag, &sVelderMain::setStopMoveFlag,
                                    &sVelderMain::toggleStopMoveFlag);
        (main->*op)(mask, 0);
    } else if (kind == kKindStopTrans) {
        const IndexSetter op = pick(&sVelderMain::clearStopTransFlag, &sVelderMain::setStopTransFlag,
                                    &sVelderMain::toggleStopTransFlag);
        (main->*op)(mask, 0);
    } else if (kind == kKindDataBox) {
        const Setter op = pick(&sVelderMain::clearDataBoxFlag, &sVelderMain::setDataBoxFlag,
                               &sVelderMain::toggleDataBoxFlag);
        (main->*op)(mask);
    }
}

bool sAreaHit::testConditions(u32 check, bool groupFlag, u32 ctrl1, u32 kind1, u32 no1, u32 ctrl2, u32 kind2,
                              u32 no2) {
    if ((check & CheckGroup) && !groupFlag)
        return false;
    if ((check & CheckFlag1) && !flagCheck(ctrl1, kind1, no1))
        return false;
    if ((check & CheckFlag2) && !flagCheck(ctrl2, kind2, no2))
        return false;
    if (check & CheckAction) {
        const cPlayer* local = cPlayer::getLocal();
        return local && local->mActionRequest != 0;
    }
    return true;
}

bool sAreaHit::testVolume(u32 shape, const ZeVector3* p, f32 posY, f32 height, f32 radius,
                          const ZeVector3& position) {
    if (shape == ShapeSphere)
        return length(position - p[0]) <= radius;
    if (shape != ShapePrism || position.y < posY || position.y > posY + height)
        return false;
    const f32 x = position.x;
    const f32 z = position.z;
    if ((p[1].x - p[0].x) * (z - p[0].z) > (p[1].z - p[0].z) * (x - p[0].x))
        return false;
    if ((p[3].z - p[0].z) * (x - p[0].x) > (p[3].x - p[0].x) * (z - p[0].z))
        return false;
    if ((p[1].z - p[2].z) * (x - p[2].x) > (p[1].x - p[2].x) * (z - p[2].z))
        return false;
    return (p[3].x - p[2].x) * (z - p[2].z) <= (p[3].z - p[2].z) * (x - p[2].x);
}
