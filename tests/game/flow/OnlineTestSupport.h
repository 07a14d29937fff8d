#pragma once
// An online match's world for the flow tests: the game area running the online chapter and its mission, a
// network system whose own slot the test picks, and session members, teams and players set by the test.
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "aVelderGame.h"
#include "cChapter0E.h"
#include "cMissionE0.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sVelderNetwork.h"
#include "uCtrlPlayer.h"
#include "uOm7100.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

/// The network system in a session with this machine in the slot the test picks.
class OnlineNetwork : public sVelderNetwork {
public:
    explicit OnlineNetwork(s32 me) {
        mNetFlags = NetFlagOnline;
        mLastId = me;
    }
    /// The layer's own index follows.
    void setMe(s32 me) {
        mLastId = me;
        vdNet::current().mMyIndex = me;
    }
};

class OnlineTest : public testing::Test {
public:
    static constexpr u32 kWord = 0x40E81000;  // online mode, chapter 0xE, stage 0x810

    void SetUp() override {
        mpMain.reset(makeStageMain());
        mpMain->mIsUseTurbo = true;
        mpSavedNetwork = sNetwork::spInstance;
        mpNetwork = std::make_unique<OnlineNetwork>(0);
        sNetwork::spInstance = mpNetwork.get();
        sAreaManager* areas = sAreaManager::getInstance();
        ASSERT_TRUE(enterGameArea(*areas));
        areas->mGameMode = 0;
        cPlayer::resetAll();
        mpGame = areas->getGameArea();
        aVelderGame::mMissionStageNo = kWord;
        delete mpGame->mpChapter;
        mpChapter = new cChapter0E;
        mpGame->mpChapter = mpChapter;
        mpRules = sNetRuleMediator::spInstance;
        mpInfo = sInfoManager::spInstance;
        mpItems = sItemManager::spInstance;
        vdNet::Module& net = vdNet::current();
        net.mUsedSlots = 16;
        net.mHostIndex = 0;
        net.mMyIndex = 0;
        net.mMemberCount = 0;
    }
    void TearDown() override {
        vdNet::Module& net = vdNet::current();
        net.mUsedSlots = -1;
        net.mMemberCount = 0;
        net.mHostIndex = 0;
        net.mMyIndex = -1;
        for (vdNetPeer& peer : net.mPeer)
            peer.mState = 0;
        // The chapter and its mission go first, then the test's network system, which lives in the main
        // object's heap.
        delete mpGame->mpChapter;
        mpGame->mpChapter = nullptr;
        sNetwork::spInstance = mpSavedNetwork;
        mpNetwork.reset();
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }

    /// Player `slot` of `team` joins: its slot active, its personal rule valid and its peer connected.
    void join(u32 slot, s32 team, bool entry = false) {
        cPlayer::activate(s32(slot));
        cPersonalRule rule = mpRules->getPersonalRule(slot);
        rule.teamKind = team;
        rule.isValid = 1;
        rule.isLeader = entry;
        mpRules->setPersonalRule(rule, slot);
        vdNet::current().mPeer[slot].mState = 1;
        ++vdNet::current().mMemberCount;
    }
    /// A character for player `slot` of `group` with `life`, through a player controller.
    StageCharacter* giveCharacter(u32 slot, u8 group, f32 life) {
        auto* character = new StageCharacter;
        character->mGroup = group;
        character->mLife = life;
        character->mLifeMax = 100.0f;
        sUnit::spInstance->addUnit(12, character);
        auto* controller = new uCtrlPlayer;
        controller->mpChar = character;
        sUnit::spInstance->addUnit(cPlayer::kCtrlLine, controller);
        cPlayer::getSlot(s32(slot))->mpCtrlPl = controller;
        return character;
    }
    /// Data posts owned by the players `owners` (-1 none), listed by the item manager.
    void addDataPosts(std::initializer_list<s32> owners) {
        for (const s32 owner : owners) {
            auto* post = new uOm7101;
            post->mNowOccupiesPlayer = owner;
            sUnit::spInstance->addUnit(13, post);
        }
        mpItems->rebuildDataPosts();
    }
    /// A mission of the chapter, constructed and in its playing phase.
    cMissionE0* playingMission() {
        auto* mission = new cMissionE0;
        mpChapter->mpMission = mission;
        mission->mRno = 1;
        return mission;
    }
    cInfoGame::NetWork& work() { return mpInfo->mGame.mNetWork; }

    std::unique_ptr<StageMain> mpMain;
    std::unique_ptr<OnlineNetwork> mpNetwork;
    sNetwork* mpSavedNetwork = nullptr;
    aVelderGame* mpGame = nullptr;
    cChapter0E* mpChapter = nullptr;
    sNetRuleMediator* mpRules = nullptr;
    sInfoManager* mpInfo = nullptr;
    sItemManager* mpItems = nullptr;
};
