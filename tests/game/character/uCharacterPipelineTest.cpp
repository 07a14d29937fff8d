/*
 * Runs the per-frame chain of a character and checks its order, its early exits and the state its
 * steps leave behind. Fighters that override steps log the calls or take snapshots, so a frame can
 * be compared with an expected text; other tests call single steps on fighters directly. Flags and
 * timers set before a frame choose the path: frozen, paused, culled, in a hit stop or in demo
 * mode. CharacterWorldTest adds a local player with a camera, whose positions matter to the
 * culling and occlusion steps, and restores the global play box and network state afterwards.
 */
#include "CharacterServicesSupport.h"
#include "MotionBuilder.h"
#include "StagePack.h"
#include "ZeTestFolder.h"
#include "cCharParam.h"
#include "cPlayer.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sBattle.h"
#include "sHavok.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uShellModel01.h"
#include "uVelderCamera.h"
#include "uWeapon.h"
#include "vdNetModule.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The text is compared whole, so a step added, dropped or moved in the chain breaks the test.
// Adjacent literals are joined as they stand: a line's last name needs its trailing space. The
// chain test also uses it to pick out the case in which the fighter moves.
const char* const kNormalFrame =
    "updateCulling isStopped saveOldState updateOcclusion updateTimers preUpdate mode0 afterMode "
    "updateHitStop "
    "updateMotion integrateMove isStopped updateObjAdjMove updateScrAdj updateDrawFlags updateTransform "
    "updateHitVolumes moveCloth updateCollision";

/// The layers whose pause bit is set, one bit each.
u32 pausedLayers(const uCharacter& character) {
    // Layer 2 alone gives 0x4, and all eight layers give 0xFF.
    u32 bits = 0;
    for (u32 layer = 0; layer < uCharacter::kLayerNum; ++layer) {
        if (character.getMotion(layer).mAttr & uCharacter::kLayerPauseBit)
            bits |= 1u << layer;
    }
    return bits;
}

/// A fighter that notes which layers are paused when its motions step.
class LayerFighter : public TestFighter {
public:
    void updateMotion() override {
        // The mask is taken before the motions step, because a hit stop's pause bits are gone
        // again by the end of the frame and the test could not see them from outside.
        mPausedAtMotion = pausedLayers(*this);
        TestFighter::updateMotion();
    }
    u32 mPausedAtMotion = 0;
};

/// A fighter noting the order of the routine's closing steps, whose transparency step asks for draw passes.
class ClosingFighter : public TestFighter {
public:
    void downEffect() override {
        mOrder += "downEffect ";
        TestFighter::downEffect();
    }
    void clearPublicReq() override {
        mOrder += "clearPublicReq ";
        TestFighter::clearPublicReq();
    }
    void updateTransparency() override {
        // The request is written inside the step itself, so a changed request can show in
        // getTransMode in the same frame only if the draw mode is worked out after this point.
        mDrawPassReq = mAskedPasses;
        TestFighter::updateTransparency();
    }
    std::string mOrder;
    u8 mAskedPasses = 0x2F;
};

}  // namespace

/// The character tests with a local player whose camera stands at a place of the test's.
class CharacterWorldTest : public CharacterServicesTest {
protected:
    void TearDown() override {
        // The play box and the network state are global and outlive a test. Without the reset, a
        // later test would start with the small box or the online members set here.
        sAreaHit::spInstance->setBox(
            ZeVector3(-sAreaHit::kBoxDefault, -sAreaHit::kBoxDefault, -sAreaHit::kBoxDefault),
            ZeVector3(sAreaHit::kBoxDefault, sAreaHit::kBoxDefault, sAreaHit::kBoxDefault));
        vdNet::state() = vdNet::State{};
        vdNet::current().mMemberCount = 0;
        vdNet::current().mMyIndex = -1;
        vdNet::current().mHostIndex = 0;
        CharacterServicesTest::TearDown();
    }

    /// The local player's character and camera.
    uCharacter* makeLocalPlayer(const ZeVector3& position, const ZeVector3& eye) {
        cPlayer* slot = cPlayer::activate(0);
        EXPECT_NE(slot, nullptr);
        auto* controller = new uCtrlPlayer;
        auto* camera = new uCtrlCamera(0);
        sUnit::spInstance->addUnit(cPlayer::kCtrlLine, controller);
        sUnit::spInstance->addUnit(cPlayer::kCameraLine, camera);
        // The camera unit points at a member of the fixture, which outlives the test body, and a
        // test can move the view by writing mCamera.
        camera->mpCam = &mCamera;
        mCamera.mCameraPos = eye;
        slot->mpCtrlPl = controller;
        slot->mpCtrlCam = camera;
        TestFighter* player = spawn(position);
        player->mControlStatus = uCharacter::ControlPlayer;
        // The player takes part in culling like the others, so the tests can show that it is
        // exempt by its role and not by this flag.
        player->mUCharFlag0 &= ~uCharacter::Flag0NoCull;
        controller->mpChar = player;
        return player;
    }

    uVelderCamera mCamera;
};

TEST_F(CharacterTest, theChainRunsItsStepsInOrderUnlessFrozenPausedOrCulled) {
    // Frozen and paused leave the chain before culling is even asked; culled leaves right after
    // it. These still reach updateCollision, except when a delete request is waiting: then the
    // unit asks to be killed instead.
    const struct {
        const char* mpWhat;
        u32 mFlag1;
        bool mIsPaused;
        bool mIsCulled;
        bool mIsDeleteRequested;
        const char* mpCalls;
        u32 mState;
    } kCases[] = {
        {"a normal frame", 0, false, false, false, kNormalFrame, cUnit::StateAlive},
        {"frozen", uCharacter::Flag1Frozen, false, false, false, "updateCollision", cUnit::StateAlive},
        {"paused", 0, true, false, false, "updateCollision", cUnit::StateAlive},
        {"culled", 0, false, true, false, "updateCulling isStopped updateCollision", cUnit::StateAlive},
        {"culled with a delete request", 0, false, true, true, "updateCulling isStopped",
         cUnit::StateKillRequested},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        TestFighter* fighter = running();
        fighter->mUCharFlag1 |= c.mFlag1;
        fighter->mIsPaused = c.mIsPaused;
        fighter->mSpd = ZeVector3(1, 0, 0);
        if (c.mIsCulled)
            fighter->mUCharFlag0 &= ~uCharacter::Flag0NoCull;  // no area body under it: culled
        fighter->mIsDeleteUnitReq = c.mIsDeleteRequested;
        frame();
        EXPECT_EQ(fighter->takeCalls(), c.mpCalls);
        EXPECT_EQ(fighter->getState(), c.mState);
        EXPECT_EQ(fighter->getPos().x, std::strcmp(c.mpCalls, kNormalFrame) == 0 ? 1.0f : 0.0f);
        fighter->kill();
    }
}

TEST_F(CharacterTest, theMotionStepHandsTheSoundBitsAndTheirIdsToTheJointSounds) {
    // Frames 0-9 sound nothing; from frame 10 SE0 and SE2 of the event word, with ids 7 and 9.
    std::vector<motion_file::EntryDesc> entries(1);
    motion_file::SequenceDesc& events = entries[0].mSequence[1];
    events.mParam[16] = 7;
    events.mParam[18] = 9;
    // An entry pairs an event word with its length in frames. 0x50040 is bit 6 plus bits 16 and
    // 18; mParam uses those bit numbers as indexes, while mpMotionSoundId counts from 0 at bit 16,
    // so mParam[18] = 9 arrives at index 2.
    events.mEntries = {{0x40u, 10u}, {0x50040u, 20u}};
    ZeTestFolder folder;
    std::filesystem::create_directories(folder.path() / "nativePC" / "chara");
    const std::string bytes = motion_file::buildLmt(entries);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before loadMotion opens it.
    std::ofstream(folder.file("nativePC\\chara\\sound.lmt"), std::ios::binary)
        .write(bytes.data(), long(bytes.size()));
    mpMain->getResource()->setRootDirectory(folder.path().string().c_str());
    TestFighter* fighter = running();
    ASSERT_TRUE(fighter->loadMotion("chara\\sound", 0));

    // The third argument is the start frame: 2 falls in the first entry, and the 15 used further
    // down falls in the second. The id table is there already, although the word carries no sound
    // bits yet.
    ASSERT_TRUE(fighter->setMotion(0, 0.0f, 2.0f, 1.0f, 0));
    fighter->updateMotion();
    EXPECT_EQ(fighter->mMotSeqBits, 0x40u);
    ASSERT_NE(fighter->mpMotionSoundId, nullptr);
    EXPECT_EQ(fighter->mpMotionSoundId[0], 7);
    EXPECT_EQ(fighter->mpMotionSoundId[2], 9);
    ASSERT_TRUE(fighter->setMotion(0, 0.0f, 15.0f, 1.0f, 0));
    fighter->updateMotion();
    EXPECT_EQ(fighter->mMotSeqBits, 0x50040u);
    EXPECT_EQ(fighter->mMotSeqBitsOld, 0x40u) << "the previous frame's word";
    fighter->updateMotion();
    EXPECT_EQ(fighter->mMotSeqBitsOld, 0x50040u);

    fighter->setMotionList(nullptr, 0);
}

TEST_F(CharacterTest, aHitStopHoldsTheRoutineMotionsAndPositionWhileTimersRunOn) {
    auto* fighter = new LayerFighter;
    fighter->mUCharFlag0 |= uCharacter::Flag0NoCull | uCharacter::Flag0MotionLoaded;
    sUnit::spInstance->addUnit(kLine, fighter);
    frame();
    fighter->mRno0 = uCharacter::RoutineUpdate;
    fighter->keepOnly({"mode0"});
    fighter->takeCalls();
    // This layer shows that the hit stop remembers the pauses it finds: setting all layers running
    // afterwards would wake layer 2.
    fighter->getMotion(2).mAttr |= uCharacter::kLayerPauseBit;  // paused before the hit stop
    fighter->mSpd = ZeVector3(1, 0, 0);
    fighter->mMutekiTimer = 10.0f;
    fighter->mHitStopTimer = 3.0f;
    EXPECT_TRUE(fighter->isHitStop());
    // The timer goes 3, 2, 1, 0 over the three frames, while mMutekiTimer falls from 10 to 7. In
    // the third, updateHitStop brings the timer to 0 before integrateMove runs, so the move
    // happens one frame before the routine resumes.
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        frame();
        EXPECT_EQ(fighter->takeCalls(), "") << "the routine does not step";
        EXPECT_EQ(fighter->mPausedAtMotion, 0xFFu) << "every layer holds";
        EXPECT_EQ(pausedLayers(*fighter), 0x4u) << "only layer 2 after the move";
        EXPECT_EQ(fighter->getPos().x, i < 2 ? 0.0f : 1.0f) << "the move follows the hit stop's step";
        EXPECT_EQ(fighter->mMutekiTimer, 9.0f - f32(i));
        EXPECT_EQ(fighter->mHitStopTimer, 2.0f - f32(i));
    }
    frame();
    EXPECT_EQ(fighter->takeCalls(), "mode0");
    EXPECT_EQ(fighter->mPausedAtMotion, 0x4u) << "the layer paused before stays paused";
    EXPECT_EQ(fighter->getPos().x, 2.0f);

    // A hit stop that does not freeze lets the routine step; the hit-stop step that follows ends that, so the
    // move of the same frame already holds.
    fighter->setHitStop(5.0f);
    EXPECT_FALSE(fighter->isHitStop());
    frame();
    EXPECT_EQ(fighter->takeCalls(), "mode0");
    EXPECT_EQ(fighter->getPos().x, 2.0f);
    EXPECT_FALSE(fighter->mUCharFlag0 & uCharacter::Flag0HitStopNoFreeze);
    EXPECT_EQ(fighter->mHitStopTimer, 4.0f);
    EXPECT_TRUE(fighter->isHitStop()) << "the rest of it freezes";

    fighter->setHitStop(3.0f);
    // The longer, freezing request replaces the one of 3 that is still pending; the two are not
    // added up to 9.
    fighter->setHitStop(6.0f, true);
    EXPECT_EQ(fighter->mHitStopTimer, 6.0f);
    EXPECT_TRUE(fighter->isHitStop()) << "a freezing hit stop holds at once";

    TestFighter puppet;
    puppet.mUCharFlag0 |= uCharacter::Flag0Puppet;
    puppet.setHitStop(5.0f, true);
    EXPECT_EQ(puppet.mHitStopTimer, 0.0f);
}

TEST_F(CharacterTest, thePushApartSetIsImmovableBetweenTheEdgesOfItsMomentBit) {
    TestFighter* fighter = running();
    ASSERT_TRUE(fighter->mObjAdj.init(fighter, 1));
    cObjAdjTree::Node* node = fighter->mObjAdj.addNode(1, cVelderTree::Node::ShapeSphere);
    ASSERT_NE(node, nullptr);
    // Bit 32 and bit 15 stand for unrelated attributes. The node starts without the immovable bit,
    // so its appearance in frame 0 can come from the moment alone.
    constexpr u64 kOther = 0x100000000ull | 0x8000;
    constexpr u64 kImmovable = 0x2;
    node->mAttr = kOther;
    // Frame 0 is the rising edge and sets the bit, frame 1 holds it, frame 2 is the falling edge
    // and clears it. In frame 3 the moment stays off, so there is no edge and a bit set by someone
    // else is left alone.
    const struct {
        u32 mMoment;
        bool mIsImmovable;
    } kFrames[] = {{uCharacter::MomentObjAdjSpecial, true},
                   {uCharacter::MomentObjAdjSpecial, true},
                   {0, false},
                   {0, true}};
    for (u32 i = 0; i < std::size(kFrames); ++i) {
        SCOPED_TRACE(i);
        fighter->mMomentInAction = kFrames[i].mMoment;
        if (i == 3)
            node->mAttr |= kImmovable;  // set between the edges, it stays
        frame();
        EXPECT_EQ((node->mAttr & kImmovable) != 0, kFrames[i].mIsImmovable);
        EXPECT_EQ(node->mAttr & ~kImmovable, kOther) << "the other bits stay";
        EXPECT_EQ(node->mType, 1) << "the node keeps its type";
    }
}

TEST_F(CharacterTest, theDownEffectRunsBeforeThePublicRequestsAreCleared) {
    auto* fighter = new ClosingFighter;
    fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, fighter));
    frame();
    fighter->mRno0 = uCharacter::RoutineUpdate;
    fighter->mOrder.clear();
    frame();
    EXPECT_EQ(fighter->mOrder, "downEffect clearPublicReq ");
}

TEST_F(CharacterTest, drawPassesAskedByTheTransparencyStepShowInTheSameFrame) {
    auto* fighter = new ClosingFighter;
    fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, fighter));
    frame();
    fighter->mRno0 = uCharacter::RoutineUpdate;
    // The requests shrink and grow again, each differing from the one before. A mode worked out a
    // frame late would show 0x2F in the second frame instead of 0x23.
    const struct {
        u8 mAsked;
        u8 mTransMode;
    } kFrames[] = {{0x2F, 0x2F}, {0x23, 0x23}, {0x27, 0x27}, {0x2F, 0x2F}};
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.mAsked);
        fighter->mAskedPasses = f.mAsked;
        frame();
        EXPECT_EQ(fighter->getTransMode(), f.mTransMode);
    }
}

TEST_F(CharacterTest, theMoveIntegratesTheSpeedByTheFrameStepUnlessItIsUnscaled) {
    // A frame step of 2 makes scaled and unscaled moves differ; at 1 they would give the same
    // result.
    mpMain->mIsUseTurbo = false;
    mpMain->setDelta(2.0f);
    // The expected move is mSpd times 2 along x plus mAdjVec times 2 along z. Flag0Unscaled
    // exempts the speed alone, which is why that row is {1, 0, 2}: the adjustment is still scaled.
    const struct {
        const char* mpWhat;
        u32 mFlag0;
        u8 mGroup;
        u8 mId;
        bool mIsDemo;
        f32 mHitStop;
        ZeVector3 mMove;
    } kCases[] = {
        {"scaled", 0, 1, 0, false, 0.0f, {2, 0, 2}},
        {"unscaled speed", uCharacter::Flag0Unscaled, 1, 0, false, 0.0f, {1, 0, 2}},
        {"demo mode", 0, 1, 0, true, 0.0f, {0, 0, 0}},
        {"a weapon of model 3", 0, 4, 3, false, 0.0f, {0, 0, 0}},
        {"a weapon of model 0", 0, 4, 0, false, 0.0f, {2, 0, 2}},
        {"frozen by a hit stop", 0, 1, 0, false, 4.0f, {0, 0, 0}},
        {"a puppet in a hit stop", uCharacter::Flag0Puppet, 1, 0, false, 4.0f, {2, 0, 2}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        TestFighter fighter;
        fighter.mUCharFlag0 |= c.mFlag0;
        fighter.mGroup = c.mGroup;
        fighter.mId = c.mId;
        fighter.mDemoMode = c.mIsDemo;
        fighter.mHitStopTimer = c.mHitStop;
        fighter.setPos({10, 20, 30});
        fighter.mSpd = ZeVector3(1, 0, 0);
        fighter.mAdjVec = ZeVector3(0, 0, 1);
        fighter.integrateMove();
        EXPECT_TRUE(fighter.getPos() == ZeVector3(10, 20, 30) + c.mMove);
    }
    uShellModel01 bomb;
    bomb.mHitStopTimer = 4.0f;
    bomb.mSpd = ZeVector3(0, -1, 0);
    bomb.integrateMove();
    EXPECT_TRUE(bomb.getPos() == ZeVector3(0, -2, 0)) << "bombs fly on through a hit stop";
}

TEST_F(CharacterTest, theTimersCountDownAndTheFightersStatusEffectsEnd) {
    cCharParam block;
    block.mShrinkPoint = 5;
    block.mShrinkPointMax = 10;
    block.mShrinkPointRecover = 2;
    // Group 1 is treated as a fighter here and group 4 is not. The first four timers are stepped
    // for both, but the status bits, the smoke timer and the shrink points are handled for group 1
    // alone.
    for (const u8 group : {u8(1), u8(4)}) {
        SCOPED_TRACE(int(group));
        TestFighter fighter;
        fighter.mGroup = group;
        fighter.mpCharParam = &block;
        // The values cover the limits: 0.5 stops at 0 and does not go to -0.5, and -3 comes back
        // to 0.
        fighter.mMutekiTimer = 0.5f;
        fighter.mDamageRemain = 2.0f;
        fighter.mAttackRemain = -3.0f;
        fighter.mHitInfoRemain = 5.0f;
        fighter.mUCharFlag0 |= uCharacter::Flag0Smoke | uCharacter::Flag0Explosion |
                               uCharacter::Flag0ShrinkOut | uCharacter::Flag0BlownOut |
                               uCharacter::Flag0ActionDone;
        // The smoke timer reaches 0 in this step but its flag stays, while the explosion timer
        // starts at 0 and its flag goes. A flag thus ends on the step that finds its timer already
        // run out.
        fighter.mSmokeTimer = 1.0f;
        fighter.mExplosionTimer = 0.0f;
        // Both rounds share the block, so the first one's recovery from 5 to 7 has to be undone.
        block.mShrinkPoint = 5;
        fighter.updateTimers();
        EXPECT_EQ(fighter.mMutekiTimer, 0.0f);
        EXPECT_EQ(fighter.mDamageRemain, 1.0f);
        EXPECT_EQ(fighter.mAttackRemain, 0.0f);
        EXPECT_EQ(fighter.mHitInfoRemain, 0.0f) << "nobody to remember";
        const bool isFighter = group == 1;
        const u32 bits = uCharacter::Flag0Smoke | uCharacter::Flag0Explosion | uCharacter::Flag0ShrinkOut |
                         uCharacter::Flag0BlownOut | uCharacter::Flag0ActionDone;
        EXPECT_EQ(fighter.mUCharFlag0 & bits, isFighter ? u32(uCharacter::Flag0Smoke) : bits);
        EXPECT_EQ(fighter.mSmokeTimer, isFighter ? 0.0f : 1.0f);
        EXPECT_EQ(block.mShrinkPoint, isFighter ? 7 : 5) << "the block recovers";
        fighter.mpCharParam = nullptr;
    }
    TestFighter demo;
    demo.mDemoMode = true;
    demo.mMutekiTimer = 3.0f;
    demo.updateTimers();
    demo.updateHitStop();
    EXPECT_EQ(demo.mMutekiTimer, 3.0f);
}

TEST_F(CharacterWorldTest, cullingFollowsTheRangesTheAreaAndTheForceSwitches) {
    // The stage floor of four triangles: area 1 towards +x, 2 towards +z, none given (the current) towards
    // -x.
    const StagePack stage;
    sHavok& havok = *sHavok::spInstance;
    ASSERT_TRUE(havok.loadPhysicsData(stage.mImage.data(), u32(stage.mImage.size())));
    const u32 materials[] = {1u << 16, 2u << 16, 0u, 1u << 16};
    havok.setStageMaterials(materials, 4);
    aVelderGame::mMissionStageNo = 0x121 << 8;  // area 1
    uCharacter* player = makeLocalPlayer({0, 0, 0}, {0, 0, 0});
    // The creature rows fit a range of twice the territory but at least 10000: 3000 gives 6000 and
    // is raised to 10000, 8000 gives 16000. Without a block the limit is 20000.
    cCharParam narrow;
    narrow.mTerritory = 3000;
    cCharParam wide;
    wide.mTerritory = 8000;
    const ZeVector3 onArea1(600, 0, -200);
    const struct {
        const char* mpWhat;
        u8 mGroup;
        cCharParam* mpBlock;
        ZeVector3 mPosition;
        f32 mFromSpawn;  // along x
        u32 mFlag0;
        bool mIsCulled;
    } kCases[] = {
        {"on its area", 1, nullptr, onArea1, 0, 0, false},
        {"on another area", 1, nullptr, {200, 0, 600}, 0, 0, true},
        {"on an area of number 0: the current one", 1, nullptr, {-600, 0, 200}, 0, 0, false},
        {"over no area body", 1, nullptr, {9000, 0, 0}, 0, 0, true},
        {"never culled", 1, nullptr, {200, 0, 600}, 0, uCharacter::Flag0NoCull, false},
        {"a creature beyond 10000 of territory 3000", 3, &narrow, onArea1, 10001, 0, true},
        {"a creature within 10000 of territory 3000", 3, &narrow, onArea1, 9999, 0, false},
        {"a creature beyond 16000 of territory 8000", 3, &wide, onArea1, 16001, 0, true},
        {"a creature within 16000 of territory 8000", 3, &wide, onArea1, 15999, 0, false},
        {"a creature beyond 20000 without a block", 3, nullptr, onArea1, 20001, 0, true},
        {"a creature within 20000 without a block", 3, nullptr, onArea1, 19999, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        TestFighter* fighter = running();
        fighter->mGroup = c.mGroup;
        fighter->mControlStatus = uCharacter::ControlEnemy;
        fighter->mpCharParam = c.mpBlock;
        // The spawn point is shifted and the creature stays on area 1, so the distance from the
        // spawn point is what decides in the creature rows.
        fighter->mInitPos = c.mPosition - ZeVector3(c.mFromSpawn, 0, 0);
        fighter->setPos(c.mPosition);
        fighter->mUCharFlag0 = (fighter->mUCharFlag0 & ~uCharacter::Flag0NoCull) | c.mFlag0;
        frame();
        EXPECT_EQ(fighter->isCulled(), c.mIsCulled);
        fighter->mpCharParam = nullptr;
        fighter->kill();
    }

    // Beyond 20000 of the local player's character, others are culled; the player never.
    TestFighter* far = running(onArea1);
    far->mUCharFlag0 &= ~uCharacter::Flag0NoCull;
    player->setPos(onArea1 - ZeVector3(19999, 0, 0));
    frame();
    EXPECT_FALSE(far->isCulled());
    player->setPos(onArea1 - ZeVector3(20001, 0, 0));
    frame();
    EXPECT_TRUE(far->isCulled());
    EXPECT_FALSE(player->isCulled());
    EXPECT_EQ(player->mPlayerStageNo[0], 1);

    // A child follows its parent's culling.
    TestFighter* child = running({0, 0, 0});
    child->mUCharFlag0 &= ~uCharacter::Flag0NoCull;
    child->setParent(far);
    frame();
    EXPECT_TRUE(child->isCulled());
    far->mUCharFlag0 |= uCharacter::Flag0NoCull;
    frame();
    EXPECT_FALSE(far->isCulled());
    EXPECT_FALSE(child->isCulled());

    // The player's area numbers shift every frame and name the area it walks in.
    aVelderGame::mMissionStageNo = 0x123 << 8;
    // The old entry 0 moves to entry 1 before the new area is written: 1 slides down and 3 takes
    // its place.
    frame();
    EXPECT_EQ(player->mPlayerStageNo[0], 3);
    EXPECT_EQ(player->mPlayerStageNo[1], 1);
    EXPECT_EQ(player->mAreaStageNo, 3);

    // Demo mode leaves the mark as it is.
    child->setParent(nullptr);
    // The parent is taken away first so that its culling no longer decides, and the mark is set by
    // hand to show that demo mode does not clear it.
    child->mUCharFlag0 |= uCharacter::Flag0Culling;
    child->mDemoMode = true;
    frame();
    EXPECT_TRUE(child->isCulled());
}

TEST_F(CharacterWorldTest, outOfThePlayBoxCharactersEndButOnlineItemsStayOrGoBack) {
    sItemManager& items = *sItemManager::spInstance;
    EXPECT_TRUE(sAreaHit::spInstance->isInsideBox({200000, 0, -200000})) << "the box until a stage sets one";
    sAreaHit::spInstance->setBox(ZeVector3(-1000, -1000, -1000), ZeVector3(1000, 1000, 1000));
    EXPECT_TRUE(sAreaHit::spInstance->isInsideBox({1000, -1000, 0})) << "the faces are inside";
    EXPECT_FALSE(sAreaHit::spInstance->isInsideBox({1000.5f, 0, 0}));

    // Leaving the box ends a character offline, and an enemy online as well. Online, an item
    // (group 2 or 4 here) is kept: the host sends it back when mRegisterStatus is 3 but not when
    // it is 0, and a client sends nothing.
    const struct {
        const char* mpWhat;
        bool mIsOnline;
        u8 mGroup;
        bool mHasParent;
        u32 mFlag1;
        bool mIsHost;
        s32 mRegister;
        bool mIsCulled;
        bool mIsEnded;
        bool mIsSentBack;
    } kCases[] = {
        {"an enemy offline", false, 1, false, 0, true, 3, true, true, false},
        {"a weapon offline", false, 4, false, 0, true, 3, true, true, false},
        {"an enemy online", true, 1, false, 0, true, 3, true, true, false},
        {"a dropped weapon online, not stored", true, 4, false, 0, true, 0, false, false, false},
        {"a dropped weapon on a client", true, 4, false, 0, false, 3, false, false, false},
        {"a dropped weapon on the host", true, 4, false, 0, true, 3, false, false, true},
        {"a mech on the host", true, 2, false, 0, true, 3, false, false, true},
        {"a held weapon online: a holder keeps it in range", true, 4, true, 0, true, 3, false, false, false},
        {"a held weapon offline follows its culled holder", false, 4, true, 0, true, 3, true, false, false},
        {"allowed out of the area", false, 1, false, uCharacter::Flag1AreaOverForceOff, true, 3, false, false,
         false},
    };
    TestFighter holder;
    holder.mUCharFlag0 |= uCharacter::Flag0Culling;  // a held weapon follows its culled holder
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        setOnline(c.mIsOnline);
        vdNet::current().mMemberCount = 2;
        vdNet::current().mMyIndex = 0;
        vdNet::current().mHostIndex = c.mIsHost ? 0 : 1;
        // The item manager's requests carry over between rows, so the check compares with this
        // count, and the new request is the one at this index.
        const u32 requests = items.getRequestNum();
        TestFighter* fighter = running();
        fighter->setPos({5000, 0, 0});
        fighter->mGroup = c.mGroup;
        fighter->mControlStatus = uCharacter::ControlEnemy;
        fighter->mUCharFlag1 |= c.mFlag1;
        fighter->mItemStatus.mRegisterStatus = c.mRegister;
        fighter->mItemStatus.mItemKind = c.mGroup == 2 ? cItemStatus::KindMech : cItemStatus::KindWeapon;
        fighter->mResetPos = ZeVector3(10, 20, 30);
        if (!c.mFlag1)
            fighter->mUCharFlag0 &= ~uCharacter::Flag0NoCull;  // a character allowed out stays uncullable
        if (c.mHasParent)
            fighter->setParent(&holder);
        fighter->updateCulling();
        EXPECT_EQ(fighter->isCulled(), c.mIsCulled);
        EXPECT_EQ((fighter->mStatus & uCharacter::StatusDeathHandled) != 0, c.mIsEnded);
        EXPECT_EQ(items.getRequestNum(), requests + (c.mIsSentBack ? 1 : 0));
        if (c.mIsSentBack) {
            const sItemManager::Request& request = items.getRequest(requests);
            EXPECT_EQ(request.mCode, sItemManager::CodeResetPos);
            EXPECT_EQ(request.mpItem, fighter);
            EXPECT_TRUE(request.mPosition == ZeVector3(10, 20, 30));
            EXPECT_TRUE(fighter->getPos() == ZeVector3(10, 20, 30));
            EXPECT_TRUE(fighter->mOldPos == ZeVector3(10, 20, 30));
        } else if (!c.mIsEnded) {
            EXPECT_EQ(fighter->getPos().x, 5000.0f);
        }
        fighter->setParent(nullptr);
        fighter->kill();
    }
}

TEST_F(CharacterWorldTest, theOcclusionTestRunsOnItsFramesFromTheCameraAndFollowsItsRule) {
    // Across z = 0: a wall facing the camera at x in [-500, 500]; at y = 500 a ceiling facing down over x in
    // [600, 1400] and a floor facing up over x in [-1400, -600].
    SbcBuilder builder;
    builder.addPart();
    builder.addQuad({-500, -500, 0}, {-500, 400, 0}, {500, 400, 0}, {500, -500, 0}, 0x400);
    builder.addQuad({600, 500, -400}, {1400, 500, -400}, {1400, 500, 400}, {600, 500, 400}, 0x400);
    builder.addQuad({-1400, 500, -400}, {-1400, 500, 400}, {-600, 500, 400}, {-600, 500, -400}, 0x400);
    addStage(builder);
    // Straight lines from this eye cross z = 0 halfway to the targets used below: to (0, 0, 1000)
    // at the origin, on the wall; to (2000, 1000, 1000) at (1000, 500, 0), on the ceiling; to
    // (-2000, 1000, 1000) at (-1000, 500, 0), on the floor, which is met from behind.
    const ZeVector3 eye(0, 0, -1000);
    makeLocalPlayer({0, 0, -1000}, eye);

    // Unique id 7: every 12th frame of the main object's counter.
    TestFighter* enemy = running({0, 0, 1000});
    enemy->mUniqueID = 7;
    enemy->mUserWork[10] = 1;
    u32 tests = 0;
    // Setting the byte back to 0x2F before each call makes a test visible, since the blocked
    // result is 0x23. Counters 12, 24 and 36 are the ones that may change it, which gives three
    // tests.
    for (u32 counter = 1; counter <= 36; ++counter) {
        mpMain->mSystemTimer = counter;
        enemy->mDrawPassVisible = 0x2F;
        enemy->updateOcclusion();
        if (enemy->mDrawPassVisible != 0x2F) {
            ++tests;
            EXPECT_EQ(counter % 12, 0u) << counter;
        }
    }
    EXPECT_EQ(tests, 3u);

    // The wall blocks the extra passes; the draw-pass byte keeps only what is asked and visible.
    mpMain->mSystemTimer = 12;
    // The timer stays at 12, a test frame for this id, for the rest of the test, so later calls
    // are not skipped for their frame.
    enemy->mDrawPassVisible = 0x2F;
    enemy->updateOcclusion();
    EXPECT_EQ(enemy->mDrawPassVisible, 0x23u);
    enemy->mDrawPassReq = 0x2F;
    enemy->setTransMode(0x2F);
    enemy->applyAreaDrawFlags();
    EXPECT_EQ(enemy->getTransMode(), 0x23u);
    // The mode goes back up from 0x23 to 0x27, so it is rebuilt from the request and the visible
    // passes, 0x27 & 0x2F, and does not narrow from call to call.
    enemy->mDrawPassVisible = 0x2F;
    enemy->mDrawPassReq = 0x27;
    enemy->applyAreaDrawFlags();
    EXPECT_EQ(enemy->getTransMode(), 0x27u);

    // The rows fit a rule of two bits: bit 0 lets walls block, bit 1 lets faces turned away from
    // the camera block. The ceiling, whose front is towards the camera, blocks with neither.
    const struct {
        const char* mpWhat;
        ZeVector3 mPosition;
        u32 mRule;
        bool mIsBlocked;
    } kRules[] = {
        {"a wall, rule 0", {0, 0, 1000}, 0, false},
        {"a wall, rule 1", {0, 0, 1000}, 1, true},
        {"a wall, rule 2", {0, 0, 1000}, 2, false},
        {"a wall, rule 3", {0, 0, 1000}, 3, true},
        {"a ceiling, rule 0", {2000, 1000, 1000}, 0, true},
        {"a floor facing away, rule 0", {-2000, 1000, 1000}, 0, false},
        {"a floor facing away, rule 1", {-2000, 1000, 1000}, 1, false},
        {"a floor facing away, rule 2", {-2000, 1000, 1000}, 2, true},
        {"a floor facing away, rule 3", {-2000, 1000, 1000}, 3, true},
        {"rule 99 never tests", {0, 0, 1000}, 99, false},
        {"beyond 10000 no test", {0, 0, 9500}, 1, false},
        {"nothing between", {2000, 0, 1000}, 1, false},
    };
    for (const auto& c : kRules) {
        SCOPED_TRACE(c.mpWhat);
        enemy->setPos(c.mPosition);
        enemy->mUserWork[10] = c.mRule;
        // The byte starts as blocked. A free line turns it into 0x2F, while a blocked line and a
        // skipped test both leave 0x23, hence the separate untested case.
        enemy->mDrawPassVisible = 0x23;
        if (c.mPosition.z == 9500.0f)
            mCamera.mCameraPos = ZeVector3(0, 0, -600);
        enemy->updateOcclusion();
        const bool untested = c.mRule == 99 || c.mPosition.z == 9500.0f;
        EXPECT_EQ(enemy->mDrawPassVisible, c.mIsBlocked || untested ? 0x23u : 0x2Fu);
        mCamera.mCameraPos = eye;
    }

    // The player's own character, model-10 creatures and projectiles are never tested; a held weapon
    // takes its holder's bits.
    const struct {
        const char* mpWhat;
        u8 mGroup, mId, mControl;
    } kUntested[] = {{"the player's", 1, 0, 1}, {"creature 10", 3, 10, 3}, {"a projectile", 5, 0, 3}};
    for (const auto& c : kUntested) {
        SCOPED_TRACE(c.mpWhat);
        enemy->setPos({0, 0, 1000});
        enemy->mUserWork[10] = 1;
        enemy->mGroup = c.mGroup;
        enemy->mId = c.mId;
        enemy->mControlStatus = c.mControl;
        // The wall stands in the way and rule 1 would turn 0x2F into 0x23, so an unchanged byte
        // shows that the test was skipped.
        enemy->mDrawPassVisible = 0x2F;
        enemy->updateOcclusion();
        EXPECT_EQ(enemy->mDrawPassVisible, 0x2Fu);
    }
    auto* weapon = new uWeapon;
    weapon->mGroup = uCharacter::GroupWeapon;
    weapon->mOwnerKind = uWeapon::OwnerHuman;
    weapon->setParent(enemy);
    // 0x13 is neither of the results the occlusion test gives here, 0x23 and 0x2F, so the weapon
    // must have it from its holder.
    enemy->mDrawPassVisible = 0x13;
    weapon->updateOcclusion();
    EXPECT_EQ(weapon->mDrawPassVisible, 0x13u);
    delete weapon;
}

TEST_F(CharacterWorldTest, theStageAdjustStopsAtWallsLandsFallsAndTiltsTheModel) {
    // A floor at 0 and a wall across x = 100 facing -x; beyond x = 400 a 20 degree ramp up along +z.
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 300, 0.0f);
    builder.addQuad({100, -100, -300}, {100, -100, 300}, {100, 400, 300}, {100, 400, -300}, 0x400);
    // Over the 600 units from z = -300 to 300 a 20 degree slope rises 600 * tan(20 degrees), about
    // 218, so the ramp's surface is near y = 109 at z = 0.
    const f32 rise = 600.0f * std::tan(20.0f * 0.017453292f);
    builder.addQuad({400, 0, -300}, {400, rise, 300}, {1000, rise, 300}, {1000, 0, -300});
    addStage(builder);
    const auto setUp = [this](const ZeVector3& position) {
        TestFighter* fighter = running(position);
        // The 20 acts as a radius: against the wall at x = 100 it stops the character at 80.
        fighter->mScrAdj.setup(20.0f, 100.0f, ZeVector3(), rCollision::kTypeMask, 1);
        return fighter;
    };

    TestFighter* walker = setUp({0, 0, 0});
    walker->mSpd = ZeVector3(10, 0, 0);
    walker->mUCharFlag0 |= uCharacter::Flag0Falling;
    for (u32 i = 0; i < 20; ++i)
        frame();
    EXPECT_NEAR(walker->getPos().x, 80.0f, 0.1f) << "stopped at the wall";
    EXPECT_NEAR(walker->getPos().y, 0.0f, 0.1f);
    EXPECT_TRUE(walker->mUCharFlag0 & uCharacter::Flag0OnAdjustPlane);
    EXPECT_FALSE(walker->mUCharFlag0 & uCharacter::Flag0WallContact);
    EXPECT_FALSE(walker->mUCharFlag0 & uCharacter::Flag0Falling) << "cleared on the ground";
    EXPECT_EQ(walker->mJump.mRno, u32(cJump::PhaseGround));
    EXPECT_NEAR(walker->mBasePlane.y, 1.0f, 1e-5f);

    // Falling beside the wall: a wall contact without ground, then the landing.
    TestFighter* faller = setUp({70, 250, 0});
    faller->mJump.mRno = cJump::PhaseFall;
    faller->mJump.mSpd = 0.0f;
    // One step from 70 to 90 would put the radius 10 into the wall, so the adjustment pushes the
    // fighter back to 80. The ground is too far below for contact.
    faller->mSpd = ZeVector3(20, 0, 0);
    frame();
    EXPECT_TRUE(faller->mUCharFlag0 & uCharacter::Flag0WallContact);
    EXPECT_FALSE(faller->mUCharFlag0 & uCharacter::Flag0OnAdjustPlane);
    EXPECT_NEAR(faller->getPos().x, 80.0f, 0.1f);
    bool landed = false;
    // The loop ends on the landing frame because mMomentLand is expected in that very frame; the
    // bound of 60 keeps a landing that does not come from looping for ever.
    for (u32 i = 0; i < 60 && !landed; ++i) {
        frame();
        landed = faller->mJump.mRno == cJump::PhaseGround;
        if (landed) {
            EXPECT_TRUE(faller->mJump.mMomentLand);
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_NEAR(faller->getPos().y, 0.0f, 0.1f);

    // On the ramp the model takes the ramp's normal; in the air it stands straight.
    TestFighter* climber = setUp({700, rise / 2.0f + 1.0f, 0});
    // The climber starts 1 above the surface at z = 0. The ramp's normal is (0, cos 20, -sin 20)
    // in degrees, about (0, 0.94, -0.34).
    frame();
    EXPECT_NEAR(climber->mBasePlane.y, std::cos(20.0f * 0.017453292f), 1e-3f);
    EXPECT_NEAR(climber->mBasePlane.z, -std::sin(20.0f * 0.017453292f), 1e-3f);
    TestFighter* flyer = setUp({-200, 800, 0});
    flyer->mJump.mRno = cJump::PhaseOff;
    frame();
    EXPECT_EQ(flyer->mBasePlane.y, 1.0f);
    EXPECT_EQ(flyer->mBasePlane.x, 0.0f);

    // Without static collision the floor of the character holds it up.
    mpMain->getCollision()->clearLists();
    // With the lists emptied, the falling character at -50 is lifted to exactly 0, and this way of
    // stopping reports a wall contact.
    TestFighter* sunk = setUp({0, -50, 0});
    sunk->mJump.mRno = cJump::PhaseFall;
    frame();
    EXPECT_EQ(sunk->getPos().y, 0.0f);
    EXPECT_TRUE(sunk->mUCharFlag0 & uCharacter::Flag0WallContact);
}

TEST_F(CharacterWorldTest, thePostMovePassRegistersActiveCharactersWithTheBattleAndTheFriendlyBoxes) {
    sBattle& battle = *sBattle::spInstance;
    cInfoGame& game = mpMain->game();
    makeLocalPlayer({0, 0, 0}, {0, 0, 0});
    TestFighter box;
    box.mIsDataBoxActive = 1;
    // The box lies 9000 from the near mech and 11000 from the far one, so the limit of nearness
    // falls somewhere between.
    box.setPos({9000, 0, 0});
    game.addDataBox(&box);

    const struct {
        const char* mpWhat;
        u32 mFlag1;
        bool mIsCulled;
        bool mIsDemo;
        ZeVector3 mPosition;
        bool mIsRegistered;
        bool mIsNearBox;
    } kCases[] = {
        {"an active mech near the box", 0, false, false, {0, 0, 0}, true, true},
        {"an active mech far from it", 0, false, false, {-2000, 0, 0}, true, false},
        {"frozen", uCharacter::Flag1Frozen, false, false, {0, 0, 0}, false, false},
        {"culled", 0, true, false, {0, 0, 0}, false, false},
        {"in demo mode", 0, false, true, {0, 0, 0}, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        TestFighter mech;
        mech.mGroup = uCharacter::GroupMech;
        mech.mUCharFlag1 = (mech.mUCharFlag1 & ~uCharacter::Flag1NoObstacle) | c.mFlag1;
        if (c.mIsCulled)
            mech.mUCharFlag0 |= uCharacter::Flag0Culling;
        mech.mDemoMode = c.mIsDemo;
        mech.setPos(c.mPosition);
        // preStep comes before the calls in each row so that the count starts from an empty list.
        // The side is read after it, so the count comes from the list that is being filled.
        battle.preStep();
        const u32 side = battle.mObjMaskListSetSide;
        // Two calls add two entries: the step does not look for the character in the list first,
        // so running it more than once a frame would register the character again.
        mech.updateCollision();
        mech.updateCollision();
        EXPECT_EQ(battle.getObstacleNum(side), c.mIsRegistered ? 2u : 0u) << "once a pass";
        EXPECT_EQ((mech.mUCharFlag1 & uCharacter::Flag1NearFriendlyBox) != 0, c.mIsNearBox);
    }
    game.removeDataBox(&box);
}
