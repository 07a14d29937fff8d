/*
 * Drives a nest object through its variants: one that opens for a near player, one that starts
 * open and shuts on a hit, and one that pushes a volume outward. User word 1 picks the variant and
 * the stage number can override it, so both are set before the nest's first frame. The tests step
 * frames and follow the nest through its routine numbers, the sleep flag of its hit set and the
 * sounds and effects it started. Hits come from a striker shared by the fixture, and a local
 * player is placed where distance or side matters.
 */
#include "uOm8300.h"
#include "../OmTestRig.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cObjAdjTree.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sScrEditData.h"
#include "uCtrlPlayer.h"

#include <memory>

class Om8300Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8300\\om8300");
        writeCollision("collision\\om\\om8300\\om8300");
        writeMotion("motion\\om\\om8300\\om8300");
        // The bank is kept because opens() recognises the nest's sound by bank and number
        // together.
        mpBank = writeSound("OM\\om_8300\\om_8300", 13);
        writeSound("MT\\MT_NEST\\MT_NEST", 1);
        writeEffects({195, 0x05000100, 0x050001AB, 0xC3, 0xC2, 0x050001B6});
        // A striker that could not be made ends the set-up here, before a test uses a null attack
        // node.
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
    }
    // The local player and the striker are dropped while the rig still stands; the base TearDown
    // comes last.
    void TearDown() override {
        dropLocal();
        mpStriker.reset();
        if (sScrEditData* edit = sScrEditData::spInstance)
            edit->cleanup();
        mpMain->mMissionEventFlag[5] = 0;
        aVelderGame::mMissionStageNo = 0;
        sAreaManager::getInstance()->mGameMode = 0;
        OmTestRig::TearDown();
    }
    // Puts the stage above the low byte: 0x412 becomes 0x41200.
    static void setStage(u32 stage) { aVelderGame::mMissionStageNo = stage << 8; }
    /// The local player's character at `position`, with its controller.
    uCharacter* localPlayer(const ZeVector3& position) {
        return placeLocalPlayer<uOm83XX>(position, mpControl);
    }
    uOm8300* nest(u32 variant, bool controlled = false) {
        uOm8300* n = place<uOm8300>({}, controlled);
        // Written between placing and the first frame, since the set-up reads the variant there.
        n->mUserWork[1] = variant;
        frame(2);
        EXPECT_TRUE(isOnLine(n));
        // Sounds from the set-up are thrown away, so a later opens() counts only what the test
        // caused.
        takeSounds();
        return n;
    }
    /// A hit of `points` through the hit path.
    void strike(uOm& object, s32 points) {
        cHitTree::Node* node = object.mHit.getNode(0);
        ASSERT_NE(node, nullptr);
        cAtckParam& record = *mpAttack->getAtckParam();
        record.mParam.Point = points;
        record.mParam.DestructionLevel = 1;
        // A new id makes this a separate attack. Together with the zeroed count and the cleared
        // flag it keeps an earlier strike on the same nest from deciding the result of this one.
        mpAttack->mUniqueID = cHitUniqueID::newId();
        node->getDmgParam()->mNum = 0;
        object.mHit.mpDmgInfo->Flag = false;
        // The damage is applied to the node first and the hit announced after it, with the
        // object's own position as the point of contact.
        cHit::applyDamage(mpAttack, node, &record, object.getPos());
        cHit::notifyHit(mpAttack, node);
    }
    u32 opens() {
        u32 n = 0;
        // Taking the sounds empties the list, so a second call counts only newer ones. The same
        // sound number also plays when an open nest shuts.
        for (const auto& play : takeSounds())
            n += play.first == mpBank && play.second == uOm8300::kOpenSound ? 1 : 0;
        return n;
    }

    rSoundRequest* mpBank = nullptr;
    std::unique_ptr<uOm83XX> mpStriker;
    // Set together with mpStriker by makeStriker and not freed here; it must not be used once the
    // striker is reset.
    cHitTree::Node* mpAttack = nullptr;
};

TEST_F(Om8300Test, theNearNestOpensOnlyInsideItsStagesWindowAndOnItsOpenSide) {
    struct Case {
        u32 mStage;
        ZeVector3 mAt;
        bool mOpens;
    };
    // The open side is behind the nest's +Z axis.
    const Case cases[] = {
        {0x412, {0.0f, 0.0f, -250.0f}, false},   {0x412, {0.0f, 0.0f, -500.0f}, true},
        {0x412, {0.0f, 900.0f, -500.0f}, true},  {0x412, {0.0f, 0.0f, -1100.0f}, false},
        {0x412, {0.0f, 0.0f, 500.0f}, false},    {0x100, {0.0f, 0.0f, -500.0f}, true},
        {0x100, {0.0f, 500.0f, -500.0f}, false}, {0x100, {0.0f, 0.0f, -250.0f}, true},
    };
    uCharacter* player = localPlayer({});
    for (const Case& c : cases) {
        // Stage and player position are in place before the nest exists, so its very first check
        // already sees this case. On 0x412 a distance of 500 opens it while 250 and 1100 do not;
        // on 0x100 a distance of 250 does, but a height of 500 does not.
        setStage(c.mStage);
        player->setPos(c.mAt);
        auto* n = place<uOm8300>({});
        n->mUserWork[1] = uOm8300::VariantNear;
        takeSounds();
        frame(3);
        EXPECT_EQ(n->mRno2 != 0, c.mOpens) << c.mStage << " " << c.mAt.y << " " << c.mAt.z;
        EXPECT_EQ(opens(), c.mOpens ? 1u : 0u);
        // The hit set is awake exactly when the nest has begun to open, so a closed nest cannot be
        // struck.
        EXPECT_EQ(n->mHit.mSleep, !c.mOpens) << "it starts closed";
        if (c.mOpens) {
            EXPECT_FLOAT_EQ(n->getMotion(0).mSpeed, -2.0f) << "it opens backward at twice the speed";
        }
        sUnit::spInstance->removeUnit(n);
        delete n;
    }
}

TEST_F(Om8300Test, theNearNestClosesWhenThePlayerTurnsUpOnItsOtherSideButNeverOnTheEventStage) {
    setStage(0x412);
    uCharacter* player = localPlayer({0.0f, 0.0f, -500.0f});
    uOm8300* n = nest(uOm8300::VariantNear);
    // Forty frames let the opening motion finish; mRno2 is 1 while it runs and 2 once the nest
    // stands open.
    frame(40);
    ASSERT_EQ(n->mRno2, 2);
    EXPECT_EQ(n->mDmgHmEfc, uOm8300::kOpenEffect);
    for (const f32 x : {500.0f, -500.0f}) {
        player->setPos({x, 0.0f, 0.0f});
        frame(1);
        EXPECT_EQ(n->mRno2, 2) << "a side-on player, turned by 0x800 at most, keeps it open: " << x;
    }
    // Straight in front of the nest, on +Z, the player closes it within one frame, and the hit set
    // and the damage effect go back to their closed values.
    player->setPos({0.0f, 0.0f, 500.0f});
    frame(1);
    EXPECT_EQ(n->mRno2, 0);
    EXPECT_TRUE(n->mHit.mSleep);
    EXPECT_EQ(n->mDmgHmEfc, 0u);
}

TEST_F(Om8300Test, onTheEventStageTheNearNestOpensOnTheEventBitAndNeverCloses) {
    setStage(0x111);
    auto* scripted = place<uOm83XX>({});
    // The scripted unit starts hidden, so the drawing attribute found later must come from the
    // nest's opening.
    scripted->setTrans(false);
    sScrEditData::spInstance->setEditData(5, scripted);
    // The player stands 50000 units off, far outside the distances that open a nest on other
    // stages, which leaves the event bit as the only trigger.
    localPlayer({0.0f, 0.0f, 50000.0f});
    uOm8300* n = nest(uOm8300::VariantNear);
    frame(5);
    EXPECT_EQ(n->mRno2, 0) << "only the event opens it";
    mpMain->mMissionEventFlag[5] |= 1u << 25;
    frame(1);
    EXPECT_EQ(n->mRno2, 1);
    EXPECT_TRUE(scripted->getAttr() & cUnit::AttrTrans);
    // With the player still that far away, a nest under the usual closing rule would have had 60
    // frames to shut.
    frame(60);
    EXPECT_EQ(n->mRno2, 2) << "it never closes again";
}

TEST_F(Om8300Test, theOpenNestClosesForGoodOnItsFirstHit) {
    uOm8300* n = nest(uOm8300::VariantOpen, true);
    EXPECT_EQ(n->mNestState, uOm8300::NestStartedOpen);
    EXPECT_FALSE(n->mHit.mSleep);
    takeEffects(uOm::kEffectLine);
    // The damaged flag is set by hand, so the reaction is checked without an attacker or a damage
    // amount.
    n->mUCharFlag0 |= uCharacter::Flag0Damaged;
    frame(2);
    EXPECT_EQ(n->mRno1, 3);
    EXPECT_TRUE(n->mHit.mSleep);
    EXPECT_EQ(opens(), 1u) << "its closing sound";
    EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(0x05000100)});
    frame(60);
    EXPECT_EQ(n->mRno1, 0) << "back to idle once the closing motion ended";
    EXPECT_TRUE(n->mHit.mSleep);
    EXPECT_TRUE(n->mObjAdj.mSleep);
    EXPECT_EQ(n->mIsBroken, 0);
    // A false answer keeps hits from counting against a part; the pushing nest answers true to the
    // same call.
    EXPECT_FALSE(n->damagePartHook(0, 10, 0, 0)) << "its hits count against no part";
}

TEST_F(Om8300Test, theOpenNestClosedByAHitScoresOnlyWhenAPlayerStruckIt) {
    struct Case {
        u8 mAttacker;
        u32 mScore;
    };
    const Case cases[] = {{uCharacter::ControlPlayer, 5}, {uCharacter::ControlEnemy, 0}};
    sAreaManager::getInstance()->mGameMode = cGameAreas::GameModeScoreAttack;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mAttacker));
        uOm8300* n = nest(uOm8300::VariantOpen, true);
        // The chain belongs to a shared manager, so it is emptied for each case; otherwise the 5
        // points of the player case would still be there in the enemy case.
        sInfoManager::spInstance->mGame.mChain = {};
        mpStriker->mControlStatus = c.mAttacker;
        strike(*n, 10);
        frame(2);
        EXPECT_EQ(n->mRno1, 3) << "the hit closes it";
        EXPECT_TRUE(n->mHit.mSleep);
        EXPECT_EQ(sInfoManager::spInstance->mGame.mChain.mTotal, c.mScore);
        frame(60);
        // The second strike comes after the closing motion has ended. The total must stay at 5 or
        // 0, which shows that a shut nest scores nothing more.
        strike(*n, 10);
        frame(2);
        EXPECT_EQ(n->mRno1, 0) << "closed for good";
        EXPECT_EQ(n->mIsBroken, 0);
        EXPECT_EQ(sInfoManager::spInstance->mGame.mChain.mTotal, c.mScore) << "once";
        n->kill();
    }
}

TEST_F(Om8300Test, onTheLateStagesEveryNestPushesItsVolumeTo600In30FramesThenCycles) {
    localPlayer({0.0f, 0.0f, 800.0f});
    for (u32 stage : {0x112u, 0x113u}) {
        setStage(stage);
        uOm8300* n = nest(uOm8300::VariantNear, true);
        // The nest was placed as the near variant; on these two stages its set-up rewrites the
        // word to the pushing one.
        EXPECT_EQ(n->getUserWork(1), u32(uOm8300::VariantPush)) << stage;
        EXPECT_TRUE(n->damagePartHook(0, 10, 0, 0));
        const cObjAdjTree::Node* node = n->mObjAdj.getNode(0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(n->mRno3, 1);
        EXPECT_TRUE(node->mAttr & 0x20);
        frame(15);
        // Halfway through the 30 frames the length should be 0.5 x 600 + 0.5 x 30 = 315. It grows
        // by 570 / 30 = 19 a frame, so a tolerance of 20 allows for one frame of shift.
        EXPECT_NEAR(node->mZ1, 0.5f * 600.0f + 0.5f * 30.0f, 20.0f);
        frame(15);
        EXPECT_FLOAT_EQ(node->mZ1, 600.0f);
        // One frame after the full length is reached the push gives way to the open state, with
        // its damage effect.
        frame(1);
        EXPECT_EQ(n->mRno1, 3);
        EXPECT_EQ(n->mRno2, 2);
        EXPECT_EQ(n->mDmgHmEfc, uOm8300::kOpenEffect);
        n->kill();
    }
}

TEST_F(Om8300Test, thePushingNestWaitsWhileThereIsNoLocalPlayer) {
    localPlayer({0.0f, 0.0f, 800.0f});
    setStage(0x112);
    uOm8300* n = nest(uOm8300::VariantPush, true);
    const cObjAdjTree::Node* node = n->mObjAdj.getNode(0);
    ASSERT_NE(node, nullptr);
    frame(10);
    cPlayer* slot = cPlayer::getLocal();
    ASSERT_NE(slot, nullptr);
    uCtrlPlayer* control = slot->mpCtrlPl;
    // Without a controller the slot has no local player. The pointer is saved and put back below,
    // so the same player returns.
    slot->mpCtrlPl = nullptr;
    const f32 timer = n->mFTimer0;
    const f32 length = node->mZ1;
    frame(30);
    EXPECT_EQ(n->mRno3, 1);
    // Timer and length must both stand still; a timer that ran on would make the volume jump when
    // the player comes back.
    EXPECT_EQ(n->mFTimer0, timer);
    EXPECT_EQ(node->mZ1, length);
    slot->mpCtrlPl = control;
    // About ten frames of the push had passed before the pause, so 30 more are enough to finish
    // it.
    frame(30);
    EXPECT_EQ(n->mRno2, 2) << "the push completes once the player is back";
    n->kill();
}

TEST_F(Om8300Test, theLifeIsRefilledAfterEveryHitAndModeFourEndsTheNestAtOnce) {
    uOm8300* n = nest(0, true);
    EXPECT_FLOAT_EQ(n->mLifeMax, 10000.0f);
    strike(*n, 600);
    frame(1);
    // The 600 points are gone after one frame, so hits cannot add up and wear the nest down.
    EXPECT_FLOAT_EQ(n->mLife, 10000.0f);
    uOm8300* ended = nest(0);
    ended->requestAction(4, 0);
    frame(1);
    EXPECT_TRUE(ended->mStatus & uCharacter::StatusDeathAction);
    EXPECT_TRUE(ended->mStatus & uCharacter::StatusDeathHandled);
}
