#include "CharacterWorldSupport.h"
#include "cHitParam.h"
#include "uOm.h"

namespace {

constexpr u32 kCharLine = 12;
constexpr u32 kCarriedLine = 14;

}  // namespace

TEST_F(CharacterFamilyTest, deathDropsGiveOnePickUpBelow250AndSixteenFrom250) {
    TestCreature* creature = place<TestCreature>(kCharLine, {});
    const ZeVector3 direction(0.0f, 0.0f, 2.0f);
    const struct {
        f32 mAmount;
        u32 mWork11;
        u32 mCalls, mCount;
        ZeVector3 mVelocity;
    } cases[] = {
        {249.0f, 0, 1, 1, {0.0f, 0.0f, -20.0f}},  // the direction normalised
        {250.0f, 0, 1, 16, {0.0f, 0.0f, -40.0f}},
        {0.0f, 0, 0, 0, {}},
        {-5.0f, 0, 0, 0, {}},
        {300.0f, 1, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mAmount);
        uOm::clearSpawnLog();
        creature->mUserWork[11] = c.mWork11;
        creature->dropPickups(direction, c.mAmount);
        ASSERT_EQ(uOm::getSpawnLogNum(), c.mCalls);
        if (!c.mCalls)
            continue;
        const uOm::SpawnCall& call = uOm::getSpawnCall(0);
        EXPECT_EQ(call.mCount, c.mCount);
        EXPECT_EQ(call.mAmount, u32(c.mAmount));
        EXPECT_EQ(call.mLifetime, 600);
        EXPECT_TRUE(nearVec(call.mVelocity, c.mVelocity, 1e-4f));
        EXPECT_TRUE(nearVec(call.mPosition, ZeVector3(), 0.0f)) << "no joints: the drop position is zero";
    }

    // The death routine's first step drops a mech's die energy and a stage object's energy.
    cCharParam block;
    block.mDieEnergyValue = 300;
    TestMech* mech = place<TestMech>(kCharLine, {});
    mech->mpCharParam = &block;
    TestOm8320* object = place<TestOm8320>(kCharLine, {});
    object->mEnergy = 40.0f;
    uOm::clearSpawnLog();
    for (uCharacter* unit : {static_cast<uCharacter*>(mech), static_cast<uCharacter*>(object)}) {
        unit->mRno0 = uCharacter::RoutineDie;
        unit->mRno1 = 0;
        unit->onDie();
    }
    ASSERT_EQ(uOm::getSpawnLogNum(), 2u);
    EXPECT_EQ(uOm::getSpawnCall(0).mCount, 16u);
    EXPECT_EQ(uOm::getSpawnCall(1).mAmount, 40u);
    EXPECT_TRUE(nearVec(uOm::getSpawnCall(0).mVelocity, ZeVector3(), 0.0f));
    mech->mpCharParam = nullptr;
    uOm::clearSpawnLog();
}

TEST_F(CharacterFamilyTest, aStruckWeaponShakesItsLocalHoldersPadByItsParameterFlag) {
    TestFighter* holder = makePlayer(0);
    TestFighter* remote = running();
    TestFighter* striker = running();
    ASSERT_TRUE(striker->mHit.init(striker, 1, false));
    cHitTree::Node* node = striker->mHit.addNode(cHitTree::Node::TypeContact, 0);
    ASSERT_NE(node, nullptr);
    cHitTree::Node& attack = *node;
    cAtckParam* record = attack.getAtckParam();
    ASSERT_NE(record, nullptr);
    record->mParam.HitStopTimer = 12;
    TestWeapon::Param heavyParam;
    heavyParam.mFlag = uWeapon::ParamFlag2;
    TestShellModel* rocket = place<TestShellModel>(kCharLine, {}, 33);
    TestShellModel* other = place<TestShellModel>(kCharLine, {}, 36);

    const struct {
        const char* mpName;
        uCharacter* mpHolder;
        bool mIsHeavy;
        s32 mType;
        u64 mAttribute;
        cUnit* mpAttacker;
        bool mIsShaken;
        u16 mStart, mEnd;
    } cases[] = {
        {"a flag-bit-1 weapon", holder, true, cHitTree::Node::TypeContact, u64(1) << 32, nullptr, true, 60000,
         50000},
        {"another weapon", holder, false, cHitTree::Node::TypeRay, u64(1) << 32, other, true, 50000, 40000},
        {"a remote holder", remote, true, cHitTree::Node::TypeContact, u64(1) << 32, nullptr, false, 0, 0},
        {"a damage node", holder, true, cHitTree::Node::TypeDamage, u64(1) << 32, nullptr, false, 0, 0},
        {"without flags-2 bit 0", holder, true, cHitTree::Node::TypeContact, 1, nullptr, false, 0, 0},
        {"a rocket of model 33", holder, true, cHitTree::Node::TypeContact, u64(1) << 32, rocket, false, 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        TestWeapon* weapon = place<TestWeapon>(kCarriedLine, {}, 1);
        weapon->mpParam = c.mIsHeavy ? &heavyParam : &weapon->mParam;
        weapon->setParent(c.mpHolder, -1);
        attack.mType = c.mType;
        record->mParam.Attribute = c.mAttribute;
        holder->mPadRequest = {};
        weapon->onAttackContact(&attack, nullptr, c.mpAttacker);
        EXPECT_EQ(holder->mPadRequest.mActive, c.mIsShaken ? 1 : 0);
        if (!c.mIsShaken)
            continue;
        EXPECT_EQ(holder->mPadRequest.mLevel, 1);
        EXPECT_EQ(holder->mPadRequest.mStart, c.mStart);
        EXPECT_EQ(holder->mPadRequest.mEnd, c.mEnd);
        EXPECT_EQ(holder->mPadRequest.mTime, 12);
    }
    // Not a weapon: nothing.
    holder->mPadRequest = {};
    attack.mType = cHitTree::Node::TypeContact;
    record->mParam.Attribute = u64(1) << 32;
    remote->onAttackContact(&attack, nullptr, nullptr);
    EXPECT_EQ(holder->mPadRequest.mActive, 0);
}

TEST_F(CharacterFamilyTest, theOwnerOfAUnitIsTheFighterItsHitsCountFor) {
    TestFighter* fighter = running();
    TestWeapon* weapon = place<TestWeapon>(kCarriedLine, {});
    TestShellModel* shell = place<TestShellModel>(kCharLine, {});
    EXPECT_EQ(uFighter::getOwnerOf(fighter), fighter);
    EXPECT_EQ(uFighter::getOwnerOf(weapon), nullptr);
    weapon->setParent(fighter, -1);
    EXPECT_EQ(uFighter::getOwnerOf(weapon), fighter);
    shell->mpHitParent = fighter;
    EXPECT_EQ(uFighter::getOwnerOf(shell), fighter);
    shell->mpHitParent = weapon;
    EXPECT_EQ(uFighter::getOwnerOf(shell), nullptr) << "one step only";
    fighter->setState(cUnit::StateKillRequested);
    EXPECT_EQ(uFighter::getOwnerOf(weapon), nullptr) << "neither created nor alive";
    fighter->setState(cUnit::StateAlive);
    EXPECT_EQ(uFighter::getOwnerOf(nullptr), nullptr);
}
