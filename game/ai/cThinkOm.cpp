#include "cThinkOm.h"

#include "sItemManager.h"
#include "sNetwork.h"
#include "uOm.h"

ZE_CLASS_DEFINE_ALIGNED(cThinkOm, cThink, Unit, 32)
constinit ZeClassRecord<cThinkOm86xx> cThinkOm86xx::sClassRecord{
    "cThinkOm86xx", &cThinkOm::sClassRecord, ZeHeapSlot::Unit, 0, ZeClassInfo::FlagAbstract, 32};
static const ZeClassRegistration sThinkOm86xxRegistration{cThinkOm86xx::sClassRecord};

namespace {

constexpr u32 kWordBreak = 2;
constexpr u8 kModeIdle = 0;
constexpr u8 kModeReact = 3;
constexpr u8 kModeBreak = 4;

bool isNetPlay() {
    const sNetwork* network = sNetwork::spInstance;
    return network && (network->getState() & sNetwork::StateSession);
}

}  // namespace

bool cThinkOm::think(uCharacter* character) {
    return !character || (character->mUCharFlag1 & uCharacter::Flag1SkipThink) ||
           (character->mStatus & uCharacter::StatusDeathAction);
}

bool cThinkOm::thinkStandard(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    auto* object = zeCast<uOm>(character);
    if (object && isNetPlay() && object->mNetFlag == 1 && object->mReceiveFlag == 1) {
        object->mReceiveFlag = 0;
        if (object->mReceiveData[0] == kWordBreak) {
            character->requestAction(kModeBreak, 0);
            return false;
        }
    }
    constexpr u32 kHitBits = uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    if (!(character->mUCharFlag0 & kHitBits)) {
        character->requestAction(kModeIdle, 0);
        return false;
    }
    character->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
    if (!(character->mUCharFlag0 & uCharacter::Flag0LifeOut)) {
        character->requestAction(kModeReact, 0);
        return false;
    }
    if (object && isNetPlay() && object->mNetFlag == 1) {
        const u32 block[uOm::kDataWordNum] = {kWordBreak, 0, 0, 0, 0};
        if (sItemManager* items = sItemManager::spInstance)
            items->requestObjectData(object, uOm::kSubCodeState, block);
    }
    character->requestAction(kModeBreak, 0);
    return false;
}
