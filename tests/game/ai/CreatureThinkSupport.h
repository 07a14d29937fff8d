#pragma once
// The creature think tests: a creature of a member's unit class with its parameter block, a test player,
// the main object's fixed random numbers, and the requests of each think step.
#include "EnemyThinkSupport.h"
#include "uGharl.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

class CreatureThinkTest : public EnemyThinkTest {
protected:
    void TearDown() override {
        mpThink.reset();
        mpCreature.reset();
        EnemyThinkTest::TearDown();
    }
    uCharacter* thinker() override { return mpCreature.get(); }

    /// A live creature of class `T`, facing +z at the origin, with a block that sees everything.
    template <class T>
    T* makeCreature(u8 id, u8 kind = 0) {
        auto* creature = new T;
        mpCreature.reset(creature);
        enlist(*creature, uCharacter::GroupCreature, id, kind);
        return creature;
    }
    /// An active damage record of the creature.
    cHit::DmgInfo* hit() {
        cHit::DmgInfo* record = dealtRecord(*mpCreature);
        mpCreature->mUCharFlag0 |= uCharacter::Flag0Damaged;
        return record;
    }

    std::unique_ptr<uGharl> mpCreature;
};
