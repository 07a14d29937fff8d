/*
 * Runs a boss mech with eight breakable parts and a squad of pillar units, from loading its
 * resources to its death. The constructor and init set up the model, the barrier and, for an
 * enemy, the pillars. After that update drives each frame: the base class runs first, then the
 * route walk, weapon timers and shots, and last the gate that holds the battle back until its
 * start delay has run. Hits come in through separate callbacks, which leave request flags and
 * counters for later steps to pick up. The tables at the top tie hit nodes, display bits, thrown
 * pieces and link bits together by part number, so their rows must stay in the same order.
 */
#include "uRg41.h"
#include "GameShared.h"
#include "RigantModel.h"
#include "uShellModel0A.h"

#include "ZeProperty.h"
#include "cCharParam.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "rSoundRequest.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uOmMovePillar.h"
#include "uOmRgParts.h"
#include "uShellEffect.h"
#include "uShellEffect00.h"
#include "uShellModel.h"
#include "uShellModel06.h"
#include "uShellModel10.h"

#include <algorithm>
#include <utility>

// Being constinit, the record is filled at compile time, so it can be read before the other
// statics have been constructed.
constinit ZeClassRecord<uRg41> uRg41::sClassRecord{"uRg41", &uRigant::sClassRecord, ZeHeapSlot::Unit,
                                                   uRg41::kClassId, 0};
cResMan uRg41::sResMan;
// Both hooks start null and are treated differently while unset: requestRg41Extra then returns
// false, so the model's extra resources do not count as ready, whereas releaseRg41Extra just skips
// the call.
bool (*uRg41::spRequestSummoned)() = nullptr;
void (*uRg41::spReleaseSummoned)() = nullptr;

namespace {

constexpr u32 kBattleStage = 0x612;
constexpr u32 kSystemHold = 0x8000000;
constexpr u32 kMissionReady = 0x80000000u;
// Counted in the units of frameStep; updateBattleGate adds to it and isBattleStarted compares
// against it.
constexpr f32 kStartDelay = 5.0f;
constexpr s32 kBattleBgm = 88;
constexpr s16 kObjHitMax = 30;
// Counted in calls of update, not scaled by frameStep, unlike the weapon timers.
constexpr s16 kObjHitMemory = 40;
constexpr u16 kRg41DeathMotion = 123;
constexpr s32 kRg41DeathSe = 106;
constexpr u8 kNoPart = 0xFF;

constexpr u32 kRg41EffectIds[] = {0x06000034, 0x06000034, 0x06000037, 0x06000036, 0x06000035, 0x050000DC,
                                  0x04000006, 0x04000006, 0x050000DD, 0x04000007, 0x04000007, 0x050000DE,
                                  0x00000000, 0x050000DF, 0x00000004, 0x00000005, 0x00000006, 0x06000038,
                                  0x00000017, 0x01000030, 0x01000031};
constexpr auto kRg41Effects = packEffectIds(kRg41EffectIds);

constexpr u8 kRg41WeaponJoints[] = {40,   0,    41,   0,    60,   0,    61,   0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Near and far views of the tall frame, then the same two from the cockpit.
constexpr CameraViewParam kRg41Views[] = {{900.0f, 900.0f, 1500.0f, 180.0f, 520.0f},
                                          {1400.0f, 1400.0f, 1500.0f, 180.0f, 470.0f},
                                          {900.0f, 0.0f, 1500.0f, 180.0f, 520.0f},
                                          {1400.0f, 0.0f, 1500.0f, 180.0f, 470.0f}};
constexpr f32 kRideCheck[uRigant::kRideCheckNum] = {400.0f, 300.0f, 400.0f, 300.0f,
                                                    400.0f, 300.0f, 400.0f, 300.0f};

/// The display bits of each part's group, each list ending at 0xFF.
constexpr u8 kPartBits[uRg41::kPartNum][4] = {
    {37, 39, 40, uRigant::kEnd}, {28, 29, uRigant::kEnd}, {0, 1, 2, uRigant::kEnd}, {21, 22, uRigant::kEnd},
    {44, uRigant::kEnd},         {45, uRigant::kEnd},     {42, uRigant::kEnd},      {43, uRigant::kEnd}};

/// A hit node's part, the node switched off at the break and which guard break it raises.
struct NodePart {
    u8 mNode;
    u8 mPart;
    u8 mOffNode;  // kNoPart: none
    bool mIsArm;
};
// Nodes 2 and 3 wear down the same part 2, and whichever is hit, node 3 is the one switched off.
// Nodes 16 and 17 switch off themselves. A node without a row belongs to no part, and findNodePart
// answers null for it.
constexpr NodePart kNodeParts[] = {{2, 2, 3, false},       {3, 2, 3, false},        {4, 3, kNoPart, false},
                                   {8, 0, kNoPart, false}, {10, 1, kNoPart, false}, {11, 6, kNoPart, true},
                                   {12, 7, kNoPart, true}, {16, 4, 16, false},      {17, 5, 17, false}};

const NodePart* findNodePart(u32 node) {
    for (const NodePart& entry : kNodeParts) {
        if (entry.mNode == node)
            return &entry;
    }
    return nullptr;
}

/// A part's pieces (piece, variant, joint), its effect joint and its link bit.
struct Rg41PartBreak {
    // Must match the number of filled rows in mPieces. Unfilled rows are all zero, which would
    // read as piece 0 at joint 0, so too high a count throws a wrong piece instead of stopping.
    u8 mPieceNum;
    u8 mPieces[3][3];
    u8 mEffectJoint;
    // One separate bit per part. breakParts gives it to the burst, and updateBrokenPartSmoke
    // passes the same field to the base helper, so the bits must stay distinct.
    u32 mLink;
};
constexpr Rg41PartBreak kRg41Breaks[uRg41::kPartNum] = {{3, {{3, 1, 85}, {4, 1, 86}, {5, 1, 87}}, 85, 0x4000},
                                                        {3, {{6, 1, 7}, {7, 1, 89}, {8, 1, 90}}, 87, 0x8000},
                                                        {1, {{0, 2, 82}}, 82, 0x400},
                                                        {2, {{1, 1, 83}, {2, 1, 84}}, 84, 0x800},
                                                        {1, {{11, 0, 93}}, 93, 0x1000},
                                                        {1, {{12, 0, 94}}, 94, 0x2000},
                                                        {1, {{9, 1, 91}}, 91, 0x10000},
                                                        {1, {{10, 1, 92}}, 92, 0x20000}};

/// The boss record, with no energy drain and an auto guard of 30.
cCharParamData bossRecord() {
    cCharParamData record =
        rigant_model::bossRecord({.mLifeMax = 30000,
                                  .mWeight = 9000,
                                  .mShrinkPointMax = 6000,
                                  .mBlownPointMax = 9000,
                                  .mPartsLife = {3000, 3000, 4000, 4000, 2000, 2000, 2500, 2500},
                                  .mSpirit = 50,
                                  .mAttackRange = {1500, 6000, 15000},
                                  .mViewRange = 20000,
                                  .mDetectionRange = 20000,
                                  .mDefeatScore = 10000,
                                  .mSecondScore = 5000});
    record.mEnergyNmlDec = record.mEnergyColdDec = 0;
    // A percentage: isHitBlocked compares it with a roll from 0 to 99, so 30 blocks on the rolls 0
    // to 29.
    record.mAutoGuardRatio = 30;
    return record;
}

// Must be constructed before the first uRg41, whose constructor applies it through
// setupModelParams.
const cCharParamData kRg41Param = bossRecord();

bool requestRg41Extra() {
    // The chain stops at the first request that is not ready, so the later ones are not even
    // issued until those before them succeed. True therefore means that all of them are ready.
    return uOmRgParts36::requestResources() && uOmMovePillar::requestResources() &&
           uRg41::spRequestSummoned && uRg41::spRequestSummoned() && uShellEffect00::requestResources(23) &&
           uShellModel06::requestResources(3) && uShellModel0A::requestResources(1) &&
           uShellModel10::requestResources();
}

// Gives back everything requestRg41Extra asks for, with the same numbers (23, 3 and 1). A resource
// added to one of the two functions has to be added to the other.
void releaseRg41Extra() {
    uOmRgParts36::releaseResources();
    uOmMovePillar::releaseResources();
    if (uRg41::spReleaseSummoned)
        uRg41::spReleaseSummoned();
    uShellEffect00::releaseResources(23);
    uShellModel06::releaseResources(3);
    uShellModel0A::releaseResources(1);
    uShellModel10::releaseResources();
}

bool requestRg41WeaponSlot(cResMan& set) { return set.setOtherSe(0, "WP\\WP_4500\\WP_4500"); }

}  // namespace

uRg41::uRg41() {
    mId = 0x41;
    mpResMan = &sResMan;
    mScrAdj.setup(200.0f, 270.0f, ZeVector3(), 0x106000, 1);
    // A virtual call made from a constructor runs this class's version, so a derived class's
    // override would not take effect here.
    setupModelParams();
    resetParts();
    mpWepJointTable = kRg41WeaponJoints;
    setRideCheckRange(kRideCheck);
    mDeathWait = 45.0f;
}

// Hands over the shared resource set together with the release of the extras, since the set does
// not cover what requestRg41Extra loaded separately.
uRg41::~uRg41() { releaseResourcesOnce(&sResMan, &releaseRg41Extra); }

const CameraViewParam* uRg41::getCameraViewTable(u32& count) const {
    count = u32(sizeof(kRg41Views) / sizeof(kRg41Views[0]));
    return kRg41Views;
}

RigantModelFiles uRg41::files() {
    RigantModelFiles list;
    // Goes with requestRg41WeaponSlot, which fills the single further slot 0; another slot needs
    // both changed.
    list.mOtherNum = 1;
    list.mpModel = "model\\rg\\rg41\\rg41";
    list.mpMotion = "motion\\rg\\rg41\\rg41";
    list.mpObjAdj = "collision\\rg\\rg41\\rg41";
    list.mpHit = "collision\\rg\\rg41\\rg41";
    // Loop sounds are started through getSound(0) but stopped by the name kBank, so slot 0 has to
    // hold this very bank or stopLoop would not find them.
    list.mpSound[0] = kBank;
    list.mpSound[2] = "SWP\\SWP4100\\SWP4100";
    list.setEffects(kRg41Effects);
    list.mpRequestExtra = &requestRg41Extra;
    list.mpRequestOthers = &requestRg41WeaponSlot;
    return list;
}

bool uRg41::requestResources() { return rigant_model::requestResources(sResMan, files()); }

bool uRg41::bindResources() { return rigant_model::bindWithWeaponSe(*this, sResMan, files(), mpWeaponSe); }

void uRg41::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    uRigant::registerProperties(list);
    // Takes a bool pointer, so the byte-sized flags such as mIsBarrierReq are added directly
    // instead. Each addPage below needs its addPageEnd, or the properties that follow would land
    // inside the wrong page.
    const auto flag = [&](const char* name, bool* field) { list.add(P(name, P::TypeBool, 0, this, field)); };
    const auto real = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    rigant_model::beginPages(*this, list, "Rg41", "Rg41 Param");
    list.addPage(this, "Attack", P::FlagNoWrite);
    list.add(P("mIsBarrierReq", P::TypeBool, 0, this, &mIsBarrierReq));
    list.add(P("mIsGuardBreakArm", P::TypeBool, 0, this, &mIsGuardBreakArm));
    list.add(P("mIsGuardBreakBody", P::TypeBool, 0, this, &mIsGuardBreakBody));
    flag("mIsDrillEndReq", &mIsDrillEndReq);
    flag("mIsDrillEnd", &mIsDrillEnd);
    real("mDrillHitInterval", &mDrillHitInterval);
    real("mStangunHitInterval", &mStangunHitInterval);
    real("mMissileDanceInterval", &mMissileDanceInterval);
    real("mMissileDanceActInterval", &mMissileDanceActInterval);
    list.add(P("mValcanSide", P::TypeU8, 0, this, &mValcanSide));
    list.addPageEnd(this);
    list.addPage(this, "RouteMove", P::FlagNoWrite);
    flag("mIsRouteMove", &mIsRouteMove);
    flag("mIsRouteMoveEfc", &mIsRouteMoveEfc);
    flag("mIsRouteMoveSe", &mIsRouteMoveSe);
    flag("mIsRouteMoveSeReq", &mIsRouteMoveSeReq);
    flag("mIsRouteTurnSe", &mIsRouteTurnSe);
    flag("mIsRouteTurnSeReq", &mIsRouteTurnSeReq);
    list.add(P("mObjHitCnt", P::TypeS16, 0, this, &mObjHitCnt));
    list.add(P("mObjNotHitCnt", P::TypeS16, 0, this, &mObjNotHitCnt));
    list.addPageEnd(this);
    flag("mIsNotTargetMove", &mIsNotTargetMove);
    flag("mIsNotTargetTurn", &mIsNotTargetTurn);
    list.addPage(this, "Weapon", P::FlagNoWrite);
    real("mMineInterval", &mMineInterval);
    real("mGranadeInterval", &mGranadeInterval);
    real("mMissileInterval", &mMissileInterval);
    real("mValcanInterval", &mValcanInterval);
    real("mStangunInterval", &mStangunInterval);
    list.add(P("mSetMissileNum", P::TypeS8, 0, this, &mSetMissileNum));
    list.add(P("mSetValcanNum", P::TypeS8, 0, this, &mSetValcanNum));
    list.addPageEnd(this);
    real("mOffTimer", &mOffTimer);
    real("mWaitTimer", &mWaitTimer);
    list.addPage(this, "OMP", P::FlagNoWrite);
    list.add(P("mOMPCtrl", P::TypeU8, 0, this, &mOMPCtrl));
    list.add(P("mFormationNo", P::TypeU8, 0, this, &mFormationNo));
    list.add(P("mFormationNoNow", P::TypeU8, 0, this, &mFormationNoNow));
    real("mWaitTimer", &mWaitTimer);
    list.add(P("mOMPFormationNo", P::TypeU32, 0, this, &mOMPFormationNo));
    real("mOMPInterval", &mOMPInterval);
    list.add(P("mpOMP", P::TypeClassRef, P::FlagArray, this, mpOMP, kPillarNum));
    list.addPageEnd(this);
    rigant_model::endPages(*this, list, sResMan);
}

void uRg41::setupModelParams() { rigant_model::applyParams(*this, kRg41Param); }

// State 0 shows the part's display bits and any other value hides them; breakParts passes 2. A
// part number beyond the table is ignored.
void uRg41::setPartDisplay(u32 part, u8 state) {
    if (part >= kPartNum)
        return;
    // Only kEnd stops this loop, so a row of four can hold at most three bits; a fourth would push
    // the end mark out and run on into the next row.
    for (const u8* bit = kPartBits[part]; *bit != kEnd; ++bit)
        setPartsDisp(*bit, state == 0);
}

// Shows all eight parts whole again: 0, 1 and 2 through their lists, the others by bit, where 21
// and 22 are part 3, 44 and 45 are parts 4 and 5, and 42 and 43 are parts 6 and 7.
void uRg41::resetParts() {
    for (u32 part : {2u, 0u, 1u})
        setPartDisplay(part, 0);
    for (u32 bit : {21u, 22u, 42u, 43u, 44u, 45u})
        setPartsDisp(bit, true);
}

// Once at start, after the base: the idle loop, its lights and its barrier; as an enemy it also makes its
// squad of moving pillars, the first command three seconds on.
void uRg41::init() {
    uRigant::init();
    // The base init may leave the unit no longer live; nothing more is requested for it then.
    if (!isLive(this))
        return;
    ++mRno0;
    if (mControlStatus == ControlNone)
        uCharacter::requestAction(5, 0);
    startMotion(0, kBlend, 0.0f, mBaseMotSpd, kAttrLoop);
    if (mControlStatus == ControlEnemy) {
        const sVelderMain* main = sVelderMain::getInstance();
        createPillars();
        // At 60 frames per second this gives 180. Without the main system the interval is 0, so
        // there is no wait.
        mOMPInterval = main ? main->getFps() * 3.0f : 0.0f;
        mOMPCtrl = 0;
    }
    if (sVelderEffect* effect = effects()) {
        effect->requestEffectKind1(0x01000030, nullptr, nullptr, this, 0, 0, 2, 0, kEffectLine);
        effect->requestEffectKind1(0x01000031, nullptr, nullptr, this, 0, 0, 255, 0, kEffectLine);
    }
    createBarrierObject();
}

void uRg41::start() {
    // Runs before the base, here and in updateCollision, so that code called from there does not
    // meet a pointer to a pillar that has already gone.
    forgetDeadPillars();
    uRigant::start();
}

void uRg41::updateCollision() {
    forgetDeadPillars();
    uRigant::updateCollision();
}

void uRg41::forgetDeadPillars() {
    // The loop variable is a reference to the pointer, so clearing it empties the slot in mpOMP
    // itself. The other pillar methods rely on this and skip empty slots.
    for (uOmMovePillar*& pillar : mpOMP) {
        if (pillar && !isLive(pillar))
            pillar = nullptr;
    }
}

// Each frame after the base: the route walk, the count of recent hits from other mechs forgotten once its
// frames run out, the weapons, and the battle's gate and music; the boss is unhurt until the battle starts.
void uRg41::update() {
    // Read before the base update, so the two flags reflect the action the unit entered this frame
    // with.
    const bool idle = mRno1 == 0 && mRno2 == 0;
    mIsNotTargetMove = mIsNotTargetTurn = !idle;
    // Cleared before the base update and read after it: a route walk lasts only as long as these
    // flags are raised anew on every frame.
    mIsRouteMove = mIsRouteTurnSeReq = mIsRouteMoveSeReq = false;
    uRigant::update();
    updateRouteMove();
    // A hit sets this to 40, so forty updates after the last one it reaches 0 and the hit count is
    // cleared in that same update.
    if (mObjNotHitCnt > 0)
        --mObjNotHitCnt;
    if (mObjNotHitCnt < 1)
        mObjHitCnt = 0;
    // Timers go down before updateShots, so a shot whose wait runs out on this frame is seen as
    // due at once.
    updateWeaponTimers();
    updateShots();
    const bool started = isBattleStarted();
    // Renewed on every update until the start, so the protection is no longer extended once the
    // battle runs.
    if (!started)
        mMutekiTimer = 1.0f;
    updateBattleGate(started);
    updateBattleMusic(started);
}

// Each frame of a route walk: the thrust effects at the feet once, and the turn and move loop sounds started
// and stopped (with their end sounds) as the think asks for them.
void uRg41::updateRouteMove() {
    // Leaving here does not silence loops that are still playing; updateEngineSe ends them when
    // the action changes.
    if (!mIsRouteMove) {
        mIsRouteMoveEfc = false;
        return;
    }
    if (!mIsRouteMoveEfc) {
        if (sVelderEffect* effect = effects()) {
            for (u32 joint : {4u, 8u})
                effect->requestEffectKind4(0x04000006, 0, nullptr, nullptr, this, joint, kSynchroHoverDash, 0,
                                           kEffectLine);
        }
        mIsRouteMoveEfc = true;
    }
    mSynchroFlag |= kSynchroHoverDash;
    sVelderSound* sound = sounds();
    const struct {
        bool mIsReq;
        bool* mpPlaying;
        s32 mLoop;
        s32 mEnd;
    } loops[] = {{mIsRouteTurnSeReq, &mIsRouteTurnSe, 0, 1}, {mIsRouteMoveSeReq, &mIsRouteMoveSe, 87, 91}};
    for (const auto& loop : loops) {
        if (!loop.mIsReq) {
            stopLoop(loop.mLoop, loop.mEnd, *loop.mpPlaying);
        } else if (!*loop.mpPlaying) {
            // Starts only when the flag is down, otherwise the loop would be started again every
            // frame. The flag is raised even if no sound could be played, so it records the
            // request rather than an audible sound.
            if (sound && mpResMan && mpResMan->getItem())
                sound->playSeJoint(mpResMan->getSound(0), loop.mLoop, this, this, 0, this, 1);
            *loop.mpPlaying = true;
        }
    }
}

// The stop is sent on every call, but the end sound plays only if the flag was up, and the flag
// then drops. Calling this each frame therefore gives one end sound per start.
void uRg41::stopLoop(s32 loop, s32 end, bool& playing) {
    sVelderSound* sound = sounds();
    if (sound)
        sound->stopSeByNameOfUnit(kBank, loop, this);
    if (!playing)
        return;
    if (sound)
        sound->playSeByNameJoint(kBank, end, this, this, -1, this, 1);
    playing = false;
}

// Each frame: the loop sounds the current action does not use stop (the glide's and route walk's, the
// drill's, the stun gun's and the route turn's).
void uRg41::updateEngineSe() {
    sVelderSound* sound = sounds();
    const auto stop = [&](s32 no) {
        if (sound)
            sound->stopSeByNameOfUnit(kBank, no, this);
    };
    // Each branch spares the loop its action uses: actions 2 and 4 of mode 1 leave sound 95
    // running, action 5 leaves 64, and a glide or route walk leaves 87 and 0. The last branch ends
    // all four.
    const bool gliding = mRno1 == 0 && (mRno2 == 1 || mRno2 == 133 || (mRno2 >= 144 && mRno2 <= 147));
    if (gliding || mIsRouteMove) {
        stop(64);
        stop(95);
    } else if (isAction(1, 2) || isAction(1, 4)) {
        stopLoop(0, 1, mIsRouteTurnSe);
        stop(64);
    } else if (isAction(1, 5)) {
        stopLoop(0, 1, mIsRouteTurnSe);
        stop(95);
    } else {
        stopLoop(87, 91, mIsRouteMoveSe);
        stopLoop(0, 1, mIsRouteTurnSe);
        stop(64);
        stop(95);
    }
}

// Says whether the start delay may begin to count. Only stage 0x612 outside trial mode has to
// wait, until the ready bit in mission event word 7 is set; without the main system that stage
// keeps waiting.
bool uRg41::isBattleAllowed() const {
    const cGameAreas* areas = cGameAreas::getInstance();
    if ((areas && areas->mGameMode == cGameAreas::GameModeTrialBattle) ||
        cMissionStage::getStageNo() != kBattleStage)
        return true;
    const sVelderMain* main = sVelderMain::getInstance();
    return main && (main->mMissionEventFlag[7] & kMissionReady);
}

// Units not controlled as enemies count as started at once. For an enemy the system hold comes
// first and gives false even when the delay is over; after that only trial mode and stage 0x612
// depend on the delay.
bool uRg41::isBattleStarted() const {
    if (mControlStatus != ControlEnemy)
        return true;
    const sVelderMain* main = sVelderMain::getInstance();
    if (main && (main->mSystemFlag & kSystemHold))
        return false;
    const cGameAreas* areas = cGameAreas::getInstance();
    const bool trial = areas && areas->mGameMode == cGameAreas::GameModeTrialBattle;
    if (!trial && cMissionStage::getStageNo() != kBattleStage)
        return true;
    return mStartDelay >= kStartDelay;
}

void uRg41::updateBattleGate(bool started) {
    // The caller worked out started before this addition, so the update that brings the delay to 5
    // still counts as not started and the battle opens on the next one.
    if (!started && mControlStatus == ControlEnemy && isBattleAllowed() && mStartDelay < kStartDelay)
        mStartDelay += frameStep();
}

void uRg41::updateBattleMusic(bool started) {
    if (mIsBgmStarted || !started)
        return;
    // Set before the sound system is looked up, so the music is tried once only, even if there is
    // no sound system at that moment.
    mIsBgmStarted = 1;
    if (sVelderSound* sound = sounds()) {
        if (sound->prepareBgm(-1, kBattleBgm))
            sound->startBgm(-1, nullptr);
        sound->setBgmVolume(-1, 127, 0, 0);
        sound->checkBgmState();
    }
}

f32 uRg41::filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 value) {
    const auto* attacker = zeCast<uCharacter>(other);
    // Counts hits from other mechs whatever their damage value, and leaves out the unit's own.
    // Each hit restarts the 40-update memory, and the count stops at 30.
    if (attacker && attacker != this && attacker->mGroup == GroupMech) {
        mObjHitCnt = std::min<s16>(s16(mObjHitCnt + 1), kObjHitMax);
        mObjNotHitCnt = kObjHitMemory;
    }
    return uRigant::filterDamage(own, otherNode, other, value);
}

bool uRg41::isHitBlocked(u32 node, const cUnit* attacker) const {
    (void)node;
    if (!attacker || !rigant_model::isProjectile(attacker) || isDeadState())
        return false;
    sVelderMain* main = sVelderMain::getInstance();
    const s32 ratio = mpCharParam ? mpCharParam->mAutoGuardRatio : 0;
    // Without the main system the roll is 10, which a ratio of 30 still blocks. Without a
    // parameter record the ratio is 0, which no roll can pass, so nothing is blocked.
    const u32 roll = main ? main->rand() : 10u;
    if (!(ratio > s32(roll % 100u)))
        return false;
    // Stays raised until takeBarrierRequest reads and clears it, so several blocks before that
    // read make one request.
    mIsBarrierReq = 1;
    return true;
}

void uRg41::receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) {
    uRigant::receiveHit(damage, attack, attacker);
    if ((mStatus & kStatusPiloted) && attacker && rigant_model::isProjectile(attacker))
        mMomentFlag |= kMomentShellHit;
}

// Returns true on every path; the result does not tell whether a part broke. Hits on unlisted
// nodes and on parts already broken change nothing here.
bool uRg41::damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) {
    (void)flags;
    (void)flags2;
    const NodePart* entry = findNodePart(node);
    if (!entry || !mpCharParam || isPartsBreak(entry->mPart))
        return true;
    // The damage is negated because damagePart takes a change in life. The code below runs only
    // for the hit that uses the part up, so the guard break is raised once per part.
    if (damagePart(entry->mPart, -damage))
        return true;  // still whole
    if (entry->mOffNode != kNoPart)
        switchOffHitNode(entry->mOffNode);
    if (entry->mIsArm)
        mIsGuardBreakArm = 1;
    else
        mIsGuardBreakBody = 1;
    return true;
}

// Breaks each part whose break was requested this frame: its broken look, the hit nodes that belong to it
// off, the broken-off parts thrown from their joints, a burst and the break sound.
void uRg41::breakParts() {
    sVelderEffect* effect = effects();
    for (u32 part = 0; part < kPartsNum; ++part) {
        if (!takePartBreakReq(part))
            continue;
        // The request is taken before this test, so one for a part number this model lacks is used
        // up and dropped. The test must stay ahead of the table reads below, which have only
        // kPartNum rows.
        if (part >= kPartNum)
            continue;
        setPartDisplay(part, 2);
        // One node for each part that has a node to switch off: parts 2, 4 and 5. Breaking part 2
        // matches node 2 and switches off node 3. Any node added here needs a row in kNodeParts,
        // because the result is used without a null test.
        for (u32 node : {2u, 16u, 17u}) {
            const NodePart* entry = findNodePart(node);
            if (entry->mPart != part)
                continue;
            switchOffHitNode(entry->mOffNode);
        }
        const Rg41PartBreak& broken = kRg41Breaks[part];
        for (u32 i = 0; i < broken.mPieceNum; ++i) {
            ZeMatrix matrix;
            getJointMatrix(matrix, broken.mPieces[i][2]);
            uOmRgParts::spawnFromCharacter(this, broken.mPieces[i][0], broken.mPieces[i][1], matrix);
        }
        const u32 joint = broken.mEffectJoint;
        requestPartBurst(effect, joint, broken.mLink, false);
        playBankSe47(0);
        endPartBreak(effect, 4, joint, 0);
    }
}

void uRg41::updateBrokenPartSmoke() {
    rigant_model::linkBrokenParts(*this, kPartNum, kRg41Breaks, &Rg41PartBreak::mLink);
}

void uRg41::checkMovePartsBreak() {
    // Losing either part 0 or part 1 is enough, and the same pair also decides the jump flag
    // below. Parts 2 and 3 decide durability, while 4 to 7 affect none of the three.
    if (mIsPartsBreakEnd[0] || mIsPartsBreakEnd[1])
        mIsMovePartsBreak = true;
}

void uRg41::checkJumpPartsBreak() {
    if (mIsPartsBreakEnd[0] || mIsPartsBreakEnd[1])
        mIsJumpPartsBreak = true;
}

void uRg41::checkDurabilityPartsBreak() {
    if (mIsPartsBreakEnd[2] || mIsPartsBreakEnd[3])
        mIsDurabilityPartsBreak = true;
}

void uRg41::requestDeathExplosion() {
    uRigant::requestDeathExplosion();
    mIsHidden = true;
    // Apart from 37 and 29, which belong to parts 0 and 1, the bits of the breakable parts are not
    // in this list; setPartDisplay hides those.
    constexpr u8 kCleared[] = {3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 16, 17, 19,
                               20, 23, 24, 25, 26, 27, 29, 32, 34, 35, 36, 37, 38, 41};
    for (u8 bit : kCleared)
        setPartsDisp(bit, false);
}

void uRg41::startDeathMotion() {
    startMotion(kRg41DeathMotion, kBlend, 0.0f, mBaseMotSpd, kAttrPlay);
    if (mpCharParam) {
        for (u32 part = 0; part < kPartNum; ++part) {
            // Takes the full maximum from each part not yet broken, so however much life it had,
            // none is left. Parts already broken are passed over.
            if (!mIsPartsBreakEnd[part])
                mpCharParam->addPartsLife(u8(part), -getPartsLifeMax(part));
        }
    }
    if (sVelderSound* sound = sounds(); sound && mpResMan && mpResMan->getItem())
        sound->playSeAt(mpResMan->getSound(0), kRg41DeathSe, this, getPos(), this, 0);
}

void uRg41::requestImpactEffect(const ZeVector3& position, const ZeVector3& direction) {
    (void)direction;
    if (sVelderEffect* effect = effects())
        effect->requestEffectKind6(0x06000038, &position, nullptr, nullptr, 0, 0, 0, kEffectLine, -1);
}

void uRg41::updateWeaponTimers() {
    const f32 step = frameStep();
    for (f32* timer :
         {&mGranadeInterval, &mMissileInterval, &mValcanInterval, &mMineInterval, &mStangunInterval,
          &mMissileDanceInterval, &mMissileDanceActInterval, &mValcanRestTimer}) {
        // A timer can end a little below zero, for example 0.5 less a step of 1 gives -0.5, which
        // is why isWeaponReady tests for zero or less.
        if (*timer > 0.0f)
            *timer -= step;
    }
}

bool uRg41::isWeaponReady(s32 type) const {
    switch (type) {
    case 2:
        return mGranadeInterval <= 0.0f;
    case 3:
        return mMissileInterval <= 0.0f;
    case 4:
        return mMineInterval <= 0.0f;
    case 5:
        // This type needs three things: the rest after a burst over, the interval between shots
        // over and no shots left in the loaded burst. Types without a case are never ready.
        return mValcanRestTimer <= 0.0f && mValcanInterval <= 0.0f && mSetValcanNum <= 0;
    default:
        return false;
    }
}

void uRg41::setPillarFormation(u32 no) {
    // Numbers above kFormationMax become the last formation. Every pillar gets its number before
    // its move request, so it does not set off for the old formation.
    mOMPFormationNo = std::min(no, kFormationMax);
    for (uOmMovePillar* pillar : mpOMP) {
        if (!pillar)
            continue;
        pillar->mFormationNo = u8(mOMPFormationNo);
        pillar->mIsMoveReq = true;
    }
    if (sVelderSound* sound = sounds())
        sound->resetSeLock();
}

void uRg41::retreatPillars() {
    for (uOmMovePillar* pillar : mpOMP) {
        if (pillar)
            pillar->mIsRetreatReq = true;
    }
}

bool uRg41::arePillarsArrived() const {
    // An empty slot counts as arrived, so a lost pillar cannot hold up the formation; with no
    // pillars left the answer is true at once. arePillarsRetreated follows the same rule.
    return std::all_of(std::begin(mpOMP), std::end(mpOMP),
                       [](const uOmMovePillar* pillar) { return !pillar || pillar->mIsArrived; });
}

bool uRg41::arePillarsRetreated() const {
    return std::all_of(std::begin(mpOMP), std::end(mpOMP),
                       [](const uOmMovePillar* pillar) { return !pillar || pillar->mIsRetreated; });
}

bool uRg41::takeBarrierRequest() { return std::exchange(mIsBarrierReq, u8(0)) != 0; }
