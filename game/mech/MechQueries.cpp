/*
 * Walks one line of units from its top and returns the first match, so of two matches the one
 * nearer the top wins.
 */
#include "MechQueries.h"
#include "GameShared.h"

#include "sUnit.h"
#include "uCharacter.h"

namespace {

constexpr u8 kRg42 = 0x42;

}  // namespace

uCharacter* findLiveRg42() {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return nullptr;
    for (cUnit* unit = units->getLine(kCharLine).getTop(); unit; unit = unit->getNext()) {
        const u32 state = unit->getState();
        if (state != cUnit::StateCreated && state != cUnit::StateAlive)
            continue;
        // A null cast skips the unit, so the group and model are read from characters only.
        auto* character = zeCast<uCharacter>(unit);
        if (character && character->mGroup == uCharacter::GroupMech && character->mId == kRg42 &&
            !character->mDemoMode)
            return character;
    }
    return nullptr;
}
