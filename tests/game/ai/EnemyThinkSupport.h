#pragma once
// The rig of the enemy thinks' tests: a test player 3000 along +z, the main object's random numbers fixed,
// the think of a registered class and the requests each of its steps leaves on the unit it thinks for.
#include "CharacterServicesSupport.h"
#include "ThinkHitSupport.h"
#include "cCharParam.h"
#include "cThinkEnemy.h"
#include "sVelderMain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EnemyThinkTest : public CharacterServicesTest {
protected:
    static constexpr u32 kFixedRandom = 0x20;  // the main object's random numbers all answer 10

    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpPlayer = makePlayer(0, ZeVector3(0.0f, 0.0f, 3000.0f));
        mpPlayer->mGroup = uCharacter::GroupHuman;
        mpPlayer->mLife = mpPlayer->mLifeMax = 100.0f;
        mpMain->mSystemTimerVF = 0.0f;
        mpMain->mSystemFlag |= kFixedRandom;
    }
    void TearDown() override {
        mpMain->mSystemFlag &= ~kFixedRandom;
        CharacterServicesTest::TearDown();
    }
    /// The unit the think runs for.
    virtual uCharacter* thinker() = 0;

    /// `unit`'s own parameter block, one that sees everything, as its block.
    template <class Unit>
    static void seeEverything(Unit& unit) {
        cCharParam& block = unit.mCharParam;
        block.mViewRange = -1;
        block.mViewAngle = cCharParam::kFullCircle;
        block.mTerritory = -1;
        block.mAttackRangeNear = 1000;
        block.mAttackRangeMiddle = 2000;
        block.mAttackRangeFar = 4000;
        block.mLostTimeLimit = 0;
        unit.mpCharParam = &block;
    }
    /// `unit` a live enemy of `group`, model `id` and placement `kind` at full life in its update routine,
    /// with a block that sees everything.
    template <class Unit>
    static void enlist(Unit& unit, u8 group, u8 id, u8 kind) {
        unit.setState(cUnit::StateAlive);
        unit.mGroup = group;
        unit.mControlStatus = uCharacter::ControlEnemy;
        unit.mId = id;
        unit.mKind = kind;
        unit.mLife = unit.mLifeMax = 100.0f;
        unit.mRno0 = uCharacter::RoutineUpdate;
        seeEverything(unit);
    }
    /// `unit`'s damage record, active and dealt by the test player.
    cHit::DmgInfo* dealtRecord(uCharacter& unit) {
        cHit::DmgInfo* record = activeHit(&unit);
        record->mpAttacker = mpPlayer;
        return record;
    }
    /// The think of the class registered under `id`.
    template <class T = cThinkEnemy>
    T* makeThink(u32 id) {
        cThink* think = cThink::createById(id);
        mpThink.reset(think);
        return zeCast<T>(think);
    }
    /// One think step at step 1.0; the request it left, as "mode,action" or "-".
    std::string step() {
        uCharacter* unit = thinker();
        unit->mActReqNo = uCharacter::kNoAction;
        mpThink->think(unit);
        return requestOf(unit->mActReqNo);
    }
    static std::string requestOf(u16 request) {
        if (request == uCharacter::kNoAction)
            return "-";
        return std::to_string(request & 0xFF) + ',' + std::to_string(request >> 8);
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
        enemy->copyTargetInfo(thinker());
        enemy->mThinkMode = cThinkEnemy::ModeBattle;
    }
    /// The enemy searching, with no target and none to find.
    void searchAlone() {
        auto* enemy = zeCast<cThinkEnemy>(mpThink.get());
        enemy->mThinkMode = cThinkEnemy::ModeSearch;
        enemy->mTargetSearchTimer = 1.0e9f;
        for (uCharacter*& slot : enemy->mpTargetChar)
            slot = nullptr;
    }

    std::unique_ptr<cThink> mpThink;
    TestFighter* mpPlayer = nullptr;
};
