/*
 * Gathers break requests from two sources, sections reported by another machine and hits taken
 * here, and then sends the sections that have lost their life locally. mSectionSynced is shared by
 * receiving and sending, so a section crosses the network in one direction only. Idle is requested
 * last, and only if nothing asked for a break.
 */
#include "cThinkOm8654.h"

#include "sNetwork.h"
#include "uOm8654.h"

HV_THINK_DEFINE(cThinkOm8654, cThinkOm, 0x1B068654)
HV_THINK_DEFINE(cThinkOm8655, cThinkOm, 0x1B068655)

namespace {

constexpr u8 kModeBreak8654 = 3;

}  // namespace

bool cThinkOm8654::think(uCharacter* character) {
    // The larger structure is registered beside the smaller one, not under it.
    uOm8654* rock = zeCast<uOm8654>(character);
    if (!rock)
        rock = zeCast<uOm8655>(character);
    if (!rock)
        return false;
    // Must not exceed kSectionMax, because the loops index mSectionSynced with it.
    const u32 sections = rock->rock().mSectionNum;
    const bool isSynced = sNetwork::isOnlinePlay() && rock->mNetFlag;
    // Remembers a break request made in this call, so the idle request at the end does not follow
    // it.
    bool isRequested = false;
    if (isSynced && rock->mReceiveFlag) {
        rock->mReceiveFlag = 0;
        const u32 broken = rock->mReceiveData[1];
        const u32 hit = rock->mReceiveData[2];
        for (u32 i = 0; i < sections; ++i) {
            if (mSectionSynced[i] || !(broken & (1u << i)))
                continue;
            // Life, strength and direction are in place before the break step is requested. The
            // hit word 0x00030800 gives strength 3 and direction 0x0800.
            rock->mSectionLife[i] = 0;
            rock->mHitStrength = u8(hit >> 16);
            rock->mHitDir = u16(hit);
            mSectionSynced[i] = 1;
            rock->requestAction(kModeBreak8654, 0);
            isRequested = true;
        }
    }
    if (rock->mUCharFlag0 & uCharacter::Flag0Damaged) {
        rock->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        rock->requestAction(kModeBreak8654, 0);
        isRequested = true;
    }
    if (rock->mBreakReport) {
        // Cleared offline too, so an old report is not sent later.
        rock->mBreakReport = 0;
        if (isSynced) {
            u32 block[uOm::kDataWordNum] = {};
            for (u32 i = 0; i < sections; ++i) {
                // Skips sections already exchanged and those still standing, so the block names
                // only new breaks.
                if (mSectionSynced[i] || rock->mSectionLife[i] >= 1)
                    continue;
                block[1] |= 1u << i;
                block[2] |= u32(rock->mHitStrength) << 16 | rock->mHitDir;
                mSectionSynced[i] = 1;
            }
            if (block[1])
                sendState(rock, block);
        }
    }
    if (!isRequested && !(rock->mStatus & kStatusBusy))
        rock->requestAction(kModeIdle, 0);
    return false;
}
