/*
 * Drops two pieces off the rig's source creature, the armour uOm4019 and the shell uOm401A, and
 * follows each to its end. A test moves the source, runs a frame, spawns the piece there and then
 * counts frames. The armour is watched through mRno1 and its timers, the shell through mRno3 and
 * mBounceLeft. Sounds and effects are drained as they are read, so they have to be gathered frame
 * by frame.
 */
#include "uOm4019.h"
#include "../Om40Rig.h"
#include "cThinkOm40xx.h"
#include "rCloth.h"

#include <algorithm>

class uOm4019Test : public Om40Rig {
protected:
    void SetUp() override {
        Om40Rig::SetUp();
        writeModel("model\\gh\\gh13\\om4019", 2, false);
        writeCollision("collision\\om\\om4019\\om4019");
        rCloth cloth;
        writeFile("model\\gh\\gh13\\om4019", "cdf", saveBytes(cloth));
        writeChainLayout("tool\\Havok\\Constraint\\om4019", 2);
        writeModel("model\\gh\\gh11\\om401A", 1, false);
        writeMotion("motion\\gh\\gh11\\om401A");
        mpBank = writeSound("GH\\GH_1300\\GH_1300", 90);
        mpCommon = writeSound("GH_COMMON\\GH_COMMON_00\\GH_COMMON_00", 40);
        writeEffects({166, 0x07000016, 0x08000026, 0x08000027, 153, 0x09000008, 0x09000007, 0x07000015,
                      0x07000014, 0x0A00000F, 0x0A00000C, 0x0A00000E, 0x08000025, 0x08000022, 0x08000024});
        // What the setup itself queued is thrown away, so the tests see output from their own
        // objects.
        effects();
        takeSounds();
    }
    /// Frames until `unit` enters its death mode, at most `limit`.
    u32 framesUntilDeath(const uCharacter* unit, u32 limit) {
        return framesUntil([&] { return unit->mRno1 == 4; }, limit);
    }

    rSoundRequest* mpBank = nullptr;
    rSoundRequest* mpCommon = nullptr;
};

TEST_F(uOm4019Test, withoutItsTwoJointsTheArmourBuildsNothingShowsNoEffectAndStillDiesAfter210Frames) {
    // This replaces the two-joint model of SetUp before anything is spawned from it.
    writeModel("model\\gh\\gh13\\om4019", 1, false);
    mpSource->setPos({0.0f, 1000.0f, 0.0f});  // no ground under the one joint
    frame();
    // The count is taken before the spawn, so the comparison holds however many bodies the source
    // already owns.
    const u32 bodies = bodyNum();
    uOm4019* armour = spawnAtSource<uOm4019>();
    ASSERT_NE(armour, nullptr);
    // The joint base has to be in place before the armour's first frame, because the bodies and
    // the effect are checked right after that frame.
    armour->mJointBase = 20;
    frame();
    EXPECT_EQ(bodyNum(), bodies);
    EXPECT_FALSE(has(effects(), 166));
    // Counting starts after the frame already run, so a life of 210 frames can read as 209. The
    // limit of 400 lies well above 215, so an armour that does not die fails the upper bound.
    const u32 frames = framesUntilDeath(armour, 400);
    EXPECT_GE(frames, 209u);
    EXPECT_LE(frames, 215u);
}

TEST_F(uOm4019Test, theArmoursLyingTimeStartsCountingTheFrameAfterItIsSet) {
    mpSource->setPos({0.0f, 1000.0f, 0.0f});  // far from the ground
    frame();
    uOm4019* armour = spawnAtSource<uOm4019>();
    ASSERT_NE(armour, nullptr);
    armour->mJointBase = 20;
    frame();
    // The step is put back to 0 and modeAction called by hand, so single calls can be compared.
    // The first call loads mFTimer0 with kLieFrames and moves on to step 1 without counting; the
    // second brings it to kLieFrames - 1. mFTimer1 has already lost one in the first call.
    armour->mRno3 = 0;
    armour->modeAction();
    EXPECT_EQ(armour->mRno3, 1);
    EXPECT_EQ(armour->mFTimer0, uOm4019::kLieFrames);
    EXPECT_EQ(armour->mFTimer1, uOm4019::kSoundDelay - 1.0f) << "the sound delay runs every frame";
    armour->modeAction();
    EXPECT_EQ(armour->mFTimer0, uOm4019::kLieFrames - 1.0f);
}

TEST_F(uOm4019Test, onTheGroundTheArmourSoundsItsLandingAndLiesOnly90Frames) {
    mpSource->setPos({0.0f, 100.0f, 0.0f});
    frame();
    uOm4019* armour = spawnAtSource<uOm4019>();
    ASSERT_NE(armour, nullptr);
    armour->mJointBase = 20;
    frame();
    EXPECT_TRUE(has(effects(), 166));
    EXPECT_NE(armour->mpBody[0], nullptr);
    EXPECT_NE(armour->mpBody[1], nullptr);
    EXPECT_TRUE(armour->mSynchroFlag & 1);
    std::vector<s32> played;
    u32 frames = 0;
    // The bound of 400 keeps an armour that does not die from hanging the test; it then fails the
    // limit of 95 below. Sounds of other banks are dropped, since a number has meaning only within
    // its bank.
    while (frames < 400 && armour->mRno1 != 4) {
        frame();
        ++frames;
        for (const auto& play : takeSounds()) {
            if (play.first == mpBank)
                played.push_back(play.second);
        }
    }
    EXPECT_NE(std::find(played.begin(), played.end(), uOm4019::kLandSound), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), uOm4019::kDropSound), played.end());
    EXPECT_LE(frames, 95u) << "the ground shortens the wait";
}

TEST_F(uOm4019Test, theShellStopsAtItsThirdBounceOrThirtyFramesAfterItsFirst) {
    struct Case {
        f32 mHeight;  // of the shell's start
        f32 mDropSpeed;
        u32 mBounces;
    };
    // From low heights the three bounces come within 30 frames of the first; from high up the first
    // bounce throws the shell so far that it lies 30 frames later, before its second.
    const Case cases[] = {{400.0f, 0.0f, 3}, {100.0f, 0.0f, 3}, {3000.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mHeight);
        mpSource->setPos({0.0f, c.mHeight, 0.0f});
        frame();
        uOm401A* shell = spawnAtSource<uOm401A>();
        ASSERT_NE(shell, nullptr);
        frame();
        ZeVector3 start;
        mpSource->getJointWorldPos(start, uOm401A::kSourceJoint);
        EXPECT_NEAR(length(shell->getPos() - start), 0.0f, 1.0f) << "at the creature's joint 25";
        u32 frames = 0;
        u32 sinceFirst = 0;
        while (frames < 300 && shell->mRno3 != 2) {
            frame();
            ++frames;
            // The frame of the first bounce counts too, which is why a wait of 30 frames is
            // accepted as 29 to 31.
            if (shell->mBounceLeft < uOm401A::kBounceNum)
                ++sinceFirst;
        }
        EXPECT_EQ(shell->mRno3, 2) << "finished";
        EXPECT_LE(uOm401A::kBounceNum - shell->mBounceLeft, 3);
        EXPECT_EQ(u32(uOm401A::kBounceNum - shell->mBounceLeft), c.mBounces);
        // Bounces left over mean that the shell stopped by time, as in the 3000 case with its
        // single bounce. A shell that used them all up has no wait to check.
        if (shell->mBounceLeft > 0) {
            EXPECT_LE(sinceFirst, 31u) << "at most 30 frames after the first bounce";
            EXPECT_GE(sinceFirst, 29u) << "the wait after the first bounce ran out";
        }
        EXPECT_TRUE(shell->mMomentFlag & cThinkOm4006::kMomentFinished);
        EXPECT_EQ(length(shell->mSpd), 0.0f);
        takeEffects();  // before their owner goes
        takeEffects(uOm::kEffectLine);
        discard(shell);
    }
}

TEST_F(uOm4019Test, aFrozenCreaturesShellDiesWithTheFrozenEffectsAndSounds) {
    struct Case {
        bool mIsFrozen;
        u32 mStartEffect;
        s32 mStartSound;
        u32 mEndEffect;
        s32 mEndSound;
    };
    // The sound numbers belong to the common bank: 24 then 25 for a normal death, 31 then 32 for a
    // frozen one.
    const Case cases[] = {{false, 0x07000015, 24, 0x08000022, 25}, {true, 0x09000008, 31, 0x0A00000C, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mIsFrozen);
        uOm401A* shell = spawnAtSource<uOm401A>();
        ASSERT_NE(shell, nullptr);
        // The flag is set before the shell's first frame, so it already holds when the death picks
        // its effects and sounds.
        shell->mIsDieForceCarbon = c.mIsFrozen;
        framesUntilDeath(shell, 400);
        std::vector<std::string> files;
        std::vector<s32> sounds;
        // Once the shell has left the line, its pointer is only compared, not read. The bound of
        // 1000 makes a shell that stays fail the check after the loop.
        for (u32 f = 0; f < 1000 && onSpawnLine(shell); ++f) {
            frame();
            for (const std::string& file : effects())
                files.push_back(file);
            for (const auto& play : takeSounds()) {
                if (play.first == mpCommon)
                    sounds.push_back(play.second);
            }
        }
        EXPECT_FALSE(onSpawnLine(shell)) << "the object ends";
        EXPECT_TRUE(has(files, c.mStartEffect));
        EXPECT_TRUE(has(files, c.mEndEffect));
        // The whole list is compared, so an extra, repeated or swapped sound from the common bank
        // fails. The effects above only have to be among those shown.
        EXPECT_EQ(sounds, (std::vector<s32>{c.mStartSound, c.mEndSound}));
    }
}
