/*
 * Checks where an online match puts players, weapons, recovery items and rule objects, by building
 * a stage's object set in memory and asking the placement functions for positions. Each test that
 * needs markers first collects records in the fixture's image, then calls load(), which builds the
 * image, registers it as a resource and has the stage read it; records added after that are not in
 * the loaded set. The rule, the team and the battle half are then set on the shared rule mediator,
 * which the functions under test read. Positions are chosen so that the resulting x alone tells
 * which record was picked. Where a random pick would blur that, the benchmark flag fixes the
 * random answer at 10.
 */
#include "NetSpawnPos.h"
#include "OnlineTestSupport.h"
#include "cStageBase.h"
#include "uOm7002.h"
#include "uWeapon.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

/// An online match whose stage holds the object set the test builds.
class NetSpawnTest : public OnlineTest {
public:
    // The base set-up has to run first, because playingMission() hangs the mission on the chapter
    // made there. The pickers then reach the stage through game area, chapter, mission and
    // mpStage.
    void SetUp() override {
        OnlineTest::SetUp();
        mpMission = playingMission();
        mpStage = new cStageBase;
        mpMission->mpStage = mpStage;
    }
    void TearDown() override {
        // The reference to the object set is let go before the base tear-down destroys the main
        // object and its heap. It is still null in a test that never calls load().
        cResource::replaceRef(mpObjSet);
        mImage = ObjSetImage();  // its tables live in the main object's heap
        OnlineTest::TearDown();
    }
    /// A marker of `kind` in the human table at (x, 0, z) turned by `yaw` degrees.
    void marker(s32 kind, f32 x, f32 z, f32 yaw = 0.0f) { entry(0, kind, x, z).mAngle[1] = yaw; }
    // `family` selects the table: 0 holds the human markers, 1 feeds the mech picker, 3 the object
    // picker and 4 the weapon entries. `key` lands in mGroupNo, which serves as the marker's kind
    // or as the key the mech and object pickers prefer. The record is returned so that marker()
    // can add the yaw.
    rObjSet::Record& entry(u32 family, s32 key, f32 x, f32 z) {
        rObjSet::Record& record = mImage.add(family, family == 4 ? 4 : 1, 1);
        record.mGroupNo = key;
        record.mPosition[0] = x;
        record.mPosition[2] = z;
        return record;
    }
    /// The stage's object set from the entries so far, under the online name of stage 0x810.
    void load() {
        // Registration comes before loadObjSet(), so the stage finds the set under its name. A
        // failed assertion in here ends only load(), and the calling test runs on.
        mpObjSet = registerLoaded<rObjSet>("tool\\missione0\\s810-00", mImage.build());
        ASSERT_NE(mpObjSet, nullptr);
        mpStage->loadObjSet();
        ASSERT_NE(mpStage->getObjSet(), nullptr);
    }
    // Puts this machine in slot `me`, for the network system and the layer below it, and gives
    // that slot its team. The personal rule is a copy, so it has to be written back; its other
    // fields, such as isLeader, keep their values from earlier calls.
    void setRule(s32 rule, u32 me, s32 team, bool second = false, s32 teamNum = 2) {
        mpRules->mSessionRule.gameRule = rule;
        mpRules->mSessionRule.isSecondBattle = second;
        mpRules->mSessionRule.teamNum = teamNum;
        mpNetwork->setMe(s32(me));
        cPersonalRule rule0 = mpRules->getPersonalRule(me);
        rule0.teamKind = team;
        mpRules->setPersonalRule(rule0, me);
    }

    cMissionE0* mpMission = nullptr;
    cStageBase* mpStage = nullptr;
    ObjSetImage mImage;
    rObjSet* mpObjSet = nullptr;
};

// The expected kinds follow a pattern. Team rules give 20 plus the team, with sides swapped in the
// second battle: of four teams, team 2 goes from 22 to 23. Solo starts give 1 plus the player's
// index, so player 3 gets 4, and a respawn there gives 40. The mark in rule 4 gives 30 plus the
// team. A team outside the table counts as team 0, so -3 in a second battle ends at 21.
TEST_F(NetSpawnTest, theStartKindFollowsTheRuleTheTeamAndTheSecondBattle) {
    struct Case {
        const char* mName;
        s32 mRule, mTeamNum;
        bool mIsSecond;
        s32 mTeam;
        u32 mMe;
        bool mIsRespawn, mIsMarked;
        s32 mFoxTeam;
        s32 mKind;
    };
    const Case cases[] = {
        {"rule 2, four teams, second battle", 2, 4, true, 2, 0, false, false, -1, 23},
        {"rule 2, four teams, first battle", 2, 4, false, 2, 0, false, false, -1, 22},
        {"rule 0, two teams, second battle", 0, 2, true, 0, 0, false, false, -1, 21},
        {"rule 0, three teams, second battle", 0, 3, true, 2, 0, false, false, -1, 20},
        {"rule 1, player 3", 1, 2, false, 0, 3, false, false, -1, 4},
        {"rule 1, player 3 respawning", 1, 2, false, 0, 3, true, false, -1, 40},
        {"rule 10, player 15", 10, 2, false, 0, 15, false, false, -1, 16},
        {"rule 3, the fox", 3, 2, false, 1, 2, false, false, 1, 3},
        {"rule 3, a hunter", 3, 2, false, 0, 2, false, false, 1, 20},
        {"rule 4 with the mark", 4, 2, false, 1, 0, false, true, -1, 31},
        {"rule 4 without it", 4, 2, false, 1, 0, false, false, -1, 21},
        {"rule 7, the fox respawning", 7, 2, false, 1, 5, true, false, 1, 40},
        {"rule 7, a hunter", 7, 2, false, 0, 5, true, false, 1, 20},
        {"a rule past the table", 12, 2, false, 1, 0, false, false, -1, 1},
        {"a team past the table", 0, 2, false, 9, 0, false, false, -1, 20},
        {"a team past the table, second battle", 0, 4, true, -3, 0, false, false, -1, 21},
    };
    for (const Case& c : cases) {
        setRule(c.mRule, c.mMe, c.mTeam, c.mIsSecond, c.mTeamNum);
        // The fox team and the mark are written for every case, since all cases share one mediator
        // and a value left from the case before would change the answer.
        mpRules->mSessionRule.foxTeam = c.mFoxTeam;
        cPersonalRule rule = mpRules->getPersonalRule(c.mMe);
        rule.isLeader = c.mIsMarked;
        mpRules->setPersonalRule(rule, c.mMe);
        EXPECT_EQ(getNetStartKind(c.mIsRespawn), c.mKind) << c.mName;
    }
}

TEST_F(NetSpawnTest, theLocalPlayerStartsAtItsMarkerOrTheFirstSlotsWithRadians) {
    join(0, 0);
    join(1, 1);
    uCharacter* self = giveCharacter(1, uCharacter::GroupHuman, 100.0f);
    marker(1, -50.0f, -50.0f, 90.0f);
    marker(21, 10.0f, 10.0f);
    marker(21, 20.0f, 20.0f, 120.0f);
    load();

    setRule(0, 1, 1);
    placeNetPlayer(0, false);
    EXPECT_EQ(self->getPos().x, 20.0f) << "the entry of the player's index among the team's markers";
    EXPECT_NEAR(self->getAngle().y, 2.0943951f, 1e-5f);

    // Team 2 asks for kind 22, which the set lacks, so the kind-1 marker at -50 with its 90
    // degrees is used.
    setRule(0, 1, 2);
    placeNetPlayer(0, false);
    EXPECT_EQ(self->getPos().x, -50.0f) << "no kind-22 point: the kind-1 point";
    EXPECT_NEAR(self->getAngle().y, 1.5707963f, 1e-5f);

    // Back on team 1, a placement that did happen would move the character to x 20, so staying at
    // -50 shows that nothing was placed.
    setRule(0, 1, 1);
    placeNetPlayer(5, false);
    EXPECT_EQ(self->getPos().x, -50.0f) << "a mode past 4 places nothing";
}

TEST_F(NetSpawnTest, modeOneTakesTheMarkerFarthestFromEveryCharacter) {
    join(0, 0);
    join(1, 0);
    uCharacter* self = giveCharacter(0, uCharacter::GroupHuman, 100.0f);
    uCharacter* other = giveCharacter(1, uCharacter::GroupHuman, 100.0f);
    marker(20, 100.0f, 0.0f);
    marker(20, 400.0f, 0.0f);
    marker(20, 300.0f, 0.0f);
    load();
    setRule(0, 0, 0);
    // From x 0 the marker at 400 is farthest. From x 1000 the distances are 900, 600 and 700, so
    // the marker at 100 wins. Both characters are set again in each round because the placement
    // has moved one of them.
    for (const f32 at : {0.0f, 1000.0f}) {
        self->setPos({at, 0.0f, 0.0f});
        other->setPos({at, 0.0f, 50.0f});
        placeNetPlayer(1, true);
        EXPECT_EQ(self->getPos().x, at == 0.0f ? 400.0f : 100.0f) << at;
    }
}

TEST_F(NetSpawnTest, theRuleObjectsAppearAtTheirMarkersWithTheSidesSwappedInTheSecondBattle) {
    marker(50, 5.0f, 0.0f);
    marker(51, 1.0f, 0.0f);
    marker(52, 2.0f, 0.0f);
    marker(61, 3.0f, 0.0f);
    marker(62, 4.0f, 0.0f);
    load();
    struct Case {
        s32 mRule;
        bool mIsSecond;
        f32 mTeamX[3];  // the egg of team value 0, 1 and 2; 0 for none
    };
    const Case cases[] = {{9, false, {0.0f, 1.0f, 2.0f}},
                          {9, true, {0.0f, 2.0f, 1.0f}},
                          {10, false, {5.0f, 0.0f, 0.0f}},
                          {11, true, {5.0f, 0.0f, 0.0f}},
                          {0, false, {0.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases) {
        mpRules->mSessionRule.gameRule = c.mRule;
        mpRules->mSessionRule.isSecondBattle = c.mIsSecond;
        // The eggs of the case before are killed and a unit frame is run before the stage starts
        // its objects again, so they don't count towards this case.
        sUnit::spInstance->killLine(13);
        sUnit::spInstance->move();
        mpStage->startObjSets();
        f32 found[3] = {};
        u32 eggs = 0;
        for (u32 line = 0; line < sUnit::kLineNum; ++line) {
            for (cUnit* unit : unitsOn(line)) {
                const auto* egg = zeCast<uCharacter>(unit);
                if (!egg || !unit->isEnable() || egg->mId != 100)
                    continue;
                ++eggs;
                found[egg->getUserWork(0) % 3] = egg->getPos().x;
            }
        }
        // The count catches a second egg of the same team value, which would only overwrite its
        // place in `found`. Markers 61 and 62 are bait: no expected x is 3 or 4.
        EXPECT_EQ(eggs, c.mTeamX[0] != 0.0f ? 1u : c.mTeamX[1] != 0.0f ? 2u : 0u) << c.mRule;
        for (u32 team = 0; team < 3; ++team)
            EXPECT_EQ(found[team], c.mTeamX[team])
                << c.mRule << " second " << c.mIsSecond << " team " << team;
    }
}

TEST_F(NetSpawnTest, aRandomWeaponEntryWithRandomOffsetsOrTheFixedValuesOfTheBenchmark) {
    for (u32 i = 0; i < 5; ++i)
        entry(4, 0, f32(i) * 1000.0f, 0.0f);
    load();
    ZeVector3 out(-1.0f, -1.0f, -1.0f);
    // The copy is taken before the pick and draws the same numbers in the same order: entry, x
    // offset, z offset. An extra or reordered draw in the picker breaks the match. Entries lie
    // 1000 apart and offsets stay below 107, so x belongs to one entry only.
    ZeRandom copy = mpMain->getRandom();
    const u32 pick = copy.next() % 5;
    const u32 dx = copy.next() % 107;
    const u32 dz = copy.next() % 107;
    const rObjSet::Record* record = pickNetSpawnPos(out, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mSlotNo, pick);
    EXPECT_EQ(out.x, f32(pick) * 1000.0f + f32(dx));
    EXPECT_EQ(out.z, f32(dz));

    mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;
    record = pickNetSpawnPos(out, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mSlotNo, 0u) << "10 mod 5";
    EXPECT_EQ(out.x, 10.0f);
    EXPECT_EQ(out.z, 10.0f);

    // The output is set to -1 again to show that a refused pick leaves it untouched.
    out = {-1.0f, -1.0f, -1.0f};
    EXPECT_EQ(pickNetSpawnPos(out, 5), nullptr);
    mpNetwork->mNetFlags = 0;
    EXPECT_EQ(pickNetSpawnPos(out, 0), nullptr) << "outside a session";
    EXPECT_EQ(out.x, -1.0f);
}

TEST_F(NetSpawnTest, theRuleMarkersSwapSidesInTheSecondBattle) {
    mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;  // rand() answers 10
    marker(50, 1.0f, 0.0f);
    marker(51, 2.0f, 0.0f);
    marker(52, 3.0f, 0.0f);
    load();
    struct Case {
        u32 mMode;
        bool mIsSecond;
        f32 mX;
    };
    // Modes 2, 3 and 4 stand for kinds 50, 51 and 52, and the second battle swaps only the last
    // two. The x values are exact: unlike weapon entries, these markers get no random offset,
    // which would show here as 10.
    const Case cases[] = {
        {2, false, 1.0f}, {3, false, 2.0f}, {4, false, 3.0f}, {3, true, 3.0f}, {4, true, 2.0f}};
    for (const Case& c : cases) {
        mpRules->mSessionRule.isSecondBattle = c.mIsSecond;
        ZeVector3 out;
        ASSERT_NE(pickNetSpawnPos(out, c.mMode), nullptr) << c.mMode;
        EXPECT_EQ(out.x, c.mX) << c.mMode << " second " << c.mIsSecond;
    }
}

TEST_F(NetSpawnTest, mechAndObjectPickersPreferKeyOneEntries) {
    mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;
    entry(1, 0, 1.0f, 0.0f);
    entry(1, 1, 2.0f, 0.0f);
    entry(1, 1, 3.0f, 0.0f);
    entry(3, 0, 7.0f, 0.0f);
    load();
    ZeVector3 out;
    ASSERT_NE(pickNetMechSpawnPos(out, 0), nullptr);
    EXPECT_EQ(out.x, 2.0f + 10.0f) << "entry 10 mod 2 of the key-1 entries, offset 10";
    ASSERT_NE(pickNetObjSpawnPos(out, 2), nullptr);
    EXPECT_EQ(out.x, 7.0f + 10.0f) << "no key-1 object: the key-0 ones";
    EXPECT_EQ(pickNetObjSpawnPos(out, 5), nullptr);
}

TEST_F(NetSpawnTest, aRecoveryItemRespawnsAtAStageObjectEntryNotAtAWeaponEntry) {
    // The weapon entry lies at 5000, far outside the accepted range from 7 up to 107, so a pick
    // from the wrong table can't pass.
    entry(4, 0, 5000.0f, 0.0f);
    entry(3, 0, 7.0f, 0.0f);
    load();
    uOm7002 item;
    item.setPos({-1.0f, 0.0f, 0.0f});
    item.modeHandler10();
    EXPECT_GE(item.getPos().x, 7.0f);
    EXPECT_LT(item.getPos().x, 7.0f + 100.0f);
    EXPECT_TRUE(item.getAttr() & cUnit::AttrTrans);
}

TEST_F(NetSpawnTest, findStartPointCopiesTheFirstEntryOfTheKindOrZeroes) {
    marker(61, 5.0f, 6.0f, 45.0f);
    marker(61, 9.0f, 9.0f);
    load();
    ZeVector3 position(1.0f, 1.0f, 1.0f), rotation(1.0f, 1.0f, 1.0f);
    ASSERT_NE(mpStage->findStartPoint(position, rotation, 61), nullptr);
    EXPECT_EQ(position.x, 5.0f);
    EXPECT_EQ(position.z, 6.0f);
    EXPECT_EQ(rotation.y, 45.0f) << "degrees as stored";
    // A kind that isn't there zeroes both outputs, where the net pickers leave theirs as they
    // were.
    EXPECT_EQ(mpStage->findStartPoint(position, rotation, 62), nullptr);
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(rotation.y, 0.0f);
}

TEST_F(NetSpawnTest, withoutTheGameAreasStageThePickersAndThePlacementDoNothing) {
    entry(4, 0, 1.0f, 0.0f);
    marker(1, 1.0f, 1.0f);
    load();
    mpMission->mpStage = nullptr;
    ZeVector3 out(-1.0f, 0.0f, 0.0f);
    EXPECT_EQ(pickNetSpawnPos(out, 0), nullptr);
    EXPECT_EQ(pickNetMechSpawnPos(out, 0), nullptr);
    EXPECT_EQ(out.x, -1.0f);
    placeNetPlayer(0, false);
    // The stage goes back on the mission so that the tear-down meets the same arrangement as in
    // the other tests.
    mpMission->mpStage = mpStage;
}

/// A weapon that binds without weapon data.
class LyingWeapon : public uWeapon {
    ZE_CLASS(LyingWeapon, uWeapon)
public:
    bool bindResources() override { return true; }
};
ZE_CLASS_DEFINE(LyingWeapon, uWeapon, Unit)

TEST_F(NetSpawnTest, inNetPlayTheHostSendsFreeWeaponsThatCannotBeTakenToAWeaponEntryAtTwiceTheCheckRate) {
    for (u32 i = 0; i < 5; ++i)
        entry(4, 0, f32(i) * 1000.0f, 0.0f);
    load();
    mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;  // the fixed pick: entry 0 moved by 10
    // Only a weapon that is both free and out of reach is sent away; one that can be taken stays,
    // and so does a held one. This machine is the host, as the base set-up makes both indices 0.
    const struct {
        bool mIsTakeable;
        bool mIsHeld;
        bool mIsMoved;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    std::vector<LyingWeapon*> weapons;
    for (const auto& c : cases) {
        auto* weapon = new LyingWeapon;
        weapon->mIsInTakeablePosition = c.mIsTakeable;
        weapon->mItemStatus.mHoldStatus = c.mIsHeld ? cItemStatus::HoldHeld : cItemStatus::HoldFree;
        ASSERT_TRUE(sUnit::spInstance->addUnit(13, weapon));
        ASSERT_TRUE(mpItems->setItem(sItemManager::TableWeapon, s32(weapons.size()), weapon));
        weapons.push_back(weapon);
    }
    const auto isMoved = [](const uCharacter* weapon) {
        return (weapon->mUCharFlag1 & uCharacter::Flag1ReturnToReset) != 0;
    };
    // These 600 frames are more than the 525 that suffice below, so it is the missing net play and
    // not too short a wait that keeps the weapon in place.
    for (u32 frame = 0; frame < 600; ++frame)
        mpItems->move();
    EXPECT_FALSE(isMoved(weapons[0])) << "only in net play";

    mpNetwork->mIsInNetPlay = true;
    for (u32 frame = 0; frame < 524; ++frame)
        mpItems->move();
    EXPECT_FALSE(isMoved(weapons[0])) << "524 frames run the timer down by 1048";
    // One more frame brings the total to 525, or 1050 at two per frame, and the check runs.
    mpItems->move();
    for (u32 i = 0; i < weapons.size(); ++i)
        EXPECT_EQ(isMoved(weapons[i]), cases[i].mIsMoved) << i;
    // Entry 0 lies at x 0, since 10 mod 5 is 0, and both offsets are 10.
    EXPECT_EQ(weapons[0]->mResetPos.x, 10.0f);
    EXPECT_EQ(weapons[0]->mResetPos.z, 10.0f);
    mpNetwork->mIsInNetPlay = false;
}

}  // namespace
