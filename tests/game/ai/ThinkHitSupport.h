#pragma once
// The damage records the think tests hand their characters.
#include "uCharacter.h"

#include <gtest/gtest.h>

/// `character`'s damage record, made on first use, active.
inline cHit::DmgInfo* activeHit(uCharacter* character) {
    if (!character->mHit.mpDmgInfo) {
        EXPECT_TRUE(character->mHit.init(character, 1, true));
    }
    cHit::DmgInfo* record = character->mHit.mpDmgInfo;
    record->Flag = true;
    return record;
}
