/*
 * Covers objects that act on players within reach: a healing item, a post that hands out energy at
 * intervals and a post that accepts the egg of its own team. A test places hurt players, sets up
 * the object through mUserWork before its first frame, then steps frames and reads the change in
 * life, energy or the egg's mTakeReq. Rules, network roles and difficulty sit in shared
 * singletons, which TearDown puts back. Weapons hung on a player belong to the test and have to be
 * unhooked before they are freed.
 */
#include "uOm7002.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "cThinkOm7002.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sShaderNames.h"
#include "uWp64.h"
#include "vdNet.h"

#include <memory>
#include <utility>
#include <vector>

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
        // Slots 0 and 1 are the ones the post tests mark as valid; an empty record releases them
        // again.
        for (u32 i = 0; i < 2; ++i)
            sNetRuleMediator::spInstance->setPersonalRule({}, i);
        vdNet::current().mMemberCount = 0;
        vdNet::current().mMyIndex = -1;
        vdNet::current().mHostIndex = 0;
        // The last healing case uses difficulty 0. If that stayed, the online test's heal would be
        // 10 and its expected 55 would read 60.
        sInfoManager::spInstance->mGame.mSingleWork.mDifficulty = 1;
        OmTestRig::TearDown();
    }
    /// Two players at `a` and `b`, hurt, past their first frame.
    std::pair<OmPlayer*, OmPlayer*> players(const ZeVector3& a, const ZeVector3& b) {
        OmPlayer* first = OmPlayer::place(0, a);
        OmPlayer* second = OmPlayer::place(1, b);
        for (OmPlayer* p : {first, second}) {
            // Starting at 50 of 100 leaves room for the largest heal of 40, so the maximum does
            // not cut off a result.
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
        // The word is the amount to heal and has to be set before the item's first frame. 0
        // selects the default, which the healing test finds to be 5 at difficulty 1.
        i->mUserWork[0] = life;
        return i;
    }
    /// The delivery post's files, with both player slots' rule records in use: its hum and the pour sound.
    std::pair<rSoundRequest*, rSoundRequest*> writePostFiles() {
        writeModel("model\\om\\om7107\\om7107", 2);
        writeCollision("collision\\om\\om7107\\om7107");
        writeTexture("model\\om\\om7107\\om7107_BM-00_B", 10);
        writeTexture("model\\om\\om7107\\om7107_BM-01_B", 20);
        writeEffects({0x050001BF, 0x050001C0});
        // A valid record in each slot makes both players count as taking part.
        cPersonalRule used;
        used.isValid = 1;
        sNetRuleMediator::spInstance->setPersonalRule(used, 0);
        sNetRuleMediator::spInstance->setPersonalRule(used, 1);
        return {writeSound("OM\\OM_7107\\OM_7107", 13), writeSound("SYSTEM\\SYSTEM_00\\SYSTEM_00", 12)};
    }
    u32 framesUntilGone(const cUnit* unit) {
        u32 n = 0;
        // A result of 20 means that the unit was still there when the count gave up.
        while (isOnLine(unit) && n < 20) {
            frame();
            ++n;
        }
        return n;
    }
};

TEST_F(uOm7002Test, theItemHealsEveryPlayerInReachInOneFrameAndVanishes) {
    // Difficulty 0 doubles the heal whether it comes from the default or from the word: 5 becomes
    // 10 and 20 becomes 40.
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
    // An item that has healed nobody is not used up.
    EXPECT_TRUE(isOnLine(i));
}

TEST_F(uOm7002Test, onlineTheItemHidesAndTheHostMovesItBack) {
    setOnline(true);
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        // The client case needs members in the session and a host index other than its own; with
        // no members and equal indices this machine is the host.
        vdNet::current().mMemberCount = host ? 0 : 2;
        vdNet::current().mMyIndex = 0;
        vdNet::current().mHostIndex = host ? 0 : 1;
        auto [a, b] = players({50.0f, 0.0f, 0.0f}, {5000.0f, 0.0f, 0.0f});
        uOm7002* i = item(0);
        frame(2);
        EXPECT_EQ(a->mLife, 55.0f);
        // The player leaves before the item can come back, as it would otherwise be picked up
        // again at once.
        a->setPos({5000.0f, 0.0f, 500.0f});
        frame(2);
        EXPECT_TRUE(isOnLine(i));
        // On the host the item is visible and back in mode 0 within these two frames. A client
        // keeps it hidden in kModeRespawn until the reset reaches it.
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
        // The player is outside for frames 6 and 7 only. That is enough to lose the time gathered
        // so far, so it misses the portion of frame 12.
        if (f == 6)
            leaves->setPos({0.0f, 0.0f, 400.0f});
        if (f == 8)
            leaves->setPos({0.0f, 0.0f, 200.0f});
        frame();
        for (const auto& [request, number] : takeSounds()) {
            // The hum is number 12 of the post's own bank and the pour number 11 of the system
            // bank, so both the request and the number are compared.
            if (request == hum && number == 12)
                hums.push_back(f);
            pours += request == pour && number == 11;
        }
        // Frames 11 and 12 are the two sides of the interval: nothing has been given on the first
        // and the full 40 on the second.
        if (f == 11) {
            EXPECT_EQ(stays->mAddEnergy, 0.0f);
        }
        if (f == 12) {
            EXPECT_EQ(stays->mAddEnergy, 40.0f);
            EXPECT_EQ(leaves->mAddEnergy, 0.0f);
        }
    }
    // Two portions of 40, on frames 12 and 24; the next would be due on frame 36, after the loop.
    EXPECT_EQ(stays->mAddEnergy, 80.0f);
    EXPECT_EQ(leaves->mAddEnergy, 40.0f);  // 12 frames from its return at frame 8
    ASSERT_EQ(hums.size(), 3u);
    EXPECT_EQ(hums[2] - hums[1], 15u);  // every 15 frames once the first has played
    EXPECT_GE(pours, 5u);               // the effect and its sound every 12 frames for each player
    // One step for each portion received.
    EXPECT_EQ(stays->mPreSteps, 2u);

    // A dying player in reach gets nothing.
    for (u32 f = 0; f < 24; ++f) {
        // The dying state is written again before each of the 24 frames, so the post finds it
        // whatever the player's own update made of it. Two intervals fit into that time, which
        // takes the other player from 40 to 120.
        stays->mRno0 = uCharacter::RoutineUpdate;
        stays->mRno1 = uCharacter::ModeDie;
        stays->mActNo = stays->mActReqNo = uCharacter::ModeDie;
        frame();
    }
    EXPECT_EQ(stays->mAddEnergy, 80.0f);
    EXPECT_EQ(leaves->mAddEnergy, 120.0f) << "while the other one still receives its portions";
}

TEST_F(uOm7002Test, aDeliveryPostShowsItsColourAndMarksItsTeamsEggOncePerVisitUnderTheDeliveryRule) {
    rSoundRequest* hum = writePostFiles().first;
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    auto [own, other] = players({100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 150.0f});
    auto* ownEgg = zeCast<uWp64>(uCharacter::createByClassId(0x04640000));
    auto* otherEgg = zeCast<uWp64>(uCharacter::createByClassId(0x04640000));
    ASSERT_NE(ownEgg, nullptr);
    ASSERT_NE(otherEgg, nullptr);
    // The word of an egg is its team, compared with the same word of the post. With the post on 1,
    // the first player's egg is the matching one.
    ownEgg->mUserWork[0] = 1;
    otherEgg->mUserWork[0] = 2;
    own->mpWp[0] = ownEgg;
    other->mpWp[0] = otherEgg;
    auto* post = place<uOm7107>({0.0f, 0.0f, 0.0f}, true);
    ASSERT_NE(post, nullptr);
    post->mKind = 0;
    post->mUserWork[0] = 1;
    frame();

    // Word 2 puts the second colour on material 0; any other word keeps the model's own map.
    std::vector<u8> memory(0x20000, 0);
    auto trans = std::make_unique<cTrans>();
    trans->setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                            nullptr, 0, 0);
    trans->resetScene(2, 0);
    post->applyMaterial(trans.get(), post->getMaterial(0));
    const uintptr_t ownMap = trans->getSlot(CvSamplerAlbedoMap);
    ASSERT_NE(post->mpColourTex[0], nullptr);
    const uintptr_t second = reinterpret_cast<uintptr_t>(post->mpColourTex[0]->getTexture()->getView());
    // If the two maps were the same, the loop below could not tell which of them was applied.
    ASSERT_NE(ownMap, second);
    for (const auto& [word, expected] :
         {std::pair{1u, ownMap}, std::pair{2u, second}, std::pair{3u, ownMap}}) {
        SCOPED_TRACE(testing::Message() << "word " << word);
        post->mUserWork[0] = word;
        // The scene is reset before each word, so the slot that is read was filled by this call
        // and not by the one before.
        trans->resetScene(2, 0);
        post->applyMaterial(trans.get(), post->getMaterial(0));
        EXPECT_EQ(trans->getSlot(CvSamplerAlbedoMap), expected);
    }
    trans.reset();
    post->mUserWork[0] = 1;

    // The hum plays on the frames whose number is a multiple of 15.
    takeSounds();
    std::vector<u32> hums;
    // Each multiple of 15 is tested with the frame before it, and 15 also with the one after.
    for (const u32 clock : {14u, 15u, 16u, 29u, 30u}) {
        mpMain->mSystemTimerVF = f32(clock);
        frame();
        for (const auto& [request, number] : takeSounds()) {
            if (request == hum && number == 12)
                hums.push_back(clock);
        }
    }
    EXPECT_EQ(hums, (std::vector<u32>{15, 30}));
    mpMain->mSystemTimerVF = 0.0f;

    // The rows build on one another, because the post remembers who is in reach. The hooked player
    // already stands at 100, yet the next row still counts as an arrival, so a refused approach
    // does not use up the visit. Staying gives nothing more, and going out to 250 opens a new
    // visit for the return to 190.
    const struct {
        const char* mName;
        u32 mRule;
        bool mIsFinished;
        u32 mJump;
        u32 mStatus;
        f32 mDistance;
        bool mIsTaken;
        bool mIsHooked = false;  // pulled by its anchor
    } cases[] = {
        {"another rule", 3, false, cJump::PhaseGround, 0, 100.0f, false},
        {"a finished match", 9, true, cJump::PhaseGround, 0, 100.0f, false},
        {"in the air", 9, false, cJump::PhaseFall, 0, 100.0f, false},
        {"rising", 9, false, cJump::PhaseRise, 0, 100.0f, false},
        {"without vertical motion", 9, false, cJump::PhaseOff, 0, 100.0f, false},
        {"status bit 5", 9, false, cJump::PhaseGround, 0x20, 100.0f, false},
        {"out of reach", 9, false, cJump::PhaseGround, 0, 250.0f, false},
        {"hooked on its anchor", 9, false, cJump::PhaseGround, 0, 100.0f, false, true},
        {"arriving", 9, false, cJump::PhaseGround, 0, 100.0f, true},
        {"staying", 9, false, cJump::PhaseGround, 0, 150.0f, false},
        {"gone", 9, false, cJump::PhaseGround, 0, 250.0f, false},
        {"back again", 9, false, cJump::PhaseGround, 0, 190.0f, true},
    };
    auto* anchor = zeCast<uWp64>(uCharacter::createByClassId(0x04640000));
    ASSERT_NE(anchor, nullptr);
    cWeaponParam anchorParam{};
    // The weapon is of the egg's class and counts as an anchor through its parameter id, with the
    // status bit saying that it is pulling. The parameters are a local, so the weapon is deleted
    // before this test ends.
    anchorParam.Wep_Id = uWeapon::kAnchorParam;
    anchor->mpParam = &anchorParam;
    anchor->mStatus |= uCharacter::StatusAnchorPull;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        rules->mSessionRule.gameRule = c.mRule;
        rules->mGameEnvironment.isGameFinished = c.mIsFinished ? 1 : 0;
        for (OmPlayer* p : {own, other}) {
            p->mJump.mRno = c.mJump;
            p->mStatus = c.mStatus;
        }
        // Rows without the hook clear the slot, or the anchor would stay on and block the arrival
        // that follows.
        own->mpWp[2] = other->mpWp[2] = c.mIsHooked ? anchor : nullptr;
        own->setPos({c.mDistance, 0.0f, 0.0f});
        other->setPos({0.0f, 0.0f, c.mDistance});
        // The request is cleared before each row, so a value found after the frame was set by that
        // row.
        ownEgg->mTakeReq = otherEgg->mTakeReq = 0;
        frame();
        EXPECT_EQ(ownEgg->mTakeReq != 0, c.mIsTaken);
        EXPECT_EQ(otherEgg->mTakeReq, 0) << "another team's egg is never delivered here";
    }
    rules->mSessionRule.gameRule = 0;
    rules->mGameEnvironment.isGameFinished = 0;
    // The players live on until TearDown, so they must let go of the weapons before these are
    // deleted.
    own->mpWp[0] = other->mpWp[0] = nullptr;
    own->mpWp[2] = other->mpWp[2] = nullptr;
    delete anchor;
    delete ownEgg;
    delete otherEgg;
}

TEST_F(uOm7002Test, aDeliveryPostShowsItsColoursEffectAndADeliveryOfItsTeamsEggShowsThePickupOnTheCarrier) {
    rSoundRequest* pour = writePostFiles().second;
    // Word 2 alone has the second effect; 0 and 3 fall back to that of word 1, just as the colour
    // map does.
    const struct {
        u32 mWord;
        u32 mEffect;
    } colours[] = {{0, 0x050001BF}, {1, 0x050001BF}, {2, 0x050001C0}, {3, 0x050001BF}};
    for (const auto& c : colours) {
        SCOPED_TRACE(testing::Message() << "word " << c.mWord);
        auto* post = place<uOm7107>({0.0f, 0.0f, 0.0f}, true);
        ASSERT_NE(post, nullptr);
        post->mKind = 0;
        post->mUserWork[0] = c.mWord;
        // The line is emptied just before the post's first frame, so the comparison covers exactly
        // what that frame starts.
        takeEffects(uOm::kEffectLine);
        frame();
        EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(c.mEffect)});
        post->kill();
        // The killed post is given frames to leave, so that its effect can't be mixed up with that
        // of the next one.
        frame(3);
    }

    // A carrier of each team's egg reaches a post of team 2 under the delivery rule: only the matching
    // one gets the pickup effect and the sound, once for its visit.
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    rules->mSessionRule.gameRule = 9;
    // Both carriers wait 5000 away while the post's own effect and sounds are drained, so the
    // later lists hold only what the visit causes.
    auto [own, other] = players({5000.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5000.0f});
    std::unique_ptr<uWp64> eggs[2];
    for (u32 team = 1; team <= 2; ++team) {
        eggs[team - 1].reset(zeCast<uWp64>(uCharacter::createByClassId(0x04640000)));
        ASSERT_NE(eggs[team - 1], nullptr);
        eggs[team - 1]->mUserWork[0] = team;
    }
    // The eggs are handed out crosswise: the first player carries team 2's, which matches the
    // post, and the second carries team 1's.
    own->mpWp[0] = eggs[1].get();
    other->mpWp[0] = eggs[0].get();
    auto* post = place<uOm7107>({0.0f, 0.0f, 0.0f}, true);
    ASSERT_NE(post, nullptr);
    post->mKind = 0;
    post->mUserWork[0] = 2;
    frame();
    takeEffects(uOm::kEffectLine);
    takeSounds();
    own->setPos({120.0f, 0.0f, 0.0f});
    other->setPos({0.0f, 0.0f, 120.0f});
    u32 pours = 0;
    std::vector<std::string> files;
    // Five frames within reach show that the delivery happens once per visit: a repeat would add a
    // second effect file and raise the pours above 1.
    for (u32 f = 0; f < 5; ++f) {
        frame();
        for (const std::string& file : takeEffects(uOm::kEffectLine))
            files.push_back(file);
        for (const auto& [request, number] : takeSounds())
            pours += request == pour && number == 11;
    }
    EXPECT_EQ(files, std::vector<std::string>{effectFile(uOm7002::getPickupEffectId(*own))});
    EXPECT_EQ(pours, 1u);
    EXPECT_EQ(eggs[1]->mTakeReq, 1);
    EXPECT_EQ(eggs[0]->mTakeReq, 0);
    EXPECT_EQ(post->mIsInRange[0], 1);
    EXPECT_EQ(post->mIsInRange[1], 1) << "the other team's carrier is counted in reach all the same";
    rules->mSessionRule.gameRule = 0;
    // The eggs are freed at the end of this test while the players remain until TearDown, so the
    // pointers are cleared first.
    own->mpWp[0] = other->mpWp[0] = nullptr;
}
