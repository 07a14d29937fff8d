#include "cThinkEmRg03.h"
#include "uRg03.h"

HV_THINK_EM_GH_DEFINE(cThinkEmRg03, cThinkEnemy, 0x1A020300)
HV_THINK_EM_GH_DEFINE(cThinkEmRg13, cThinkEmRg03, 0x1A021300)

namespace {

using namespace cThinkEmRgCommon;

constexpr DamageRow kRow03{kPlain, 3, 8, 13, kPlain, kNone, PartByte};

}  // namespace

void cThinkEmRg03::registerProperties(ZePropertyList& list) {
    cThinkEnemy::registerProperties(list);
    addMemberPage(list, "ThinkEmRg03", this);
}

u16 cThinkEmRg03::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow03);
}

s16 cThinkEmRg03::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    const auto* drill = zeCast<uRg03>(character);
    return modeDown(character, record, drill ? drill->mMode : 0);
}

void cThinkEmRg03::modeStandby(uCharacter* character) {
    const u8 kind = character->mKind;
    if (kind != 1 && kind != 4 && kind != 5)
        cThinkEnemy::modeStandby(character);
}
