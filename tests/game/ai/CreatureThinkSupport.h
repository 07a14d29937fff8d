#pragma once
// The creature think tests: a creature of a member's unit class with its parameter block, a test player,
// the main object's fixed random numbers, and the requests of each think step.
#include "CharacterServicesSupport.h"
#include "cThinkEnemy.h"
#include "sVelderMain.h"
#include "uGharl.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

class CreatureThinkTest : public CharacterServicesTest {
protected:
    static constexpr u32 kFixedRandom = 0x20;

    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpPlayer = makePlayer(0, ZeVector3(0.0f, 0.0f, 3000.0f));
        mpPlayer->mGroup = uCharacter::GroupHuman;
        mpPlayer->mLife = mpPlayer->mLifeMax = 100.0f;
        mpMain->mSystemTimerVF = 0.0f;
        mpMain->mSystemFlag |= kFixedRandom;
    }
    void TearDown() override {
        mpThink.reset();
        mpCreature.reset();
        mpMain->mSystemFlag &= ~kFixedRandom;
        CharacterServicesTest::TearDown();
    }

    /// A live creature of class `T`, facing +z at the origin, with a block that sees everything.
    template <class T>
    T* makeCreature(u8 id, u8 kind = 0) {
        auto* creature = new T;
        mpCreature.reset(creature);
        creature->setState(cUnit::StateAlive);
        creature->mGroup = uCharacter::GroupCreature;
        creature->mControlStatus = uCharacter::ControlEnemy;
        creature->mId = id;
        creature->mKind = kind;
        creature->mLife = creature->mLifeMax = 100.0f;
        creature->mRno0 = uCharacter::RoutineUpdate;
        cCharParam& block = creature->mCharParam;
        block.mViewRange = -1;
        block.mViewAngle = cCharParam::kFullCircle;
        block.mTerritory = -1;
        block.mAttackRangeNear = 1000;
        block.mAttackRangeMiddle = 2000;
        block.mAttackRangeFar = 4000;
        block.mLostTimeLimit = 0;
        creature->mpCharParam = &block;
        return creature;
    }
    /// The think of the class registered under `id`.
    template <class T>
    T* makeThink(u32 id) {
        cThink* think = cThink::createById(id);
        mpThink.reset(think);
        return zeCast<T>(think);
    }
    /// An active damage record of the creature.
    cHit::DmgInfo* hit() {
        if (!mpCreature->mHit.mpDmgInfo) {
            EXPECT_TRUE(mpCreature->mHit.init(mpCreature.get(), 1, true));
        }
        cHit::DmgInfo* record = mpCreature->mHit.mpDmgInfo;
        record->Flag = true;
        record->mpAttacker = mpPlayer;
        mpCreature->mUCharFlag0 |= uCharacter::Flag0Damaged;
        return record;
    }
    /// One think step at step 1.0; the request it left, as "mode,action" or "-".
    std::string step() {
        mpCreature->mActReqNo = uCharacter::kNoAction;
        mpThink->think(mpCreature.get());
        return requestOf(mpCreature->mActReqNo);
    }
    static std::string requestOf(u16 request) {
        if (request == uCharacter::kNoAction)
            return "-";
        std::string text = std::to_string(request & 0xFF);
        text += ',';
        text += std::to_string(request >> 8);
        return text;
    }
    /// `count` think steps; their requests joined by spaces.
    std::string steps(u32 count) {
        std::string joined;
        for (u32 i = 0; i < count; ++i) {
            if (i)
                joined += ' ';
            joined += step();
        }
        return joined;
    }
    /// The enemy in battle against the test player.
    void fightPlayer() {
        auto* enemy = zeCast<cThinkEnemy>(mpThink.get());
        enemy->mpTarget = mpPlayer;
        enemy->copyTargetInfo(mpCreature.get());
        enemy->mThinkMode = cThinkEnemy::ModeBattle;
    }

    std::unique_ptr<uGharl> mpCreature;
    std::unique_ptr<cThink> mpThink;
    TestFighter* mpPlayer = nullptr;
};
