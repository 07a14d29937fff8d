#include "uShellEffect00.h"

#include "ShellTestRig.h"
#include "sInfoManager.h"

#include <algorithm>
#include <string>
#include <vector>

class ShellEffect00Test : public ShellTestRig {
protected:
    // Tests that count trail units write this effect's file first, so that requests for it spawn
    // units.
    static constexpr u32 kTrail = 0x0B000004;

    /// A bullet of `type` from the origin toward (0, 0, `reach`).
    uShellEffect00* bullet(u8 type, f32 reach = 1000.0f) {
        return fire<uShellEffect00>(0, 0, ZeVector3(), ZeVector3(0.0f, 0.0f, reach), nullptr, nullptr, type);
    }
    static size_t count(const std::vector<std::string>& files, u32 id) {
        return size_t(std::count(files.begin(), files.end(), effectFile(id)));
    }
};

TEST_F(ShellEffect00Test, theRowDecidesInstantFlightTimerSpeedAndAcceleration) {
    const struct {
        u8 mType;
        bool mInstant;
        // Values right after construction, before any step: the type's first step is held apart
        // from its speed, so type 3 and type 0 share speed 500 but start with 600 and 250.
        f32 mTimer, mSpeed, mAcceleration, mFirstStep;
    } cases[] = {
        {0, true, 4, 500, 0, 250},    {1, true, 4, 500, 0, 250},   {3, true, 4, 500, 0, 600},
        {4, true, 4, 500, 0, 600},    {7, true, 7, 200, 3, 250},   {8, true, 7, 200, 0, 250},
        {10, true, 4, 500, 0, 350},   {11, true, 4, 500, 0, 350},  {23, true, 4, 500, 0, 350},
        {25, true, 10, 2500, 0, 600}, {26, true, 7, 2000, 0, 250}, {2, false, 8, 800, 0, 250},
        {20, false, 150, 700, 2, 0},  {21, false, 150, 500, 2, 0}, {16, false, 150, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect00* shot = bullet(c.mType);
        ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
        EXPECT_EQ(shot->mIsInstant, c.mInstant);
        EXPECT_FLOAT_EQ(shot->mMoveTimer, c.mTimer);
        EXPECT_FLOAT_EQ(shot->mSpeed, c.mSpeed);
        EXPECT_FLOAT_EQ(shot->mAcceleration, c.mAcceleration);
        EXPECT_FLOAT_EQ(shot->mTrailStep, c.mFirstStep);
        EXPECT_EQ(shot->getDir(), ZeVector3(0, 0, 1));
        // The shell points at the table row itself, so an equal copy would fail here.
        EXPECT_EQ(shot->mpHitParam, &uShellEffect00::getRow(c.mType));
        ASSERT_NE(shot->getAttackNode(), nullptr);
        EXPECT_EQ(shot->getAttackNode()->mRadius, uShellEffect00::getRow(c.mType).mHitRadius);
    }
    EXPECT_EQ(uShellEffect00::getRow(0).mParam.Point, 100);
    EXPECT_EQ(uShellEffect00::getRow(30).mParam.Attribute, 0x9002400001000u);
}

TEST_F(ShellEffect00Test, aBulletTakesItsFirstStepAtTheTrailStepThenFliesItsSpeedUntilTheTimerRunsOut) {
    const struct {
        u8 mType;
        // Type 7 starts with 250 and then adds 203, 206, 209 and so on, as its speed of 200 grows
        // by 3 before each further step; its timer of 7 gives seven positions.
        std::vector<f32> mZ;  // after each step that flew
    } cases[] = {
        {0, {250, 750, 1250, 1750}},                  // 4 steps, the fifth ends it
        {3, {600, 1100, 1600, 2100}},                 // type 3's first step is 600
        {7, {250, 453, 659, 868, 1080, 1295, 1513}},  // 3 more after every step
        {25, {600, 3100, 5600, 8100, 10600, 13100, 15600, 18100, 20600, 23100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect00* shot = bullet(c.mType);
        std::vector<f32> z;
        // Stops on the call that returns false, whose position is not recorded; the cap of 20 is
        // above the longest list, ten.
        while (z.size() < 20 && shot->moveShell())
            z.push_back(shot->getPos().z);
        ASSERT_EQ(z.size(), c.mZ.size());
        for (size_t i = 0; i < z.size(); ++i)
            EXPECT_FLOAT_EQ(z[i], c.mZ[i]) << i;
        // The node is read after the ending call, so it still spans the last step that flew: for
        // type 0 from 1250 to 1750.
        const cHitTree::Node* node = shot->getAttackNode();
        EXPECT_FLOAT_EQ(node->mZ1, c.mZ.back()) << "the capsule covers the last step";
        EXPECT_FLOAT_EQ(node->mZ0, c.mZ.size() > 1 ? c.mZ[c.mZ.size() - 2] : 0.0f);
    }
}

TEST_F(ShellEffect00Test, typesPastTheTableFlyWithoutATrailAndTheirResourcesLoadNothing) {
    for (u32 type : {31u, 32u, 200u, 255u}) {
        SCOPED_TRACE(type);
        uShellEffect00* shot = bullet(u8(type));
        EXPECT_EQ(shot->getState(), u32(cUnit::StateCreated));
        EXPECT_EQ(shot->mShellType, type);
        EXPECT_EQ(shot->mTrailKind, 0u);
        EXPECT_EQ(shot->mTrailClass, 1u);
        EXPECT_EQ(shot->mTrailMax, 0u);
        EXPECT_FLOAT_EQ(shot->mTrailSpread, 0.0f);
        EXPECT_FLOAT_EQ(shot->mTrailStep, 0.0f) << "trail kind 0 has no step";
        u32 steps = 0;
        while (steps < 20 && shot->moveShell())
            ++steps;
        EXPECT_LT(steps, 20u) << "it ends";
        EXPECT_EQ(uShellEffect00::getTypeGroup(u8(type)), -1);
        EXPECT_TRUE(uShellEffect00::requestResources(u8(type)));
        uShellEffect00::releaseResources(u8(type));
    }
    // Having a row does not mean having a resource group: type 22 is in the table and still
    // answers -1.
    EXPECT_EQ(uShellEffect00::getTypeGroup(22), -1);
    EXPECT_EQ(uShellEffect00::getTypeGroup(27), 8);
    EXPECT_EQ(uShellEffect00::getTypeGroup(30), 4);

    // Built on the stack and never added to a line; the checks pin what the default constructor
    // alone sets.
    uShellEffect00 plain;
    EXPECT_EQ(plain.getState(), u32(cUnit::StateCreated));
    EXPECT_EQ(plain.mShellType, 0);
    EXPECT_FLOAT_EQ(plain.mMoveTimer, 30.0f);
    EXPECT_EQ(plain.getDir(), ZeVector3(0, 0, 1));
}

TEST_F(ShellEffect00Test, trailsAreSpacedByTheStepAtMostTheTypesMaximumAndNoneForShortSegments) {
    writeEffects({kTrail});
    const struct {
        const char* mpWhat;
        u8 mType;
        // Length of the segment passed to placeTrail. For type 0 the shortest that draws is 250 x
        // (1 + 1 / 2) = 375, hence the cases 374 and 375.
        f32 mLength;
        size_t mUnits;
        // Set by the segment's length and not by the units spawned: type 7 gets none and still
        // counts as drawn.
        bool mDrawn;
    } cases[] = {
        // Type 0: step 250, offset 125 at r = 1; a remote shot stops one step short of the end.
        {"shorter than step x (1 + r / 2)", 0, 374, 0, false},
        {"just long enough", 0, 375, 1, true},
        {"two fit", 0, 1000, 2, true},
        {"the most three", 0, 10000, 3, true},
        {"no trail effects for type 7", 7, 10000, 0, true},
        {"type 10's four", 10, 100000, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        uShellEffect00* shot = bullet(c.mType);
        ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
        const size_t before = effectUnits(kShellLine).size();
        // Called directly, so the case's length decides the spacing and not how far the bullet
        // flew.
        shot->placeTrail(ZeVector3(), ZeVector3(0, 0, c.mLength));
        const std::vector<uVelderEffectEdit*> units = effectUnits(kShellLine);
        EXPECT_EQ(units.size() - before, c.mUnits);
        EXPECT_EQ(shot->mIsTrailDrawn, c.mDrawn);
        for (size_t i = before; i < units.size(); ++i) {
            // The nearest a unit may come to the far end is the 125 offset, with 1 of slack: at
            // length 375 the limit is 251.
            EXPECT_LE(units[i]->getPos().z, c.mLength - 125.0f + 1.0f) << "from the far end back";
            EXPECT_GT(units[i]->getDir().z, 0.99f) << "spread by at most a few degrees";
        }
        clearLine(kShellLine);
    }
}

TEST_F(ShellEffect00Test, aFlyingBulletLaysTrailsEverySecondFrameButType27Never) {
    writeEffects({kTrail, 0x0B000024});
    for (const u8 type : {u8(2), u8(27)}) {
        SCOPED_TRACE(int(type));
        uShellEffect00* shot = bullet(type, 100000.0f);
        for (u32 frame = 0; frame < 6; ++frame) {
            ASSERT_TRUE(shot->moveShell());
            shot->move3();
        }
        EXPECT_EQ(effectUnits(kShellLine).empty(), type == 27);
        clearLine(kShellLine);
    }
}

TEST_F(ShellEffect00Test, sceneHitsPickNearFarAndSoftImpactsByTypeAttributeAndMaterial) {
    writeEffects({0x040000CD, 0x040000CE, 0x040000CF, 0x040000D0, 0x0400014E, 0x0400014F, 0x040000C5,
                  0x040000C7, 0x04000172, 0x04000173, 0x03000035, 0x03000036, 0x0300002A});
    const struct {
        const char* mpWhat;
        u8 mType;
        // Bit 0 picks the effect of a pair: set, type 1 gets 0x040000CE; clear, type 0 gets
        // 0x040000D0.
        u32 mAttr;
        u8 mMaterial;
        bool mOnline;
        u32 mEffect;  // 0: none
    } cases[] = {
        {"far, bit 0 clear", 0, 0, 1, false, 0x040000D0},
        {"far, bit 0 set", 1, 1, 1, false, 0x040000CE},
        {"online is near", 0, 0, 1, true, 0x040000CF},
        {"online near, bit 0 set", 5, 1, 1, true, 0x040000CD},
        {"material 19 is soft", 25, 0, 19, false, 0x0400014F},
        {"soft wins over near", 3, 1, 19, true, 0x0400014E},
        {"rifle far", 11, 0, 1, false, 0x040000C7},
        {"rifle far, bit 0 set", 28, 1, 1, false, 0x040000C5},
        {"creature shot", 18, 1, 1, false, 0x04000172},
        {"mech gun, bit 0 clear", 21, 0, 1, false, 0x03000036},
        {"heavy shot", 22, 0, 1, false, 0x0300002A},
        {"type 6 nothing", 6, 0, 1, false, 0},
        {"type 27 nothing at all", 27, 0, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        // Set for each case, so an online case does not carry over into the next.
        sNetwork::spInstance->mNetFlags = c.mOnline ? u32(sNetwork::NetFlagOnline) : 0u;
        uShellEffect00* shot = bullet(c.mType);
        shot->onHitGeometry(ZeVector3(0, 0, 500), ZeVector3(0, 1, 0), c.mAttr, c.mMaterial);
        const std::vector<std::string> files = takeEffects();
        if (c.mEffect) {
            ASSERT_EQ(files.size(), 1u);
            EXPECT_EQ(files[0], effectFile(c.mEffect));
        } else {
            EXPECT_TRUE(files.empty());
        }
    }
}

TEST_F(ShellEffect00Test, unitHitsFarFromTheStartAddTheFarEffectOnTheHeavyTypesAndInstantShotsDrawAHitTrail) {
    writeEffects({0x03000019, 0x0300001A, 0x11A, kTrail});
    const struct {
        u8 mType;
        // Both the aim and the hit point. The far effect starts at 2000 inclusive: type 30 has it
        // at 2000, type 3 not at 1999.
        f32 mDistance;
        u32 mImpact;
        bool mFar;
        bool mHitTrail;
    } cases[] = {
        {3, 2500, 0x03000019, true, true},   {3, 1999, 0x03000019, false, true},
        {30, 2000, 0x0300001A, true, false}, {0, 2500, 0x03000019, false, true},
        {2, 2500, 0x03000019, false, false}, {27, 2500, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect00* shot = bullet(c.mType, c.mDistance);
        shot->onHitCharacter(ZeVector3(0, 0, c.mDistance), ZeVector3(0, 0, -1), nullptr, 1);
        const std::vector<std::string> files = takeEffects();
        EXPECT_EQ(count(files, c.mImpact), c.mImpact ? 1u : 0u);
        EXPECT_EQ(count(files, 0x11A), c.mFar ? 1u : 0u);
        EXPECT_EQ(effectUnits(kShellLine).empty(), !c.mHitTrail);
        clearLine(kShellLine);
    }
}

TEST_F(ShellEffect00Test, type27TakesTrailKind10OnlyForALocalShooterUnderCameraType2) {
    // The first case meets all conditions and each later one breaks a single one, so a condition
    // that is dropped shows up by name.
    const struct {
        const char* mName;
        bool mHasOwner;
        u8 mControl;
        bool mIsPuppet;
        u8 mCamType;
        u8 mType;
        u32 mKind;
    } cases[] = {
        {"a local shooter under camera type 2", true, 1, false, 2, 27, 10},
        {"no owner", false, 1, false, 2, 27, 9},
        {"another control status", true, 0, false, 2, 27, 9},
        {"a puppet", true, 1, true, 2, 27, 9},
        {"another camera", true, 1, false, 1, 27, 9},
        {"another type", true, 1, false, 2, 2, 1},
    };
    sInfoManager info;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uCharacter shooter;
        shooter.mControlStatus = c.mControl;
        if (c.mIsPuppet)
            shooter.mUCharFlag0 |= uCharacter::Flag0Puppet;
        // Must precede the constructor below, which already settles the trail kind.
        info.mConfig.mTmpData.mCamType = c.mCamType;
        uShellEffect00 shot(ZeVector3(), ZeVector3(0, 0, 1000), c.mHasOwner ? &shooter : nullptr, nullptr,
                            c.mType);
        EXPECT_EQ(shot.mTrailKind, c.mKind);
    }
}

class ShellEffect00HitTest : public ShellEffect00Test {
protected:
    void SetUp() override {
        ShellEffect00Test::SetUp();
        // The sphere covers z 1400 to 1600 on the bullet's path.
        ASSERT_TRUE(mTarget.place(ZeVector3(0, 0, 1500), 100.0f));
        mpBody = mTarget.mHit.getNode(0);
    }
    void TearDown() override {
        // Shells go first, then the target's nodes, and both before the base tear-down destroys
        // the main object.
        clearLine(kShellLine);
        mTarget.mHit.release();
        ShellEffect00Test::TearDown();
    }
    void frame(uShellEffect& shell) { hitFrame(shell, {&mTarget}); }

    ShellTarget mTarget;
    cHitTree::Node* mpBody = nullptr;
};

TEST_F(ShellEffect00HitTest, aBulletOfNoOwnerHitsOnceForTheRowsDamageAndNeverItsGroupUnit) {
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        mTarget.mHits = 0;
        auto* shot = fire<uShellEffect00>(1, 0, ZeVector3(), ZeVector3(0, 0, 5000), nullptr,
                                          grouped ? static_cast<cUnit*>(&mTarget) : nullptr, u8(2));
        u32 frames = 0;
        while (shot->getState() == cUnit::StateCreated && frames < 20) {
            frame(*shot);
            ++frames;
        }
        if (grouped) {
            EXPECT_EQ(mTarget.mHits, 0u) << "the group unit's own nodes";
            EXPECT_EQ(frames, 9u) << "flew out its 8 frames";
        } else {
            EXPECT_EQ(mTarget.mHits, 1u);
            // Type 2 moves to 250, 1050 and 1850: the third step's capsule is the first to cross
            // the sphere.
            EXPECT_EQ(frames, 4u) << "hit on the third frame, ended on the fourth";
            EXPECT_EQ(mTarget.mpAttacker, shot);
            // The damage an attack node carrying the row's block gives.
            cHit reference;
            // Recomputes the damage from a fresh node with the row's block, so the test checks the
            // block the bullet carried as well as the fixed 55.
            ASSERT_TRUE(reference.init(shot, 1, false));
            cHitTree::Node* attack =
                reference.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule);
            ASSERT_NE(attack, nullptr);
            attack->setAtckParam(&uShellEffect00::getRow(2).mParam);
            EXPECT_EQ(mTarget.mDamage, mTarget.calcDamage(mpBody, attack, shot, false));
            EXPECT_EQ(mTarget.mDamage, 55);
            reference.release();
        }
        clearLine(kShellLine);
    }
}

TEST_F(ShellEffect00Test, lineSeventeenOnFourJobThreadsGivesTheHitsOfTheMainThread) {
    constexpr u32 kTargets = 10;
    ShellTarget targets[kTargets];
    for (u32 i = 0; i < kTargets; ++i)
        ASSERT_TRUE(
            targets[i].place(ZeVector3(f32(i) * 200.0f - 900.0f, 0, 1500.0f + f32(i % 3) * 400.0f), 60.0f));
    sUnit& units = *sUnit::spInstance;
    sVelderCollision& collision = *mpMain->getCollision();
    const auto run = [&](u32 threads) {
        mpMain->setJobThreadNum(threads);
        mpMain->setFrameThreads(threads);
        units.getLine(kShellLine).setParallel(true);
        for (u32 i = 0; i < 40; ++i) {
            // Twenty start columns from -950 to 950, each used twice; before the slight drift,
            // each target has a column 50 to either side, within its radius of 60.
            const f32 x = f32(i % 20) * 100.0f - 950.0f;
            auto* shot =
                fire<uShellEffect00>(1, 0, ZeVector3(x, 0, 0), ZeVector3(x + f32(i % 7) * 10.0f, 0, 5000),
                                     nullptr, nullptr, u8(2));
            shot->setState(cUnit::StateAlive);  // its resources taken as loaded
        }
        std::vector<u32> hits(kTargets);
        // Twelve frames outlast type 2's timer of 8, so the shots have finished when the hits are
        // read.
        for (u32 frame = 0; frame < 12; ++frame) {
            // The same frame order as hitFrame, but the unit manager moves the whole line, which
            // lets its threads share the shots.
            collision.beginFrame();
            units.moveLine(kShellLine);
            for (ShellTarget& target : targets)
                target.mHit.update();
            collision.move();
            for (ShellTarget& target : targets)
                target.mHit.updateActive();
            units.moveLine3(kShellLine);
        }
        for (u32 i = 0; i < kTargets; ++i) {
            hits[i] = targets[i].mHits;
            // The targets serve both runs, so their counts restart at zero.
            targets[i].mHits = 0;
        }
        clearLine(kShellLine);
        return hits;
    };
    const std::vector<u32> one = run(1);
    const std::vector<u32> four = run(4);
    mpMain->setJobThreadNum(1);
    mpMain->setFrameThreads(1);
    // Compares per target, so hits that only moved between targets fail too.
    EXPECT_EQ(four, one);
    u32 total = 0;
    for (u32 h : one)
        total += h;
    // Two runs without a hit would be equal as well; this rules that out.
    EXPECT_GT(total, 0u);
    for (ShellTarget& target : targets)
        target.mHit.release();
}
