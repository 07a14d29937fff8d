/*
 * Casts the character to a blob and runs two searches on it: the blob's move line for the closest
 * partner to merge with, then the player slots for the closest character that can collect it. A
 * merge sets up both blobs through startStick and returns at once, so a blob that has just begun
 * merging is not collected in the same call. Both searches keep a best candidate and its distance,
 * and replace it only on a strictly smaller distance, so the first of two equals wins.
 */
#include "cThinkOm7000.h"
#include "GameShared.h"

#include "cPlayer.h"
#include "sUnit.h"
#include "uOm7000.h"

#include <cmath>

HV_THINK_DEFINE(cThinkOm7000, cThinkOm, 0x1B067000)

namespace {

constexpr f32 kStickReachScale = 250.0f;
constexpr f32 kStickReachBase = 90.0f;
constexpr f32 kGetReachScale = 160.0f;
constexpr f32 kGetReachBase = 50.0f;
constexpr f32 kGetBelow = 80.0f;
constexpr f32 kGetBelowMech = 430.0f;
constexpr u8 kTallMechModel = 0x07;

// Each blob brings its own reach and the two are added: at scale 1 a blob reaches 250 + 90 = 340,
// so two of them merge when less than 680 apart.
f32 stickReach(const uOm7000& blob) { return blob.getScale().x * kStickReachScale + kStickReachBase; }

}  // namespace

void cThinkOm7000::lateUpdate(uCharacter* character) {
    if (auto* blob = zeCast<uOm7000>(character))
        updatePickup(*blob);
}

void cThinkOm7000::updatePickup(uOm7000& blob) {
    if (blob.mIsStickEnable && blob.mIsStickCheckEnable && blob.getMoveLine() != cUnit::kNoLine) {
        uOm7000* nearest = nullptr;
        f32 nearestDist = 0.0f;
        for (cUnit* u = sUnit::spInstance->getLine(blob.getMoveLine()).getTop(); u; u = u->getNext()) {
            auto* other = zeCast<uOm7000>(u);
            if (!other || other == &blob || !other->mIsStickEnable || !isAlive(other))
                continue;
            const f32 d = length(other->getPos() - blob.getPos());
            if (d < stickReach(blob) + stickReach(*other) && (!nearest || d < nearestDist)) {
                nearest = other;
                nearestDist = d;
            }
        }
        if (nearest) {
            const u32 mine = blob.getAmount();
            const u32 theirs = nearest->getAmount();
            const u32 total = mine + theirs;
            // The meeting point lies nearer the larger blob: with 30 here and 10 there the share
            // is 10 / 40 = 0.25, a quarter of the way to the neighbour. Two empty blobs would
            // divide by zero, so they meet halfway.
            const f32 share = total ? f32(theirs) / f32(total) : 0.5f;
            const ZeVector3 point = lerp(blob.getPos(), nearest->getPos(), share);
            // The smaller share (the later one of two equal) takes weight 0 and goes into the other.
            const bool iSurvive = mine >= theirs;
            // Taken before the first startStick, so the neighbour gets this blob's pose from
            // before the merge whatever that call changes.
            const ZeVector3 myPos = blob.getPos();
            const ZeQuaternion myQuat = blob.getQuat();
            blob.startStick(kStickFrames, point, nearest->getPos(), nearest->getQuat(), iSurvive ? total : 0,
                            !iSurvive);
            nearest->startStick(kStickFrames, point, myPos, myQuat, iSurvive ? 0 : total, iSurvive);
            return;
        }
    }
    if (!blob.mIsGetEnable)
        return;
    uCharacter* collector = nullptr;
    f32 collectorDist = 0.0f;
    for (s32 slot = 0; slot < s32(cPlayer::kSlotNum); ++slot) {
        const cPlayer* player = cPlayer::getSlot(slot);
        uCharacter* character = player ? player->getChar() : nullptr;
        if (!character || !isAlive(character) || (character->mStatus & uCharacter::StatusAbyss))
            continue;
        const ZeVector3 d = blob.getPos() - character->getPos();
        const f32 horizontal = std::sqrt(d.x * d.x + d.z * d.z);
        const f32 radius = character->mScrAdj.mRadius;
        const f32 below = character->mGroup == uCharacter::GroupMech && character->mId == kTallMechModel
                              ? kGetBelowMech
                              : kGetBelow;
        // The reach is exclusive and grows with the character: scale 1 and radius 50 give 160 + 50
        // + 50 = 260.
        if (horizontal >= blob.getScale().x * kGetReachScale + kGetReachBase + radius)
            continue;
        // Height counts from the character's position: with radius 50 and height 100 the blob must
        // lie above -80 and below 200, or above -430 for the tall mech.
        if (d.y <= -below || d.y >= 2.0f * radius + character->mScrAdj.mHeight)
            continue;
        if (!collector || horizontal < collectorDist) {
            collector = character;
            collectorDist = horizontal;
        }
    }
    if (collector)
        blob.collect(collector);
}
