// The lobby's first frame and its rematch entry.
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uIdNetLobby00.h"
#include "vdNet.h"

namespace {

constexpr u32 kMessageHostGone = 0x800000;
constexpr f32 kMemberListWait = 90.0f;

sNetwork* network() { return sNetwork::spInstance; }

void setLobbyMode(u32 mode) {
    if (sNetwork* net = network())
        net->mNetFlags = (net->mNetFlags & ~u32(sNetwork::NetFlagLobbyMask)) | mode;
}

void setTimeouts(bool link) {
    vdNet::setSearchTimeout(link ? 0.7f : 3.0f);
    vdNet::setQueryTimeout(link ? 0.8f : 1.0f);
}

}  // namespace

void uIdNetLobby00::onFirstFrame() {
    uSprLayout::onFirstFrame();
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
    const bool server = isLobbyMode(ModeServer);
    if (net && net->mPendingInvitation) {
        enterState(StateInvitation);
        mIsInvitedProc = true;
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
            mIsRetry = false;
            enterState(StateRematch);
        } else {
            enterState(StateOpening);
        }
    }
    showTitle(true);
    if (sVelderStorage* storage = zeCast<sVelderStorage>(sStorage::spInstance))
        storage->requestSaveLoad(1);
}

void uIdNetLobby00::runRematchEntry() {
    sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    switch (getSubState()) {
    case 0: {
        mSelectMember = mSelectDispNo = 0;
        LobbyMenu = 1;
        const bool host = !network() || network()->getMyIndex() == 0;
        EachMenu = host ? 2 : 0;
        mIsRuleChanged = 1;
        if (host && mediator) {
            cSessionRule rule = mediator->mSessionRule;
            rule.isRetry = 1;
            rule.isSecondBattle = 0;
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
