#include "cThinkEmRg40.h"
#include "ZeProperty.h"
#include "uRg41.h"

HV_THINK_EM_GH_DEFINE(cThinkEmRg40, cThinkEnemy, 0x1A024000)
HV_THINK_EM_GH_DEFINE(cThinkEmRg41, cThinkEnemy, 0x1A024100)
HV_THINK_EM_GH_DEFINE(cThinkEmRg42, cThinkEnemy, 0x1A024200)

namespace {

using namespace cThinkEmRgCommon;

constexpr u32 kStatusDownGuard = 0x10000000;
constexpr DamageRow kRow40{1, 3, 8, 13, 14, kNone, PartNone};
constexpr DamageRow kRow41{1, 3, kNone, 13, 14, kNone, PartNone};
constexpr DamageRow kRow42{2, 3, kNone, kNone, kNone, kNone, PartNone};

}  // namespace

u16 cThinkEmRg40::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow40);
}

s16 cThinkEmRg40::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    return character->isDownExempt(record->NodeNo) ? 2 : 0;
}

u16 cThinkEmRg40::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    const u16 action = foldDown(classifyDown(character, record));
    if (action != kNoAction && (character->mStatus & kStatusDownGuard) && character->isDownCancel())
        return 0;
    return action;
}

u16 cThinkEmRg41::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 category = classifyHit(character, record);
    const bool notice = category == 2 || category == 3 || category == 13 || category == 14;
    if (auto* mech = zeCast<uRg41>(character); mech && notice)
        mech->mIsDamageNotice = 1;
    return mapDamage(character, record, category, kRow41);
}

u16 cThinkEmRg41::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return classifyDown(character, record) < 0 ? kNoAction : 0;
}

void cThinkEmRg42::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    cThinkEnemy::registerProperties(list);
    list.add(P("ThinkEmRg42", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mIsHalfBreak", P::TypeBool, 0, this, &mIsHalfBreak));
    list.add(P("mIsLimitBreak", P::TypeBool, 0, this, &mIsLimitBreak));
    list.add(P("mIsHalfBreakReq", P::TypeBool, 0, this, &mIsHalfBreakReq));
    list.add(P("mIsLimitBreakReq", P::TypeBool, 0, this, &mIsLimitBreakReq));
    list.add(P("mIsNearAttack", P::TypeBool, 0, this, &mIsNearAttack));
    list.add(P("mIsDashAttack", P::TypeBool, 0, this, &mIsDashAttack));
    list.add(P("mIsReversalReq", P::TypeBool, 0, this, &mIsReversalReq));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

u16 cThinkEmRg42::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow42);
}
