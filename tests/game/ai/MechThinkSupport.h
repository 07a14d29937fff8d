#pragma once
// The enemy mech think tests: a mech of a member's model class with its parameter block and hit-part
// answers set by the test, a test player, the main object's random numbers, and the requests of each
// think step.
#include "CharacterServicesSupport.h"
#include "cThinkEnemy.h"
#include "sVelderMain.h"
#include "uRigant.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

/// A mech of model class `Base` whose part-hit and part-break queries answer what the test sets; its leg
/// nodes are its model's own.
template <class Base>
class PartMech : public Base {
public:
    bool bindResources() override { return true; }
    bool isPartHit(u32 part) const override { return mIsPartHitAnswer && part == this->mHitPart; }
    bool isPartsBreakDone() const override { return mIsBreakDoneAnswer; }
    bool isDownCancel() const override { return mIsCancelAnswer; }

    u32 mHitPart = 3;
    bool mIsPartHitAnswer = false;
    bool mIsBreakDoneAnswer = false;
    bool mIsCancelAnswer = true;
};

class MechThinkTest : public CharacterServicesTest {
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
        mpThink.reset();
        mpMech.reset();
        mpMain->mSystemFlag &= ~kFixedRandom;
        CharacterServicesTest::TearDown();
    }

    /// A live enemy mech of class `T` (a `PartMech` unless given), facing +z at the origin, with a block
    /// that sees everything.
    template <class T>
    T* makeMech(u8 id, u8 kind = 0) {
        auto* mech = new T;
        mpMech.reset(mech);
        mech->setState(cUnit::StateAlive);
        mech->mGroup = uCharacter::GroupMech;
        mech->mControlStatus = uCharacter::ControlEnemy;
        mech->mStatus |= uRigant::kStatusPiloted;
        mech->mId = id;
        mech->mKind = kind;
        mech->mLife = mech->mLifeMax = 100.0f;
        mech->mRno0 = uCharacter::RoutineUpdate;
        mech->mJump.mRno = 1;
        cCharParam& block = mech->mCharParam;
        block.mViewRange = -1;
        block.mViewAngle = cCharParam::kFullCircle;
        block.mTerritory = -1;
        block.mAttackRangeNear = 1000;
        block.mAttackRangeMiddle = 2000;
        block.mAttackRangeFar = 4000;
        block.mLostTimeLimit = 0;
        mech->mpCharParam = &block;
        return mech;
    }
    /// The think of the class registered under `id`.
    template <class T = cThinkEnemy>
    T* makeThink(u32 id) {
        cThink* think = cThink::createById(id);
        mpThink.reset(think);
        return zeCast<T>(think);
    }
    /// An active damage record of the mech on part `part`.
    cHit::DmgInfo* hit(u8 part = 3) {
        if (!mpMech->mHit.mpDmgInfo) {
            EXPECT_TRUE(mpMech->mHit.init(mpMech.get(), 1, true));
        }
        cHit::DmgInfo* record = mpMech->mHit.mpDmgInfo;
        record->Flag = true;
        record->NodeNo = part;
        record->mpAttacker = mpPlayer;
        return record;
    }
    /// One think step at step 1.0; the request it left, as "mode,action" or "-".
    std::string step() {
        mpMech->mActReqNo = uCharacter::kNoAction;
        mpThink->think(mpMech.get());
        return requestOf(mpMech->mActReqNo);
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
        enemy->copyTargetInfo(mpMech.get());
        enemy->mThinkMode = cThinkEnemy::ModeBattle;
    }

    std::unique_ptr<uRigant> mpMech;
    std::unique_ptr<cThink> mpThink;
    TestFighter* mpPlayer = nullptr;
};
