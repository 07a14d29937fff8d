/*
 * Checks the uOm4012 pieces that break off a creature: the part type picks which object parts are
 * shown, which creature joints they start from, and which physics layout and break effect they
 * get. The fixture writes the model, layouts, sound banks and effects; spawnPiece() then sets the
 * type and creature, and the next frame does the set-up. From there the tests follow the physics
 * body, the knock on the ground, and the brain's death request with its effects and sounds.
 * Effects and sounds are drained at chosen points, so each check sees the right stretch of time.
 */
#include "uOm4012.h"
#include "../Om40Rig.h"
#include "cThinkOm40xx.h"
#include "rHavokConstraintLayout.h"
#include "rHavokVertexLayout.h"

#include <algorithm>

class uOm4012Test : public Om40Rig {
protected:
    void SetUp() override {
        Om40Rig::SetUp();
        writeModel("model\\gh\\gh0a\\om4012", 14, false);
        // The files must exist before a piece is set up, as the type chooses among these four
        // constraint layouts and the two hulls below.
        for (u32 i = 0; i < 4; ++i)
            writeChainLayout("tool\\Havok\\Constraint\\om4012_" + std::to_string(i), 3);
        writeHull("tool\\Havok\\Vertex\\om4012_0");
        writeHull("tool\\Havok\\Vertex\\om4012_1");
        mpBank = writeSound("GH\\GH_0A00\\GH_0A00", 80);
        mpCommon = writeSound("GH_COMMON\\GH_COMMON_00\\GH_COMMON_00", 40);
        writeEffects({0x77, 0x2C, 0x0700000C, 0x0700000B, 0x0700000D, 0x0700000E, 0x08000016, 0x08000015,
                      0x08000017, 0x08000018});
        // The results are dropped on purpose: a test should see just the effects and sounds of its
        // own pieces.
        effects();
        takeSounds();
    }
    /// The direction of the effect `id` on the lines the object uses; null when it was not requested.
    static const ZeVector3* effectDir(u32 id) {
        for (u32 line : {0u, uOm::kEffectLine}) {
            for (const cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
                const auto* edit = zeCast<uVelderEffectEdit>(const_cast<cUnit*>(u));
                // The pointer refers to the vector inside the effect unit, so it should be read at
                // once, before further frames can end that unit.
                if (edit && edit->getUnitName() == effectFile(id))
                    return &edit->getDirectionVec();
            }
        }
        return nullptr;
    }
    uOm4012* spawnPiece(s8 type, bool withCreature = true) {
        uOm4012* piece = spawnFromRecord<uOm4012>({0.0f, 300.0f, 0.0f});
        if (!piece)
            return nullptr;
        // Without a creature mpGenerator is left as the spawn made it, which is the case of the
        // missing creature.
        if (withCreature)
            piece->mpGenerator = mpSource;
        // Both fields must be filled in before the next frame, whose set-up reads them.
        piece->mSetPartsNo = type;
        return piece;
    }

    rSoundRequest* mpBank = nullptr;
    rSoundRequest* mpCommon = nullptr;
};

TEST_F(uOm4012Test, eachPartTypeTakesItsCreatureJointsShowsItsGroupAndGetsItsLayoutAndBreakEffect) {
    // One row of expectations per part type. The index in mPieces is the slot: for type 2, slot 0
    // holds part 8 from joint 33 and slot 1 holds part 9 from joint 34.
    struct Case {
        s8 mType;
        std::vector<std::pair<u32, u32>> mPieces;  // object part, creature joint
        const char* mpLayout;
        u32 mEffect;
        ZeVector3 mEffectDir;
    };
    const ZeVector3 up(0.0f, 1.0f, 0.0f), left(-1.0f, 0.0f, 0.0f), right(1.0f, 0.0f, 0.0f),
        back(0.0f, 0.0f, -1.0f);
    // Types 2 to 5 share parts 8 and 9 and differ only in their joints, as do types 6 to 9 with
    // parts 10 and 11. Types 10 and 11 are single plates, which take a hull and not a constraint
    // layout.
    const Case cases[] = {
        {0, {{4, 9}, {5, 10}, {6, 11}, {7, 12}}, "tool\\Havok\\Constraint\\om4012_1", 0x77, up},
        {1, {{0, 4}, {1, 5}, {2, 6}, {3, 7}}, "tool\\Havok\\Constraint\\om4012_0", 0x77, up},
        {2, {{8, 33}, {9, 34}}, "tool\\Havok\\Constraint\\om4012_3", 0x2C, left},
        {3, {{8, 35}, {9, 36}}, "tool\\Havok\\Constraint\\om4012_3", 0x2C, left},
        {4, {{8, 37}, {9, 38}}, "tool\\Havok\\Constraint\\om4012_3", 0x2C, left},
        {5, {{8, 39}, {9, 40}}, "tool\\Havok\\Constraint\\om4012_3", 0x2C, left},
        {6, {{10, 41}, {11, 42}}, "tool\\Havok\\Constraint\\om4012_2", 0x2C, right},
        {7, {{10, 43}, {11, 44}}, "tool\\Havok\\Constraint\\om4012_2", 0x2C, right},
        {8, {{10, 45}, {11, 46}}, "tool\\Havok\\Constraint\\om4012_2", 0x2C, right},
        {9, {{10, 47}, {11, 48}}, "tool\\Havok\\Constraint\\om4012_2", 0x2C, right},
        {10, {{13, 50}}, "tool\\Havok\\Vertex\\om4012_0", 0x2C, back},
        {11, {{12, 49}}, "tool\\Havok\\Vertex\\om4012_1", 0x2C, back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uOm4012* piece = spawnPiece(c.mType);
        ASSERT_NE(piece, nullptr);
        frame();
        ASSERT_TRUE(onSpawnLine(piece));
        for (u32 slot = 0; slot < uOm4012::kSlotNum; ++slot) {
            SCOPED_TRACE(slot);
            // Slots beyond the type's pieces must be marked free with their routine at 1. A plate,
            // for example, uses slot 0 and leaves the rest free.
            if (slot >= c.mPieces.size()) {
                EXPECT_EQ(piece->mSlotPart[slot], uOm4012::kFreeSlot);
                EXPECT_EQ(piece->mJntRno[slot], 1);
                continue;
            }
            EXPECT_EQ(piece->mSlotPart[slot], c.mPieces[slot].first);
            EXPECT_EQ(piece->mJntRno[slot], 0);
            ZeVector3 expected;
            mpSource->getJointWorldPos(expected, c.mPieces[slot].second);
            EXPECT_NEAR(length(piece->mJntOld[slot] - expected), 0.0f, 1e-3f);
        }
        for (u32 part = 0; part < 14; ++part) {
            const bool isShown = std::any_of(c.mPieces.begin(), c.mPieces.end(),
                                             [&](const auto& p) { return p.first == part; });
            EXPECT_EQ(piece->isPartsDisp(part), isShown) << part;
        }
        // Chained types fill the constraint layout and plates the vertex layout, so whichever is
        // set is compared by its path.
        const cResource* layout = piece->mpConstraintLayout
                                      ? static_cast<const cResource*>(piece->mpConstraintLayout)
                                      : static_cast<const cResource*>(piece->mpVertexLayout);
        ASSERT_NE(layout, nullptr);
        EXPECT_STREQ(layout->getPath(), c.mpLayout);
        EXPECT_TRUE(piece->mIsPhysicsOn);
        // The creature's joints are unturned, so the break effect keeps the type's own direction.
        const ZeVector3* dir = effectDir(c.mEffect);
        ASSERT_NE(dir, nullptr);
        EXPECT_TRUE(nearVec(*dir, c.mEffectDir, 1e-4f));
        EXPECT_TRUE(has(effects(), c.mEffect));
        discard(piece);
    }
}

TEST_F(uOm4012Test,
       anUnknownTypeOrAMissingCreatureKillsThePieceAndOnlyTheUnknownTypeBuildsNoPhysicsOrEffect) {
    const u32 bodies = bodyNum();
    // Type 12 is one past the last type in use, 11.
    uOm4012* unknown = spawnPiece(12);
    ASSERT_TRUE(unknown);
    frame();
    // The state may already have moved on from the request within the frame, so any later state
    // passes as well.
    EXPECT_GE(unknown->getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(bodyNum(), bodies);
    const std::vector<std::string> files = effects();
    EXPECT_FALSE(has(files, 0x2C));
    EXPECT_FALSE(has(files, 0x77));

    uOm4012* alone = spawnPiece(2, false);
    ASSERT_TRUE(alone);
    frame();
    EXPECT_GE(alone->getState(), u32(cUnit::StateKillRequested));
    // The count from the start of the test still serves here, since the unknown type added no
    // body.
    EXPECT_GT(bodyNum(), bodies) << "the set-up still builds the bodies in its frame";
}

TEST_F(uOm4012Test, aPlateFollowsItsSingleBody) {
    uOm4012* plate = spawnPiece(10);
    ASSERT_NE(plate, nullptr);
    // Set before the first frame, because the set-up hands the speed to the body: z of 1 times 0.5
    // gives the 0.5 checked below.
    plate->mSpd = ZeVector3(0.0f, 0.0f, 1.0f);
    frame();
    ASSERT_NE(plate->mpHavokBody, nullptr);
    ZeVector3 fly;
    sHavok::spInstance->getLinearVelocity(fly, plate->mpHavokBody);
    EXPECT_NEAR(fly.z, 0.5f, 0.05f) << "the speed scaled by (0.5, 4, 0.5)";
    frame(5);
    ZeVector3 body;
    sHavok::spInstance->getBodyPosition(body, plate->mpHavokBody);
    frame();
    // Read back before the frame's world step; the unit's own step then adds its speed of 0.5.
    EXPECT_NEAR(length(plate->getPos() - body), 0.0f, 0.51f);
}

TEST_F(uOm4012Test, theBrainRequestsTheDeathOnceAfter240FramesAndPlatesHaveNoDeathEffectsOrKnock) {
    struct Case {
        s8 mType;
        u32 mDieEffect;
        s32 mDieSound;
    };
    // An effect of 0 and a sound of -1 mean that none is expected, which holds for the plates,
    // types 10 and 11.
    const Case cases[] = {{0, 0x0700000C, 28}, {1, 0x0700000B, 28}, {3, 0x0700000D, 24},
                          {7, 0x0700000E, 24}, {10, 0, -1},         {11, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uOm4012* piece = spawnPiece(c.mType);
        ASSERT_NE(piece, nullptr);
        auto* brain = zeCast<cThinkOm4012>(const_cast<cThink*>(spawnedBrain(piece)));
        ASSERT_NE(brain, nullptr);
        // The limit of 300 ends the wait if the death is never requested. The few frames allowed
        // above 240 cover the set-up and the change of routine.
        const u32 frames = framesUntil([&] { return piece->mRno1 == 4; }, 300);
        EXPECT_GE(frames, 240u);
        EXPECT_LE(frames, 243u);
        EXPECT_TRUE(brain->mIsDone);
        // Clears the effects requested up to now, so the loop below sees those of the death. The
        // sounds are not cleared, so for a plate the empty list covers its whole life, landing
        // included.
        effects();
        std::vector<std::pair<const cResource*, s32>> sounds;
        bool isDieEffect = false;
        // The effect and sound need not come in the first frame of dying, so ten frames are
        // gathered before judging.
        for (u32 f = 0; f < 10; ++f) {
            frame();
            isDieEffect |= c.mDieEffect && has(effects(), c.mDieEffect);
            for (const auto& play : takeSounds())
                sounds.push_back(play);
        }
        EXPECT_EQ(isDieEffect, c.mDieEffect != 0);
        // Searched for rather than compared as a whole list, since an arm's earlier knock may be
        // in it too.
        const bool isDieSound =
            std::find(sounds.begin(), sounds.end(),
                      std::pair<const cResource*, s32>(mpCommon, c.mDieSound)) != sounds.end();
        EXPECT_EQ(isDieSound, c.mDieSound >= 0);
        if (c.mType >= 10) {
            EXPECT_FALSE(piece->mSetGroundSe);
            EXPECT_TRUE(sounds.empty());
        }
        discard(piece);
    }
}

TEST_F(uOm4012Test, anArmKnocksOnceOnTheGroundWithItsBanksRequest) {
    uOm4012* arm = spawnPiece(1);
    ASSERT_NE(arm, nullptr);
    u32 knocks = 0;
    // 120 frames give the arm time to fall and settle, yet end well before the death request at
    // 240. Counting every play, and not stopping at the first, is what shows that the knock does
    // not repeat.
    for (u32 f = 0; f < 120; ++f) {
        frame();
        for (const auto& play : takeSounds())
            knocks += play.first == mpBank && play.second == 76;
    }
    EXPECT_TRUE(arm->mSetGroundSe);
    EXPECT_EQ(knocks, 1u);
}
