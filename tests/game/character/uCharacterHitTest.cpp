/*
 * Follows a hit from the attack record through calcDamage, applyDamage and receiveHit to its
 * effects: life, break points, scores, drops, vibration, the cockpit mark, alerts and network
 * reports. The fixture's victim and attacker build the two sides, and strike stages a hit between
 * them as if in a new frame. HitVictim lets a test choose the answers of the virtual hooks and
 * logs which hooks ran, in order. Parameter blocks are mostly locals of the tests and hits consume
 * their points, so a block is renewed or restored where cases must not affect each other and
 * detached before it goes out of scope. Score, flags and online state live in shared objects and
 * are reset by hand.
 */
#include "CharacterWorldSupport.h"
#include "MotionBuilder.h"
#include "ZeTestFolder.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cMissionBase.h"
#include "sBattle.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "uIdCockpit00.h"
#include "uOm.h"
#include "uOm8601.h"
#include "uOm864a.h"
#include "uOmMovePillar.h"
#include "uShellEffect.h"
#include "uShellEffect00.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

/// Bit 2 of the attack record's second flag word: the hit is counted by the attacker's machine.
constexpr u64 kNetFlag = u64(1) << 34;

/// A family whose core nodes, damage-table nodes and hit answers the test sets, logging its hooks.
template <class Base>
class HitVictim : public Base {
public:
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined; nodes
    // from 32 on count as no core.
    bool isCoreHit(u32 node) const override { return node < 32 && ((mCoreNodes >> node) & 1u); }
    bool reportInvincibleHit() const override { return mReports; }
    bool isTableNode(u32 /*value*/, u32 /*node*/) const override { return mIsTable; }
    bool isBlocking() const override { return mIsBlocking; }
    void onHit(cHitTree::Node* node) override {
        // The hooks append a word and a space, so one string comparison checks which hooks ran and
        // in what order. An empty string means that none did.
        mHooks += "hit ";
        mpHookNode = node;
    }
    void onHitAlt(cHitTree::Node* node) override {
        mHooks += "hitAlt ";
        mpHookNode = node;
    }
    void onHitReaction(cHitTree::Node* /*node*/, cUnit* /*attacker*/) override { mHooks += "reaction "; }
    void onShrinkBreak() override { mHooks += "shrink "; }
    void onBlownBreak() override { mHooks += "blown "; }
    void onBlocked() override { mHooks += "blocked "; }
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override {
        // A refusal answers before the family's own hook is asked, so no part bookkeeping of the
        // base takes place for a refused hit.
        return !mRefusesPart && Base::damagePartHook(node, damage, flags, flags2);
    }
    s32 getBodyDamage(u32 node, s32 damage) const override {
        // Zero here spares the life alone; the hit itself goes on, with its breaks and hooks.
        return mSparesBody ? 0 : Base::getBodyDamage(node, damage);
    }

    u32 mCoreNodes = 0;         // bit i: node i
    bool mRefusesPart = false;  // the part hook refuses every hit
    bool mSparesBody = false;   // the part hook keeps the hit but the body takes none of it
    bool mReports = false;
    // Answers for all nodes alike; the table row itself still comes from the motion's sequence
    // data.
    bool mIsTable = false;
    bool mIsBlocking = false;
    std::string mHooks;
    cHitTree::Node* mpHookNode = nullptr;  // the node the last hit hook was given
};

using HitHuman = HitVictim<TestHuman>;
using HitMech = HitVictim<TestMech>;
using HitCreature = HitVictim<TestCreature>;

class TestOm864a : public uOm864a {
    ZE_CLASS(TestOm864a, uOm864a)
public:
    TestOm864a() { mGroup = GroupObject; }
    /// The damage rule alone, without the window's pane choice.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override {
        // The qualified call skips uOm864a's own override and runs the shared character rule.
        uCharacter::receiveHit(damage, attack, attacker);
    }
};

class TestOm8601 : public uOm8601 {
    ZE_CLASS(TestOm8601, uOm8601)
public:
    TestOm8601() { mGroup = GroupObject; }
    bool isCoreHit(u32 node) const override { return node == 1; }
};

class TestPillar : public uOmMovePillar {
    ZE_CLASS(TestPillar, uOmMovePillar)
public:
    TestPillar() { mGroup = GroupObject; }
};

class TestShellEffect : public uShellEffect {
    ZE_CLASS(TestShellEffect, uShellEffect)
};

}  // namespace

ZE_CLASS_DEFINE(TestOm864a, uOm864a, Unit)
ZE_CLASS_DEFINE(TestOm8601, uOm8601, Unit)
ZE_CLASS_DEFINE(TestPillar, uOmMovePillar, Unit)
ZE_CLASS_DEFINE(TestShellEffect, uShellEffect, Unit)

/// Victims with two hit nodes (damage nodes 0 and 1), attackers with one attack node, and strikes handed to
/// `receiveHit` as the hit set's resolution hands them.
class CharacterHitTest : public CharacterFamilyTest {
protected:
    void SetUp() override {
        CharacterFamilyTest::SetUp();
        // The area manager is a singleton, so TearDown sets the mode back to 0 for tests that run
        // later.
        sAreaManager::getInstance()->mGameMode = 3;
    }
    void TearDown() override {
        sAreaManager::getInstance()->mGameMode = 0;
        // The cockpit test hangs a cockpit from its own stack here. The pointer is dropped before
        // the base tears the world down.
        if (cPlayer* local = cPlayer::getLocal())
            local->mpCockpit = nullptr;
        // The critical-hit cases set a system flag. Clearing it here also covers a test that an
        // assertion ended early.
        mpMain->mSystemFlag = 0;
        CharacterFamilyTest::TearDown();
    }

    /// A victim of `T` at the origin with `life` of 100 and its two damage nodes.
    template <class T>
    T* victim(f32 life = 100.0f, u8 control = uCharacter::ControlEnemy) {
        // Placed at the origin, while attackers stand at z -100 unless a test says otherwise.
        T* unit = place<T>(sBattle::kCharacterLine, {}, 0, control);
        // A creature holds a block of its own: every attack kind damages it.
        if constexpr (std::is_base_of_v<uGharl, T>)
            unit->mCharParam.mDestructionLevel = ~0u;
        // The maximum stays 100 whatever life is passed, so victim(40.0f) is a unit at 40 percent,
        // which the spirit case relies on.
        unit->mLifeMax = 100.0f;
        unit->mLife = unit->mOldLife = life;
        // EXPECT is used since ASSERT returns without a value and so cannot stand in a function
        // that returns a pointer.
        EXPECT_TRUE(unit->mHit.init(unit, 2, true));
        EXPECT_NE(unit->mHit.addNode(cHitTree::Node::TypeDamage, 0), nullptr);
        EXPECT_NE(unit->mHit.addNode(cHitTree::Node::TypeDamage, 0), nullptr);
        return unit;
    }
    /// An attacker of `T` at `position` with its attack node of `points`.
    template <class T>
    T* attacker(const ZeVector3& position = {0.0f, 0.0f, -100.0f}, u8 control = uCharacter::ControlPlayer) {
        T* unit = place<T>(sBattle::kCharacterLine, position, 0, control);
        EXPECT_TRUE(unit->mHit.init(unit, 1, false));
        EXPECT_NE(unit->mHit.addNode(cHitTree::Node::TypeContact, 0), nullptr);
        // The kind of attack, which the victim's destruction level must admit. The mech in
        // theEdgeCasesOfTheDamage sets its own block to 1 for this value.
        recordOf(unit).mParam.DestructionLevel = 1;
        return unit;
    }
    /// `unit` with `life` of as much and one damage node.
    static void giveLife(uCharacter& unit, f32 life) {
        unit.mLifeMax = unit.mLife = life;
        // A failed ASSERT leaves this helper but not the test, which is why callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(unit.mHit.init(&unit, 1, true));
        unit.mHit.addNode(cHitTree::Node::TypeDamage, 0);
    }
    // Expects a unit whose node 0 is an attack node, as attacker builds it; a damage node has no
    // attack record to refer to.
    static cAtckParam& recordOf(uCharacter* unit) { return *unit->mHit.getNode(0)->getAtckParam(); }
    /// A block every attack kind damages, with shrink and blow points of 100.
    static cCharParam hurtable() {
        // Returned by value: the caller keeps the block alive while a unit points at it. Hits
        // subtract from its current points, so two units sharing a block also share what is left.
        cCharParam block;
        block.mDestructionLevel = ~0u;
        block.mShrinkPoint = block.mShrinkPointMax = 100;
        block.mBlownPoint = block.mBlownPointMax = 100;
        return block;
    }
    /// The score total given since the last call (score attack keeps the chain's total).
    u32 scored() {
        const u32 total = mpMain->game().mChain.mTotal;
        // Reading resets the chain, so a call whose result is ignored serves to discard what
        // earlier strikes earned.
        mpMain->game().mChain = {};
        return total;
    }

    /// A new frame for `target`, then `from`'s attack of `points` on node `node`, with the attack's start
    /// at `from`'s position; the attack node's owner is `owner` when given (a weapon, a projectile).
    void strike(uCharacter* target, uCharacter* from, s32 points, u32 node = 0, cUnit* owner = nullptr,
                u64 attribute = 0) {
        cHitTree::Node* attack = from->mHit.getNode(0);
        cHitTree::Node* damage = target->mHit.getNode(node);
        ASSERT_TRUE(attack && damage);
        cAtckParam& record = *attack->getAtckParam();
        record.mParam.Point = points;
        // Overwritten on each strike. An attribute set on the record beforehand is lost unless it
        // is also passed in, as theDamageFlowByCase does.
        record.mParam.Attribute = attribute;
        record.mStart = from->getPos();
        record.mVec = {0.0f, 0.0f, 2.0f};
        // A fresh id makes this a new attack; the same node can then strike the same victim again
        // and again within one test.
        attack->mUniqueID = cHitUniqueID::newId();
        damage->getDmgParam()->mNum = 0;
        // Stands for the start of a frame. With the flag still set, a weaker hit would lose to the
        // stronger one already in the active record.
        if (target->mHit.mpDmgInfo)
            target->mHit.mpDmgInfo->Flag = false;
        // Fills the damage node's record from the attack, and has to succeed before receiveHit
        // reads it. A failure ends only this helper, not the calling test.
        ASSERT_TRUE(cHit::applyDamage(attack, damage, &record, target->getPos()));
        target->receiveHit(damage, attack, owner ? owner : from);
    }
};

TEST_F(CharacterHitTest, theEdgeCasesOfTheDamage) {
    TestHuman* player = attacker<TestHuman>();

    // An empty boardable mech computes nothing; aboard, it takes the hit.
    HitMech* mech = victim<HitMech>();
    mech->mCharParam.mDestructionLevel = 1;  // a mech's own block names the kinds that hurt it
    mech->mId = 0x02;                        // a model the mech damage filters leave alone
    mech->mStatus |= uRigant::kStatusBoardable;
    strike(mech, player, 30);
    EXPECT_EQ(mech->mLife, 100.0f);
    EXPECT_FALSE(mech->mHit.mpDmgInfo->Flag);
    mech->mStatus |= uCharacter::StatusAboard;
    strike(mech, player, 30);
    EXPECT_EQ(mech->mLife, 70.0f);
    EXPECT_EQ(mech->mHit.mpDmgInfo->DmgPoint, 30);

    // Of the hits of one frame the strongest stays in the active record.
    HitHuman* human = victim<HitHuman>();
    // The strikes on the mech were credited to this player too. From zero, the total below is 30 +
    // 50 + 20 points plus 90 for each of the three hits, 370.
    player->mAttackRemain = 0.0f;
    strike(human, player, 30);
    cHitTree::Node* node = human->mHit.getNode(0);
    // The steps behind receiveHit are called directly, since strike would clear the active record
    // and begin a new frame. After 30, the 50 replaces the record and the 20 does not, yet the
    // life falls by all three: 100 - 30 - 50 - 20 = 0.
    for (s32 points : {50, 20}) {
        cHitTree::Node* attack = player->mHit.getNode(0);
        recordOf(player).mParam.Point = points;
        const s32 damage = human->calcDamage(node, attack, player, false);
        human->applyDamage(node, player, damage, false);
    }
    EXPECT_EQ(human->mHit.mpDmgInfo->DmgPoint, 50);
    EXPECT_EQ(human->mLife, 0.0f) << "each hit still takes its life";
    EXPECT_EQ(player->mAttackRemain, 30.0f + 50.0f + 20.0f + 3 * 90.0f);

    // A player-controlled creature takes a tenth, at least 1, off its core nodes.
    HitCreature* creature = victim<HitCreature>(100.0f, uCharacter::ControlPlayer);
    creature->mCoreNodes = 1u << 1;
    TestHuman* enemy = attacker<TestHuman>({0.0f, 0.0f, -100.0f}, uCharacter::ControlNpc);
    const struct {
        s32 mPoints;
        u32 mNode;
        f32 mLife;
    } tenths[] = {{25, 0, 98.0f}, {5, 0, 97.0f}, {25, 1, 72.0f}};
    // Life carries over from row to row: 25 becomes 2 and leaves 98, 5 would become 0 but counts
    // as 1 and leaves 97, and 25 on core node 1 counts in full and leaves 72.
    for (const auto& c : tenths) {
        SCOPED_TRACE(c.mPoints);
        strike(creature, enemy, c.mPoints, c.mNode);
        EXPECT_EQ(creature->mLife, c.mLife);
    }

    // With 40 life of 100 and a spirit of 20, 50 damage deals 40.
    cCharParam block = hurtable();
    // The 40 equals 50 less 20 percent. It is no cap at the remaining life, since the lethal case
    // in theDamageFlowByCase records 200 points on a life of 100.
    block.mSpirit = 20;
    HitHuman* brave = victim<HitHuman>(40.0f);
    brave->mpCharParam = &block;
    strike(brave, player, 50);
    EXPECT_EQ(brave->mHit.mpDmgInfo->DmgPoint, 40);
    EXPECT_EQ(brave->mLife, 0.0f);
    brave->mpCharParam = nullptr;

    // A shield in slot 0 takes the hits until its life runs out; then it is dropped.
    HitHuman* guard = victim<HitHuman>();
    TestWeapon* shield = place<TestWeapon>(uCharacter::kCarriedLine, {});
    // 30 life takes the first 20 and keeps 10. The second 20 exceeds that by 10, but the excess
    // does not pass on to the guard, who still has 100.
    shield->mLifeMax = shield->mLife = 30.0f;
    guard->equipWeapon(shield, 0);
    guard->mStatus |= uCharacter::StatusShield;
    strike(guard, player, 20);
    EXPECT_EQ(guard->mLife, 100.0f);
    EXPECT_EQ(shield->mLife, 10.0f);
    strike(guard, player, 20);
    EXPECT_EQ(guard->mLife, 100.0f);
    EXPECT_EQ(guard->mpWp[0], nullptr) << "dropped";
    EXPECT_FALSE(guard->mStatus & uCharacter::StatusShield);
    strike(guard, player, 20);
    EXPECT_EQ(guard->mLife, 80.0f);

    // A killing hit sets moment bit 12, and the hooks take the killing hook.
    HitHuman* weak = victim<HitHuman>(10.0f);
    strike(weak, player, 5);
    EXPECT_EQ(weak->mHooks, "hit reaction ");
    EXPECT_EQ(weak->mpHookNode, weak->mHit.getNode(0));
    EXPECT_FALSE(weak->mMomentFlag & uCharacter::MomentKilled);
    // Log and node are emptied so that the checks below speak of the second hit alone.
    weak->mHooks.clear();
    weak->mpHookNode = nullptr;
    strike(weak, player, 5);
    EXPECT_EQ(weak->mpHookNode, weak->mHit.getNode(0));
    EXPECT_TRUE(weak->mMomentFlag & uCharacter::MomentKilled);
    EXPECT_TRUE(weak->mUCharFlag0 & uCharacter::Flag0LifeOut);
    EXPECT_EQ(weak->mHooks, "hitAlt reaction ");
}

TEST_F(CharacterHitTest, everyHitOnACreatureCountsTowardItsCoreEnergyDrop) {
    TestHuman* player = attacker<TestHuman>();
    HitCreature* creature = victim<HitCreature>();
    // Node 1 is the sole core node, yet hits on node 0 add to the sum as well: 30, then 20 more,
    // then 5 more make 55, which also is the life lost.
    creature->mCoreNodes = 1u << 1;
    const struct {
        u32 mNode;
        s32 mPoints;
        s32 mAcc;
    } hits[] = {{0, 30, 30}, {1, 20, 50}, {0, 5, 55}};
    for (const auto& c : hits) {
        SCOPED_TRACE(c.mAcc);
        strike(creature, player, c.mPoints, c.mNode);
        EXPECT_EQ(creature->mCoreDamageAcc, c.mAcc);
    }
    EXPECT_EQ(creature->mLife, 45.0f);
}

TEST_F(CharacterHitTest, theAttacksPowerDecreaseCutsDamageBeyond1000) {
    const struct {
        f32 mDistance;
        f32 mFalloff;
        // The life left of 100 after an attack of 100 points: 100 means that nothing arrived, 0
        // that everything did.
        f32 mLife;
    } cases[] = {
        {3000.0f, 0.2f, 60.0f},   // 40 percent
        {6500.0f, 0.2f, 100.0f},  // nothing beyond 6000
        {900.0f, 0.2f, 0.0f},     // within 1000: all
        {3000.0f, 0.0f, 0.0f},    // a record without falloff
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDistance);
        TestHuman* holder = place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, -c.mDistance}, 0,
                                             uCharacter::ControlEnemy);
        // The gun stands where its holder stands. strike takes the gun's position as the attack's
        // start, and the target is at the origin, so the start is exactly mDistance away.
        TestWeapon* gun = attacker<TestWeapon>({0.0f, 0.0f, -c.mDistance});
        gun->setParent(holder, -1);
        recordOf(gun).mParam.DecPowerRatio = c.mFalloff;
        HitHuman* target = victim<HitHuman>(100.0f, uCharacter::ControlNpc);
        strike(target, gun, 100);
        EXPECT_EQ(target->mLife, c.mLife);
        // 90 is credited for the hit itself. At 6500 no damage arrives, and the holder still gets
        // 0 + 90.
        EXPECT_EQ(holder->mAttackRemain, 100.0f - c.mLife + 90.0f) << "the holder counts the attack";
    }
}

TEST_F(CharacterHitTest, theDamageFlowByCase) {
    cCharParam block = hurtable();
    // A percentage: 200 turns the 50 points of the core case into 100.
    block.mCoreDamageRatio = 200;
    // The single row doubles damage, so 50 becomes 100 with a count of 1. With a count of 0 the
    // index lies past the table and 50 stays 50.
    const uCharacter::DamageScale table[] = {{2.0f, 1.0f, 1.0f}};
    // The motion's first sequence word picks row 1 of a damage table of `rows` rows.
    const auto tableOf = [&](u32 rows) {
        // rows is captured by copy because the parameter is gone by the time the returned function
        // runs; the rest refers to locals of the test.
        return [&, rows](HitHuman& v, cAtckParam&) {
            v.mIsTable = true;
            v.getMotion(0).mSequence[0] = 1u << 18;
            v.mpDamageScale = table;
            v.mDamageScaleNum = rows;
        };
    };
    const struct Case {
        const char* mpName;
        u8 mVictimControl;
        u8 mAttackerControl;
        // Matters in the four cases of an enemy attacking an NPC: 50 points become 40, 50, 60 and
        // 75 at difficulties 0 to 3, factors of 0.8, 1, 1.2 and 1.5.
        u8 mDifficulty;
        // An empty function converts to false, so a case without a setup is not called.
        std::function<void(HitHuman&, cAtckParam&)> mSetup;
        s32 mDamage;
    } cases[] = {
        {"plain", uCharacter::ControlEnemy, uCharacter::ControlPlayer, 1, {}, 50},
        {"critical chance 100", uCharacter::ControlEnemy, uCharacter::ControlPlayer, 1,
         [&](HitHuman&, cAtckParam& r) {
             mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;  // the main generator gives 10
             // A roll of 10 lies below 100, so the hit is critical and 50 points become 100.
             r.mParam.CriticalRatio = 100;
         },
         100},
        {"critical chance 10", uCharacter::ControlEnemy, uCharacter::ControlPlayer, 1,
         [&](HitHuman&, cAtckParam& r) {
             mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;
             // The roll of 10 is not below a chance of 10, so the comparison is strict and the
             // damage stays 50.
             r.mParam.CriticalRatio = 10;
         },
         50},
        {"an enemy at difficulty 0", uCharacter::ControlNpc, uCharacter::ControlEnemy, 0, {}, 40},
        {"an enemy at difficulty 1", uCharacter::ControlNpc, uCharacter::ControlEnemy, 1, {}, 50},
        {"an enemy at difficulty 2", uCharacter::ControlNpc, uCharacter::ControlEnemy, 2, {}, 60},
        {"an enemy at difficulty 3", uCharacter::ControlNpc, uCharacter::ControlEnemy, 3, {}, 75},
        {"a core hit at ratio 200", uCharacter::ControlEnemy, uCharacter::ControlPlayer, 1,
         [&](HitHuman& v, cAtckParam&) {
             v.mpCharParam = &block;
             v.mCoreNodes = 1;
         },
         100},
        {"the motion's damage table", uCharacter::ControlEnemy, uCharacter::ControlPlayer, 1, tableOf(1),
         100},
        {"a table index past the table", uCharacter::ControlEnemy, uCharacter::ControlPlayer, 1, tableOf(0),
         50},
        {"an NPC hit by a player", uCharacter::ControlNpc, uCharacter::ControlPlayer, 1, {}, 0},
        {"blocking", uCharacter::ControlEnemy, uCharacter::ControlPlayer, 1,
         [](HitHuman& v, cAtckParam&) { v.mIsBlocking = true; }, 0},
        {"a lethal flag: twice the life", uCharacter::ControlEnemy, uCharacter::ControlPlayer, 1,
         [](HitHuman&, cAtckParam& r) { r.mParam.Attribute = 0x10000000; }, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        mpMain->game().mSingleWork.mDifficulty = c.mDifficulty;
        HitHuman* target = victim<HitHuman>(100.0f, c.mVictimControl);
        TestHuman* from = attacker<TestHuman>({0.0f, 0.0f, -100.0f}, c.mAttackerControl);
        cAtckParam& record = recordOf(from);
        if (c.mSetup)
            c.mSetup(*target, record);
        // The record's own attribute is handed back in, because strike would otherwise write 0
        // over the lethal flag set by the setup.
        strike(target, from, 50, 0, nullptr, record.mParam.Attribute);
        const s32 expected = c.mDamage;
        EXPECT_EQ(target->mHit.mpDmgInfo->DmgPoint, expected);
        // The lethal case records 200 points on a life of 100, and the life stops at 0.
        EXPECT_EQ(target->mLife, std::max(100.0f - f32(expected), 0.0f));
        EXPECT_TRUE(target->mUCharFlag0 & uCharacter::Flag0Damaged);
        // The fixed shares, 150 for the victim and 90 for the attacker, are added even when the
        // damage is 0, as for the blocking victim.
        EXPECT_EQ(target->mDamageRemain, f32(expected) + 150.0f);
        EXPECT_EQ(from->mAttackRemain, f32(expected) + 90.0f);
        // The setups change shared state: the benchmark flag would fix the generator for later
        // cases, and the block must be detached before it goes out of scope.
        mpMain->mSystemFlag = 0;
        target->mpCharParam = nullptr;
    }
}

TEST_F(CharacterHitTest, aRefusedPartHookEndsTheHitWhereASparedBodyStillTakesItsPoints) {
    const struct {
        const char* mpName;
        bool mRefuses;
        bool mSpares;
        bool mIsScript;  // the hit record's damage taken as another machine reported it
        f32 mLife;
        const char* mpHooks;
        bool mIsMarked;
        // 300 is 150 for the hit plus 150 for the shrink break; the kept hit adds its 40 points. A
        // script hit that is spared adds none of these.
        f32 mRemain;
        // Blow points start at 100, and a hit that passes the part hook takes 30. They stay at 100
        // when the hook refuses, so the refusal comes before the break points are touched.
        s16 mBlownLeft;
    } cases[] = {
        {"kept", false, false, false, 60.0f, "shrink hit reaction ", true, 40.0f + 300.0f, 70},
        {"spared", false, true, false, 100.0f, "shrink hit reaction ", true, 300.0f, 70},
        {"refused", true, false, false, 100.0f, "hit reaction ", false, 0.0f, 100},
        {"spared script", false, true, true, 100.0f, "shrink ", true, 0.0f, 70},
        {"refused script", true, false, true, 100.0f, "", false, 0.0f, 100},
    };
    TestHuman* player = attacker<TestHuman>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        HitHuman* target = victim<HitHuman>();
        // A new block for each case, since the hits use up its points.
        cCharParam block = hurtable();
        target->mpCharParam = &block;
        recordOf(player).mParam.ShrinkPoint = 150;  // a shrink break
        recordOf(player).mParam.BlownPoint = 30;
        if (c.mIsScript) {
            // applyScriptDamage works on the active record, which this strike of 0 points fills.
            // The lines after it undo the strike's other traces, so the checks see the script call
            // alone.
            strike(target, player, 0);
            target->mLife = 100.0f;
            // The shrink-out mark has to go as well, because the spared script case expects a
            // second shrink break.
            target->mUCharFlag0 &= ~(uCharacter::Flag0Damaged | uCharacter::Flag0ShrinkOut);
            target->mHooks.clear();
            target->mDamageRemain = 0.0f;
            // The preparing strike already used up shrink and blow points, so both start again
            // from 100.
            block.mShrinkPoint = block.mBlownPoint = 100;
        }
        // Set after the preparing strike, which must itself get past the part hook.
        target->mRefusesPart = c.mRefuses;
        target->mSparesBody = c.mSpares;
        if (c.mIsScript)
            EXPECT_EQ(target->applyScriptDamage(40, 0), 0);
        else
            strike(target, player, 40);
        EXPECT_EQ(target->mLife, c.mLife);
        EXPECT_EQ(target->mHooks, c.mpHooks);
        EXPECT_EQ((target->mUCharFlag0 & uCharacter::Flag0Damaged) != 0, c.mIsMarked);
        EXPECT_EQ(target->mDamageRemain, c.mRemain);
        EXPECT_EQ(block.mBlownPoint, c.mBlownLeft);
        target->mpCharParam = nullptr;
    }
}

TEST_F(CharacterHitTest, theMotionsSequenceRecordPicksTheDamageTableRow) {
    // Entry 0: no sequence bits for ten frames, then bit 18 with row 1 in its parameter.
    std::vector<motion_file::EntryDesc> entries(1);
    // Slot 18 belongs to sequence bit 18. The value is a zero-based row index, so it selects the
    // second row, with factor 3.
    entries[0].mSequence[0].mParam[18] = 1;
    // Runs of 10 and 20 frames: start frame 5 falls into the first, without the bit, and start
    // frame 15 into the second.
    entries[0].mSequence[0].mEntries = {{0u, 10u}, {1u << 18, 20u}};
    ZeTestFolder folder;
    std::filesystem::create_directories(folder.path() / "nativePC" / "chara");
    const std::string bytes = motion_file::buildLmt(entries);
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before loadMotion opens it.
    std::ofstream(folder.file("nativePC\\chara\\dmgtable.lmt"), std::ios::binary)
        .write(bytes.data(), long(bytes.size()));
    mpMain->getResource()->setRootDirectory(folder.path().string().c_str());
    // 20 points become 60 with the second row. A result of 40 would mean that the first row was
    // picked by mistake.
    const uCharacter::DamageScale table[] = {{2.0f, 1.0f, 1.0f}, {3.0f, 1.0f, 1.0f}};
    const struct {
        f32 mStartFrame;
        bool mIsTable;
        u32 mTableNum;
        s32 mDamage;
    } cases[] = {
        {15.0f, true, 2, 60},   // row 1 of the table
        {5.0f, true, 2, 20},    // before the bit
        {15.0f, false, 2, 20},  // the family does not count the node
        {15.0f, true, 1, 20},   // row 1 lies past a table of one
    };
    TestHuman* player = attacker<TestHuman>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mStartFrame);
        HitHuman* target = victim<HitHuman>();
        ASSERT_TRUE(target->loadMotion("chara\\dmgtable", 0));
        ASSERT_TRUE(target->setMotion(0, 0.0f, c.mStartFrame, 1.0f, 0));
        target->mIsTable = c.mIsTable;
        target->mpDamageScale = table;
        // The count limits the lookup, not the array: with 1, index 1 is refused although the row
        // exists in memory, and the damage stays 20.
        target->mDamageScaleNum = c.mTableNum;
        strike(target, player, 20);
        EXPECT_EQ(target->mHit.mpDmgInfo->DmgPoint, c.mDamage);
        target->setMotionList(nullptr, 0);
    }
}

TEST_F(CharacterHitTest, aPlayersHitMarksTheStageObjectForTheFrame) {
    TestHuman* player = attacker<TestHuman>();
    TestHuman* enemy = attacker<TestHuman>({0.0f, 0.0f, -100.0f}, uCharacter::ControlEnemy);
    TestOm8320* crate = victim<TestOm8320>();
    strike(crate, enemy, 5);
    EXPECT_EQ(crate->mIsPlayerHit, 0);
    strike(crate, player, 5);
    EXPECT_EQ(crate->mIsPlayerHit, 1);
    // strike renews the hit record but not this mark; saving the old state is what ends it.
    crate->saveOldState();
    EXPECT_EQ(crate->mIsPlayerHit, 0) << "cleared with the frame";
    HitHuman* human = victim<HitHuman>();
    strike(human, player, 5);
    EXPECT_EQ(human->mIsPlayerHit, 0) << "stage objects only";
}

TEST_F(CharacterHitTest, aKillGivesScoresDropsAndThePlayerDeadFlags) {
    cCharParam block = hurtable();
    block.mDefeatScore = 7;
    block.mSecondScore = 9;
    block.mDieEnergyValue = 120;
    TestHuman* player = attacker<TestHuman>();
    const struct {
        const char* mpName;
        u32 mFlag1;
        u32 mScore;
    } kills[] = {{"first score word", 0, 7}, {"second score word", uCharacter::Flag1ScoreB, 9}};
    for (const auto& c : kills) {
        SCOPED_TRACE(c.mpName);
        // 30 points on a life of 10 kill with the first strike.
        HitHuman* enemy = victim<HitHuman>(10.0f);
        enemy->mpCharParam = &block;
        // This flag selects the second score word, so the same block gives 9 instead of 7.
        enemy->mUCharFlag1 |= c.mFlag1;
        scored();
        uOm::clearSpawnLog();
        strike(enemy, player, 30);
        EXPECT_EQ(scored(), c.mScore);
        ASSERT_EQ(uOm::getSpawnLogNum(), 1u) << "the die energy";
        EXPECT_EQ(uOm::getSpawnCall(0).mAmount, 120u);
        // The victim is already dead. Score and drop belong to the moment its life runs out, so
        // neither may come a second time.
        strike(enemy, player, 30);
        EXPECT_EQ(scored(), 0u) << "not killed twice";
        EXPECT_EQ(uOm::getSpawnLogNum(), 1u);
        enemy->mpCharParam = nullptr;
    }

    // A killed player raises the player-dead flags and counts the damage it took.
    TestHuman* self = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlPlayer);
    cPlayer* local = cPlayer::activate(0);
    ASSERT_NE(local, nullptr);
    controlAs(*local, self);
    // A fighter controlled by the player is built with place and needs its own life and damage
    // node before it can be struck.
    ASSERT_NO_FATAL_FAILURE(giveLife(*self, 20.0f));
    TestHuman* foe = attacker<TestHuman>({0.0f, 0.0f, -100.0f}, uCharacter::ControlEnemy);
    mpMain->game().mSingleWork.mDifficulty = 1;
    // Starts above 0 so that the check below can see the player's death reset it.
    mpMain->game().mDamageCounter = 4;
    strike(self, foe, 30);
    // Masking and comparing with the whole value requires all bits of the mask, where a plain
    // truth test would accept any one.
    EXPECT_EQ(mpMain->mStatusFlag & sVelderMain::StatusPlayerDead, sVelderMain::StatusPlayerDead);
    // The full 30 points count, although the player had only 20 life left to lose.
    EXPECT_EQ(mpMain->game().mSingleWork.mDamage, 30);
    EXPECT_EQ(mpMain->game().mDamageCounter, 0);
    EXPECT_EQ(self->mPadRequest.mActive, 1) << "the damage vibration";
}

TEST_F(CharacterHitTest, theDamageVibrationFollowsTheBreaks) {
    TestHuman* foe = attacker<TestHuman>({0.0f, 0.0f, -100.0f}, uCharacter::ControlEnemy);
    const struct {
        // The block holds 100 points of each sort, so 200 breaks and 0 does not.
        s16 mShrink, mBlown;
        u8 mLevel;
        u16 mStart, mEnd;
        // A break adds 1 to the camera scale, 10000 to both ends of the vibration and 150 to the
        // remaining damage value. The level goes to 1 with the first break and stays there with
        // the second.
        f32 mScale;
        f32 mRemain;
    } cases[] = {
        {0, 0, 0, 20000, 10000, 2.0f, 150.0f},
        {200, 0, 1, 30000, 20000, 3.0f, 300.0f},
        {200, 200, 1, 40000, 30000, 4.0f, 450.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mRemain);
        TestHuman* self = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlPlayer);
        // Player 0 is activated again for the new fighter, so the activation of the previous case
        // has to be dropped first.
        cPlayer::resetAll();
        cPlayer* local = cPlayer::activate(0);
        ASSERT_NE(local, nullptr);
        controlAs(*local, self);
        ASSERT_NO_FATAL_FAILURE(giveLife(*self, 1000.0f));
        cCharParam block = hurtable();
        self->mpCharParam = &block;
        recordOf(foe).mParam.ShrinkPoint = c.mShrink;
        recordOf(foe).mParam.BlownPoint = c.mBlown;
        // No points at all: vibration and camera shake come from the hit and its breaks, not from
        // lost life.
        strike(self, foe, 0);
        EXPECT_EQ(self->mPadRequest.mLevel, c.mLevel);
        EXPECT_EQ(self->mPadRequest.mStart, c.mStart);
        EXPECT_EQ(self->mPadRequest.mEnd, c.mEnd);
        EXPECT_EQ(self->mPadRequest.mTime, 10);
        EXPECT_EQ(self->mCamRequest.mScale, c.mScale);
        EXPECT_EQ(self->mCamRequest.mVector, ZeVector3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(self->mDamageRemain, c.mRemain);
        self->mpCharParam = nullptr;
    }
}

TEST_F(CharacterHitTest, stageObjectsDrainEnergyAndGiveTheirScoreOnce) {
    TestHuman* player = attacker<TestHuman>();
    struct Core : TestOm8320 {
        // Node 1 is the core, so the strikes on node 1 and node 0 below show the drain and its
        // absence.
        bool isCoreHit(u32 node) const override { return node == 1; }
    };
    Core* core = victim<Core>();
    core->mEnergyMax = core->mEnergy = 40.0f;
    uOm::clearSpawnLog();
    strike(core, player, 25, 1);
    EXPECT_EQ(core->mLife, 75.0f);
    // The share of the maximum life lost is taken from the energy: 25 / 100 * 40 = 10 leaves 30,
    // and those 10 are the amount of the drop.
    EXPECT_EQ(core->mEnergy, 30.0f) << "25 / 100 of 40";
    ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
    const uOm::SpawnCall& call = uOm::getSpawnCall(0);
    EXPECT_EQ(call.mAmount, 10u);
    EXPECT_EQ(call.mCount, 4u);
    EXPECT_EQ(call.mLifetime, 600);
    EXPECT_NEAR(length(call.mVelocity - ZeVector3(0.0f, 0.0f, -10.0f)), 4.0f, 1e-3f) << "scattered by 4";
    // The life falls here too, but the spawn log must stay at one entry.
    strike(core, player, 25, 0);
    EXPECT_EQ(uOm::getSpawnLogNum(), 1u) << "no core: no drain";

    // A window its family shattered (life out, life left) gives its first score word once and takes
    // nothing more; a prop 8601 gives it on its first damaging hit.
    cCharParam windowBlock = hurtable(), propBlock = hurtable();
    windowBlock.mDefeatScore = 5;
    propBlock.mDefeatScore = 3;
    TestOm864a* window = victim<TestOm864a>(50.0f);
    window->mpCharParam = &windowBlock;
    // Life out with 50 life left is the state of a shattered window, which the damage rule treats
    // as dead.
    window->mUCharFlag0 |= uCharacter::Flag0LifeOut;
    TestOm8601* prop = victim<TestOm8601>();
    prop->mpCharParam = &propBlock;
    // A stage object's score word and destruction classes are its own.
    window->mScoreValue = 5;
    window->mDestructionLevel = ~0u;
    prop->mScoreValue = 3;
    prop->mDestructionLevel = ~0u;
    // Throws away what the core strikes may have earned, so the 5 below is the window's alone.
    scored();
    strike(window, player, 20);
    EXPECT_EQ(scored(), 5u);
    EXPECT_EQ(window->mLife, 50.0f) << "a dead object takes nothing";
    EXPECT_FALSE(window->mUCharFlag0 & uCharacter::Flag0Damaged) << "nor counts the hit";
    strike(window, player, 20);
    EXPECT_EQ(scored(), 0u) << "once";
    // A hit of 0 points marks the prop as damaged but must not use up its single score, which the
    // next hit of 10 still gives.
    strike(prop, player, 0);
    EXPECT_EQ(scored(), 0u) << "no damage";
    EXPECT_TRUE(prop->mUCharFlag0 & uCharacter::Flag0Damaged) << "a counted hit all the same";
    strike(prop, player, 10);
    EXPECT_EQ(scored(), 3u);
    strike(prop, player, 10);
    EXPECT_EQ(scored(), 0u);

    // An object whose life a hit ends gives the player its score word, once.
    cCharParam crateBlock = hurtable();
    crateBlock.mDefeatScore = 4;
    TestOm8320* crate = victim<TestOm8320>(10.0f);
    crate->mpCharParam = &crateBlock;
    crate->mScoreValue = 4;
    crate->mDestructionLevel = ~0u;
    // 15 points on a life of 10 end the crate, and the same hit gives the score. The second strike
    // finds the life already out.
    strike(crate, player, 15);
    EXPECT_TRUE(crate->mUCharFlag0 & uCharacter::Flag0LifeOut);
    EXPECT_EQ(scored(), 4u);
    strike(crate, player, 15);
    EXPECT_EQ(scored(), 0u);
    crate->mpCharParam = nullptr;
    window->mpCharParam = nullptr;
    prop->mpCharParam = nullptr;
}

TEST_F(CharacterHitTest, onlineHitsAreCountedOnceAndPuppetsAreComputedForTheirMachine) {
    TestHuman* self = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlPlayer);
    cPlayer* local = cPlayer::activate(0);
    ASSERT_NE(local, nullptr);
    auto* controller = new uCtrlPlayer;
    controller->mpChar = self;
    // The list of hit ids already counted. It is memory of its own and holds nothing usable until
    // the next line fills it.
    controller->mpHitId =
        static_cast<u32*>(zeAlloc(ZeHeapSlot::Unit, uCtrlPlayer::kHitIdNum * sizeof(u32), 32));
    // Unset entries would be compared with incoming ids. Zero matches neither 77 nor 78, so both
    // start as unseen.
    std::fill_n(controller->mpHitId, uCtrlPlayer::kHitIdNum, 0u);
    sUnit::spInstance->addUnit(cPlayer::kCtrlLine, controller);
    // The hit rule looks the ids up through the local player's controller, so unit, controller and
    // player must be linked before the first strike.
    local->mpCtrlPl = controller;
    ASSERT_NO_FATAL_FAILURE(giveLife(*self, 100.0f));
    setOnline(true);
    TestHuman* foe = attacker<TestHuman>({0.0f, 0.0f, -100.0f}, uCharacter::ControlPlayer);
    foe->mNetUniqueId = 77;
    // The first hit with id 77 costs 10 and is remembered, the second with the same id costs
    // nothing, and id 78 counts again: 90, 90, 80.
    strike(self, foe, 10, 0, nullptr, kNetFlag);
    EXPECT_EQ(self->mLife, 90.0f);
    strike(self, foe, 10, 0, nullptr, kNetFlag);
    EXPECT_EQ(self->mLife, 90.0f) << "the same network id";
    foe->mNetUniqueId = 78;
    strike(self, foe, 10, 0, nullptr, kNetFlag);
    EXPECT_EQ(self->mLife, 80.0f);
    // Without the network flag the id is not consulted, so the known id 78 takes another 10.
    strike(self, foe, 10, 0, nullptr, 0);
    EXPECT_EQ(self->mLife, 70.0f) << "not counted by the network: always";

    // Another machine's player hit by the local player: computed and sent, its life unchanged.
    cPlayer* other = cPlayer::activate(1);
    ASSERT_NE(other, nullptr);
    HitHuman* puppet = victim<HitHuman>(100.0f, uCharacter::ControlPlayer);
    // Marks a character that another machine owns: the damage is worked out here, but the life is
    // left to its owner.
    puppet->mUCharFlag0 |= uCharacter::Flag0Puppet;
    controlAs(*other, puppet);
    TestHuman* mine = attacker<TestHuman>();
    // The controller now names the attacker as the local player's character, which the report of
    // the hit depends on.
    controller->mpChar = mine;
    mine->mNetUniqueId = 5;
    strike(puppet, mine, 40, 0, nullptr, kNetFlag);
    EXPECT_TRUE(puppet->mUCharFlag0 & uCharacter::Flag0DamageSent);
    EXPECT_EQ(puppet->mLife, 100.0f);
    EXPECT_EQ(puppet->mHit.mpDmgInfo->DmgPoint, 40);
    EXPECT_EQ(puppet->mNetDmgUniqueId, 5u);
    // The local player was activated as number 0.
    EXPECT_EQ(puppet->mDmgPlayerNo, 0);
    EXPECT_EQ(puppet->mDamageEntry, -1) << "a character attacker has no network record";
    EXPECT_EQ(mine->mAttackRemain, 0.0f) << "remote: not counted";
    // Both marks persist, so they are cleared to make the next check speak of the strike without
    // the network flag.
    puppet->mUCharFlag0 &= ~uCharacter::Flag0DamageSent;
    puppet->mHit.mpDmgInfo->Flag = false;
    strike(puppet, mine, 40, 0, nullptr, 0);
    EXPECT_FALSE(puppet->mUCharFlag0 & uCharacter::Flag0DamageSent) << "not counted by the network";
    // The machine gun's bullets: the records of the type it fires in an online match are counted by the
    // network, those of its offline and its computer-controlled types are not.
    for (const auto& [type, counted] :
         {std::pair{u8(1), true}, std::pair{u8(0), false}, std::pair{u8(2), false}}) {
        puppet->mUCharFlag0 &= ~uCharacter::Flag0DamageSent;
        puppet->mHit.mpDmgInfo->Flag = false;
        // The attribute is taken from the shipped row, so the test would notice if a row lost or
        // gained the network flag.
        strike(puppet, mine, 40, 0, nullptr, uShellEffect00::getRow(type).mParam.Attribute);
        EXPECT_EQ((puppet->mUCharFlag0 & uCharacter::Flag0DamageSent) != 0, counted) << int(type);
    }
    // Puts back the character the controller started with, and online mode is switched off again
    // for later tests.
    controller->mpChar = self;
    setOnline(false);
}

TEST_F(CharacterHitTest, invincibleCharactersOnlyReportTheHit) {
    TestHuman* player = attacker<TestHuman>();
    HitHuman* target = victim<HitHuman>();
    // A timer above 0 makes the target invincible. The family's reportInvincibleHit then decides
    // whether the hooks run, and life and damage mark stay untouched in both cases.
    target->mMutekiTimer = 5.0f;
    strike(target, player, 30);
    EXPECT_EQ(target->mHooks, "");
    target->mReports = true;
    strike(target, player, 30);
    EXPECT_EQ(target->mHooks, "hit reaction ");
    EXPECT_EQ(target->mLife, 100.0f);
    EXPECT_FALSE(target->mUCharFlag0 & uCharacter::Flag0Damaged);
    // Dissolving, dead or hidden bodies run no hooks; flags-2 bit 0x4000 drops the reaction.
    target->mMutekiTimer = 0.0f;
    target->mHooks.clear();
    // The second flag word is the upper half of the 64-bit attribute, hence the shift by 32.
    strike(target, player, 1, 0, nullptr, u64(0x4000) << 32);
    EXPECT_EQ(target->mHooks, "hit ");
    target->mHooks.clear();
    target->mStatus |= uCharacter::StatusDissolving;
    strike(target, player, 1);
    EXPECT_EQ(target->mHooks, "");
}

TEST_F(CharacterHitTest, theCockpitShowsWhereAPlayersHitCameFrom) {
    TestHuman* self = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlPlayer);
    cPlayer* local = cPlayer::activate(0);
    ASSERT_NE(local, nullptr);
    // Lives on the stack and not in the world; the fixture's TearDown drops the player's pointer
    // to it.
    uIdCockpit00 cockpit(local);
    local->mpCockpit = &cockpit;
    ASSERT_NO_FATAL_FAILURE(giveLife(*self, 1000.0f));
    TestMech* mech =
        place<TestMech>(sBattle::kCharacterLine, {0.0f, 0.0f, -100.0f}, 0, uCharacter::ControlEnemy);
    TestPillar* pillar =
        place<TestPillar>(sBattle::kCharacterLine, {0.0f, 0.0f, -100.0f}, 0, uCharacter::ControlEnemy);
    TestHuman* soldier =
        place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, -100.0f}, 0, uCharacter::ControlEnemy);
    const struct {
        const char* mpName;
        uCharacter* mpHolder;
        // 0x2000 hides the mark unless the holder is a mech or a pillar, and there the weapon's
        // mSuppress still hides it. 0x10 works the other way round and hides it for a mech.
        u32 mFlag;
        u8 mSuppress;
        bool mShown;
    } cases[] = {
        {"a plain weapon", soldier, 0, 0, true},       {"0x2000 on a soldier", soldier, 0x2000, 0, false},
        {"0x2000 on a mech", mech, 0x2000, 0, true},   {"0x2000 on a pillar", pillar, 0x2000, 0, true},
        {"0x2000 suppressed", mech, 0x2000, 1, false}, {"0x10 on a mech", mech, 0x10, 0, false},
        {"0x10 on a soldier", soldier, 0x10, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        TestWeapon* gun = attacker<TestWeapon>({0.0f, 0.0f, -100.0f});
        // The kind of the holder decides, not that of the gun, so the same gun gives different
        // answers under different parents.
        gun->setParent(c.mpHolder, -1);
        gun->mSuppress = c.mSuppress;
        // A request from an earlier case would otherwise make a hidden mark look shown.
        cockpit.mIsHitMarkReq = 0;
        cockpit.mDamageVec = {};
        recordOf(gun).mParam.DestructionLevel = 600;
        strike(self, gun, 1, 0, nullptr, c.mFlag);
        EXPECT_EQ(cockpit.mIsHitMarkReq, c.mShown ? 1 : 0);
        if (c.mShown) {
            // The vector points from the player toward the gun at z -100, but its length is 500
            // and not the distance.
            EXPECT_EQ(cockpit.mDamageVec, ZeVector3(0.0f, 0.0f, -500.0f));
            EXPECT_EQ(cockpit.mIsHeavyHit, 1) << "the record's kind as the power";
        }
    }
}

TEST_F(CharacterHitTest, anAttackedNpcAlertsTheEnemiesThatPerceiveIt) {
    cCharParam near, far;
    setSenses(near);
    setSenses(far);
    TestHuman* listener =
        place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, 200.0f}, 0, uCharacter::ControlEnemy);
    listener->mpCharParam = &near;
    TestHuman* deaf =
        place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, 900.0f}, 0, uCharacter::ControlEnemy);
    deaf->mpCharParam = &far;
    TestCreature* beast =
        place<TestCreature>(sBattle::kCharacterLine, {0.0f, 0.0f, 100.0f}, 0, uCharacter::ControlEnemy);
    cCharParam beastBlock;
    setSenses(beastBlock);
    beast->mpCharParam = &beastBlock;
    TestHuman* player = attacker<TestHuman>();
    HitHuman* npc = victim<HitHuman>(1000.0f, uCharacter::ControlNpc);
    // theDamageFlowByCase expects 0 points for a player's hit on an NPC, so the alert follows the
    // hit and not the damage.
    strike(npc, player, 1);
    EXPECT_EQ(listener->mHitInfoRemain, 60.0f);
    EXPECT_EQ(listener->mpHitInfoChar, player);
    EXPECT_EQ(deaf->mHitInfoRemain, 0.0f) << "out of detection";
    EXPECT_EQ(beast->mHitInfoRemain, 0.0f) << "another target group";
    strike(npc, player, 1);
    // A second hit adds another 60 instead of starting again from 60.
    EXPECT_EQ(listener->mHitInfoRemain, 120.0f);

    // An enemy soldier hit by an NPC alerts nobody: the attacker is neither a creature nor a player.
    TestHuman* guard = attacker<TestHuman>({0.0f, 0.0f, -100.0f}, uCharacter::ControlNpc);
    HitHuman* enemy = victim<HitHuman>(1000.0f, uCharacter::ControlEnemy);
    // The listener still holds 120 from before, so an unchanged value proves that no alert was
    // raised.
    strike(enemy, guard, 1);
    EXPECT_EQ(listener->mHitInfoRemain, 120.0f);
    listener->mpCharParam = deaf->mpCharParam = beast->mpCharParam = nullptr;
}

TEST_F(CharacterHitTest, theHitSetsResolutionDeliversTheDamage) {
    TestHuman* player = attacker<TestHuman>();
    HitHuman* target = victim<HitHuman>();
    cHitTree::Node* attack = player->mHit.getNode(0);
    // Node 1 instead of the usual 0, so that the NodeNo check below cannot pass on a default of
    // zero.
    cHitTree::Node* damage = target->mHit.getNode(1);
    recordOf(player).mParam.Point = 35;
    attack->mUniqueID = cHitUniqueID::newId();
    ASSERT_TRUE(cHit::applyDamage(attack, damage, &recordOf(player), target->getPos()));
    // Stands where strike calls receiveHit itself: here the hit system has to find the target and
    // the attacker from the two nodes.
    cHit::notifyHit(attack, damage);
    EXPECT_EQ(target->mLife, 65.0f);
    EXPECT_EQ(target->mHit.mpDmgInfo->NodeNo, 1);
    EXPECT_EQ(target->mpDmgAttacker, player);

    // Bad input: no hit node, an attack without values, a node outside the hit set.
    const f32 life = target->mLife;
    target->receiveHit(nullptr, attack, player);
    cHitTree::Node* bare = target->mHit.getNode(0);  // a damage node has no attack record
    target->receiveHit(damage, bare, player);
    cHit stray;
    // A hit set apart from the target's. Its node is valid in itself but not one of the target's
    // nodes, so calcDamage answers 0.
    ASSERT_TRUE(stray.init(player, 1, true));
    cHitTree::Node* foreign = stray.addNode(cHitTree::Node::TypeDamage, 0);
    EXPECT_EQ(target->calcDamage(foreign, attack, player, false), 0);
    EXPECT_EQ(target->mLife, life);
    EXPECT_EQ(target->applyScriptDamage(10, 0), 10) << "the active record is still there";
    EXPECT_EQ(target->mLife, life - 10.0f);
    // Script damage needs an active record. Without one it returns 0 and leaves the life alone.
    target->mHit.mpDmgInfo->Flag = false;
    EXPECT_EQ(target->applyScriptDamage(10, 0), 0);
}

namespace {

/// A mission whose network-object table holds what is registered, in order.
class TableMission : public cMissionBase {
public:
    void* getNetObject(u16 index) const override {
        // The index is the position of registration; anything past the end gives null instead of
        // reading outside the vector.
        return index < mObjects.size() ? mObjects[index] : nullptr;
    }
    s32 findNetObject(const void* object) const override {
        for (size_t i = 0; i < mObjects.size(); ++i) {
            // Objects are compared by address, so a record with equal contents but another address
            // is not found.
            if (mObjects[i] == object)
                return s32(i);
        }
        return -1;
    }
    bool registerNetObject(void* object) override {
        // Appends without looking for a duplicate. An object registered twice would fill two
        // entries, and the search would return the first.
        mObjects.push_back(object);
        return true;
    }
    std::vector<void*> mObjects;
};

}  // namespace

TEST_F(CharacterHitTest, remoteHitsNameTheirAttackRecordInTheMissionsTable) {
    // The table stores addresses, so the records have to stay in place for as long as entries are
    // looked up.
    cHitParamRecord records[2];
    records[1].Point = 70;
    records[1].ShrinkPoint = 5;
    records[1].DestructionLevel = 9;
    TestHuman* self = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlPlayer);
    EXPECT_FALSE(self->registerParamTable(&records[0])) << "no running mission";

    auto* game = new aVelderGame(0x00230100);
    // Area, chapter and mission must be linked in this chain. Before that, registration has no
    // table to use and returned false above.
    sAreaManager::getInstance()->mpArea = game;
    game->mpChapter = new cChapterBase;
    auto* mission = new TableMission;
    game->mpChapter->mpMission = mission;
    // The order of registration sets the numbers used below: records[0] is entry 0, records[1]
    // entry 1 and the shell row entry 2.
    EXPECT_TRUE(self->registerParamTable(&records[0]));
    EXPECT_TRUE(self->registerParamTable(&records[1]));
    cShellParam row;
    EXPECT_TRUE(self->registerParamTable(&row.mParam));

    // A projectile of the local player strikes another machine's player: the report names the record it
    // was fired with, a model projectile's family record or an effect projectile's row.
    cPlayer* local = cPlayer::activate(0);
    cPlayer* other = cPlayer::activate(1);
    ASSERT_TRUE(local && other);
    controlAs(*local, self);
    HitHuman* puppet = victim<HitHuman>(100.0f, uCharacter::ControlPlayer);
    puppet->mUCharFlag0 |= uCharacter::Flag0Puppet;
    controlAs(*other, puppet);
    TestShellModel* rocket = attacker<TestShellModel>();
    rocket->mpHitParent = self;
    // A list with this single record, so the rocket's report has to find its address at entry 1 of
    // the table.
    rocket->mpAtkParamList = &records[1];
    rocket->mAtkParamNum = 1;
    rocket->mNetUniqueId = 12;
    TestShellEffect bullet;
    bullet.mpOwner = self;
    bullet.mpHitParam = &row;
    bullet.mNetUniqueId = 13;
    const struct {
        const char* mName;
        cUnit* mpProjectile;
        s32 mEntry;
        u32 mId;
    } kShots[] = {
        {"a model projectile", rocket, 1, 12},
        {"an effect projectile", &bullet, 2, 13},
    };
    for (const auto& shot : kShots) {
        puppet->mUCharFlag0 &= ~uCharacter::Flag0DamageSent;
        puppet->mDamageEntry = -1;
        // The attack node is the rocket's in both cases and only the owner changes, so entry and
        // id must come from the projectile passed as owner.
        strike(puppet, rocket, 30, 0, shot.mpProjectile, kNetFlag);
        EXPECT_TRUE(puppet->mUCharFlag0 & uCharacter::Flag0DamageSent) << shot.mName;
        EXPECT_EQ(puppet->mDamageEntry, shot.mEntry) << shot.mName;
        EXPECT_EQ(puppet->mNetDmgUniqueId, shot.mId) << shot.mName;
    }

    // The other side: the hit named by its entry, or a zero hit at the position for an unknown entry.
    HitHuman* target = victim<HitHuman>();
    target->setPos({5.0f, 0.0f, 0.0f});
    cHitTree::Node* node = target->mHit.getNode(1);
    // The known entry takes its direction from this node record; the unknown one falls back to the
    // character's position.
    node->getDmgParam()->mVec = {0.0f, 1.0f, 0.0f};
    const cHit::DmgInfo& info = *target->mHit.mpDmgInfo;
    // Entry 1 is records[1], so its 70 points, 5 shrink points and kind 9 must appear in the
    // active record.
    target->applyDamageById(rocket, {1.0f, 2.0f, 3.0f}, 1, node);
    EXPECT_TRUE(info.Flag);
    EXPECT_EQ(info.DmgPos, ZeVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(info.DmgVec, ZeVector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(info.DmgPoint, 70);
    EXPECT_EQ(info.ShrinkPoint, 5);
    EXPECT_EQ(info.AtckDestructionLevel, 9u);
    EXPECT_EQ(info.NodeNo, 1);
    EXPECT_EQ(target->mpDmgAttacker, rocket);
    // Three entries are registered, so 7 names nothing. The hit is still recorded, but with zero
    // damage.
    target->applyDamageById(rocket, {1.0f, 2.0f, 3.0f}, 7, node);
    EXPECT_EQ(info.DmgVec, ZeVector3(5.0f, 0.0f, 0.0f)) << "the character's position";
    EXPECT_EQ(info.DmgPoint, 0);
    EXPECT_EQ(info.ShrinkPoint, 0);
    // A node the character lacks: the entry's values at the character's position, node 0.
    target->applyDamageById(rocket, {1.0f, 2.0f, 3.0f}, 1, nullptr);
    EXPECT_EQ(info.DmgPoint, 70);
    EXPECT_EQ(info.DmgVec, ZeVector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(info.NodeNo, 0);

    // The remote hit takes the named attack's damage on a node the character has.
    const struct {
        const char* mName;
        u32 mEntry;
        bool mActive;
        // The target has nodes 0 and 1, so 9 is a node it lacks, and the hit then leaves no mark
        // at all.
        u32 mNode;
        // Set after the entry was applied, so it replaces the 70 points of records[1]. With -30
        // the life stays at 100: a negative value does not heal, though the hit still counts.
        s32 mPoint;  // the record's damage when not 0
        f32 mLife;
        bool mDamaged;
    } kRemote[] = {
        {"entry 1 on node 1", 1, true, 1, 0, 30.0f, true},
        {"an unknown entry", 7, true, 1, 0, 100.0f, true},
        {"a negative damage", 1, true, 1, -30, 100.0f, true},
        {"a node it lacks", 1, true, 9, 0, 100.0f, false},
        {"no active record", 1, false, 1, 0, 100.0f, false},
    };
    for (const auto& row : kRemote) {
        target->mLife = target->mLifeMax = 100.0f;
        target->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        target->applyDamageById(rocket, {}, row.mEntry, node);
        // Has to follow applyDamageById, which makes the record active again.
        target->mHit.mpDmgInfo->Flag = row.mActive;
        if (row.mPoint)
            target->mHit.mpDmgInfo->DmgPoint = row.mPoint;
        target->applyRemoteHit(self, 0, row.mNode);
        // 100 - 70 = 30 for the known entry. An unknown entry deals 0 and still marks the target
        // as damaged.
        EXPECT_EQ(target->mLife, row.mLife) << row.mName;
        EXPECT_EQ((target->mUCharFlag0 & uCharacter::Flag0Damaged) != 0, row.mDamaged) << row.mName;
        if (row.mDamaged) {
            EXPECT_EQ(target->mpDmgAttacker, self) << row.mName;
        }
    }
}

namespace {

/// A creature logging its flag hooks, with core node 1.
class FlagCreature : public HitVictim<TestCreature> {
public:
    void onHitFlag() override { mHooks += "flag "; }
    void onHitFlagAlt() override { mHooks += "flagAlt "; }
};

}  // namespace

TEST_F(CharacterHitTest, theFlagHooksAndTheActiveCoreHitFollowTheRecord) {
    FlagCreature* beast = victim<FlagCreature>();
    beast->mCoreNodes = 1u << 1;
    cHit::DmgInfo& info = *beast->mHit.mpDmgInfo;
    const struct {
        const char* mpName;
        // Handed to onAttackFlag; with 0 no hook runs even though the record fits.
        u32 mFlag;
        bool mIsActive;
        // Bit 0x80000 of the upper word is required, and 0x10 in the lower word cancels it.
        u64 mAttribute;
        // The killed mark chooses the alternative hook over the plain one.
        u32 mMoment;
        const char* mpHooks;
    } cases[] = {
        {"flags-2 0x80000", 1, true, u64(0x80000) << 32, 0, "flag "},
        {"a killing hit", 1, true, u64(0x80000) << 32, uCharacter::MomentKilled, "flagAlt "},
        {"no flag", 0, true, u64(0x80000) << 32, 0, ""},
        {"no active record", 1, false, u64(0x80000) << 32, 0, ""},
        {"first word 0x10", 1, true, u64(0x80000) << 32 | 0x10, 0, ""},
        {"without 0x80000", 1, true, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        beast->mHooks.clear();
        info.Flag = c.mIsActive;
        info.Attribute = c.mAttribute;
        beast->mMomentFlag = c.mMoment;
        beast->onAttackFlag(c.mFlag);
        EXPECT_EQ(beast->mHooks, c.mpHooks);
    }

    // The active hit on a core node of an alive, drawn creature.
    beast->mMomentFlag = 0;
    // From here a single condition is broken at a time and then restored, so each failure has one
    // cause.
    info.Flag = true;
    info.NodeNo = 1;
    EXPECT_TRUE(beast->testActiveHit());
    info.NodeNo = 0;
    EXPECT_FALSE(beast->testActiveHit()) << "not a core node";
    info.NodeNo = 1;
    beast->mStatus |= uCharacter::StatusDissolving;
    EXPECT_FALSE(beast->testActiveHit()) << "dissolving";
    beast->mStatus = 0;
    beast->setDrawEnable(false);
    EXPECT_FALSE(beast->testActiveHit()) << "not drawn";
    beast->setDrawEnable(true);
    info.Flag = false;
    EXPECT_FALSE(beast->testActiveHit()) << "no active hit";

    // A creature whose dissolve finished gives a player attacker 5 points, once.
    TestHuman* player = attacker<TestHuman>();
    beast->mStatus |= uCharacter::StatusDead;
    // Empties the chain, so the 5 points below belong to the strike on the dead creature.
    scored();
    strike(beast, player, 1);
    EXPECT_EQ(scored(), 5u);
    // strike renews the hit record but not the moment flags, so to the creature both strikes fall
    // into the same frame.
    strike(beast, player, 1);
    EXPECT_EQ(scored(), 0u) << "moment bit 4 holds for the frame";
}
