/*
 * Checks what a think makes of the unit behind a damage record: the weapon id, player number and
 * unit code it stores, and what handling the hit does to victim and attacker. Two tests hand
 * projectile objects straight to the classifiers; the others prepare a record with `hitRecord` and
 * pass it through `identifyAttacker`, `onDamage` or `onDown`. One think serves all steps of a test
 * and keeps its results between them, so several steps preset or reset a field whose old value
 * could pass for a new one.
 */
#include "CharacterServicesSupport.h"
#include "ThinkHitSupport.h"
#include "cThink.h"
#include "sInfoManager.h"
#include "uGh02.h"
#include "uRg03.h"
#include "uRigant.h"
#include "uShellEffect00.h"
#include "uShellEffect02.h"
#include "uShellEffect04.h"
#include "uShellEffectA0.h"
#include "uShellEffectA3.h"
#include "uShellEffectAD.h"
#include "uShellEffectAE.h"
#include "uShellModel.h"
#include "uShellModel01.h"
#include "uShellModel03.h"
#include "uShellModel06.h"
#include "uShellModel08.h"
#include "uShellModel0A.h"
#include "uShellModel0B.h"
#include "uShellModel0D.h"
#include "uShellModel0E.h"
#include "uShellModelB2.h"
#include "uShellModelB3.h"
#include "uWp4D.h"
#include "uWp4E.h"
#include "uWp4f.h"
#include "uWp50.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Adds no member and overrides nothing, so the results checked below come from `cThink` itself.
class AttackerThink : public cThink {
    ZE_CLASS(AttackerThink, cThink)
};
ZE_CLASS_DEFINE(AttackerThink, cThink, Unit)

/// A mech whose knock-off test answers as the test sets it.
class KnockMech : public uRigant {
    ZE_CLASS(KnockMech, uRigant)
public:
    KnockMech() { mGroup = GroupMech; }
    // Reports success without loading anything, so the mech can be used without resource files.
    bool bindResources() override { return true; }
    u8 checkKnockOff(const cHit::DmgInfo* record) override {
        (void)record;
        return mKnock;
    }
    // Keeps the unit it was told about. A null afterwards means the call was not made, provided
    // the test cleared the field before the hit.
    void onKnockOff(cUnit* attacker) override { mpNotified = attacker; }
    u8 mKnock = 1;
    cUnit* mpNotified = nullptr;
};
ZE_CLASS_DEFINE(KnockMech, uRigant, Unit)

/// A creature that records its damage-record hook.
class HookCreature : public uGharl {
    ZE_CLASS(HookCreature, uGharl)
public:
    HookCreature() { mGroup = GroupCreature; }
    // Keeps the address and not a copy, so a test can check that the very record it prepared was
    // handed over. The base class version is not called from here.
    void onDamageRecord(const cHit::DmgInfo* record) override {
        ++mHooks;
        mpRecord = record;
    }
    u32 mHooks = 0;
    const cHit::DmgInfo* mpRecord = nullptr;
};
ZE_CLASS_DEFINE(HookCreature, uGharl, Unit)

class ThinkAttackerTest : public CharacterServicesTest {
protected:
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpThink.reset(new AttackerThink);
    }
    void TearDown() override {
        // Freed by hand because the `unique_ptr` itself is destroyed only with the fixture, after
        // the base `TearDown` has already run.
        mpThink.reset();
        CharacterServicesTest::TearDown();
    }
    /// An active damage record of `character` made by `attacker`.
    static cHit::DmgInfo* hitRecord(uCharacter* character, cUnit* attacker, u64 attribute = 0) {
        cHit::DmgInfo* record = activeHit(character);
        record->Attribute = attribute;
        // The hit stop test looks for this 6 on the attacker, so the two numbers have to change
        // together.
        record->HitStopTimer = 6;
        record->mpAttacker = attacker;
        return record;
    }
    std::unique_ptr<AttackerThink> mpThink;  // made and deleted while the main object's heaps exist
};

// Delays the `new` until a row is run, so a table can list classes without building their objects.
// The caller owns the result.
template <class T>
std::function<uShellEffect*()> effectOf() {
    return [] { return new T; };
}
// Does the same for model projectiles. The shell type stays as the constructor left it, which
// suits the classes whose rows name no type.
template <class T>
std::function<uShellModel*()> modelOf() {
    return [] { return new T; };
}

// The id depends on class and type together: type 4 gives 2 on `uShellEffect00` but 3 on
// `uShellEffect04`. The fallback differs too: an unlisted type gives 65 on 00 and 02 and 100 on
// 04, while on A3 types 8, 13 and 19 give 100 but 6 and 16 give 65.
TEST_F(ThinkAttackerTest, effectProjectilesGiveTheWeaponIdOfTheirClassAndType) {
    const struct {
        const char* mName;
        std::function<uShellEffect*()> mMake;
        u8 mType;
        u32 mId;
    } kCases[] = {
        {"00 type 1", effectOf<uShellEffect00>(), 1, 1},
        {"00 type 4", effectOf<uShellEffect00>(), 4, 2},
        {"00 type 6", effectOf<uShellEffect00>(), 6, 5},
        {"00 type 8", effectOf<uShellEffect00>(), 8, 5},
        {"00 type 25", effectOf<uShellEffect00>(), 25, 12},
        {"00 type 26", effectOf<uShellEffect00>(), 26, 13},
        {"00 type 27", effectOf<uShellEffect00>(), 27, 15},
        {"00 type 28", effectOf<uShellEffect00>(), 28, 96},
        {"00 type 29", effectOf<uShellEffect00>(), 29, 98},
        {"00 type 30", effectOf<uShellEffect00>(), 30, 99},
        {"00 other", effectOf<uShellEffect00>(), 2, 65},
        {"02 type 27", effectOf<uShellEffect02>(), 27, 100},
        {"02 other", effectOf<uShellEffect02>(), 1, 65},
        {"04 type 1", effectOf<uShellEffect04>(), 1, 3},
        {"04 type 4", effectOf<uShellEffect04>(), 4, 3},
        {"04 type 7", effectOf<uShellEffect04>(), 7, 6},
        {"04 other", effectOf<uShellEffect04>(), 2, 100},
        {"A0", effectOf<uShellEffectA0>(), 3, 100},
        {"AD", effectOf<uShellEffectAD>(), 0, 100},
        {"A3 type 7", effectOf<uShellEffectA3>(), 7, 8},
        {"A3 type 15", effectOf<uShellEffectA3>(), 15, 8},
        {"A3 type 14", effectOf<uShellEffectA3>(), 14, 5},
        {"A3 type 16", effectOf<uShellEffectA3>(), 16, 65},
        {"A3 type 17", effectOf<uShellEffectA3>(), 17, 4},
        {"A3 type 18", effectOf<uShellEffectA3>(), 18, 14},
        {"A3 type 8", effectOf<uShellEffectA3>(), 8, 100},
        {"A3 type 13", effectOf<uShellEffectA3>(), 13, 100},
        {"A3 type 19", effectOf<uShellEffectA3>(), 19, 100},
        {"A3 type 6", effectOf<uShellEffectA3>(), 6, 65},
        {"another effect", effectOf<uShellEffectAE>(), 1, 65},
    };
    for (const auto& row : kCases) {
        std::unique_ptr<uShellEffect> shell(row.mMake());
        shell->mShellType = row.mType;
        // Types 6 and 8 of the first class both expect 5, one after the other. Without the 0 the
        // second field check could pass on the id the first had stored.
        mpThink->mAttackerWeaponId = 0;
        EXPECT_EQ(mpThink->classifyShellEffect(shell.get()), row.mId) << row.mName;
        EXPECT_EQ(mpThink->mAttackerWeaponId, row.mId) << row.mName;
    }
    // A null projectile returns 0 but must not write that 0 into the field; the 7 makes such a
    // write visible.
    mpThink->mAttackerWeaponId = 7;
    EXPECT_EQ(mpThink->classifyShellEffect(nullptr), 0u);
    EXPECT_EQ(mpThink->mAttackerWeaponId, 7u) << "nothing stored";
}

// Type matters in the rows for `uShellModelB3`, which are named 40, and for `uShellModelB2`. Their
// fallbacks are 65 and 78, while a class that no row singles out gives 100.
TEST_F(ThinkAttackerTest, modelProjectilesGiveTheWeaponIdOfTheirClassAndType) {
    // Takes and returns the concrete pointer type, so one lambda serves both classes; the
    // conversion to `uShellModel*` happens when the row's function returns.
    const auto typed = [](auto* shell, u8 type) {
        shell->mShellType = type;
        return shell;
    };
    const struct {
        const char* mName;
        std::function<uShellModel*()> mMake;
        u32 mId;
    } kCases[] = {
        {"40 type 1", [&] { return typed(new uShellModelB3, 1); }, 4},
        {"40 type 5", [&] { return typed(new uShellModelB3, 5); }, 67},
        {"40 type 8", [&] { return typed(new uShellModelB3, 8); }, 78},
        {"40 type 11", [&] { return typed(new uShellModelB3, 11); }, 97},
        {"40 other", [&] { return typed(new uShellModelB3, 2); }, 65},
        {"B2 type 6", [&] { return typed(new uShellModelB2, 6); }, 14},
        {"B2 other", [&] { return typed(new uShellModelB2, 1); }, 78},
        {"03", modelOf<uShellModel03>(), 69},
        {"06", modelOf<uShellModel06>(), 69},
        {"08", modelOf<uShellModel08>(), 8},
        {"0B", modelOf<uShellModel0B>(), 8},
        {"0A", modelOf<uShellModel0A>(), 97},
        {"0D", modelOf<uShellModel0D>(), 97},
        {"0E", modelOf<uShellModel0E>(), 97},
        {"another model", modelOf<uShellModel01>(), 100},
    };
    for (const auto& row : kCases) {
        std::unique_ptr<uShellModel> shell(row.mMake());
        EXPECT_EQ(mpThink->classifyShellModel(shell.get()), row.mId) << row.mName;
        EXPECT_EQ(mpThink->mAttackerWeaponId, row.mId) << row.mName;
    }
    EXPECT_EQ(mpThink->classifyShellModel(nullptr), 0u);
}

// The unit that gets the credit depends on what the record names: a model projectile leads to
// `mpHitParent`, an effect projectile to `mpOwner`, and a fighter stands for itself. The kill
// counter goes 0, 1, 2 for the two player hits and stays at 2 for the others.
TEST_F(ThinkAttackerTest, theAttackerOfAKnockDownIsCountedForItsPlayer) {
    TestFighter* player = makePlayer(0);
    player->mGroup = uCharacter::GroupHuman;
    player->mId = 0x11;
    TestFighter* gun = running();
    // A plain fighter placed in weapon slot 0; its id 0x2A is the number the direct hit further
    // down has to report.
    gun->mId = 0x2A;
    player->mpWp[0] = gun;
    TestFighter* victim = running();
    victim->mGroup = uCharacter::GroupHuman;
    victim->mControlStatus = uCharacter::ControlEnemy;
    cInfoGame::SingleWork& work = mpMain->game().mSingleWork;
    work.mKillEmHm = 0;

    // A model projectile counts for its hit parent, with the projectile's weapon id.
    uShellModelB3 shell;
    // Type 5 of this class is classified as 67, as in the table of model projectiles.
    shell.mShellType = 5;
    shell.mpHitParent = player;
    shell.setState(cUnit::StateAlive);
    mpThink->identifyAttacker(victim, hitRecord(victim, &shell));
    EXPECT_EQ(mpThink->mAttackerPlNo, 0);
    EXPECT_EQ(mpThink->mAttackerCode, s32(player->getUnitCode()));
    EXPECT_EQ(mpThink->mAttackerWeaponId, 67u);
    EXPECT_EQ(work.mKillEmHm, 1);

    // A direct hit takes the slot-0 weapon's id.
    mpThink->identifyAttacker(victim, hitRecord(victim, player));
    EXPECT_EQ(mpThink->mAttackerWeaponId, 0x2Au);
    EXPECT_EQ(work.mKillEmHm, 2);

    // An effect projectile counts for its shooter; a non-player shooter gives no player and no kill.
    TestFighter* npc = running();
    npc->mControlStatus = uCharacter::ControlNpc;
    uShellEffect00 effect;
    // Type 4 of this class is classified as 2. The id is still stored for a shooter who is no
    // player, although the player number becomes 255.
    effect.mShellType = 4;
    effect.mpOwner = npc;
    mpThink->identifyAttacker(victim, hitRecord(victim, &effect));
    EXPECT_EQ(mpThink->mAttackerPlNo, 255);
    EXPECT_EQ(mpThink->mAttackerCode, s32(npc->getUnitCode()));
    EXPECT_EQ(mpThink->mAttackerWeaponId, 2u);
    EXPECT_EQ(work.mKillEmHm, 2);

    // A dead attacker, and no record at all, clear it.
    npc->setState(cUnit::StateDying);
    mpThink->identifyAttacker(victim, hitRecord(victim, npc));
    EXPECT_EQ(mpThink->mAttackerPlNo, 255);
    EXPECT_EQ(mpThink->mAttackerCode, -1);
    // A marker that tells two cases apart: a record with a null attacker leaves the old code
    // alone, while a null record sets it to -1.
    mpThink->mAttackerCode = 5;
    mpThink->identifyAttacker(victim, hitRecord(victim, nullptr));
    EXPECT_EQ(mpThink->mAttackerCode, 5) << "a record without an attacker changes nothing";
    mpThink->identifyAttacker(victim, nullptr);
    EXPECT_EQ(mpThink->mAttackerCode, -1);
    // The slot points to a fighter and not to a weapon, so it is emptied before the fixture tears
    // the player down.
    player->mpWp[0] = nullptr;
}

// Online, the id comes from the unit that owns the attack node noted on the damaged node, and not
// from the record's attacker. That attacker is the same `other` in each row while the expected id
// changes.
TEST_F(ThinkAttackerTest, onlineTheFirstAttackOnTheDamageNodeIsClassified) {
    TestFighter* victim = running();
    TestFighter* other = running();
    ASSERT_TRUE(victim->mHit.init(victim, 2, true));
    // This first node is never given an attack. It is there so that the record's `NodeNo` has to
    // pick the right one of two nodes.
    victim->mHit.addNode(cHitTree::Node::TypeDamage, 0);
    cHitTree::Node* node = victim->mHit.addNode(cHitTree::Node::TypeDamage, 0);
    ASSERT_NE(node, nullptr);
    TestFighter* holder = running();
    ASSERT_TRUE(holder->mHit.init(holder, 1, false));
    cHitTree::Node* attack = holder->mHit.addNode(cHitTree::Node::TypeContact, 0);
    ASSERT_NE(attack, nullptr);
    node->mEntry = true;
    // The count decides whether the noted attack is read. At the end of the test it goes back to 0
    // while `mpAtckNode` stays set, and the id becomes 0.
    node->getDmgParam()->mNum = 1;
    node->getDmgParam()->mpAtckNode = attack;
    setOnline(true);
    const struct {
        const char* mName;
        std::function<cUnit*()> mMake;
        u32 mLevel;
        u32 mId;
    } kCases[] = {
        {"a drill mech", [] { return new uRg03; }, 0, 100},
        {"a drill mech with level bit 17", [] { return new uRg03; }, 1u << 17, 79},
        {"another mech", [] { return new KnockMech; }, 1u << 17, 100},
        {"an effect projectile", [] { return new uShellEffect04; }, 0, 100},
        {"the three-barrel laser", [] { return new uWp4D; }, 0, 77},
        {"uWp4E", [] { return new uWp4E; }, 0, 78},
        {"uWp4f", [] { return new uWp4f; }, 0, 79},
        {"uWp50", [] { return new uWp50; }, 0, 80},
        {"anything else", [] { return new TestFighter; }, 0, 48},
    };
    for (const auto& row : kCases) {
        std::unique_ptr<cUnit> unit(row.mMake());
        attack->mpUnit = unit.get();
        cHit::DmgInfo* record = hitRecord(victim, other);
        record->NodeNo = u8(victim->mHit.indexOf(node));
        // Bit 17 of the level changes the answer for the drill mech, from 100 to 79. Another mech
        // with the same bit stays at 100.
        record->AtckDestructionLevel = row.mLevel;
        mpThink->identifyAttacker(victim, record);
        EXPECT_EQ(mpThink->mAttackerWeaponId, row.mId) << row.mName;
    }
    // The unit of the last row is already deleted, so the node has to point to a living unit again
    // before the next call.
    attack->mpUnit = holder;
    node->getDmgParam()->mNum = 0;
    mpThink->identifyAttacker(victim, hitRecord(victim, other));
    EXPECT_EQ(mpThink->mAttackerWeaponId, 0u) << "no attack reached the node";
}

// A knock-off needs both bit 27 in the attribute and a non-zero answer from `checkKnockOff`;
// either one alone gives none. `onKnockOff` is a further step: the last row knocks the mech off
// but, since its attacker is no burrower, nobody is notified.
TEST_F(ThinkAttackerTest, theKnockOffTestAndTheAttackersHitStop) {
    KnockMech mech;
    mech.setState(cUnit::StateAlive);
    mech.mLife = mech.mLifeMax = 100.0f;
    uGh02 burrower;
    burrower.setState(cUnit::StateAlive);
    constexpr u64 kBit27 = 1ull << 27;
    const struct {
        const char* mName;
        u64 mAttribute;
        u8 mKnock;
        cUnit* mpAttacker;
        bool mKnocksOff;
        cUnit* mpNotified;
    } kCases[] = {
        {"bit 27, test 1, a burrowing creature", kBit27, 1, &burrower, true, &burrower},
        {"bit 27, test 0", kBit27, 0, &burrower, false, nullptr},
        {"no bit 27", 0, 1, &burrower, false, nullptr},
        {"bit 27, another attacker", kBit27, 1, &mech, true, nullptr},
    };
    for (const auto& row : kCases) {
        // The first row leaves the knock-off action behind, and the second expects none, so the
        // action is reset before each hit.
        mpThink->resetAction();
        mech.mKnock = row.mKnock;
        // Cleared for the same reason: the first row stores the burrower here and the next one
        // expects null.
        mech.mpNotified = nullptr;
        hitRecord(&mech, row.mpAttacker, row.mAttribute);
        mpThink->onDamage(&mech);
        EXPECT_EQ(mpThink->mActKind == cThink::ActKnockOff, row.mKnocksOff) << row.mName;
        EXPECT_EQ(mech.mpNotified, row.mpNotified) << row.mName;
    }

    // Bit 32 gives the attacker's owner the same hit stop: frozen for a damage, not for a knock-down.
    TestFighter* victim = running();
    TestFighter* attacker = running();
    mpThink->resetAction();
    hitRecord(victim, attacker, 1ull << 32);
    mpThink->onDamage(victim);
    EXPECT_EQ(attacker->mHitStopTimer, 6.0f);
    EXPECT_FALSE(attacker->mUCharFlag0 & uCharacter::Flag0HitStopNoFreeze);
    // Back to 0, so the 6 seen after `onDown` can only come from that call. The same record serves
    // both calls, which leaves the no-freeze flag as the difference between them.
    attacker->mHitStopTimer = 0.0f;
    mpThink->onDown(victim);
    EXPECT_EQ(attacker->mHitStopTimer, 6.0f);
    EXPECT_TRUE(attacker->mUCharFlag0 & uCharacter::Flag0HitStopNoFreeze);
    attacker->mHitStopTimer = 0.0f;
    hitRecord(victim, attacker, 0);
    mpThink->onDamage(victim);
    EXPECT_EQ(attacker->mHitStopTimer, 0.0f) << "without bit 32";
}

TEST_F(ThinkAttackerTest, aCreatureGetsItsDamageRecordHookBeforeItsReaction) {
    HookCreature creature;
    creature.setState(cUnit::StateAlive);
    // The record has no attacker, which shows that neither the hook nor the reaction depends on
    // one.
    cHit::DmgInfo* record = hitRecord(&creature, nullptr);
    EXPECT_TRUE(mpThink->onDamage(&creature));
    EXPECT_EQ(creature.mHooks, 1u);
    EXPECT_EQ(creature.mpRecord, record);
    // The record is the one that was just answered with true, so this bit alone turns the answer
    // to false and keeps the hook from a second call.
    creature.mMomentFlag |= 1u << 7;  // no reaction
    EXPECT_FALSE(mpThink->onDamage(&creature));
    EXPECT_EQ(creature.mHooks, 1u) << "only when a reaction starts";
}

}  // namespace
