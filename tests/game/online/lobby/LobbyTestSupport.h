#pragma once
// The lobby over the game's main object: a layout of the items it looks up, a definition whose sprite 0 is
// 40 x 40, its sounds recorded, the network system's lobby mode and the personal rules set by the test.
#include "FwLive.h"
#include "ScreenTestSupport.h"
#include "cSprAnm.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderNetwork.h"
#include "uIdNetLobby00.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

class ListeningLobby : public uIdNetLobby00 {
public:
    explicit ListeningLobby(bool retry = false) : uIdNetLobby00(retry, 0) {}
    void playSound(s32 number) override { mSounds.push_back(number); }
    std::vector<s32> mSounds;
};

constexpr u32 kKeyEnter = 0x0D, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28;

inline std::vector<ItemSpec> lobbyItems() {
    return {{"005_casorback_right", 0, 800, 300},
            {"006_casor_right", 0, 800, 300},
            {"007_casorbacl_left", 0, 400, 300},
            {"008_casor_left", 0, 400, 300},
            {"009_L_line0", 0, 100, 100},
            {"011_L_line1", 0, 100, 140},
            {"013_L_line2", 0, 100, 180},
            {"010_menuback0", 0, 100, 100},
            {"012_menuback1", 0, 100, 140},
            {"014_menuback2", 0, 100, 180},
            {"002_typeA_window_0", 0, 200, 200, 512, 256},
            {"003_typeA_window_1", 0, 200, 400, 512, 256},
            {"015_typeB_window_0", 0, 200, 200, 512, 256},
            {"016_typeB_window1", 0, 200, 400, 512, 256},
            {"020_listbar", 0, 112, 256},
            {"059_voicechaticon", 0, 80, 256},
            {"037_playericon_0", 0, 60, 116},
            {"038_playericon_1", 0, 60, 116},
            {"054_casorback_top", 0, 1000, 300},
            {"056_casorback_bottom", 0, 1000, 700},
            {"064_listplaybar02", 0, 644, 286, 256, 512},
            {"075_listplay03", 0, 112, 256},
            {"021_kakunin_window", 0, 400, 300, 512, 256},
            {"004_sentaku_bar", 0, 528, 96, 512, 64},
            {"023_circle0", 0, 592, 400},
            {"046_lobbymain_back0", 0, 96, 160},
            {"047_lobbymain_back1", 0, 96, 224},
            {"048_lobbymain_back2", 0, 96, 288},
            {"049_lobbymain_back3", 0, 96, 352},
            {"050_lobbymain_back4", 0, 96, 416},
            {"051_menu_rankmatch", 0, 112, 172},
            {"052_menu_playermatch", 0, 112, 236},
            {"053_menu_voiceeffects", 0, 112, 300},
            {"054_menu_selectchar", 0, 112, 364},
            {"055_menu_mainmenu", 0, 112, 428},
            {"050_userselect", 0, 112, 256},
            {"051_scrbar_back1", 0, 1000, 320},
            {"055_casor_top", 0, 1000, 300},
            {"058_scrbar", 0, 1000, 320, 256, 256},
            {"071_listplayright01", 0, 1100, 240},
            {"073_listplayleft01", 0, 700, 240}};
}

/// User 0 signed in online while it lives, in the service and in the network layer's record alike, so the
/// network thread's sign-in check reads what the record holds and the lobby's watchdog raises no error.
class SignedInOnline {
public:
    SignedInOnline() : mSavedConfig(fwLiveConfig()), mSavedSignin(vdNet::state().mSigninState) {
        FwLiveConfig& config = fwLiveConfig();
        config.mIsSet = true;
        config.mUser[0].mSignInState = kFwLiveOnline;
        vdNet::state().mSigninState = kFwLiveOnline;
    }
    ~SignedInOnline() {
        fwLiveConfig() = mSavedConfig;
        vdNet::state().mSigninState = mSavedSignin;
    }
    SignedInOnline(const SignedInOnline&) = delete;
    SignedInOnline& operator=(const SignedInOnline&) = delete;

private:
    FwLiveConfig mSavedConfig;
    u32 mSavedSignin;
};

struct LobbyFixture : ScreenSystems {
    /// The lobby in lobby mode `mode` (0x4, 0x8 or 0x10), this machine alone (so the host); `retry`: built
    /// for the rematch after a match.
    explicit LobbyFixture(u32 mode = uIdNetLobby00::ModeLive, bool retry = false) {
        mData.writeLayout("tool\\SprLayout\\online00", lobbyItems());
        // The backdrop's circle cursor, which the menus move.
        mData.writeLayout("tool\\SprLayout\\online01",
                          {{"003_circle0", 0, 0, 0}, {"004_circle1", 0, 0, 0}, {"005_circle_back", 0, 0, 0}});
        mData.writeDefinition("etc\\online\\online_00", cellDefinition({{0, 0, 40, 40}}));
        start({{67, 2}, {1153, 3}, {33, 2}, {34, 2}, {35, 2}, {63, 2}, {1638, 2}});
        beAlone();
        sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline | mode;
        rules().resetPersonalRules();
        rules().mSessionRule = cSessionRule();
        rules().mSessionRule.teamNum = 2;
        mpLobby = std::make_unique<ListeningLobby>(retry);
        EXPECT_TRUE(mpLobby->getSprAnm()->setDefinition("etc\\online\\online_00", &mTexture));
        mpLobby->move();  // the first frame
    }
    ~LobbyFixture() {
        sNetwork::spInstance->mNetFlags = 0;
        beAlone();
    }
    /// No session members and no network error: whatever a test before left (or the network thread
    /// recorded since), this machine is the host alone.
    void beAlone() {
        net().mMemberCount = 0;
        net().mMyIndex = -1;
        net().mHostIndex = 0;
        if (auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance))
            network->clearErrors();
    }

    ListeningLobby& lobby() { return *mpLobby; }
    sNetRuleMediator& rules() { return *sNetRuleMediator::spInstance; }
    vdNet::Module& net() { return vdNet::current(); }
    /// One frame with `keys` newly down.
    void frame(const std::vector<u32>& keys = {}) {
        press(keys);
        mpLobby->move();
        release();
    }
    /// Personal rules `slots` valid with their ids, on team `team`, of rank `rank`.
    void addPlayers(std::initializer_list<u32> slots, s32 team = 0, s32 rank = 0) {
        for (u32 slot : slots) {
            cPersonalRule rule = rules().getPersonalRule(slot);
            rule.isValid = 1;
            rule.teamKind = rule.teamKindTemp = team;
            rule.skarrowRank = rank;
            rules().setPersonalRule(rule, slot);
        }
    }
    /// A left click inside the item's sprite.
    void clickOn(const char* name) {
        s32 x = 0, y = 0;
        ASSERT_TRUE(mpLobby->getItemPos(mpLobby->findItem(ZeText(name)), x, y, true)) << name;
        press({}, x + 5, y + 5, sVelderPad::MouseLeft);
    }
    void addPlayerRange(u32 count, s32 team = 0) {
        for (u32 slot = 0; slot < count; ++slot)
            addPlayers({slot}, team);
    }

    SizedTexture mTexture{256, 256};
    std::unique_ptr<ListeningLobby> mpLobby;
};
