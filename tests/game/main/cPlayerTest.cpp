/*
 * Drives the player slots through activation, pad input, controller creation, start rules and the
 * benchmark camera. The slots are reached through static cPlayer functions and work on shared
 * systems, so each test first builds those systems, either with SlotFixture or with a whole
 * VelderTestMain. The order is the same in both: the area manager's first move makes the slots,
 * resetAll gives them their defaults, and activate puts one into use. startAll or
 * createControllers then adds the units, moveAll keeps the pointers to them current, and
 * releaseAll lets them go.
 */
#include "cPlayer.h"
#include "VelderTestMain.h"
#include "ZeMemoryStream.h"
#include "ZeTestFolder.h"
#include "rCameraListXml.h"
#include "rCameraXml.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sNetRuleMediator.h"
#include "sPad.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderNetwork.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uIdPda00.h"
#include "uMotionCamera.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class TestNetwork : public sVelderNetwork {
public:
    // Writes the base class's mLastId, which the slots take as this machine's player number while
    // online.
    void setMyIndex(s32 index) { mLastId = index; }
};

/// The systems the slots reach, without a main object.
struct SlotFixture {
    sUnit* mpUnits = new sUnit;
    TestNetwork* mpNetwork = new TestNetwork;
    sNetRuleMediator* mpRules = new sNetRuleMediator;
    sAreaManager* mpAreas = new sAreaManager;

    SlotFixture() {
        mpAreas->move();  // the first move makes the player slots
        // The slots have to exist by now. This brings them to their defaults, so the tests begin
        // with no slot active.
        cPlayer::resetAll();
    }
    // Deletes the systems in the reverse order of their creation.
    ~SlotFixture() {
        delete mpAreas;
        delete mpRules;
        delete mpNetwork;
        delete mpUnits;
        // The network state is global and outlives the fixture. A member count of 2 left by one
        // test would change which player is local in the next.
        vdNet::state() = vdNet::State{};
        vdNet::current().mMemberCount = 0;
    }
};

u32 lineCount(u32 line) { return sUnit::spInstance->getLine(line).getUnitNum(); }

}  // namespace

// Slot 5 is activated before slot 2, yet 2 is the local one: the lowest number counts, not the
// order of activation.
TEST(PlayerSlots, theLocalSlotIsTheFirstActiveOneOfflineAndTheNetworksOwnOnline) {
    SlotFixture fixture;
    EXPECT_EQ(cPlayer::getLocalNo(), -1);
    EXPECT_EQ(cPlayer::getLocal(), nullptr);
    ASSERT_NE(cPlayer::activate(5), nullptr);
    ASSERT_NE(cPlayer::activate(2), nullptr);
    EXPECT_EQ(cPlayer::getActiveNum(), 2);
    EXPECT_EQ(cPlayer::getLocalNo(), 2);
    EXPECT_EQ(cPlayer::getLocal(), cPlayer::getSlot(2));

    // Online with one member: the number still falls back while the slot follows the network index.
    fixture.mpNetwork->mNetFlags = sNetwork::NetFlagOnline;
    fixture.mpNetwork->setMyIndex(5);
    EXPECT_EQ(cPlayer::getLocalNo(), 2);
    EXPECT_EQ(cPlayer::getLocal(), cPlayer::getSlot(5));
    // With a second member the number follows the network index as well, so getLocalNo and
    // getLocal agree again.
    vdNet::current().mMemberCount = 2;
    EXPECT_EQ(cPlayer::getLocalNo(), 5);
    // Slot 7 was not activated. The network index alone does not make a slot local, and there is
    // no fallback to slot 2.
    fixture.mpNetwork->setMyIndex(7);
    EXPECT_EQ(cPlayer::getLocalNo(), -1);
    EXPECT_EQ(cPlayer::getLocal(), nullptr);
}

// The slots are numbered 0 to 15. Activating 0 a second time, or passing 16, -1 or 255, gives null
// and leaves the number of active slots as it was.
TEST(PlayerSlots, activateRefusesActiveAndMissingSlots) {
    SlotFixture fixture;
    const struct {
        s32 index;
        bool made;
    } cases[] = {{0, true}, {0, false}, {15, true}, {16, false}, {-1, false}, {255, false}};
    s32 count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        cPlayer* slot = cPlayer::activate(c.index);
        EXPECT_EQ(slot != nullptr, c.made);
        count += c.made ? 1 : 0;
        EXPECT_EQ(cPlayer::getActiveNum(), count);
        if (slot) {
            EXPECT_EQ(slot->mInfo.mPlNo, s8(c.index));
        }
    }
    // What an online match leaves in the set-up goes with the rest.
    cPlayer::PlInfo& used = cPlayer::getSlot(0)->mInfo;
    // These differ from the defaults, so the zeros expected further down show that resetAll really
    // clears them.
    used.mViewportNo = 2;
    used.mUserValue = 7;
    used.mColour = 3;
    cPlayer::resetAll();
    EXPECT_EQ(cPlayer::getActiveNum(), 0);
    // After a reset the player number is -1 and mStart is 1. activate fills in the number, and
    // startAll later brings mStart to 0.
    const cPlayer::PlInfo& info = cPlayer::getSlot(0)->mInfo;
    EXPECT_EQ(info.mPlayStatus, 0u);
    EXPECT_EQ(info.mPlNo, -1);
    EXPECT_EQ(info.mStart, 1u);
    EXPECT_EQ(info.mClassWord, 0x1000000u);
    EXPECT_EQ(info.mEquip[0], 0x4010000u);
    EXPECT_EQ(info.mEquip[1], 0x4080004u);
    EXPECT_EQ(info.mEquip[6], 0x4000000u);
    EXPECT_EQ(info.mEnergy, 1000.0f);
    EXPECT_EQ(info.mViewportNo, 0u);
    EXPECT_EQ(info.mUserValue, 0u);
    EXPECT_EQ(info.mColour, 0u);
}

// The direction is the stick vector brought to length 1, with the negated stick y as its z: (100,
// -50) has the length 111.8 and gives (0.894, 0, 0.447). The magnitude is not that length but the
// larger of the two absolute values, so 100 there and 4 for (-3, 4). A stick at rest gives zeros
// instead of a division by zero.
TEST(PlayerSlots, padCopiesTakeTheButtonWordsAndMakeStickDirections) {
    SlotFixture fixture;
    sPad pads;
    sPad::Pad& pad = pads.getPad(1);
    pad.mButtons.On = 0x11;
    pad.mButtons.Trg = 0x22;
    pad.mButtons.Rel = 0x33;
    pad.mButtons.Chg = 0x44;
    pad.mButtons.Rep = 0x55;
    cPlayer::PlPad copy;
    copy.mPadNo = 1;
    const struct {
        s32 x;
        s32 y;
        ZeVector3 direction;
        s32 magnitude;
    } cases[] = {
        {0, 0, {0.0f, 0.0f, 0.0f}, 0},
        {100, -50, {0.894427f, 0.0f, 0.447214f}, 100},
        {-3, 4, {-0.6f, 0.0f, -0.8f}, 4},
    };
    // Direction from the update before, which mOldDir must hold. The rows share one copy, so their
    // order counts.
    ZeVector3 previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        pad.Lx = c.x;
        pad.Ly = c.y;
        // The right stick mirrors x, so a mix-up of the two sticks would show as a wrong sign in
        // mDir[1].
        pad.Rx = -c.x;
        pad.Ry = c.y;
        copy.update();
        EXPECT_EQ(copy.mOn, 0x11u);
        EXPECT_EQ(copy.mTrg, 0x22u);
        EXPECT_EQ(copy.mRelease, 0x33u);
        EXPECT_EQ(copy.mChange, 0x44u);
        EXPECT_EQ(copy.mRep, 0x55u);
        EXPECT_NEAR(copy.mDir[0].x, c.direction.x, 1e-5f);
        EXPECT_EQ(copy.mDir[0].y, 0.0f);
        EXPECT_NEAR(copy.mDir[0].z, c.direction.z, 1e-5f);
        EXPECT_NEAR(copy.mDir[1].x, -c.direction.x, 1e-5f);
        EXPECT_EQ(copy.mMagnitude[0], c.magnitude);
        EXPECT_EQ(copy.mOldDir[0], previous);
        previous = copy.mDir[0];
    }
    // No pad: everything reads zero.
    copy.mPadNo = -1;
    // The current values become zero, but the old ones are still carried over: the old magnitude
    // is the 4 of the last row.
    copy.update();
    EXPECT_EQ(copy.mOn | copy.mTrg | copy.mRelease | copy.mChange | copy.mRep, 0u);
    EXPECT_EQ(copy.mMagnitude[0], 0);
    EXPECT_EQ(copy.mOldMagnitude[0], 4);
}

// Offline the first active slot is the local player, so slot 0 gets the camera, the cockpit units
// and a pad, while slot 1 gets just the controller that moves its character.
TEST(PlayerSlots, theLocalPlayerGetsEveryControllerAndScreenARemoteOneOnlyItsController) {
    SlotFixture fixture;
    cPlayer* local = cPlayer::activate(0);
    cPlayer* remote = cPlayer::activate(1);
    local->createControllers(0);
    remote->createControllers(1);
    EXPECT_NE(local->mpCtrlPl, nullptr);
    EXPECT_NE(local->mpCtrlCam, nullptr);
    EXPECT_EQ(local->mpCtrlCam->mControl, 1u);
    EXPECT_EQ(local->mpCtrlCam->mPlNo, 0);
    EXPECT_NE(local->mpPda, nullptr);
    EXPECT_EQ(local->mpPda->mpPlayer, local);
    EXPECT_NE(local->mpMessage, nullptr);
    EXPECT_NE(remote->mpCtrlPl, nullptr);
    EXPECT_EQ(remote->mpCtrlPl->mPlNo, 1);
    EXPECT_EQ(remote->mpCtrlCam, nullptr);
    EXPECT_EQ(remote->mpCockpit, nullptr);
    // Only this machine's player reads a pad: the one in use.
    EXPECT_EQ(local->mPad.mPadNo, 0);
    EXPECT_EQ(remote->mPad.mPadNo, -1);
    EXPECT_TRUE(local->mInfo.mPlayStatus & cPlayer::StatusControllers);
    // Two controllers, one for each player, against one camera: the counts show that nothing extra
    // was added for the remote player.
    EXPECT_EQ(lineCount(cPlayer::kCtrlLine), 2u);
    EXPECT_EQ(lineCount(cPlayer::kCameraLine), 1u);
    EXPECT_EQ(lineCount(cPlayer::kScreenLine), 4u);

    // Killed units are forgotten; a controller whose character ended loses the controllers bit.
    auto* character = new uCharacter;
    sUnit::spInstance->addUnit(12, character);
    local->mpCtrlPl->mpChar = character;
    // kill does not clear the slot's pointer, which is still used on the next line; moveAll does.
    // Code that runs between the two can still meet the killed unit there.
    local->mpPda->kill();
    local->mpPda->mStatus = uIdPda00::StatusOpen;
    cPlayer::moveAll();
    EXPECT_EQ(local->mpPda, nullptr);
    EXPECT_TRUE(local->mInfo.mPlayStatus & cPlayer::StatusControllers);
    // The controller itself stays and just its character has ended, so the status bit goes while
    // mpCtrlPl remains set.
    character->mStatus = uCharacter::StatusDeathHandled;
    cPlayer::moveAll();
    EXPECT_FALSE(local->mInfo.mPlayStatus & cPlayer::StatusControllers);
    remote->mpCtrlPl->kill();
    cPlayer::moveAll();
    EXPECT_EQ(remote->mpCtrlPl, nullptr);
    // The slot is found through the character its controller holds, and this still works without
    // the controllers bit.
    EXPECT_EQ(cPlayer::findNoByChar(character), 0);
    EXPECT_TRUE(cPlayer::isLocalChar(character));

    cPlayer::releaseAll();
    EXPECT_EQ(local->mpCtrlPl, nullptr);
    EXPECT_EQ(local->mpMessage, nullptr);
}

// Under rule mode 7, a player on the team named by foxTeam gets a special class that depends on
// roleNo. Under rule mode 4, a player with isLeader set gets a mech chosen by the stage. In the
// other rows the default class and equipment stay.
TEST(PlayerSlots, onlineStartRulesPickTheSpecialClassOrAMechByStage) {
    SlotFixture fixture;
    fixture.mpNetwork->mNetFlags = sNetwork::NetFlagOnline;
    struct Case {
        s32 ruleMode;
        s32 team;
        s32 model;
        s32 mechRequest;
        s32 stage;
        u32 classWord;
        u32 equip0;
    };
    // The class number sits in the upper 16 bits. In mode 7 the model is added to it, so model 3
    // gives 0x3A30000. In mode 4, (83 + 512) << 16 is 0x2530000. Stages 1, 22 and 6 lead to number
    // 83 with an empty first equipment word, stages 8, 20 and 9 to 130, 80 and 132 with 0x4420000.
    const Case cases[] = {
        {7, 1, 0, 0, 0, 0x3A00000, 0x4010000},         {7, 1, 3, 0, 0, 0x3A30000, 0x4010000},
        {7, 1, 4, 0, 0, 0x3A40000, 0x4010000},         {7, 0, 2, 0, 0, 0x1000000, 0x4010000},
        {4, 0, 0, 1, 1, (83 + 512) << 16, 0},          {4, 0, 0, 1, 22, (83 + 512) << 16, 0},
        {4, 0, 0, 1, 6, (83 + 512) << 16, 0},          {4, 0, 0, 1, 8, (130 + 512) << 16, 0x4420000},
        {4, 0, 0, 1, 20, (80 + 512) << 16, 0x4420000}, {4, 0, 0, 1, 9, (132 + 512) << 16, 0x4420000},
        {4, 0, 0, 0, 9, 0x1000000, 0x4010000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ruleMode << " team " << c.team << " stage " << c.stage);
        // Lets go of what startAll made for the row before, then restores the defaults so that its
        // class and equipment do not leak into this row.
        cPlayer::releaseAll();
        cPlayer::resetAll();
        fixture.mpRules->mSessionRule.gameRule = c.ruleMode;
        fixture.mpRules->mSessionRule.foxTeam = 1;
        fixture.mpRules->mSessionRule.playStage = c.stage;
        cPersonalRule rule;
        rule.teamKind = c.team;
        rule.roleNo = c.model;
        rule.isLeader = c.mechRequest;
        // Index 0 belongs to the slot activated below. The rules must be in place before startAll,
        // which picks the class from them.
        fixture.mpRules->setPersonalRule(rule, 0);
        cPlayer* slot = cPlayer::activate(0);
        cPlayer::startAll();
        EXPECT_EQ(slot->mInfo.mClassWord, c.classWord);
        EXPECT_EQ(slot->mInfo.mEquip[0], c.equip0);
        EXPECT_EQ(slot->mInfo.mStart, 0u);
        // The ordinary set-up is kept in the sub fields while the mech is in use: 0x1000000 and
        // 0x4080004 are the values that resetAll gives mClassWord and mEquip[1].
        if (c.mechRequest && c.ruleMode == 4) {
            EXPECT_EQ(slot->mInfo.mSubClassWord, 0x1000000u);
            EXPECT_EQ(slot->mInfo.mSubEquip[1], 0x4080004u);
            EXPECT_EQ(slot->mInfo.mLife, 9999.0f);
            EXPECT_EQ(slot->mInfo.mEquip[6], 0u);
        }
    }
}

TEST(PlayerSlots, startPositionSkipsOneCallAndPadsReadNothingWhileTurnedOff) {
    // Readings are taken while main exists and checked once it is deleted. The flags and numbers
    // start out unlike the expected results, on at 1 where 0 is wanted for instance, so a step
    // that did nothing would show.
    struct Reading {
        bool first = true;
        bool flagCleared = false;
        bool second = false;
        ZeVector3 pos;
        u8 reset = 0;
        u32 on = 1;
        bool cameraTarget = false;
        bool noBenchCamera = false;
    } r;
    {
        auto* main = new VelderTestMain;
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        cPlayer::resetAll();
        cPlayer* slot = cPlayer::activate(0);
        main->setSystemFlag(sVelderMain::SystemBenchmark);
        cPlayer::startAll();
        // The benchmark flag alone adds no camera here: this test writes no camera list, while the
        // next one does.
        r.noBenchCamera = sUnit::spInstance->getLine(5).getUnitNum() == 0;
        auto* character = new uCharacter;
        uCharacter::PhysicsRecord physics;
        character->mpPhysics = &physics;
        sUnit::spInstance->addUnit(12, character);
        // The controller exists since startAll. The camera can only be pointed at a character that
        // the controller already knows, so this comes before applyLoadoutAndCamera.
        slot->mpCtrlPl->mpChar = character;
        r.cameraTarget = slot->applyLoadoutAndCamera(0) && slot->mpCtrlCam->mpModel == character;

        // The flag holds for a single call: the first setStartPos returns false and clears it. The
        // second, with the same arguments, moves the character and sets physics.mReset to 1.
        main->setSystemFlag(sVelderMain::SystemStartPosSkip);
        r.first = cPlayer::setStartPos({1.0f, 2.0f, 3.0f}, {}, 0);
        r.flagCleared = (main->mSystemFlag & sVelderMain::SystemStartPosSkip) == 0;
        r.second = cPlayer::setStartPos({1.0f, 2.0f, 3.0f}, {}, 0);
        r.pos = character->getPos();
        r.reset = physics.mReset;
        // physics is a local object that the character merely points to. The pointer has to be
        // cleared before main is deleted, or the character's clean-up could reach memory it does
        // not own.
        character->mpPhysics = nullptr;

        // Buttons are held down, so the 0 read below must come from the pad-off flag and not from
        // an idle pad.
        sPad::spInstance->getPad(0).mButtons.On = 0xFF;
        slot->mPad.mPadNo = 0;
        main->setSystemFlag(sVelderMain::SystemPadOff);
        slot->mPad.update();
        r.on = slot->mPad.mOn;
        delete main;
    }
    EXPECT_FALSE(r.first);
    EXPECT_TRUE(r.flagCleared);
    EXPECT_TRUE(r.second);
    EXPECT_EQ(r.pos, ZeVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(r.reset, 1u);
    EXPECT_EQ(r.on, 0u);
    EXPECT_TRUE(r.cameraTarget);
    EXPECT_TRUE(r.noBenchCamera);
}

// The list is written to a temporary folder at the path where the slots look for it. One run has
// the benchmark flag and must play the list; the other lacks it and must leave the camera line
// empty.
TEST(PlayerSlots, theBenchmarkStartPlaysTheBenchmarkListOnTheSlotsViewport) {
    ZeTestFolder folder;
    {
        // A list of one two-frame cut in slot 0, written by the list writer.
        rCameraListXml list;
        auto* track = new rCameraXml;
        // The frame count of 2 is also the mark by which the test recognises its own list after
        // loading. The four tracks are sized to match it.
        track->mFrameNum = 2;
        track->resizePos(2);
        track->resizeTarget(2);
        track->resizeQuat(2);
        track->resizeFov(2);
        list.mCameraList[0].setCamera(track);
        // Gives up the test's reference. The list goes on using the track in rebuild and
        // saveNative, so it must hold one of its own.
        track->release();
        list.rebuild();
        ZeMemoryStream bytes;
        ASSERT_TRUE(list.saveNative(bytes));
        const std::filesystem::path path =
            folder.path() / "nativePC" / "scr" / "stage4" / "bench" / "BENCH_CAM.lcm";
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a resource system opens it. After saving, tell gives the number of bytes written.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.getBuffer()), std::streamsize(bytes.tell()));
    }
    struct Reading {
        u32 lineUnits = 0;
        bool onViewport = false;
        bool otherViewportFree = false;
        bool playsTheList = false;
        s32 refsWhileHeld = 0;
        s32 refsAfterRelease = 0;
        bool forgotten = false;
    };
    const struct {
        bool benchmark;
        u32 lineUnits;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.benchmark);
        Reading r;
        {
            auto* main = new VelderTestMain;
            // Must come before startAll, which loads the list relative to this root.
            sResource::spInstance->setRootDirectory(folder.path().string().c_str());
            sAreaManager::getInstance()->move();  // the first move makes the player slots
            cPlayer::resetAll();
            // 3 instead of the default 0 shows that the camera follows the slot's setting;
            // viewport 0 has to stay free.
            cPlayer::activate(0)->mInfo.mViewportNo = 3;
            if (c.benchmark)
                main->setSystemFlag(sVelderMain::SystemBenchmark);
            cPlayer::startAll();
            r.lineUnits = sUnit::spInstance->getLine(cPlayer::kBenchCameraLine).getUnitNum();
            auto* camera = zeCast<uMotionCamera>(sCamera::spInstance->getCamera(3));
            r.onViewport = camera != nullptr;
            r.otherViewportFree = sCamera::spInstance->getCamera(0) == nullptr;
            rCameraList* list = cPlayer::getBenchCameraList();
            // The camera must play the very list object the slots hold, and its first cut must
            // have the two frames written above. Without the benchmark flag the camera and the
            // list are null, and the chain ends before using them.
            r.playsTheList = camera && list && camera->getCameraList() == list && list->getCut(0) &&
                             list->getCut(0)->mFrameNum == 2;
            r.refsWhileHeld = list ? list->getRefCount() : 0;
            cPlayer::releaseAll();
            // The list can still be read after releaseAll because the camera keeps its reference
            // until main is deleted.
            r.refsAfterRelease = list ? list->getRefCount() : 0;
            r.forgotten = cPlayer::getBenchCameraList() == nullptr;
            delete main;
        }
        EXPECT_EQ(r.lineUnits, c.lineUnits);
        EXPECT_EQ(r.onViewport, c.benchmark);
        EXPECT_TRUE(r.otherViewportFree);
        EXPECT_EQ(r.playsTheList, c.benchmark);
        // The slots hold one reference and the camera another; the release leaves the camera's.
        EXPECT_EQ(r.refsWhileHeld, c.benchmark ? 2 : 0);
        EXPECT_EQ(r.refsAfterRelease, c.benchmark ? 1 : 0);
        EXPECT_TRUE(r.forgotten);
    }
}
