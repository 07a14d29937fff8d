/*
 * Runs the snow object uOm8100 and the rock uOm8101 frame by frame, and checks how damage changes
 * them, how they end and what they do to the object they cover. cover() places one, links an
 * optional target and runs two frames, so a test starts from an initialised object. damage() then
 * imitates a hit by writing the life and the flags, and the next frame makes the object react. The
 * fixture owns the target while the object holds a raw pointer to it, so the loops that use
 * targets delete the object first.
 */
#include "uOm8100.h"
#include "../OmTestRig.h"

#include <memory>

class Om8100Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8100\\om8100", 9);
        writeCollision("collision\\om\\om8100\\om8100");
        writeModel("model\\om\\om8101\\om8101");
        writeCollision("collision\\om\\om8101\\om8101");
        mpBank = writeSound("OM\\OM_8101\\OM_8101", 13);
        writeSound("MT\\MT_SNOW\\MT_SNOW", 1);
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
    }
    void TearDown() override {
        mpTarget.reset();
        OmTestRig::TearDown();
    }
    // The target is linked after placing but before the first frame, so the object's first update
    // already finds it. Its dig count starts at 3, which lets a later 0 prove that the object
    // released it. With group 0 no target is made.
    template <class T>
    T* cover(u8 targetGroup = 0) {
        auto* c = place<T>({});
        if (targetGroup) {
            mpTarget = std::make_unique<uOm83XX>();
            mpTarget->mGroup = targetGroup;
            mpTarget->mItemDigCnt = 3;
            mpTarget->setState(cUnit::StateAlive);
            c->mpTarget = mpTarget.get();
        }
        frame(2);
        EXPECT_TRUE(isOnLine(c));
        return c;
    }
    /// What the hit path leaves for one damage that brings the life to `life`.
    static void damage(uOm8100& c, f32 life) {
        // Nothing reacts until the caller runs a frame. A life of exactly 0 counts as out: 0.0f
        // sets both flags, while 5.0f sets just Flag0Damaged.
        c.mLife = life;
        c.mUCharFlag0 |= uCharacter::Flag0Damaged;
        if (life <= 0.0f)
            c.mUCharFlag0 |= uCharacter::Flag0LifeOut;
    }
    // The indices come back in ascending order, so comparing with a one-element list proves both
    // that this part shows and that the other two are hidden.
    static std::vector<u32> parts(const uOm8101& rock) {
        std::vector<u32> shown;
        for (u32 p = 0; p < 3; ++p) {
            if (rock.isPartsDisp(p))
                shown.push_back(p);
        }
        return shown;
    }

    std::unique_ptr<uOm83XX> mpTarget;
    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8100Test, theRockCracksBelowSixAndTwoAndAHalfTenthsOneStepADamageFrame) {
    struct Step {
        f32 mLife;
        std::vector<u32> mParts;
    };
    // With a full life of 10 both limits are exclusive: 6.0 keeps part 0, 5.9 shows part 1, 2.5
    // keeps it and 2.4 shows part 2. The second run drops straight to 2.0, below both limits, and
    // still needs two damage frames because part 1 is not skipped.
    const std::vector<std::vector<Step>> runs = {
        {{6.0f, {0}}, {5.9f, {1}}, {2.5f, {1}}, {2.4f, {2}}},
        {{2.0f, {1}}, {2.0f, {2}}},
    };
    for (const auto& run : runs) {
        uOm8101* rock = cover<uOm8101>();
        EXPECT_FLOAT_EQ(rock->mLifeMax, 10.0f);
        EXPECT_EQ(parts(*rock), std::vector<u32>{0});
        for (const Step& s : run) {
            damage(*rock, s.mLife);
            frame(1);
            EXPECT_EQ(parts(*rock), s.mParts) << s.mLife;
            EXPECT_EQ(rock->mRno1, 0) << "back to mode 0";
        }
        sUnit::spInstance->removeUnit(rock);
        delete rock;
    }
}

TEST_F(Om8100Test, initClearsBit13OfTheModelsLightGroupAndSetsBit15LeavingTheRest) {
    // The value has bits 31, 16, 13 and 0 set. Clearing bit 13 gives 0x80010001, and setting bit
    // 15 then gives 0x80018001. The model has to be rewritten before cover() places the object.
    writeModel("model\\om\\om8100\\om8100", 9, true, 0x80012001);
    uOm8100* snow = cover<uOm8100>();
    EXPECT_EQ(snow->mLightGroup, 0x80018001u);
}

TEST_F(Om8100Test, aBrokenRockShattersWithItsSoundFreesItsTargetAndEndsTheNextFrame) {
    uOm8101* rock = cover<uOm8101>(4);
    // Discards the sounds started during set-up, so the exact comparison below sees those of the
    // damage frame alone.
    takeSounds();
    damage(*rock, 0.0f);
    frame(1);
    using Play = std::pair<const cResource*, s32>;
    EXPECT_EQ(takeSounds(), (std::vector<Play>{{mpBank, uOm8101::kShatterSound}}));
    EXPECT_EQ(mpTarget->mItemDigCnt, 0);
    frame(2);
    EXPECT_NE(rock->getState(), cUnit::StateAlive);
}

TEST_F(Om8100Test, snowOverAWeaponIsDrawnAtThreeTenthsShrinksInThatRatioAndMeltsFadingOnlyAtTheEnd) {
    struct Case {
        u8 mGroup;
        f32 mScale;
        bool mIsShrinking;
    };
    // Without a target the group stays 2; over a human or a creature the size stays whole.
    for (const Case c : {Case{0, 1.0f, true},
                         {2, 1.0f, true},
                         {4, 0.3f, true},
                         {6, 0.3f, true},
                         {1, 1.0f, false},
                         {3, 1.0f, false}}) {
        uOm8100* snow = cover<uOm8100>(c.mGroup);
        EXPECT_FLOAT_EQ(snow->getScale().x, c.mScale) << int(c.mGroup);
        damage(*snow, 5.0f);
        frame(1);
        // The shrinking factor is 0.5 * 0.02 + 0.98 = 0.99, so snow at 0.3 goes to 0.297 and whole
        // snow to 0.99.
        const f32 ratio = c.mIsShrinking ? 0.5f * 0.02f + 0.98f : 1.0f;
        EXPECT_NEAR(snow->getScale().y, c.mScale * ratio, 1e-5f) << int(c.mGroup);
        sUnit::spInstance->removeUnit(snow);
        delete snow;
        mpTarget.reset();
    }

    uOm8100* snow = cover<uOm8100>(4);
    damage(*snow, 0.0f);
    frame(1);
    EXPECT_EQ(mpTarget->mItemDigCnt, 0) << "the target is freed";
    // Together with the damage frame this makes 70 frames at full opacity. Two more show the fade,
    // and after 97 the snow has ended.
    frame(69);
    EXPECT_FLOAT_EQ(snow->mOmTransparency, 1.0f) << "no fade before the last 20 frames";
    frame(2);
    EXPECT_LT(snow->mOmTransparency, 1.0f);
    frame(25);
    EXPECT_NE(snow->getState(), cUnit::StateAlive);
}

TEST_F(Om8100Test, snowOverAWeaponMovesItsFirstNodesDownAndEndsAnyTimedRadiusChange) {
    struct Case {
        u8 mGroup;
        bool mIsMoved;
    };
    for (const Case c : {Case{4, true}, {6, true}, {2, false}, {3, false}}) {
        uOm8100* snow = cover<uOm8100>(c.mGroup);
        cVelderTree::Node* push = snow->mObjAdj.getNode(0);
        cVelderTree::Node* hit = snow->mHit.getNode(0);
        ASSERT_TRUE(push && hit);
        for (cVelderTree::Node* node : {push, hit}) {
            node->mRadius = 1.0f;
            node->mRadiusBase = 1.0f;
            node->mRadiusChange = 500.0f;
            node->mRadiusTimeMax = 8;
            node->mRadiusTimeNow = 4;  // a change under way would overwrite the set radius
        }
        // Called directly, with no frame after the nodes are prepared, so a remaining time of 4
        // means that the routine left the change alone and 0 means that it stopped it.
        snow->initRoutine();
        const s16 left = c.mIsMoved ? 0 : 4;
        EXPECT_EQ(push->mRadiusTimeNow, left) << int(c.mGroup);
        EXPECT_EQ(hit->mRadiusTimeNow, left) << int(c.mGroup);
        if (c.mIsMoved) {
            EXPECT_TRUE(push->mX0 == 0.0f && push->mY0 == -40.0f && push->mZ0 == 0.0f);
            EXPECT_TRUE(hit->mX0 == 0.0f && hit->mY0 == -40.0f && hit->mZ0 == 0.0f);
            EXPECT_EQ(push->getRadius(), 10.0f);
            EXPECT_EQ(hit->getRadius(), 110.0f);
        }
        sUnit::spInstance->removeUnit(snow);
        delete snow;
        mpTarget.reset();
    }
}

TEST_F(Om8100Test, onlineLocalDamageIsSentOnceAndAReceivedBlockAppliesWithoutEcho) {
    setOnline(true);
    sItemManager& items = *sItemManager::spInstance;
    uOm8101* rock = cover<uOm8101>();
    items.move();
    // Requests are counted as a difference from this point, so earlier ones do not matter. Running
    // two frames after the damage would expose a repeated send as a count of 2.
    u32 from = items.getRequestNum();
    damage(*rock, 5.0f);
    frame(2);
    ASSERT_EQ(items.getRequestNum() - from, 1u);
    const sItemManager::Request& sent = items.getRequest(from);
    EXPECT_EQ(sent.mSubCode, uOm::kSubCodeState);
    EXPECT_EQ(sent.mWords[0], 2u);
    // Word 1 carries the life: 5 goes out for 5.0f, and the 2 in the same position of the received
    // block becomes a life of 2.0f.
    EXPECT_EQ(sent.mWords[1], 5u);
    EXPECT_EQ(sent.mWords[2], 0u);

    from = items.getRequestNum();
    const u32 words[uOm::kDataWordNum] = {2, 2, 0, 0, 0};
    rock->receiveObjectData(uOm::kSubCodeState, words);
    frame(2);
    EXPECT_FLOAT_EQ(rock->mLife, 2.0f);
    EXPECT_EQ(parts(*rock), std::vector<u32>{2}) << "5 showed part 1; 2 shows part 2";
    EXPECT_EQ(items.getRequestNum(), from) << "nothing echoed";
}
