#include "cThinkEmRg33.h"

HV_THINK_EM_GH_DEFINE(cThinkEmRg33, cThinkEnemy, 0x1A023300)

u16 cThinkEmRg33::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)character;
    (void)record;
    return kNoAction;
}

void cThinkEmRg33::onAlive(uCharacter* character) {
    (void)character;
    mIsForceAct = 1;
}

void cThinkEmRg33::actStandby(uCharacter* character) { requestAct(character, 0, 147); }
