/*
 * Checks a straight flying bullet through its stages: a first frame with a step of 120, a flight
 * at its row's speed until the life runs out or a contact stops it, and a fade that shortens the
 * streak before the shell ends. Most tests call moveShell directly and follow the stage through
 * getMoveState. The contact test fills in a collision record and dispatches it, while the last
 * test runs the rig's hit frames against a placed target.
 */
#include "uShellEffect12.h"

#include "ShellTestRig.h"

#include <vector>

class ShellEffect12Test : public ShellTestRig {
protected:
    /// A bullet of `type` from the origin along +Z.
    uShellEffect12* bullet(u8 type) {
        return fire<uShellEffect12>(0, 0, ZeVector3(), ZeVector3(0.0f, 0.0f, 1000.0f), nullptr, nullptr,
                                    type);
    }
    /// Marks the bullet's node as having met something at `pos` in the last post-move pass.
    static void hitAt(uShellEffect12& shot, const ZeVector3& pos, cHitTree::Node* damage, bool scene) {
        cHitTree::Node* node = shot.getAttackNode();
        node->mActiveOld = true;
        node->mResult = true;
        cAtckParam* record = node->getAtckParam();
        record->mPos = pos;
        record->mVec = {0, 0, 1};
        record->mpDmgNode = damage;
        // The index is 1 for a damage node even when that node has no unit, so the shell has to
        // look at the node's mpUnit to tell the two apart.
        record->mHitUnitIndex = damage ? 1 : 0;
        record->mScrHitFlag = scene;
    }
};

TEST_F(ShellEffect12Test, theTypeChoosesItsRowAndTypesPastTheTableKillThemselves) {
    const struct {
        u8 mType;
        f32 mLife, mRadius, mSpeed;
    } cases[] = {{0, 30, 30, 450}, {1, 30, 15, 450}, {2, 30, 10, 300}, {3, 150, 12, 600}, {4, 150, 12, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect12* shot = bullet(c.mType);
        ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
        EXPECT_FLOAT_EQ(shot->mLifeTimer, c.mLife);
        EXPECT_FLOAT_EQ(shot->getAttackNode()->mRadius, c.mRadius);
        EXPECT_FLOAT_EQ(uShellEffect12::getRow(c.mType).mSpeed, c.mSpeed);
        EXPECT_FLOAT_EQ(shot->mTrailLength, 100.0f);
        EXPECT_FLOAT_EQ(shot->mAlpha, 1.0f);
        // The first step is the same for all five rows, although their speeds run from 300 to 600.
        EXPECT_EQ(shot->mVelocity, ZeVector3(0, 0, 120)) << "the first frame's step";
        EXPECT_FALSE(shot->mIsEffectOn) << "the bullet draws itself";
        EXPECT_EQ(shot->getTransMode(), 3);
        EXPECT_EQ(shot->getMoveState(), uShellEffect12::MoveStart);
        EXPECT_EQ(uShellEffect12::getColor(c.mType), 0xFF007CFFu);
    }
    for (u32 type : {5u, 100u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(bullet(u8(type))->getState(), u32(cUnit::StateKillRequested));
        // The request itself fails for a type past the five rows, and the release after it has to
        // cope with nothing being held.
        EXPECT_FALSE(uShellEffect12::requestResources(u8(type)));
        uShellEffect12::releaseResources(u8(type));
    }
}

TEST_F(ShellEffect12Test, theFirstFrameMoves120ThenTheRowSpeedUntilTheLifeRunsOutThenItFadesTwentyFrames) {
    // The distance is the first step plus one row step for each further frame of life: type 3
    // lives 150 frames and flies 120 + 149 * 600 = 89520.
    const struct {
        u8 mType;
        u32 mFrames;
        f32 mDistance;
    } cases[] = {{3, 150, 89520.0f}, {0, 30, 120.0f + 29 * 450.0f}, {2, 30, 120.0f + 29 * 300.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect12* shot = bullet(c.mType);
        ASSERT_TRUE(shot->moveShell());
        EXPECT_FLOAT_EQ(shot->getPos().z, 120.0f);
        EXPECT_EQ(shot->getMoveState(), uShellEffect12::MoveFlight);
        const cHitTree::Node* node = shot->getAttackNode();
        EXPECT_FLOAT_EQ(node->mZ0, 0.0f) << "the capsule spans the frame's step";
        EXPECT_FLOAT_EQ(node->mZ1, 120.0f);
        // Starts at 1 for the moveShell above. A life of 30 therefore gives 31: 30 frames that
        // move and one that finds the timer spent and switches to the fade.
        u32 frames = 1;
        while (shot->getMoveState() == uShellEffect12::MoveFlight && frames < 400) {
            ASSERT_TRUE(shot->moveShell());
            ++frames;
        }
        EXPECT_EQ(frames, c.mFrames + 1) << "the frame after the last finds the life used up";
        EXPECT_FLOAT_EQ(shot->getPos().z, c.mDistance);
        EXPECT_FALSE(node->mEntry);
        u32 fade = 0;
        f32 length = shot->mTrailLength;
        // The call that ends the shell returns false and is not counted, which is why 20 fade
        // frames give 19.
        while (shot->moveShell() && fade < 100) {
            ++fade;
            EXPECT_LT(shot->mTrailLength, length) << "a tenth less a frame";
            length = shot->mTrailLength;
        }
        EXPECT_EQ(fade, 19u) << "the twentieth frame takes the alpha below 0";
        EXPECT_FLOAT_EQ(shot->mAlpha, 0.0f);
        EXPECT_FLOAT_EQ(shot->getPos().z, c.mDistance);
    }

    // At a frame time of 2 the first frame moves 240, the next two frames' worth of the row's speed.
    clearLine(kShellLine);
    uShellEffect12* fast = bullet(3);
    fast->setMove(false);  // the pass only hands it its delta time and runs its first move pass
    sUnit::spInstance->getLine(kShellLine).setDeltaTime(2.0f);
    sUnit::spInstance->moveLine(kShellLine);
    // The line goes back to normal time, while the bullet keeps the 2 it was handed, as the next
    // assertion checks.
    sUnit::spInstance->getLine(kShellLine).setDeltaTime(1.0f);
    ASSERT_FLOAT_EQ(fast->getDeltaTime(), 2.0f);
    ASSERT_TRUE(fast->moveShell());
    EXPECT_FLOAT_EQ(fast->getPos().z, 240.0f);
    ASSERT_TRUE(fast->moveShell());
    EXPECT_FLOAT_EQ(fast->getPos().z, 240.0f + 1200.0f);
}

TEST_F(ShellEffect12Test, aUnitOrTheSceneStopsItAtTheContactPointButADamageNodeWithoutAUnitDoesNot) {
    writeEffects({0x03000034, 0x040000E9});
    uCharacter target;
    cHitTree::Node withUnit;
    withUnit.mpUnit = &target;
    cHitTree::Node bare;
    const struct {
        const char* mpWhat;
        cHitTree::Node* mpDamage;
        bool mScene, mStops;
        u32 mEffect;
    } cases[] = {
        {"a unit", &withUnit, false, true, 0x03000034},
        {"a damage node without a unit", &bare, false, false, 0x03000034},
        {"the scene", nullptr, true, true, 0x040000E9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        uShellEffect12* shot = bullet(0);
        // Two frames, 120 + 450 = 570, put the bullet past the contact at z 400, so stopping at
        // the contact means moving it back.
        ASSERT_TRUE(shot->moveShell());
        ASSERT_TRUE(shot->moveShell());
        ASSERT_FLOAT_EQ(shot->getPos().z, 570.0f);
        hitAt(*shot, ZeVector3(0, 5, 400), c.mpDamage, c.mScene);
        shot->dispatchHit();
        const std::vector<std::string> effects = takeEffects();
        ASSERT_EQ(effects.size(), 1u) << "the contact is dispatched either way";
        EXPECT_EQ(effects[0], effectFile(c.mEffect));
        ASSERT_TRUE(shot->moveShell());
        if (c.mStops) {
            EXPECT_EQ(shot->getMoveState(), uShellEffect12::MoveFade);
            EXPECT_EQ(shot->getPos(), ZeVector3(0, 5, 400)) << "at the reported point, not the capsule's end";
            EXPECT_EQ(shot->mVelocity, ZeVector3());
            EXPECT_FALSE(shot->getAttackNode()->mEntry);
        } else {
            EXPECT_EQ(shot->getMoveState(), uShellEffect12::MoveFlight);
            EXPECT_FLOAT_EQ(shot->getPos().z, 1020.0f) << "flies on";
            EXPECT_TRUE(shot->getAttackNode()->mEntry);
        }
    }
}

TEST_F(ShellEffect12Test, theStreakRunsBackFromTheBulletInStepsOfOneOverASixteenthOfItsLengthPlusOne) {
    // The streak is cut into n = length / 16 + 1 steps, with a sprite at each whole index from 0
    // up to n. A length of 100 gives n = 7.25, so 8 sprites about 13.8 apart; 16 gives n = 2, so 3
    // sprites 8 apart; 0 gives n = 1 and two sprites on the same spot.
    const struct {
        f32 mLength;
        u32 mSprites;
    } cases[] = {{100, 8}, {0, 2}, {16, 3}, {8.5f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mLength);
        uShellEffect12* shot = bullet(1);
        shot->setPos(ZeVector3(0, 0, 1000));
        shot->mTrailLength = c.mLength;
        std::vector<ZeVector3> at;
        EXPECT_EQ(shot->forEachSprite([&](const ZeVector3& p) { at.push_back(p); }), c.mSprites);
        ASSERT_EQ(at.size(), c.mSprites);
        EXPECT_FLOAT_EQ(at.front().z, 1000.0f);
        const f32 step = c.mLength / (c.mLength * 0.0625f + 1.0f);
        for (u32 i = 1; i < at.size(); ++i)
            EXPECT_NEAR(at[i - 1].z - at[i].z, step, 1e-3f);
    }
}

TEST_F(ShellEffect12Test, aTracerThroughARealTargetStrikesItOnceAndStopsInsideItsSphere) {
    ShellTarget target;
    ASSERT_TRUE(target.place(ZeVector3(0, 0, 1500), 100.0f));
    uShellEffect12* shot = bullet(0);
    // The steps end at 120, 570, 1020 and 1470, so the fourth is the first to enter the sphere,
    // which begins at 1400. Eight frames leave room for the change of state that follows the
    // contact.
    for (u32 frame = 0; frame < 8 && shot->getMoveState() != uShellEffect12::MoveFade; ++frame)
        hitFrame(*shot, {&target});
    ASSERT_EQ(shot->getMoveState(), uShellEffect12::MoveFade);
    EXPECT_EQ(target.mHits, 1u);
    EXPECT_EQ(target.mpAttacker, shot);
    // The contact may lie outside the sphere by as much as the bullet's own radius of 30.
    EXPECT_LE(length(shot->getPos() - ZeVector3(0, 0, 1500)), 100.0f + 30.0f) << "at the reported contact";
    for (u32 frame = 0; frame < 3; ++frame)
        hitFrame(*shot, {&target});
    EXPECT_EQ(target.mHits, 1u) << "a fading tracer strikes no more";
    // The target is local to the test, so the shots go first and its node is then taken back
    // before it is destroyed.
    clearLine(kShellLine);
    target.mHit.release();
}
