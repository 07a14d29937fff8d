#include "cThinkEmRg06.h"
#include "uRg06.h"

HV_THINK_EM_GH_DEFINE(cThinkEmRg06, cThinkEnemy, 0x1A020600)
HV_THINK_EM_GH_DEFINE(cThinkEmRg16, cThinkEmRg06, 0x1A021600)

namespace {

using namespace cThinkEmRgCommon;

constexpr f32 kHitTime = 10.0f;

u8 mechMode(const uCharacter* c) {
    const auto* wheels = zeCast<uRg06>(c);
    return wheels ? wheels->mMode : 0;
}

}  // namespace

u16 cThinkEmRg06::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 category = classifyHit(character, record);
    s16 action = kNone;
    switch (category) {
    case 2:
        action = kPlain;
        break;
    case 3:
        action = mechMode(character) == 0 ? kPartBreak : kPlain;
        break;
    case 1:
        mHitTimer = kHitTime;
        break;
    case 8:
    case 12:
    case 13:
    case 14:
        action = category;
        break;
    default:
        break;
    }
    return mapDamage(character, record, category, {action, action, action, action, action, action, PartBit});
}

u16 cThinkEmRg06::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return u16(modeDown(character, record, mechMode(character)));
}

void cThinkEmRg06::modeStandby(uCharacter* character) {
    if (character->mKind != 3 && character->mKind != 4)
        cThinkEnemy::modeStandby(character);
}

void cThinkEmRg06::onAlive(uCharacter* character) {
    (void)character;
    mIsForceAct = 1;
}
