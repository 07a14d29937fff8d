#include "cThinkEmGh08.h"
#include "ZeProperty.h"
#include "cThinkEmGhCommon.h"
#include "uGh08.h"

HV_THINK_DEFINE(cThinkEmGh08, cThinkEnemy, 0x1A030800)

cThinkEmGh08::Point cThinkEmGh08::S205AppearTbl[kAppearNum] = {
    {-18957.9f, 10286.7f, -15204.7f, 0.0f}, {-18383.4f, 18191.7f, -14507.3f, 0.0f},
    {-25435.8f, 21267.7f, -14103.7f, 0.0f}, {-35115.4f, 20764.7f, -20064.3f, 0.0f},
    {-36115.4f, 22594.7f, -18924.3f, 0.0f}, {-33699.8f, 21382.7f, -13682.4f, 0.0f},
    {-28627.4f, 22002.7f, -12176.5f, 0.0f}, {-25357.4f, 22082.7f, -11846.5f, 0.0f},
    {-24687.4f, 22082.7f, -11846.5f, 0.0f},
};

cThinkEmGh08::Point cThinkEmGh08::S205DestinationTbl[kDestinationNum] = {
    {-28862.1f, 19587.4f, -16138.8f, 0.0f}, {-28719.0f, 20200.0f, -18680.0f, 0.0f},
    {-32096.1f, 20029.8f, -19274.6f, 0.0f}, {-36945.0f, 21250.0f, -19238.0f, 0.0f},
    {-38502.8f, 20330.7f, -16904.9f, 0.0f}, {-36420.0f, 20560.0f, -14274.0f, 0.0f},
    {-33969.9f, 20035.1f, -12019.9f, 0.0f}, {-31429.0f, 21070.0f, -10125.0f, 0.0f},
    {-28280.7f, 20248.3f, -9409.1f, 0.0f},  {-26506.2f, 21547.2f, -12502.9f, 0.0f},
};

cThinkEmGh08::Point cThinkEmGh08::S205TacklePos = {-15631.6f, 24307.1f, -8374.2f, 0.0f};

const s32 cThinkEmGh08::kWaitTable[kWaitTableNum][4] = {
    {26, 6, 6, 6},       {66, 66, 41, 11},  {56, 36, 21, 1},  {66, 36, 21, 1},  {300, 240, 190, 110},
    {68, 38, 28, 13},    {118, 78, 48, 13}, {68, 48, 28, 13}, {38, 23, 18, 13}, {128, 88, 58, 23},
    {270, 180, 140, 95}, {90, 60, 40, 20},  {50, 30, 20, 10},
};

namespace {
namespace thinkGh08 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

enum Cond : u32 {
    kArrived = 0,
    kPassed = 1,
    kDestIs = 2,
    kWingRecover = 3,
    kPhaseIs = 4,
    kDestEven = 5,
    kMoving = 6,
};
enum Cmd : u32 {
    kPhase = 0,
    kNext = 1,
    kPrevious = 2,
    kDestination = 3,
    kAppearTable = 4,
    kDestinationTable = 5,
    kRam = 6,
    kBullet = 7,
    kRandomEven = 8,
    kRandomOdd = 9,
    kClearCounts = 10,
    kShuffle = 11,
    kFastDestination = 12,
    kHover = 13,
    kWaitTime = 14,
};
enum Var : u32 { kVarPhase, kSub, kFlight, kWait, kChoice, kStops, kFlights, kAttacks, kStrafe, kStanding };
constexpr u32 kMoment = 0x60000047;
constexpr u32 kSetEnemyMode = 0x60000029;
constexpr s32 kSegmentMax[7] = {1, 2, 4, 1, 2, 4, 3};

void set(Asm& a, u32 var, s32 value) { a.w({P::OpSetFree, var, u32(value)}); }
void add(Asm& a, u32 var) { a.w({P::OpAddFree, var, 1}); }
Asm& varIs(Asm& a, u32 var, s32 value) { return a.freeIs(P::CondEqual, var, value); }

void waitVar(Asm& a, u8 mode, u8 action) {
    a.w({P::OpWhile, P::CondGreater, kWait, 0}).act(mode, action).w({P::OpSubFreeTime, kWait, 1}).endWhile();
}
void waitFor(Asm& a, s32 ticks) {
    set(a, kWait, ticks);
    waitVar(a, 0, 0);
}
void rest(Asm& a, s32 table) {
    a.cmd(kWaitTime, table);
    waitVar(a, 0, 0);
}
void wingRest(Asm& a, s32 table) {
    a.cmd(kWaitTime, table);
    waitVar(a, 2, 4);
}
void flyToArrival(Asm& a) { a.whileNot(kArrived).act(2, 0).endWhile(); }

void singleShot(Asm& a) { a.cmd(kBullet, 0).actForce(1, 4); }
void sideShot(Asm& a, s32 side) { a.cmd(kBullet, side).actForce(1, 4); }
void shotRequest(Asm& a, u32 variant) { a.cmd(CmdShot, s32(variant << 8)); }

void attackA(Asm& a) {
    singleShot(a);
    rest(a, 1);
}

// Two side shots, the target's side first, then a rest.
void attackB(Asm& a) {
    waitFor(a, 15);
    a.when(CondTargetLeft);
    sideShot(a, 1);
    waitFor(a, 20);
    sideShot(a, 2);
    a.otherwise();
    sideShot(a, 2);
    waitFor(a, 20);
    sideShot(a, 1);
    a.end();
    rest(a, 3);
}

// Five shots in turn, alternating shot variants 3 and 4, then a rest.
void attackC(Asm& a) {
    a.actForce(1, 0);
    shotRequest(a, 3);
    a.actForce(1, 3);
    waitFor(a, 15);
    for (u32 variant : {4u, 3u, 4u}) {
        a.actForce(1, 2);
        shotRequest(a, variant);
        a.actForce(1, 3);
        waitFor(a, 15);
    }
    a.actForce(1, 2);
    shotRequest(a, 3);
    a.actForce(1, 1);
    rest(a, 4);
}

// A shot of variant `N` between (1, 5) and (1, 6), forced for variant 6, then the rest of its own table.
template <u32 N>
void attackD(Asm& a) {
    if (N == 6)
        a.actForce(1, 5);
    else
        a.act(1, 5);
    shotRequest(a, N);
    if (N == 6)
        a.actForce(1, 6);
    else
        a.act(1, 6);
    rest(a, N == 6 ? 6 : N == 7 ? 7 : N == 10 ? 8 : N == 11 ? 9 : 10);
}

void attackE(Asm& a) {
    a.act(1, 8);
    shotRequest(a, 5);
    a.act(1, 9);
}

void attackF(Asm& a) {
    singleShot(a);
    a.cmd(kRandomOdd);
    flyToArrival(a);
    singleShot(a);
    rest(a, 2);
}

// A run of flights to random odd points, each ending in a shot, a side shot toward the target's side or an
// attack with shot 3 or 4. Once the strafe count runs out the run ends at once in attack E; when the flights
// run out first the wings rest.
void attackG(Asm& a) {
    singleShot(a);
    a.w({P::OpRandomFree, kChoice, 1u << 16 | 5u});
    a.w({P::OpRandomFree, kStrafe, 3u << 16});
    a.w({P::OpWhile, P::CondGreater, kChoice, 0});
    a.cmd(kRandomOdd);
    flyToArrival(a);
    varIs(a, kStrafe, 0);
    attackE(a);
    a.ret().end();
    a.w({P::OpSubFree, kStrafe, 1});
    a.chance(35, 100);
    singleShot(a);
    a.otherwise().chance(50, 100).when(CondTargetLeft);
    sideShot(a, 1);
    a.otherwise();
    sideShot(a, 2);
    a.end().otherwise().chance(55, 100).actForce(1, 0);
    shotRequest(a, 3);
    a.actForce(1, 1).otherwise().actForce(1, 0);
    shotRequest(a, 4);
    a.actForce(1, 1).end().end().end();
    a.w({P::OpSubFree, kChoice, 1}).endWhile();
    wingRest(a, 5);
}

void attackH(Asm& a) {
    a.cmd(kRam);
    flyToArrival(a);
    holdFor(a, 2, 3, 90);
    a.act(1, 7);
    wingRest(a, 11);
}

void flyOn(Asm& a, u32 command) {
    a.cmd(command);
    set(a, kFlight, 1);
    add(a, kFlights);
    set(a, kStops, 0);
}

/// Under an open condition: after a flight, flight step `done`; after two stops or at 30 in 100 another
/// flight by `command`, else step `done`. Closes the condition.
void flightChoice(Asm& a, u32 command, s32 done) {
    a.freeIs(P::CondGreaterEqual, kFlights, 1);
    set(a, kFlights, 0);
    set(a, kFlight, done);
    a.otherwise().freeIs(P::CondGreaterEqual, kStops, 2);
    flyOn(a, command);
    a.otherwise().chance(30, 100);
    flyOn(a, command);
    a.otherwise();
    set(a, kFlight, done);
    a.end().end().end().end();
}

// A flight with `Command` (the next or the previous point): passing the first point it flies on; passing the
// second, `flightChoice` may fly on again, else the boss stops at the point it is bound for and the attack
// step follows.
template <u32 Command>
void flightStep(Asm& a) {
    a.unless(kMoment, 1 << 24).actForce(2, 0).end();
    varIs(a, kFlight, 0);
    set(a, kFlight, 1);
    a.cmd(Command);
    a.otherwise();
    varIs(a, kFlight, 1);
    a.when(kPassed);
    set(a, kFlight, 2);
    a.cmd(Command).end();
    a.otherwise();
    varIs(a, kFlight, 2);
    a.when(kPassed);
    flightChoice(a, Command, 3);
    a.otherwise().when(kArrived);
    set(a, kSub, 2);
    set(a, kFlight, 0);
    add(a, kStops);
    a.end().end().end().end();
    a.wait(1);
}

// The last phase's flight: to a random odd point, then on or to a stop that counts toward attack H.
void flightStep3(Asm& a) {
    varIs(a, kFlight, 0).cmd(kRandomOdd);
    set(a, kFlight, 1);
    a.otherwise();
    varIs(a, kFlight, 1);
    a.when(kArrived);
    flightChoice(a, kRandomOdd, 2);
    a.wait(1);
    a.otherwise();
    set(a, kSub, 2);
    set(a, kFlight, 0);
    add(a, kStops);
    add(a, kAttacks);
    a.end().end();
}

void wingRecovery(Asm& a) { a.when(kWingRecover).act(2, 1).end(); }

/// The attack of the shuffled choice: `attacks` by the value of variable 4.
void chooseAttack(Asm& a, std::initializer_list<cThinkAsm::Routine> attacks) {
    u32 value = 0;
    for (cThinkAsm::Routine attack : attacks) {
        varIs(a, kChoice, s32(value++));
        a.call(attack).end();
    }
}

void phase0(Asm& a) { a.cmd(kDestinationTable).cmd(kDestination, 0).actForce(2, 0).cmd(kPhase, 1).wait(1); }

// The first phase until life falls below 76 %: flights forward along the table with stops, and at each stop
// attack A or one of two shots of attack D by the shuffle, then a rest.
void phase1(Asm& a) {
    a.unless(CondLifePercent, 76).cmd(kPhase, 2).wait(1).end();
    a.call(wingRecovery);
    varIs(a, kSub, 0);
    set(a, kSub, 1);
    set(a, kFlight, 0);
    set(a, kStops, 0);
    set(a, kFlights, 0);
    a.cmd(kClearCounts).cmd(kDestination, 0);
    a.otherwise();
    varIs(a, kSub, 1).call(flightStep<kNext>);
    a.otherwise();
    varIs(a, kSub, 2);
    set(a, kSub, 3);
    a.cmd(kShuffle, 2);
    chooseAttack(a, {attackA, attackD<6>, attackD<10>});
    a.otherwise();
    set(a, kSub, 1);
    rest(a, 12);
    a.end().end().end();
}

// The second phase until life falls below 52 %: flights backward along the table, and at each stop one of
// attacks F, B and D by the shuffle, then a rest.
void phase2(Asm& a) {
    a.unless(CondLifePercent, 52).cmd(kPhase, 3).wait(1).end();
    a.call(wingRecovery);
    varIs(a, kSub, 0);
    set(a, kSub, 1);
    set(a, kStops, 0);
    set(a, kFlights, 0);
    a.cmd(kClearCounts);
    a.when(kArrived);
    set(a, kFlight, 0);
    a.end();
    a.otherwise();
    varIs(a, kSub, 1).call(flightStep<kPrevious>);
    a.otherwise();
    varIs(a, kSub, 2);
    set(a, kSub, 3);
    a.cmd(kShuffle, 2);
    chooseAttack(a, {attackF, attackB, attackD<11>});
    a.otherwise();
    set(a, kSub, 1);
    rest(a, 13);
    a.end().end().end();
    a.wait(1);
}

// The last phase: attack H first and at every eighth stop, flights in between, and at the other stops the
// boss faces the target and takes one of five attacks by the shuffle.
void phase3(Asm& a) {
    a.call(wingRecovery);
    varIs(a, kSub, 0);
    set(a, kSub, 1);
    for (u32 var : {u32(kFlight), u32(kStops), u32(kFlights), u32(kAttacks)})
        set(a, var, 0);
    a.cmd(kClearCounts).call(attackH);
    a.otherwise();
    varIs(a, kSub, 1).call(flightStep3);
    a.otherwise();
    varIs(a, kSub, 2);
    set(a, kSub, 3);
    a.freeIs(P::CondGreaterEqual, kAttacks, 8);
    set(a, kAttacks, 0);
    a.call(attackH);
    a.otherwise().whileNot(CondTargetAngle, 170).act(2, 3).endWhile();
    a.cmd(kShuffle, 4);
    chooseAttack(a, {attackG, attackC, attackD<7>, attackD<12>, attackE});
    a.end();
    a.otherwise();
    set(a, kSub, 1);
    a.end().end().end();
}

void standingMain(Asm& a) {
    a.w({P::OpRandomFree, kStanding, 3u << 16});
    u32 value = 0;
    for (cThinkAsm::Routine attack :
         std::initializer_list<cThinkAsm::Routine>{attackA, attackB, attackC, attackD<12>}) {
        a.freeIs(P::CondEqual, kStanding, s32(value++)).call(attack).end();
    }
    waitFor(a, 90);
}

void standMain(Asm& a) { a.act(0, 0).wait(1); }
void startMain(Asm& a) { a.act(2, 2).cmd(kSetEnemyMode, cThinkEnemy::ModeBattle).wait(1); }

HV_GH_PROGRAM(standProgram, standMain)
HV_GH_PROGRAM(startProgram, startMain)
HV_GH_PROGRAM(standingProgram, standingMain)
HV_GH_PROGRAM(phase0Program, phase0)
HV_GH_PROGRAM(phase1Program, phase1)
HV_GH_PROGRAM(phase2Program, phase2)
HV_GH_PROGRAM(phase3Program, phase3)

const cThinkProgram& phaseProgram(s32 phase) {
    return phaseProgramOf({phase0Program, phase1Program, phase2Program, phase3Program}, phase);
}

bool isStanding(const uCharacter* c) { return c->getUserWork(11) != 0; }

}  // namespace thinkGh08
}  // namespace

cThinkEmGh08::cThinkEmGh08() {
    for (u32 i = 0; i < 8; ++i)
        mThinkScript.setFree(i, 0);
}

void cThinkEmGh08::registerProperties(ZePropertyList& list) {
    using Pr = ZeProperty;
    cThinkEnemy::registerProperties(list);
    list.addPage(this, "ThinkEmGh08");
    list.addPage(this, "Basic");
    list.add(Pr("mDestNum", Pr::TypeS32, 0, this, &mDestNum));
    list.add(Pr("mDestIndex", Pr::TypeS32, 0, this, &mDestIndex));
    list.add(Pr("mAtckCount", Pr::TypeS32, Pr::FlagArray, this, &mAtckCount[0], kAttackNum));
    list.addPageEnd(this);
    list.addPage(this, "S205 Table Data");
    list.addPage(this, "Appear Pos Data");
    list.add(Pr("S205AppearTbl", Pr::TypeVector3, Pr::FlagArray, this, &S205AppearTbl[0], kAppearNum));
    list.addPageEnd(this);
    list.addPage(this, "Destination Table Data");
    list.add(Pr("S205DestinationTbl", Pr::TypeVector3, Pr::FlagArray, this, &S205DestinationTbl[0],
                kDestinationNum));
    list.addPageEnd(this);
    list.addPage(this, "Tackle Pos Data");
    list.add(Pr("S205TacklePos", Pr::TypeVector3, 0, this, &S205TacklePos));
    list.addPageEnd(this);
    list.addPageEnd(this);
    list.addPageEnd(this);
}

void cThinkEmGh08::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

s16 cThinkEmGh08::classifyHit(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    if (u8(character->mActNo) == 3 && character->mActNo != uCharacter::kNoAction)
        return -1;
    if (cThinkEmGhCommon::isHeavy(character))
        return 2;
    return cThinkEmGhCommon::isMedium(character) ? 1 : -1;
}

// A wing break answers 128 once that wing's seven segments have lost 8 life in all (5 when down); a hit too
// light to classify still gives 1 on nodes 0 to 2 when its attack was placed by its owner.
u16 cThinkEmGh08::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh08;
    s16 level = classifyHit(character, record);
    const auto* unit = zeCast<uGh08>(character);
    const s32 part = character->mPartsBreakNo;
    if (unit && partBrokeNow(character) && part >= 0 && part <= 15) {
        const u32 wing = part < 8 ? 0 : 8;
        s32 lost = 0;
        for (u32 s = 0; s < 7; ++s)
            lost += kSegmentMax[s] - unit->mWingLife[wing + s];
        if (lost >= 8)
            return isDown(character) ? 5 : 128;
    }
    if (level < 0) {
        if (!record || !record->Flag || !(u8(record->Attribute) & cHitAttr::LowOwnerPlaced) ||
            record->NodeNo > 2)
            return kNoAction;
        level = 1;
    }
    return isDown(character) ? 5 : u16(level);
}

u16 cThinkEmGh08::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    u16 answer = cThinkEnemy::selectDownAction(character, record);
    if (answer != kNoAction)
        answer = cThinkEmGhCommon::isDown(character) ? 5 : 0;
    if (cThinkEmGhCommon::isFrozen(character))
        answer = 15;
    return answer;
}

s32 cThinkEmGh08::drawDestination(bool odd) const {
    const s32 pairs = mDestNum / 2 - 1;
    if (!mpDestTbl || pairs <= 0)
        return -1;
    const s32 r = s32(cThinkEmGhCommon::drawRandom() % u32(pairs));
    const s32 pair = r >= mDestIndex / 2 ? r + 1 : r;
    const s32 index = 2 * pair + (odd ? 1 : 0);
    return index < mDestNum ? index : -1;
}

// A value from 0 to `last` not drawn since the counts were last cleared; once all were, the counts clear and
// any value may come.
s32 cThinkEmGh08::shuffle(u32 last) {
    if (last >= kAttackNum)
        return -1;
    s32 candidates[kAttackNum];
    u32 count = 0;
    for (u32 v = 0; v <= last; ++v) {
        if (mAtckCount[v] == 0)
            candidates[count++] = s32(v);
    }
    s32 value;
    if (count) {
        value = candidates[cThinkEmGhCommon::drawRandom() % count];
    } else {
        for (s32& n : mAtckCount)
            n = 0;
        value = s32(cThinkEmGhCommon::drawRandom() % (last + 1));
    }
    ++mAtckCount[value];
    return value;
}

void cThinkEmGh08::moveTo(uCharacter* character, s32 index, bool fast) {
    auto* unit = zeCast<uGh08>(character);
    if (!unit || !mpDestTbl || index < 0 || index >= mDestNum)
        return;
    const Point& p = mpDestTbl[index];
    if (fast)
        unit->mFly.dashTo(ZeVector3(p.x, p.y, p.z));
    else
        unit->mFly.moveTo(ZeVector3(p.x, p.y, p.z));
}

// The flight's state: hovering at a point, passing one, which point, the wing's recovery, the phase, an even
// point and moving.
u8 cThinkEmGh08::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh08;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    const auto* unit = zeCast<uGh08>(character);
    switch (code) {
    case kArrived:
        return unit && unit->mFly.mRno == uGh08::Fly::StateHover;
    case kPassed:
        return unit && unit->mFly.mIsThrough;
    case kDestIs:
        return mDestIndex == argument;
    case kWingRecover:
        return unit && unit->mWingRecoverReq;
    case kPhaseIs:
        return mThinkScript.getFree(kVarPhase) == argument;
    case kDestEven:
        return mDestIndex % 2 == 0;
    case kMoving:
        return unit && unit->mFly.isMoving();
    default:
        return 0;
    }
}

// The flying boss's commands, none of which makes the script wait: the phase, flights along the destination
// table (next, back, chosen or at random among the even or odd points), the entry and battle tables, the ram,
// the bullet type, the attack shuffle and the waiting time of the difficulty.
u8 cThinkEmGh08::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh08;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh08>(character);
    switch (code) {
    case kPhase:
        mThinkScript.setFree(kVarPhase, argument);
        for (u32 i = 1; i < 8; ++i)
            mThinkScript.setFree(i, 0);
        break;
    case kNext:
        if (mpDestTbl && mDestNum > 0) {
            mDestIndex = mDestIndex + 1 >= mDestNum ? 0 : mDestIndex + 1;
            moveTo(character, mDestIndex, false);
        }
        break;
    case kPrevious:
        if (mpDestTbl && mDestNum > 0) {
            mDestIndex = mDestIndex <= 0 ? mDestNum - 1 : mDestIndex - 1;
            moveTo(character, mDestIndex, false);
        }
        break;
    case kDestination:
    case kFastDestination:
        if (mpDestTbl && argument >= 0 && argument < mDestNum) {
            mDestIndex = argument;
            moveTo(character, mDestIndex, code == kFastDestination);
        }
        break;
    // The entry flight starts at the table's first point and flies on to the second.
    case kAppearTable:
        mpDestTbl = S205AppearTbl;
        mDestNum = s32(kAppearNum);
        mpTacklePos = nullptr;
        if (character)
            character->setPos(ZeVector3(S205AppearTbl[0].x, S205AppearTbl[0].y, S205AppearTbl[0].z));
        mDestIndex = 1;
        moveTo(character, 1, false);
        if (unit)
            unit->setAdjustDest(true);
        break;
    case kDestinationTable:
        mpDestTbl = S205DestinationTbl;
        mDestNum = s32(kDestinationNum);
        mpTacklePos = &S205TacklePos;
        mDestIndex = 9;
        moveTo(character, 9, false);
        if (unit)
            unit->setAdjustDest(false);
        break;
    case kRam:
        if (unit) {
            unit->mIsTackle = true;
            const ZeVector3 to =
                mpTacklePos ? ZeVector3(mpTacklePos->x, mpTacklePos->y, mpTacklePos->z) : ZeVector3();
            unit->mFly.dashTo(to);
        }
        break;
    case kBullet:
        if (unit)
            unit->mBulletType = u32(argument);
        break;
    // A random point of the wanted side is flown to fast; the pair the boss is at is never drawn.
    case kRandomEven:
    case kRandomOdd:
        if (const s32 index = drawDestination(code == kRandomOdd); index >= 0) {
            mDestIndex = index;
            moveTo(character, index, true);
        }
        break;
    case kClearCounts:
        for (s32& n : mAtckCount)
            n = 0;
        break;
    case kShuffle:
        if (const s32 value = shuffle(u32(argument)); value >= 0)
            mThinkScript.setFree(kChoice, value);
        break;
    case kHover:
        if (unit)
            unit->mFly.resumeMove();
        break;
    case kWaitTime:
        if (argument >= 1 && argument <= s32(kWaitTableNum)) {
            const u32 level = difficulty();
            mThinkScript.setFree(kWait, kWaitTable[argument - 1][level < 4 ? level : 0]);
        }
        break;
    default:
        break;
    }
    return 0;
}

void cThinkEmGh08::modeStandby(uCharacter* character) {
    if (thinkGh08::isStanding(character))
        setMode(ModeBattle);
    else
        cThinkEnemy::modeStandby(character);
}

void cThinkEmGh08::actStandby(uCharacter* character) {
    using namespace thinkGh08;
    runMain(character, isStanding(character) ? standProgram() : startProgram());
}

void cThinkEmGh08::actSearch(uCharacter* character) { runMain(character, thinkGh08::standProgram()); }

void cThinkEmGh08::actBattle(uCharacter* character) {
    using namespace thinkGh08;
    runMain(character,
            isStanding(character) ? standingProgram() : phaseProgram(mThinkScript.getFree(kVarPhase)));
}
