/*
 * Lets the base think go first, then turns the damaged flag into a break request, or asks for idle
 * when no damage is flagged and no death action runs.
 */
#include "cThinkOm8601.h"

#include "cHit.h"
#include "uCharacter.h"

HV_THINK_DEFINE(cThinkOm8601, cThinkOm, 0x1B068601)

namespace {

constexpr u8 kModeBreak8601 = 3;

}  // namespace

bool cThinkOm8601::think(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    if (character->mUCharFlag0 & uCharacter::Flag0Damaged) {
        // Cleared before the hit is judged, so a hit that does not break the prop is used up too.
        character->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        const cHit::DmgInfo* hit = character->mHit.mpDmgInfo;
        if (hit && hit->Flag && !(hit->Attribute & kSparedAttacks))
            character->requestAction(kModeBreak8601, 0);
    } else if (!(character->mStatus & uCharacter::StatusDeathAction)) {
        character->requestAction(kModeIdle, 0);
    }
    return false;
}
