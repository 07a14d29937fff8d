/*
 * Drives a family of walkers that share one class but differ in reach and combat program.
 * variantOf folds a character's id into a variant byte, which selects both the program in
 * actBattle and the distances that checkCondition reads from kBands. The main programs face,
 * approach and attack, while an interrupt program handles a target that comes too close; both
 * count down in kPauseVar. Hits bypass the programs: selectDamageAction picks a reaction through
 * classifyHit, and selectDownAction refines the base class's answer.
 */
#include "cThinkEmGh0B.h"
#include "GameMath.h"
#include "ZeMatrix.h"
#include "cThinkEmGhCommon.h"
#include "uGh0B.h"

#include <cmath>

HV_THINK_DEFINE(cThinkEmGh0B, cThinkEnemy, 0x1A030B00)
HV_THINK_DEFINE(cThinkEmGh8B, cThinkEmGh0B, 0x1A038B00)
HV_THINK_DEFINE(cThinkEmGh17, cThinkEmGh0B, 0x1A031700)
HV_THINK_DEFINE(cThinkEmGh1C, cThinkEmGh0B, 0x1A031C00)
HV_THINK_DEFINE(cThinkEmGh97, cThinkEmGh17, 0x1A039700)

namespace {
namespace thinkGh0B {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

enum Cond : u32 {
    kHeadOn = 0,
    kTargetStaggered = 1,
    // The three band codes must stay consecutive and in this order, because checkCondition uses
    // code - kBand2 as the index into mBand.
    kBand2 = 2,
    kBand3 = 3,
    kBand4 = 4,
    kVariant0B = 5,
    kVariant17 = 6,
    kVariant1C = 7,
    kAliveLonger = 8,
};
constexpr u32 kMoment27 = 0x60000047;

/// Bands 2, 3 and 4 of the three variants.
struct Bands {
    u8 mVariant;
    // The bands are not sorted by size: in each row band 4 is the nearest, band 2 lies between and
    // band 3 is the widest.
    f32 mBand[3];
};
constexpr Bands kBands[] = {{0x0B, {600, 750, 450}}, {0x17, {700, 900, 500}}, {0x1C, {300, 750, 250}}};

// Does nothing when the target is staggered or the permit is refused, and the caller carries on as
// if it had lunged.
void lunge(Asm& a) {
    a.unless(kTargetStaggered).when(CondAttackPermit).act(1, 0).act(1, 1).act(1, 2).end().end();
}

void approach(Asm& a, u32 low, u32 high) {
    // The operand packs the random span in the upper 16 bits and the minimum in the lower 16, so
    // high must not be below low. For 40 and 120 it is 80 << 16 | 40, a countdown starting between
    // 40 and 120.
    a.w({cThinkProgram::OpRandomFree, kPauseVar, (high - low) << 16 | low});
    a.w({cThinkProgram::OpWhile, cThinkProgram::CondGreater, kPauseVar, 0});
    a.when(kBand2, 0).leave().end();
    a.unless(CondTargetAngle, 1365).leave().end();
    // When something pushes the walker back, it performs 2/0 once, waits for moment bit 27 and
    // gives up the approach instead of walking on against the obstacle.
    a.when(kHeadOn).act(2, 0).whileNot(kMoment27, 1 << 27).wait(1).endWhile().leave().end();
    a.act(0, 2).w({cThinkProgram::OpSubFreeTime, kPauseVar, 1});
    a.endWhile();
}
void approachShort(Asm& a) { approach(a, 40, 120); }
void approachLong(Asm& a) { approach(a, 150, 230); }

void outside(Asm& a, bool longApproach) {
    a.call(face).call(longApproach ? approachLong : approachShort);
    pauseBetween(a, 1, 60);
}

// The jump is rolled just when the lunge roll failed, so its odds apply to the remainder: with 65
// and 25 a round lunges in 65 %, jumps in 8.75 % and merely pauses in 26.25 %. A target inside
// band 4 skips both rolls.
void variant0B(Asm& a, u32 lungeOdds, u32 jumpOdds, u32 low, u32 high) {
    a.call(face);
    a.unless(kBand4, 0);
    a.chance(lungeOdds, 100).call(lunge).startOver().end();
    a.chance(jumpOdds, 100).act(2, 9).startOver().end();
    a.end();
    pauseBetween(a, low, high);
}

void main0B(Asm& a) {
    a.when(kBand3, 0);
    variant0B(a, 65, 25, 20, 21);
    a.otherwise();
    outside(a, false);
    a.end();
}

// Model 17's round: it faces a target in band 3, attacks or lunges within band 2, else its outside round.
void main17(Asm& a) {
    a.when(kBand3, 0).call(face);
    a.when(kBand2, 150);
    // With the permit given, the nested rolls make 38.5 % action 1/3, 31.5 % a lunge and 30 %
    // nothing. The band test above reaches 700 + 150 = 850, so the even roll below serves targets
    // between 850 and 900.
    a.chance(70, 100).when(CondAttackPermit).chance(55, 100).actForce(1, 3).otherwise().call(lunge);
    a.end().end().end();
    a.otherwise().when(CondAttackPermit).chance(1, 2).actForce(1, 3).end().end().end();
    pauseBetween(a, 10, 15);
    a.otherwise();
    outside(a, false);
    a.end();
}

void main1C(Asm& a) {
    a.when(kBand3, 0);
    // Once the walker's timer has reached 300, 40 % of the rounds close in first. The approach
    // stops at band 2 itself, and the extra 45 in the next test still allows 1/4 if the target has
    // backed off a little. Otherwise the round continues with the usual rolls.
    a.when(kAliveLonger, 300).chance(40, 100).call(face).call(approachLong);
    a.when(kBand2, 45).act(1, 4).startOver().end().end().end();
    variant0B(a, 70, 10, 10, 15);
    a.otherwise();
    outside(a, true);
    a.end();
}

void interruptMain(Asm& a, u32 low, u32 high) {
    a.when(kBand4, 0).act(2, 8);
    a.w({cThinkProgram::OpRandomFree, kPauseVar, (high - low) << 16 | low});
    a.w({cThinkProgram::OpWhile, cThinkProgram::CondGreater, kPauseVar, 0});
    // The reverse of the approach: here the wait ends as soon as the target is outside band 2 or
    // no longer in front.
    a.unless(kBand2, 0).leave().end().unless(CondTargetAngle, 1365).leave().end();
    a.act(0, 0).w({cThinkProgram::OpSubFreeTime, kPauseVar, 1}).endWhile();
    a.end().giveWay();
}
void interruptShort(Asm& a) { interruptMain(a, 40, 120); }
void interruptLong(Asm& a) { interruptMain(a, 30, 60); }

void idleMain(Asm& a) {
    // Action 2/5 is requested once, and the loop then holds the program until home is within 500.
    a.unless(CondHomeDist, 500).act(2, 5).whileNot(CondHomeDist, 500).wait(1).endWhile().end();
    pause(a, 1);
}

HV_GH_PROGRAM(program0B, main0B)
HV_GH_PROGRAM(program17, main17)
HV_GH_PROGRAM(program1C, main1C)
HV_GH_PROGRAM(interruptProgram, interruptShort)
HV_GH_PROGRAM(interrupt1CProgram, interruptLong)
HV_GH_PROGRAM(idleProgram, idleMain)

// Whether the push of the object adjustment comes against the walker's facing (within about 45 degrees).
bool isHeadOn(const uCharacter* c) {
    if (c->mObjAdj.mAdjNum == 0)
        return false;
    const ZeVector3 push = c->mObjAdj.mAdjVec;
    const f32 l = length(push);
    // A zero push has no direction, and the division below would fail on it.
    if (l <= 0.0f)
        return false;
    const ZeVector3 forward = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(c->getQuat()));
    // A push straight against the facing gives -1 and passes; one from the side gives 0 and does
    // not.
    return dot(push * (1.0f / l), forward) < -0.7f;
}

bool hangsUpsideDown(const uCharacter* c) {
    const ZeVector3 up = transformVector(ZeVector3(0.0f, 1.0f, 0.0f), quatToMatrix(c->getQuat()));
    // The limit is the cosine of 45 degrees, so the body's up axis must point more than 135
    // degrees away from upright. On a vertical wall up.y is 0, which does not count.
    return up.y < -std::cos(0.7853982f);
}

}  // namespace thinkGh0B
}  // namespace

u8 cThinkEmGh0B::variantOf(u8 id) {
    switch (id) {
    case 0x0B:
    case 0x8B:
        return 0x0B;
    case 0x17:
    case 0x97:
        return 0x17;
    case 0x1C:
    case 0x9C:
        return 0x1C;
    default:
        // An unknown id matches no row of kBands, so all its band tests fail, and actBattle gives
        // it the 0x0B program.
        return 0;
    }
}

void cThinkEmGh0B::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

// A body attack is always 2; heavy and medium hits 3 and 2 (none during damage 3), electric ones 8 (none
// during any damage).
s16 cThinkEmGh0B::classifyHit(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh0B;
    if (!record || !record->Flag)
        return -1;
    const bool inDamage = u8(character->mActNo) == 3 && character->mActNo != uCharacter::kNoAction;
    if (recordBits(record) & cHitAttr::LowBodyAttack)
        return 2;
    // Tested before the electric case, so a heavy or medium hit during 3/3 is ignored even if it
    // is electric too.
    if (isHeavy(character) || isMedium(character))
        return isAct(character, 3, 3) ? -1 : isHeavy(character) ? 3 : 2;
    if (isSpecial(character))
        return inDamage ? -1 : 8;
    return -1;
}

u16 cThinkEmGh0B::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const auto* walker = zeCast<uGh0B>(character);
    // Comes before the classification, so any registered hit, even a light one, gives 3 while the
    // walker is off its surface.
    if (walker && record && record->Flag && walker->isOffSurface())
        return 3;  // knocked off: it holds on to nothing
    // The -1 of classifyHit becomes 65535 in the cast.
    return u16(classifyHit(character, record));
}

// A down falls one of three ways at random, or 129 hanging upside down, 14 for an active hit, 128 for heavy
// attack bits (some at 2 in 3), 130 for the blast type and 15 frozen, the later ones winning.
u16 cThinkEmGh0B::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh0B;
    // The base class decides whether there is a down at all; the steps below just choose which
    // one.
    u16 answer = cThinkEnemy::selectDownAction(character, record);
    if (answer == kNoAction)
        return answer;
    static constexpr u16 kThirds[] = {0, 131, 132};
    answer = kThirds[drawRandom() % 3];
    if (hangsUpsideDown(character))
        answer = 129;
    if (character->testActiveHit() && !(character->mStatus & uCharacter::StatusCountsDead))
        answer = 14;
    const u32 bits = attackBits(record);
    // Strong means that a single hit takes more than the full life: with a maximum of 500, 600
    // points qualify and 400 do not.
    const bool strong = (record->Attribute & 1) && f32(record->DmgPoint) > character->mLifeMax;
    // Bit 0x40 is in both 0x44 and 0x70, but the first test already settles it, so the 2 in 3 roll
    // matters for 0x10 and 0x20 alone.
    if ((character->mStatus & uCharacter::StatusFamily25) || (bits & 0x44) || ((bits & 0x11) && strong) ||
        ((bits & 0x70) && drawRandom() % 3 < 2))
        answer = 128;
    // The blast answer replaces 128 and 129 but leaves 14 standing, while the frozen answer after
    // it replaces everything.
    if (const auto* walker = zeCast<uGh0B>(character); walker && walker->isBlastType() && answer != 14)
        answer = 130;
    if (isFrozen(character))
        answer = 15;
    return answer;
}

// The walker's conditions: facing the target head-on, a player target in its damage or action 18, the
// distance bands of its variant (the argument plus the band's own reach), the variant itself and its age.
u8 cThinkEmGh0B::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh0B;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    if (!character)
        return 0;
    const uCharacter* target = mpTarget;
    const u8 variant = variantOf(character->mId);
    switch (code) {
    case kHeadOn:
        return isHeadOn(character);
    case kTargetStaggered:
        return target && target->mControlStatus == uCharacter::ControlPlayer &&
               ((u8(target->mActNo) == 3 && target->mActNo != uCharacter::kNoAction) || isAct(target, 0, 18));
    case kBand2:
    case kBand3:
    case kBand4:
        for (const Bands& bands : kBands) {
            // The argument widens the band: 150 on band 2 of variant 0x17 means closer than 850.
            // Without a target every band test answers 0.
            if (bands.mVariant == variant && target)
                return length(target->getPos() - character->getPos()) <
                       f32(argument) + bands.mBand[code - kBand2];
        }
        return 0;
    case kVariant0B:
        return variant == 0x0B;
    case kVariant17:
        return variant == 0x17;
    case kVariant1C:
        return variant == 0x1C;
    case kAliveLonger: {
        const auto* unit = zeCast<uGh0B>(character);
        return unit && unit->mAliveTimer >= f32(argument);
    }
    default:
        return 0;
    }
}

void cThinkEmGh0B::actStandby(uCharacter* character) {
    // Kinds other than 0 to 3 already run the 0x0B combat program in standby, without an
    // interrupt.
    if (!cThinkEmGhCommon::requestKindAct(*this, character, {{0, 0, 0}, {1, 2, 3}, {2, 2, 4}, {3, 2, 6}}))
        runMain(character, thinkGh0B::program0B());
}

void cThinkEmGh0B::actSearch(uCharacter* character) { runMain(character, thinkGh0B::idleProgram()); }

void cThinkEmGh0B::actBattle(uCharacter* character) {
    using namespace thinkGh0B;
    // A character that is not a uGh0B is treated as variant 0x0B whatever its id.
    const u8 variant = zeCast<uGh0B>(character) ? variantOf(character->mId) : 0x0B;
    if (variant == 0x17)
        runMainWithInterrupt(character, program17(), interruptProgram());
    else if (variant == 0x1C)
        runMainWithInterrupt(character, program1C(), interrupt1CProgram());
    else
        runMainWithInterrupt(character, program0B(), interruptProgram());
}
