/*
 * Runs stationary enemy mechs from small scripted programs. The builder functions lay down steps
 * on a `cThinkAsm`, and the act methods pass the resulting programs to `runMain`, which executes
 * them on the base's `mThinkScript`. The base's mode machine picks the act method: the cannon
 * sweeps in search and attacks in battle, while the mounts run one program in both. Hits go from
 * `classifyHit` through `mapDamage` with a row defined here, and a reaction that starts makes the
 * base restart the scripts.
 */
#include "cThinkEmRgE0.h"
#include "uRgE0.h"

HV_THINK_DEFINE(cThinkEmRgE0, cThinkEnemy, 0x1A02E000)
HV_THINK_DEFINE(cThinkEmRgE1, cThinkEnemy, 0x1A02E100)
HV_THINK_DEFINE(cThinkEmRgE2, cThinkEnemy, 0x1A02E200)

namespace {
namespace thinkRgE0 {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;

constexpr s16 kTurnSpeed = 4;
constexpr u32 kPierceBits = 0x04 | 0x40;
constexpr DamageRow kRowE0{kSame, kSame, kSame, kSame, kSame, kSame, PartStepAll};
// Categories 2 and 3 give no reaction; one without a column, such as 5 for a running down timer,
// passes unchanged through `mOther`.
constexpr DamageRow kRowE1{kNone, kNone, 8, 13, 14, kSame, PartNone};

// The chance is drawn again on each pass; the one-frame wait hands control back between draws.
void chanceWait(Asm& a, u32 odds) { a.untilChance(odds).wait(1).endWhile(); }

void sweepMain(Asm& a) {
    a.act(0, 0).cmd(CmdForwardAim, 1024).wait(150);
    chanceWait(a, 60);
    a.cmd(CmdForwardAim, 3072).wait(150);
    chanceWait(a, 60);
}

/// Back to the start, aiming ahead, once a target shows up.
void leaveOnTarget(Asm& a) { a.when(CondTargetInSight).cmd(CmdScatterAim, 0).startOver().end(); }

// Like `chanceWait`, but sight is tested before each wait, so a target ends the hold without
// waiting for the draw.
void watchWait(Asm& a, u32 odds) {
    a.untilChance(odds);
    leaveOnTarget(a);
    a.wait(1).endWhile();
}

// Sight is not tested in here: once begun, the script plays through fixed waits of 30 + 60 + 120 =
// 210 plus three random holds. The single shot request comes before the aim swings away.
void attack(Asm& a) {
    a.cmd(CmdShotReady, 0).wait(30).cmd(CmdForwardAim, 1024).wait(60);
    chanceWait(a, 30);
    a.cmd(CmdForwardAim, 3072).wait(120);
    chanceWait(a, 30);
    a.cmd(CmdScatterAim, 0);
    chanceWait(a, 30);
}

// The fixed cannon attacks a target in its band and in front of it; otherwise it only aims at the target
// point, and with no target looks left and right until one shows up.
void cannonMain(Asm& a) {
    a.act(0, 0);
    a.when(CondTargetInSight);
    // The angle is in 4096ths of a turn, so 128 is 11.25 degrees. The three `otherwise` lines
    // below close these tests from the innermost outwards.
    a.when(CondFlatFar).when(CondTargetAngle, 128).unless(CondFlatNear).call(attack);
    a.otherwise().cmd(CmdScatterAim, 0).end();
    a.otherwise().cmd(CmdScatterAim, 0).end();
    a.otherwise().cmd(CmdScatterAim, 0).end();
    // This branch answers the sight test and stays open until the last `end`.
    a.otherwise().cmd(CmdScatterAim, 0);
    // Sixty sight checks, one wait apart, before the aim leaves the target point.
    a.repeat(60);
    leaveOnTarget(a);
    a.wait(1).endRepeat();
    a.cmd(CmdForwardAim, 1024);
    watchWait(a, 30);
    a.cmd(CmdForwardAim, 3072);
    watchWait(a, 30);
    a.end();
}

void mountMain(Asm& a) { a.when(CondHasRide).cmd(CmdDismount).otherwise().act(0, 0).end(); }

HV_GH_PROGRAM(sweepProgram, sweepMain)
HV_GH_PROGRAM(cannonProgram, cannonMain)
HV_GH_PROGRAM(mountProgram, mountMain)

}  // namespace thinkRgE0
}  // namespace

// The byte is rewritten for every non-null record, even if the base then answers -1; a hit without
// these bits clears it.
s16 cThinkEmRgE0::classifyHit(uCharacter* character, const cHit::DmgInfo* record) {
    if (auto* cannon = zeCast<uRgE0>(character); cannon && record)
        cannon->mPilotTurnReq = (record->Attribute & thinkRgE0::kPierceBits) ? 1 : 0;
    return cThinkEnemy::classifyHit(character, record);
}

u16 cThinkEmRgE0::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record), thinkRgE0::kRowE0);
}

// The base can enter standby and call this in the same frame; its next free standby update already
// moves on to search or battle.
void cThinkEmRgE0::actStandby(uCharacter* character) {
    character->mTurnSpeed = thinkRgE0::kTurnSpeed;
    character->mShootTargetPos = character->getPos();
    requestAct(character, 0, 0);
}

void cThinkEmRgE0::actSearch(uCharacter* character) { runMain(character, thinkRgE0::sweepProgram()); }

void cThinkEmRgE0::actBattle(uCharacter* character) { runMain(character, thinkRgE0::cannonProgram()); }

// Category 1 must become `kNone` before the mapping, because the row would let it through as
// itself.
#define HV_THINK_EM_RG_MOUNT_DEFINE(Name)                                                                    \
    u16 Name::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {                       \
        const s16 category = classifyHit(character, record);                                                 \
        return cThinkEmRgCommon::mapDamage(                                                                  \
            character, record, category == 1 ? cThinkEmRgCommon::kNone : category, thinkRgE0::kRowE1);       \
    }                                                                                                        \
                                                                                                             \
    HV_THINK_EM_RG_SIMPLE_CODES(Name)                                                                        \
                                                                                                             \
    void Name::actStandby(uCharacter* character) {                                                           \
        character->mTurnSpeed = thinkRgE0::kTurnSpeed;                                                       \
        requestAct(character, 0, 0);                                                                         \
    }                                                                                                        \
                                                                                                             \
    void Name::actSearch(uCharacter* character) { runMain(character, thinkRgE0::mountProgram()); }           \
                                                                                                             \
    void Name::actBattle(uCharacter* character) { runMain(character, thinkRgE0::mountProgram()); }
HV_THINK_EM_RG_MOUNT_DEFINE(cThinkEmRgE1)
HV_THINK_EM_RG_MOUNT_DEFINE(cThinkEmRgE2)
