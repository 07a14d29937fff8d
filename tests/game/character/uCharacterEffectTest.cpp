/*
 * Checks what a hit or a death causes beyond lost life: energy pick-ups, pad vibration when a held
 * weapon is struck, the fighter a unit's hits count for, and the point where a hit effect sits.
 * The tests build their units in the fixture's world, set the fields the tested method reads, call
 * it directly and inspect what it left behind. Pick-ups are read back from uOm's spawn log, which
 * outlives a single call and so is cleared before a measurement. Vibration is read from the
 * holder's mPadRequest, which is reset by hand for the same reason. The weapon test also goes once
 * through cHit::notifyHit, to show that the hit system ends in the same callback.
 */
#include "CharacterWorldSupport.h"
#include "cHitParam.h"
#include "sBattle.h"
#include "uOm.h"

TEST_F(CharacterFamilyTest, deathDropsGiveOnePickUpBelow250AndSixteenFrom250) {
    TestCreature* creature = place<TestCreature>(sBattle::kCharacterLine, {});
    // The length is 2, so a drop that skipped normalising would give a z velocity of -40 in the
    // first case instead of -20.
    const ZeVector3 direction(0.0f, 0.0f, 2.0f);
    const struct {
        f32 mAmount;
        // Goes into mUserWork[11]. A value other than 0 stops the drop altogether, as the 300 case
        // shows, though its amount alone would give sixteen pick-ups.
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
        // Nothing was logged in this case, so there is no call 0 to read.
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
    // 300 lies above the 250 threshold, hence the count of 16 expected for the mech below.
    block.mDieEnergyValue = 300;
    TestMech* mech = place<TestMech>(sBattle::kCharacterLine, {});
    mech->mpCharParam = &block;
    TestOm8320* object = place<TestOm8320>(sBattle::kCharacterLine, {});
    object->mEnergy = 40.0f;
    uOm::clearSpawnLog();
    // The loop order fixes the log order: call 0 is the mech's drop and call 1 the object's.
    for (uCharacter* unit : {static_cast<uCharacter*>(mech), static_cast<uCharacter*>(object)}) {
        unit->mRno0 = uCharacter::RoutineDie;
        // Routine RoutineDie with step 0 makes the single onDie call run the step that drops the
        // energy.
        unit->mRno1 = 0;
        unit->onDie();
    }
    ASSERT_EQ(uOm::getSpawnLogNum(), 2u);
    EXPECT_EQ(uOm::getSpawnCall(0).mCount, 16u);
    EXPECT_EQ(uOm::getSpawnCall(1).mAmount, 40u);
    // The die drop has no direction to move against, so its pick-ups start without velocity,
    // unlike those of dropPickups above.
    EXPECT_TRUE(nearVec(uOm::getSpawnCall(0).mVelocity, ZeVector3(), 0.0f));
    // The block is a local of this test while the mech belongs to the fixture's world, so the
    // pointer must go before the block does.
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
    // Comes back as the vibration's time: the shaken cases expect mTime 12.
    record->mParam.HitStopTimer = 12;
    cWeaponParam heavyParam{};
    // This status raises the vibration by 10000 at both ends: 60000 to 50000, against 50000 to
    // 40000 for a weapon with its own plain parameters.
    heavyParam.Status = cWeaponParam::StatusLarge;
    TestShellModel* rocket = place<TestShellModel>(sBattle::kCharacterLine, {}, 33);
    TestShellModel* other = place<TestShellModel>(sBattle::kCharacterLine, {}, 36);

    // The attacker hears of its attack reaching the weapon.
    const struct {
        const char* mpName;
        uCharacter* mpHolder;
        bool mIsHeavy;
        // Contact and ray nodes shake the pad; a damage node does not.
        s32 mType;
        u64 mAttribute;
        uCharacter* mpAttacker;
        bool mIsShaken;
        u16 mStart, mEnd;
    } cases[] = {
        {"a flag-bit-1 weapon", holder, true, cHitTree::Node::TypeContact, u64(1) << 32, striker, true, 60000,
         50000},
        {"another weapon", holder, false, cHitTree::Node::TypeRay, u64(1) << 32, other, true, 50000, 40000},
        {"a remote holder", remote, true, cHitTree::Node::TypeContact, u64(1) << 32, striker, false, 0, 0},
        {"a damage node", holder, true, cHitTree::Node::TypeDamage, u64(1) << 32, striker, false, 0, 0},
        {"without flags-2 bit 0", holder, true, cHitTree::Node::TypeContact, 1, striker, false, 0, 0},
        {"a rocket of model 33", holder, true, cHitTree::Node::TypeContact, u64(1) << 32, rocket, false, 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        TestWeapon* weapon = place<TestWeapon>(uCharacter::kCarriedLine, {}, 1);
        weapon->mpParam = c.mIsHeavy ? &heavyParam : &weapon->mParam;
        // The weapon leads to the pad through its parent, so the request appears on the holder and
        // not on the weapon.
        weapon->setParent(c.mpHolder, -1);
        attack.mType = c.mType;
        record->mParam.Attribute = c.mAttribute;
        // A request stays until it is overwritten. Without the reset, a case that expects no
        // vibration would read the one left by the case before.
        holder->mPadRequest = {};
        c.mpAttacker->onAttackContact(&attack, nullptr, weapon);
        EXPECT_EQ(holder->mPadRequest.mActive, c.mIsShaken ? 1 : 0);
        if (!c.mIsShaken)
            continue;
        EXPECT_EQ(holder->mPadRequest.mLevel, 1);
        EXPECT_EQ(holder->mPadRequest.mStart, c.mStart);
        EXPECT_EQ(holder->mPadRequest.mEnd, c.mEnd);
        EXPECT_EQ(holder->mPadRequest.mTime, 12);
    }
    // Node and record are put back into a state that shakes the pad, so the zeros below can come
    // only from who struck whom.
    attack.mType = cHitTree::Node::TypeContact;
    record->mParam.Attribute = u64(1) << 32;
    // Reaching a character that is no weapon, or the weapon striking: nothing.
    holder->mPadRequest = {};
    striker->onAttackContact(&attack, nullptr, remote);
    EXPECT_EQ(holder->mPadRequest.mActive, 0);
    TestWeapon* held = place<TestWeapon>(uCharacter::kCarriedLine, {}, 1);
    held->mpParam = &held->mParam;
    held->setParent(holder, -1);
    // The roles are swapped here: the held weapon is the attacker and the fighter is what it
    // reached.
    held->onAttackContact(&attack, nullptr, striker);
    EXPECT_EQ(holder->mPadRequest.mActive, 0);

    // The hit system tells the attacker, with the weapon it reached.
    ASSERT_TRUE(held->mHit.init(held, 1, false));
    cHitTree::Node* body = held->mHit.addNode(cHitTree::Node::TypeDamage, 0);
    ASSERT_NE(body, nullptr);
    // Two nodes are all that is passed, so attacker and weapon have to be found from the hit sets
    // the nodes belong to. The request was still inactive just before, so the 1 below comes from
    // this call.
    cHit::notifyHit(&attack, body);
    EXPECT_EQ(holder->mPadRequest.mActive, 1);
    // The held weapon uses its own parameters without the large status, hence the lower start.
    EXPECT_EQ(holder->mPadRequest.mStart, 50000);
}

TEST_F(CharacterFamilyTest, theOwnerOfAUnitIsTheFighterItsHitsCountFor) {
    TestFighter* fighter = running();
    TestWeapon* weapon = place<TestWeapon>(uCharacter::kCarriedLine, {});
    TestShellModel* shell = place<TestShellModel>(sBattle::kCharacterLine, {});
    EXPECT_EQ(uFighter::getOwnerOf(fighter), fighter);
    EXPECT_EQ(uFighter::getOwnerOf(weapon), nullptr);
    weapon->setParent(fighter, -1);
    EXPECT_EQ(uFighter::getOwnerOf(weapon), fighter);
    shell->mpHitParent = fighter;
    EXPECT_EQ(uFighter::getOwnerOf(shell), fighter);
    // Shell to weapon to fighter would take two steps. The lookup takes the shell's hit parent as
    // it is, and a weapon is no fighter.
    shell->mpHitParent = weapon;
    EXPECT_EQ(uFighter::getOwnerOf(shell), nullptr) << "one step only";
    shell->mpHitParent = fighter;
    // Both units lead to the fighter at this point. Changing the state and putting it back shows
    // that the state alone decides between null and the fighter.
    for (cUnit* unit : {static_cast<cUnit*>(shell), static_cast<cUnit*>(weapon)}) {
        const u32 state = unit->getState();
        unit->setState(cUnit::StateKillRequested);
        EXPECT_EQ(uFighter::getOwnerOf(unit), nullptr) << "a unit that is neither created nor alive";
        unit->setState(state);
        EXPECT_EQ(uFighter::getOwnerOf(unit), fighter);
    }
    // The rule holds for the far end too: the weapon is alive here, but its holder is not.
    fighter->setState(cUnit::StateKillRequested);
    EXPECT_EQ(uFighter::getOwnerOf(weapon), nullptr) << "neither created nor alive";
    fighter->setState(cUnit::StateAlive);
    EXPECT_EQ(uFighter::getOwnerOf(nullptr), nullptr);
}

TEST_F(CharacterFamilyTest, hitEffectsSitWhereTheReversedAttackLeavesTheNode) {
    TestFighter* fighter = running();
    ASSERT_TRUE(fighter->mHit.init(fighter, 3, true));
    cHitTree::Node* ball = fighter->mHit.addNode(cHitTree::Node::TypeDamage, cVelderTree::Node::ShapeSphere);
    cHitTree::Node* limb = fighter->mHit.addNode(cHitTree::Node::TypeDamage, cVelderTree::Node::ShapeCapsule);
    cHitTree::Node* blade =
        fighter->mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere);
    ASSERT_TRUE(ball && limb && blade);
    const ZeVector3 origin, top(0.0f, 100.0f, 0.0f);
    // A sphere of radius 10 around the origin; the capsule below has the same radius and runs from
    // y 0 to y 100.
    ball->setShape(10.0f, &origin, nullptr);
    limb->setShape(10.0f, &origin, &top);

    cHit::DmgInfo& hit = *fighter->mHit.mpDmgInfo;
    const struct {
        const char* mpName;
        cHitTree::Node* mpNode;
        ZeVector3 mPos, mVec;
        bool mIsMet;
        ZeVector3 mPoint;
    } cases[] = {
        {"into the ball", ball, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}, true, {0.0f, 0.0f, -10.0f}},
        {"across the limb", limb, {0.0f, 50.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true, {-10.0f, 50.0f, 0.0f}},
        {"from beyond the ball, away from it", ball, {0.0f, 0.0f, -50.0f}, {0.0f, 0.0f, 1.0f}, false, {}},
        {"without a direction", ball, {}, {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        hit.DmgPos = c.mPos;
        hit.DmgVec = c.mVec;
        // A marker value: a call that finds no point has to leave the output as it was.
        ZeVector3 point(7.0f, 7.0f, 7.0f);
        EXPECT_EQ(fighter->spawnHitEffect(c.mpNode, 0x100, &point), c.mIsMet);
        EXPECT_TRUE(nearVec(point, c.mIsMet ? c.mPoint : ZeVector3(7.0f, 7.0f, 7.0f), 0.01f));

        // The damage node's own attack record, only while it names its attack.
        cDmgParam* record = c.mpNode->getDmgParam();
        record->mPos = c.mPos;
        record->mVec = c.mVec;
        // Position and direction are already valid, so the missing attack node alone makes this
        // call fail.
        record->mpAtckNode = nullptr;
        EXPECT_FALSE(fighter->spawnAttackHitEffect(c.mpNode, 0x100, nullptr));
        record->mpAtckNode = blade;
        point = ZeVector3(7.0f, 7.0f, 7.0f);
        EXPECT_EQ(fighter->spawnAttackHitEffect(c.mpNode, 0x100, &point), c.mIsMet);
        EXPECT_TRUE(nearVec(point, c.mIsMet ? c.mPoint : ZeVector3(7.0f, 7.0f, 7.0f), 0.01f));
        record->mpAtckNode = nullptr;
    }
    EXPECT_FALSE(fighter->spawnAttackHitEffect(blade, 0x100, nullptr)) << "an attack node";
    EXPECT_FALSE(fighter->spawnHitEffect(nullptr, 0x100, nullptr));
}
