/*
 * Runs attacks, damage shapes and rays against each other and checks who is hit, where, how hard
 * and in which order the owners are told. Most tests build a scene with an attacker and a victim,
 * add their nodes, run one or more frames, and read the attack block's hit units together with the
 * damage block's count and values. Shapes are placed so that contact points and distances can be
 * worked out by hand. Some tests add a stage mesh, physics bodies or online player slots, and the
 * last one compares a run on one thread with a run on several.
 */
#include "CollisionTestSupport.h"
#include "HitSceneSupport.h"
#include "VelderTreeTestSupport.h"
#include "ZeGeometry.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sHavok.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "uCtrlPlayer.h"
#include "uFighter.h"
#include "uShellEffectA0.h"
#include "uShellModel.h"
#include "uShellModel0B.h"
#include "uWeapon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ResolveNode = cHitTree::Node;

// The two may be the same unit, as in the cases about a unit's own nodes.
struct Owners {
    cUnit* mpAttacker = nullptr;
    cUnit* mpVictim = nullptr;
};

/// The player slots and online rules the team test reaches.
struct OnlineRules {
    // The four are made in the order of declaration and deleted in reverse by the destructor.
    sUnit* mpUnits = new sUnit;
    sNetwork* mpNetwork = new sNetwork;
    sNetRuleMediator* mpRules = new sNetRuleMediator;
    sAreaManager* mpAreas = new sAreaManager;
    std::vector<std::unique_ptr<uCtrlPlayer>> mControllers;

    OnlineRules() {
        mpAreas->move();  // the first move makes the player slots
        cPlayer::resetAll();
    }
    ~OnlineRules() {
        // Has to come first: it writes to the network and rules objects and empties the player
        // slots, all before anything is deleted.
        leave();
        delete mpAreas;
        delete mpRules;
        delete mpNetwork;
        delete mpUnits;
    }

    /// Slot `slot` plays `character` on team `team`.
    void seat(s32 slot, uCharacter* character, s32 team) {
        cPlayer* player = cPlayer::activate(slot);
        ASSERT_NE(player, nullptr);
        mControllers.emplace_back(new uCtrlPlayer);
        mControllers.back()->mpChar = character;
        // The slot gets a bare pointer, while mControllers keeps the controller alive until
        // leave() clears it.
        player->mpCtrlPl = mControllers.back().get();
        cPersonalRule rule;
        rule.teamKind = team;
        mpRules->setPersonalRule(rule, u32(slot));
    }
    /// Empties the slots and goes offline.
    void leave() {
        // The slots let go of their controllers before mControllers deletes them; the other way
        // round they would point to freed objects for a while. A slot may be empty, hence the null
        // test.
        for (s32 i = 0; i < s32(cPlayer::kSlotNum); ++i) {
            if (cPlayer* player = cPlayer::getSlot(i))
                player->mpCtrlPl = nullptr;
        }
        cPlayer::resetAll();
        mControllers.clear();
        mpNetwork->mNetFlags = 0;
        mpRules->mSessionRule.isTeamAtckValid = 0;
    }
};

/// A plain pair: an NPC human against an enemy creature.
Owners npcAgainstCreature(HitScene& scene) {
    // The first number is the status (1 player, 2 NPC, 3 enemy) and the second the group (1 human,
    // 2 mech, 3 creature), as the case names below use them.
    return {scene.make<TestCharacter>(2, 1), scene.make<TestCharacter>(3, 3)};
}

template <class A, class V>
std::function<Owners(HitScene&)> owners(u8 statusA, u8 groupA, u8 statusV, u8 groupV) {
    // Captures the four numbers by value, because the function returned runs long after these
    // parameters are gone.
    return [=](HitScene& scene) {
        return Owners{scene.make<A>(statusA, groupA), scene.make<V>(statusV, groupV)};
    };
}

// Attribute words are 64 bits wide; "high" in the case names means the upper half, so high(0x40)
// is 0x4000000000.
constexpr u64 high(u64 bits) { return bits << 32; }

/// The point where the base attack, a capsule along +X from the origin, meets a sphere of radius 20 at
/// (50, 0, 0).
const ZeVector3 kMeetPoint(30, 0, 0);

ZeVector3 meetSphereAt(f32 x) { return ZeVector3(x, 0, 0); }

}  // namespace

// Puts one attack and one damage node in the same overlapping places for each row and varies the
// owners, attributes or team, so a missing hit can come only from a pair rule.
TEST(HitResolution, thePairRulesRejectAtTheFirstRuleThatApplies) {
    OnlineRules online;
    using Tweak = std::function<void(ResolveNode * a, ResolveNode * d, Owners & o, OnlineRules & rules)>;
    // mMake builds the owners; mTweak, which may be empty, changes the nodes after they are made
    // and before the frame runs.
    struct Case {
        const char* mpName;
        bool mIsHit;
        std::function<Owners(HitScene&)> mMake;
        Tweak mTweak;
    };
    const auto same = [](HitScene& scene) {
        cUnit* unit = scene.make<TestCharacter>(2, 1);
        return Owners{unit, unit};
    };
    const auto level = [](u32 bits) {
        return [bits](ResolveNode* a, ResolveNode*, Owners&, OnlineRules&) {
            a->getAtckParam()->mParam.DestructionLevel = bits;
        };
    };
    // Adds bits to both nodes' attributes but overwrites the destruction level, so a row that
    // leaves the third argument out sets it to 0.
    const auto attr = [](u64 attackBits, u64 damageBits, u32 destruction = 0) {
        return [=](ResolveNode* a, ResolveNode* d, Owners&, OnlineRules&) {
            a->mAttr |= attackBits;
            d->mAttr |= damageBits;
            a->getAtckParam()->mParam.DestructionLevel = destruction;
        };
    };
    // The weapon attacks its own holder, who is a player in each case. With status 2 the weapon
    // differs from the holder, which keeps the rule between players out of the rows about the high
    // 0x40 bit.
    const auto heldBy = [](u8 weaponStatus) {
        return [weaponStatus](HitScene& scene) {
            auto* holder = scene.make<TestCharacter>(1, 1);
            auto* weapon = scene.make<Recording<uWeapon>>(weaponStatus, 4);
            weapon->setParent(holder);
            return Owners{weapon, holder};
        };
    };
    const auto fighters = [](HitScene& scene) {
        return Owners{scene.make<Recording<uFighter>>(1, 1), scene.make<Recording<uFighter>>(1, 1)};
    };
    // Needs uCharacter owners because of the casts, so its rows use the fighters. It goes online,
    // sets the session's team rule, and seats the attacker in slot 0 and the victim in slot 1.
    const auto teams = [](s32 teamA, s32 teamV, bool isTeamAttackValid) {
        return [=](ResolveNode*, ResolveNode*, Owners& o, OnlineRules& rules) {
            rules.mpNetwork->mNetFlags = sNetwork::NetFlagOnline;
            rules.mpRules->mSessionRule.isTeamAtckValid = isTeamAttackValid ? 1 : 0;
            rules.seat(0, static_cast<uCharacter*>(o.mpAttacker), teamA);
            rules.seat(1, static_cast<uCharacter*>(o.mpVictim), teamV);
        };
    };
    // Many rows come in pairs that differ in one condition, one rejected and one let through, so a
    // rule that rejects too much fails as surely as one that is gone. A damage node with low 0x80,
    // for example, refuses level 0x100 but accepts level 0x4.
    const Case kCases[] = {
        {"a plain hit", true, npcAgainstCreature, {}},
        {"one unit's own nodes", false, same, {}},
        {"one owner in another group", false, same,
         [](ResolveNode*, ResolveNode* d, Owners&, OnlineRules&) {
             // The node's own address serves as a group number that no other node shares, so the
             // common owner is what rejects the pair.
             d->mGroup = reinterpret_cast<uintptr_t>(d);
         }},
        {"an id the victim lists", false, npcAgainstCreature,
         [](ResolveNode* a, ResolveNode*, Owners& o, OnlineRules&) {
             static_cast<uCharacter*>(o.mpVictim)->addHitId(a->mUniqueID);
         }},
        {"an id the victim does not list", true, npcAgainstCreature,
         [](ResolveNode* a, ResolveNode*, Owners& o, OnlineRules&) {
             static_cast<uCharacter*>(o.mpVictim)->addHitId(a->mUniqueID + 1000);
         }},
        {"players: a held weapon against its holder", false, heldBy(1), {}},
        {"players: a model projectile against its hit parent",
         false,
         [](HitScene& scene) {
             auto* parent = scene.make<TestCharacter>(1, 1);
             auto* shell = scene.make<Recording<uShellModel>>(1, 5);
             // The projectile is tied to its parent through this pointer, not through setParent()
             // as the held weapon is.
             shell->mpHitParent = parent;
             return Owners{shell, parent};
         },
         {}},
        {"two players", true, owners<TestCharacter, TestCharacter>(1, 1, 1, 2), {}},
        {"enemies: a human against a mech", false, owners<TestCharacter, TestCharacter>(3, 1, 3, 2), {}},
        {"enemies: a human against a creature", true, owners<TestCharacter, TestCharacter>(3, 1, 3, 3), {}},
        {"two NPCs", false, owners<TestCharacter, TestCharacter>(2, 1, 2, 1), {}},
        {"a homing shell against an NPC",
         true,
         owners<Recording<uShellModel0B>, TestCharacter>(2, 5, 2, 1),
         {}},
        {"two NPCs with low 0x2", true, owners<TestCharacter, TestCharacter>(2, 1, 2, 1), attr(0x2, 0)},
        {"high 0x40 against its own holder", false, heldBy(2), attr(high(0x40), 0)},
        {"a weapon against its holder without high 0x40", true, heldBy(2), {}},
        {"D low 0x80 against DL 0x100", false, npcAgainstCreature, attr(0, 0x80, 0x100)},
        {"D low 0x80 against DL 0x4", true, npcAgainstCreature, attr(0, 0x80, 0x4)},
        {"D low 0x1000 against DL 0x1", false, npcAgainstCreature, attr(0, 0x1000, 0x1)},
        {"DL 0x1 against a plain node", true, npcAgainstCreature, level(0x1)},
        {"high 0x100 on both", false, npcAgainstCreature, attr(high(0x100), high(0x100))},
        {"high 0x100 on the attack only", true, npcAgainstCreature, attr(high(0x100), 0)},
        {"A high 0x200 against an enemy", false, npcAgainstCreature, attr(high(0x200), 0)},
        {"A high 0x200 against a player", true, owners<TestCharacter, TestCharacter>(2, 1, 1, 1),
         attr(high(0x200), 0)},
        {"D high 0x200 against an NPC", false, npcAgainstCreature, attr(0, high(0x200))},
        {"D high 0x200 against a player", true, owners<TestCharacter, TestCharacter>(1, 1, 3, 3),
         attr(0, high(0x200))},
        {"A high 0x800 against a player", false, owners<TestCharacter, TestCharacter>(2, 1, 1, 1),
         attr(high(0x800), 0)},
        {"A high 0x20000 against a creature", false, npcAgainstCreature, attr(high(0x20000), 0)},
        {"A high 0x20000 against a human", true, owners<TestCharacter, TestCharacter>(2, 1, 3, 1),
         attr(high(0x20000), 0)},
        {"A high 0x20000 against no character", false,
         owners<TestCharacter, RecordingShell<uShellEffectA0>>(2, 1, 3, 0), attr(high(0x20000), 0)},
        {"A high 0x10 against a player creature", false, owners<TestCharacter, TestCharacter>(2, 1, 1, 3),
         attr(high(0x10), 0)},
        {"A high 0x10 against an enemy creature", true, npcAgainstCreature, attr(high(0x10), 0)},
        {"high 0x100000 on both", false, npcAgainstCreature, attr(high(0x100000), high(0x100000))},
        {"high 0x100000 on the damage node only", true, npcAgainstCreature, attr(0, high(0x100000))},
        {"online teammates without team attacks", false, fighters, teams(1, 1, false)},
        {"online teammates with team attacks", true, fighters, teams(1, 1, true)},
        {"online opponents", true, fighters, teams(1, 2, false)},
        {"online teammates with low 0x400", true, fighters,
         [&](ResolveNode* a, ResolveNode* d, Owners& o, OnlineRules& rules) {
             teams(1, 1, false)(a, d, o, rules);
             // Same set-up as the rejected teammates' row; this single bit on the attack lets the
             // hit through.
             a->mAttr |= 0x400;
         }},
        {"D high 0x1000 against its own status", false, owners<TestCharacter, TestCharacter>(2, 1, 2, 1),
         attr(0x2, high(0x1000))},
        {"D high 0x1000 against another status", true, npcAgainstCreature, attr(0, high(0x1000))},
        {"D high 0x1000 against an effect projectile", false,
         owners<RecordingShell<uShellEffectA0>, TestCharacter>(2, 0, 3, 3), attr(0, high(0x1000))},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        // A new scene for each row, so no listed ids, nodes or log entries carry over.
        HitScene scene;
        Owners o = c.mMake(scene);
        // The capsule runs from 0 to 100 along X and passes through the centre of the damage
        // sphere at 50. Node type 0 attacks, 1 takes damage and 2, used further down, is a ray.
        ResolveNode* a =
            scene.capsule(o.mpAttacker, 0, ZeVector3(0, 0, 0), ZeVector3(100, 0, 0), 10.0f, 0x100);
        ResolveNode* d = scene.sphere(o.mpVictim, 1, meetSphereAt(50), 20.0f);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(d, nullptr);
        if (c.mTweak)
            c.mTweak(a, d, o, online);
        scene.frame();
        const cAtckParam* block = a->getAtckParam();
        // Both sides have to agree: one hit unit in the attack block and one count in the damage
        // block, or none in either.
        EXPECT_EQ(block->mHitUnitIndex, c.mIsHit ? 1u : 0u);
        EXPECT_EQ(d->getDmgParam()->mNum, c.mIsHit ? 1 : 0);
        if (c.mIsHit) {
            EXPECT_TRUE(nearVector(block->mHitUnit[0].mHitPos, kMeetPoint));
            EXPECT_EQ(block->mHitUnit[0].mpTarget, o.mpVictim);
            // Measured from the capsule's first point to the sphere's near side, 50 - 20 = 30; the
            // capsule's own radius of 10 does not enter.
            EXPECT_NEAR(block->mHitUnit[0].mDist, 30.0f, 1e-3f);
        }
        // Takes the characters out of the player slots while the scene still exists. The next row
        // then starts offline, and no slot refers to a unit of an old scene.
        online.leave();
    }
}

TEST(HitResolution, nodesOfOtherClassesOrWithoutABlockRecordNothing) {
    HitScene scene;
    auto* attacker = scene.make<TestCharacter>(2, 1);
    auto* victim = scene.make<TestCharacter>(3, 3);
    ResolveNode* attack = scene.capsule(attacker, 0, ZeVector3(0, 0, 0), ZeVector3(100, 0, 0), 10.0f, 0x100);
    ResolveNode* damage = scene.sphere(victim, 1, meetSphereAt(50), 20.0f);
    // Out of the way for the first frame, so the foreign node is the one thing left to meet.
    damage->mEntry = false;
    TestTree tree;
    // Comes from the tests' own tree and so is no hit node, although it has a real owner and lies
    // right in the attack's path.
    NodePtr foreign(tree.createSphereNode(victim));
    const ZeVector3 at = meetSphereAt(50);
    foreign->setShape(20.0f, &at, &at);
    // A hit node of the attack tree that never got its block.
    NodePtr bare(scene.mCollision.getAttackTree().createCapsuleNode(attacker));
    // Marks the node as an attack, so what sets it apart from a real one is the missing block.
    static_cast<ResolveNode*>(bare.get())->mType = 0;
    const ZeVector3 from(0, 0, 0), to(100, 0, 0);
    bare->setShape(10.0f, &from, &to);
    scene.frame([&] {
        sCollision::requestNode(foreign.get(), 8);
        // Feeds the blockless node to both pair callbacks, for contacts and for rays. Each has to
        // turn it down before it touches a block.
        scene.mCollision.addContact(scene.mCollision.getThreadWork(), bare.get(), 8, &attacker->mHit,
                                    cHit::contactPairCallback, 0);
        scene.mCollision.addContact(scene.mCollision.getThreadWork(), bare.get(), 8, &attacker->mHit,
                                    cHit::rayPairCallback, 0);
    });
    EXPECT_EQ(attack->getAtckParam()->mHitUnitIndex, 0u);
    EXPECT_TRUE(scene.mLog.empty());

    damage->mEntry = true;
    // The damage node is back and both attack nodes overlap it. A count of 2 would mean that the
    // blockless one had hurt it.
    scene.frame([&] {
        scene.mCollision.addContact(scene.mCollision.getThreadWork(), bare.get(), 8, &attacker->mHit,
                                    cHit::contactPairCallback, 0);
    });
    EXPECT_EQ(damage->getDmgParam()->mNum, 1) << "only the real attack";
}

TEST(HitResolution, aListedIdHurtsNoMoreAndANewOneHurtsAgain) {
    HitScene scene;
    auto* attacker = scene.make<TestCharacter>(2, 1);
    auto* victim = scene.make<TestCharacter>(3, 3);
    ResolveNode* attack = scene.capsule(attacker, 0, ZeVector3(0, 0, 0), ZeVector3(100, 0, 0), 10.0f, 0x100);
    ResolveNode* damage = scene.sphere(victim, 1, meetSphereAt(50), 20.0f);
    scene.frame();
    EXPECT_EQ(damage->getDmgParam()->mNum, 1);
    EXPECT_TRUE(victim->isHitIdListed(attack->mUniqueID));
    // Applying the damage directly is refused as well once the victim lists the id, so the contact
    // search is not the sole gate.
    EXPECT_FALSE(cHit::applyDamage(attack, damage, attack->getAtckParam(), kMeetPoint));
    scene.frame();
    EXPECT_EQ(damage->getDmgParam()->mNum, 0) << "the same swing";
    EXPECT_EQ(attack->getAtckParam()->mHitUnitIndex, 0u);
    // The id stands for one swing. A new one is unknown to the victim, and the same pair of nodes
    // can hit again.
    attack->mUniqueID = cHitUniqueID::newId();
    scene.frame();
    EXPECT_EQ(damage->getDmgParam()->mNum, 1) << "a new swing";
    // Two swings landed and each tells the attacker and the victim, 2 * 2 = 4. The repeated swing
    // added nothing.
    EXPECT_EQ(scene.mLog.size(), 4u);
}

TEST(HitResolution, aCapsuleStopsAtTheWallItRunsInto) {
    SbcBuilder builder;
    // The wall is a square in the plane x = 50, reaching 100 units to each side in Y and Z, right
    // across the attack's path.
    builder.addPart();
    builder.addQuad(ZeVector3(50, -100, -100), ZeVector3(50, 100, -100), ZeVector3(50, 100, 100),
                    ZeVector3(50, -100, 100), 0x1000);
    MeshRef mesh = loadMesh(builder);
    const struct {
        const char* mpName;
        f32 mVictimX;
        u64 mAttr;
        bool mIsPhysics;
        bool mIsHit;
        bool mIsStageHit;
    } kCases[] = {
        {"beyond the wall", 62.0f, 0, false, false, true},
        {"before the wall, one target", 30.0f, 0, false, true, false},
        {"before the wall, a target per unit", 30.0f, 0x1, false, true, true},
        {"beyond the wall with a physics box", 62.0f, 0, true, false, true},
        {"through the wall with low 0x100", 62.0f, 0x100, false, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        HitScene scene;
        ASSERT_NE(scene.mCollision.addList(mesh.get(), 2, false), nullptr);
        std::unique_ptr<sHavok> havok;
        // Adds a solid box behind the same wall. The checks below tell the two apart by the
        // material: 0x77 with the box, -1 with the mesh alone.
        if (c.mIsPhysics) {
            havok = std::make_unique<sHavok>();
            ASSERT_NE(havok->createBoxBody(0x77, ZeVector3(5, 100, 100), 1.0f, ZeVector3(55, 0, 0), 2, 0.1f,
                                           0.05f, 0.5f, 0.0f),
                      nullptr);
        }
        Owners o = npcAgainstCreature(scene);
        ResolveNode* a =
            scene.capsule(o.mpAttacker, 0, ZeVector3(0, 0, 0), ZeVector3(100, 0, 0), 5.0f, c.mAttr);
        // At x = 62 with radius 10 the contact lies at 52, past the wall at 50, and is dropped
        // even though the cut capsule's round end reaches 55. At x = 30 the contact at 20 comes
        // before the wall.
        ResolveNode* d = scene.sphere(o.mpVictim, 1, meetSphereAt(c.mVictimX), 10.0f);
        scene.frame();
        const cAtckParam* block = a->getAtckParam();
        EXPECT_EQ(d->getDmgParam()->mNum, c.mIsHit ? 1 : 0);
        // An attack that takes one target reports the nearer victim and not the wall. With
        // attribute 0x1 it takes a target per unit and reports the wall as well.
        EXPECT_EQ(block->mScrHitFlag, c.mIsStageHit);
        // Low 0x100 makes the attack ignore the stage, so the wall values below do not apply.
        if (c.mAttr & 0x100)
            continue;
        // Holds in the one-target row too: the wall's distance and position are filled in even
        // where the stage hit flag stays false.
        EXPECT_NEAR(block->mScrLen, 50.0f, 1e-3f);
        EXPECT_TRUE(nearVector(block->mScrHitPos, ZeVector3(50, 0, 0)));
        // The quad may be met from either side, so both directions of the normal are accepted.
        EXPECT_TRUE(nearVector(block->mScrNormal, ZeVector3(-1, 0, 0)) ||
                    nearVector(block->mScrNormal, ZeVector3(1, 0, 0)));
        EXPECT_EQ(block->mScrAttr, 4u) << "a wall";
        EXPECT_EQ(block->mScrFilter, 0x1000u);
        EXPECT_EQ(block->mScrMaterial, c.mIsPhysics ? 0x77 : -1);
        // The shape itself is shortened from 100 to 50, not just the recorded length.
        EXPECT_TRUE(nearVector(zeCast<ZeGeomCapsule>(a->mpGeometry)->mCapsule.p1, ZeVector3(50, 0, 0)));
        // Set in the first row as well, where no damage node was hurt, so meeting the wall is
        // enough.
        EXPECT_TRUE(a->mResult);
    }
}

TEST(HitResolution, aSweptCapsuleCutAtAWallSweepsOnFromItsJointNotFromTheWall) {
    SbcBuilder builder;
    builder.addPart();
    builder.addQuad(ZeVector3(50, -100, -100), ZeVector3(50, 100, -100), ZeVector3(50, 100, 100),
                    ZeVector3(50, -100, 100), 0x1000);
    MeshRef mesh = loadMesh(builder);
    HitScene scene;
    ASSERT_NE(scene.mCollision.addList(mesh.get(), 2, false), nullptr);
    Owners o = npcAgainstCreature(scene);
    // Attribute 0x4: the capsule spans the joint's place last frame to this frame's.
    ResolveNode* a = scene.capsule(o.mpAttacker, 0, ZeVector3(0, 0, 0), ZeVector3(0, 0, 0), 5.0f, 0x4);
    ResolveNode* d = scene.sphere(o.mpVictim, 1, ZeVector3(100, 0, 150), 20.0f);
    // The first frame gives the sweep its starting place; there is no earlier one to sweep from.
    scene.frame();
    // Through the wall: the sweep stops on it.
    a->setPoint(0, ZeVector3(100, 0, 0));
    scene.frame();
    const cAtckParam* block = a->getAtckParam();
    EXPECT_TRUE(block->mScrHitFlag);
    EXPECT_TRUE(nearVector(zeCast<ZeGeomCapsule>(a->mpGeometry)->mCapsule.p1, ZeVector3(50, 0, 0)));
    // The target lies 150 units off the path in Z, so this frame has to miss it, wall or no wall.
    EXPECT_EQ(d->getDmgParam()->mNum, 0);
    // Along the far side, past the wall's edge: from where the joint was, it meets the target.
    a->setPoint(0, ZeVector3(100, 0, 200));
    scene.frame();
    const ZeGeomCapsule& swept = *zeCast<ZeGeomCapsule>(a->mpGeometry);
    // Starts at x = 100, where the joint was, although the shape was cut back to x = 50 the frame
    // before. The cut must not feed into the next sweep.
    EXPECT_TRUE(nearVector(swept.mCapsule.p0, ZeVector3(100, 0, 0)));
    EXPECT_FALSE(block->mScrHitFlag) << "the sweep does not start on the wall";
    EXPECT_EQ(d->getDmgParam()->mNum, 1);
}

// The plain sphere's near side is at 20 - 5 = 15, closer than the priority sphere's in each row,
// so a priority hit shows that the preference outweighed distance.
TEST(HitResolution, spheresPreferPriorityNodesWithinAThirdOfTheirRadius) {
    const struct {
        const char* mpName;
        f32 mPriorityX;
        bool mIsPreferring;
        u8 mGroup;
        bool mIsPriorityHit;
    } kCases[] = {
        {"within a third", 25.0f, false, 3, true},
        {"outside a third", 45.0f, false, 3, false},
        {"a creature that always prefers them", 45.0f, true, 3, true},
        {"a human that always prefers them", 45.0f, true, 1, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        HitScene scene;
        auto* attacker = scene.make<TestCharacter>(2, 1);
        auto* victim = scene.make<TestCharacter>(3, c.mGroup);
        // One bit per node of the victim: 0x2 is bit 1, the second node made below.
        victim->mPriorityNodes = 0x2;
        victim->mPrefersPriority = c.mIsPreferring;
        // A third of the radius is 90 / 3 = 30. The priority sphere at 25 falls inside that and
        // the one at 45 outside, where only a creature set to prefer such nodes still has them
        // chosen.
        ResolveNode* a = scene.sphere(attacker, 0, ZeVector3(0, 0, 0), 90.0f, 0x1);
        a->getAtckParam()->mParam.DestructionLevel = 0x4;
        ResolveNode* plain = scene.sphere(victim, 1, ZeVector3(20, 0, 0), 5.0f);
        ResolveNode* priority = scene.sphere(victim, 1, ZeVector3(c.mPriorityX, 0, 0), 5.0f);
        scene.frame();
        EXPECT_EQ(priority->getDmgParam()->mNum, c.mIsPriorityHit ? 1 : 0);
        EXPECT_EQ(plain->getDmgParam()->mNum, c.mIsPriorityHit ? 0 : 1);
        const cAtckParam* block = a->getAtckParam();
        ASSERT_EQ(block->mHitUnitIndex, 1u);
        // A preferred node's distance is lowered by 100000 so that it beats ordinary ones: 25 - 5
        // - 100000 = -99980. The tolerance is wide because an f32 of this size moves in steps of
        // about 0.008.
        EXPECT_NEAR(block->mHitUnit[0].mDist, c.mIsPriorityHit ? c.mPriorityX - 5.0f - 100000.0f : 15.0f,
                    0.05f);
    }
}

TEST(HitResolution, lasersStopAtTheFirstTargetThatStopsThem) {
    HitScene scene;
    auto* attacker = scene.make<TestCharacter>(2, 1);
    // Attribute 0x8000 makes the capsule a laser, which hurts what it passes through until a
    // target stops it.
    ResolveNode* a =
        scene.capsule(attacker, 0, ZeVector3(0, 0, 0), ZeVector3(300, 0, 0), 10.0f, 0x8000 | 0x100);
    // The first target's flag word lets the laser go on. The second stops it, so the third stays
    // unhurt although the capsule is 300 long.
    const struct {
        f32 mX;
        u32 mHitFlagWord;
        bool mIsHit;
    } kTargets[] = {{30, 0x4000000, true}, {60, 0, true}, {100, 0, false}};
    std::vector<ResolveNode*> nodes;
    for (const auto& t : kTargets) {
        auto* victim = scene.make<TestCharacter>(3, 3);
        victim->mHitFlagWord = t.mHitFlagWord;
        nodes.push_back(scene.sphere(victim, 1, ZeVector3(t.mX, 0, 0), 10.0f));
    }
    scene.frame();
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->getDmgParam()->mNum, kTargets[i].mIsHit ? 1 : 0) << kTargets[i].mX;
    const cAtckParam* block = a->getAtckParam();
    // Contact with the second sphere is at 60 - 10 = 50; the first, at 30 - 10 = 20, would be the
    // wrong one to keep.
    EXPECT_NEAR(block->mLaserCancelLen, 50.0f, 1e-3f)
        << "the stopping target's contact, not the passed one's";
    EXPECT_TRUE(block->mLaserCancelHit);
}

TEST(HitResolution, aDamageNodeKeepsTheStrongerOfTwoHits) {
    const struct {
        const char* mpName;
        s32 mFirst, mSecond;
        s16 mKeptTimer;
    } kCases[] = {
        {"the second is stronger", 30, 50, 2}, {"the first is stronger", 50, 30, 1}, {"equal", 40, 40, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        HitScene scene;
        auto* victim = scene.make<TestCharacter>(3, 3);
        ResolveNode* d = scene.sphere(victim, 1, meetSphereAt(50), 20.0f);
        const s32 points[] = {c.mFirst, c.mSecond};
        // Each attack gets its own attacker and a hit-back timer of i + 1, so the timer found
        // later tells whose values were kept.
        for (s16 i = 0; i < 2; ++i) {
            auto* attacker = scene.make<TestCharacter>(2, 1);
            ResolveNode* a =
                scene.capsule(attacker, 0, ZeVector3(0, 0, 0), ZeVector3(100, 0, 0), 10.0f, 0x100);
            cHitParam::Param& param = a->getAtckParam()->mParam;
            // Filled by position in the order of the record's fields; the ninth value, 0, is the
            // Reserved word.
            param = cHitParam::Param{points[i], 2, 3, 4, s16(i + 1), 5.5f, 6, 7, 0, 0x1234, 0x40, 0.5f};
        }
        scene.frame();
        const cDmgParam* damage = d->getDmgParam();
        // Both hits count, also when the second is too weak to replace the stored values.
        EXPECT_EQ(damage->mNum, 2);
        EXPECT_EQ(damage->mParam.Point, std::max(c.mFirst, c.mSecond));
        // On equal points the first hit stays, so the second has to be strictly stronger to take
        // its place.
        EXPECT_EQ(damage->mParam.HitBackTimer, c.mKeptTimer);
        EXPECT_EQ(damage->mParam.ShrinkPoint, 2);
        EXPECT_EQ(damage->mParam.BlownPoint, 3);
        EXPECT_EQ(damage->mParam.HitStopTimer, 4);
        EXPECT_EQ(damage->mParam.HitBackSpeed, 5.5f);
        EXPECT_EQ(damage->mParam.MutekiTimer, 6);
        EXPECT_EQ(damage->mParam.CriticalRatio, 7);
        EXPECT_EQ(damage->mParam.Attribute, 0x1234u);
        EXPECT_EQ(damage->mParam.DestructionLevel, 0x40u);
        // The attacks carry 0.5 in this field, so the 0 shows that a hit leaves it out, unlike
        // setParam(), which does take it over.
        EXPECT_EQ(damage->mParam.DecPowerRatio, 0.0f) << "not copied";
        EXPECT_TRUE(nearVector(damage->mPos, kMeetPoint));
        EXPECT_TRUE(d->mResult);
    }
}

TEST(HitResolution, damageDirectionsFollowTheAttacksBits) {
    const struct {
        const char* mpName;
        u64 mAttr;
        ZeVector3 mVictim;       // the damage sphere's centre (radius 20)
        ZeVector3 mVictimOwner;  // the victim unit's position
        ZeVector3 mDirection;    // hand-computed
    } kCases[] = {
        {"the attack's direction", 0, {50, 0, 0}, {}, {0.6f, 0.8f, 0}},
        // P = (32.679, 5, 0) from the capsule's centre (50, 0, 0).
        {"from the centre", 0x20, {50, 15, 0}, {}, normalize(ZeVector3(-17.3205f, 5, 0))},
        // E = (0, 0, -100), P = (30, 0, 0): |E - P|^2 = 10900 is below |E - V|^2 = 12500.
        {"from the hit parent, the victim farther",
         0x800000,
         {50, 0, 0},
         {50, 0, 0},
         normalize(ZeVector3(30, 0, 100))},
        {"from the hit parent, the victim nearer",
         0x800000,
         {50, 0, 0},
         {0, 0, -50},
         normalize(ZeVector3(-30, 0, -100))},
        {"sideways, on the left", high(0x2000), {50, 0, 10}, {}, {0, 0, 1}},
        {"sideways, on the right", high(0x2000), {50, 0, -10}, {}, {0, 0, -1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        HitScene scene;
        auto* attacker = scene.make<TestCharacter>(2, 1);
        auto* parent = scene.make<TestCharacter>(2, 1);
        parent->setPos(ZeVector3(0, 0, -100));
        attacker->mpHitParent = parent;
        auto* victim = scene.make<TestCharacter>(3, 3);
        // V in the table's sums. For V = (0, 0, -50) the squared distance to the hit parent is 50
        // * 50 = 2500, below the 10900 of the contact point, and the direction turns round to
        // point from the contact towards the parent.
        victim->setPos(c.mVictimOwner);
        ResolveNode* a =
            scene.capsule(attacker, 0, ZeVector3(0, 0, 0), ZeVector3(100, 0, 0), 10.0f, 0x100 | c.mAttr);
        // Not of unit length on purpose: it is 5 long, and the first row expects it scaled to
        // (0.6, 0.8, 0).
        a->getAtckParam()->mVec = ZeVector3(3, 4, 0);
        // In the sideways rows the centre lies 10 units to one side of the capsule's axis, and the
        // sign of that Z decides between (0, 0, 1) and (0, 0, -1).
        ResolveNode* d = scene.sphere(victim, 1, c.mVictim, 20.0f);
        scene.frame();
        ASSERT_EQ(d->getDmgParam()->mNum, 1);
        EXPECT_TRUE(nearVector(d->getDmgParam()->mVec, c.mDirection));
        EXPECT_EQ(d->getDmgParam()->mpAtckNode, a);
    }
}

TEST(HitResolution, raysKeepTheirNearestTargetAndHurtNobody) {
    HitScene scene;
    auto* attacker = scene.make<TestCharacter>(2, 1);
    ResolveNode* ray = scene.capsule(attacker, 2, ZeVector3(0, 0, 0), ZeVector3(300, 0, 0), 1.0f);
    auto* victim = scene.make<TestCharacter>(3, 3);
    // The farther sphere is added first, so a ray that kept whatever came first would fail.
    ResolveNode* far = scene.sphere(victim, 1, ZeVector3(200, 0, 0), 10.0f);
    ResolveNode* near = scene.sphere(victim, 1, ZeVector3(100, 0, 0), 10.0f);
    // Its near face at x = 40 is closer than either sphere, yet the ray does not record it: a ray
    // passes over axis-aligned boxes.
    ResolveNode* box =
        scene.add(victim, 1, cVelderTree::Node::ShapeAabb, ZeVector3(40, -10, -10), ZeVector3(60, 10, 10), 0);
    ResolveNode* obb = scene.add(scene.make<TestCharacter>(3, 3), 1, cVelderTree::Node::ShapeObb,
                                 ZeVector3(140, -10, -10), ZeVector3(160, 10, 10), 0);
    obb->mAttr = 0x1000;  // never met by rays
    scene.frame();
    // The pointer stays good over both frames, as the block is refilled in place.
    const cAtckParam* block = ray->getAtckParam();
    ASSERT_EQ(block->mHitUnitIndex, 1u);
    EXPECT_EQ(block->mHitUnit[0].mpDmgNode, near);
    // 100 - 10 = 90. One unit is recorded although the victim owns several nodes on the ray's
    // path.
    EXPECT_NEAR(block->mHitUnit[0].mDist, 90.0f, 1e-3f);
    EXPECT_TRUE(ray->mResult);
    EXPECT_EQ(block->mpDmgNode, near);
    EXPECT_TRUE(nearVector(block->mPos, ZeVector3(90, 0, 0)));
    for (ResolveNode* node : {far, near, box, obb})
        EXPECT_EQ(node->getDmgParam()->mNum, 0);
    EXPECT_TRUE(scene.mLog.empty());

    // Now the oriented box may be met and the near sphere is gone; the box's face at 140 lies
    // before the far sphere's near side at 190.
    obb->mAttr = 0;
    near->mEntry = false;
    scene.frame();
    EXPECT_EQ(block->mHitUnit[0].mpDmgNode, obb) << "an oriented box is met";
    EXPECT_NEAR(block->mHitUnit[0].mDist, 140.0f, 1e-3f);
}

TEST(HitResolution, aRayStopsAtAPhysicsWall) {
    SbcBuilder builder;
    builder.addPart();
    builder.addQuad(ZeVector3(150, -100, -100), ZeVector3(150, 100, -100), ZeVector3(150, 100, 100),
                    ZeVector3(150, -100, 100), 0x1000);
    MeshRef mesh = loadMesh(builder);
    HitScene scene;
    ASSERT_NE(scene.mCollision.addList(mesh.get(), 2, false), nullptr);
    auto havok = std::make_unique<sHavok>();
    ASSERT_NE(havok->createBoxBody(0x66, ZeVector3(5, 100, 100), 1.0f, ZeVector3(155, 0, 0), 2, 0.1f, 0.05f,
                                   0.5f, 0.0f),
              nullptr);
    auto* attacker = scene.make<TestCharacter>(2, 1);
    ResolveNode* ray = scene.capsule(attacker, 2, ZeVector3(0, 0, 0), ZeVector3(300, 0, 0), 1.0f);
    ResolveNode* beyond = scene.sphere(scene.make<TestCharacter>(3, 3), 1, ZeVector3(200, 0, 0), 10.0f);
    scene.frame();
    const cAtckParam* block = ray->getAtckParam();
    // The sphere's near side is at 200 - 10 = 190, past the wall at about 150.
    EXPECT_EQ(block->mHitUnitIndex, 0u) << "beyond the wall";
    EXPECT_TRUE(block->mScrHitFlag);
    EXPECT_NEAR(block->mScrLen, 150.0f, 1.0f);
    EXPECT_EQ(block->mScrMaterial, 0x66);
    EXPECT_NEAR(block->mPos.x, 150.0f, 1.0f) << "the physics hit";
    // The ray's own end point moves from 300 to the wall, so whoever reads the node sees where it
    // ended.
    EXPECT_NEAR(ray->mX1, 150.0f, 1.0f) << "point 1 at the stage hit";
    EXPECT_TRUE(ray->mResult);
    EXPECT_EQ(beyond->getDmgParam()->mNum, 0);
}

TEST(HitResolution, bothOwnersReactAttackerFirst) {
    HitScene scene;
    auto* attacker = scene.make<TestCharacter>(2, 1);
    auto* first = scene.make<TestCharacter>(3, 3);
    auto* second = scene.make<TestCharacter>(3, 3);
    auto* shell = scene.make<RecordingShell<uShellEffectA0>>(3);
    // Attribute 0x1 lets the attack take one target per unit, which is why three different owners
    // are hit in one frame.
    ResolveNode* a = scene.capsule(attacker, 0, ZeVector3(0, 0, 0), ZeVector3(100, 0, 0), 10.0f, 0x1 | 0x100);
    ResolveNode* d1 = scene.sphere(first, 1, ZeVector3(50, 0, 0), 20.0f);
    // Belongs to the same owner as d1 but is met at 60 - 20 = 40 instead of 30, so it loses to d1
    // and takes no damage.
    ResolveNode* d1b = scene.sphere(first, 1, ZeVector3(60, 0, 0), 20.0f);
    ResolveNode* d2 = scene.sphere(second, 1, ZeVector3(50, 0, 0), 20.0f);
    ResolveNode* d3 = scene.sphere(shell, 1, ZeVector3(50, 0, 0), 20.0f);
    scene.frame();
    // For each target the attacker is told first and the victim straight after, with the targets
    // in the order their nodes were added.
    const HitLog expected = {
        {HitReaction::Attack, attacker, a, d1, first},  {HitReaction::Receive, first, d1, a, attacker},
        {HitReaction::Attack, attacker, a, d2, second}, {HitReaction::Receive, second, d2, a, attacker},
        {HitReaction::Attack, attacker, a, d3, shell},  {HitReaction::Receive, shell, d3, a, attacker},
    };
    EXPECT_EQ(scene.mLog, expected) << "once per target, at its nearest node";
    EXPECT_EQ(d1b->getDmgParam()->mNum, 0);

    // An effect projectile attacks; owners that are missing hear nothing.
    HitScene effects;
    auto* projectile = effects.make<RecordingShell<uShellEffectA0>>(2);
    auto* target = effects.make<TestCharacter>(3, 3);
    ResolveNode* pa =
        effects.capsule(projectile, 0, ZeVector3(0, 0, 0), ZeVector3(100, 0, 0), 10.0f, 0x1 | 0x100);
    ResolveNode* pd = effects.sphere(target, 1, ZeVector3(50, 0, 0), 20.0f);
    // A node without an owner still takes the damage, but the log gains no entry for it, not even
    // one on the attacker's side.
    ResolveNode* ownerless = effects.sphere(nullptr, 1, ZeVector3(50, 0, 0), 20.0f);
    effects.frame();
    const HitLog fromEffect = {{HitReaction::Attack, projectile, pa, pd, target},
                               {HitReaction::Receive, target, pd, pa, projectile}};
    EXPECT_EQ(effects.mLog, fromEffect);
    EXPECT_EQ(ownerless->getDmgParam()->mNum, 1) << "hurt without a reaction";
}

// Runs the same six frames twice over one crowded scene, first on one thread and then on four,
// writes each outcome as text and compares the two. The order of hit units and reactions is part
// of the text, so it may not depend on which thread finishes first.
TEST(HitResolution, jobThreadsGiveTheHitsOfOneThread) {
    constexpr u32 kCharacters = 128;
    constexpr u32 kFrames = 6;
    HitScene scene;
    std::vector<TestCharacter*> characters;
    std::vector<ResolveNode*> attacks;
    for (u32 i = 0; i < kCharacters; ++i) {
        auto* character = scene.make<TestCharacter>(u8(1 + i % 3), u8(1 + i % 3));
        // Sixteen characters to a row and eight rows, 60 units apart. An attack reaches 90 units
        // out, far enough to touch neighbours.
        const ZeVector3 at(f32(i % 16) * 60.0f, 0, f32(i / 16) * 60.0f);
        character->setPos(at);
        scene.sphere(character, 1, at, 25.0f);
        scene.capsule(character, 1, at + ZeVector3(0, 30, 0), at + ZeVector3(0, 60, 0), 20.0f);
        // Odd characters attack with a target per unit and even ones with a single target, so both
        // ways of choosing are compared.
        attacks.push_back(scene.capsule(character, 0, at, at, 10.0f, (i % 2 ? 0x1 : 0) | 0x100));
        characters.push_back(character);
    }
    // Every node as (character, index) so that two runs compare.
    const auto name = [&](std::ostringstream& out, const cUnit* unit, const cHitTree::Node* node) {
        // Pointers are turned into numbers, because addresses would say nothing about which
        // character was meant in a failing comparison.
        for (u32 i = 0; i < kCharacters; ++i) {
            if (characters[i] == unit) {
                out << i << ':' << (node ? characters[i]->mHit.indexOf(node) : -1);
                return;
            }
        }
        out << '?';
    };
    const auto run = [&](bool isMultiThreaded) {
        scene.mCollision.mMultiThreaded = isMultiThreaded;
        scene.mMain.setFrameThreads(isMultiThreaded ? 4 : 1);
        std::ostringstream out;
        for (u32 frame = 0; frame < kFrames; ++frame) {
            // The log is written out at the end of each frame, so it must start empty or earlier
            // reactions would be repeated.
            scene.mLog.clear();
            const f32 angle = f32(frame) * 1.1f;
            for (u32 i = 0; i < kCharacters; ++i) {
                const ZeVector3 at = characters[i]->getPos();
                // The direction depends on the frame number alone, so both runs swing alike. Six
                // steps of 1.1 radians, from 0 to 5.5, go most of the way round.
                attacks[i]->setPoint(1, at + ZeVector3(std::cos(angle) * 90.0f, 10, std::sin(angle) * 90.0f));
                // Without fresh ids the victims would refuse repeated hits, and the second run
                // would find the first one's ids already listed.
                attacks[i]->mUniqueID = cHitUniqueID::newId();
            }
            scene.frame();
            if (isMultiThreaded) {
                // Makes sure the work really was split; with a single range the comparison would
                // prove nothing about threads.
                EXPECT_GT(scene.mCollision.getRangeNum(), 1u);
            }
            for (u32 i = 0; i < kCharacters; ++i) {
                for (u32 n = 0; n < characters[i]->mHit.mUseNum; ++n) {
                    const cHitTree::Node* node = characters[i]->mHit.getNode(n);
                    name(out, characters[i], node);
                    if (const cDmgParam* damage = node->getDmgParam()) {
                        // What a block holds beside its count belongs to the last frame that hurt it.
                        out << ' ' << damage->mNum;
                        if (damage->mNum > 0) {
                            out << ' ' << damage->mParam.Point << ' ';
                            name(out, damage->mpAtckNode->mpUnit, damage->mpAtckNode);
                            out << ' ' << damage->mVec.x << ',' << damage->mVec.z;
                        }
                    } else if (const cAtckParam* block = node->getAtckParam()) {
                        out << " units " << block->mHitUnitIndex;
                        for (u32 u = 0; u < block->mHitUnitIndex; ++u) {
                            out << ' ';
                            name(out, block->mHitUnit[u].mpTarget, block->mHitUnit[u].mpDmgNode);
                        }
                    }
                    out << '\n';
                }
            }
            for (const HitReaction& r : scene.mLog) {
                out << r.mKind << ' ';
                name(out, r.mpSelf, r.mpNode);
                out << ' ';
                name(out, r.mpOtherUnit, r.mpOther);
                out << '\n';
            }
        }
        return out.str();
    };
    const std::string single = run(false);
    const std::string multi = run(true);
    // Guards against an empty comparison: two runs with hardly any hits would also be equal, and
    // the order of units matters only from two targets up.
    EXPECT_NE(single.find("units 2"), std::string::npos) << "some attack met two targets";
    EXPECT_EQ(multi, single);
}
