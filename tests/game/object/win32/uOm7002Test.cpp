#include "uOm7002.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "cThinkOm7002.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "vdNet.h"

class uOm7002Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        writeEffects({0x05000086, 0x0500013C, 0x0500008B, 0x0500011C});
    }
    void TearDown() override {
        OmPlayer::clearAll();
        while (cUnit* unit = sUnit::spInstance->getLine(uOm::kEffectLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        for (u32 i = 0; i < 2; ++i)
            sNetRuleMediator::spInstance->setPersonalRule({}, i);
        vdNet::current().mMemberCount = 0;
        vdNet::current().mMyIndex = -1;
        vdNet::current().mHostIndex = 0;
        sInfoManager::spInstance->mGame.mSingleWork.mDifficulty = 1;
        OmTestRig::TearDown();
    }
    /// Two players at `a` and `b`, hurt, past their first frame.
    std::pair<OmPlayer*, OmPlayer*> players(const ZeVector3& a, const ZeVector3& b) {
        OmPlayer* first = OmPlayer::place(0, a);
        OmPlayer* second = OmPlayer::place(1, b);
        for (OmPlayer* p : {first, second}) {
            p->mLifeMax = 100.0f;
            p->mLife = 50.0f;
        }
        frame();
        return {first, second};
    }
    uOm7002* item(u32 life) {
        writeModel("model\\om\\om7002\\om7002");
        writeCollision("collision\\om\\om7002\\om7002");
        auto* i = place<uOm7002>({0.0f, 0.0f, 0.0f}, true);
        i->mKind = 0;
        i->mUserWork[0] = life;
        return i;
    }
    u32 framesUntilGone(const cUnit* unit) {
        u32 n = 0;
        while (isOnLine(unit) && n < 20) {
            frame();
            ++n;
        }
        return n;
    }
};

TEST_F(uOm7002Test, theItemHealsEveryPlayerInReachInOneFrameAndVanishes) {
    const struct {
        u8 mDifficulty;
        u32 mWord;
        f32 mHealed;
    } kCases[] = {{1, 0, 5.0f}, {0, 0, 10.0f}, {1, 20, 20.0f}, {0, 20, 40.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << u32(c.mDifficulty) << " " << c.mWord);
        sInfoManager::spInstance->mGame.mSingleWork.mDifficulty = c.mDifficulty;
        auto [a, b] = players({100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -150.0f});
        uOm7002* i = item(c.mWord);
        frame(2);
        EXPECT_EQ(a->mLife, 50.0f + c.mHealed);
        EXPECT_EQ(b->mLife, 50.0f + c.mHealed);
        EXPECT_EQ(a->mGetItemId, 1);
        EXPECT_LT(framesUntilGone(i), 20u);
        OmPlayer::clearAll();
    }

    // A creature, a character with status bit 1 and one out of reach are not healed.
    auto [a, b] = players({0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 250.0f});
    a->mGroup = uCharacter::GroupCreature;
    uOm7002* i = item(0);
    frame(3);
    a->mGroup = uCharacter::GroupHuman;
    a->mStatus |= 0x2;
    frame(3);
    EXPECT_EQ(a->mLife, 50.0f);
    EXPECT_EQ(b->mLife, 50.0f);
    EXPECT_TRUE(isOnLine(i));
}

TEST_F(uOm7002Test, onlineTheItemHidesAndTheHostMovesItBack) {
    setOnline(true);
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        vdNet::current().mMemberCount = host ? 0 : 2;
        vdNet::current().mMyIndex = 0;
        vdNet::current().mHostIndex = host ? 0 : 1;
        auto [a, b] = players({50.0f, 0.0f, 0.0f}, {5000.0f, 0.0f, 0.0f});
        uOm7002* i = item(0);
        frame(2);
        EXPECT_EQ(a->mLife, 55.0f);
        a->setPos({5000.0f, 0.0f, 500.0f});
        frame(2);
        EXPECT_TRUE(isOnLine(i));
        EXPECT_EQ((i->getAttr() & cUnit::AttrTrans) != 0, host);
        EXPECT_EQ(i->mRno1, host ? 0 : uOm7002::kModeRespawn);
        // The reset hook, as the reset's arrival calls it on every machine.
        static_cast<uCharacter*>(i)->onResetPos();
        EXPECT_TRUE(i->getAttr() & cUnit::AttrTrans);
        EXPECT_EQ(i->mRno1, 0);
        i->kill();
        frame(3);
        OmPlayer::clearAll();
    }
}

TEST_F(uOm7002Test, anEnergyPostPoursOnlyToPlayersWhoStayedTheWholeInterval) {
    writeModel("model\\om\\om7100\\om7103", 2);
    writeCollision("collision\\om\\om7103\\om7103");
    rSoundRequest* hum = writeSound("OM\\OM_7103\\OM_7103", 13);
    rSoundRequest* pour = writeSound("SYSTEM\\SYSTEM_00\\SYSTEM_00", 12);
    cPersonalRule used;
    used.isValid = 1;
    sNetRuleMediator::spInstance->setPersonalRule(used, 0);
    sNetRuleMediator::spInstance->setPersonalRule(used, 1);
    auto [stays, leaves] = players({100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 200.0f});
    auto* post = place<uOm7103>({0.0f, 0.0f, 0.0f}, true);
    post->mKind = 0;
    post->mUserWork[0] = 40;
    post->mUserWork[1] = 5;  // raised to 12
    frame();
    takeSounds();
    std::vector<u32> hums;
    u32 pours = 0;
    for (u32 f = 1; f <= 30; ++f) {
        SCOPED_TRACE(f);
        if (f == 6)
            leaves->setPos({0.0f, 0.0f, 400.0f});
        if (f == 8)
            leaves->setPos({0.0f, 0.0f, 200.0f});
        frame();
        for (const auto& [request, number] : takeSounds()) {
            if (request == hum && number == 12)
                hums.push_back(f);
            pours += request == pour && number == 11;
        }
        if (f == 11) {
            EXPECT_EQ(stays->mAddEnergy, 0.0f);
        }
        if (f == 12) {
            EXPECT_EQ(stays->mAddEnergy, 40.0f);
            EXPECT_EQ(leaves->mAddEnergy, 0.0f);
        }
    }
    EXPECT_EQ(stays->mAddEnergy, 80.0f);
    EXPECT_EQ(leaves->mAddEnergy, 40.0f);  // 12 frames from its return at frame 8
    ASSERT_EQ(hums.size(), 3u);
    EXPECT_EQ(hums[2] - hums[1], 15u);  // every 15 frames once the first has played
    EXPECT_GE(pours, 5u);               // the effect and its sound every 12 frames for each player
    EXPECT_EQ(stays->mPreSteps, 2u);
}
