/*
 * Covers two windows, uOm864a with four panes and uOm864b with eight, and the single sheet
 * uOm864c. A window starts with one hit node for its whole area; strike() sends a hit to a chosen
 * node, and the first hit either breaks one pane and turns on the pane and frame nodes, or
 * shatters everything. Breaking happens within the hit, while dying and reporting to other
 * machines follow in the next frame, so tests run a frame before checking those. Online tests read
 * the blocks sent through sItemManager and hand them to a second window.
 */
#include "uOm864a.h"
#include "../OmTestRig.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cObjAdjTree.h"
#include "cThink.h"
#include "sAreaManager.h"
#include "sInfoManager.h"

#include <cstdio>
#include <memory>
#include <vector>

class Om864aTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // Four shards and seven hit nodes: 0 and 1 are the frame, 2 to 5 the panes and 6 the whole
        // window.
        writeWindow("864a", "864a", 4, 7);
        writeWindow("864b", "864b", 9, 13);
        // The sheet's model lies in the folder of uOm864a, but its collision has a folder of its
        // own.
        writeModel("model\\om\\om864a\\om864c", 2, false);
        writeCollision("collision\\om\\om864c\\om864c");
        mpBank = writeSound("OM\\OM_864A\\OM_864A", 13);
        writeSound("MT\\MT_GLASS\\MT_GLASS", 1);
        writeEffects({213});
        // A fatal failure in the helper returns from the helper alone. The macro also stops SetUp
        // here, since strike() relies on the striker and the attack.
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
    }
    void TearDown() override {
        setOnline(false);
        // The award test changes this shared mode, so it is put back after each test.
        sAreaManager::getInstance()->mGameMode = 0;
        mpStriker.reset();
        OmTestRig::TearDown();
    }
    void writeWindow(const std::string& digits, const std::string& collision, u32 shards, u32 nodes) {
        writeModel("model\\om\\om864a\\om" + digits, shards + 1, false);
        writeCollision("collision\\om\\om" + collision + "\\om" + collision, nodes);
        for (u32 k = 1; k <= shards; ++k) {
            char path[64];
            // The 0 is fixed in the name, which fits up to nine shards, as uOm864b has; a tenth
            // would become _010.
            std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om%s_0%u", digits.c_str(), k);
            writeBoxLayout(path, {5.0f, 5.0f, 1.0f}, 1.0f);
        }
    }
    template <class T>
    T* standing(bool controlled = true) {
        T* glass = place<T>(kAt, controlled);
        frame(2);
        EXPECT_TRUE(isOnLine(glass));
        takeSounds();
        takeEffects();
        return glass;
    }
    /// An attack of destruction level `level` landing at local (0, y, z) on hit node `node`.
    void strike(uOm86XX& glass, u32 node, u32 level, f32 y, f32 z) {
        cHitParam& param = *mpAttack->mpAtckParam;
        param.mParam.DestructionLevel = level;
        // A single point is nothing against a life of 30000, so a window that shatters does so by
        // its breaking rules and not by damage.
        param.mParam.Point = 1;
        param.mPos = kAt + ZeVector3(0.0f, y, z);
        glass.receiveHit(glass.mHit.getNode(node), mpAttack, mpStriker.get());
    }
    template <class T>
    static uOm86XX* spawn(Om864aTest& test) {
        return test.spawnFromRecord<T>(kAt);
    }
    static bool isOn(const uCharacter& glass, u32 node) {
        // A node counts as on when both its hit and its push-out entry are on.
        return glass.mHit.getNode(node)->mEntry && glass.mObjAdj.getNode(node)->mEntry;
    }
    /// Blocks sent since `from`, as (words 0 and 1).
    static std::vector<std::pair<u32, u32>> sentSince(u32 from) {
        std::vector<std::pair<u32, u32>> blocks;
        const sItemManager& items = *sItemManager::spInstance;
        for (u32 i = from; i < items.getRequestNum(); ++i)
            blocks.push_back({items.getRequest(i).mWords[0], items.getRequest(i).mWords[1]});
        return blocks;
    }
    // Word 0 with the value 2 reports a shattered window, and word 1 is the mask of broken panes.
    static void deliver(uOm864a& to, u32 word0, u32 word1) {
        const u32 words[uOm::kDataWordNum] = {word0, word1, 0, 0, 0};
        to.receiveObjectData(uOm::kSubCodeState, words);
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    // A level that may break a single pane, against one that shatters the window wherever it
    // lands.
    static constexpr u32 kQualifying = 0x1;
    static constexpr u32 kOther = 0x8;
    rSoundRequest* mpBank = nullptr;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
};

TEST_F(Om864aTest, eachGlassStartsWithItsRecordBrainAndOnlyItsWholeWindowNode) {
    const struct {
        const char* mpName;
        uOm86XX* (*mpSpawn)(Om864aTest&);
        const char* mpBrain;
        u32 mWholeNode;
        f32 mLife;
    } cases[] = {
        {"uOm864a", &spawn<uOm864a>, "cThinkOm864a", 6, 30000.0f},
        {"uOm864b", &spawn<uOm864b>, "cThinkOm864b", 12, 30000.0f},
        {"uOm864c", &spawn<uOm864c>, "cThinkOm864c", 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm86XX* glass = c.mpSpawn(*this);
        ASSERT_NE(glass, nullptr);
        const cThink* brain = spawnedBrain(glass);
        ASSERT_NE(brain, nullptr);
        EXPECT_STREQ(brain->getClassInfo()->getName(), c.mpBrain);
        frame(2);
        EXPECT_EQ(glass->getState(), cUnit::StateAlive);
        EXPECT_EQ(glass->mLifeMax, c.mLife);
        EXPECT_EQ(glass->mCharMaterial, 6u);
        EXPECT_EQ(glass->mScrAdj.mRadius, 1.0f) << "the frame's default";
        EXPECT_EQ(glass->mScrAdj.mHeight, 1.0f);
        EXPECT_EQ(glass->mScrAdj.mCollisionAttr, 0x18F400u);
        // For the sheet the whole node is 0, so this loop checks nothing.
        for (u32 n = 0; n < c.mWholeNode; ++n)
            EXPECT_FALSE(isOn(*glass, n)) << n;
        EXPECT_TRUE(isOn(*glass, c.mWholeNode));
        glass->kill();
        frame(2);
    }
}

TEST_F(Om864aTest, theFirstHitChoosesAPaneByWhereAQualifyingAttackLands) {
    const struct {
        const char* mpName;
        bool mIsEight;
        u32 mLevel;
        f32 mY, mZ;
        u8 mBroken;  // 0: the window shatters
    } cases[] = {
        {"an attack of another kind", false, kOther, 30.0f, -50.0f, 0},
        {"pane 0 at (30, -50)", false, kQualifying, 30.0f, -50.0f, 0x1},
        {"pane 3 at (-30, 50)", false, kQualifying, -30.0f, 50.0f, 0x8},
        {"the dead band at (4, 50)", false, kQualifying, 4.0f, 50.0f, 0},
        {"the dead band at (30, -5)", false, kQualifying, 30.0f, -5.0f, 0},
        {"eight panes, the gap at y = 68", true, kQualifying, 68.0f, 50.0f, 0},
        {"eight panes, first row, y = 80", true, kQualifying, 80.0f, 50.0f, 0x1},
        {"eight panes, second row, y = -80", true, kQualifying, -80.0f, -50.0f, 0x80},
        {"eight panes, first row, y = -30", true, kQualifying, -30.0f, 50.0f, 0x4},
        {"eight panes, the edge y = 73", true, kQualifying, 73.0f, 50.0f, 0},
        {"eight panes, the edge y = -63", true, kQualifying, -63.0f, 50.0f, 0},
        {"eight panes, the dead band at z = -5", true, kQualifying, 30.0f, -5.0f, 0},
    };
    // The four-pane window has dead bands about y = 0 and z = 0; the eight-pane one also has gaps
    // between its rows. The rows' edges do not belong to them: y = 80 breaks a pane but 73 does
    // not, and -30 does but -63 does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // Both results convert to uOm864a, and window() then gives the numbers of the window at
        // hand.
        uOm864a* glass = c.mIsEight ? standing<uOm864b>(false) : standing<uOm864a>(false);
        const Om864Window& w = glass->window();
        strike(*glass, w.mWholeNode, c.mLevel, c.mY, c.mZ);
        EXPECT_EQ(glass->mFirstHit, 1);
        EXPECT_FALSE(isOn(*glass, w.mWholeNode));
        if (c.mBroken) {
            // One bit for each pane: the eighth pane, index 7, is 0x80.
            EXPECT_EQ(glass->mBrokenPanes, c.mBroken);
            EXPECT_FALSE(glass->isShattered());
            EXPECT_TRUE(glass->isPartsDisp(0));
            for (u32 i = 0; i < w.mPaneNum; ++i) {
                const bool broken = (c.mBroken >> i) & 1;
                EXPECT_EQ(glass->isPartsDisp(w.mFirstPanePart + i), !broken) << i;
                EXPECT_EQ(isOn(*glass, w.mFirstPaneNode + i), !broken) << i;
            }
            EXPECT_TRUE(isOn(*glass, 0)) << "the frame nodes are on";
            EXPECT_EQ(takeEffects(), (std::vector<std::string>{effectFile(213), effectFile(213)}))
                << "both faces";
        } else {
            EXPECT_TRUE(glass->isShattered());
            EXPECT_EQ(glass->mLife, 0.0f);
            EXPECT_FALSE(glass->isPartsDisp(0));
            // Four panes give 0xF and eight give 0xFF; shattering marks every pane as broken. The
            // shift is done in 32 bits before the cast, so 1 << 8 is not cut to 0.
            EXPECT_EQ(glass->mBrokenPanes, u8((1u << w.mPaneNum) - 1));
        }
        glass->kill();
        frame(2);
    }
}

TEST_F(Om864aTest, afterTheFirstHitAFrameNodeShattersAndAPaneNodeBreaksOnlyItsPane) {
    uOm864a* glass = standing<uOm864a>(false);
    strike(*glass, 6, kQualifying, 30.0f, -50.0f);
    // (0, 0) is in the dead band and would shatter the window as a first hit. Afterwards the node
    // decides: 0x1 for pane 0 and 0x8 for pane 3 make 0x9.
    strike(*glass, 5, kQualifying, 0.0f, 0.0f);
    EXPECT_EQ(glass->mBrokenPanes, 0x9) << "node 5 is pane 3, wherever it lands";
    EXPECT_FALSE(glass->isShattered());
    // The position is on a pane, yet node 1 is part of the frame, and so the window shatters.
    strike(*glass, 1, kQualifying, 30.0f, 50.0f);
    EXPECT_TRUE(glass->isShattered());
    EXPECT_EQ(glass->mBrokenPanes, 0xF);
}

TEST_F(Om864aTest, aPlayersHitPaysTheWindowsAwardOnceWhenItShattersAndNotForAPane) {
    sAreaManager::getInstance()->mGameMode = cGameAreas::GameModeScoreAttack;
    // The chain is shared by the whole game, so it is emptied before the total is compared with
    // fixed values.
    sInfoManager::spInstance->mGame.mChain = {};
    mpStriker->mControlStatus = uCharacter::ControlPlayer;
    // A reference, so each check below reads the total as it is at that moment.
    const u32& total = sInfoManager::spInstance->mGame.mChain.mTotal;
    uOm864a* glass = standing<uOm864a>(false);
    strike(*glass, 6, kQualifying, 30.0f, -50.0f);
    EXPECT_EQ(total, 0u) << "a pane";
    strike(*glass, 0, kQualifying, 0.0f, 0.0f);
    ASSERT_TRUE(glass->isShattered());
    EXPECT_EQ(total, 5u);
    strike(*glass, 1, kQualifying, 0.0f, 0.0f);
    EXPECT_EQ(total, 5u) << "once";
}

TEST_F(Om864aTest, theShatteredWindowsShardsFallFor50FramesAndTheSheetEndsWithoutFading) {
    uOm864a* glass = standing<uOm864a>();
    strike(*glass, 6, kOther, 0.0f, 0.0f);
    // The strike has already shattered the window; this frame enters ModeDie and makes the shards'
    // bodies.
    frame(1);
    EXPECT_EQ(glass->mRno1, uCharacter::ModeDie);
    for (u32 k = 1; k <= 4; ++k) {
        EXPECT_NE(glass->mpPieceBody[k], nullptr) << k;
        EXPECT_TRUE(glass->isPartsDisp(k)) << k;
    }
    EXPECT_TRUE(glass->mHit.mSleep);
    // The first frame starts the 50 and 49 more leave 1, so the window is not finished yet. One
    // more frame ends it.
    frame(49);
    EXPECT_LT(glass->mOmTransparency, 1.0f);
    EXPECT_FALSE(glass->mStatus & uCharacter::StatusDeathHandled);
    frame(1);
    EXPECT_TRUE(glass->mStatus & uCharacter::StatusDeathHandled);

    uOm864c* sheet = standing<uOm864c>();
    takeEffects();
    // The flags that a deadly hit would leave are set by hand, so the sheet dies without an
    // attack.
    sheet->mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    frame(1);
    EXPECT_EQ(sheet->mRno1, uCharacter::ModeDie);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{effectFile(213), effectFile(213)}));
    EXPECT_FALSE(sheet->isPartsDisp(0));
    EXPECT_FALSE(sheet->isPartsDisp(1));
    frame(49);
    // One frame before its end the sheet is still fully opaque, where the window had begun to
    // fade.
    EXPECT_EQ(sheet->mOmTransparency, 1.0f);
    EXPECT_FALSE(sheet->mStatus & uCharacter::StatusDeathHandled);
    frame(1);
    EXPECT_TRUE(sheet->mStatus & uCharacter::StatusDeathHandled);
}

TEST_F(Om864aTest, twoMachinesKeepTheirPanesAndTheShatteringInStepWithoutEchoes) {
    setOnline(true);
    uOm864a* a = standing<uOm864a>();
    uOm864a* b = standing<uOm864a>();
    sItemManager::spInstance->move();
    u32 from = sItemManager::spInstance->getRequestNum();
    strike(*a, 6, kQualifying, 30.0f, -50.0f);
    frame(1);
    // Word 0 is 0, as the window is not shattered, and word 1 has the bit of pane 0.
    ASSERT_EQ(sentSince(from), (std::vector<std::pair<u32, u32>>{{0, 0x1}}));
    takeEffects();
    takeSounds();

    from = sItemManager::spInstance->getRequestNum();
    // The second round delivers the same block again: the pane is already broken, so there must be
    // no new effects.
    for (u32 round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        deliver(*b, 0, 0x1);
        frame(1);
        EXPECT_EQ(b->mBrokenPanes, 0x1);
        EXPECT_FALSE(b->isPartsDisp(5));
        EXPECT_FALSE(isOn(*b, 6)) << "the whole-window node goes with the pane";
        EXPECT_EQ(takeEffects().size(), round == 0 ? 2u : 0u) << "broken once";
    }
    EXPECT_EQ(sentSince(from), (std::vector<std::pair<u32, u32>>{})) << "nothing sent back";
    EXPECT_EQ(a->mBrokenPanes, 0x1) << "its own block back breaks nothing more";

    strike(*a, 0, kQualifying, 0.0f, 0.0f);
    frame(1);
    // The start index is still the one from before the deliveries, since nothing was sent in
    // between. A shattering goes out as word 0 alone, without a pane mask.
    EXPECT_EQ(sentSince(from), (std::vector<std::pair<u32, u32>>{{2, 0}}));
    EXPECT_EQ(a->mRno1, uCharacter::ModeDie);
    from = sItemManager::spInstance->getRequestNum();
    deliver(*b, 2, 0);
    frame(1);
    EXPECT_EQ(b->mRno1, uCharacter::ModeDie);
    EXPECT_EQ(sentSince(from), (std::vector<std::pair<u32, u32>>{}));
}

TEST_F(Om864aTest, receivedPaneMasksBeyondThePanesBreakOnlyThePanesThereAre) {
    setOnline(true);
    const struct {
        const char* mpName;
        bool mIsEight;
        u32 mMask;
        u8 mBroken;
    } cases[] = {
        {"bits above the four panes", false, 0xFFFFFFF0, 0},
        {"every bit", false, 0xFFFFFFFF, 0xF},
        {"pane 2 and bit 31", false, 0x80000004, 0x4},
        {"eight panes, every bit", true, 0xFFFFFFFF, 0xFF},
    };
    for (const auto& c : cases) {
        // Bits above the pane count are dropped: 0x80000004 leaves 0x4 on four panes, and
        // 0xFFFFFFF0 leaves nothing.
        SCOPED_TRACE(c.mpName);
        uOm864a* glass = c.mIsEight ? standing<uOm864b>() : standing<uOm864a>();
        deliver(*glass, 0, c.mMask);
        frame(1);
        EXPECT_EQ(glass->mBrokenPanes, c.mBroken);
        // Even with every pane reported broken the window is not shattered; that takes word 0 or a
        // hit that shatters it.
        EXPECT_FALSE(glass->isShattered());
        glass->kill();
        frame(2);
    }
}
