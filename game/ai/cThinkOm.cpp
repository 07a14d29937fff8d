/*
 * Chooses the action a stage object requests in a frame: idle, reaction or break. The brains here
 * first ask cThinkOm::think, and a true result ends their turn without a request. After that they
 * read two bits of mUCharFlag0: Flag0Damaged, the hit still to be answered, and Flag0LifeOut,
 * which this code reads but does not clear. Two of the thinks also exchange breaks with other
 * machines, as a data block whose first word names the break.
 */
#include "cThinkOm.h"

#include "cHitParam.h"
#include "cHitTree.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "uOm8304.h"

#include <algorithm>

HV_THINK_DEFINE_EX(cThinkOm, cThink, 0, ZeClassInfo::FlagAbstract)
HV_THINK_DEFINE_EX(cThinkOm86xx, cThinkOm, 0, ZeClassInfo::FlagAbstract)
HV_THINK_DEFINE(cThinkOm8300, cThinkOm, 0x1B068300)
HV_THINK_DEFINE(cThinkOm8303, cThinkOm, 0x1B068303)
HV_THINK_DEFINE(cThinkOm8612, cThinkOm, 0x1B068612)
HV_THINK_DEFINE(cThinkOm8653, cThinkOm, 0x1B068653)

namespace {

// Senders put this in word 0 of the block and takeBreakWord compares against it, so both ends must
// agree on the value.
constexpr u32 kWordBreak = 2;

/// Takes the object's received block: true with the break requested when it is the break word.
bool takeBreakWord(uCharacter* character, uOm* object) {
    // Cleared before the word is looked at, so a block holding another word is used up too and is
    // not read again on the next frame.
    object->mReceiveFlag = 0;
    if (object->mReceiveData[0] != kWordBreak)
        return false;
    character->requestAction(cThinkOm::kModeBreak, 0);
    return true;
}

}  // namespace

bool cThinkOm::think(uCharacter* character) {
    // Because a null character gives true here, callers may use the pointer without a test of
    // their own once this returns false.
    return cThink::think(character) || !character || (character->mUCharFlag1 & uCharacter::Flag1SkipThink) ||
           (character->mStatus & kStatusBusy);
}

void cThinkOm::sendState(uOm* object, const u32 (&words)[uOm::kDataWordNum]) {
    // Without an item manager the block is dropped silently; the callers still request their own
    // break.
    if (sItemManager* items = sItemManager::spInstance)
        items->requestObjectData(object, uOm::kSubCodeState, words);
}

bool cThinkOm::thinkStandard(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    auto* object = zeCast<uOm>(character);
    // Taken ahead of the hit bits: a received break returns here and so is not sent back out by
    // the branch below. A block with another word falls through to the normal think.
    if (object && sNetwork::isOnlinePlay() && object->mNetFlag == 1 && object->mReceiveFlag == 1 &&
        takeBreakWord(character, object))
        return false;
    constexpr u32 kHitBits = uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    // Either bit is enough to pass. As Flag0LifeOut stays set, an object out of life goes on to
    // the break even on a frame without a new hit.
    if (!(character->mUCharFlag0 & kHitBits)) {
        character->requestAction(kModeIdle, 0);
        return false;
    }
    // The hit is used up here so that it causes one reaction; left set, it would request mode 3
    // again on the next free frame.
    character->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
    if (!(character->mUCharFlag0 & uCharacter::Flag0LifeOut)) {
        character->requestAction(kModeReact, 0);
        return false;
    }
    if (object && sNetwork::isOnlinePlay() && object->mNetFlag == 1) {
        const u32 block[uOm::kDataWordNum] = {kWordBreak, 0, 0, 0, 0};
        sendState(object, block);
    }
    character->requestAction(kModeBreak, 0);
    return false;
}

bool cThinkOm8300::think(uCharacter* character) { return thinkHitReaction(character); }

bool cThinkOm8301::think(uCharacter* character) { return thinkHitReaction(character); }

// Flag0LifeOut is not consulted, so even a hit that empties the life only gets the reaction.
bool cThinkOm::thinkHitReaction(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    if (character->mUCharFlag0 & uCharacter::Flag0Damaged) {
        character->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        character->requestAction(kModeReact, 0);
    } else {
        character->requestAction(kModeIdle, 0);
    }
    return false;
}

bool cThinkOm8303::think(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    // A true result from onDamage means the hit has taken this frame, and the idle request must
    // not follow it. On false the object idles as if unhit.
    if ((character->mUCharFlag0 & uCharacter::Flag0Damaged) && onDamage(character))
        return false;
    character->requestAction(kModeIdle, 0);
    return false;
}

// Object 8304's base forms break at once when a contact node of theirs hits with an attack whose
// `mScrHitFlag` is clear; otherwise, for every form, a hit breaks the object only once its life is out.
bool cThinkOm8304::think(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    // Lets through objects that are uOm8304Base but not uOm8304; the latter skip the contact test
    // and can break only through their life.
    if (zeCast<uOm8304Base>(character) && !zeCast<uOm8304>(character)) {
        for (u32 i = 0; i < character->mHit.getNum(); ++i) {
            const cHitTree::Node* node = character->mHit.getNode(i);
            const cAtckParam* block = node ? node->getAtckParam() : nullptr;
            if (isNodeHit(node) && node->mType == cHitTree::Node::TypeContact && node->mEntry && block &&
                !block->mScrHitFlag) {
                character->requestAction(kModeBreak, 0);
                return false;
            }
        }
    }
    // No idle is requested on any path of this think, so without a break the current action is
    // left alone.
    if (character->mUCharFlag0 & uCharacter::Flag0Damaged) {
        character->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        if (character->mUCharFlag0 & uCharacter::Flag0LifeOut)
            character->requestAction(kModeBreak, 0);
    }
    return false;
}

// A hit that empties its life breaks the object only while it idles, with an invincibility of at least 10.
bool cThinkOm8305::think(uCharacter* character) {
    constexpr f32 kFallMuteki = 10.0f;
    if (cThinkOm::think(character))
        return true;
    // Outside RoutineUpdate the hit bit is left set, so the hit waits for a later frame instead of
    // being lost.
    if (character->mRno0 != uCharacter::RoutineUpdate || !(character->mUCharFlag0 & uCharacter::Flag0Damaged))
        return false;
    character->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
    // The hit is already used up at this point: one that lands in another mode is discarded, and
    // the break then needs a new hit during idle.
    if ((character->mUCharFlag0 & uCharacter::Flag0LifeOut) && character->mRno1 == kModeIdle) {
        character->requestAction(kModeBreak, 0);
        // The larger value wins, so a longer invincibility is not cut short: 4 becomes 10, while
        // 25 stays 25.
        character->mMutekiTimer = std::max(character->mMutekiTimer, kFallMuteki);
    }
    return false;
}

// The standard object think, except that a received break is taken and a break is sent online whatever the
// object's net flag, and that only a fresh hit reacts or breaks.
bool cThinkOm830a::think(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    auto* object = zeCast<uOm>(character);
    if (object && sNetwork::isOnlinePlay() && object->mReceiveFlag == 1 && takeBreakWord(character, object))
        return false;
    // Tests the hit bit alone, unlike thinkStandard. Once it is cleared, a leftover Flag0LifeOut
    // leads to idle, so the break is not requested or sent again without a new hit.
    if (character->mUCharFlag0 & uCharacter::Flag0Damaged) {
        character->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        if (!(character->mUCharFlag0 & uCharacter::Flag0LifeOut)) {
            character->requestAction(kModeReact, 0);
            return false;
        }
        if (object && sNetwork::isOnlinePlay()) {
            const u32 block[uOm::kDataWordNum] = {kWordBreak, 0, 0, 0, 0};
            sendState(object, block);
        }
        character->requestAction(kModeBreak, 0);
        return false;
    }
    character->requestAction(kModeIdle, 0);
    return false;
}

bool cThinkOm8612::think(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    // Life out without a new hit idles here, where cThinkOm8653 would request the break.
    if (character->mUCharFlag0 & uCharacter::Flag0Damaged) {
        character->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        character->requestAction(
            (character->mUCharFlag0 & uCharacter::Flag0LifeOut) ? kModeBreak : kModeReact, 0);
    } else {
        character->requestAction(kModeIdle, 0);
    }
    return false;
}

// A hit reacts or breaks the object; without one it idles unless its death action runs.
bool cThinkOm8653::think(uCharacter* character) {
    if (cThinkOm::think(character))
        return true;
    constexpr u32 kHitBits = uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    // With only Flag0LifeOut set this still enters and picks kModeBreak; with only Flag0Damaged
    // set it picks kModeReact.
    if (character->mUCharFlag0 & kHitBits) {
        character->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        character->requestAction(
            (character->mUCharFlag0 & uCharacter::Flag0LifeOut) ? kModeBreak : kModeReact, 0);
    } else if (!(character->mStatus & uCharacter::StatusDeathAction)) {
        character->requestAction(kModeIdle, 0);
    }
    return false;
}
