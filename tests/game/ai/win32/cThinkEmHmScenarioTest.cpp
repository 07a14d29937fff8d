#include "FighterTestSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "PathTestSupport.h"
#include "ZeAngle.h"
#include "cPhysicsPack.h"
#include "cThinkEmHm.h"
#include "cThinkNpc.h"
#include "cWeaponParam.h"
#include "uCtrlPlayer.h"
#include "uHm04.h"
#include "uHm40.h"
#include "uWp00.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using E = cThinkEnemy;

}  // namespace

/// A bound enemy soldier of variant 40 on the rig's flat stage with its think stepped after each frame,
/// and the local player's test human on the player line.
class SoldierScenarioTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;  // every random number is 10
        writeChainLayout("tool\\Havok\\Constraint\\hm40", 2);
        for (const char* motion : {"motion\\hm\\hm00\\hm00_01", "motion\\hm\\hm00\\hm00_02",
                                   "motion\\hm\\hmE0\\hmE0", "motion\\hm\\hm00\\hm00_motion"})
            writeMotion(motion);
        writeSoldierMotions();
        writeHumanSharedEffects();
        writeEffects({0x0600008D, 0x00000019, 0x000000FD});
        writeModel("model\\om\\omc003\\omc003", 1);
        writeModel("model\\hm\\hm62\\hm62", 30);
        writeCollision("collision\\hm\\hm00\\hm00");
        writeCollision("collision\\hm\\hm40\\hm40");
        writeSound("HM_COMMON\\HM_COMMON_00\\HM_COMMON_00", 40);
        writeSound("HM\\HM_4000\\HM_4000", 8);
        writeSound("MT_FOOT\\MT_FOOT_HM40\\MT_FOOT_HM40", 8);
        for (char set = '0'; set <= '4'; ++set) {
            const std::string name = std::string("HM400") + set + "_VOICE";
            writeSound("HM_VOICE\\" + name + "\\" + name, 70);
        }

        mpSlot = cPlayer::activate(0);
        ASSERT_NE(mpSlot, nullptr);
        mpPlayer = new TestFighter;
        mpPlayer->mGroup = uCharacter::GroupHuman;
        mpPlayer->mControlStatus = uCharacter::ControlPlayer;
        mpPlayer->mLife = mpPlayer->mLifeMax = 100.0f;
        mpPlayer->mUCharFlag0 |= uCharacter::Flag0NoCull;
        mpPlayer->setState(cUnit::StateAlive);
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 800.0f));
        ASSERT_TRUE(sUnit::spInstance->addUnit(kPlayerLine, mpPlayer));
        mpControl = std::make_unique<uCtrlPlayer>();
        mpControl->mpChar = mpPlayer;
        mpSlot->mpCtrlPl = mpControl.get();

        mpSoldier = place<uHm40>(ZeVector3());
        mpSoldier->setControlStatus(uCharacter::ControlEnemy);
        mpThink = std::make_unique<cThinkEmHm40>();
    }
    void TearDown() override {
        mpThink.reset();
        mpSlot->mpCtrlPl = nullptr;
        mpControl.reset();
        while (cUnit* unit = sUnit::spInstance->getLine(kPlayerLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        mpMain->mSystemFlag &= ~sVelderMain::SystemBenchmark;
        OmTestRig::TearDown();
    }
    /// The soldiers' own motion lists: clips that stand in place.
    virtual void writeSoldierMotions() {
        writeMotion("motion\\hm\\hm40\\hm40_00");
        writeMotion("motion\\hm\\hm40\\hm40_03");
    }
    /// One rig frame, then one think step.
    void step() {
        frame();
        mpThink->think(mpSoldier);
    }
    /// The soldier's senses: sight 3000 over the half circle in front, detection 300, given up after 10
    /// unseen frames, no territory.
    void setSenses() {
        cCharParam& block = mpSoldier->mCharParam;
        block.mViewRange = 3000;
        block.mViewAngle = 2048;
        block.mDetectionRange = 300;
        block.mLostTimeLimit = 10;
        block.mTerritory = -1;
        mpSoldier->mpCharParam = &block;
    }

    cPlayer* mpSlot = nullptr;
    TestFighter* mpPlayer = nullptr;
    uHm40* mpSoldier = nullptr;
    std::unique_ptr<cThinkEmHm40> mpThink;
};

TEST_F(SoldierScenarioTest,
       aSoldierStartsOnItsFirstLiveFrameFightsThePlayerInSightAndAlertsWhenHeSlipsBehindIt) {
    mpThink->think(mpSoldier);
    EXPECT_EQ(mpThink->mThinkMode, E::ModeStart) << "not yet bound";

    step();
    ASSERT_EQ(mpSoldier->getState(), cUnit::StateAlive);
    ASSERT_EQ(mpSoldier->mRno0, uCharacter::RoutineUpdate);
    EXPECT_EQ(mpThink->mThinkMode, E::ModeStandby) << "the first live step starts";
    setSenses();

    u32 frames = 0;
    while (mpThink->mThinkMode != E::ModeBattle && frames < 60) {
        step();
        ++frames;
    }
    ASSERT_EQ(mpThink->mThinkMode, E::ModeBattle) << "the player stands in the open in front";
    EXPECT_EQ(mpThink->mpTarget, mpPlayer);

    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, -1500.0f));
    bool alerted = false;
    for (u32 f = 0; f < 30 && !alerted; ++f) {
        step();
        EXPECT_NE(mpThink->mThinkMode, E::ModeSearch) << f;
        alerted = mpThink->mThinkMode == E::ModeAlert;
    }
    EXPECT_TRUE(alerted) << "a soldier losing its target in battle alerts";
}

/// A soldier whose standby kind runs a program once, the player far behind it.
class SoldierStandbyScenarioTest : public SoldierScenarioTest, public testing::WithParamInterface<u8> {};

TEST_P(SoldierStandbyScenarioTest, aStandbyProgramRunsOnceAndHandsTheSoldierOverToItsSearch) {
    mpSoldier->mKind = GetParam();
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, -2500.0f));
    step();
    ASSERT_EQ(mpThink->mThinkMode, E::ModeStandby);
    setSenses();
    bool ended = false;
    u32 frames = 0;
    for (; frames < 60 && mpThink->mThinkMode == E::ModeStandby; ++frames) {
        step();
        ended = ended || mpSoldier->mActReqNo == u16(2 | 182 << 8);
    }
    EXPECT_TRUE(ended) << "the program's last action";
    EXPECT_EQ(mpThink->mThinkMode, E::ModeSearch) << "through moment bit 0x2000000";
    EXPECT_EQ(mpSoldier->mKind, GetParam() == 0x40 ? 0 : GetParam()) << "the lookout spends its kind";
    for (u32 f = 0; f < 30; ++f) {
        step();
        EXPECT_NE(mpThink->mThinkMode, E::ModeStandby) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(StandbyKinds, SoldierStandbyScenarioTest, testing::Values(u8(0x30), u8(0x40)),
                         [](const testing::TestParamInfo<u8>& info) {
                             return info.param == 0x30 ? std::string("LieInWait") : std::string("Lookout");
                         });

/// The same stage with a fixed wall 6 m wide and 6 m high, 40 cm thick, standing 4 m in front of the
/// soldier across the floor.
class SoldierWallScenarioTest : public SoldierScenarioTest {
protected:
    void SetUp() override {
        SoldierScenarioTest::SetUp();
        cPhysicsPackWriter writer;
        writer.setWorld({{0.0f, -9.8f, 0.0f}, 15000.0f, 0.1f, 4, 0, 1});
        const ZeFloat3 vertices[] = {{0, 0, 0}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {-10, 0, -10}};
        const u32 indices[] = {0, 2, 1, 0, 2, 3, 0, 4, 3, 0, 1, 4};
        const u32 floor = writer.addSystem();
        cPhysicsPackWriter::BodyDesc fixed;
        fixed.mUserData = 7;  // as the rig's floor
        writer.addBody(floor, fixed, writer.mesh(vertices, 5, indices, 4));
        fixed.mPosition = {0.0f, 3.0f, 4.0f};
        writer.addBody(floor, fixed, writer.box({3.0f, 3.0f, 0.2f}, 0.01f));
        sHavok::spInstance->destroyWorld();  // it read the rig's stage in place
        mpStage->mImage = writer.finish();   // the rig frees it while the main object's heaps exist
        ASSERT_TRUE(sHavok::spInstance->loadPhysicsData(mpStage->mImage.data(), u32(mpStage->mImage.size())));
    }
    /// Steps until the think is in `mode` or `limit` steps have run; whether it got there.
    bool stepUntil(u32 mode, u32 limit) {
        for (u32 f = 0; f < limit; ++f) {
            if (mpThink->mThinkMode == mode)
                return true;
            step();
        }
        return mpThink->mThinkMode == mode;
    }
};

TEST_F(SoldierWallScenarioTest, aSoldierAlertsWhileAWallHidesThePlayerAndFightsHimInTheOpen) {
    step();
    ASSERT_EQ(mpThink->mThinkMode, E::ModeStandby);
    setSenses();
    const ZeVector3 hidden(0.0f, 0.0f, 800.0f);
    const ZeVector3 open(700.0f, 0.0f, 800.0f);
    ASSERT_TRUE(sHavok::spInstance->isRayBlocked(ZeVector3(0.0f, 150.0f, 0.0f), hidden));
    ASSERT_FALSE(sHavok::spInstance->isRayBlocked(ZeVector3(0.0f, 150.0f, 0.0f), open));

    ASSERT_TRUE(stepUntil(E::ModeAlert, 30)) << "the search finds the player but cannot see him";
    EXPECT_EQ(mpThink->mpTarget, mpPlayer);
    for (u32 f = 0; f < 60; ++f) {
        step();
        ASSERT_EQ(mpThink->mThinkMode, E::ModeAlert) << "the wall hides the player, frame " << f;
    }

    mpPlayer->setPos(open);
    ASSERT_TRUE(stepUntil(E::ModeBattle, 60)) << "the player stepped out beside the wall";
    EXPECT_EQ(mpThink->mpTarget, mpPlayer);

    mpPlayer->setPos(hidden);
    bool alerted = false;
    for (u32 f = 0; f < 30 && !alerted; ++f) {
        step();
        EXPECT_NE(mpThink->mThinkMode, E::ModeSearch) << f;
        alerted = mpThink->mThinkMode == E::ModeAlert;
    }
    EXPECT_TRUE(alerted) << "the player hid behind the wall again";
}

/// The same stage under a route mesh: a 10 x 10 grid of nodes 100 apart from the soldier's place along +x
/// and +z, built by the path system from a route resource. The soldier holds a weapon of the test's in
/// slot 0, and each step records the actions the think requests.
class SoldierRouteScenarioTest : public SoldierScenarioTest {
protected:
    static constexpr u32 kGrid = 10;
    static constexpr u32 kCover = 0x1000000;
    static constexpr u32 kReloadPoint = 0x4000000;

    void SetUp() override {
        SoldierScenarioTest::SetUp();
        ASSERT_TRUE(buildGridMesh(*sPathFind::spInstance, kGrid, kGrid));
        mpSoldier->mPathMeshNo = 0;
        mpSoldier->mLife = mpSoldier->mLifeMax = 100.0f;
        mpWeapon = std::make_unique<uWp00>();
        mpWeapon->mpParam = &mWeaponRecord;
        mpWeapon->mId = 0x01;  // a weapon of range type 1
        mpSoldier->mpWp[0] = mpWeapon.get();
    }
    void TearDown() override {
        mpSoldier->mpWp[0] = nullptr;
        mpWeapon.reset();
        std::vector<u16>().swap(mActions);  // its storage is on the main object's heaps
        SoldierScenarioTest::TearDown();
    }
    static cPathNode* node(u32 x, u32 z) {
        return sPathFind::spInstance->getPathMesh(0)->getNode(z * kGrid + x);
    }
    /// One step; a new action request is recorded as mode | action << 8.
    void step() {
        SoldierScenarioTest::step();
        const u16 request = mpSoldier->mActReqNo;
        if (request != cThink::kNoAction && (mActions.empty() || mActions.back() != request))
            mActions.push_back(request);
    }
    bool requested(u8 mode, u8 action) const {
        for (u16 a : mActions)
            if (a == u16(mode | action << 8))
                return true;
        return false;
    }
    /// From the soldier's first live step to battle with the player in sight.
    void startBattle() {
        step();
        ASSERT_EQ(mpThink->mThinkMode, E::ModeStandby);
        setSenses();
        for (u32 f = 0; f < 60 && mpThink->mThinkMode != E::ModeBattle; ++f)
            step();
        ASSERT_EQ(mpThink->mThinkMode, E::ModeBattle);
    }

    cWeaponParam mWeaponRecord{};
    std::unique_ptr<uWp00> mpWeapon;
    std::vector<u16> mActions;
};

struct ReloadCase {
    const char* mpName;
    bool mIsCover;        // node (3, 3) is a cover point
    bool mIsReloadPoint;  // node (7, 1) is a reload point
};

/// The soldier's gaits walk: its walk and run clips (bank 0's layer-0 gait motions, bank 3's pose-0 and
/// pose-2 ones) move it 5 forward per frame.
class SoldierReloadScenarioTest : public SoldierRouteScenarioTest,
                                  public testing::WithParamInterface<ReloadCase> {
protected:
    void writeSoldierMotions() override {
        writeGaitMotions("motion\\hm\\hm40\\hm40_00", {4, 5, 6, 8, 9, 10}, 5.0f);
        writeGaitMotions("motion\\hm\\hm40\\hm40_03", {21, 27}, 5.0f);
    }
};

TEST_P(SoldierReloadScenarioTest,
       aSoldierWithAnEmptyWeaponTakesItsRouteToAReloadPointAndReloadsBeforeItFights) {
    const ReloadCase& c = GetParam();
    if (c.mIsCover)
        node(3, 3)->mAttribute = kCover;
    if (c.mIsReloadPoint)
        node(7, 1)->mAttribute = kReloadPoint;
    mpWeapon->mBulletNum = 0;
    startBattle();
    mpSoldier->mCharParam.mViewAngle = 4096;  // the player stays in sight all along the walk
    mpMain->getInfoManager()->mGame.mSingleWork.mRouteSearchCnt = 0;

    u32 walkAt = 0, reloadAt = 0;
    ZeVector3 reloadPos;
    for (u32 f = 1; f <= 600 && reloadAt == 0; ++f) {
        step();
        if (walkAt == 0 && mpSoldier->mRno1 == 0 && mpSoldier->mRno2 == 120 && mpSoldier->mRno3 == 1)
            walkAt = f;
        if (mpSoldier->mReloadReq & 1) {
            reloadAt = f;
            reloadPos = mpSoldier->getPos();
        }
    }
    const ZeVector3 player = mpPlayer->getPos();
    const ZeVector3 goal = mpSoldier->mGoalPos;
    if (c.mIsCover)
        EXPECT_TRUE(goal == node(3, 3)->mPos) << "the nearest cover point";
    else if (c.mIsReloadPoint)
        EXPECT_TRUE(goal == node(7, 1)->mPos) << "the nearest reload point";
    else
        EXPECT_GT(length(goal - player), length(mpSoldier->mInitPos - player))
            << "a node away from the player";
    ASSERT_GT(walkAt, 0u) << "the route walk found its way over the mesh";
    ASSERT_GT(reloadAt, walkAt);
    const ZeVector3 off = reloadPos - goal;
    EXPECT_LT(std::hypot(off.x, off.z), 10.0f) << "it reloads where its walk ended, at the node";
    EXPECT_GT(length(reloadPos - mpSoldier->mInitPos), 250.0f);
    // The walk arrives before the move's 240 program frames run out; the mobile interrupt takes a frame of
    // its own once per 7 to 9.
    EXPECT_LT(reloadAt - walkAt, 240u) << "it arrived";
    ASSERT_GE(mActions.size(), 2u);
    EXPECT_EQ(mActions.back(), u16(2 | 179 << 8)) << "the reload motion";
    const auto last = [this](u8 mode, u8 action) {
        return std::find(mActions.rbegin(), mActions.rend(), u16(mode | action << 8)) - mActions.rbegin();
    };
    ASSERT_TRUE(requested(2, 146) && requested(0, 120));
    EXPECT_LT(last(2, 146), last(0, 120)) << "pose 1 once the walk has ended";
    EXPECT_FALSE(requested(2, 173) || requested(2, 174)) << "no shot before the reload";
}

INSTANTIATE_TEST_SUITE_P(ReloadPoints, SoldierReloadScenarioTest,
                         testing::Values(ReloadCase{"CoverFirst", true, true},
                                         ReloadCase{"ReloadPoint", false, true},
                                         ReloadCase{"GoalSearch", false, false}),
                         [](const testing::TestParamInfo<ReloadCase>& info) { return info.param.mpName; });

struct CornerCase {
    const char* mpName;
    u32 mNodeX;     // the corner point's node on the row of the soldier's place
    u8 mDirection;  // its route direction in 32nds of a turn, 1 for straight along +z
    bool mIsLeaning;
};

/// Variant 42's think, counting the goals it takes at corner points.
class CornerThink : public cThinkEmHm42 {
    ZE_CLASS(CornerThink, cThinkEmHm42)
public:
    u8 execCommand(uCharacter* character, u32 code, s32 argument) override {
        if (code == 0x60000019 && argument == 0x20000000)
            ++mCornerGoalNum;
        return cThinkEmHm42::execCommand(character, code, argument);
    }
    u32 mCornerGoalNum = 0;
};
ZE_CLASS_DEFINE(CornerThink, cThinkEmHm42, Unit)

/// A soldier of variant 42, which takes corner shots, at the rig's place, and the player straight ahead
/// beyond its far range.
class SoldierCornerScenarioTest : public SoldierRouteScenarioTest,
                                  public testing::WithParamInterface<CornerCase> {
protected:
    void SetUp() override {
        SoldierRouteScenarioTest::SetUp();
        writeEffects({0x0600004E, 0x000000FC});
        writeModel("model\\hm\\hm45\\hm45", 30);
        writeCollision("collision\\hm\\hm42\\hm42");
        writeSound("HM\\HM_4200\\HM_4200", 8);
        writeSound("MT_FOOT\\MT_FOOT_HM42\\MT_FOOT_HM42", 8);
        for (char set = '0'; set <= '3'; ++set) {
            const std::string name = std::string("HM420") + set + "_VOICE";
            writeSound("HM_VOICE\\" + name + "\\" + name, 70);
        }
        mpSoldier->mpWp[0] = nullptr;
        sUnit::spInstance->removeUnit(mpSoldier);
        delete mpSoldier;
        mpSoldier = place<uHm42>(ZeVector3());
        mpSoldier->setControlStatus(uCharacter::ControlEnemy);
        mpSoldier->mLife = mpSoldier->mLifeMax = 100.0f;
        mpSoldier->mpWp[0] = mpWeapon.get();
        mWeaponRecord.Wep_Id = 1;
        mpWeapon->mBulletNum = 30;
        mpThink = std::make_unique<CornerThink>();
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 4500.0f));
    }
};

TEST_P(SoldierCornerScenarioTest, aCornerShotLeansOutOnlyAtTheCornerAlongTheRouteTowardAFarTarget) {
    const CornerCase& c = GetParam();
    cPathNode* corner = node(c.mNodeX, 0);
    corner->mAttribute = 0x20000000 | c.mDirection;
    step();
    ASSERT_EQ(mpThink->mThinkMode, E::ModeStandby);
    setSenses();
    mpSoldier->mCharParam.mViewRange = 6000;
    for (u32 f = 0; f < 60 && mpThink->mThinkMode != E::ModeBattle; ++f)
        step();
    ASSERT_EQ(mpThink->mThinkMode, E::ModeBattle);
    for (u32 f = 0; f < 240 && !requested(2, 153); ++f)
        step();
    EXPECT_GT(static_cast<CornerThink&>(*mpThink).mCornerGoalNum, 0u) << "the corner shot was tried";
    EXPECT_EQ(requested(2, 153), c.mIsLeaning);
    if (c.mIsLeaning) {
        for (u32 f = 0; f < 5 && !requested(2, 154); ++f)
            step();
        EXPECT_TRUE(requested(2, 154)) << "and holds at the corner";
        const f32 route = f32(c.mDirection - 1) * 128.0f / kZeAnglePerRadian;
        const ZeVector3 along(100.0f * std::sin(route), 0.0f, 100.0f * std::cos(route));
        EXPECT_LE(mpSoldier->getAngleTo(mpSoldier->getPos() + along), 1u) << "facing along the route";
    }
}

INSTANTIATE_TEST_SUITE_P(CornerPoints, SoldierCornerScenarioTest,
                         testing::Values(CornerCase{"AtTheCornerAlongTheRoute", 0, 1, true},
                                         CornerCase{"RouteAnEighthOff", 0, 3, true},
                                         CornerCase{"RouteAtTheLimit", 0, 4, false},
                                         CornerCase{"RouteTurnedAway", 0, 17, false},
                                         CornerCase{"RouteAQuarterOff", 0, 9, false},
                                         CornerCase{"CornerOutOfReach", 2, 1, false}),
                         [](const testing::TestParamInfo<CornerCase>& info) { return info.param.mpName; });

/// Model 4's ally with its think on the same route mesh, standing on node (2, 2).
class AllyRouteScenarioTest : public SoldierRouteScenarioTest {
protected:
    void SetUp() override {
        SoldierRouteScenarioTest::SetUp();
        writeModel("model\\hm\\hm44\\hm44", 30);
        writeMotion("motion\\hm\\hm04\\hm04");
        writeCollision("collision\\hm\\hm04\\hm04");
        writeSound("HM\\HM_4100\\HM_4100", 8);
        writeSound("MT_FOOT\\MT_FOOT_HM41\\MT_FOOT_HM41", 8);
        mpAlly = place<uHm04>(ZeVector3(200.0f, 0.0f, 200.0f));
        mpAlly->setControlStatus(uCharacter::ControlNpc);
        mpAlly->mPathMeshNo = 0;
        mpAllyThink = std::make_unique<cThinkNpcHm04>();
    }
    void TearDown() override {
        mpAllyThink.reset();
        SoldierRouteScenarioTest::TearDown();
    }
    void stepAlly(u32 count = 1) {
        for (u32 i = 0; i < count; ++i) {
            frame();
            mpAllyThink->think(mpAlly);
        }
    }
    u32 phase() const { return u32(mpAllyThink->mThinkScript.getFree(4)); }

    uHm04* mpAlly = nullptr;
    std::unique_ptr<cThinkNpcHm04> mpAllyThink;
};

TEST_F(AllyRouteScenarioTest, theModelFourAllyWalksToItsRouteNodesAndOnThroughItsPhasesOnTheMissionFlags) {
    stepAlly();
    ASSERT_EQ(mpAlly->mRno0, uCharacter::RoutineUpdate);
    stepAlly(3);
    EXPECT_TRUE(mpAlly->mGoalPos == node(2, 2)->mPos) << "the nearest route node of its first filter";
    EXPECT_EQ(phase(), 1u) << "it arrived and waits for the first flag";
    stepAlly(30);
    EXPECT_EQ(phase(), 1u);

    mpMain->mMissionEventFlag[5] |= 0x80000000u;
    stepAlly(10);
    EXPECT_EQ(phase(), 4u) << "it walked on and waits for the second flag";
    EXPECT_TRUE(mpAlly->mGoalPos == node(0, 0)->mPos) << "the node nearest to its place from table A";

    mpMain->mMissionEventFlag[6] |= 0x80000000u;
    stepAlly(3);
    EXPECT_EQ(mpAlly->mRno1, 0);
    EXPECT_EQ(mpAlly->mRno2, 10) << "command 9 started its action";
}
