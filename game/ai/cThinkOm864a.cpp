/*
 * Compares the window's broken panes with the panes already in step and exchanges only the
 * difference. A shattered window ends the exchange: the break action is requested, by a message or
 * by the window's own state, and mSyncDone stops later thinks.
 */
#include "cThinkOm864a.h"

#include "sNetwork.h"
#include "uOm864a.h"

HV_THINK_DEFINE_EX(cThinkOm86Grass, cThinkOm, 0, ZeClassInfo::FlagAbstract)
HV_THINK_DEFINE(cThinkOm864a, cThinkOm86Grass, 0x1B06864A)
HV_THINK_DEFINE(cThinkOm864b, cThinkOm86Grass, 0x1B06864B)

namespace {

void send(uOm864a& window, u32 word0, u32 word1) {
    const u32 block[uOm::kDataWordNum] = {word0, word1, 0, 0, 0};
    cThinkOm::sendState(&window, block);
}

}  // namespace

bool cThinkOm864a::think(uCharacter* character) {
    // The eight-pane window is registered beside the four-pane one, not under it.
    uOm864a* window = zeCast<uOm864a>(character);
    if (!window)
        window = zeCast<uOm864b>(character);
    if (mSyncDone || !window)
        return false;
    const bool isSynced = sNetwork::isOnlinePlay() && window->mNetFlag;
    if (isSynced && window->mReceiveFlag) {
        window->mReceiveFlag = 0;
        if (window->mReceiveData[0] == kWordShattered) {
            window->requestAction(kModeBreak, 0);
            // Set before returning, so the shattering is not echoed to its sender.
            mSyncDone = 1;
            return false;
        }
        const u32 panes = window->window().mPaneNum;
        for (u32 i = 0; i < panes; ++i) {
            // One bit per pane in a byte: pane 3 is 0x08, and eight panes are the limit.
            const u8 bit = u8(1u << i);
            if ((mSyncedPanes & bit) || !(window->mReceiveData[1] & bit))
                continue;
            window->breakPane(i);
            window->disablePane(i);
            mSyncedPanes |= bit;
        }
    }
    if (!window->isShattered()) {
        if (isSynced) {
            // With panes 0x07 broken and 0x03 in step, fresh is 0x04. Panes taken from a message
            // are already marked, so they drop out here.
            const u8 fresh = u8(window->mBrokenPanes & ~mSyncedPanes);
            mSyncedPanes |= fresh;
            if (fresh)
                send(*window, kWordPanes, fresh);
        }
        return false;
    }
    // The send needs the online check, but the break request below it runs offline too.
    if (isSynced)
        send(*window, kWordShattered, 0);
    window->requestAction(kModeBreak, 0);
    mSyncDone = 1;
    return false;
}
