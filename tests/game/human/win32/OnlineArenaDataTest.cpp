// An online match's mission on the arena 0x810 over the data the build makes for the program: two players of
// the two teams, each the online soldier of model 0.
#include "OmTestRig.h"
#include "cChapter0E.h"
#include "cMissionE0.h"
#include "cScr.h"
#include "cStageBase.h"
#include "cStageByNumber.h"
#include "sCamera.h"
#include "sNetRuleMediator.h"
#include "uCtrlPlayer.h"
#include "uHm60.h"
#include "uModel.h"
#include "vdNetModule.h"

#include <memory>
#include <string>

class OnlineArenaDataTest : public OmTestRig {
protected:
    static constexpr u32 kWord = 0x40E81000;  // online mode, chapter 0xE, stage 0x810
    static constexpr s32 kFirstStage = 2;     // the stage list's first stage after the random one
    static constexpr u32 kPlayerNum = 2;

    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        mpMain->getResource()->setRootDirectory((std::string("Z:") + HV_DATA_FOLDER).c_str());
        sDvdQueue::spInstance->mArchiveAllMode = true;
        sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
        vdNet::Module& net = vdNet::current();
        net.mUsedSlots = 16;
        net.mHostIndex = 0;
        net.mMyIndex = 0;
        net.mMemberCount = s32(kPlayerNum);
        sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        rules->mSessionRule.gameRule = kRuleTeamWarPotential;
        rules->mSessionRule.teamNum = 2;
        rules->mSessionRule.playStage = kFirstStage;
        rules->mSessionRule.objSetNo = 0;
        rules->mSessionRule.startWeapon = 1;
        // Player n on team n, each of model 0 in its default pattern.
        for (u32 slot = 0; slot < kPlayerNum; ++slot) {
            cPlayer::activate(s32(slot));
            cPersonalRule rule = rules->getPersonalRule(slot);
            rule.teamKind = s32(slot);
            rule.isValid = 1;
            rule.modelNo = 0;
            rule.patternNo = 0;
            rules->setPersonalRule(rule, slot);
            net.mPeer[slot].mState = 1;
        }
        aVelderGame::mMissionStageNo = kWord;
    }
    void TearDown() override {
        // The match's units go with their resources before the device; the camera system lets go of the
        // local player's camera first, as its frame does.
        mpMission.reset();
        sCamera::spInstance->dropEndedCameras();
        frame(2);
        vdNet::Module& net = vdNet::current();
        net.mUsedSlots = -1;
        net.mMemberCount = 0;
        net.mMyIndex = -1;
        for (vdNetPeer& peer : net.mPeer)
            peer.mState = 0;
        aVelderGame::mMissionStageNo = 0;
        OmTestRig::TearDown();
    }

    std::unique_ptr<cMissionE0> mpMission;
};

TEST_F(OnlineArenaDataTest,
       theMatchsMissionStartsTheArenaWithBothPlayersSoldiersAliveAndTheLocalOneOnItsTeamsBase) {
    // The chapter names the stage of the session rule's number.
    ASSERT_EQ(cChapter0E::getOnlineStage(kFirstStage), 0x810u);
    mpMission = std::make_unique<cMissionE0>();
    ASSERT_TRUE(mpMission->init());
    cStageBase* stage = mpMission->mpStage;
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getClassInfo(), &cStage8xx::sClassRecord);
    ASSERT_NE(stage->mpScr, nullptr) << "the arena's script";
    frame(2);
    // The arena's model and its sky stand on the model line.
    u32 models = 0;
    for (cUnit* unit = sUnit::spInstance->getLine(cScr::kModelLine).getTop(); unit; unit = unit->getNext())
        models += zeCast<uModel>(unit) && unit->getState() == cUnit::StateAlive;
    EXPECT_EQ(models, 2u);
    // Each player's soldier found every file of its chain and lives past its first frames.
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        SCOPED_TRACE(slot);
        cPlayer* player = cPlayer::getSlot(s32(slot));
        ASSERT_NE(player->getCtrlPl(), nullptr);
        auto* soldier = zeCast<uHm60>(player->getCtrlPl()->mpChar);
        ASSERT_NE(soldier, nullptr);
        EXPECT_EQ(soldier->getState(), cUnit::StateAlive);
        EXPECT_EQ(soldier->getJointNum(), 32u);
        // Its loadout: the start weapon in hand, the grenades and the anchor, each alive.
        for (u32 weapon : {0u, 1u, 6u}) {
            ASSERT_NE(soldier->mpWp[weapon], nullptr) << "slot " << weapon;
            EXPECT_EQ(soldier->mpWp[weapon]->getState(), cUnit::StateAlive) << "slot " << weapon;
        }
    }
    // This machine's player starts on the first team's base at the south end, and stands on its ground.
    const uCharacter* local = cPlayer::getSlot(0)->getChar();
    ASSERT_NE(local, nullptr);
    EXPECT_LT(local->getPos().z, -2500.0f);
    frame(30);
    ASSERT_EQ(local->getState(), cUnit::StateAlive);
    EXPECT_NEAR(local->getPos().y, 0.0f, 20.0f);
}
