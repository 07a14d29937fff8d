// The beam shell on the Wine device, where its streak texture loads.
#include "uShellEffect13.h"
#include "EffectDrawFrameFixture.h"
#include "sVelderCollision.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

using namespace effect_test;
using namespace effect_file;

// Steps a beam by hand through moveShell and checks its set-up, growth, stop on a contact,
// retraction, type 1's fade and the row of sprites. The set-up writes the texture and animation a
// beam needs and makes a collision system if there is none. Tests place a beam on the unit line,
// or keep it unplaced when they only read the state its constructor left. Contacts are made by
// writing the result fields of the attack node between two steps.
class ShellEffect13Test : public EffectDrawFrame {
protected:
    void SetUp() override {
        EffectDrawFrame::SetUp();
        std::filesystem::create_directories(std::filesystem::path(mRoot) / "nativePC" / "effect" / "hv81");
        write("effect/hv81/hv8100_BM", "tex", cellTexture(mCell));
        write("effect/hv81/hv8100", "efa", buildAnimation(cells()));
        // The beam's capsule lives in the game's collision system.
        if (!zeCast<sVelderCollision>(static_cast<ZeObject*>(sCollision::spInstance)))
            mpCollision = std::make_unique<sVelderCollision>();
    }
    void TearDown() override {
        EffectDrawFrame::TearDown();  // the units go before the collision system they have nodes in
        sApp::spMainWindow = nullptr;
    }
    /// The white cell as every animation of the streak's table.
    static AnimationDesc cells() {
        AnimationDesc desc;
        std::array<u8, 16> white{};
        const rEffectAnimation::Pattern cell = effectTestCell(8, 8, 8, 8);
        // The description holds a pattern as 16 raw bytes, so the cell is copied byte by byte into
        // the array.
        std::memcpy(white.data(), &cell, 16);
        desc.mPatterns = {white};
        desc.mSeqTable = std::vector<u32>(10, 0);
        desc.mFrames = {31u << 16};
        return desc;
    }
    /// A beam of `type` from the origin along +Z.
    uShellEffect13* beam(u8 type) {
        return place(new uShellEffect13(ZeVector3(), ZeVector3(0.0f, 0.0f, 1000.0f), nullptr, nullptr, type));
    }
    /// A beam of `type` that no unit manager moves, keeping the state its set-up left.
    static std::unique_ptr<uShellEffect13> unplaced(u8 type) {
        return std::make_unique<uShellEffect13>(ZeVector3(), ZeVector3(0.0f, 0.0f, 1000.0f), nullptr, nullptr,
                                                type);
    }
    /// Marks the beam's node as having met something at `pos` in the last post-move pass.
    static void hitAt(uShellEffect13& shot, const ZeVector3& pos, cHitTree::Node* damage, bool scene) {
        cHitTree::Node* node = shot.getAttackNode();
        node->mActiveOld = true;
        node->mResult = true;
        cAtckParam* record = node->getAtckParam();
        record->mPos = pos;
        record->mpDmgNode = damage;
        // The unit index is 1 only together with a damage node; a hit on the scene alone leaves it
        // 0.
        record->mHitUnitIndex = damage ? 1 : 0;
        record->mScrHitFlag = scene;
    }
    // Drops the result flag only; the record keeps the position and the node of the last hit until
    // hitAt writes it again.
    static void clearHit(uShellEffect13& shot) { shot.getAttackNode()->mResult = false; }

    // Stays null when a collision system already existed, which is then left to its owner. The
    // fixture's destructor frees it after TearDown, when the units with nodes in it are gone.
    std::unique_ptr<sVelderCollision> mpCollision;
};

TEST_F(ShellEffect13Test, theTypeChoosesStyleColourAndRowAndOtherTypesOrAMissingTextureFailTheSetUp) {
    // The animation is removed before the test's first beam asks for it, then written back for the
    // beams that must succeed.
    std::filesystem::remove(std::filesystem::path(mRoot) / "nativePC" / "effect" / "hv81" / "hv8100.efa");
    EXPECT_EQ(unplaced(1)->getState(), u32(cUnit::StateKillRequested)) << "no animation";
    write("effect/hv81/hv8100", "efa", buildAnimation(cells()));
    for (u8 type : {u8(0), u8(1)}) {
        SCOPED_TRACE(int(type));
        uShellEffect13* shot = beam(type);
        ASSERT_NE(shot->getState(), u32(cUnit::StateKillRequested));
        EXPECT_EQ(shot->mStyle, type);
        EXPECT_EQ(shot->mColorNo, type);
        EXPECT_FLOAT_EQ(shot->mLifeTimer, 60.0f);
        EXPECT_FLOAT_EQ(shot->mBeamLength, 0.0f);
        // The speed does not depend on the distance to the target, which is 1000 here. The hold
        // timer is 20000 over the speed: 20000 / 1400 = 14.29 steps for type 0 and 20000 / 1600 =
        // 12.5 for type 1.
        const f32 speed = type == 0 ? 1400.0f : 1600.0f;
        EXPECT_EQ(shot->mVelocity, ZeVector3(0, 0, speed));
        EXPECT_FLOAT_EQ(shot->mHoldTimer, 20000.0f / speed);
        EXPECT_FLOAT_EQ(shot->getAttackNode()->mRadius, type == 0 ? 35.0f : 50.0f);
        EXPECT_FALSE(shot->mIsEffectOn);
        EXPECT_EQ(shot->getTransMode(), 1);
        ASSERT_NE(shot->mpTexture, nullptr);
        ASSERT_NE(shot->mpTexAnim, nullptr);
    }
    EXPECT_EQ(uShellEffect13::getColor(0), 0x7FFD5799u);
    EXPECT_EQ(uShellEffect13::getColor(1), 0x7F5799FDu);
    for (u32 type : {2u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(unplaced(u8(type))->getState(), u32(cUnit::StateKillRequested));
        EXPECT_TRUE(uShellEffect13::requestResources(u8(type))) << "nothing to load";
        uShellEffect13::releaseResources(u8(type));
    }
}

TEST_F(ShellEffect13Test, aType0BeamInFreeSpaceExtendsFifteenFramesTo21000ThenRetractsToItsHeadInFifteen) {
    uShellEffect13* shot = beam(0);
    u32 frames = 0;
    // At 1400 a step, 14 steps give 19600, still short of 20000; the 15th gives 21000 and the 16th
    // call only changes the state. The limit of 100 ends the loop if the beam never stops.
    while (shot->getMoveState() != uShellEffect13::MoveHold && frames < 100) {
        ASSERT_TRUE(shot->moveShell());
        ++frames;
        const cHitTree::Node* node = shot->getAttackNode();
        EXPECT_FLOAT_EQ(node->mZ0, 0.0f) << "the tail stays at the muzzle";
        EXPECT_FLOAT_EQ(node->mZ1, shot->getPos().z);
    }
    EXPECT_EQ(frames, 16u) << "15 steps, the 16th finds the length reached";
    EXPECT_FLOAT_EQ(shot->mBeamLength, 21000.0f) << "one step over the maximum";
    EXPECT_FLOAT_EQ(shot->getPos().z, 21000.0f);
    u32 retract = 0;
    // Taking 1400 off 21000 needs 15 steps. The call that reaches 0 returns false, so the body
    // runs 14 times.
    while (shot->moveShell() && retract < 100) {
        ++retract;
        EXPECT_TRUE(shot->getAttackNode()->mEntry);
        EXPECT_FLOAT_EQ(shot->getPos().z, 21000.0f) << "the head stays";
        EXPECT_FLOAT_EQ(shot->getAttackNode()->mZ0, shot->getTail().z) << "the tail moves toward the head";
    }
    EXPECT_EQ(retract, 14u) << "the hold is used up while extending; the 15th lands exactly on 0";
    EXPECT_FLOAT_EQ(shot->mBeamLength, 0.0f);
}

TEST_F(ShellEffect13Test,
       aBeamStoppedInItsFifthFrameHoldsAboutNineStepsWithItsNodeOffOnlyInTheStoppingFrame) {
    cHitTree::Node withUnit;
    withUnit.mpUnit = beam(1);  // any unit
    cHitTree::Node bare;
    const struct {
        const char* mpWhat;
        cHitTree::Node* mpDamage;
        bool mScene, mStops;
    } cases[] = {
        {"a unit", &withUnit, false, true},
        {"the scene", nullptr, true, true},
        {"a damage node without a unit", &bare, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        uShellEffect13* shot = beam(0);
        for (u32 i = 0; i < 4; ++i)
            ASSERT_TRUE(shot->moveShell());
        // Four steps put the head at 5600, already past the contact at 5000, so a stop has to pull
        // the head back and shorten the beam. Without a stop the fifth step reaches 7000.
        hitAt(*shot, ZeVector3(0, 0, 5000), c.mpDamage, c.mScene);
        ASSERT_TRUE(shot->moveShell());
        if (!c.mStops) {
            EXPECT_EQ(shot->getMoveState(), uShellEffect13::MoveExtend);
            EXPECT_FLOAT_EQ(shot->mBeamLength, 7000.0f);
            continue;
        }
        EXPECT_EQ(shot->getMoveState(), uShellEffect13::MoveHold);
        EXPECT_FLOAT_EQ(shot->mBeamLength, 5000.0f) << "from the tail to the contact";
        EXPECT_EQ(shot->getPos(), ZeVector3(0, 0, 5000));
        EXPECT_FALSE(shot->getAttackNode()->mEntry) << "off in the stopping frame";
        // No collision pass runs between these steps, so the node would keep reporting the same
        // contact if the flag stayed set.
        clearHit(*shot);
        u32 hold = 0;
        // The loop ends on the first change of length. The timer of 14.29 less 5 leaves 9.29, so
        // nine calls keep 5000 and the tenth takes off 1400, which gives 3600.
        while (shot->moveShell() && shot->mBeamLength == 5000.0f && hold < 100) {
            EXPECT_TRUE(shot->getAttackNode()->mEntry) << "strikes again while it holds";
            ++hold;
        }
        EXPECT_EQ(hold, 9u) << "14.29 steps less the 5 spent extending";
        EXPECT_FLOAT_EQ(shot->mBeamLength, 3600.0f) << "then it retracts";
    }
}

TEST_F(ShellEffect13Test,
       type1WaitsOutItsFadeWaitThenFadesOverTwentyFramesStrikingOnlyWhileAlphaIsAtLeast07) {
    // The fade takes the same frames whatever the frame time.
    for (const f32 delta : {1.0f, 2.0f}) {
        SCOPED_TRACE(delta);
        uShellEffect13* shot = beam(1);
        shot->setMove(false);  // the pass only hands it its delta time and runs its first move pass
        mpUnits->getLine(12).setDeltaTime(delta);
        mpUnits->moveLine(12);
        // The line goes back to 1 at once, while the beam keeps the delta it was handed, as the
        // next assertion checks.
        mpUnits->getLine(12).setDeltaTime(1.0f);
        ASSERT_FLOAT_EQ(shot->getDeltaTime(), delta);
        while (shot->getMoveState() != uShellEffect13::MoveFade) {
            ASSERT_TRUE(shot->moveShell());
            ASSERT_FLOAT_EQ(shot->mAlpha, 1.0f);
        }
        EXPECT_LE(shot->mFadeWait, 0.0f);
        std::vector<bool> entries;
        // The call that ends the fade returns false and records nothing, so twenty fade steps
        // leave 19 entries.
        while (shot->moveShell() && entries.size() < 100)
            entries.push_back(shot->getAttackNode()->mEntry);
        ASSERT_EQ(entries.size(), 19u) << "the twentieth fade frame ends it";
        // Alpha falls by 0.05 a step: entries 0 to 4 stand for 0.95 down to 0.75 with the node on,
        // and entry 5, at a nominal 0.70, is the first with it off.
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i], i < 5) << "alpha " << 1.0f - 0.05f * f32(i + 1);
    }
}

TEST_F(ShellEffect13Test, theSpriteRowRunsFromTheHeadBackOverTheLengthAtTheStylesSpacing) {
    const struct {
        u8 mType;
        f32 mLength;
        u32 mSprites;
    } cases[] = {{0, 0, 2}, {0, 21000, 1314}, {1, 21000, 1052}, {0, 160, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mLength);
        uShellEffect13* shot = beam(c.mType);
        // Head and length are set directly, so the row is measured without running the beam.
        shot->setPos(ZeVector3(0, 0, 30000));
        shot->mBeamLength = c.mLength;
        std::vector<ZeVector3> at;
        EXPECT_EQ(shot->forEachSprite([&](const ZeVector3& p) { at.push_back(p); }), c.mSprites);
        ASSERT_FALSE(at.empty());
        EXPECT_FLOAT_EQ(at.front().z, 30000.0f);
        // The 1 added to the divisor keeps it above zero at length 0; the step is then 0 and both
        // sprites lie at the head.
        const f32 step = c.mLength / (uShellEffect13::getStyleRow(c.mType).mSpacing * c.mLength + 1.0f);
        EXPECT_GT(at.back().z, 30000.0f - c.mLength - 0.5f) << "not past the tail";
        EXPECT_LT(at.back().z, 30000.0f - c.mLength + step + 0.5f) << "within a step of the tail";
    }
}
