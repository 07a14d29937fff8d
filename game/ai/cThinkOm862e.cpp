/*
 * After the base think, handles at most one event per call: a received start, then damage or lost
 * life, and otherwise a request for idle. The start of a fall travels as a code word followed by
 * the position as three raw float words. The machine that breaks a waiting rock sends that block
 * and then starts its own fall, while a receiver places its rock at the sent position first.
 */
#include "cThinkOm862e.h"

#include "sNetwork.h"
#include "uOm862e.h"

#include <cmath>
#include <cstring>

HV_THINK_DEFINE(cThinkOm862e, cThinkOm, 0x1B06862E)
HV_THINK_DEFINE(cThinkOm8633, cThinkOm862e, 0x1B068633)
HV_THINK_DEFINE(cThinkOm8634, cThinkOm862e, 0x1B068634)

namespace {

constexpr u8 kModeShake = 3;

// Copies the bits instead of converting the number, so 0x3F800000 becomes 1.0f and a position
// survives the trip through floatWord and back exactly.
f32 wordFloat(u32 word) {
    f32 value = 0.0f;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

u32 floatWord(f32 value) {
    u32 word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

}  // namespace

bool cThinkOm862e::think(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    auto* rock = zeCast<uOm862e>(character);
    if (!rock || (rock->mUserWork[2] & uOm862e::WorkNoThink))
        return false;
    if (sNetwork::isOnlinePlay() && rock->mReceiveFlag == 1) {
        // Cleared before the code word is checked, so a block with another code is dropped and the
        // think goes on to the damage test.
        rock->mReceiveFlag = 0;
        if (rock->mReceiveData[0] == uOm862e::kWordStart) {
            const ZeVector3 at(wordFloat(rock->mReceiveData[1]), wordFloat(rock->mReceiveData[2]),
                               wordFloat(rock->mReceiveData[3]));
            // A position that is not finite would go into the physics world: such a block is dropped.
            if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) {
                // The position is set and written to the body before startFall, so the fall begins
                // from the sender's place and not from the local one.
                rock->setPos(at);
                rock->writeBodyTransform();
                rock->requestAction(kModeShake, 0);
                rock->startFall();
            }
            return false;
        }
    }
    constexpr u32 kHitBits = uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    if (rock->mUCharFlag0 & kHitBits) {
        // Only the damaged bit is used up. The life-out bit is not cleared here, so while it stays
        // set the think keeps to the break path and never reaches the idle request.
        rock->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        if (!(rock->mUCharFlag0 & uCharacter::Flag0LifeOut)) {
            rock->requestAction(kModeShake, 0);
            return false;
        }
        rock->requestAction(kModeBreak, 0);
        // A rock whose fall state is no longer waiting only breaks: no start is sent and startFall
        // is not called a second time.
        if (rock->mFallState != uOm862e::FallWaiting)
            return false;
        if (sNetwork::isOnlinePlay() && rock->mNetFlag == 1) {
            const ZeVector3 at = rock->getPos();
            const u32 block[uOm::kDataWordNum] = {uOm862e::kWordStart, floatWord(at.x), floatWord(at.y),
                                                  floatWord(at.z), 0};
            sendState(rock, block);
        }
        rock->startFall();
        return false;
    }
    if (!(rock->mStatus & uCharacter::StatusDeathAction))
        rock->requestAction(kModeIdle, 0);
    return false;
}
