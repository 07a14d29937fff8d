/*
 * Keeps a structure's life, break direction and break power in step between machines. A received
 * block is written straight into the object, then damage done here is gathered into one block and
 * sent. The done marks are shared by both directions: whatever was received or reported is marked,
 * which keeps it out of later reports.
 */
#include "cThinkOm8619.h"

#include "sNetwork.h"
#include "uOm8619.h"

namespace {

constexpr u32 kBitWhole = 0x1;

// Power sits above the 16 direction bits: power 2 and direction 0x4000 give 0x00024000, which the
// receiving side splits again with u16(word) and word >> 16.
u32 breakWord(u8 power, u16 direction) { return u32(power) << 16 | direction; }

}  // namespace

bool cThinkOm8619::think(uCharacter* character) {
    // The second structure is registered beside the first, not under it.
    uOm8619* wood = zeCast<uOm8619>(character);
    if (!wood)
        wood = zeCast<uOm866b>(character);
    if (!wood || mDone)
        return false;
    const bool isSynced = sNetwork::isOnlinePlay() && wood->mNetFlag;
    if (isSynced && wood->mReceiveFlag) {
        wood->mReceiveFlag = false;
        const u32 bits = wood->mReceiveData[1];
        const u32 word = wood->mReceiveData[2];
        if (bits & kBitWhole) {
            wood->mMainLife = 0;
            wood->mBreakState = uOm8619::BreakRequested;
            wood->mBreakDir = u16(word);
            wood->mBreakPower = u8(word >> 16);
            mDone = 1;
        }
        // A whole break has just set mDone, which skips the parts.
        for (u32 i = 0; i < kPartNum && !mDone; ++i) {
            // Bit 0 means the whole structure, so parts 0, 1 and 2 use 0x2, 0x4 and 0x8.
            if (mPartDone[i] || !(bits & (2u << i)))
                continue;
            wood->mPartLife[i] = 0;
            wood->mPartBreakDir[i] = u16(word);
            wood->mBreakPower = u8(word >> 16);
            mPartDone[i] = 1;
        }
    }
    // The brain thinks before the object's update, which takes a new break's direction and power from the
    // hit: the report waits for it.
    if (wood->mDamaged && wood->isBreakPending())
        return false;
    if (wood->mDamaged) {
        // Used up offline as well, where no block is built.
        wood->mDamaged = 0;
        if (isSynced) {
            u32 block[uOm::kDataWordNum] = {};
            if (wood->mMainLife < 1) {
                block[1] = kBitWhole;
                block[2] = breakWord(wood->mBreakPower, wood->mBreakDir);
                mDone = 1;
            }
            for (u32 i = 0; i < kPartNum && !mDone; ++i) {
                if (mPartDone[i] || wood->mPartLife[i] >= 1)
                    continue;
                block[1] |= 2u << i;
                block[2] |= breakWord(wood->mBreakPower, wood->mPartBreakDir[i]);
                mPartDone[i] = 1;
            }
            if (block[1])
                sendState(wood, block);
        }
    } else if (!(wood->mStatus & kStatusBusy)) {
        wood->requestAction(0, 0);
    }
    return false;
}
