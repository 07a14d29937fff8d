/*
 * Turns damage into a react or break request and exchanges the break online. A received break is
 * applied first and ends the think. mDone is set only by that exchange, so offline the break is
 * requested again while the life-out flag stays set.
 */
#include "cThinkOm8663.h"

#include "sNetwork.h"
#include "uOm8663.h"

namespace {}  // namespace

bool cThinkOm8663::think(uCharacter* character) {
    // The second prop is registered beside the first, not under it.
    uOm8663* prop = zeCast<uOm8663>(character);
    if (!prop)
        prop = zeCast<uOm8664>(character);
    if (!prop || mDone)
        return false;
    const bool isSynced = sNetwork::isOnlinePlay() && prop->mNetFlag;
    if (isSynced && prop->mReceiveFlag) {
        prop->mReceiveFlag = false;
        if (prop->mReceiveData[0] == kWordBreak) {
            prop->requestAction(kModeBreak, 0);
            prop->mBreakDir = u16(prop->mReceiveData[2]);
            prop->mBreakPower = u8(prop->mReceiveData[2] >> 16);
            mDone = 1;
            return false;
        }
    }
    // The copy is what gets tested, and only the damaged bit is cleared in the object, so the
    // life-out flag remains for the prop.
    const u32 flags = prop->mUCharFlag0;
    if (!(flags & (uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut)))
        return false;
    prop->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
    if (!(flags & uCharacter::Flag0LifeOut)) {
        prop->requestAction(kModeReact, 0);
        return false;
    }
    if (isSynced) {
        // Must come before the block is built, since the block carries the direction and power
        // that are read from the prop after this call.
        prop->takeBreakFromHit();
        const u32 block[uOm::kDataWordNum] = {kWordBreak, 0, u32(prop->mBreakPower) << 16 | prop->mBreakDir,
                                              0, 0};
        sendState(prop, block);
        mDone = 1;
    }
    prop->requestAction(kModeBreak, 0);
    return false;
}
