// The benchmark step of the chapter base.
#include "FlowShared.h"
#include "GameShared.h"
#include "ZeRandom.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cMissionBase.h"
#include "cObjSetControl.h"
#include "cObjSetRecord.h"
#include "rScheduler.h"
#include "sDvdQueue.h"
#include "sPad.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uCharacter.h"
#include "uFade.h"
#include "uGh01.h"
#include "uIdBenchScore.h"
#include "uScheduler.h"

#include <cstring>

namespace {

constexpr const char* kFlight[2] = {"scr\\stage4\\bench\\BENCH00", "scr\\stage4\\bench\\BENCH01"};
// Equals bits 8 to 19 of `kFirstWord`, so the stage change and the archive request name the same
// stage; change the two together.
constexpr u32 kSecondStage = 0x402;
constexpr u32 kFirstWord = 0x3A840200;
constexpr u32 kSecondWord = 0x3AE92100;
constexpr u32 kCreatureNum = 450;
constexpr u32 kSeed = 1920;
constexpr f32 kWarmUp = 29.9699f;
constexpr f32 kPause = 59.0f;
constexpr f32 kSettle = 8.0f;
constexpr f32 kMeasureStart = 50.0f;
constexpr u32 kTimelineLine = 2;
constexpr u32 kEscapeKey = 0x1B;
constexpr u32 kCancelButton = 0x2000;
constexpr u32 kBenchmark = sVelderMain::SystemBenchmark;
constexpr u32 kRunSystem =
    sVelderMain::SystemPlayerInvincible | sVelderMain::SystemKeepLifeEnergy | sVelderMain::SystemFreeAmmo;
constexpr u32 kRunStatus =
    sVelderMain::StatusNoCockpit | sVelderMain::StatusNoMessage | sVelderMain::StatusNoPda;
constexpr u32 kBenchPlayLock = sVelderMain::SystemOutOfPlay;

enum BenchSlot : u32 { SlotScheduler, SlotScore, SlotFilter };

// Values of byte 1 of `mRno`. A full run goes from start through warm-up, first flight, pause,
// fade and next stage, then loading, settle and second flight, and through pause, fade and next
// stage again, where `mBenchPass` tells the two visits apart. Cancel is entered from a flight, or
// from loading or settle when the mission ends.
enum BenchState : u32 {
    StateStart,
    StateWarmUp,
    StateFlight,
    StatePause,
    StateFadeOut,
    StateNextStage,
    StateCancel,
    StateCancelEnd,
    StateLoading,
    StateSettle,
    StateSecondFlight,
};

u32 state(const cChapterBase& chapter) { return (chapter.mRno >> 8) & 0xFF; }

void setState(cChapterBase& chapter, u32 next) {
    // Only byte 1 is replaced, so the chapter's phase in byte 0 survives: 0x102 with state 4
    // becomes 0x402.
    chapter.mRno = (chapter.mRno & ~0xFF00u) | (next & 0xFF) << 8;
}

void setRunFlags(sVelderMain& main) {
    main.setSystemFlag(kBenchPlayLock);
    main.setStatusFlag(kRunStatus);
    main.setSystemFlag(kRunSystem);
}

/// A flight timeline on the timeline line, played once; null without its timeline.
cUnit* startFlight(u32 pass) {
    cResource* resource =
        velderLoadOptional(&rScheduler::sClassRecord, kFlight[pass & 1], sResource::RequestLoad);
    auto* timeline = zeCast<rScheduler>(resource);
    cUnit* made = nullptr;
    if (sUnit* units = sUnit::spInstance; timeline && units) {
        if (auto* unit = new uScheduler) {
            unit->setResource(timeline);
            unit->setPause(false);
            unit->setLoop(false);
            // A unit that could not be added still belongs to this function, so it is deleted and
            // the caller gets null.
            if (units->addUnit(kTimelineLine, unit))
                made = unit;
            else
                delete unit;
        }
    }
    if (resource)
        resource->release();
    return made;
}

/// A flight without its timeline counts as having reached its last frame.
bool flightDone(const cUnit* unit) {
    const auto* scheduler = zeCast<uScheduler>(unit);
    // With 300 frames the flight is done from frame 299 on. The signed 64-bit arithmetic turns a
    // frame count of 0 into -1 instead of wrapping, so an empty timeline is done at once.
    return !scheduler || s64(scheduler->getFrame()) >= s64(scheduler->getFrameNum()) - 1;
}

bool cancelAsked() {
    const auto* pad = zeCast<sVelderPad>(sPad::spInstance);
    return (pad && (pad->isActionOn(1) || pad->isKeyTriggered(kEscapeKey))) ||
           (sPad::getTrg(0) & kCancelButton) != 0;
}

cUnit* startFade() {
    // The music is stopped before the fade is made, so it stops even when the fade cannot be added
    // and null is returned.
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopBgm(2, 0, flow::kMusicFade, 1);
    auto* fade = new uFade(uFade::TypeOut, 30.0f);
    if (sUnit* units = sUnit::spInstance; units && units->addUnit(flow::kFadeLine, fade))
        return fade;
    delete fade;
    return nullptr;
}

/// The run's creatures from a generator seeded 1920: per creature the spawn box, three parameters and,
/// for the common creature, its orientation.
void spawnCreatures(ZeRandom& random) {
    // The fixed seed repeats the same draws on each run. A creature takes six draws and a `uGh01`
    // four more, so adding, removing or reordering a draw, or a spawn that fails, shifts the
    // values of the creatures after it.
    random.seed(kSeed);
    for (u32 i = 0; i < kCreatureNum; ++i) {
        cObjSetRecord record;
        record.mGroup = 3;
        record.mId = 0x01;
        record.mType = 0;
        record.mKind = 0;
        record.mControlStatus = 3;
        record.mHasController = 1;
        record.mControllerType = 0x08;
        record.mEnabled = 1;
        // A draw of 0.5 gives the centre of the box, (-1100, 2505, -8050); a draw of 0 on each
        // axis gives (-2700, 1900, -9200).
        record.mPosition[0] = (random.nextFloat() - 0.5f) * 3200.0f - 1100.0f;
        record.mPosition[1] = (random.nextFloat() - 0.5f) * 1210.0f + 2505.0f;
        record.mPosition[2] = (random.nextFloat() - 0.5f) * 2300.0f - 8050.0f;
        for (u32 p = 0; p < 3; ++p) {
            const f32 value = random.nextFloat();
            // Copies the float's bit pattern into the parameter; an assignment could convert the
            // value instead.
            std::memcpy(&record.mParam[p], &value, sizeof(value));
        }
        // Comes after the loop so that the difficulty is 0 even if its index is among the three
        // random ones, without changing the number of draws.
        record.mParam[cObjSetRecord::kDifficultyParam] = 0;
        uCharacter* unit = nullptr;
        if (!spawnControlledFromSetRecord(record, &unit))
            continue;
        if (auto* creature = zeCast<uGh01>(unit)) {
            // Separate declarations fix the order of the draws; as arguments of one call they
            // could be evaluated in an order the language leaves open.
            const f32 x = random.nextFloat(), y = random.nextFloat(), z = random.nextFloat();
            const f32 w = random.nextFloat();
            creature->setQuat(normalize(ZeQuaternion(x, y, z, w)));
        }
    }
}

}  // namespace

// Most states return false directly. A finished second pass and a finished cancel leave the switch
// instead, sharing the clean-up and the true result. `mEndCode` tells them apart: it is still 0
// after a full run, so the next call starts another, and 1 after a cancel.
bool cChapterBase::runBenchmark() {
    // Pointers to units that are no longer live are dropped before a state can use them.
    for (cUnit*& unit : mpUnit) {
        if (unit && !isLive(unit))
            unit = nullptr;
    }
    if (mpFade && !isLive(mpFade))
        mpFade = nullptr;
    sVelderMain* main = sVelderMain::getInstance();
    sDvdQueue* queue = sDvdQueue::spInstance;
    switch (state(*this)) {
    case StateStart:
        startBenchmarkRun();
        return false;
    case StateWarmUp:
        mTimer += frameStep();
        if (main)
            main->restartTickMeasure();
        // At a step of 1 per frame the flight begins on the 30th frame. The tick measure restarts
        // throughout, which keeps the warm-up out of the result.
        if (mTimer > kWarmUp) {
            mTimer = 0.0f;
            setState(*this, StateFlight);
        }
        return false;
    case StateFlight:
    case StateSecondFlight:
        stepBenchmarkFlight();
        return false;
    case StatePause:
        mTimer += frameStep();
        if (mTimer >= kPause)
            setState(*this, StateFadeOut);
        return false;
    case StateFadeOut:
        mpFade = startFade();
        setState(*this, StateNextStage);
        return false;
    case StateNextStage:
        if (!stepBenchmarkNextStage())
            return false;
        break;
    case StateCancel:
        mpFade = startFade();
        setState(*this, StateCancelEnd);
        return false;
    case StateCancelEnd:
        if (!flow::fadeDone(mpFade))
            return false;
        mEndCode = 1;
        if (main)
            main->clearSystemFlag(kBenchmark | sVelderMain::SystemWarmUp);
        resetChapterFlags();
        // `resetChapterFlags` clears the invincible and free ammo bits but not this one, which the
        // run also set.
        if (main)
            main->clearSystemFlag(sVelderMain::SystemKeepLifeEnergy);
        if (queue)
            queue->releaseAllArchives();
        break;
    case StateLoading:
        moveBenchmarkMission();
        // Repeated on each frame of loading and settle, so the run's flags are back even if the
        // stage change cleared them.
        if (main)
            setRunFlags(*main);
        // The mission may have just asked for a cancel, and moving on to settle would overwrite
        // it. The second flight waits until the new stage is fading in.
        if (state(*this) == StateCancel || !mpMission || !mpMission->isStageChangeFadingIn())
            return false;
        mpUnit[SlotScheduler] = startFlight(1);
        if (main) {
            main->resetFrameTiming();
            main->restartTickMeasure();
        }
        setState(*this, StateSettle);
        return false;
    case StateSettle:
        if (main)
            setRunFlags(*main);
        moveBenchmarkMission();
        if (main)
            main->restartTickMeasure();
        // Counts calls, not elapsed steps: the limit of 8 is passed on the ninth.
        mTimer2 += 1.0f;
        if (mTimer2 > kSettle) {
            mTimer2 = 0.0f;
            if (mpUnit[SlotScore])
                mpUnit[SlotScore]->setTrans(true);
            // The mission may have ended on this very frame, and its cancel must not be
            // overwritten.
            if (state(*this) != StateCancel)
                setState(*this, StateSecondFlight);
        }
        return false;
    default:
        return false;
    }
    endBenchmarkRun();
    return true;
}

// The benchmark's start: play locked in its warm-up, a plain mission, the score screen, the tick measure
// restarted, the first camera flight and the spawned creatures.
void cChapterBase::startBenchmarkRun() {
    sVelderMain* main = sVelderMain::getInstance();
    setState(*this, StateWarmUp);
    mEndCode = 0;
    if (main) {
        main->setSystemFlag(kBenchmark | kBenchPlayLock);
        main->setSystemFlag(sVelderMain::SystemWarmUp);
        main->setStatusFlag(kRunStatus);
        main->setSystemFlag(kRunSystem);
    }
    delete mpMission;
    mpMission = new cMissionBase;
    if (mpMission)
        mpMission->init();
    mIsContinue = 0;
    mBenchPass = 0;
    mTimer2 = 0.0f;
    auto* score = new uIdBenchScore;
    if (score)
        score->mDetail = 1;
    // The score screen is optional: if it cannot be added it is deleted and its slot stays null,
    // which later uses check for.
    if (sUnit* units = sUnit::spInstance; units && units->addUnit(flow::kScreenLine, score))
        mpUnit[SlotScore] = score;
    else
        delete score;
    if (main) {
        main->restartTickMeasure();
        main->resetFrameTiming();
    }
    mTimer = 0.0f;
    mpUnit[SlotScheduler] = startFlight(0);
    ZeRandom random;
    spawnCreatures(random);
}

// Each frame of a camera flight: the second flight measures its ticks from `kMeasureStart` on; a flight
// that ended is recorded and pauses, and a cancel records the run as cancelled.
void cChapterBase::stepBenchmarkFlight() {
    sVelderMain* main = sVelderMain::getInstance();
    const bool second = state(*this) == StateSecondFlight;
    if (second && mTimer2 < kMeasureStart && main)
        main->restartTickMeasure();
    moveBenchmarkMission();
    // A cancel caused by the mission's end returns here, so this path records nothing.
    if (state(*this) == StateCancel)
        return;
    if (second)
        mTimer2 += frameStep();
    // Tested before the cancel, so a flight reaching its end on the frame a cancel is pressed
    // counts as completed. A flight whose timeline failed to load ends on its first frame here.
    if (flightDone(mpUnit[SlotScheduler])) {
        if (main)
            main->recordBenchmarkRun(false, second ? 1 : 0);
        mTimer = 0.0f;
        setState(*this, StatePause);
    } else if (cancelAsked()) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByName("SYSTEM\\SYSTEM_00\\SYSTEM_00", 2, nullptr, nullptr, 0);
        if (main)
            main->recordBenchmarkRun(true, 0);
        setState(*this, StateCancel);
    }
}

// After the fade: the first pass changes to the benchmark's second stage and loads it; the second pass
// ends the run. True once both passes are done.
bool cChapterBase::stepBenchmarkNextStage() {
    sDvdQueue* queue = sDvdQueue::spInstance;
    if (!flow::fadeDone(mpFade))
        return false;
    if (isLive(mpFade))
        mpFade->kill();
    mpFade = nullptr;
    if (mBenchPass == 0) {
        mBenchPass = 1;
        // The archive request carries no stage of its own, so the word is set first.
        aVelderGame::mMissionStageNo = kFirstWord;
        if (queue)
            queue->requestStageArchive(0);
        if (mpMission)
            mpMission->requestStageChange(kSecondStage, {1417.0f, 556.0f, -20048.0f}, {});
        // The first flight's scheduler goes now because the loading state puts the second one in
        // the same slot.
        if (isLive(mpUnit[SlotScheduler]))
            mpUnit[SlotScheduler]->kill();
        mpUnit[SlotScheduler] = nullptr;
        // Hidden while the stage loads; the settle state shows it again.
        if (mpUnit[SlotScore])
            mpUnit[SlotScore]->setTrans(false);
        setState(*this, StateLoading);
        return false;
    }
    // The start of a run does not set the word itself, so this decides the stage a repeated run
    // begins on.
    aVelderGame::mMissionStageNo = kSecondWord;
    if (queue)
        queue->requestStageArchive(0);
    return true;
}

void cChapterBase::moveBenchmarkMission() {
    // A mission that ends changes the state behind the caller's back, so callers must check for
    // the cancel before setting a state of their own.
    if (mpMission && mpMission->move())
        setState(*this, StateCancel);
}

void cChapterBase::endBenchmarkRun() {
    // `mEndCode` is left untouched, so it can still be read after the run has been torn down.
    setState(*this, StateStart);
    delete mpMission;
    mpMission = nullptr;
    for (cUnit*& unit : mpUnit) {
        if (isLive(unit))
            unit->kill();
        unit = nullptr;
    }
    if (isLive(mpFade))
        mpFade->kill();
    mpFade = nullptr;
}
