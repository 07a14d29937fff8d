/*
 * Checks a prop that survives hits of any strength tried here and answers an emptied life with one
 * effect and one sound, at most once per cool-down. The fixture writes the model, sound banks and
 * effect file, and keeps a player-controlled striker whose attack node delivers hits of chosen
 * strength. A test spawns a prop with standing, hits it with strike or hands it a received data
 * block, runs frames and asks sounded what came out. Reading effects and sounds also takes them,
 * so each check covers only the time since the last one.
 */
#include "uOm866c.h"
#include "../OmTestRig.h"
#include "ZeFullHeap.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cHitUniqueID.h"
#include "cThink.h"

#include <memory>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om866cTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\om\\om8647\\om866c");
        mpBank = writeSound("OM\\OM_866c\\OM_866c", 13);
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        writeEffects({0x0300004A});
        // A fatal assertion inside makeStriker returns only from makeStriker; the macro ends SetUp
        // too, before the next line uses mpStriker.
        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
        mpStriker->mControlStatus = uCharacter::ControlPlayer;
    }
    void TearDown() override {
        // Two tests go online, so the state is put back here. The striker goes while the rig it
        // was made in still stands.
        setOnline(false);
        mpStriker.reset();
        OmTestRig::TearDown();
    }
    uOm866c* standing(u32 radius = 0) {
        uOm866c* prop = spawnFromRecord<uOm866c>({0.0f, 300.0f, 0.0f});
        EXPECT_NE(prop, nullptr);
        // The word is written after the spawn but before the two frames, so the update can read
        // it. Sounds and effects of the start are then drained, leaving sounded only what the test
        // causes.
        prop->mUserWork[uOm866c::kRadiusWord] = radius;
        frame(2);
        EXPECT_EQ(prop->getState(), cUnit::StateAlive);
        takeSounds();
        takeEffects(uOm::kEffectLine);
        return prop;
    }
    /// A hit of `points` on the sphere node through the hit path.
    void strike(uOm866c& prop, s32 points) {
        cHitTree::Node* node = prop.mHit.getNode(0);
        ASSERT_NE(node, nullptr);
        cAtckParam& record = *mpAttack->getAtckParam();
        // The record belongs to the one attack shared by all strikes, so its points are written
        // anew before each hit lands.
        record.mParam.Point = points;
        record.mParam.DestructionLevel = 1;
        ASSERT_NO_FATAL_FAILURE(landHit(mpAttack, node, prop));
    }
    /// The effect and the sound of a sounding, taken.
    bool sounded() {
        // The comparison is with a list of exactly one entry: no effect, two effects or another
        // file all give false.
        const bool effect = takeEffects(uOm::kEffectLine) == std::vector<std::string>{effectFile(0x0300004A)};
        const bool sound = takeSounds() == Plays{{mpBank, 12}};
        // An effect without its sound, or the reverse, fails here even where the caller expects no
        // sounding.
        EXPECT_EQ(effect, sound);
        return effect && sound;
    }

    rSoundRequest* mpBank = nullptr;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
};

TEST_F(Om866cTest, spawnedItGetsItsBrainAndOneSphereNodeOfTheRadiusItsWordSets) {
    uOm866c* prop = standing();
    const cThink* brain = spawnedBrain(prop);
    ASSERT_NE(brain, nullptr);
    EXPECT_STREQ(brain->getClassInfo()->getName(), "cThinkOm866c");
    EXPECT_EQ(prop->mLifeMax, 50.0f);
    EXPECT_EQ(prop->mCharMaterial, 3u);
    EXPECT_TRUE(prop->mNetFlag);
    EXPECT_FALSE(prop->acceptsHitBack()) << "hits knock it back in no way";
    const cHitTree::Node* node = prop->mHit.getNode(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(prop->mHit.getNode(1), nullptr);
    EXPECT_EQ(node->mType, cHitTree::Node::TypeDamage);
    EXPECT_TRUE(node->mAttr & 0x20);
    EXPECT_TRUE(node->mEntry);
    EXPECT_EQ(node->mRadius, 30.0f) << "word 1 = 0 gives 30";
    EXPECT_EQ(prop->getUserWork(uOm866c::kRadiusWord), 30u);
    prop->mUserWork[uOm866c::kRadiusWord] = 75;
    frame(1);
    EXPECT_EQ(node->mRadius, 75.0f) << "re-read every frame";
}

TEST_F(Om866cTest, aLethalHitIsSurvivedAndSoundsOnlyOutsideTheCoolDownWithTheLifeRefilled) {
    uOm866c* prop = standing();
    strike(*prop, 60);
    EXPECT_EQ(prop->mLife, 50.0f) << "refilled by the sounding";
    EXPECT_FALSE(prop->mUCharFlag0 & uCharacter::Flag0LifeOut);
    frame(1);
    EXPECT_TRUE(sounded());
    // With the frame before, 100 frames have passed since the sounding, still inside the
    // cool-down.
    frame(99);
    strike(*prop, 60);
    EXPECT_EQ(prop->mLife, 1.0f) << "survived in the cool-down, not refilled";
    frame(1);
    EXPECT_FALSE(sounded());
    // 1 + 99 + 1 + 630 makes 731 frames since the first sounding.
    frame(630);
    strike(*prop, 20);
    EXPECT_EQ(prop->mLife, 50.0f) << "the cool-down over: 20 points empty a life of 1 and sound it";
    frame(1);
    EXPECT_TRUE(sounded());
    EXPECT_EQ(prop->mRno1, uCharacter::ModeAction) << "never destroyed";
    EXPECT_EQ(prop->getState(), cUnit::StateAlive);
}

TEST_F(Om866cTest, onlineALocalSoundingIsSentOnceAndARemoteOneSoundsWithoutRefillOrSend) {
    setOnline(true);
    uOm866c* local = standing();
    uOm866c* remote = standing();
    sItemManager& items = *sItemManager::spInstance;
    items.move();
    // The baseline is taken after move, so the difference below counts only requests made from the
    // strike on.
    const u32 before = items.getRequestNum();
    strike(*local, 60);
    frame(1);
    EXPECT_TRUE(sounded());
    ASSERT_EQ(items.getRequestNum() - before, 1u);
    const sItemManager::Request sent = items.getRequest(before);
    EXPECT_EQ(sent.mpItem, local);
    EXPECT_EQ(sent.mSubCode, u32(uOm::kSubCodeState));
    EXPECT_EQ(sent.mWords[0], 2u);

    // The other machine's copy takes the block: it sounds and sends nothing back.
    remote->mLife = 20.0f;
    remote->receiveObjectData(sent.mSubCode, sent.mWords);
    const u32 afterSend = items.getRequestNum();
    frame(2);
    EXPECT_TRUE(sounded());
    EXPECT_EQ(remote->mLife, 20.0f);
    EXPECT_EQ(items.getRequestNum(), afterSend);
    EXPECT_GT(remote->mFTimer0, uOm866c::kCoolDown - 3.0f) << "the cool-down holds for remote soundings too";
    remote->receiveObjectData(sent.mSubCode, sent.mWords);
    frame(1);
    EXPECT_FALSE(sounded()) << "dropped during the cool-down";
}

TEST_F(Om866cTest, receivedBlocksOfAnyOtherCodeChangeNothing) {
    setOnline(true);
    uOm866c* prop = standing();
    // Word 2 is the one that sounds; its neighbours and the largest value must leave timer and
    // receive flag at zero.
    for (u32 word : {0u, 1u, 3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(word);
        const u32 words[uOm::kDataWordNum] = {word, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        prop->receiveObjectData(uOm::kSubCodeState, words);
        frame(1);
        EXPECT_FALSE(sounded());
        EXPECT_EQ(prop->mFTimer0, 0.0f);
        EXPECT_EQ(prop->mReceiveFlag, 0);
    }
}

TEST_F(Om866cTest, withoutRoomForItsHitSetThePropEndsAtStartWithoutANode) {
    uOm866c* prop = place<uOm866c>({0.0f, 300.0f, 0.0f});
    // Binding succeeds first, so the end of the prop comes from the full heap and not from a
    // missing resource.
    ASSERT_TRUE(prop->bindResources());
    {
        ZeFullHeap full(ZeHeapSlot::Unit);
        prop->initRoutine();
    }
    EXPECT_EQ(prop->getState(), cUnit::StateKillRequested);
    EXPECT_EQ(prop->mHit.getNode(0), nullptr);
    frame(2);
    EXPECT_FALSE(isOnLine(prop));
}
