#include "cThinkEmRg31.h"

HV_THINK_EM_GH_DEFINE(cThinkEmRg31, cThinkEnemy, 0x1A023100)
HV_THINK_EM_GH_DEFINE(cThinkEmRg32, cThinkEnemy, 0x1A023200)

namespace {

using namespace cThinkEmRgCommon;

constexpr u8 kModel31 = 0x31;
constexpr DamageRow kRow31{kPlain, 3, 8, 13, 14, kNone, PartBit};
constexpr DamageRow kRow32{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartBit};

}  // namespace

u16 cThinkEmRg31::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow31, character->mId != kModel31);
}

void cThinkEmRg31::modeStandby(uCharacter* character) {
    if (character->mKind != 1)
        cThinkEnemy::modeStandby(character);
}

void cThinkEmRg32::registerProperties(ZePropertyList& list) {
    cThinkEnemy::registerProperties(list);
    addMemberPage(list, "ThinkEmRg32", this);
}

u16 cThinkEmRg32::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow32);
}

void cThinkEmRg32::modeStandby(uCharacter* character) {
    if (character->mKind < 1 || character->mKind > 3)
        cThinkEnemy::modeStandby(character);
}
