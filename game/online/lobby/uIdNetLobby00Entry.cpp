// The lobby's first frame, its invitation join and its rematch entry.
#include "GameShared.h"
#include "OnlineShared.h"
#include "cInfoGame.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uIdNetLobby00.h"
#include "uIdNetLobby02.h"
#include "vdNet.h"

#include <algorithm>
#include <cstring>

namespace {

// Used by makeCharSelect as the unit line that the character select is added to.
constexpr u32 kCharSelectLine = 27;
// The first two are frame counts loaded into mFTimer0: the joining message stays up for at least
// 15 frames, and the host's rule may take up to 300. The third is the length passed to startFade
// when a join ends, whether it worked or not.
constexpr f32 kJoinMessageTime = 15.0f, kRuleWait = 300.0f, kLobbyEntryFadeLength = 30.0f;
// Exclusive upper bound for the host's stage number, so 0 to 22 are accepted.
constexpr s32 kStageLimit = 23;
constexpr u32 kPeerNum = 16;
constexpr char kLobbyEntryVersion[] = " 1.001";

sNetwork* lobbyEntryNetwork() { return sNetwork::spInstance; }

// A saved character number of -1 means none has been chosen yet. A missing info manager gives the
// same answer, which sends the player to the character select.
bool hasCharacter() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info && info->mGame.readSave<s32>(cInfoGame::kNetCharNoOffset) != -1;
}

// Swaps the lobby mode bits and leaves the other network flags as they are. The mode has to be one
// of the values inside NetFlagLobbyMask, because it is ORed in unmasked.
void setLobbyMode(u32 mode) {
    if (sNetwork* net = lobbyEntryNetwork())
        net->mNetFlags = (net->mNetFlags & ~u32(sNetwork::NetFlagLobbyMask)) | mode;
}

// Link play gets shorter search and query timeouts than the other modes. An invitation passes
// false even if the lobby was in link mode, since it continues in live or server mode.
void setTimeouts(bool link) {
    vdNet::setSearchTimeout(link ? 0.7f : 3.0f);
    vdNet::setQueryTimeout(link ? 0.8f : 1.0f);
}

// Must be balanced by hand: startInvitationJoin raises the flags, and both failInvitationJoin and
// the accepting end of checkInvitationRule clear them. A new exit from the join has to clear them
// too.
void setBusy(bool busy) {
    if (sVelderMain* main = sVelderMain::getInstance()) {
        if (busy)
            main->setSystemFlag(online::kBusyFlags);
        else
            main->clearSystemFlag(online::kBusyFlags);
    }
}

// Goes over all 16 peer indices, whether or not a member sits there, so nobody who arrives later
// is left with the old setting.
void setPeerVoices(bool on) {
    for (u32 peer = 0; peer < kPeerNum; ++peer) {
        vdNet::setVoiceEnabled(s32(peer), on ? 1 : 0);
        vdNet::setPeerVoiceLevel(s32(peer), 0, on ? 1.0f : 0.0f);
    }
}

}  // namespace

void uIdNetLobby00::onFirstFrame() {
    uSprLayout::onFirstFrame();
    // Every item starts hidden, and the states then show just what they need. This has to come
    // before showItem and showTitle below, or it would hide their items again.
    for (u32 i = 0; i < getItemNum(); ++i)
        getItem(i)->mIsDisp = 0;
    // Fixes the drawing priority of the window, circle and selection icons. A name that the layout
    // lacks is skipped.
    for (const auto& [name, prio] : {std::pair<const char*, u32>{"021_kakunin_window", 6},
                                     {"023_circle0", 4},
                                     {"022_circle1", 4},
                                     {"023_circle2", 4},
                                     {"060_selecticon0", 5},
                                     {"061_selecticon1", 4}})
        if (uSprMap* item = findItem(ZeText(name)))
            item->mPrio = prio;
    showItem("000_backbar1", true);
    // Read before setLobbyMode rewrites the mode bits. An invitation keeps server mode, while link
    // or live mode both become live.
    const bool server = isLobbyMode(ModeServer);
    if (hasInvitation()) {
        enterState(StateInvitation);
        mIsInvitedProc = true;
        // The invitation wins over a pending rematch, so both retry marks are dropped and cannot
        // start a rematch entry afterwards.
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
            // The retry mark is used up here, so a later first frame goes through the normal
            // opening unless it is set again.
            mIsRetry = false;
            enterState(StateRematch);
        } else {
            enterState(StateOpening);
        }
    }
    showTitle(true);
    if (sVelderStorage* save = online::storage())
        save->requestSaveLoad(1);
}

void uIdNetLobby00::resetNetwork() {
    if (sNetwork* net = lobbyEntryNetwork()) {
        // The reset clears the flag word; the running lobby keeps its mode.
        const u32 kept = net->mNetFlags & (sNetwork::NetFlagOnline | sNetwork::NetFlagLobbyMask);
        net->reset();
        // ORed in rather than assigned, so flags that the reset itself may set survive.
        net->mNetFlags |= kept;
    }
}

// An invitation can be recorded in two places, the base network object and the derived one. Either
// is enough, and without a network object there is none.
bool uIdNetLobby00::hasInvitation() {
    const sNetwork* net = lobbyEntryNetwork();
    if (!net)
        return false;
    const auto* velder = zeCast<sVelderNetwork>(net);
    return net->mPendingInvitation || (velder && velder->mIsInviteReq);
}

// Clears both marks that hasInvitation reads. If one were left, the next first frame of the lobby
// would start the same join again.
void uIdNetLobby00::clearInvitation() {
    sNetwork* net = lobbyEntryNetwork();
    if (!net)
        return;
    net->mPendingInvitation = 0;
    if (auto* velder = zeCast<sVelderNetwork>(net))
        velder->mIsInviteReq = velder->mNowInvite = false;
}

// Link is tested first, then server; whatever remains counts as live and gets the plain top menu.
u32 uIdNetLobby00::topMenuState() {
    return isLobbyMode(ModeLink)     ? StateTopMenuLink
           : isLobbyMode(ModeServer) ? StateTopMenuServer
                                     : StateTopMenu;
}

void uIdNetLobby00::makeCharSelect() {
    killSubUnit(mpCharSelect);
    if (sUnit* units = sUnit::spInstance) {
        auto* select = new uIdNetLobby02();
        // The unit list takes over the new select only when addUnit succeeds. On failure it is
        // still owned here and deleted, and mpCharSelect is not pointed at it.
        if (units->addUnit(kCharSelectLine, select))
            mpCharSelect = select;
        else
            delete select;
    }
}

// The cast is unchecked, so mpCharSelect must hold nothing but the uIdNetLobby02 that
// makeCharSelect stores there.
u8 uIdNetLobby00::charSelectResult() const {
    // A select that could not be made counts as cancelled.
    return mpCharSelect ? static_cast<const uIdNetLobby02*>(mpCharSelect)->mResult
                        : u8(uIdNetLobby02::ResultCancelled);
}

// The lobby's first state: a notice of a character or pattern the rank has newly unlocked, the menu window
// opening, then the top menu. A player without a character goes to the character select instead.
void uIdNetLobby00::runOpening() {
    // The usual path is 0, 1, 3 and then the top menu, with 2 in between when there is a notice.
    // Without a character it is 3, 4, 5, or straight from 0 to 5 when there is no notice either.
    switch (getSubState()) {
    case 0: {
        const s32 unlocked = checkUnlocks();
        if (unlocked == 1 || unlocked == 2) {
            showConfirmWindow(true);
            mMessageA |= unlocked == 1 ? MessageUnlockCharacter : MessageUnlockPattern;
        }
        // Skips the window and the fade. With a notice pending the player still sees it first, and
        // sub-state 3 repeats the character check afterwards.
        if (unlocked == 0 && !hasCharacter()) {
            setSubState(5);
            break;
        }
        showTitle(true);
        // The window starts almost closed, and sub-state 1 calls openWindow each frame until it
        // reports that it is open.
        mWindowScale = 0.005f;
        setSubState(1);
        [[fallthrough]];
    }
    case 1:
        // openWindow comes first in the condition, so it runs every frame, and the fade is asked
        // about only once the window is open.
        if (!openWindow(0) || !waitFadeEnd())
            break;
        // The message bits set in sub-state 0 double as the memory that a notice is waiting.
        // Sub-state 2 clears them on decide.
        setSubState(mMessageA & (MessageUnlockCharacter | MessageUnlockPattern) ? 2 : 3);
        break;
    case 2:
        if (isNoticeDecideInput()) {
            playSound(SoundDecide);
            mMessageA &= ~(MessageUnlockCharacter | MessageUnlockPattern);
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
        // Waits for the fade's change point so that the screens are swapped there. A missing fade
        // counts as passed, otherwise this state would never end.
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

// Runs the character select that runOpening made: it is activated, polled for its result, then
// removed at the change point of a second fade before the menu window opens.
void uIdNetLobby00::runFirstCharSelect() {
    switch (getSubState()) {
    case 0:
        if (!waitFadeEnd())
            break;
        // The select is switched to active only after the fade has ended, so it takes no decision
        // while the screen is still fading.
        if (mpCharSelect)
            static_cast<uIdNetLobby02*>(mpCharSelect)->mResult = uIdNetLobby02::ResultActive;
        setSubState(1);
        break;
    case 1: {
        // If the select could not be made, this reads as cancelled and the player leaves through
        // the menu instead of waiting forever.
        const u8 result = charSelectResult();
        if (result == uIdNetLobby02::ResultDecided) {
            mWindowScale = 0.005f;
            if (sVelderStorage* save = online::storage())
                save->buildSaveBlock();
            startFade(uFade::TypeOutIn, 12.0f);
            setSubState(2);
        } else if (result == uIdNetLobby02::ResultCancelled) {
            // Leaves online play through the main-menu row.
            const bool server = isLobbyMode(ModeServer);
            enterState(StateMenu);
            LobbyMenu = server ? 4 : 3;
            if (server)
                mServerMenuRow = 4;
            if (sVelderStorage* save = online::storage())
                save->buildSaveBlock();
        }
        break;
    }
    case 2:
        // Holds until the fade reaches its change point or its end. The title returns and the
        // select is removed only then, so the swap is not seen.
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
        // Only the plain top menu gets the decide and back prompts and draw mode 1 here; link and
        // server menus skip this.
        if (getLobbyState() == StateTopMenu) {
            mMessageA |= MessageDecide | MessageBack;
            mDrawMode = 1;
        }
        break;
    default:
        break;
    }
}

// Entry after a match for a rematch: the host marks the rule a retry (a random stage and set cleared, the
// start timer reset) and sends it. Everyone goes on to the member list, or, with the host gone, sees a notice
// and returns to the lobby.
void uIdNetLobby00::runRematchEntry() {
    sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    switch (getSubState()) {
    case 0: {
        mSelectMember = mSelectDispNo = 0;
        LobbyMenu = 1;
        // Member index 0 is the host. Without a network object the player is treated as the host
        // too.
        const bool host = !lobbyEntryNetwork() || lobbyEntryNetwork()->getMyIndex() == 0;
        EachMenu = host ? 2 : 0;
        mIsRuleChanged = 1;
        if (host && mediator) {
            cSessionRule rule = mediator->mSessionRule;
            rule.isRetry = 1;
            rule.isSecondBattle = 0;
            // A drawn stage or set from the last match is put back to its "random" value, 0 for
            // the stage and -1 for the set. Choices made by hand are kept.
            if (rule.isRandomStage)
                rule.playStage = 0;
            if (rule.isRandomObjSetNo)
                rule.objSetNo = -1;
            // Gives the same numbers as the rematch branch of completeRule, which starts from 10
            // and doubles it to 20 when groupMethod is 0.
            rule.gameStartTimer = rule.groupMethod == 0 ? 20 : 10;
            // Stored before the send is requested, because the request takes no rule and works
            // from what the mediator holds.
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
        // The member list is refreshed on every frame of the fade, so people leaving meanwhile are
        // already gone when it ends.
        onMemberCountChange();
        buildMemberDisplay();
        if (!waitFadeEnd())
            break;
        setSubState(2);
        // Slot 0 is the host's. If it is no longer valid there is nobody to run the rematch, so
        // the notice is shown and the network reset.
        if (mediator && mediator->isValidPlayer(0)) {
            enterState(StateMemberList);
            mFTimer0 = online::kMemberListWait;
            break;
        }
        showConfirmWindow(true);
        mMessageA =
            (mMessageA | MessageHostGone) & ~u32(MessageStartAsked | MessageHostLeave | MessageClientLeave);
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

// Joining from an accepted invitation: the join, the entry, the content list, then up to `kRuleWait` frames
// for the host's rule before the member list. Sub-states 10 and 11 show a refused join until decide and go to
// the top menu.
void uIdNetLobby00::runInvitationJoin() {
    switch (getSubState()) {
    case 0:
        startInvitationJoin();
        break;
    case 1:
        awaitInvitationJoin();
        break;
    case 2:
        enterInvitedSession();
        break;
    case 3:
        // Polled until the content list is complete. The wait for the host's rule is armed only
        // then, so a slow read does not eat into its 300 frames.
        if (readContentList()) {
            mIsDLDataCheckFinished = true;
            mFTimer0 = kRuleWait;
            setSubState(4);
        }
        break;
    case 4:
        checkInvitationRule();
        break;
    case 5:
        onMemberCountChange();
        buildMemberDisplay();
        mIsInvitedProc = false;
        if (!waitFadeEnd())
            break;
        enterState(StateMemberList);
        mFTimer0 = online::kMemberListWait;
        break;
    case 10:
        mIsInvitedProc = false;
        if (waitFadeEnd())
            setSubState(11);
        break;
    case 11:
        if (!isNoticeDecideInput())
            break;
        // The network is reset only after the player has confirmed, and before the top menu is
        // entered.
        vdNet::reset();
        showConfirmWindow(false);
        mMessageA &= ~(MessageFull | MessageClosed | MessageJoinFailed | MessageBadStage | 0x80u);
        mMessageB &= ~(MessageOtherVersion | MessageMember);
        playSound(SoundCancel);
        LobbyMenu = 0;
        enterState(isLobbyMode(ModeServer) ? StateTopMenuServer : StateTopMenu);
        EachMenu = MissionMenu = 0;
        break;
    default:
        break;
    }
}

// Brings the network, user and rule back to a clean start and then opens the joining message. The
// network is idled and reset first, so nothing of an earlier session is carried into the join.
void uIdNetLobby00::startInvitationJoin() {
    sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    vdNet::enterIdle();
    resetNetwork();
    refreshUser();
    setDefaultSessionRule();
    if (mediator)
        mediator->resetPersonalRules();
    // A fade still running is removed now; a fresh one is started when the join succeeds or fails.
    if (mpFade)
        mpFade->kill();
    mpFade = nullptr;
    setBusy(true);
    mSelectMember = mSelectDispNo = 0;
    LobbyMenu = 1;
    EachMenu = MissionMenu = 0;
    setSearchContexts();
    if (mediator) {
        // An empty rule: none has come from the host yet.
        cSessionRule rule = mediator->mSessionRule;
        // Written after setDefaultSessionRule, so the defaults cannot overwrite the mark.
        // checkInvitationRule keeps waiting for as long as teamNum is 0.
        rule.teamNum = 0;
        mediator->setSessionRule(rule);
    }
    showConfirmWindow(true);
    showBusyCircles(true);
    mMessageB |= MessageJoining;
    setSessionMode();
    mFTimer0 = kJoinMessageTime;
    setSubState(1);
}

// Called every frame. An answer of 0 means still joining, 1 means joined, and anything else is a
// failure whose error code picks the message.
void uIdNetLobby00::awaitInvitationJoin() {
    countDownTimer0();
    const s32 answer = vdNet::joinSession(nullptr, 1);
    if (answer == 0)
        return;
    if (answer == 1) {
        setSubState(2);
        return;
    }
    showBusyCircles(false);
    mMessageB &= ~MessageJoining;
    showConfirmWindow(true);
    const s32 error = vdNet::getErrorCode();
    if (error == vdNet::ErrorMember)
        mMessageB |= MessageMember;
    else
        mMessageA |= error == vdNet::ErrorFull     ? MessageFull
                     : error == vdNet::ErrorClosed ? MessageClosed
                                                   : MessageJoinFailed;
    // No vdNet::leave here, unlike refuseInvitationJoin: the join itself failed, so no session was
    // entered.
    failInvitationJoin();
}

void uIdNetLobby00::enterInvitedSession() {
    sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    // Waits out what is left of the joining message. If the join took 6 frames, 9 of the 15
    // remain; a join of 15 frames or more goes straight on. The second test lets the frame that
    // reaches zero continue at once.
    if (mFTimer0 > 0.0f) {
        countDownTimer0();
        if (mFTimer0 > 0.0f)
            return;
    }
    for (memberDisplayEntry& entry : mMemberDisp)
        entry = memberDisplayEntry();
    mMemberDispNum = mMemberDispNumOld = 0;
    cPersonalRule own = myPersonalRule();
    // The player's entry first goes out marked as not valid, with just the country filled in.
    // initMyPersonalRule follows once the host's rule has been accepted.
    own.isValid = 0;
    if (const sInfoManager* info = sInfoManager::spInstance)
        own.countryFlagNo = u8(info->getCountryIndex());
    storeMyPersonalRule(own);
    if (mediator)
        mediator->requestSendMyPersonalRule();
    setPeerVoices(false);
    // The join has succeeded, so the invitation is spent and must not be found again by
    // hasInvitation.
    clearInvitation();
    showConfirmWindow(false);
    showBusyCircles(false);
    mMessageB &= ~MessageJoining;
    setSubState(3);
}

// A team count of 0 means the host's rule has not come yet. The rule's host mode picks the lobby mode;
// another version or an unknown stage is refused, and an invite without an own private slot joins as a public
// member.
void uIdNetLobby00::checkInvitationRule() {
    sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    countDownTimer0();
    // The timeout is tested before the rule, so a rule that arrives on the very last frame is
    // still refused.
    if (mFTimer0 <= 0.0f) {
        setPeerVoices(true);
        MissionMenu = 0;
        refuseInvitationJoin(MessageJoinFailed, 0);
        return;
    }
    const cSessionRule rule = mediator ? mediator->mSessionRule : cSessionRule();
    if (rule.teamNum == 0)
        return;
    const bool server = rule.hostModeFlag == 1;
    // The mode is set before any of the checks below can refuse the join, because sub-state 11
    // uses it to choose between the server and the plain top menu.
    setLobbyMode(server ? ModeServer : ModeLive);
    vdNet::setServerMode(server ? 1 : 0);
    // Seven bytes are compared, the six characters and the terminating zero, so a longer text that
    // merely starts the same does not match.
    if (std::memcmp(rule.versionText, kLobbyEntryVersion, sizeof(kLobbyEntryVersion)) != 0) {
        refuseInvitationJoin(0, MessageOtherVersion);
        return;
    }
    // The unsigned cast also catches negative stages: -1 becomes a huge number and fails the same
    // test.
    if (u32(rule.playStage) >= u32(kStageLimit)) {
        refuseInvitationJoin(MessageBadStage, 0);
        return;
    }
    sVelderStorage* save = online::storage();
    bool invited = save && save->mInviteFlag;
    if (invited) {
        // The counts start at zero, so if nothing is filled in, the player counts as having no
        // private slot.
        u32 openPublic = 0, openPrivate = 0, ownPrivate = 0;
        vdNet::getOpenSlots(openPublic, openPrivate, ownPrivate);
        if (ownPrivate == 0) {
            invited = save->mInviteFlag = false;
            clearInvitation();
        }
    }
    // Has to follow the slot check, which may have turned the invited player into a public one.
    initMyPersonalRule(invited);
    mWindowScale = 1.0f;
    openWindow(1);
    showListHeader(true);
    mDrawMode = 8;
    onMemberCountChange();
    buildMemberDisplay();
    startFade(uFade::TypeIn, kLobbyEntryFadeLength);
    setBusy(false);
    setSubState(5);
}

// The common end of every failed join. The caller sets its message bits first; this ends the busy
// state, drops the invitation so it is not tried again, and leaves sub-states 10 and 11 to wait
// for the player.
void uIdNetLobby00::failInvitationJoin() {
    startFade(uFade::TypeIn, kLobbyEntryFadeLength);
    setBusy(false);
    mWindowScale = 1.0f;
    openWindow(0);
    showTitle(true);
    clearInvitation();
    setSubState(10);
}

// For refusals after the session was joined, so it leaves the session first. Each caller passes
// one message bit, in the word it belongs to, and 0 for the other.
void uIdNetLobby00::refuseInvitationJoin(u32 messageA, u32 messageB) {
    vdNet::leave();
    showConfirmWindow(true);
    mMessageA |= messageA;
    mMessageB |= messageB;
    failInvitationJoin();
}
