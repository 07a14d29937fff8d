/*
 * These tests follow a hanging spire from the hit that uses up its life, through its fall, to the
 * moment it shatters on the ground or on a unit it strikes. Action ModeDie covers both stages:
 * sub-number 0 starts the fall and sub-number 1 the shattering, which swaps the whole model for
 * eight pieces with bodies of their own. The pieces then fade, and the object stays on its line,
 * invisible. The fixture supplies the model, a layout for each piece and a stage floor, and the
 * tests measure bodies, effects and spawned energy against what was there before.
 */
#include "uOm8305.h"
#include "../OmTestRig.h"
#include "CollisionTestSupport.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cThinkOm.h"
#include "sHavok.h"

#include <memory>
#include <string>
#include <vector>

class Om8305Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // Ten parts are needed: part 1 is the whole spire, and 2 to 9 are the eight pieces that
        // replace it.
        writeModel("model\\om\\om8305\\om8305", 10, false);
        rObjAdj adjust;
        adjust.resizeNodes(1);
        writeFile("collision\\om\\om8305\\om8305", "oba", saveBytes(adjust));
        rHit hit;
        hit.resizeNodes(5);
        // The first two nodes are made contact nodes, so node 0 can carry the spire's attack
        // during the fall. The other three keep the type that the resize gave them.
        for (u32 i = 0; i < 2; ++i)
            static_cast<rHit::Node*>(hit.getNode(i))->mType = cHitTree::Node::TypeContact;
        writeFile("collision\\om\\om8305\\om8305", "hit", saveBytes(hit));
        mpBank = writeSound("OM\\om_8305\\om_8305", 14);
        writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
        for (u32 i = 0; i < 8; ++i)
            writeBoxLayout("tool\\Havok\\LinkCollision\\om8305_" + std::to_string(i), {20.0f, 20.0f, 20.0f},
                           1.0f);
        writeEffects({0x05000104, 0x05000105, 0x05000102, 0x05000103, 0x04000078, 0x04000077});
        SbcBuilder builder;
        builder.addPart();
        // Above the physics floor at 0, which the landing's ray finds.
        addFloor(builder, 0, 0, 20000, kGround, false, 0x400);
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder));
        // The count is taken after the stage mesh has added its own bodies, so a test can read the
        // spire's pieces as the difference.
        mStageBodies = bodyNum();
        uOm::clearSpawnLog();
    }
    void TearDown() override {
        dropStageMesh();
        OmTestRig::TearDown();
    }
    // Places a spire and lets it start. The size word is written before the first frame because
    // scale, life and effects follow from it. Effects made while starting are thrown away, so a
    // test sees only those it causes.
    uOm8305* spire(const ZeVector3& at, u32 size) {
        uOm8305* object = place<uOm8305>(at, true);
        object->mUserWork[uOm8305::kSizeWord] = size;
        frame(2);
        EXPECT_TRUE(isOnLine(object));
        takeEffects(uOm::kEffectLine);
        return object;
    }
    /// A hit that used up the life, as the hit path marks it.
    static void lethalHit(uOm8305& object) {
        object.mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    }
    static f32 jointHeight(const uOm8305& object) { return object.getJoint(1)->mWorldMat.translation().y; }

    // The floor lies 50 above the physics floor, so a tip resting near 50 proves that the landing
    // used the stage mesh and not the plane at 0.
    static constexpr f32 kGround = 50.0f;
    rSoundRequest* mpBank = nullptr;
    u32 mStageBodies = 0;
};

TEST_F(Om8305Test, theSizeWordGivesTheScaleLifeEnergyAndEffects) {
    struct Case {
        u32 word;
        f32 scale;
        f32 life;
        u32 energy;
        u32 fallEffect;
        u32 shatterEffect;
    };
    // Word 1 is the small spire. Word 7 gives the same values as 0, which shows that other words
    // fall back to the large one.
    const Case cases[] = {
        {1, 0.25f, 100.0f, 100, 0x05000104, 0x05000102},
        {0, 1.5f, 500.0f, 200, 0x05000105, 0x05000103},
        {7, 1.5f, 500.0f, 200, 0x05000105, 0x05000103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The log is shared by all cases; emptying it makes entry 0 belong to the present spire.
        uOm::clearSpawnLog();
        uOm8305* object = spire({f32(c.word) * 5000.0f, 5000.0f, 0.0f}, c.word);
        EXPECT_EQ(object->getScale(), ZeVector3(c.scale, c.scale, c.scale));
        EXPECT_FLOAT_EQ(object->mLife, c.life);
        EXPECT_EQ(object->mGITK, 0x06830500u);
        lethalHit(*object);
        frame(2);
        EXPECT_EQ(object->mRno1, uCharacter::ModeDie);
        EXPECT_GT(object->mMutekiTimer, 7.0f) << "10, counted down since";
        EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(c.fallEffect)});
        // Asking for sub-number 1 directly shatters the spire in mid-air, without waiting for a
        // landing from 5000 units up.
        object->requestAction(uCharacter::ModeDie, 1);
        frame(1);
        EXPECT_EQ(takeEffects(uOm::kEffectLine), std::vector<std::string>{effectFile(c.shatterEffect)});
        ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
        EXPECT_EQ(uOm::getSpawnCall(0).mAmount, c.energy);
        EXPECT_EQ(uOm::getSpawnCall(0).mLifetime, 300);
        EXPECT_EQ(uOm::getSpawnCall(0).mVelocity, ZeVector3(0.0f, -1.0f, 0.0f));
    }
}

TEST_F(Om8305Test, theFallSpeedDoesNotDependOnTheSize) {
    uOm8305* small = spire({0.0f, 50000.0f, 0.0f}, 1);
    uOm8305* large = spire({5000.0f, 50000.0f, 0.0f}, 0);
    lethalHit(*small);
    lethalHit(*large);
    frame(2);
    const f32 smallStart = jointHeight(*small);
    const f32 largeStart = jointHeight(*large);
    frame(10);
    // Ten more frames after the first of the fall: speeds 2 to 11 times 1.3.
    const f32 drop = 1.3f * (2.0f + 11.0f) * 10.0f / 2.0f;
    EXPECT_NEAR(smallStart - jointHeight(*small), drop, 0.5f);
    EXPECT_NEAR(largeStart - jointHeight(*large), drop, 0.5f);
}

TEST_F(Om8305Test, theSpireRestsItsTipOnTheGroundAndShatters) {
    uOm8305* object = spire({0.0f, 2500.0f, 0.0f}, 0);
    lethalHit(*object);
    // The limit of 200 frames keeps a spire that never lands from hanging the test; the check
    // after the loop then reports it.
    for (u32 i = 0; i < 200 && object->mRno2 == 0; ++i)
        frame(1);
    ASSERT_EQ(object->mRno2, 1) << "it landed";
    EXPECT_NEAR(object->getTip().y, kGround, 1.0f);
    std::vector<std::string> effects = takeEffects(uOm::kEffectLine);
    EXPECT_NE(std::find(effects.begin(), effects.end(), effectFile(0x04000077)), effects.end());
    frame(1);
    // One body per piece layout, eight in all, has been added to those of the stage.
    EXPECT_EQ(bodyNum(), mStageBodies + 8);
    EXPECT_FALSE(object->isPartsDisp(1));
    for (u32 part = 2; part < 10; ++part)
        EXPECT_TRUE(object->isPartsDisp(part)) << part;
    // With the frame above, 90 frames have passed since the landing, and the fade begins. It lasts
    // 45: after 20 frames 25/45 is left, and the 30 after that run past its end.
    frame(89);
    EXPECT_EQ(object->mRno3, 2);
    frame(20);
    EXPECT_NEAR(object->mOmTransparency, 25.0f / 45.0f, 1e-3f) << "fading";
    frame(30);
    EXPECT_EQ(object->mRno3, 3);
    EXPECT_FALSE(object->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(object->isDrawEnable());
    EXPECT_EQ(object->mOmTransparency, 0.0f);
    frame(10);
    EXPECT_TRUE(isOnLine(object)) << "it stays, invisible";
    EXPECT_FALSE(object->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(object->isDrawEnable());
}

TEST_F(Om8305Test, aStrikeOnTheWayDownShattersItBeforeTheGround) {
    uOm8305* object = spire({0.0f, 50000.0f, 0.0f}, 0);
    lethalHit(*object);
    frame(3);
    ASSERT_EQ(object->mRno3, 1);
    cHitTree::Node* attack = object->mHit.getNode(0);
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(attack->mEntry);
    EXPECT_EQ(attack->getAtckParam()->mParam.Point, 2000);
    // The strike is faked by marking the attack node, which the fall has already entered. Clearing
    // the timer first matters: the lethal hit had set it to 10, and only a fresh value can now
    // satisfy the last check.
    attack->mActiveOld = attack->mResult = true;
    object->mMutekiTimer = 0.0f;
    object->update();
    // A request holds the action in its low byte and the sub-number in the next one, so this is
    // the die action with sub-number 1.
    EXPECT_EQ(object->mActReqNo, u16(uCharacter::ModeDie | 1 << 8));
    EXPECT_GE(object->mMutekiTimer, 3.0f);
}

TEST_F(Om8305Test, onlyAHitThatUsesUpTheLifeWhileItHangsDropsIt) {
    cThinkOm8305 brain;
    uOm8305* object = spire({0.0f, 5000.0f, 0.0f}, 0);
    object->mUCharFlag0 |= uCharacter::Flag0Damaged;
    // With no request pending, a changed number after think can only be the brain's doing. The
    // damaged flag is used up even when life is left.
    object->mActReqNo = object->mActNo;
    brain.think(object);
    EXPECT_EQ(object->mActReqNo, object->mActNo) << "life is left";
    EXPECT_FALSE(object->mUCharFlag0 & uCharacter::Flag0Damaged);
    lethalHit(*object);
    // A second lethal hit during the fall must not ask for sub-number 0 again, which would start
    // the fall anew.
    object->mRno1 = uCharacter::ModeDie;
    brain.think(object);
    EXPECT_EQ(object->mActReqNo, object->mActNo) << "falling already";
    object->mRno1 = 0;
    lethalHit(*object);
    brain.think(object);
    EXPECT_EQ(object->mActReqNo, u16(uCharacter::ModeDie | 0 << 8));
    EXPECT_GE(object->mMutekiTimer, 10.0f);
}

TEST_F(Om8305Test, aModelWithoutThePieceJointsShattersIntoNothing) {
    // The smaller model has to replace the fixture's before the spire is placed. It ends before
    // part 2, so there is no piece to give a body to, yet the states must still run to the end.
    writeModel("model\\om\\om8305\\om8305", 2, false);
    uOm8305* object = spire({0.0f, 5000.0f, 0.0f}, 0);
    lethalHit(*object);
    frame(2);
    object->requestAction(uCharacter::ModeDie, 1);
    frame(2);
    EXPECT_EQ(object->mRno3, 1);
    EXPECT_EQ(bodyNum(), mStageBodies);
    // The wait of 90 frames and the fade of 45 make 135, so 140 frames are enough to reach the
    // invisible state.
    frame(140);
    EXPECT_EQ(object->mRno3, 3);
}
