// The split shot and its fragments on the shared device with a physics world: the flight, the range and
// contact bursts with their fans, the fragments' arming, their own stage test and their blasts.
#include "uShellModel06.h"
#include "CollisionTestSupport.h"
#include "GameMath.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "ZeHeapAllocator.h"
#include "cHitParam.h"
#include "sVelderMain.h"
#include "uShellEffectA3.h"
#include "uShellEffectAE.h"
#include "uShellModel03.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The firing mech: a character at the origin.
class Sh06Firer : public uCharacter {
public:
    // The firer is never added to a unit line, so no frame updates it. Its state and matrices are
    // therefore set once here, before a shell reads them.
    Sh06Firer() {
        mControlStatus = ControlEnemy;
        setState(cUnit::StateAlive);
        updateLocalMatrix();
        updateWorldMatrix();
    }
};

// Each test gets the full set of resources from SetUp and has to leave both unit lines empty
// between its own cases. The shells hold pointers to mFirer, a member that is destroyed only after
// TearDown has taken them off the lines.
class ShellModel06Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // Every random draw is 10: 10 degrees of jitter in both fans.
        sVelderMain::getInstance()->mSystemFlag |= sVelderMain::SystemBenchmark;
        // The model, sound and effect files are written before the requests at the end, which look
        // for them.
        writeModel("model\\sh\\sh06\\sh06");
        writeModel("model\\sh\\sh03\\sh03");
        // The order fixes the indices of mBurstSe: index 2 is SH_0617, the sound the range burst
        // test expects from type 4.
        for (const char* sound : {"SH\\SH_0645\\SH_0645", "SH\\SH_0641\\SH_0641", "SH\\SH_0617\\SH_0617"})
            mBurstSe.push_back(writeSound(sound, 2));
        writeSound("SYSTEM\\SYSTEM_00\\SYSTEM_00", 2);
        writeSound("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", 30);
        writeSound("SH\\SH_AE00\\SH_AE00", 2);
        writeEffects({0x02000019, 0x0200001A, uShellModel06::kBurstEffect, 0x04000126, 0x03000017, 0x040000E6,
                      0x040000E7, 0x0200007A, 0x0200007B, 0x03000047, 0x0400015D, 0x0400015E, 0x0B000020,
                      0x0B000021});
        for (u8 type = 0; type < uShellModel06::kTypeNum; ++type)
            ASSERT_TRUE(uShellModel06::requestResources(type)) << u32(type);
    }
    void TearDown() override {
        // takeEffects also empties the line it reads. Here the returned names are dropped and only
        // the emptying matters: units have to be gone before the resources they use are released.
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        for (u8 type = 0; type < uShellModel06::kTypeNum; ++type)
            uShellModel06::releaseResources(type);
        dropStageMesh();
        // Swapping with an empty temporary frees the storage at once, where clear() would keep the
        // capacity until the fixture is destroyed.
        std::vector<rSoundRequest*>().swap(mBurstSe);  // before the heaps go
        // sVelderMain is shared by the whole process, so a bit left set would fix the random draws
        // of later tests too.
        sVelderMain::getInstance()->mSystemFlag &= ~u32(sVelderMain::SystemBenchmark);
        OmTestRig::TearDown();
    }

    /// How often the effect file of `id` is among `files`.
    static size_t count(const std::vector<std::string>& files, u32 id) {
        return size_t(std::count(files.begin(), files.end(), effectFile(id)));
    }
    /// A split shot as the creators fire it: range 5000, mode 0, `count` fragments, no spread.
    uShellModel06* fire(const ZeVector3& start, const ZeVector3& target, u32 count = 5, u8 type = 4,
                        cUnit* owner = nullptr) {
        // A null owner means mFirer, so a shell cannot be fired ownerless through this helper. The
        // test that needs one clears mpHitParent afterwards.
        cUnit* by = owner ? owner : &mFirer;
        auto* shell = new uShellModel06(start, target, 5000.0f, 0, count, 0.0f, by, by, type);
        // Set before the shell is added, so a burst can hand both values on: the range burst test
        // expects 3 and StatusControlled on each fragment.
        shell->mControlStatus = 3;
        shell->mStatus |= uCharacter::StatusControlled;
        // The unit line takes the shell over, so the tests do not delete it. Only shells that were
        // never added are deleted by hand.
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, shell);
        return shell;
    }
    /// A static floor at height 0 of the shells' collision list.
    void addFloor() {
        // The helper below is called with a leading :: because this member has the same name and
        // would otherwise hide it.
        SbcBuilder builder;
        builder.addPart();
        ::addFloor(builder, 0.0f, 0.0f, 5000.0f, 0.0f, false, 0x1000);
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder, 2));
    }
    /// The fan direction of fragment `i` of `count` with `jitter` degrees, before the turn.
    static ZeVector3 rangeFan(u32 i, u32 count, f32 jitter) {
        // The fragments share the circle evenly, starting one share in. With five and a jitter of
        // 10 the angles are 82, 154, 226, 298 and 370 degrees; with three they are 130, 250 and
        // 370.
        const f32 a = (360.0f / f32(count) * f32(i + 1) + jitter) * kDegree;
        // kElevation is in radians and its negation is the tilt away from the axis: 0 would be
        // straight along it.
        const f32 t = -uShellModel06::kElevation[i];
        // The axis is +z, and the result has length 1 because the x and y parts together make
        // sin(t) and z is cos(t).
        return ZeVector3(-std::sin(a) * std::sin(t), std::cos(a) * std::sin(t), std::cos(t));
    }

    Sh06Firer mFirer;
    std::vector<rSoundRequest*> mBurstSe;
};

TEST_F(ShellModel06Test, aRangeBurstThrowsTheStraightFragmentAndTheFanAtItsAnglesAndTilts) {
    const struct {
        const char* mName;
        u32 mCount;
    } cases[] = {{"the creators' five", 5}, {"uRg41's three", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // The shell aims 150 above its target, so 350 becomes 500, the start height, and the
        // flight is level along +z. That is the axis of rangeFan, so its directions compare
        // without a turn.
        uShellModel06* shell = fire(ZeVector3(0, 500, 0), ZeVector3(0, 350, 1000), c.mCount);
        ASSERT_TRUE(closeTo(shell->mDir, ZeVector3(0, 0, 1))) << "aimed 150 above the target";
        // Called directly with mRno2 untouched, which gives the range burst. The contact burst
        // needs mRno2 at 2.
        shell->burst();
        const auto fragments = unitsOf<uShellModel03>(uShellModel::kMoveLine);
        ASSERT_EQ(fragments.size(), c.mCount + 1);
        // The shell's position less one launch step: the fragments start where the shell was, not
        // ahead of it.
        const ZeVector3 from = shell->getPos() - shell->mLaunchSpd;
        EXPECT_TRUE(closeTo(fragments[0]->mStartPos, from)) << "one launch step behind";
        EXPECT_TRUE(closeTo(fragments[0]->mDir, ZeVector3(0, 0, 1)));
        // The straight fragment is added first, so fan fragment i sits at index i + 1.
        for (u32 i = 0; i < c.mCount; ++i) {
            EXPECT_TRUE(closeTo(fragments[i + 1]->mDir, rangeFan(i, c.mCount, 10.0f))) << i;
            EXPECT_EQ(fragments[i + 1]->mShellType, 4);
            EXPECT_EQ(fragments[i + 1]->mControlStatus, 3);
            EXPECT_TRUE(fragments[i + 1]->mStatus & uCharacter::StatusControlled);
        }
        const auto spawned = takeEffects(kEffectLine);
        EXPECT_NE(std::find(spawned.begin(), spawned.end(), effectFile(uShellModel06::kBurstEffect)),
                  spawned.end());
        const auto sounds = takeSounds();
        // Both request numbers, 0 and 1, of the burst sound have to be played exactly once for the
        // whole burst, not once for each fragment.
        EXPECT_EQ(
            std::count(sounds.begin(), sounds.end(), std::make_pair<const cResource*, s32>(mBurstSe[2], 0)),
            1);
        EXPECT_EQ(
            std::count(sounds.begin(), sounds.end(), std::make_pair<const cResource*, s32>(mBurstSe[2], 1)),
            1);
        // Without this the six fragments of the first case would be counted again in the second,
        // which expects four.
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModel06Test, aRangeBurstOfAnObliqueFlightFansAroundItsDirectionAtTheTilts) {
    uShellModel06* shell = fire(ZeVector3(0, 500, 0), ZeVector3(1000, 850, 1000));
    // With the aim raised by 150 the way is (1000, 500, 1000), whose length is 1500, hence thirds.
    const ZeVector3 dir(2.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f);
    ASSERT_TRUE(closeTo(shell->mDir, dir));
    shell->burst();
    const auto fragments = unitsOf<uShellModel03>(uShellModel::kMoveLine);
    ASSERT_EQ(fragments.size(), 6u);
    EXPECT_TRUE(closeTo(fragments[0]->mDir, dir));
    for (u32 i = 0; i < 5; ++i) {
        // The dot product of two unit vectors can round to just above 1, where acos gives NaN, so
        // it is capped. Only the tilt is compared; the angle around the flight is left open.
        const f32 tilt = std::acos(std::fmin(1.0f, dot(fragments[i + 1]->mDir, dir)));
        EXPECT_NEAR(tilt, -uShellModel06::kElevation[i], 1e-3f) << i;
    }
}

TEST_F(ShellModel06Test, theFragmentsComeFromTheUnitHeap) {
    ZeHeapAllocator unitHeap("Unit", 3, 0x400000);
    ZeHeapAllocator effectHeap("Effect", 3, 0x400000);
    ZeAllocator* saved[2] = {zeGetSlot(ZeHeapSlot::Unit), zeGetSlot(ZeHeapSlot::Effect)};
    // The slots are switched before the shell is fired, so everything created from here on comes
    // from the two local heaps.
    zeSetSlot(ZeHeapSlot::Unit, &unitHeap);
    zeSetSlot(ZeHeapSlot::Effect, &effectHeap);
    uShellModel06* shell = fire(ZeVector3(0, 500, 0), ZeVector3(0, 350, 1000));
    shell->burst();
    const auto fragments = unitsOf<uShellModel03>(uShellModel::kMoveLine);
    // EXPECT and not ASSERT: an early return would skip the cleanup below and leave the slots
    // pointing at heaps that no longer exist.
    EXPECT_EQ(fragments.size(), 6u);
    for (const uShellModel03* fragment : fragments)
        EXPECT_TRUE(unitHeap.ownsRegion(fragment));
    // The units have to go while their heaps are still alive, and so before the slots are put back
    // and the local heaps are destroyed at the end of the test.
    takeEffects(kEffectLine);
    takeEffects(kShellLine);
    zeSetSlot(ZeHeapSlot::Unit, saved[0]);
    zeSetSlot(ZeHeapSlot::Effect, saved[1]);
}

TEST_F(ShellModel06Test, aContactBurstThrowsBackAlongTheFlightAndFansAroundTheNormal) {
    uShellModel06* shell = fire(ZeVector3(0, 500, 0), ZeVector3(0, 350, 1000));
    // A contact is set up by hand: mRno2 at 2 chooses the contact burst and mSplitVec is the
    // wall's normal, here straight against the flight.
    shell->mRno2 = 2;
    shell->mSplitVec = ZeVector3(0, 0, -1);
    shell->burst();
    const auto fragments = unitsOf<uShellModel03>(uShellModel::kMoveLine);
    ASSERT_EQ(fragments.size(), 6u);
    EXPECT_TRUE(closeTo(fragments[0]->mDir, ZeVector3(0, 0, -1))) << "back along the flight";
    // The contact fan is built around +y and then turned by the shortest rotation that takes +y
    // onto the normal.
    const ZeMatrix turn = quatToMatrix(uShellModel::arcRotation(ZeVector3(0, 1, 0), ZeVector3(0, 0, -1)));
    for (u32 i = 0; i < 5; ++i) {
        const f32 a = (72.0f * f32(i + 1) + 10.0f) * kDegree;
        const f32 t = -uShellModel06::kElevation[i];
        // The same angles and tilts as in rangeFan, but with cos(t) on y, since the axis is +y
        // before the turn.
        const ZeVector3 local(-std::sin(a) * std::sin(t), std::cos(t), -std::cos(a) * std::sin(t));
        EXPECT_TRUE(closeTo(fragments[i + 1]->mDir, transformVector(local, turn))) << i;
        EXPECT_LT(fragments[i + 1]->mDir.z, 0.0f) << "out of the wall";
    }
    // The flight is along +z, so one launch step back is on the side of the wall the shell came
    // from.
    EXPECT_TRUE(closeTo(fragments[0]->mStartPos, shell->getPos() - shell->mLaunchSpd))
        << "in front of the wall";
}

TEST_F(ShellModel06Test, anOwnerlessRangeBurstMakesOnlyTheStraightFragment) {
    uShellModel06* shell = fire(ZeVector3(0, 500, 0), ZeVector3(0, 350, 1000));
    shell->mpHitParent = nullptr;
    // Drops whatever firing has queued, so the check for silence below covers the burst alone.
    takeSounds();
    shell->burst();
    EXPECT_EQ(unitsOf<uShellModel03>(uShellModel::kMoveLine).size(), 1u);
    EXPECT_TRUE(takeEffects(kEffectLine).empty());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(ShellModel06Test, theRangeTestTakesOnlyTheHorizontalDistance) {
    const struct {
        ZeVector3 mPos;
        // The range is 5000. (3000, 4001) is about 5000.8 away and splits; (3000, 3990) is about
        // 4992 and does not, although its height of 9000 puts it well beyond 5000 in space.
        bool mSplits;
    } cases[] = {{{3000, 9000, 4001}, true}, {{3000, 9000, 3990}, false}, {{0, 20000, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mPos.z);
        // Aimed almost straight up, so the flight adds next to nothing to the horizontal distance
        // that setPos chooses below.
        uShellModel06* shell = fire(ZeVector3(0, 0, 0), ZeVector3(0, 10000, 10));
        frame();
        shell->setPos(c.mPos);
        shell->update();
        // The split counts whether it is still a pending request or has already become the running
        // action.
        EXPECT_EQ(requestedAction(*shell) == 1 || shell->mRno2 == 1, c.mSplits);
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModel06Test, onlyADamagingHitSetsItOff) {
    Sh06Firer attacker;
    ASSERT_TRUE(attacker.mHit.init(&attacker, 1, true));
    cHitTree::Node* strike = attacker.mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere);
    ASSERT_NE(strike, nullptr);
    // 0 and 1 sit on either side of the limit: a hit without damage points is ignored and a single
    // point is enough.
    for (s32 point : {0, 1, 400}) {
        SCOPED_TRACE(point);
        cHitParamRecord record;
        record.Point = point;
        strike->setAtckParam(&record);
        uShellModel06* shell = fire(ZeVector3(0, 500, 0), ZeVector3(0, 350, 1000));
        shell->receiveHit(shell->mHit.getNode(1), strike, &attacker);
        EXPECT_EQ(requestedAction(*shell) == 2, point > 0);
        if (point > 0) {
            // No contact set the fan's axis: it opens around straight up. The first frame starts the shell.
            frame(2);
            const auto fragments = unitsOf<uShellModel03>(uShellModel::kMoveLine);
            ASSERT_EQ(fragments.size(), 6u);
            EXPECT_TRUE(closeTo(fragments[0]->mDir, ZeVector3(0, 0, -1))) << "thrown back";
            for (u32 i = 0; i < 5; ++i) {
                const f32 a = (72.0f * f32(i + 1) + 10.0f) * kDegree;
                const f32 t = -uShellModel06::kElevation[i];
                // The contact fan without its turn, because the axis is already +y.
                const ZeVector3 up(-std::sin(a) * std::sin(t), std::cos(t), -std::cos(a) * std::sin(t));
                EXPECT_TRUE(closeTo(fragments[i + 1]->mDir, up)) << i;
            }
        }
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModel06Test, atMaterial19ItSpawnsTheWaterBurstInsteadOfFragmentsAndEndsAfterTenFrames) {
    uShellModel06* shell = fire(ZeVector3(0, 500, 0), ZeVector3(0, 350, 1000));
    frame();
    // The water burst is made inside this call, so it can be checked without another frame.
    shell->onHitGeometry(ZeVector3(0, 500, 100), ZeVector3(0, 1, 0), 1, 19);
    EXPECT_EQ(unitsOf<uShellEffectAE>(uShellModel::kMoveLine).size(), 1u);
    EXPECT_TRUE(unitsOf<uShellModel03>(uShellModel::kMoveLine).empty());
    EXPECT_EQ(shell->getState(), cUnit::StateAlive) << "the shell flies on";
    shell->requestAction(uCharacter::ModeAction, 2);
    frame();
    EXPECT_TRUE(unitsOf<uShellModel03>(uShellModel::kMoveLine).size() == 6u || shell->mRno3 == 1);
    // Ten frames and two to spare.
    frame(12);
    EXPECT_NE(shell->getState(), cUnit::StateAlive) << "ended after its ten frames";
}

TEST_F(ShellModel06Test, aSlowFrameTakesAtMostTwentyGravitySteps) {
    uShellModel06* shell = fire(ZeVector3(0, 500, 0), ZeVector3(0, 350, 1000));
    frame();
    const s32 before = shell->mStepCount;
    // The pending steps are mStepTime less mStepCount: 1 ahead gives 1, while 50 ahead is cut to
    // 20.
    shell->mStepTime = f32(before) + 1.0f;
    EXPECT_EQ(shell->pendingSteps(), 1u) << "one a frame at the normal delta";
    shell->mStepTime = f32(before) + 50.0f;
    EXPECT_EQ(shell->pendingSteps(), 20u);
    const f32 vy = shell->mSpd.y;
    shell->update();
    EXPECT_EQ(shell->mStepCount, before + 20);
    // Each step takes 0.098 off the vertical speed, so twenty steps take 1.96.
    EXPECT_NEAR(shell->mSpd.y, vy - 20 * 0.098f, 1e-3f);
}

TEST_F(ShellModel06Test, fragmentsLaunchAtTwentyAStepFallBy098AndArmAfterTenFrames) {
    auto* fragment = new uShellModel03(ZeVector3(0, 800, 0), ZeVector3(0, 800, 100), &mFirer, &mFirer, 0);
    sUnit::spInstance->addUnit(uShellModel::kMoveLine, fragment);
    // A fragment aims straight at its target, without the 150 the split shot adds, so equal
    // heights give a level launch.
    EXPECT_TRUE(closeTo(fragment->mSpd, ZeVector3(0, 0, 20)));
    EXPECT_EQ(fragment->mRate.y, -0.98f);
    frame();
    ASSERT_EQ(fragment->mRno0, uCharacter::RoutineUpdate);
    // With the starting frame before it, this loop covers frames 2 to 9. The three frames after it
    // reach frame 12, so arming may fall anywhere from 10 to 12.
    for (u32 i = 0; i < 8; ++i) {
        frame();
        EXPECT_TRUE(fragment->mHit.mSleep) << "unarmed " << i;
    }
    frame(3);
    EXPECT_FALSE(fragment->mHit.mSleep) << "armed";
    EXPECT_TRUE(fragment->mObjAdj.mSleep);
}

TEST_F(ShellModel06Test, aType3FragmentExplodesInItsSecondFrameWithItsBlastUnderControlStatus5) {
    auto* fragment = new uShellModel03(ZeVector3(0, 800, 0), ZeVector3(0, 800, 100), &mFirer, &mFirer, 3);
    sUnit::spInstance->addUnit(uShellModel::kMoveLine, fragment);
    // The first frame only starts the fragment; the second is its first update, which requests the
    // explosion. The blast follows in the third.
    frame(2);
    EXPECT_EQ(requestedAction(*fragment), 1) << "requested in its first update";
    EXPECT_TRUE(unitsOf<uShellEffectA3>(uShellModel::kMoveLine).empty());
    frame();
    const auto blasts = unitsOf<uShellEffectA3>(uShellModel::kMoveLine);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->getRadius(), 270.0f);
    EXPECT_EQ(blasts[0]->mControlStatus, 5);
    // The blast sits 20 above the fragment, within a tolerance of 1.
    EXPECT_TRUE(closeTo(blasts[0]->getPos(), fragment->getPos() + ZeVector3(0, 20, 0), 1.0f));
}

TEST_F(ShellModel06Test, aFragmentsHitsExplodeUnderStatus5WhileScannedContactsEndItAsTheyCome) {
    enum Cause { Hit, DamageNode, Stage, Water, Unit };
    const struct {
        const char* mName;
        Cause mCause;
        size_t mBlasts;
        s32 mBlastStatus;
        size_t mBursts;
    } cases[] = {
        {"a hit received", Hit, 1, 5, 0},    {"a damage node touched", DamageNode, 1, 5, 0},
        {"a stage contact", Stage, 1, 3, 0}, {"a stage contact at material 19", Water, 1, 3, 1},
        {"a unit contact", Unit, 0, 0, 0},
    };
    const ZeVector3 at(0, 800, 150);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* fragment = new uShellModel03(ZeVector3(0, 800, 0), ZeVector3(0, 800, 100), &mFirer, &mFirer, 0);
        // A status other than 5, so the blast shows whether the cause replaced it: hits turn it
        // into 5, scanned contacts leave the 3.
        fragment->mControlStatus = 3;
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, fragment);
        frame();
        cHitTree::Node* attack = fragment->mHit.getNode(0);
        switch (c.mCause) {
        case Hit:
            // No attacker and no attack node: unlike the split shot, a fragment explodes without
            // asking for damage points.
            fragment->receiveHit(fragment->mHit.getNode(1), nullptr, nullptr);
            break;
        case DamageNode:
            // The attack parameter has to name a touched damage node before the contact is
            // reported. The fragment's own node 1 stands in for one.
            attack->getAtckParam()->mpDmgNode = fragment->mHit.getNode(1);
            fragment->onAttackContact(attack, nullptr, nullptr);
            break;
        case Stage:
        case Water:
            fragment->onHitGeometry(at, ZeVector3(0, 1, 0), 0, c.mCause == Water ? 19 : 1);
            break;
        case Unit:
            fragment->onHitCharacter(at, ZeVector3(0, 0, -1), &mFirer, 0);
            // Checked before the next frame, since the effect is made by the contact itself.
            EXPECT_EQ(count(takeEffects(kEffectLine), 0x03000017), 1u) << "only its hit effect";
            break;
        }
        frame();
        const auto blasts = unitsOf<uShellEffectA3>(uShellModel::kMoveLine);
        ASSERT_EQ(blasts.size(), c.mBlasts);
        // A unit contact leaves no blast, so there is no first element to read.
        if (!blasts.empty()) {
            EXPECT_EQ(blasts[0]->mControlStatus, c.mBlastStatus);
        }
        EXPECT_EQ(unitsOf<uShellEffectAE>(uShellModel::kMoveLine).size(), c.mBursts);
        frame(12);
        EXPECT_TRUE(unitsOf<uShellModel03>(uShellModel::kMoveLine).empty()) << "it ended";
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
    }
}

TEST_F(ShellModel06Test, anUnarmedFragmentsOwnTestFrom100AboveMeetsTheStage) {
    addFloor();
    auto* fragment = new uShellModel03(ZeVector3(0, 15, 0), ZeVector3(0, 15, 100), &mFirer, &mFirer, 0);
    sUnit::spInstance->addUnit(uShellModel::kMoveLine, fragment);
    frame();
    // Replaces the level launch speed, so the fragment heads straight down at the floor.
    fragment->mSpd = ZeVector3(0, -5, 0);
    // Called directly, so the request comes from the fragment's own action and not from a contact
    // the test reports.
    fragment->modeAction();
    EXPECT_EQ(requestedAction(*fragment), 1);
    EXPECT_EQ(fragment->mControlStatus, 5);
    // The explosion takes its direction from the floor's normal.
    EXPECT_TRUE(closeTo(fragment->mExplosionVec, ZeVector3(0, 1, 0)));
}

TEST_F(ShellModel06Test, badInputFromCreatorsIsRefusedWithoutReadingPastTheTables) {
    const struct {
        const char* mName;
        u8 mType;
        u32 mCount;
        ZeVector3 mTarget;
        // Expected of the split shot only; the fragment built from the same row is judged by its
        // own kTypeNum.
        bool mAlive;
    } cases[] = {{"a type past the table", 5, 5, {0, 0, 100}, false},
                 {"type 255", 255, 5, {0, 0, 100}, false},
                 {"no fragments", 0, 0, {0, 0, 100}, true},
                 {"a zero direction", 0, 5, {0, -150, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* shell =
            new uShellModel06(ZeVector3(), c.mTarget, 5000.0f, 0, c.mCount, 0.0f, nullptr, nullptr, c.mType);
        EXPECT_EQ(shell->getState() == cUnit::StateCreated, c.mAlive);
        EXPECT_LE(shell->mSplitNum, uShellModel06::kSplitMax);
        // Never added to a unit line, so the test still owns it.
        delete shell;
        auto* fragment = new uShellModel03(ZeVector3(), c.mTarget, nullptr, nullptr, c.mType);
        EXPECT_EQ(fragment->getState() == cUnit::StateCreated, c.mType < uShellModel03::kTypeNum);
        delete fragment;
    }
}

}  // namespace
