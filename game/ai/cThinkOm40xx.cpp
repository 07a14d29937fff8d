/*
 * Requests the death action, mode 4, for objects that report themselves finished or whose timer
 * runs out. The finished check is shared through static functions, so brains outside the
 * cThinkOm4006 line can use it.
 */
#include "cThinkOm40xx.h"

#include "sVelderMain.h"
#include "uCharacter.h"

namespace {

constexpr u8 kModeDie40xx = 4;

}  // namespace

void cThinkOm4006::requestDeathWhenFinished(uCharacter& character) {
    // The mode test stops the death from being requested again while it already runs.
    if ((character.mMomentFlag & kMomentFinished) && character.mRno0 == 1 && character.mRno1 != kModeDie40xx)
        character.requestAction(kModeDie40xx, 0);
}

bool cThinkOm4006::thinkDeathWhenFinished(cThinkOm& think, uCharacter* character) {
    // The qualified name bypasses the override; a virtual call would come back here through
    // cThinkOm4006::think without end.
    if (think.cThinkOm::think(character))
        return true;
    requestDeathWhenFinished(*character);
    return false;
}

bool cThinkOm4006::think(uCharacter* character) { return thinkDeathWhenFinished(*this, character); }

// The timer runs only on frames the base think leaves the object free.
bool cThinkOm4012::think(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    if (mIsDone)
        return false;
    // Counts by step delta, not calls: from 240, steps of 2.0 take 120 thinks.
    mTimer -= sVelderMain::getStepDelta();
    if (mTimer <= 0.0f) {
        character->requestAction(kModeDie40xx, 0);
        mIsDone = true;
    }
    return false;
}

bool cThinkOm4019::think(uCharacter* character) {
    return cThinkOm4006::thinkDeathWhenFinished(*this, character);
}

bool cThinkOm401A::think(uCharacter* character) {
    return cThinkOm4006::thinkDeathWhenFinished(*this, character);
}
