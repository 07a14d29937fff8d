/*
 * Spawns broken-off arms with and without a source creature and follows them from the set-up frame
 * to the shards they leave. The first frame builds three physics bodies at the creature's arm
 * joints, throws them with the arm's speed and starts the glow. After about 180 frames the arm
 * enters its death step, plays an effect and a sound, and hands over to one set of shards. Effects
 * and sounds are read by draining lists, so a test must empty them before the frame it wants to
 * observe.
 */
#include "uOmKamaBreakParts.h"
#include "../Om40Rig.h"
#include "uOmKamaIceBreak.h"

#include <functional>

class uOmKamaBreakPartsTest : public Om40Rig {
protected:
    void SetUp() override {
        Om40Rig::SetUp();
        for (const char* model : {uOm4007::kModel, uOm4008::kModel, uOm401E::kModel, uOm401F::kModel})
            writeModel(model, 4, false);
        writeChainLayout("tool\\Havok\\Constraint\\om4007", 3);
        writeModel("model\\om\\om4016\\om4016", uOmKamaIceBreak::kPieceNum, false);
        writeModel("model\\om\\om4021\\om4021", uOmKamaIceBreak::kPieceNum, false);
        writePieces("tool\\Havok\\LinkCollision\\om4016_%u", uOmKamaIceBreak::kPieceNum);
        mpCommon = writeSound("GH_COMMON\\GH_COMMON_00\\GH_COMMON_00", 40);
        mpGround = writeSound("GH\\GH_1600\\GH_1600", 48);
        writeEffects({0x33, 0x77, 0x07000004, 0x07000005, 0x0700001C, 0x0700001D, 0x08000008, 0x08000009,
                      0x0800000A, 0x0800000B, 0x08000032, 0x08000033, 0x08000034, 0x08000035});
        // The lists are emptied here so that a test reads only what its own arms start.
        takeEffects();
        takeEffects(uOm::kEffectLine);
        takeSounds();
    }
    /// Frames until the arm has left its line, stepping its dissolve on.
    u32 runToDeath(uOmKamaBreakParts* arm) {
        return framesUntil([&] { return !onSpawnLine(arm); }, 3000);
    }

    rSoundRequest* mpCommon = nullptr;
    rSoundRequest* mpGround = nullptr;
};

TEST_F(uOmKamaBreakPartsTest, withoutACreatureTheArmBuildsNoBodiesButStillShowsItsBreakEffect) {
    uOm4007* arm = spawnFromRecord<uOm4007>({0.0f, 300.0f, 0.0f});
    ASSERT_NE(arm, nullptr);
    // Counted before the first frame, because that frame is the one that would add bodies.
    const u32 bodies = bodyNum();
    frame();
    EXPECT_FALSE(arm->mIsMoveHavok);
    EXPECT_EQ(arm->mpBody[0], nullptr);
    EXPECT_EQ(bodyNum(), bodies);
    EXPECT_TRUE(has(effects(), 0x33));
}

TEST_F(uOmKamaBreakPartsTest, theArmTakesTheCreaturesArmJointsSpinsWithItsSpeedAndItsGlowFades) {
    struct Case {
        std::function<uOmKamaBreakParts*()> mSpawn;
        u32 mBase;
        u32 mEffect;
    };
    // The base is the first of three consecutive creature joints, 34 to 36 for one side and 38 to
    // 40 for the other. The effect separates the plain pair from the variant pair.
    const Case cases[] = {{[this] { return spawnAtSource<uOm4007>(); }, 34, 0x33},
                          {[this] { return spawnAtSource<uOm4008>(); }, 38, 0x33},
                          {[this] { return spawnAtSource<uOm401E>(); }, 34, 0x77},
                          {[this] { return spawnAtSource<uOm401F>(); }, 38, 0x77}};
    for (const Case& c : cases) {
        uOmKamaBreakParts* arm = c.mSpawn();
        ASSERT_NE(arm, nullptr);
        SCOPED_TRACE(arm->getClassInfo()->getName());
        // The speed has to be set before the first frame, which turns it into the throw of the
        // bodies.
        arm->mSpd = ZeVector3(0.0f, 0.0f, 5.0f);
        ZeVector3 joints[3];
        // The joints are read before the frame runs, so the bodies are compared with the pose the
        // arm was spawned from.
        for (u32 k = 0; k < 3; ++k)
            mpSource->getJointWorldPos(joints[k], c.mBase + k);
        frame();
        EXPECT_TRUE(arm->mIsMoveHavok);
        // The chain pulls its bodies together in the first world step: their mean stays at the creature's
        // arm, and their mean speed is what the throw gave (4 × speed on body 0, -0.5 × speed on body 2).
        ZeVector3 mean, speed;
        for (u32 k = 0; k < 3; ++k) {
            ASSERT_NE(arm->mpBody[k], nullptr) << k;
            ZeVector3 at, v;
            sHavok::spInstance->getBodyPosition(at, arm->mpBody[k]);
            sHavok::spInstance->getLinearVelocity(v, arm->mpBody[k]);
            mean = mean + at * (1.0f / 3.0f);
            // The speeds are added up, not averaged. With a speed of 5, body 0 gets 20 and body 2
            // gets -2.5, so the sum along z is 17.5.
            speed = speed + v;
        }
        EXPECT_NEAR(mean.x, (joints[0].x + joints[1].x + joints[2].x) / 3.0f, 15.0f) << "this side's arm";
        EXPECT_NEAR(speed.z, 20.0f - 2.5f, 0.5f);
        EXPECT_EQ(arm->mPartsLightMapScale.x, 6.0f) << "the set-up frame";
        // The set-up frame leaves the glow at its full 6. Each later frame takes 1 off, giving 5
        // here and 3 after two more.
        frame();
        EXPECT_EQ(arm->mPartsLightMapScale.x, 5.0f) << "one update of the glow gone";
        frame(2);
        EXPECT_EQ(arm->mPartsLightMapScale.x, 3.0f);
        EXPECT_EQ(arm->getMaterialLightMapScale(0), arm->mPartsLightMapScale);
        EXPECT_NE(arm->getLightMapScale(), arm->mPartsLightMapScale);
        EXPECT_EQ(arm->getMaterialLightMapScale(1), arm->getLightMapScale()) << "other parts do not glow";
        EXPECT_TRUE(has(effects(), c.mEffect));
        discard(arm);
    }
}

TEST_F(uOmKamaBreakPartsTest, onlyTheVariantsArmKnocksOnTheGroundAndOnlyOnce) {
    uOm4007* plain = spawnAtSource<uOm4007>();
    uOm401E* variant = spawnAtSource<uOm401E>();
    ASSERT_TRUE(plain && variant);
    std::vector<std::pair<const cResource*, s32>> plays;
    u32 knocks = 0;
    // 120 frames end well before the death step at about 180, so both arms still exist when their
    // flags are read below.
    for (u32 f = 0; f < 120; ++f) {
        frame();
        // Both arms play into the same list, so the total of one knock together with the two flags
        // shows that it came from the variant.
        for (const auto& play : takeSounds())
            knocks += play.first == mpGround && play.second == uOmKamaBreakParts::kGroundSound;
    }
    EXPECT_TRUE(variant->mIsCallGroundSe);
    EXPECT_FALSE(plain->mIsCallGroundSe);
    EXPECT_EQ(knocks, 1u);
}

TEST_F(uOmKamaBreakPartsTest, after180FramesTheArmDiesAndLeavesItsShards) {
    struct Case {
        std::function<uOmKamaBreakParts*()> mSpawn;
        bool mIsFrozen;
        u32 mFirstPart;
    };
    const Case cases[] = {{[this] { return spawnAtSource<uOm4007>(); }, false, 0},
                          {[this] { return spawnAtSource<uOm4008>(); }, false, 3},
                          {[this] { return spawnAtSource<uOm4007>(); }, true, 0}};
    for (const Case& c : cases) {
        uOmKamaBreakParts* arm = c.mSpawn();
        ASSERT_NE(arm, nullptr);
        SCOPED_TRACE(arm->getClassInfo()->getName());
        SCOPED_TRACE(c.mIsFrozen);
        // Set before the death step, which picks the effect, the sound and the kind of shards by
        // this flag.
        arm->mIsDieForceCarbon = c.mIsFrozen;
        u32 lying = 0;
        // State 14 is the death step. The limit of 300 ends the loop if the arm never gets there,
        // and the range check below then fails.
        while (lying < 300 && arm->mRno2 != 14) {
            frame();
            ++lying;
        }
        EXPECT_GE(lying, 180u);
        EXPECT_LE(lying, 185u);
        // Drops what the arm started while lying, so the next frame's lists hold only what the
        // death step starts.
        effects();
        takeSounds();
        frame();
        const std::vector<std::string> started = effects();
        EXPECT_TRUE(has(started, arm->getDieEffectId()));
        EXPECT_EQ(takeSounds(),
                  (std::vector<std::pair<const cResource*, s32>>{{mpCommon, c.mIsFrozen ? 31 : 24}}));
        runToDeath(arm);
        const std::vector<uOm4016*> ordinary = spawned<uOm4016>();
        const std::vector<uOm4021*> frozen = spawned<uOm4021>();
        // Both kinds are counted together, so a set of the wrong kind or a second set fails. The
        // lookup by kind below then relies on there being exactly one.
        ASSERT_EQ(ordinary.size() + frozen.size(), 1u);
        const uOmKamaIceBreak* shards =
            c.mIsFrozen ? static_cast<uOmKamaIceBreak*>(frozen.at(0)) : ordinary.at(0);
        EXPECT_EQ(shards->mCtrlNum, 3u);
        frame();
        // Three parts in a row are driven: 0 to 2 for a first part of 0, and 3 to 5 for a first
        // part of 3.
        for (u32 part = 0; part < uOmKamaIceBreak::kPieceNum; ++part)
            EXPECT_EQ(shards->mIsJointCtrl[part], part >= c.mFirstPart && part < c.mFirstPart + 3) << part;
        // The shards must be gone before the next case, whose count of shard sets would otherwise
        // include them.
        framesUntilGone(shards, 400);
    }
}
