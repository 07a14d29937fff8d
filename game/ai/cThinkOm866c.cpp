/*
 * Passes a sounding between machines: a received one calls trigger on the prop, and a local one,
 * marked by mSendTrigger, is sent out. Without either, idle is requested unless the prop is busy.
 */
#include "cThinkOm866c.h"

#include "sNetwork.h"
#include "uOm866c.h"

HV_THINK_DEFINE(cThinkOm866c, cThinkOm, 0x1B06866C)

namespace {

constexpr u32 kWordSounded = 2;

}  // namespace

bool cThinkOm866c::think(uCharacter* character) {
    auto* prop = zeCast<uOm866c>(character);
    if (!prop)
        return false;
    if (sNetwork::isOnlinePlay() && prop->mNetFlag && prop->mReceiveFlag) {
        prop->mReceiveFlag = 0;
        if (prop->mReceiveData[0] == kWordSounded) {
            // Returns before mSendTrigger is looked at, so a local sounding still waiting is sent
            // by a later think.
            prop->trigger();
            return false;
        }
    }
    if (prop->mSendTrigger) {
        // Used up offline as well, so it cannot be sent late.
        prop->mSendTrigger = 0;
        if (sNetwork::isOnlinePlay() && prop->mNetFlag) {
            const u32 block[uOm::kDataWordNum] = {kWordSounded, 0, 0, 0, 0};
            sendState(prop, block);
        }
    } else if (!(prop->mStatus & kStatusBusy)) {
        prop->requestAction(0, 0);
    }
    return false;
}
