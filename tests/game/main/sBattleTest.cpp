/*
 * Tests sBattle's pool of shots, its list of obstacles and its count of certain creatures.
 * Obstacles are registered into one list and read from another: preStep() switches the two, so a
 * registration takes effect a frame later. move() ages the shots and counts the creatures. The
 * helpers build shots, characters and collision shapes, and a local player at the origin for the
 * distances.
 */
#include "sBattle.h"
#include "ZeGeometry.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sUnit.h"
#include "sVelderCollision.h"
#include "sVelderNetwork.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The default life of 1.0 is the one-frame shot that the ageing test relies on.
sBattle::Shot makeShot(s32 kind, const ZeVector3& position, cUnit* owner = nullptr, f32 life = 1.0f) {
    sBattle::Shot shot;
    shot.mKind = kind;
    shot.mPosition = position;
    shot.mpOwner = owner;
    shot.mLife = life;
    return shot;
}

// Lists the kinds in the pool's own order, oldest shot first, so a test can see which shot was
// dropped.
std::vector<s32> activeKinds(const sBattle& battle) {
    std::vector<s32> kinds;
    for (const sBattle::Shot* shot = battle.getFirstShot(); shot; shot = battle.getNextShot(shot))
        kinds.push_back(shot->mKind);
    return kinds;
}

/// A human that the obstacle list takes, at `position`.
std::unique_ptr<uCharacter> makeHuman(const ZeVector3& position) {
    auto unit = std::make_unique<uCharacter>();
    unit->mGroup = 2;
    unit->mUCharFlag1 &= ~uCharacter::Flag1NoObstacle;  // characters start as no obstacle
    unit->setPos(position);
    return unit;
}

/// The shape of a new push-apart node of kind `shape` (0 sphere, 1 capsule, 2 box) in `unit`'s set of two.
template <class T>
T& addShape(uCharacter& unit, s32 shape) {
    // The node set is made with the first shape, with room for two; later shapes on the same unit
    // go into it.
    if (!unit.mObjAdj.mppNode)
        unit.mObjAdj.init(&unit, 2);
    cObjAdjTree::Node* node = unit.mObjAdj.addNode(0, shape);
    EXPECT_NE(node, nullptr);
    // T has to match the geometry that `shape` creates, since the cast result is dereferenced at
    // once.
    return *zeCast<T>(node->mpGeometry);
}

/// The local player's character at the origin, for the obstacle distances.
struct LocalPlayer {
    sUnit* mpUnits = new sUnit;
    sVelderNetwork* mpNetwork = new sVelderNetwork;
    sAreaManager* mpAreas = new sAreaManager;
    uCharacter mCharacter;

    LocalPlayer() {
        mpAreas->move();  // the first move makes the player slots
        // The slot must be activated and its controllers created before mpCtrlPl can be given the
        // character.
        cPlayer::resetAll();
        cPlayer* slot = cPlayer::activate(0);
        slot->createControllers(0);
        slot->mpCtrlPl->mpChar = &mCharacter;
    }
    ~LocalPlayer() {
        // The character is a member and goes after this body, so the slot has to let go of it
        // while the slot still exists.
        cPlayer::getSlot(0)->mpCtrlPl->mpChar = nullptr;
        delete mpAreas;
        delete mpNetwork;
        delete mpUnits;
    }
};

}  // namespace

TEST(Battle, aFullPoolRefusesNewShotsUnlessRecycleTakesTheOldest) {
    auto battle = std::make_unique<sBattle>();
    // Each shot gets its index as its kind, which makes the order in the pool readable.
    for (u32 i = 0; i < sBattle::kShotNum; ++i)
        ASSERT_TRUE(battle->addShot(makeShot(s32(i), {}), false));
    const std::vector<s32> full = activeKinds(*battle);
    EXPECT_FALSE(battle->addShot(makeShot(1000, {}), false));
    EXPECT_EQ(activeKinds(*battle), full);
    EXPECT_TRUE(battle->addShot(makeShot(1000, {}), true));
    // The first entry goes and the new one joins at the end: 0, 1, 2 would become 1, 2, 1000.
    std::vector<s32> recycled(full.begin() + 1, full.end());
    recycled.push_back(1000);
    EXPECT_EQ(activeKinds(*battle), recycled);
    battle->cleanup();
    EXPECT_EQ(battle->getFirstShot(), nullptr);
    EXPECT_TRUE(battle->addShot(makeShot(1, {}), false));
}

TEST(Battle, aShotOfOneFrameIsSeenInItsFrameAndTheNextAndGoneAfter) {
    auto battle = std::make_unique<sBattle>();
    battle->addShot(makeShot(2, {}), false);
    // Kind 0 matches a shot of any kind, so this asks whether there is a shot at all.
    EXPECT_NE(battle->findNearestShot(0, {}, true, nullptr, true), nullptr);
    battle->move();
    EXPECT_NE(battle->findNearestShot(0, {}, true, nullptr, true), nullptr);
    battle->move();
    EXPECT_EQ(battle->findNearestShot(0, {}, true, nullptr, true), nullptr);
}

TEST(Battle, theNearestShotPassesTheKindAndOwnerFilters) {
    auto battle = std::make_unique<sBattle>();
    cUnit self;
    cUnit other;
    battle->addShot(makeShot(3, {1.0f, 0.0f, 0.0f}, &other), false);
    battle->addShot(makeShot(1, {2.0f, 0.0f, 0.0f}, &self), false);
    battle->addShot(makeShot(2, {3.0f, 0.0f, 0.0f}, &other), false);
    // It lies as far from the origin as the one at x = 3, and the row for kind 2 expects 3, so the
    // shot added first wins a tie.
    battle->addShot(makeShot(2, {-3.0f, 0.0f, 0.0f}, &other), false);  // ties with the one before
    // With sameKind false the kind is excluded: kind 3 skips the shot at x = 1 and finds the one
    // at x = 2, or the one at x = 3 when own shots are left out too.
    struct Case {
        s32 kind;
        bool sameKind;
        bool includeOwn;
        f32 expectedX;  // 0: none
    };
    const Case cases[] = {
        {0, true, true, 1.0f},  {3, false, true, 2.0f}, {3, false, false, 3.0f}, {1, true, true, 2.0f},
        {1, true, false, 0.0f}, {2, true, true, 3.0f},  {4, true, true, 0.0f},   {0, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " same " << c.sameKind << " own " << c.includeOwn);
        const sBattle::Shot* shot = battle->findNearestShot(c.kind, {}, c.includeOwn, &self, c.sameKind);
        EXPECT_EQ(shot ? shot->mPosition.x : 0.0f, c.expectedX);
    }
}

TEST(Battle, obstacleListsKeepTheNearestAndAreReadOneFrameLater) {
    LocalPlayer player;
    auto battle = std::make_unique<sBattle>();
    std::vector<std::unique_ptr<uCharacter>> units;
    // With the player at the origin, the distances run from 10 to 136.
    for (u32 i = 0; i < 127; ++i) {
        units.push_back(makeHuman({f32(10 + i), 0.0f, 0.0f}));
        battle->registerObstacle(units.back().get());
    }
    const u32 side = battle->mObjMaskListSetSide;
    EXPECT_EQ(battle->getObstacleNum(side), 127u);
    // The 128th fills the empty last entry.
    units.push_back(makeHuman({500.0f, 0.0f, 0.0f}));
    battle->registerObstacle(units.back().get());
    EXPECT_EQ(battle->getObstacle(side, 127).mpUnit, units.back().get());
    // The 129th replaces the farthest entry only when that one is farther.
    units.push_back(makeHuman({600.0f, 0.0f, 0.0f}));
    battle->registerObstacle(units.back().get());
    EXPECT_EQ(battle->getObstacle(side, 127).mpUnit, units[127].get());
    units.push_back(makeHuman({5.0f, 0.0f, 0.0f}));
    battle->registerObstacle(units.back().get());
    EXPECT_EQ(battle->getObstacle(side, 127).mpUnit, units.back().get());
    EXPECT_EQ(battle->getObstacle(side, 127).mDistance, 5.0f);
    // The number still reads 127 although entry 127 is filled, so the last entry is not part of
    // the count.
    EXPECT_EQ(battle->getObstacleNum(side), 127u);

    // Not candidates: players, other groups, flagged units, units no longer alive.
    auto player1 = makeHuman({});
    player1->mControlStatus = 1;
    auto creature = makeHuman({});
    creature->mGroup = 3;
    auto flagged = makeHuman({});
    flagged->mUCharFlag1 = uCharacter::Flag1NoObstacle;
    auto gone = makeHuman({});
    gone->setState(cUnit::StateKillRequested);
    auto object = makeHuman({});
    object->mGroup = 0;
    // For this group and type the id decides: 88 is taken and 85 is not.
    object->mType = 0x86;
    object->mId = 88;
    EXPECT_FALSE(sBattle::isObstacleCandidate(player1.get()));
    EXPECT_FALSE(sBattle::isObstacleCandidate(creature.get()));
    EXPECT_TRUE(sBattle::isObstacleCandidate(object.get()));
    object->mId = 85;
    EXPECT_FALSE(sBattle::isObstacleCandidate(object.get()));
    // Registration moves on to the other, empty list, while the list filled above stays readable
    // under its old side.
    battle->preStep();
    for (uCharacter* unit : {player1.get(), creature.get(), flagged.get(), gone.get()})
        battle->registerObstacle(unit);
    EXPECT_EQ(battle->getObstacleNum(battle->mObjMaskListSetSide), 0u);
    EXPECT_EQ(battle->getObstacleNum(side), 127u);
}

TEST(Battle, segmentsThroughCapsuleOrBoxNodesAreBlockedFromTheNextFrameOn) {
    auto battle = std::make_unique<sBattle>();
    sVelderCollision collision;
    auto wall = makeHuman({10.0f, 1.0f, 0.0f});
    auto& skipped = addShape<ZeGeomSphere>(*wall, 0);  // a node of another kind never blocks
    // The type is changed after the node is made, so the node no longer counts as a capsule or a
    // box.
    skipped.mType = kZeGeomCylinder;
    skipped.mSphere = {30.0f, 0.0f, 0.0f, 5.0f};
    addShape<ZeGeomCapsule>(*wall, 1).mCapsule = ZeCapsule({10.0f, 0.0f, 0.0f}, {10.0f, 2.0f, 0.0f}, 0.5f);
    auto crate = makeHuman({20.0f, 0.0f, 5.0f});
    addShape<ZeGeomAABB>(*crate, 2).mAABB = ZeAabb({19.0f, -1.0f, 4.0f}, {21.0f, 1.0f, 6.0f});
    battle->registerObstacle(wall.get());
    battle->registerObstacle(crate.get());
    const ZeVector3 from(0.0f, 1.0f, 0.0f);
    // The shapes are registered but not yet in the list that is read, so nothing blocks.
    EXPECT_FALSE(battle->isSegmentBlocked(from, {20.0f, 1.0f, 0.0f}));
    battle->preStep();
    struct Case {
        const char* name;
        ZeVector3 to;
        bool blocked;
    };
    // The line to (40, -1, 10) is at (20, 0, 5) half way, the centre of the box. At x = 10 it is
    // 2.5 to the side of the capsule, whose radius is 0.5, so the box alone blocks it.
    const Case cases[] = {
        {"through the capsule", {20.0f, 1.0f, 0.0f}, true},
        {"beside the capsule", {20.0f, 1.0f, 3.0f}, false},
        {"through the box", {40.0f, -1.0f, 10.0f}, true},
        {"beside the box", {40.0f, 1.0f, -10.0f}, false},
        {"the capsule behind a near target", {6.0f, 1.0f, 0.0f}, false},
        {"through the other kind", {40.0f, 0.0f, 0.0f}, true},  // blocked by the capsule on the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(battle->isSegmentBlocked(from, c.to), c.blocked);
    }
    // The 0.7 rule: a character standing well behind the target is skipped even where its shape lies
    // across the segment.
    wall->setPos({20.0f, 1.0f, 0.0f});
    EXPECT_FALSE(battle->isSegmentBlocked(from, {12.0f, 1.0f, 0.0f}));
    // No preStep() is needed in between: the character's position is read when the question is
    // asked.
    wall->setPos({10.0f, 1.0f, 0.0f});
    EXPECT_TRUE(battle->isSegmentBlocked(from, {12.0f, 1.0f, 0.0f}));
}

TEST(Battle, onlineNothingRegistersAndNoSegmentIsBlocked) {
    auto battle = std::make_unique<sBattle>();
    sVelderNetwork network;
    sVelderCollision collision;
    auto wall = makeHuman({5.0f, 0.0f, 0.0f});
    addShape<ZeGeomSphere>(*wall, 0).mSphere = {5.0f, 0.0f, 0.0f, 1.0f};
    battle->registerObstacle(wall.get());
    battle->preStep();
    // Checked offline first, so the change below can come from nothing but the online flag.
    EXPECT_TRUE(battle->isSegmentBlocked({}, {10.0f, 0.0f, 0.0f}));
    network.mNetFlags = sNetwork::NetFlagOnline;
    // The wall is still in the list being read; online, the query does not use it.
    EXPECT_FALSE(battle->isSegmentBlocked({}, {10.0f, 0.0f, 0.0f}));
    battle->registerObstacle(wall.get());
    EXPECT_EQ(battle->getObstacleNum(battle->mObjMaskListSetSide), 0u);
}

TEST(Battle, twelveLiveCreaturesOfTheCountedTypesStopTheSpawns) {
    auto* units = new sUnit;
    auto battle = std::make_unique<sBattle>();
    auto addCreature = [&](u8 group, u8 type, u32 line) {
        auto* unit = new uCharacter;
        unit->mGroup = group;
        unit->mType = type;
        units->addUnit(line, unit);
        return unit;
    };
    // Even indices make type 0x14 and odd ones 0x24: 6 and 5, together 11.
    for (u32 i = 0; i < 11; ++i)
        addCreature(3, i % 2 ? 0x24 : 0x14, sBattle::kCharacterLine);
    // This one and the next three each miss one condition: the type, the group, the unit line, and
    // being alive. The count must stay at 11.
    addCreature(3, 0x25, sBattle::kCharacterLine);
    addCreature(2, 0x24, sBattle::kCharacterLine);
    addCreature(3, 0x24, 13);
    uCharacter* dying = addCreature(3, 0x24, sBattle::kCharacterLine);
    dying->setState(cUnit::StateKillRequested);
    battle->move();
    EXPECT_EQ(battle->mGh14Cnt, 11u);
    EXPECT_TRUE(battle->canSpawnGh14());
    // The twelfth reaches the limit, but it counts from the next move() on.
    addCreature(3, 0x24, sBattle::kCharacterLine);
    battle->move();
    EXPECT_EQ(battle->mGh14Cnt, 12u);
    EXPECT_FALSE(battle->canSpawnGh14());
    // The count is cleared here and built again by move(), so it is meaningful between the two.
    battle->preStep();
    EXPECT_EQ(battle->mGh14Cnt, 0u);
    delete units;
}
