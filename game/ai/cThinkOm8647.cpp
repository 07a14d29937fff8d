/*
 * Offline this only keeps the prop idle. Online it first applies received pane breaks through the
 * object's damage hook, then reports panes broken here. One flag per pane covers both directions,
 * and once both are set the think ends early.
 */
#include "cThinkOm8647.h"

#include "sNetwork.h"
#include "uOm8647.h"

HV_THINK_DEFINE(cThinkOm8647, cThinkOm, 0x1B068647)

namespace {}  // namespace

bool cThinkOm8647::think(uCharacter* character) {
    auto* glass = zeCast<uOm8647>(character);
    if (!glass || (mPart0Synced && mPart1Synced))
        return false;
    const bool isSynced = sNetwork::isOnlinePlay() && glass->mNetFlag;
    if (!isSynced) {
        if (!(glass->mStatus & kStatusBusy))
            glass->requestAction(0, 0);
        return false;
    }
    if (glass->mReceiveFlag) {
        glass->mReceiveFlag = 0;
        const u32 received = glass->mReceiveData[1] & 0xFF;
        if ((received & kBlockPart0) && !mPart0Synced) {
            // The flag is set in the same step as the hook, so a side bit that this break raises
            // in mBreakSide is not taken for a local one below.
            glass->damagePartHook(0, 0, 0, 0);
            mPart0Synced = true;
        }
        if ((received & kBlockPart1) && !mPart1Synced) {
            glass->damagePartHook(1, 0, 0, 0);
            mPart1Synced = true;
        }
    }
    // Both panes can share one block: if both broke since the last think, word 1 is 0x03.
    u32 block[uOm::kDataWordNum] = {};
    if ((glass->mBreakSide & uOm8647::kSidePart0) && !mPart0Synced) {
        block[1] = kBlockPart0;
        mPart0Synced = true;
    }
    if ((glass->mBreakSide & uOm8647::kSidePart1) && !mPart1Synced) {
        block[1] |= kBlockPart1;
        mPart1Synced = true;
    }
    if (block[1])
        sendState(glass, block);
    return false;
}
