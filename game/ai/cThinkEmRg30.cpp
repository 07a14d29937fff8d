#include "cThinkEmRg30.h"

HV_THINK_EM_GH_DEFINE(cThinkEmRg30, cThinkEnemy, 0x1A023000)

namespace {

using namespace cThinkEmRgCommon;

constexpr DamageRow kRow30{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartNone};

}  // namespace

u16 cThinkEmRg30::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow30);
}

void cThinkEmRg30::onAlive(uCharacter* character) {
    (void)character;
    mIsForceAct = 1;
}
