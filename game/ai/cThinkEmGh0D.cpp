/*
 * Two generator thinks choose script programs by mKind and mode, and both share one set of small
 * programs. Each mode call hands a program to runMain; while it runs, the script asks
 * checkCondition whether its nest can generate, and action (2, 1) follows if so. The answers come
 * from the unit, not from state kept here. Damage starts no reaction, and a down is accepted only
 * from a record with its Flag set.
 */
#include "cThinkEmGh0D.h"
#include "cThinkEmGhCommon.h"
#include "uGh02.h"
#include "uGh0D.h"

HV_THINK_DEFINE(cThinkEmGh0D, cThinkEnemy, 0x1A030D00)
HV_THINK_DEFINE(cThinkEmGh0E, cThinkEnemy, 0x1A030E00)

namespace {
namespace thinkGh0D {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

// The script hands these codes to checkCondition. The second think answers only kCanGenerate
// itself, so a program that tests kBurrowerAlive belongs to the first think.
enum Cond : u32 { kCanGenerate = 0, kBurrowerAlive = 1 };

void standMain(Asm& a) { pause(a, 1); }

void burrowerMain(Asm& a) {
    a.when(kBurrowerAlive);
    pause(a, 1);
    a.act(2, 2).end();
    pause(a, 1);
}

// Each pass has a 1 in 60 chance to generate, then pauses 15. The closing pause of 1 also covers
// the passes where a test fails.
void generate0DMain(Asm& a) {
    a.when(kCanGenerate).chance(1, 60).act(2, 1);
    pause(a, 15);
    a.end().end();
    pause(a, 1);
}

void generate0EMain(Asm& a) {
    a.when(kCanGenerate).chance(1, 2).act(2, 1).end().end();
    pause(a, 1);
}

HV_GH_PROGRAM(standProgram, standMain)
HV_GH_PROGRAM(burrowerProgram, burrowerMain)
HV_GH_PROGRAM(generate0DProgram, generate0DMain)
HV_GH_PROGRAM(generate0EProgram, generate0EMain)

u16 downOf(const cHit::DmgInfo* record) { return record && record->Flag ? 0 : cThink::kNoAction; }

}  // namespace thinkGh0D
}  // namespace

// ---- cThinkEmGh0D

void cThinkEmGh0D::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

u16 cThinkEmGh0D::selectDamageAction(uCharacter*, const cHit::DmgInfo*) { return kNoAction; }

u16 cThinkEmGh0D::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)character;
    return thinkGh0D::downOf(record);
}

u8 cThinkEmGh0D::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh0D;
    switch (code) {
    case kCanGenerate: {
        // A character of another type gives a null cast, so the condition is false.
        const auto* nest = zeCast<uGh0D>(character);
        return nest && nest->canGenerate();
    }
    case kBurrowerAlive: {
        // A live carrier becomes the nest's; the nest's own frame notices when it is gone.
        uGh02* carrier = findLiveChar<uGh02>(character, [](const uGh02*) { return true; });
        if (carrier && character)
            character->mpGenerator = carrier;
        return carrier != nullptr;
    }
    default:
        return cThinkEnemy::checkCondition(character, code, argument);
    }
}

void cThinkEmGh0D::actStandby(uCharacter* character) {
    // Kinds 1 and 2 stand by in mode 2, the others in mode 0.
    const u8 kind = character->mKind;
    requestAct(character, kind == 1 || kind == 2 ? 2 : 0, 0);
}

void cThinkEmGh0D::actSearch(uCharacter* character) {
    runMain(character, character->mKind == 3 ? thinkGh0D::burrowerProgram() : thinkGh0D::standProgram());
}

void cThinkEmGh0D::actBattle(uCharacter* character) {
    runMain(character, character->mKind == 3 ? thinkGh0D::burrowerProgram() : thinkGh0D::generate0DProgram());
}

// ---- cThinkEmGh0E

void cThinkEmGh0E::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

u16 cThinkEmGh0E::selectDamageAction(uCharacter*, const cHit::DmgInfo*) { return kNoAction; }

u16 cThinkEmGh0E::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)character;
    return thinkGh0D::downOf(record);
}

u8 cThinkEmGh0E::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code == thinkGh0D::kCanGenerate) {
        // Action (2, 1) in generate0EMain is gated by this test and then by an even chance,
        // without the longer pause of the other think.
        const auto* nest = zeCast<uGh0E>(character);
        return nest && nest->canGenerate();
    }
    return cThinkEnemy::checkCondition(character, code, argument);
}

void cThinkEmGh0E::actStandby(uCharacter* character) {
    requestAct(character, character->mKind == 1 ? 2 : 0, 0);
}

void cThinkEmGh0E::actSearch(uCharacter* character) { runMain(character, thinkGh0D::standProgram()); }

void cThinkEmGh0E::actBattle(uCharacter* character) { runMain(character, thinkGh0D::generate0EProgram()); }
