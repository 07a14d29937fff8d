/*
 * Checks how characters perceive one another: range and territory tests, sight from the eye,
 * searches for the nearest unit of a kind, noise alerts, fear, and what reaches the local player's
 * radar. The tests place units on the world's lines, give them parameter blocks held in local
 * variables, and compare the answers with distances chosen around a limit. Searches over random
 * crowds are also checked against a plain walk of the line, and radar results are read back from a
 * cockpit that keeps its marks. Blocks and cockpits are lent by raw pointer, so the tests clear
 * those pointers, or delete the units, before the lent objects go out of scope.
 */
#include "CharacterWorldSupport.h"
#include "GameAreaSupport.h"
#include "GameShared.h"
#include "ZeRandom.h"
#include "rSprLayout.h"
#include "sBattle.h"
#include "sHavok.h"
#include "sNetRuleMediator.h"
#include "sUnit.h"
#include "uIdCockpit00.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

/// The local player's cockpit over a layout made in memory, so that it keeps the radar reports.
class MarkCockpit : public uIdCockpit00 {
public:
    // Puts a one-item layout into mpResource before buildItems and onFirstFrame run, so no layout
    // resource has to be loaded from outside the test.
    explicit MarkCockpit(cPlayer* player) : uIdCockpit00(player) {
        auto* layout = new rSprLayoutXml;
        layout->resizeItems(1);
        layout->getItem(0)->mSprStr = ZeText("enemy_mark");
        mpResource = layout;
        buildItems();
        onFirstFrame();
    }
    // Frees the layout allocated in the constructor. The base destructor runs after this body, so
    // the pointer is nulled to keep it from meeting a freed layout.
    ~MarkCockpit() override {
        delete mpResource;
        mpResource = nullptr;
    }
    // Only the count of the current block goes back to zero; the entries keep their old contents.
    // Read mark() only after markNum() has reported at least one.
    void clearMarks() { mMarkNum[mMarkBlock] = 0; }
    s16 markNum() const { return mMarkNum[mMarkBlock]; }
    const Mark& mark() const { return mMark[mMarkBlock][0]; }
};

/// The answer of a search for `kind` and `control` (any for 0xFF) by a walk of the whole line: the nearest
/// active one in play, the first of equal distances.
uCharacter* nearestOnTheWholeLine(const uCharacter* seer, const ZeClassInfo* kind, u8 control, f32& out) {
    // FLT_MAX lets the first candidate win whatever its distance, and it is also what the searches
    // report when they find nothing, so both results can be compared directly.
    out = FLT_MAX;
    uCharacter* best = nullptr;
    for (cUnit* unit = sUnit::spInstance->getLine(sBattle::kCharacterLine).getTop(); unit;
         unit = unit->getNext()) {
        auto* other = static_cast<uCharacter*>(unit);
        // The kind test comes first and short-circuits, so the uCharacter members are read only
        // from units of the wanted kind. The last condition asks for all bits of kDrawn, so a unit
        // with just some of them set is skipped too.
        if (!ZeClassInfo::isKindOf(unit, kind) || other == seer ||
            (control != 0xFF && other->mControlStatus != control) || other->mDemoMode ||
            other->isDeadState() || other->getState() != cUnit::StateAlive ||
            (other->getAttr() & uCharacter::kDrawn) != uCharacter::kDrawn)
            continue;
        const f32 distance = length(other->getPos() - seer->getPos());
        // The strict comparison keeps the earlier unit on a tie; with <= the last of equal
        // distances would win and the tied crowds below would disagree with the searches.
        if (distance < out) {
            out = distance;
            best = other;
        }
    }
    return best;
}

}  // namespace

// Asks the same human first without a parameter block, where the range, territory and sight
// queries answer false and the scalers return their input, and then with a block whose ranges
// include -1 for no limit.
TEST_F(CharacterFamilyTest, theBlocksQueriesWithoutABlockAndWithUnlimitedValues) {
    TestHuman* human = place<TestHuman>(sBattle::kCharacterLine, {});
    // The human stands at the origin, so its target is 1,000,000 away: beyond a range of 100,
    // within one of 2,000,000, and accepted by a range of -1.
    human->mTargetPos = ZeVector3(0.0f, 0.0f, 1e6f);
    EXPECT_FALSE(human->isTargetInNearRange());
    EXPECT_FALSE(human->isInTerritory());
    EXPECT_EQ(human->getTerritory(), 0);
    EXPECT_EQ(human->getDieEnergyValue(), 0.0f);
    EXPECT_EQ(human->scaleByCoreDamageRatio(77), 77) << "the value itself";
    EXPECT_EQ(human->scaleByCoreShrinkRatio(7), 7);
    human->setTerritory(5);  // nothing to write into
    EXPECT_FALSE(human->seesPoint({}, false, false));
    EXPECT_FALSE(human->detectsTarget());

    cCharParam block;
    human->mpCharParam = &block;
    block.mAttackRangeNear = -1;
    block.mAttackRangeMiddle = 100;
    block.mAttackRangeFar = 2000000;
    block.mDieEnergyValue = 250;
    block.mCoreDamageRatio = 150;
    human->setTerritory(-1);
    EXPECT_TRUE(human->isTargetInNearRange());
    EXPECT_FALSE(human->isTargetInMiddleRange());
    EXPECT_TRUE(human->isTargetInFarRange());
    EXPECT_TRUE(human->isTargetInTerritory()) << "a negative territory is always inside";
    EXPECT_TRUE(human->isPosInTerritory(ZeVector3(-1e7f, 0.0f, 0.0f)));
    // The territory is measured from mInitPos, not from where the human stands. Around x = 1000
    // with radius 100, x = 1099 is 99 away and inside, while the human, still at the origin, is
    // 1000 away and outside.
    human->setTerritory(100);
    human->mInitPos = ZeVector3(1000.0f, 0.0f, 0.0f);
    EXPECT_TRUE(human->isPosInTerritory(ZeVector3(1099.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(human->isInTerritory());
    // Now 60 from the centre: inside the territory of 100 but already outside its inner part,
    // which therefore reaches no further than 60 here.
    human->setPos(ZeVector3(1060.0f, 0.0f, 0.0f));
    EXPECT_TRUE(human->isInTerritory());
    EXPECT_FALSE(human->isInInnerTerritory());
    EXPECT_EQ(human->getDieEnergyValue(), 250.0f);
    // The ratio is a percentage and the result is cut, not rounded: 77 * 150 / 100 = 115.5 gives
    // 115.
    EXPECT_EQ(human->scaleByCoreDamageRatio(77), 115);
    // The block is a local of this test, so the human must let go of it before the test body ends.
    human->mpCharParam = nullptr;
}

// Keeps one seer and one target 800 ahead, and changes one thing at a time: a box beside the line,
// a box on it, the sight mode, death, then the two flags that switch sight off.
TEST_F(CharacterFamilyTest, sightFromTheEyeThroughAndPastABoxWithTheSightModeAndSmoke) {
    sHavok& havok = *sHavok::spInstance;
    cCharParam block;
    setSenses(block);
    TestHuman* seer =
        place<TestHuman>(sBattle::kCharacterLine, {0.0f, 100.0f, 0.0f}, 0, uCharacter::ControlNpc);
    seer->mpCharParam = &block;
    TestHuman* target = place<TestHuman>(sBattle::kCharacterLine, {0.0f, 100.0f, 800.0f});
    EXPECT_TRUE(seer->canSee(target, false, false));
    EXPECT_FALSE(seer->canSee(nullptr, false, false));

    // This box is centred 300 to the side of the line along x = 0, so it must not block. It shows
    // that the failure after the second box comes from that box's place and not from a body merely
    // being present.
    ASSERT_NE(havok.createBoxBody(1, {50.0f, 50.0f, 50.0f}, 1.0f, {300.0f, 100.0f, 400.0f}, 2, 0, 0, 0.5f, 0),
              nullptr);
    EXPECT_TRUE(seer->canSee(target, false, false)) << "a box beside the line";
    ASSERT_NE(havok.createBoxBody(2, {50.0f, 50.0f, 50.0f}, 1.0f, {0.0f, 100.0f, 400.0f}, 2, 0, 0, 0.5f, 0),
              nullptr);
    EXPECT_FALSE(seer->canSee(target, false, false)) << "a box across the line";
    EXPECT_TRUE(seer->canSee(target, true, false)) << "the sight mode skips the line of sight";

    // Dead: false whatever the line.
    target->mUCharFlag0 |= uCharacter::Flag0LifeOut;
    // The same call was true just above, so the false can only come from the life-out flag. The
    // flag is cleared afterwards because the target is used again below.
    EXPECT_FALSE(seer->canSee(target, true, false));
    target->mUCharFlag0 &= ~uCharacter::Flag0LifeOut;

    // Smoke and an explosion skip sight: only the detection range is left.
    TestHuman* near = place<TestHuman>(sBattle::kCharacterLine, {0.0f, 100.0f, 250.0f});
    // Each flag is set and cleared within its own round, so neither can hide a failure of the
    // other. The target at 800 is lost even in sight mode, while the unit at 250 is still within
    // detection.
    for (u32 flag : {u32(uCharacter::Flag0Smoke), u32(uCharacter::Flag0Explosion)}) {
        SCOPED_TRACE(flag);
        seer->mUCharFlag0 |= flag;
        EXPECT_FALSE(seer->canSee(target, true, false));
        EXPECT_TRUE(seer->canSee(near, false, false)) << "detected, behind the box or not";
        seer->mUCharFlag0 &= ~flag;
    }

    // The view test looks at the point raised by 150: in range only when raised.
    const ZeVector3 low(300.0f, -50.0f, 950.0f);
    EXPECT_TRUE(seer->seesPos(low, false, false));
    EXPECT_FALSE(seer->seesPoint(low, false, false));
    // seesTarget agrees with seesPos, so it uses the raised point as well. Detection reaches much
    // less far: this target fails it, and the one 299 ahead passes.
    seer->mTargetPos = low;
    EXPECT_TRUE(seer->seesTarget(false));
    EXPECT_FALSE(seer->detectsTarget());
    seer->mTargetPos = ZeVector3(0.0f, 100.0f, 299.0f);
    EXPECT_TRUE(seer->detectsTarget());

    // The eye joint moved by its offset, or the position without joints.
    ZeVector3 eye;
    seer->getEyePos(eye);
    EXPECT_TRUE(nearVec(eye, seer->getPos(), 0.0f));
    seer->mpCharParam = nullptr;
}

// Each search has to pick its own kind and control out of one mixed crowd. The units that must be
// ignored stand nearest, at 50 to 80, so a missing filter shows up as a wrong answer.
TEST_F(CharacterFamilyTest, eachSearchTakesItsKindFromAMixedLineWithAndWithoutSight) {
    cCharParam block;
    setSenses(block);
    // Set after setSenses so that this value stands. With 260 the mech at 250 can be seen, but the
    // enemy human at 300 and the creature at 350 cannot.
    block.mViewRange = 260;
    TestHuman* seer = place<TestHuman>(kPlayerLine, {}, 0, uCharacter::ControlPlayer);
    seer->mpCharParam = &block;
    // Placed before the nearer player at 120, so a search that returned the first match would give
    // this one and fail.
    place<TestHuman>(kPlayerLine, {0.0f, 0.0f, 400.0f}, 0, uCharacter::ControlPlayer);
    TestHuman* otherPlayer =
        place<TestHuman>(kPlayerLine, {0.0f, 0.0f, 120.0f}, 0, uCharacter::ControlPlayer);

    TestHuman* demo =
        place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, 50.0f}, 0, uCharacter::ControlEnemy);
    demo->mDemoMode = true;
    TestHuman* hidden =
        place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, 60.0f}, 0, uCharacter::ControlEnemy);
    hidden->setDrawEnable(false);
    TestHuman* dead =
        place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, 70.0f}, 0, uCharacter::ControlEnemy);
    dead->mRno1 = uCharacter::ModeDie;
    TestHuman* npc =
        place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, 150.0f}, 0, uCharacter::ControlNpc);
    TestHuman* enemy =
        place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, 300.0f}, 0, uCharacter::ControlEnemy);
    TestMech* mech =
        place<TestMech>(sBattle::kCharacterLine, {0.0f, 0.0f, 250.0f}, 0, uCharacter::ControlEnemy);
    TestMech* npcMech =
        place<TestMech>(sBattle::kCharacterLine, {0.0f, 0.0f, 90.0f}, 0, uCharacter::ControlNpc);
    TestCreature* creature =
        place<TestCreature>(sBattle::kCharacterLine, {0.0f, 0.0f, 350.0f}, 0, uCharacter::ControlEnemy);
    // A creature in demo mode at 80, nearer than the one at 350 that findNearestGharl must return.
    TestCreature* demoCreature = place<TestCreature>(sBattle::kCharacterLine, {0.0f, 0.0f, 80.0f});
    demoCreature->mDemoMode = true;

    using Search = uCharacter* (*)(const uCharacter*, f32&, bool, bool);
    // The NPC mech at 90 is nearer than any expected answer but its own, so findNearestChar,
    // findNearestHuman and findNearestRigant all have to pass over it.
    const struct {
        const char* mpName;
        Search mSearch;
        uCharacter* mpFound;
        uCharacter* mpSeen;  // with the sight flag: within 260
    } cases[] = {
        {"findNearestChar", &uCharacter::findNearestChar, otherPlayer, otherPlayer},
        {"findNearestChar2", &uCharacter::findNearestChar2, npcMech, npcMech},
        {"findNearestHuman", &uCharacter::findNearestHuman, enemy, nullptr},
        {"findNearestRigant", &uCharacter::findNearestRigant, mech, mech},
        {"findNearestGharl", &uCharacter::findNearestGharl, creature, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        f32 distance = 0.0f;
        EXPECT_EQ(c.mSearch(seer, distance, false, false), c.mpFound);
        // The seer stands at the origin, so the length of the found unit's position is its
        // distance.
        EXPECT_EQ(distance, length(c.mpFound->getPos()));
        EXPECT_EQ(c.mSearch(seer, distance, true, false), c.mpSeen);
        // A search that finds nothing still writes its output: distance becomes FLT_MAX and does
        // not keep the value of the call before.
        EXPECT_EQ(distance, c.mpSeen ? length(c.mpSeen->getPos()) : FLT_MAX);
    }
    // Two humans at the same distance: the first on the line is kept.
    TestHuman* twin =
        place<TestHuman>(sBattle::kCharacterLine, {300.0f, 0.0f, 0.0f}, 0, uCharacter::ControlEnemy);
    f32 distance = 0.0f;
    EXPECT_EQ(uCharacter::findNearestHuman(seer, distance, false, false), enemy);
    // With the first of the tied pair no longer an enemy, the twin is returned, which proves that
    // it was a valid candidate all along and lost only by its place on the line.
    enemy->mControlStatus = uCharacter::ControlNpc;
    EXPECT_EQ(uCharacter::findNearestHuman(seer, distance, false, false), twin);
    // A null caller is accepted: the answer is null and the distance FLT_MAX, as when nothing is
    // found.
    EXPECT_EQ(uCharacter::findNearestHuman(nullptr, distance, false, false), nullptr);
    EXPECT_EQ(distance, FLT_MAX);
    seer->mpCharParam = nullptr;

    // A caller of the searched kind is never its own answer.
    enemy->mControlStatus = uCharacter::ControlEnemy;
    // The callers stand at their own positions, so the nearest differs from the first table. From
    // the enemy at (0, 0, 300) the twin at (300, 0, 0) is about 424 away and is the only other
    // active enemy human. The mech and the creature have no other match, since the NPC mech has
    // the wrong control and the second creature is in demo mode.
    const struct {
        const char* mpName;
        Search mSearch;
        uCharacter* mpCaller;
        uCharacter* mpFound;
    } selfCases[] = {
        {"findNearestChar", &uCharacter::findNearestChar, otherPlayer, seer},
        {"findNearestChar2", &uCharacter::findNearestChar2, npcMech, npc},
        {"findNearestHuman", &uCharacter::findNearestHuman, enemy, twin},
        {"findNearestRigant", &uCharacter::findNearestRigant, mech, nullptr},
        {"findNearestGharl", &uCharacter::findNearestGharl, creature, nullptr},
    };
    for (const auto& c : selfCases) {
        SCOPED_TRACE(c.mpName);
        EXPECT_EQ(c.mSearch(c.mpCaller, distance, false, false), c.mpFound);
    }
}

TEST_F(CharacterFamilyTest, aSearchWithSightFindsTheNearestSeenOfRandomCrowds) {
    // The answer with sight, checked against the searches without it: the nearest that is not seen is
    // hidden or taken off the line and the search asked again, until the nearest is seen or none is left.
    // Each answer without sight is checked against a walk of the whole line.
    using Search = uCharacter* (*)(const uCharacter*, f32&, bool, bool);
    // Each row repeats in mKind and mControl what its search filters by, so that
    // nearestOnTheWholeLine can apply the same filter. 0xFF means that findNearestGharl takes
    // creatures of any control.
    const struct {
        const char* mpName;
        Search mSearch;
        const ZeClassInfo* mpKind;
        u8 mControl;
    } searches[] = {
        {"findNearestChar2", &uCharacter::findNearestChar2, &uCharacter::sClassRecord,
         uCharacter::ControlNpc},
        {"findNearestHuman", &uCharacter::findNearestHuman, &uHuman::sClassRecord, uCharacter::ControlEnemy},
        {"findNearestRigant", &uCharacter::findNearestRigant, &uRigant::sClassRecord,
         uCharacter::ControlEnemy},
        {"findNearestGharl", &uCharacter::findNearestGharl, &uGharl::sClassRecord, 0xFF},
    };
    const struct {
        const char* mpName;
        u32 mCount;
        f32 mSpread;
        bool mIsSeerOutside;  // the seers stand off the crowd's edge, facing away from it, each with four
                              // characters far ahead, beyond more than 16 of the crowd
    } crowds[] = {
        {"a small crowd", 30, 800.0f, false},
        {"a large crowd", 300, 4000.0f, false},
        {"a crowd behind the seers", 300, 2000.0f, true},
        {"a crowd on a few spots", 120, 0.0f, false},  // every distance ties with others
    };
    cCharParam block;
    setSenses(block);
    for (const auto& crowd : crowds) {
        SCOPED_TRACE(crowd.mpName);
        // Seeded with the crowd's size, so a failing crowd can be produced again.
        ZeRandom random(crowd.mCount);
        auto spread = [&] {
            // Without a spread the coordinates are 0, 150 or 300. With y scaled by 0.05 that
            // leaves at most 27 spots for 120 units, so ties are certain and the order on the line
            // decides.
            return crowd.mSpread > 0.0f ? (random.nextFloat() - 0.5f) * crowd.mSpread
                                        : f32(random.next() % 3) * 150.0f;
        };
        std::vector<uCharacter*> crowdUnits;
        for (u32 i = 0; i < crowd.mCount; ++i) {
            const ZeVector3 at(spread(), spread() * 0.05f, spread());
            // The control repeats every 5 units and the kind every 3, so each kind appears with
            // both controls within every 15 units.
            const u8 control = i % 5 == 0 ? uCharacter::ControlNpc : uCharacter::ControlEnemy;
            uCharacter* unit =
                i % 3 == 0
                    ? static_cast<uCharacter*>(place<TestMech>(sBattle::kCharacterLine, at, 0, control))
                : i % 3 == 1
                    ? static_cast<uCharacter*>(place<TestCreature>(sBattle::kCharacterLine, at, 0, control))
                    : static_cast<uCharacter*>(place<TestHuman>(sBattle::kCharacterLine, at, 0, control));
            // Units 3, 20, 37 and so on are in demo mode and have to be passed over by the
            // searches and the walk alike.
            unit->mDemoMode = i % 17 == 3;
            crowdUnits.push_back(unit);
        }
        std::vector<uCharacter*> seers;
        for (u32 i = 0; i < 6; ++i) {
            // 1.047 is close to a sixth of a turn, which sets the six seers evenly around the
            // middle.
            const f32 angle = f32(i) * 1.047f;
            // For the outside crowd this is 2000 * 0.75 = 1500. The crowd reaches 1000 along x and
            // z, about 1414 at its corners, so a seer stands outside it at every angle.
            const f32 off = crowd.mIsSeerOutside ? crowd.mSpread * 0.75f : spread() * 0.5f;
            const ZeVector3 out(std::cos(angle), 0.0f, std::sin(angle));
            TestHuman* seer = place<TestHuman>(sBattle::kCharacterLine, out * off, 0,
                                               i % 2 ? uCharacter::ControlEnemy : uCharacter::ControlNpc);
            if (crowd.mIsSeerOutside) {
                // 950 beyond the seer on the side away from the crowd. The four units on this spot
                // give each of the four searches something of its own kind and control to find
                // there.
                const ZeVector3 ahead = out * (off + 950.0f);
                crowdUnits.push_back(
                    place<TestHuman>(sBattle::kCharacterLine, ahead, 0, uCharacter::ControlEnemy));
                crowdUnits.push_back(
                    place<TestHuman>(sBattle::kCharacterLine, ahead, 0, uCharacter::ControlNpc));
                crowdUnits.push_back(
                    place<TestMech>(sBattle::kCharacterLine, ahead, 0, uCharacter::ControlEnemy));
                crowdUnits.push_back(
                    place<TestCreature>(sBattle::kCharacterLine, ahead, 0, uCharacter::ControlEnemy));
            }
            seer->mpCharParam = &block;
            // Facing its own direction from the middle, or any way.
            seer->setAngleY(crowd.mIsSeerOutside ? 1.5708f - angle : random.nextFloat() * 6.2832f);
            // The angle changed after the seer was placed, so its matrices are rebuilt here, local
            // before world, ahead of the first search.
            seer->updateLocalMatrix();
            seer->updateWorldMatrix();
            seers.push_back(seer);
        }
        u32 unseen = 0;
        for (const auto& search : searches) {
            SCOPED_TRACE(search.mpName);
            for (uCharacter* seer : seers) {
                f32 seenDistance = 0.0f;
                // This must run before the loop below, which hides units and takes them off the
                // line; afterwards the search would be asked about a different crowd.
                uCharacter* seen = search.mSearch(seer, seenDistance, true, false);
                std::vector<uCharacter*> hidden;
                uCharacter* expected = nullptr;
                f32 expectedDistance = FLT_MAX;
                // Ends because each round either stops or makes one more unit ineligible. If the
                // two nearest are unseen and the third is seen, hidden ends with two entries and
                // the third is the expected answer.
                for (;;) {
                    f32 distance = 0.0f;
                    uCharacter* nearest = search.mSearch(seer, distance, false, false);
                    f32 wholeLineDistance = 0.0f;
                    // Compared in every round, so the search without sight is also tested on lines
                    // with units missing and units not drawn, not just on the full crowd.
                    EXPECT_EQ(nearest,
                              nearestOnTheWholeLine(seer, search.mpKind, search.mControl, wholeLineDistance));
                    EXPECT_EQ(distance, wholeLineDistance);
                    if (!nearest)
                        break;
                    if (seer->canSee(nearest, false, false)) {
                        expected = nearest;
                        expectedDistance = distance;
                        break;
                    }
                    // Every other one leaves the line instead, and comes back at its end.
                    if (hidden.size() % 2)
                        sUnit::spInstance->removeUnit(nearest);
                    else
                        nearest->setDrawEnable(false);
                    hidden.push_back(nearest);
                }
                // Index k equals the size that hidden had when the unit was pushed, so an odd k
                // was removed and an even k undrawn. Units go back only after the expected answer
                // is known, because returning at the end of the line changes which of several tied
                // units comes first for the next search.
                for (u32 k = 0; k < hidden.size(); ++k) {
                    if (k % 2)
                        sUnit::spInstance->addUnit(sBattle::kCharacterLine, hidden[k]);
                    else
                        hidden[k]->setDrawEnable(true);
                }
                // Counted only when something was seen in the end. A seer that sees nothing hides
                // every candidate, and that number would satisfy the check for the outside crowd
                // without proving anything.
                if (expected)
                    unseen = std::max(unseen, u32(hidden.size()));
                EXPECT_EQ(seen, expected);
                EXPECT_EQ(seenDistance, expectedDistance);
            }
        }
        if (crowd.mIsSeerOutside) {
            // Without this check the seers might happen to see one of their nearest units, and the
            // case of passing over many unseen ones would go untested unnoticed.
            EXPECT_GT(unseen, 16u) << "one was seen beyond more than 16 that were not";
        }
        // Units are taken off the line before they are deleted, so the line keeps no pointer to a
        // freed unit and the next crowd starts without this one.
        for (uCharacter* unit : crowdUnits) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        for (uCharacter* unit : seers) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
    }
}

// Places objects on both sides of each limit. Only the player-controlled human gets an answer; the
// enemy at the same spot gets null from both searches.
TEST_F(CharacterFamilyTest, theObjectSearchesServePlayersWithinTheirRangeAndHeights) {
    TestHuman* player = place<TestHuman>(kPlayerLine, {}, 0, uCharacter::ControlPlayer);
    TestHuman* enemy = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    TestOm7100* far = place<TestOm7100>(uCharacter::kItemLine, {0.0f, 0.0f, 150.0f});
    // Only 30 away on the level but 100 up, so it is the height that rules it out; the usable one
    // at height 99 passes.
    TestOm7100* high = place<TestOm7100>(uCharacter::kItemLine, {30.0f, 100.0f, 0.0f});
    TestOm7100* refusing = place<TestOm7100>(uCharacter::kItemLine, {20.0f, 0.0f, 0.0f});
    refusing->mUsable = false;
    TestOm7100* usable = place<TestOm7100>(uCharacter::kItemLine, {0.0f, 99.0f, 60.0f});
    // The range is measured on the level: the usable object is 60 away that way but about 115.8 in
    // space, which would exceed 100.
    EXPECT_EQ(uCharacter::findNearestOm7100(player, 100.0f), usable);
    EXPECT_EQ(uCharacter::findNearestOm7100(enemy, 100.0f), nullptr);
    EXPECT_EQ(uCharacter::findNearestOm7100(player, 200.0f), far) << "the first found, not the nearest";
    (void)high;

    TestOm8320* below = place<TestOm8320>(kObjectLine, {0.0f, -20.0f, 10.0f});
    TestOm8320* above = place<TestOm8320>(kObjectLine, {0.0f, 250.0f, 10.0f});
    EXPECT_EQ(uCharacter::findNearestOm8320(player, 100.0f), nullptr) << "-20 and 250 are outside";
    // One unit higher than before, which is enough: -20 itself is excluded and -19 accepted.
    below->setPos({0.0f, -19.0f, 10.0f});
    EXPECT_EQ(uCharacter::findNearestOm8320(player, 100.0f), below);
    EXPECT_EQ(uCharacter::findNearestOm8320(player, 10.0f), nullptr);
    EXPECT_EQ(uCharacter::findNearestOm8320(enemy, 100.0f), nullptr);
    (void)above;
}

// One noise is sent to six listeners that differ in kind, target group, distance, state or
// control, and the alert is read from their timer, source and position.
TEST_F(CharacterFamilyTest, alertsReachTheMatchingGroupsThatHearTheNoise) {
    cCharParam senses[6];
    TestHuman* source = place<TestHuman>(kPlayerLine, {}, 0, uCharacter::ControlPlayer);
    const ZeVector3 noise(0.0f, 0.0f, 100.0f);
    struct Case {
        const char* mpName;
        uCharacter* mpUnit;
        bool mIsAlerted;
    };
    // Gives each unit its own block, since the units share no senses. The hearing range is written
    // after setSenses so that 300 is what counts.
    auto enemyAt = [&](uCharacter* unit, u32 index) {
        setSenses(senses[index]);
        senses[index].mHearingRange = 300;
        unit->mpCharParam = &senses[index];
        unit->mControlStatus = uCharacter::ControlEnemy;
        return unit;
    };
    TestCreature* beast = place<TestCreature>(sBattle::kCharacterLine, {0.0f, 0.0f, 300.0f});
    // Stands exactly where the alerted creature does, so only its target group can explain why it
    // stays quiet.
    TestCreature* six = place<TestCreature>(sBattle::kCharacterLine, {0.0f, 0.0f, 300.0f}, 0x31);
    TestHuman* soldier = place<TestHuman>(sBattle::kCharacterLine, {0.0f, 0.0f, 200.0f});
    // At z = 400 it is exactly 300 from the noise, equal to its hearing range, and is not alerted.
    // The others are 50 to 200 away.
    TestCreature* farBeast = place<TestCreature>(sBattle::kCharacterLine, {0.0f, 0.0f, 400.0f});
    TestCreature* exploding = place<TestCreature>(sBattle::kCharacterLine, {0.0f, 0.0f, 150.0f});
    exploding->mUCharFlag0 |= uCharacter::Flag0Explosion;
    TestCreature* npcBeast = place<TestCreature>(sBattle::kCharacterLine, {0.0f, 0.0f, 150.0f});
    const Case cases[] = {
        {"creature", enemyAt(beast, 0), true},
        {"target group 6", enemyAt(six, 1), false},
        {"a human, by a player", enemyAt(soldier, 2), true},
        {"beyond hearing", enemyAt(farBeast, 3), false},
        {"exploding", enemyAt(exploding, 4), false},
        {"not an enemy", npcBeast, false},
    };
    npcBeast->mpCharParam = &senses[5];
    setSenses(senses[5]);
    EXPECT_EQ(six->getTargetGroup(), 6);
    source->alertEnemies(noise, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        EXPECT_EQ(c.mpUnit->mHitInfoRemain, c.mIsAlerted ? 60.0f : 0.0f);
        EXPECT_EQ(c.mpUnit->mpHitInfoChar, c.mIsAlerted ? source : nullptr);
        EXPECT_TRUE(nearVec(c.mpUnit->mAlertPos, c.mIsAlerted ? noise : ZeVector3(), 0.0f));
    }
    // A second alert adds another 60 to the timer instead of restarting it.
    source->alertEnemies(noise, 0);
    EXPECT_EQ(beast->mHitInfoRemain, 120.0f) << "added";

    // An enemy human alerts no humans, and a stage object nobody.
    source->mControlStatus = uCharacter::ControlEnemy;
    source->alertEnemies(noise, 0);
    EXPECT_EQ(soldier->mHitInfoRemain, 120.0f);
    EXPECT_EQ(beast->mHitInfoRemain, 180.0f);
    source->mGroup = uCharacter::GroupObject;
    source->alertEnemies(noise, 0);
    EXPECT_EQ(beast->mHitInfoRemain, 180.0f);
    for (const Case& c : cases)
        c.mpUnit->mpCharParam = nullptr;
}

// Tries each level one unit inside and one outside its limit. With a hearing range of 1000, level
// 1 has the factor 0.3, so a noise at 299 is heard and one at 301 is not.
TEST_F(CharacterFamilyTest, theNoiseLevelScalesHowFarAnAlertIsHeard) {
    TestHuman* source = place<TestHuman>(kPlayerLine, {}, 0, uCharacter::ControlPlayer);
    cCharParam senses;
    setSenses(senses);
    senses.mDetectionRange = 0;  // an alert is heard, not detected
    senses.mHearingRange = 1000;
    // A human listener: no difficulty scaling.
    TestHuman* listener = place<TestHuman>(kCharLine, {}, 0, uCharacter::ControlEnemy);
    listener->mpCharParam = &senses;
    // The factors 1.0, 0.3, 0.5, 1.0, 2.0 and 3.0 of levels 0-5; a larger level counts as 5.
    const struct {
        u32 mLevel;
        f32 mHeardBelow;
    } cases[] = {{0, 1000.0f}, {1, 300.0f},  {2, 500.0f}, {3, 1000.0f},
                 {4, 2000.0f}, {5, 3000.0f}, {9, 3000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mLevel);
        for (const bool inside : {true, false}) {
            // Alerts add to the timer, so it has to start from zero for the value to show this
            // alert alone.
            listener->mHitInfoRemain = 0.0f;
            source->alertEnemies({0.0f, 0.0f, c.mHeardBelow + (inside ? -1.0f : 1.0f)}, c.mLevel);
            EXPECT_EQ(listener->mHitInfoRemain, inside ? 60.0f : 0.0f) << (inside ? "inside" : "outside");
        }
    }
    listener->mpCharParam = nullptr;
}

// The victim's fear value is added to the other enemies at each call, up to their own limit. After
// two calls with 30 the brave one holds 60 of 100, and the timid one would hold 60 but stops at
// 40.
TEST_F(CharacterFamilyTest, fearSpreadsToTheEnemiesUpToEachLimit) {
    cCharParam own, a, b;
    TestCreature* victim = place<TestCreature>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    victim->mpCharParam = &own;
    own.mFearValue = 30;
    TestCreature* brave = place<TestCreature>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    brave->mpCharParam = &a;
    a.mFearLimit = 100;
    TestCreature* timid = place<TestCreature>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    timid->mpCharParam = &b;
    b.mFearLimit = 40;
    // Has no parameter block and is not an enemy, so it must be passed over and stay without the
    // fear flag.
    TestCreature* npc = place<TestCreature>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlNpc);
    victim->spreadFear();
    victim->spreadFear();
    EXPECT_EQ(a.mFearValue, 60);
    EXPECT_EQ(b.mFearValue, 40) << "capped";
    EXPECT_TRUE(brave->mUCharFlag0 & uCharacter::Flag0Fear);
    EXPECT_FALSE(npc->mUCharFlag0 & uCharacter::Flag0Fear);
    for (uCharacter* unit :
         {static_cast<uCharacter*>(victim), static_cast<uCharacter*>(brave), static_cast<uCharacter*>(timid)})
        unit->mpCharParam = nullptr;
}

// Updates the ally type of one unit per row and compares it with the expected kind. For the mechs,
// creatures and humans here, the heavy form is one above the light one.
TEST_F(CharacterFamilyTest, radarKindsByControlGroupAndWeight) {
    TestFighter* local = makePlayer(0);
    local->mGroup = uCharacter::GroupHuman;
    local->updateAllyType();
    EXPECT_EQ(local->mAllyType, 0);
    cCharParam heavy;
    // 101 and 100 lie on the two sides of the weight limit, so a weight of exactly 100 still
    // counts as light.
    heavy.mWeight = 101;
    cCharParam light;
    light.mWeight = 100;
    // Some rows turn on the id rather than the group: creature 0x20 gets the kind of a heavy mech,
    // and creature 0x31 gets the same 12 as group 6. Weapons 63, 64 and 100 get 9, 8 and 13.
    const struct {
        u8 mGroup, mId, mControl;
        bool mIsHeavy;
        u8 mKind;
    } cases[] = {
        {1, 0, 1, false, 1},   {1, 0, 1, true, 2},     {2, 0, 1, false, 3},     {2, 0, 1, true, 4},
        {1, 0, 3, false, 1},   {1, 0, 3, true, 2},     {2, 0, 3, false, 3},     {3, 0x20, 3, true, 4},
        {3, 0, 3, false, 5},   {3, 0, 3, true, 6},     {3, 0x31, 3, false, 12}, {2, 0, 0, false, 7},
        {4, 63, 0, false, 9},  {4, 100, 0, false, 13}, {4, 64, 0, false, 8},    {6, 0, 0, false, 12},
        {4, 0, 3, false, 200},  // a target group the kinds do not know keeps its kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mGroup) << " " << int(c.mId) << " " << int(c.mControl));
        TestFighter* unit = running();
        unit->mGroup = c.mGroup;
        unit->mId = c.mId;
        unit->mControlStatus = c.mControl;
        unit->mpCharParam = c.mIsHeavy ? &heavy : &light;
        // A value that no known kind uses, so a unit left unchanged can be told from one that was
        // given a kind; the last row depends on it.
        unit->mAllyType = 200;
        unit->updateAllyType();
        EXPECT_EQ(unit->mAllyType, c.mKind);
        unit->mpCharParam = nullptr;
    }
}

// Runs updateCollision instead of calling updateRadarEntry directly, which shows that the pass
// itself reports to the radar and leaves it out in demo mode.
TEST_F(CharacterFamilyTest, thePostMovePassMarksTheRadarOutsideDemoModeOnly) {
    makePlayer(0);
    MarkCockpit cockpit(cPlayer::getLocal());
    cPlayer::getLocal()->mpCockpit = &cockpit;
    cInfoGame& game = mpMain->game();
    // The box stands on the enemy's spot so that the enemy is in range. It is a local, so it must
    // be removed from the game again before the test ends.
    TestFighter box;
    box.mIsDataBoxActive = 1;
    box.setPos({5.0f, 0.0f, 5.0f});
    game.addDataBox(&box);

    TestFighter* enemy = running({5.0f, 0.0f, 5.0f});
    enemy->mGroup = uCharacter::GroupCreature;
    enemy->mControlStatus = uCharacter::ControlEnemy;
    enemy->updateAllyType();
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo);
        enemy->mDemoMode = demo;
        // The first round leaves one mark behind, which would make the demo round fail if it were
        // not cleared.
        cockpit.clearMarks();
        enemy->updateCollision();
        EXPECT_EQ(cockpit.markNum(), demo ? 0 : 1);
    }
    game.removeDataBox(&box);
    cPlayer::getLocal()->mpCockpit = nullptr;
}

// Calls updateRadarEntry directly and sets the range flag by hand, so no data box is needed until
// the area rule is tested at the end.
TEST_F(CharacterFamilyTest, whatTheLocalCockpitReceivesFromTheRadarEntries) {
    TestFighter* local = makePlayer(0);
    MarkCockpit cockpit(cPlayer::getLocal());
    cPlayer::getLocal()->mpCockpit = &cockpit;
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;

    TestHuman* holder =
        place<TestHuman>(sBattle::kCharacterLine, {10.0f, 0.0f, 0.0f}, 0, uCharacter::ControlEnemy);
    // The shown rows expect the kind that updateAllyType gives, such as 5 for a light creature and
    // 3 for a light mech. mExtra is the mark's number: only the box object passes on the 7 that
    // every unit holds in mUserWork[1].
    const struct Case {
        const char* mpName;
        u8 mGroup, mId, mType, mControl;
        bool mIsNear;  // near a friendly box
        u32 mStatus, mMoment;
        s32 mRule;
        bool mIsShown;
        u8 mKind;
        u32 mExtra;
    } cases[] = {
        {"an enemy near a box", 3, 0, 0, 3, true, 0, 0, 1, true, 5, 0},
        {"an enemy far from boxes", 3, 0, 0, 3, false, 0, 0, 1, false, 0, 0},
        {"an enemy dying", 3, 0, 0, 3, true, 0, 0, 1, false, 0, 0},
        {"the radar hidden this frame", 3, 0, 0, 3, true, 0, uCharacter::MomentRadarHide, 1, false, 0, 0},
        {"a human aboard", 1, 0, 0, 3, true, uCharacter::StatusAboard, 0, 1, false, 0, 0},
        {"a creature of model 48", 3, 48, 0, 3, true, 0, 0, 1, false, 0, 0},
        {"a creature of model 49", 3, 49, 0, 3, true, 0, 0, 1, false, 0, 0},
        {"a mech in mode 1", 2, 0, 0, 3, true, 0, uCharacter::MomentMode1, 1, true, 3, 0},
        {"a weapon of model 12", 4, 12, 0, 0, true, 0, 0, 1, false, 0, 0},
        {"a box object", 6, 0x71, 5, 0, true, 0, 0, 1, true, 10, 7},
        {"an object 0x71 of type 2", 6, 0x71, 2, 0, true, 0, 0, 1, false, 0, 0},
        {"the mark object", 6, 0x83, 17, 0, true, 0, 0, 1, true, 11, 0},
        {"an uncontrolled mech", 2, 0, 0, 0, true, 0, 0, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        TestFighter* unit = running({5.0f, 0.0f, 5.0f});
        unit->mGroup = c.mGroup;
        unit->mId = c.mId;
        unit->mType = c.mType;
        unit->mControlStatus = c.mControl;
        unit->mStatus |= c.mStatus;
        unit->mMomentFlag = c.mMoment;
        unit->mUserWork[1] = 7;
        // The dying case is recognised by its place in the table, index 2. A row inserted above it
        // would move the death to another case.
        if (c.mpName == cases[2].mpName)
            unit->mRno1 = uCharacter::ModeDie;
        rules.mSessionRule.gameRule = c.mRule;
        // Has to run before updateRadarEntry, and after the group, id, type and control are set,
        // because the kind depends on them.
        unit->updateAllyType();
        if (c.mIsNear)
            unit->mUCharFlag1 |= uCharacter::Flag1NearFriendlyBox;
        cockpit.clearMarks();
        unit->updateRadarEntry();
        // A fatal check, because the entry read below is valid only if a mark was written.
        ASSERT_EQ(cockpit.markNum(), c.mIsShown ? 1 : 0);
        if (!c.mIsShown)
            continue;
        const uIdCockpit00::Mark& entry = cockpit.mark();
        EXPECT_EQ(entry.mKind, c.mKind);
        EXPECT_EQ(entry.mGroup, c.mGroup);
        EXPECT_EQ(entry.mFlag, (c.mMoment & uCharacter::MomentMode1) != 0 ? 1 : 0);
        // The offset runs from the unit to the local player, so swapping the operands would mirror
        // the radar.
        EXPECT_TRUE(nearVec(entry.mOffset, local->getPos() - unit->getPos(), 0.0f));
        EXPECT_EQ(entry.mNumber, c.mExtra);
    }

    // A model-100 weapon in a human's hand shows at the human with kind 13, by the human's friendly box.
    TestWeapon* flag = place<TestWeapon>(14, {}, 100);
    flag->setParent(holder, -1);
    cockpit.clearMarks();
    flag->updateRadarEntry();
    EXPECT_EQ(cockpit.markNum(), 0) << "the holder is far from boxes";
    flag->mUCharFlag1 |= uCharacter::Flag1NearFriendlyBox;
    flag->updateRadarEntry();
    EXPECT_EQ(cockpit.markNum(), 0) << "the holder's range counts";
    holder->mUCharFlag1 |= uCharacter::Flag1NearFriendlyBox;
    // Cleared so that the 13 expected below cannot be a value left over from earlier.
    flag->mAllyType = 0;
    flag->updateRadarEntry();
    ASSERT_EQ(cockpit.markNum(), 1);
    EXPECT_EQ(cockpit.mark().mKind, 13);
    // Measured from the holder at x = 10, not from the weapon's own position.
    EXPECT_TRUE(nearVec(cockpit.mark().mOffset, local->getPos() - holder->getPos(), 0.0f));

    // A model-11 projectile whose family agrees, as kind 1.
    TestShellModel* shell = place<TestShellModel>(sBattle::kCharacterLine, {1.0f, 2.0f, 3.0f}, 11);
    shell->mUCharFlag1 |= uCharacter::Flag1NearFriendlyBox;
    shell->mControlStatus = uCharacter::ControlEnemy;
    cockpit.clearMarks();
    shell->updateRadarEntry();
    ASSERT_EQ(cockpit.markNum(), 1);
    EXPECT_EQ(cockpit.mark().mKind, 1);
    shell->mShown = false;
    cockpit.clearMarks();
    shell->updateRadarEntry();
    EXPECT_EQ(cockpit.markNum(), 0);

    // The team marker: a teammate's human playing a marked motion under a team rule.
    TestFighter* mate = makePlayer(1, {3.0f, 0.0f, 0.0f});
    // Everything the team marker needs apart from the rule is set here, so the two calls below
    // differ only in the game rule.
    mate->mGroup = uCharacter::GroupHuman;
    mate->setTrans(true);
    mate->setDrawEnable(true);
    mate->mUCharFlag1 |= uCharacter::Flag1NearFriendlyBox;
    mate->getMotion(0).mMotionNo = 0x8E7;
    rules.mSessionRule.gameRule = 1;
    mate->updateRadarEntry();
    EXPECT_EQ(cockpit.mTeamMark[1].mActive, 0) << "rule 1 has no teams";
    rules.mSessionRule.gameRule = 4;
    mate->updateRadarEntry();
    EXPECT_EQ(cockpit.mTeamMark[1].mActive, 1);
    EXPECT_TRUE(nearVec(cockpit.mTeamMark[1].mOffset, local->getPos() - mate->getPos(), 0.0f));
    // Cleared by hand so that the next check shows whether the call sets it again. Player 1 is
    // then moved to another team while the rule stays 4.
    cockpit.mTeamMark[1].mActive = 0;
    cPersonalRule other;
    other.teamKind = 1;
    rules.setPersonalRule(other, 1);
    mate->updateRadarEntry();
    EXPECT_EQ(cockpit.mTeamMark[1].mActive, 0) << "another team";
    rules.mSessionRule.gameRule = 0;

    // On stage 0x622 of the game area everything is in range. Entering the area ends the players and the
    // units made so far, so it comes last.
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    TestFighter* far = running({5.0f, 0.0f, 5.0f});
    far->mGroup = uCharacter::GroupCreature;
    far->mControlStatus = uCharacter::ControlEnemy;
    far->updateAllyType();
    // The unit has no range flag set here, so on stage 0x621 it stays hidden, and the mark on
    // 0x622 can only come from the stage.
    for (const u32 stage : {0x621u, 0x622u}) {
        SCOPED_TRACE(stage);
        // The stage number sits above the low eight bits, so 0x622 is stored as 0x62200.
        aVelderGame::mMissionStageNo = stage << 8;
        cockpit.clearMarks();
        far->updateRadarEntry();
        EXPECT_EQ(cockpit.markNum(), stage == 0x622 ? 1 : 0);
    }
    // Static state that would outlive this test, so it is put back to zero; the local cockpit is
    // then detached before it is destroyed.
    aVelderGame::mMissionStageNo = 0;
    cPlayer::getLocal()->mpCockpit = nullptr;
}
