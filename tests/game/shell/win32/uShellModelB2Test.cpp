// The piercing explosive shell on the shared device: its speed over the first frames, the range its owner
// gives it, piercing and being stopped by characters, the water bursts it flies through and its blast.
#include "uShellModelB2.h"
#include "GameAreaSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "cHitParam.h"
#include "uRg03.h"
#include "uShellEffectA3.h"
#include "uShellEffectAE.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A character the shell meets: its life, its maximum and its attribute word.
class ShB2Target : public uCharacter {
public:
    // mLife is written after setLife, so the current life ends as given whatever setLife stored.
    // The piercing cases need the two to differ, even the wrong way round: one target has 5000
    // life on a maximum of 200.
    ShB2Target(f32 lifeMax, f32 life, u32 attr) {
        setLife(lifeMax);
        mLife = life;
        mCharAttr = attr;
        // A target lives on the test's stack and is not added to a unit line, so no frame would
        // bring it to the alive state; it is set by hand.
        setState(cUnit::StateAlive);
    }
};

// Shells fly on the rig's move line with the files SetUp writes, and the tests drive them in two
// ways: by running frames, or by calling onHitCharacter and onHitGeometry directly with a made-up
// contact. A contact sets request flags at once, and the blast or the new segment follows in the
// next frame, so the order of contact, checks and frame matters in each test.
class ShellModelB2Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\sh17\\sh17");
        for (const char* se :
             {"SH\\SH_B250\\SH_B250", "SH\\SH_B217\\SH_B217", "SH\\SH_B233\\SH_B233", "SH\\SH_AE00\\SH_AE00"})
            writeSound(se, 2);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 30);
        // Kept so that the crossing test can pick the water sounds out of all the sounds played.
        mpWaterSe = writeSound("EF\\EF_WATER\\EF_WATER", 40);
        writeEffects({0x040000F0, 0x040000F1, 0x03000039, 0x0400015B, 0x0400015C, 0x03000046, 0x04000126,
                      0x04000125, 0x04000128, 0x0300004F, 0x0400017C, 0x0B000020, 0x0B000021});
        // The files have to be written before this point. The fixture itself holds the set of each
        // type for the whole test, and TearDown gives back the same holds.
        for (u8 type = 0; type < uShellModelB2::kTypeNum; ++type)
            ASSERT_TRUE(uShellModelB2::requestResources(type)) << u32(type);
    }
    void TearDown() override {
        // Shells and their effects go first, while the resources they use are still held; the
        // releases follow.
        endAll();
        setStageWater(false);
        for (u8 type = 0; type < uShellModelB2::kTypeNum; ++type)
            uShellModelB2::releaseResources(type);
        OmTestRig::TearDown();
    }
    /// Ends the shells through their dying state and takes their effects.
    void endAll() {
        // The walk asks a unit for its next one after killing it, so it relies on kill being a
        // request that leaves the unit linked. The two frames below carry the request out.
        for (cUnit* u = sUnit::spInstance->getLine(uShellModel::kMoveLine).getTop(); u; u = u->getNext())
            u->kill();
        frame(2);
        // The taken lists are dropped on purpose: this empties both lines, so the next case of a
        // loop counts its effects and blasts from zero.
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
    }
    /// A shell from 500 up toward `target` as the creators add it, through its binding frame and its first
    /// flying one.
    uShellModelB2* fire(u8 type, cUnit* owner = nullptr, const ZeVector3& target = ZeVector3(0, 500, 1000)) {
        // The line takes the shell over, so the returned pointer is good only until the shell is
        // ended, by endAll or by its own blast.
        auto* shell = new uShellModelB2(ZeVector3(0, 500, 0), target, owner, owner, type);
        shell->setControlStatus(3);
        EXPECT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, shell));
        // After these two frames the shell still stands at its start and its first segment is
        // already laid out: for type 0 from z 0 to z 250. The contacts at z 120 in the tests below
        // lie inside that segment.
        frame(2);
        EXPECT_EQ(shell->getState(), cUnit::StateAlive) << "bound its set";
        return shell;
    }
    // Reads the Point of the first hit node, the value that piercing lowers.
    static s32 point(const uShellModelB2& shell) {
        return shell.mHit.getNode(0)->getAtckParam()->mParam.Point;
    }
    // Length of the stretch laid out for the current frame, which the shell's own position reaches
    // one frame later.
    static f32 segment(const uShellModelB2& shell) { return length(shell.mNextPos - shell.mPrevPos); }
    /// How often the effect file of `id` is among `files`.
    static size_t count(const std::vector<std::string>& files, u32 id) {
        // std::count gives a signed number; the cast lets it be compared with unsigned literals.
        return size_t(std::count(files.begin(), files.end(), effectFile(id)));
    }

    rSoundRequest* mpWaterSe = nullptr;
};

TEST_F(ShellModelB2Test, theOwnerGivesTheRange) {
    uWeapon weapon;
    uRg03 mech;
    uRg03 standing;
    // Both mechs get the same group and id, so the mode alone accounts for 5000 against 10000.
    for (uRg03* rg : {&mech, &standing}) {
        rg->mGroup = uCharacter::GroupMech;
        rg->mId = 0x03;
    }
    standing.mMode = uRg03::kModeStanding;
    uCharacter other;
    const struct {
        const char* mName;
        cUnit* mOwner;
        f32 mRange;
    } cases[] = {{"a weapon without a record", &weapon, -1.0f},
                 {"a caterpillar mech", &mech, 10000.0f},
                 {"a standing mech", &standing, 5000.0f},
                 {"another character", &other, 20000.0f},
                 {"no owner", nullptr, 20000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // The shell is never added to a line and no frame runs: the range is settled by the
        // constructor. The fourth argument stays null, which shows that the third one gives the
        // range.
        uShellModelB2 shell(ZeVector3(0, 500, 0), ZeVector3(0, 500, 1000), c.mOwner, nullptr, 0);
        EXPECT_FLOAT_EQ(shell.mRange, c.mRange);
    }
}

TEST_F(ShellModelB2Test, aShellWithoutRangeExplodesAtTheStartOfItsSecondFlyingFrame) {
    // A weapon without a record gives the range -1, so any distance flown is already past it.
    uWeapon weapon;
    uShellModelB2* shell = fire(0, &weapon);
    EXPECT_EQ(shell->mIsExplosionReq, 1) << "the first move already reaches the range";
    EXPECT_TRUE(unitsOf<uShellEffectA3>(uShellModel::kMoveLine).empty());
    // Written before the frame that makes the blast, because the blast takes the shell's id plus
    // one: 7 gives 8.
    shell->mNetUniqueId = 7;
    frame();
    const auto blasts = unitsOf<uShellEffectA3>(uShellModel::kMoveLine);
    ASSERT_EQ(blasts.size(), 1u);
    // The blast appears at the start and not at z 250, because the explosion request is handled
    // before the shell moves to the end of its first segment.
    EXPECT_TRUE(closeTo(blasts[0]->getPos(), ZeVector3(0, 500, 0)));
    // Compares addresses: the blast refers to the row in the table itself, not to a copy.
    EXPECT_EQ(blasts[0]->getRow(), &uShellModelB2::kParamTable[0].mBlast);
    EXPECT_EQ(blasts[0]->mNetUniqueId, 8u);
    EXPECT_EQ(shell->mRno2, 2u);
    EXPECT_FALSE(shell->getAttr() & cUnit::AttrTrans) << "hidden by the draw flag";
    EXPECT_TRUE(shell->isDrawEnable());
}

TEST_F(ShellModelB2Test, aUnitThatIsNoCharacterStopsItWithoutItsWordBeingRead) {
    cUnit prop;
    // The cast of the null pointer is needed, since a braced list in a range-for must hold
    // elements of one type. The plain cUnit has no attribute word to read, so the shell has to
    // find out the class first.
    for (cUnit* unit : {static_cast<cUnit*>(&prop), static_cast<cUnit*>(nullptr)}) {
        SCOPED_TRACE(unit ? "a unit that is no character" : "no unit");
        uShellModelB2* shell = fire(0);
        shell->onHitCharacter(ZeVector3(0, 500, 120), ZeVector3(0, 0, -1), unit, 0);
        EXPECT_EQ(shell->mIsExplosionReq, 1);
        // 1600 is the full life of a type 0 shell: such a contact stops it without costing any.
        EXPECT_FLOAT_EQ(shell->mLife, 1600.0f);
        endAll();
    }
}

TEST_F(ShellModelB2Test, theFirstFlyingFrameTakesAQuarterOfTheSpeedThenItGrowsByTheStep) {
    // Type 0 covers 1000 / 4 = 250 first, then 1008, which is 1000 plus two steps of 4, so the
    // short first frame already counts as one growth. Type 6 has a step of 0 and stays at 1000.
    const struct {
        u8 mType;
        std::vector<f32> mSteps;
    } cases[] = {{0, {250, 1008, 1012, 1016}}, {6, {250, 1000, 1000, 1000}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mType));
        uShellModelB2* shell = fire(c.mType);
        std::vector<f32> steps = {segment(*shell)};
        for (u32 i = 1; i < c.mSteps.size(); ++i) {
            // Saved before the frame, which replaces mNextPos with the end of the following
            // segment.
            const ZeVector3 end = shell->mNextPos;
            frame();
            EXPECT_TRUE(closeTo(shell->getPos(), end)) << "it stands where the last segment ended";
            // Later lengths are differences of larger coordinates and are rounded to whole units,
            // as the vectors are compared exactly. The first one, 250, is compared unrounded.
            steps.push_back(std::round(segment(*shell)));
        }
        EXPECT_EQ(steps, c.mSteps);
        endAll();
    }
}

TEST_F(ShellModelB2Test, onlyCharactersMarkedPierceableAreFlownThroughWhileItsLifeLasts) {
    constexpr u32 kPierceable = 0x4000000;
    const struct {
        const char* mName;
        u8 mType;
        f32 mLifeMax, mLife;
        u32 mAttr;
        bool mIsPierced;
        f32 mShellLife;
        // The two values fall by different amounts: the shell's life by the target's maximum (1600
        // - 1000 = 600), the Point by its current life (2400 - 700 = 1700). In the second case
        // 2400 - 5000 would be negative and is held at 100. Life that comes to exactly 0 no longer
        // pierces, and the Point then keeps its 2400.
        s32 mPoint;
    } cases[] = {
        {"pierced: its life and Point drop", 0, 1000, 700, kPierceable, true, 600, 2400 - 700},
        {"the Point stays at 100 at least", 0, 200, 5000, kPierceable, true, 1400, 100},
        {"its life used up exactly", 0, 1600, 1600, kPierceable, false, 0, 2400},
        {"not marked", 0, 100, 100, 0, false, 1600, 2400},
        {"type 6 never pierces", 6, 100, 100, kPierceable, false, -1, 1500},
    };
    const ZeVector3 at(0, 500, 120);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModelB2* shell = fire(c.mType);
        ShB2Target target(c.mLifeMax, c.mLife, c.mAttr);
        shell->onHitCharacter(at, ZeVector3(0, 0, -1), &target, 0);
        // Checked without a frame in between: the contact decides at once, and exactly one of the
        // two requests is set.
        EXPECT_EQ(shell->mIsPassReq, c.mIsPierced ? 1 : 0);
        EXPECT_EQ(shell->mIsExplosionReq, c.mIsPierced ? 0 : 1);
        // A negative expected life marks a case whose life is not compared.
        if (c.mShellLife >= 0.0f) {
            EXPECT_FLOAT_EQ(shell->mLife, c.mShellLife);
        }
        EXPECT_EQ(point(*shell), c.mPoint);
        endAll();
    }
}

TEST_F(ShellModelB2Test, aPiercedCharacterStartsTheNextSegmentAtTheContactAndTheNextOneStopsIt) {
    uShellModelB2* shell = fire(0);
    const ZeVector3 first(0, 500, 120), second(0, 500, 1400);
    // The maximum lives add up to the shell's 1600: after the first target 600 is left, and the
    // second takes exactly that, so it stops the shell.
    ShB2Target light(1000, 1000, 0x4000000), heavy(600, 600, 0x4000000);
    shell->onHitCharacter(first, ZeVector3(0, 0, -1), &light, 0);
    frame();
    EXPECT_TRUE(closeTo(shell->getPos(), first));
    EXPECT_TRUE(closeTo(shell->mPrevPos, first)) << "the rest of that frame's travel is lost";
    // The new segment runs from z 120 to 1128. Without the contact it would have begun at 250, so
    // 130 of travel is dropped.
    EXPECT_TRUE(closeTo(shell->mNextPos, first + ZeVector3(0, 0, 1008)));
    EXPECT_FLOAT_EQ(shell->mLife, 600.0f);
    EXPECT_EQ(point(*shell), 1400);
    EXPECT_TRUE(unitsOf<uShellEffectA3>(uShellModel::kMoveLine).empty());
    shell->onHitCharacter(second, ZeVector3(0, 0, -1), &heavy, 0);
    EXPECT_EQ(shell->mIsExplosionReq, 1);
    frame();
    const auto blasts = unitsOf<uShellEffectA3>(uShellModel::kMoveLine);
    ASSERT_EQ(blasts.size(), 1u);
    // The contact was given at z 1400, but a type 0 blast ignores it and appears at z 120.
    EXPECT_TRUE(closeTo(blasts[0]->getPos(), first)) << "where the shell stands";
}

TEST_F(ShellModelB2Test, eachWaterContactSpawnsABurstAndTheFlightGoesOn) {
    uShellModelB2* shell = fire(0);
    for (u32 i = 0; i < 2; ++i) {
        // The last argument decides here: 19 gives a burst and no explosion, while the stage
        // contact with 1 further down stops a shell of the same type.
        shell->onHitGeometry(shell->mNextPos, ZeVector3(0, 1, 0), 0, 19);
        EXPECT_EQ(shell->mIsExplosionReq, 0);
        const ZeVector3 end = shell->mNextPos;
        frame();
        EXPECT_EQ(shell->mRno2, 1u);
        EXPECT_TRUE(closeTo(shell->getPos(), end)) << "it flies on";
    }
    // Bursts and blasts share the shells' line and are told apart by class.
    EXPECT_EQ(unitsOf<uShellEffectAE>(uShellModel::kMoveLine).size(), 2u);
    EXPECT_TRUE(unitsOf<uShellEffectA3>(uShellModel::kMoveLine).empty());
}

TEST_F(ShellModelB2Test, aSegmentCrossingTheWaterSplashesOnceWithItsTwoSounds) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, 300.0f);
    // Drops the sounds played so far, so that the lists below hold those of this flight alone.
    takeSounds();
    // Down at 45°: the first segment ends above the surface at 323, the second crosses it.
    uShellModelB2* shell = fire(0, nullptr, ZeVector3(0, -500, 1000));
    EXPECT_EQ(count(takeEffects(kEffectLine), 0x04000128), 0u);
    std::vector<s32> water;
    std::vector<std::string> effects;
    // The second segment runs from about 323 down to -390 and crosses 300. The ones after it lie
    // wholly under the surface and must add no splash, which is why the loop goes on past the
    // crossing.
    for (u32 i = 0; i < 3; ++i) {
        frame();
        for (const std::string& file : takeEffects(kEffectLine))
            effects.push_back(file);
        // Taking the sounds empties the list, so they are gathered frame by frame; the shell's
        // other sounds are filtered out.
        for (const auto& [request, no] : takeSounds()) {
            if (request == mpWaterSe)
                water.push_back(no);
        }
    }
    EXPECT_LT(shell->getPos().y, 0.0f);
    EXPECT_EQ(count(effects, 0x04000128), 1u);
    EXPECT_EQ(water, (std::vector<s32>{21, 32}));
    endAll();
    // A contact under the surface splashes from the contact point back to the segment's start.
    shell = fire(0);
    // This shell flies level at 500 and would not touch the water. The contact at 200 lies below
    // the surface at 300, so the line from it back to the start crosses the surface.
    shell->onHitCharacter(ZeVector3(0, 200, 100), ZeVector3(0, 0, -1), nullptr, 0);
    EXPECT_EQ(count(takeEffects(kEffectLine), 0x04000128), 1u);
}

TEST_F(ShellModelB2Test, theRangeEndingAndAContactInOneUpdateBothPlayTheirImpacts) {
    const struct {
        u8 mType;
        u32 mImpact;
        bool mIsAtContact;
    } cases[] = {{0, 0x03000039, false}, {6, 0x0300004F, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mType));
        uShellModelB2* shell = fire(c.mType);
        // With the range equal to the distance flown so far, any further move ends it.
        shell->mRange = shell->mMoveLen;  // the next move reaches it
        frame();
        const ZeVector3 stands = shell->getPos(), contact = shell->getPos() + ZeVector3(0, 0, 100);
        shell->onHitCharacter(contact, ZeVector3(0, 0, -1), nullptr, 0);
        // One impact comes from the range ending in the frame above, the other from the contact,
        // although the shell was already due to explode. A single blast follows.
        EXPECT_EQ(count(takeEffects(kEffectLine), c.mImpact), 2u);
        frame();
        const auto blasts = unitsOf<uShellEffectA3>(uShellModel::kMoveLine);
        ASSERT_EQ(blasts.size(), 1u);
        // The later contact moves the blast of type 6 to itself, 100 ahead; type 0 keeps the place
        // where it stands.
        EXPECT_TRUE(closeTo(blasts[0]->getPos(), c.mIsAtContact ? contact : stands));
        endAll();
    }
}

TEST_F(ShellModelB2Test, typeSixPutsItsBlastEightyOffTheStageAndTheOthersWhereTheyStand) {
    const struct {
        u8 mType;
        ZeVector3 mAt;
    } cases[] = {{6, {0, 500, 820}}, {0, {0, 500, 0}}};
    // For type 6 the contact is at z 900 with a normal toward -z, so the blast is at 900 - 80 =
    // 820. Type 0 does not use the contact point.
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mType));
        uShellModelB2* shell = fire(c.mType);
        shell->onHitGeometry(ZeVector3(0, 500, 900), ZeVector3(0, 0, -1), 0, 1);
        frame();
        const auto blasts = unitsOf<uShellEffectA3>(uShellModel::kMoveLine);
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_TRUE(closeTo(blasts[0]->getPos(), c.mAt));
        EXPECT_FLOAT_EQ(blasts[0]->getRadius(), c.mType == 6 ? 150.0f : 250.0f);
        frame(2);
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModelB2Test, withoutAnOwnersRootJointTheTailLiesUnderTheStartAndTypesPastTheTableFlyAsZero) {
    // The start has x 40 and z 60 so that a tail left at the origin would fail the check. Type 9
    // lies past the table and becomes 0, which also shows in the unit code.
    uShellModelB2 shell(ZeVector3(40, 500, 60), ZeVector3(40, 500, 1000), nullptr, nullptr, 9);
    ZeVector3 tail;
    shell.mHit.getNode(0)->getJointPos(0, tail);
    EXPECT_TRUE(closeTo(tail, ZeVector3(40, 500, 60)));
    EXPECT_EQ(shell.mShellType, 0);
    EXPECT_EQ(shell.getUnitCode(), 0x05B20000u);
}

}  // namespace
