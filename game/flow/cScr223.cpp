#include "cScr223.h"

#include "cPlayer.h"
#include "cScrByNumber.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uRealEventCtrl.h"

#include <bit>

ZE_CLASS_DEFINE(cScr223, cScr, Area)

namespace {

/// The flag kind and bit number with which an event script addresses `mask` of mission word `word`.
constexpr u32 kind(u32 word) { return 8 + word; }
constexpr u32 bitIndex(u32 mask) { return 31 - u32(std::countr_zero(mask)); }

// Word offsets of the script's labels.
constexpr u32 kScr223End = 49;
constexpr u32 kDone80 = 50;
constexpr u32 kDoneGate = 55;
constexpr u32 kQuake = 60;
constexpr u32 kQuakeReturn = 88;
constexpr u32 kQuake10 = 89;
constexpr u32 kQuake80000 = 116;
constexpr u32 kGate = 137;
constexpr u32 kGateReturn = 153;

constexpr u32 kScript[] = {
    // 0: done before?
    20,
    0,
    kind(5),
    bitIndex(0x100),
    21,
    1,
    0,
    kDone80,
    20,
    0,
    kind(5),
    bitIndex(0x200000),
    21,
    1,
    0,
    kDoneGate,
    // 16: the quake, the gate, then the demo unless the player is dying
    12,
    kQuake,
    12,
    kGate,
    32,
    21,
    1,
    0,
    kScr223End,
    2,
    9,
    1,
    1,
    31,
    // 30: the groups go, the players are placed
    29,
    10,
    29,
    20,
    29,
    30,
    29,
    50,
    29,
    90,
    25,
    14400,
    56,
    u32(-54500),
    180,
    10,
    1,
    kind(5),
    bitIndex(0x200000),
    0,
    // 50
    10,
    1,
    kind(5),
    bitIndex(0x80),
    0,
    // 55
    10,
    1,
    kind(6),
    bitIndex(0x10000000),
    0,
    // 60: the quake wait
    20,
    0,
    kind(5),
    bitIndex(0x40000000),
    21,
    1,
    0,
    kQuakeReturn,
    20,
    0,
    kind(5),
    bitIndex(0x10),
    21,
    1,
    0,
    kQuake10,
    20,
    0,
    kind(5),
    bitIndex(0x80000),
    21,
    1,
    0,
    kQuake80000,
    1,
    1,
    11,
    kQuake,
    13,
    // 89
    10,
    1,
    kind(5),
    bitIndex(0x80000),
    33,
    30,
    27,
    22,
    0,
    50,
    5000,
    50,
    4,
    23,
    2,
    5,
    2,
    100,
    200,
    4,
    33,
    45,
    10,
    1,
    kind(5),
    bitIndex(0x40000000),
    13,
    // 116
    27,
    22,
    0,
    50,
    5000,
    50,
    4,
    23,
    2,
    5,
    2,
    100,
    200,
    4,
    33,
    30,
    10,
    1,
    kind(5),
    bitIndex(0x40000000),
    13,
    // 137: the gate wait
    20,
    0,
    kind(5),
    bitIndex(0x200000),
    20,
    2,
    kind(5),
    bitIndex(0x40000),
    21,
    1,
    0,
    kGateReturn,
    1,
    1,
    11,
    kGate,
    13,
};
static_assert(std::size(kScript) == kGateReturn + 1);

}  // namespace

const u32* cScr223::getEventScript(u32& wordNum) {
    wordNum = u32(std::size(kScript));
    return kScript;
}

bool cScr223::init() {
    const bool ok = cScr::init();
    mTimerA = kTimerA;
    mTimerB = kTimerB;
    mTimerC = kTimerC;
    mIsDone = 0;
    uRealEventCtrl::create({kScript, u32(std::size(kScript))});
    return ok;
}

// Each frame, the stage's own checks, each raising an event bit the stage's script waits for.
bool cScr223::move() {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main)
        return cScr::move();
    const f32 step = sVelderMain::getStepDelta();
    const auto m = [main](u32 word, u32 mask) { return (main->mMissionEventFlag[word] & mask) != 0; };
    const auto g0 = [main](u32 mask) { return (main->mGlobalEventFlag[0] & mask) != 0; };
    constexpr u32 kReady = 0x800000;
    constexpr u32 kCounting = 0x1000000;

    const cPlayer* local = cPlayer::getLocal();
    const uCharacter* character = local ? local->getChar() : nullptr;
    // While the character keeps flag 29 for `kTimerA` frames the ready bit comes on; losing it starts over.
    if (m(5, 0x8000)) {
        if (!m(5, 0x10000))
            main->clearGlobalEvent0Flag(kReady | kCounting);
    } else if (m(5, 0x800) && character) {
        if (!(character->mUCharFlag0 & (1u << 29))) {
            main->clearGlobalEvent0Flag(kReady | kCounting);
        } else if (!g0(kReady)) {
            if (!g0(kCounting)) {
                main->setGlobalEvent0Flag(kCounting);
                mTimerA = kTimerA;
            } else if (mTimerA <= 0.0f) {
                main->setGlobalEvent0Flag(kReady);
                main->clearGlobalEvent0Flag(kCounting);
            } else {
                mTimerA -= step;
            }
        }
    }

    // All six bits of word 6 (or bit 30 of word 5) raise bit 0x8000 of word 6.
    const u32 allSix = 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x100000 | 0x200000;
    if (!m(6, 0x8000) && (m(5, 0x40000000) || (main->mMissionEventFlag[6] & allSix) == allSix))
        main->setMissionEventFlag(0x8000, 6);

    // The camera looking toward negative z raises its bit once.
    if (m(5, 0x4000) && !m(5, 0x2000) && !m(5, 0x200)) {
        const uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr;
        if (camera) {
            ZeVector3 position, target;
            camera->getCameraPosTarget(position, target);
            if (normalize(target - position).z < 0.0f)
                main->setMissionEventFlag(0x2000, 5);
        }
    }

    // Two delayed bits, after `kTimerC` and `kTimerB` frames.
    if (m(5, 0x2000000) && !m(5, 0x400)) {
        if (mTimerC <= 0.0f)
            main->setMissionEventFlag(0x400, 5);
        else
            mTimerC -= step;
    }
    if (m(5, 0x1000) && !m(3, 0x4000000)) {
        if (mTimerB <= 0.0f)
            main->setMissionEventFlag(0x4000000, 3);
        else
            mTimerB -= step;
    }
    // Once bit 0x8000 of word 5 is up, the timeline "s223scr00" and model 4 go for good.
    if (!mIsDone && m(5, 0x8000)) {
        mIsDone = 1;
        killScrTimeline("tool\\mission00\\s223scr00");
        showScrModel(4, false);
    }
    return cScr::move();
}
