// The lobby's first frame and its rematch entry.
#include "cInfoGame.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uIdNetLobby00.h"
#include "uIdNetLobby02.h"
#include "vdNet.h"

namespace {

constexpr u32 kMessageHostGone = 0x800000;
constexpr f32 kMemberListWait = 90.0f;
constexpr u32 kMessageUnlockCharacter = 0x4000, kMessageUnlockPattern = 0x8000;
constexpr u32 kCharSelectLine = 27;

sNetwork* network() { return sNetwork::spInstance; }

// The saved character number is -1 until one is picked. Without the info manager the answer is
// also false, which sends the opening to the character select.
bool hasCharacter() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info && info->mGame.readSave<s32>(cInfoGame::kNetCharNoOffset) != -1;
}

sVelderStorage* storage() { return zeCast<sVelderStorage>(sStorage::spInstance); }

// Replaces the lobby bits of the network flags and keeps the others. The mode is ORed in unmasked,
// so it must lie inside NetFlagLobbyMask; without a network nothing happens.
void setLobbyMode(u32 mode) {
    if (sNetwork* net = network())
        net->mNetFlags = (net->mNetFlags & ~u32(sNetwork::NetFlagLobbyMask)) | mode;
}

void setTimeouts(bool link) {
    vdNet::setSearchTimeout(link ? 0.7f : 3.0f);
    vdNet::setQueryTimeout(link ? 0.8f : 1.0f);
}

}  // namespace

// Chooses the state the lobby starts in: a pending invitation goes before a rematch, and a rematch
// before the normal opening. The live mode, server mode and timeouts are set on both the invited
// and the normal path.
void uIdNetLobby00::onFirstFrame() {
    uSprLayout::onFirstFrame();
    // Every item starts hidden, so what appears later is what a state shows explicitly.
    for (u32 i = 0; i < getItemNum(); ++i)
        getItem(i)->mIsDisp = 0;
    for (const auto& [name, prio] : {std::pair<const char*, u32>{"021_kakunin_window", 6},
                                     {"023_circle0", 4},
                                     {"022_circle1", 4},
                                     {"023_circle2", 4},
                                     {"060_selecticon0", 5},
                                     {"061_selecticon1", 4}})
        if (uSprMap* item = findItem(ZeText(name)))
            item->mPrio = prio;
    showItem("000_backbar1", true);
    sNetwork* net = network();
    // Read before setLobbyMode rewrites the bits below: an invitation keeps server mode, while any
    // other mode, link included, becomes live.
    const bool server = isLobbyMode(ModeServer);
    if (net && net->mPendingInvitation) {
        enterState(StateInvitation);
        mIsInvitedProc = true;
        // An accepted invitation drops the rematch, so neither flag can bring the player back to
        // the old match.
        mIsRetry = mIsRetryMem = false;
        vdNet::setLiveMode(1);
        setLobbyMode(server ? ModeServer : ModeLive);
        vdNet::setServerMode(server ? 1 : 0);
        setTimeouts(false);
    } else {
        const bool link = isLobbyMode(ModeLink);
        vdNet::setLiveMode(link ? 0 : 1);
        vdNet::setServerMode(server ? 1 : 0);
        setTimeouts(link);
        if (mIsRetry) {
            // Used up here, so the rematch is entered once; mIsRetryMem is left as it is.
            mIsRetry = false;
            enterState(StateRematch);
        } else {
            enterState(StateOpening);
        }
    }
    showTitle(true);
    if (sVelderStorage* save = storage())
        save->requestSaveLoad(1);
}

u32 uIdNetLobby00::topMenuState() {
    return isLobbyMode(ModeLink)     ? StateTopMenuLink
           : isLobbyMode(ModeServer) ? StateTopMenuServer
                                     : StateTopMenu;
}

// Replaces the select unit. The pointer is set only after the unit list has taken the new unit; a
// refused one still belongs to this method and is deleted here.
void uIdNetLobby00::makeCharSelect() {
    killSubUnit(mpCharSelect);
    if (sUnit* units = sUnit::spInstance) {
        auto* select = new uIdNetLobby02();
        if (units->addUnit(kCharSelectLine, select))
            mpCharSelect = select;
        else
            delete select;
    }
}

u8 uIdNetLobby00::charSelectResult() const {
    // A select that could not be made counts as cancelled.
    return mpCharSelect ? static_cast<const uIdNetLobby02*>(mpCharSelect)->mResult
                        : u8(uIdNetLobby02::ResultCancelled);
}

// Runs the opening by sub-state. With a character and nothing unlocked the path is 0, 1, 3 and the
// top menu; with an unlock but no character it is 0, 1, 2, 3, 4, 5 and the character select.
void uIdNetLobby00::runOpening() {
    switch (getSubState()) {
    case 0: {
        const s32 unlocked = checkUnlocks();
        if (unlocked == 1 || unlocked == 2) {
            showConfirmWindow(true);
            mMessageA |= unlocked == 1 ? kMessageUnlockCharacter : kMessageUnlockPattern;
        }
        // Goes straight to the select, skipping the window and the fade. An unlock blocks this
        // shortcut, because its notice needs the window of sub-states 1 and 2 first.
        if (unlocked == 0 && !hasCharacter()) {
            setSubState(5);
            break;
        }
        showTitle(true);
        mWindowScale = 0.005f;
        setSubState(1);
        [[fallthrough]];
    }
    case 1:
        // The fade is not polled until the window reports that it is open, since the test stops at
        // the first false.
        if (!openWindow(0) || !waitFadeEnd())
            break;
        setSubState(mMessageA & (kMessageUnlockCharacter | kMessageUnlockPattern) ? 2 : 3);
        break;
    case 2:
        if (isDecideInput()) {
            playSound(SoundDecide);
            mMessageA &= ~(kMessageUnlockCharacter | kMessageUnlockPattern);
            showConfirmWindow(false);
            setSubState(3);
        }
        break;
    case 3:
        if (hasCharacter()) {
            enterState(topMenuState());
            break;
        }
        startFade(uFade::TypeOutIn, 12.0f);
        setSubState(4);
        break;
    case 4:
        // A fade that was never made counts as finished; otherwise the lobby would wait here for
        // good.
        if (!mpFade || mpFade->mIsChange)
            setSubState(5);
        break;
    case 5:
        showTitle(false);
        makeCharSelect();
        enterState(StateFirstCharSelect);
        break;
    default:
        break;
    }
}

// Follows the select unit through its mResult: decided goes on by a fade and the window to the top
// menu, cancelled leaves for the menu state. Both ways rebuild the save block.
void uIdNetLobby00::runFirstCharSelect() {
    switch (getSubState()) {
    case 0:
        if (!waitFadeEnd())
            break;
        // The select is made active only once the fade is over. If it could not be made, sub-state
        // 1 reads a cancel and the player still gets out.
        if (mpCharSelect)
            static_cast<uIdNetLobby02*>(mpCharSelect)->mResult = uIdNetLobby02::ResultActive;
        setSubState(1);
        break;
    case 1: {
        const u8 result = charSelectResult();
        if (result == uIdNetLobby02::ResultDecided) {
            mWindowScale = 0.005f;
            if (sVelderStorage* save = storage())
                save->buildSaveBlock();
            startFade(uFade::TypeOutIn, 12.0f);
            setSubState(2);
        } else if (result == uIdNetLobby02::ResultCancelled) {
            // Leaves online play through the main-menu row.
            const bool server = isLobbyMode(ModeServer);
            enterState(StateMenu);
            // Written after enterState, so the chosen row stands whatever entering the state sets.
            LobbyMenu = server ? 4 : 3;
            if (server)
                mServerMenuRow = 4;
            if (sVelderStorage* save = storage())
                save->buildSaveBlock();
        }
        break;
    }
    case 2:
        // Waits for the fade's change point; a missing or already ended fade also lets it through.
        // The select unit is removed only after that.
        if (mpFade && !mpFade->mIsChange && !mpFade->mIsEnd)
            break;
        showTitle(true);
        killSubUnit(mpCharSelect);
        setSubState(3);
        break;
    case 3:
        if (waitFadeEnd())
            setSubState(4);
        break;
    case 4:
        if (!openWindow(0))
            break;
        enterState(topMenuState());
        // The state is read back after entering, so these messages and the draw mode apply to the
        // plain top menu and not to its link and server variants.
        if (getLobbyState() == StateTopMenu) {
            mMessageA |= MessageDecide | MessageBack;
            mDrawMode = 1;
        }
        break;
    default:
        break;
    }
}

// Prepares the member list for another match with the same players. The host first renews the
// session rule; the list opens after the fade if player 0 is still valid, otherwise a notice waits
// for a key and leads back to the lobby.
void uIdNetLobby00::runRematchEntry() {
    sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    switch (getSubState()) {
    case 0: {
        mSelectMember = mSelectDispNo = 0;
        LobbyMenu = 1;
        // Index 0 is the host; a missing network also counts as host.
        const bool host = !network() || network()->getMyIndex() == 0;
        EachMenu = host ? 2 : 0;
        mIsRuleChanged = 1;
        if (host && mediator) {
            // Edited as a copy and stored in one call, so the mediator gets the finished rule
            // before sending is requested.
            cSessionRule rule = mediator->mSessionRule;
            rule.isRetry = 1;
            rule.isSecondBattle = 0;
            // Drops the stage and object set drawn for the last match. 0 and -1 are the values the
            // server list conversion also gives a random choice.
            if (rule.isRandomStage)
                rule.playStage = 0;
            if (rule.isRandomObjSetNo)
                rule.objSetNo = -1;
            rule.gameStartTimer = rule.groupMethod == 0 ? 20 : 10;
            mediator->setSessionRule(rule);
            mediator->requestSendSessionRule();
        }
        mWindowScale = 1.0f;
        openWindow(1);
        showListHeader(true);
        setSubState(1);
        mDrawMode = 8;
        break;
    }
    case 1:
        // Repeated on every pass while the fade runs, so joins and departures show before the list
        // opens.
        onMemberCountChange();
        buildMemberDisplay();
        if (!waitFadeEnd())
            break;
        setSubState(2);
        if (mediator && mediator->isValidPlayer(0)) {
            enterState(StateMemberList);
            mFTimer0 = kMemberListWait;
            break;
        }
        showConfirmWindow(true);
        mMessageA = (mMessageA | kMessageHostGone) & ~0x1C00u;
        mIsRetryMem = false;
        vdNet::reset();
        break;
    case 2:
        if (isAnyKeyInput()) {
            playSound(SoundCancel);
            enterState(StateBackToLobby);
        }
        break;
    default:
        break;
    }
}
