// The waiting room (S 6), the team countdown before a match (S 7) and the way back to the top menu (S 8).
#include "GameShared.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uFade.h"
#include "uIdNetLobby00.h"
#include "uIdNetLobby01.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Runs the lobby's per-frame states from the waiting room to the match or back to the top menu,
// each advancing through numbered sub-states. `waitingRoom` watches the network first, then
// synchronises members and rules and lets `waitingRoomStep` handle input; `startCountdown` runs
// the team screen and `returnToLobby` unwinds the session and windows. The states share the
// sub-state number, the frame timers and the two message words, so a state change is paired with a
// reset of the sub-state to 0. The host decides when to start and owns the countdown, while
// clients follow the session rule they receive.
constexpr s32 kNetPlaying = 6, kLobbyWaitingNetClosed = 8, kErrorHostLeft = 16;
constexpr u32 kSystemMatchStarting = 0x40000;
constexpr f32 kResendWait = 90.0f, kRepublishWait = 1800.0f, kStartWait = 150.0f, kRuleSendWait = 5.0f;
// In counts of 30 frames these are 20 and 10.
constexpr f32 kCountdownLong = 600.0f, kCountdownShort = 300.0f, kFramesPerCount = 30.0f;
// Slightly above 1/30, so whole multiples survive truncation: 90 frames give 3, not 2.
constexpr f32 kCountPerFrame = 0.033333335f;
constexpr u8 kFadeType = 2;
constexpr f32 kLobbyWaitingFadeLength = 12.0f;
constexpr u32 kSessionDataSize = 112;
constexpr f32 kLobbyWaitingYesX = 560.0f, kLobbyWaitingNoX = 720.0f, kLobbyWaitingAnswerY = 412.0f,
              kAnswerCell = 24.0f, kAnswerMarginX = 6.0f, kAnswerMarginY = 3.0f;
constexpr s32 kAnswerYes = 751, kAnswerNo = 752;

// The range is checked before the cast, so an index of -1 for no host or peer is simply not valid.
bool isPersonalRuleValid(s32 index) {
    return index >= 0 && index < s32(sNetRuleMediator::kPlayerNum) && online::rules() &&
           online::rules()->getPersonalRule(u32(index)).isValid != 0;
}

}  // namespace

// Both flags are cleared first, so an answer hovered last frame does not linger once the mouse
// moves off or goes inactive. With a text 60 wide, the Yes box starts at x 560 - 30 - 6 = 524 and
// y 409 and measures 72 by 30. Callers run this before testing the answers, which read the flags.
void uIdNetLobby00::hoverYesNo() {
    mHintFlag[HintYes] = mHintFlag[HintNo] = 0;
    const sVelderPad* p = pad();
    sMessage* m = sMessage::spInstance;
    if (!p || !m || !p->isMouseActive())
        return;
    // An answer's box is its text's width centred on x and one cell high, 6 wider and 3 taller on each side;
    // the box under the mouse becomes the cursor.
    const auto under = [&](f32 x, s32 message) {
        sMessage::Box box;
        m->getMessageLengthOffset(0, message, box, {x, kLobbyWaitingAnswerY, kAnswerCell, kAnswerCell},
                                  menu::kCentred);
        const f32 rect[4] = {x - box.w * 0.5f - kAnswerMarginX, kLobbyWaitingAnswerY - kAnswerMarginY,
                             box.w + 2.0f * kAnswerMarginX, kAnswerCell + 2.0f * kAnswerMarginY};
        if (!p->isMouseInRect(rect[0], rect[1], rect[2], rect[3]))
            return false;
        // Kept as x, y, width, height, the same order the mouse test takes.
        std::copy(std::begin(rect), std::end(rect), mHoverRect);
        return true;
    };
    if (under(kLobbyWaitingYesX, kAnswerYes))
        mHintFlag[HintYes] = 1;
    else if (under(kLobbyWaitingNoX, kAnswerNo))
        mHintFlag[HintNo] = 1;
    else
        return;
    mIsHover = 1;
    mHoverTimer = 5;
}

// Moves and shows the three parts together so that they stay one cursor. Without a `uIdNetLobby01`
// backdrop nothing happens, and a part that is not found is skipped.
void uIdNetLobby00::setCircleCursor(s32 x, s32 y, bool shown) {
    auto* backdrop = zeCast<uIdNetLobby01>(mpBackdrop);
    if (!backdrop)
        return;
    for (const char* name : {"003_circle0", "004_circle1", "005_circle_back"}) {
        if (uSprMap* item = backdrop->findItem(ZeText(name))) {
            item->mPosHDTV = {x, y};
            item->mIsDisp = shown ? 1 : 0;
        }
    }
}

void uIdNetLobby00::hideVoiceIcons() {
    for (uSprMap& icon : mVoiceIcon)
        icon.mIsDisp = 0;
}

// Besides being hidden, the bar gets its base scale and zero position back, so no stretch from an
// earlier list carries over to its next use.
void uIdNetLobby00::hideCursors() {
    if (uSprMap* bar = findItem(ZeText("004_sentaku_bar"))) {
        bar->mIsDisp = 0;
        bar->mPosHDTV = {0, 0};
        bar->mScaleHDTV = bar->mBaseScaleHDTV;
    }
    placeSideArrows(0, false, 0);
    setCircleCursor(0, 0, false);
}

// Each frame in the waiting room. The host of a rematch edits the kept rule here. Once the network plays, the
// host deals the teams and sends every rule, and the lobby goes on to the team screen (team rules) or the
// match. Until then the members, voice marks and rules are kept in step.
void uIdNetLobby00::waitingRoom() {
    sNetRuleMediator* mediator = online::rules();
    const bool host = online::isHost();
    // Read once before the rule is edited, so a sub-state changed by `editRule` does not also
    // trigger `completeRule` in the same frame. In sub-state 3 the rule is completed here before
    // `waitingRoomStep` requests sending it.
    const u32 sub = getSubState();
    if (host && mIsRetryMem) {
        if (sVelderPad* p = pad())
            p->mStopPcConv |= sVelderPad::StopPcMenuNumPad;
        if (sub == 0)
            editRule(true);
        else if (sub == 3)
            completeRule(true);
    }
    mFTimerNameScr += frameStep();
    // Tested ahead of everything that needs a live session. While the condition lasts,
    // `loseSession` runs each frame in place of the rest of the room.
    if (vdNet::getState() == kLobbyWaitingNetClosed || vdNet::getErrorCode() == kErrorHostLeft) {
        loseSession();
        return;
    }
    if (vdNet::getState() == kNetPlaying) {
        mIsHover = 0;
        // Alone when the match starts, the room fails the start in sub-state 6.
        if (mTermsCnt != 1) {
            showConfirmWindow(false);
            showListWindow(false, mSelectMember, mMemberDispNum, mSelectDispNo);
            hideVoiceIcons();
            mMessageA &= ~(MessageStartAsked | MessageHostLeave | MessageClientLeave);
            if (mediator)
                mediator->updateXuids();
            setCircleCursor(0, 0, false);
            if (sVelderMain* main = sVelderMain::getInstance())
                main->setSystemFlag(kSystemMatchStarting);
            const bool team = mediator && isTeamRule(mediator->mSessionRule.gameRule);
            // The order matters: leaders are picked from dealt teams, and the rules are requested
            // after that so that they can carry the result. Clients skip this block and receive
            // the host's rules.
            if (host && mediator) {
                if (team)
                    assignTeams();
                // The leader rule's match needs one leader a team from the dealt teams.
                if (mediator->mSessionRule.gameRule == kRuleLeaderMech)
                    chooseTeamLeaders();
                mediator->requestSendAllPersonalRules();
                countTeamMembers();
                mediator->requestSendSessionRule();
            }
            // Host and clients make the same choice from their own copy of the session rule.
            // Without a mediator `team` is false and the lobby goes straight on to the match.
            setLobbyState(team ? StateMatchStart : StatePreMatch);
            setSubState(0);
            return;
        }
        // Sub-state 7 is left alone because the failure message is already up; going back to 6
        // would fail the start again and again.
        if (getSubState() != 7)
            setSubState(6);
    }
    onMemberCountChange();
    buildMemberDisplay();
    onHeadsetChange();
    updateTalkingMarks(true);
    // The rules are sent again every `kResendWait` frames; a server host's rule counts as changed every
    // `kRepublishWait`.
    mFTimer0 -= frameStep();
    // The timer restarts even when nobody else is present, so after a second member joins the next
    // sending can be up to 90 frames away. Clients send just their personal rule; the host sends
    // both kinds.
    if (mFTimer0 <= 0.0f) {
        mFTimer0 = kResendWait;
        if (vdNet::getMemberCount() >= 2 && mediator) {
            if (host)
                mediator->requestSendSessionRule();
            mediator->requestSendMyPersonalRule();
        }
    }
    if (host && isLobbyMode(ModeServer)) {
        mRepublishTimer -= frameStep();
        if (mRepublishTimer <= 0.0f) {
            mRepublishTimer = kRepublishWait;
            mIsRuleChanged = 1;
        }
    }
    // Publishing is limited to the host of a rematch, but the flag is cleared in any case.
    // Restarting the timer here measures the next periodic refresh from the latest change.
    if (mIsRuleChanged) {
        if (host && mIsRetryMem && mediator)
            republishRule();
        if (host)
            mRepublishTimer = kRepublishWait;
        mIsRuleChanged = 0;
    }
    waitingRoomStep();
    // Slots without a valid personal rule keep the voice setting they had.
    for (s32 index = 0; index < s32(sNetRuleMediator::kPlayerNum) && mediator; ++index) {
        const cPersonalRule rule = mediator->getPersonalRule(u32(index));
        if (rule.isValid)
            vdNet::setPeerVoiceLevel(index, 2, f32(rule.voiceEffectType));
    }
}

// The mediator has to exist; the caller checks it. Working on a copy keeps the country and the
// converted bytes out of the rule in use.
void uIdNetLobby00::republishRule() {
    cSessionRule rule = online::rules()->mSessionRule;
    // Private slots apply to player matches outside link mode; anything else publishes 0, whatever
    // the rule holds.
    vdNet::setPrivateSlots(LobbyMenu == 1 && !isLobbyMode(ModeLink) ? rule.privateSlot : 0);
    const sInfoManager* info = sInfoManager::spInstance;
    rule.hostCountry = u8(info ? info->getCountryIndex() : sInfoManager::kNoCountry);
    publishSessionProperties(rule);
    // The conversion rewrites the copy in place, so it has to follow `publishSessionProperties`,
    // which needs the fields in their normal form.
    convertRecord(reinterpret_cast<u8*>(&rule), cSessionRule::kLayout, sizeof(rule));
    vdNet::setSessionData(0, 0, &rule, kSessionDataSize);
}

// Undoes what opening the start question did: the session lock, the message bit and the window.
// Without the unlock the room would stay locked after a refusal.
void uIdNetLobby00::cancelStart() {
    setSubState(0);
    vdNet::unlockSession();
    mMessageA &= ~MessageStartAsked;
    showConfirmWindow(false);
    playSound(SoundCancel);
}

// Shows the failure first and then ends the session, so no unlock is needed. If the next frames
// find the network closed, `loseSession` sees the failure bit and keeps this message.
void uIdNetLobby00::failStart() {
    showConfirmWindow(true);
    mMessageA =
        (mMessageA | MessageStartFailed) & ~(MessageStartAsked | MessageHostLeave | MessageClientLeave);
    setSubState(7);
    vdNet::leave();
    vdNet::clearSession();
}

// Sub-state 0 is the member list, 1 the start question, 2 the leave question, 3 to 5 the host's
// start, 6 the wait for the network to play and 7 the failure message. The way out of 6 on success
// is in `waitingRoom`, which sees the network playing.
void uIdNetLobby00::waitingRoomStep() {
    sNetRuleMediator* mediator = online::rules();
    // The answers of the question window, once the hover test has run.
    const auto onNo = [&] { return mIsLeftClick && mHintFlag[HintNo]; };
    const auto cancel = [&] { return isCancelInput() || onNo(); };
    // A click on No is taken out of the decide test, which runs first; a click that also counts as
    // a decide input would otherwise confirm the question.
    const auto decide = [&] { return isNoticeDecideInput() && !onNo(); };
    switch (getSubState()) {
    case 0:
        mIsArrowClicked = false;
        // A click on a member row only selects it.
        if (isDecideButtonInput()) {
            // For a client or a host alone, the decide button does nothing. The session is locked
            // as soon as the question opens, not when it is answered.
            if (isHostWithPlayers()) {
                mMessageA |= MessageStartAsked;
                setSubState(1);
                vdNet::lockSession();
                playSound(SoundDecide);
                showConfirmWindow(true);
                mIsSelectYes = false;
            }
        } else if (isCancelInput()) {
            // Index 0 is the host; without a network object the host's question is shown.
            const bool client = sNetwork::spInstance && sNetwork::spInstance->getMyIndex() != 0;
            mMessageA |= client ? MessageClientLeave : MessageHostLeave;
            playSound(SoundDecide);
            showConfirmWindow(true);
            setSubState(2);
            mIsSelectYes = false;
        } else if ((menu::padTrigger() & menu::kPadX) || (mIsLeftClick && mHintFlag[HintInvite]) ||
                   menu::keyTriggered(menu::kKeyX)) {
            openInviteScreen();
        } else if ((menu::padTrigger() & menu::kPadY) || (mIsLeftClick && mHintFlag[HintReview]) ||
                   menu::keyTriggered(menu::kKeyY)) {
            if (isLobbyMode(ModeLive | ModeServer))
                showPlayerCard(mSelectMember);
        } else {
            mSelectMember = memberListCursor(mSelectMember, mMemberDispNum - 1, 0);
            updateTalkingMarks(true);
        }
        // Tested again because the input above may have opened a question in this frame, and the
        // list is then not shown.
        if (getSubState() == 0)
            showListWindow(true, mSelectMember, mMemberDispNum, mSelectDispNo);
        break;
    case 1:
        hoverYesNo();
        if (decide()) {
            playSound(SoundDecide);
            vdNet::lockSession();
            setSubState(3);
            setStep(0);
            mFTimer1 = kStartWait;
            for (s32 peer = 0; peer < s32(kMemberNum); ++peer) {
                if (vdNet::getPeerReadyValue(peer) != 0)
                    vdNet::kickPeer(peer);
            }
        } else if (cancel()) {
            // This sets sub-state 0, which keeps the check below from cancelling a second time.
            cancelStart();
        }
        // A start confirmed as the condition fails is taken back too.
        if (getSubState() != 0 && !isHostWithPlayers())
            cancelStart();
        break;
    case 2:
        hoverYesNo();
        if (decide()) {
            playSound(SoundDecide);
            // The session is not left here: `returnToLobby` does that and also clears the message
            // bits and closes the question window.
            hideCursors();
            setStep(0);
            setLobbyState(StateBackToLobby);
            mIsRetry = false;
            setSubState(0);
        } else if (cancel()) {
            mMessageA &= ~(MessageHostLeave | MessageClientLeave);
            showConfirmWindow(false);
            playSound(SoundCancel);
            mIsRetry = false;
            setSubState(0);
        }
        break;
    // The host's start: the rule goes out and, after `kRuleSendWait`, every member has `kStartWait` frames to
    // be ready.
    case 3:
        if (online::isHost() && mediator)
            mediator->requestSendSessionRule();
        setSubState(4);
        // One timer serves two waits in turn: 5 frames for the rule to go out, then 150 for the
        // members to become ready.
        mFTimer1 = kRuleSendWait;
        break;
    case 4:
        mFTimer1 -= frameStep();
        if (mFTimer1 <= 0.0f) {
            mFTimer1 = kStartWait;
            setSubState(5);
        }
        break;
    case 5:
        // Readiness is tested before the timer, so members who are ready on the last frame still
        // start the match.
        if (isAllReady()) {
            vdNet::startMatch();
            mMessageA &= ~MessageStartAsked;
            showConfirmWindow(false);
            hideVoiceIcons();
            setSubState(6);
            break;
        }
        mFTimer1 -= frameStep();
        if (mFTimer1 <= 0.0f || mTermsCnt == 1)
            failStart();
        break;
    case 6:
        // Covers members leaving after the start was sent, and a match that begins with one player
        // left.
        if (mTermsCnt == 1)
            failStart();
        break;
    // The failed start's message until a key.
    case 7:
        if (isAnyKeyInput()) {
            playSound(SoundCancel);
            if (EachMenu == 2 || mIsRetry)
                mIsRetryMem = mIsRetry = false;
            setLobbyState(StateBackToLobby);
            setSubState(0);
        }
        break;
    default:
        break;
    }
}

// Runs once a frame until a key is pressed, so everything before the key test has to bear
// repeating; the bits are set and cleared, not toggled.
void uIdNetLobby00::loseSession() {
    mIsRetry = mIsRetryMem = false;
    showConfirmWindow(true);
    hideCursors();
    // A failed start already shows its message, so no other reason is looked for.
    if (!(mMessageA & MessageStartFailed)) {
        // Sign-in counts just for the live and server modes; in others a signed-out user is no
        // reason. A user signed out, a link down or a host whose personal rule is still valid
        // gives the failed message, and the rest gives the lost one.
        const bool signedOut =
            isLobbyMode(ModeLive | ModeServer) && vdNet::getSigninState(online::userIndex()) == 0;
        if (signedOut || !vdNet::isLinkUp() || isPersonalRuleValid(vdNet::getHostIndex()))
            mMessageA |= MessageStartFailed;
        else
            mMessageB |= MessageSessionLost;
    }
    mMessageA &= ~(MessageStartAsked | MessageHostLeave | MessageClientLeave);
    if (isAnyKeyInput()) {
        playSound(SoundCancel);
        vdNet::reset();
        setLobbyState(StateBackToLobby);
        setSubState(0);
    }
}

// The team screen before a match: a fade into it, then the count of `gameStartTimer` runs down. The host runs
// the clock, takes the team requests and sends each new count; the clients show the count the host sends.
// At zero the match starts.
void uIdNetLobby00::startCountdown() {
    sNetRuleMediator* mediator = online::rules();
    // A copy taken at the start of the frame, so `count` stays the same throughout even if team
    // requests or a new count change the mediator's rule.
    const cSessionRule rule = mediator ? mediator->mSessionRule : cSessionRule();
    const bool host = online::isHost();
    switch (getSubState()) {
    case 0:
        // Just the host sets its clock here; clients derive theirs from the received count in
        // sub-state 4.
        if (host)
            mFTimer0 = rule.groupMethod == 0 ? kCountdownLong : kCountdownShort;
        mFTimer1 = 0.0f;
        mFTimerNameScr = 0.0f;
        startFade(kFadeType, kLobbyWaitingFadeLength);
        setSubState(1);
        break;
    case 1:
        // The lists give way to the team screen once the fade reports its change or its end, or at
        // once if there is no fade.
        if (!mpFade || mpFade->mIsChange || mpFade->mIsEnd) {
            showListWindow(false, mSelectMember, mMemberDispNum, mSelectDispNo);
            hideVoiceIcons();
            enterTeamScreen();
            setSubState(2);
        }
        break;
    case 2:
        if (host && mediator)
            mediator->requestSendAllPersonalRules();
        setSubState(3);
        [[fallthrough]];
    case 3:
        if (!mpFade) {
            setSubState(4);
        } else if (mpFade->mIsEnd) {
            // The pointer is cleared with the kill so that later frames do not touch the ended
            // fade.
            mpFade->kill();
            mpFade = nullptr;
            setSubState(4);
        }
        break;
    case 4: {
        buildTeamIcons();
        const s32 count = rule.gameStartTimer;
        // Host and clients both leave on the shared count, not on their own timers.
        if (count <= 0) {
            setLobbyState(StatePreMatch);
            setSubState(0);
            return;
        }
        mTermsCnt = s32(vdNet::getMemberCount());
        countTeamMembers();
        // In the last count the player can no longer change team.
        if (count > 1)
            selectMyTeam();
        mFTimerNameScr += frameStep();
        if (!host) {
            // Rebuilt from the count rather than run down locally: a count of 7 gives 210 frames.
            mFTimer0 = f32(count) * kFramesPerCount;
            break;
        }
        applyTeamRequests();
        mFTimer0 -= frameStep();
        // A skip takes half a second off while more than three counts remain.
        if (count > 3 && isSkipInput()) {
            const sVelderMain* main = sVelderMain::getInstance();
            // At 60 frames a second this takes 30 frames, one whole count.
            mFTimer0 -= (main ? main->getFps() : 60.0f) * 0.5f;
        }
        // Truncated, so 119 frames show 3 and the count reaches 0 as soon as fewer than 30 frames
        // remain.
        const s32 next = s32(mFTimer0 * kCountPerFrame);
        if (next != count && mediator) {
            // Copied afresh instead of reusing `rule`, since `applyTeamRequests` has run in
            // between and its changes would be overwritten.
            cSessionRule written = mediator->mSessionRule;
            written.gameStartTimer = s8(next);
            mediator->setSessionRule(written);
            if (vdNet::getMemberCount() >= 2)
                mediator->requestSendSessionRule();
        }
        break;
    }
    default:
        break;
    }
}

// A left click skips when it falls outside the area 776 wide and 510 high at (424, 96), so clicks
// within it remain free for other use. Without a pad object even the escape key gives no skip.
bool uIdNetLobby00::isSkipInput() const {
    const sVelderPad* p = pad();
    if (!p)
        return false;
    const bool outside =
        p->isActionOn(menu::kActionLeftClick) && !p->isMouseInRect(424.0f, 96.0f, 776.0f, 510.0f);
    return (menu::padTrigger() & menu::kPadStart) || outside || menu::keyTriggered(menu::kKeyEscape);
}

// From the waiting room back to the lobby mode's top menu: the session is left, the globe turns back, the
// list window closes and the menu window opens, after a notice of the characters or patterns the rank opened.
void uIdNetLobby00::returnToLobby() {
    switch (getSubState()) {
    case 0:
        setSubState(1);
        break;
    case 1:
        // The bits of both ways in, a confirmed leave and a failed or lost session, are cleared
        // together, so no old message survives into the menu.
        mMessageA &= ~(MessageHostLeave | MessageClientLeave | MessageStartFailed | MessageHostGone);
        mMessageB &= ~(0x80u | MessageSessionLost);
        showConfirmWindow(false);
        showListWindow(false, mSelectMember, mMemberDispNum, mSelectDispNo);
        hideVoiceIcons();
        showListHeader(false);
        mDrawMode = 0;
        // Also reached after `failStart` or `loseSession` has already ended the session, so these
        // calls may be repeats.
        vdNet::leave();
        vdNet::clearSession();
        if (auto* backdrop = zeCast<uIdNetLobby01>(mpBackdrop)) {
            // -1 means no place. The test keeps it from replacing the remembered one: a next of 5
            // becomes the previous, and a next of -1 leaves the previous as it was.
            if (backdrop->mGlobePosNext != -1)
                backdrop->mGlobePosPrev = backdrop->mGlobePosNext;
            backdrop->mGlobePosNext = -1;
            backdrop->mIsGlobeMoveReq = true;
        }
        mIsRetryMem = false;
        setSubState(2);
        [[fallthrough]];
    case 2:
        // Called each frame until it reports the list window closed; the steps below then run
        // once.
        if (!closeWindow(1))
            break;
        setSubState(3);
        // The menu window grows from almost nothing, so the scale is set before the first
        // `openWindow`.
        mWindowScale = 0.005f;
        // Asked once, on the way to sub-state 3: 0 means nothing new, 1 a character and any other
        // value a pattern.
        if (const s32 unlocked = checkUnlocks()) {
            showConfirmWindow(true);
            mMessageA |= unlocked == 1 ? MessageUnlockCharacter : MessageUnlockPattern;
        }
        break;
    case 3:
        // The notice can be dismissed only after the window is fully open; without one, sub-state
        // 4 is skipped.
        if (openWindow(0))
            setSubState(mMessageA & (MessageUnlockCharacter | MessageUnlockPattern) ? 4 : 5);
        break;
    case 4:
        if (isNoticeDecideInput()) {
            playSound(SoundDecide);
            mMessageA &= ~(MessageUnlockCharacter | MessageUnlockPattern);
            showConfirmWindow(false);
            setSubState(5);
        }
        break;
    case 5:
        showItem("000_backbar1", true);
        showTitle(true);
        setLobbyState(isLobbyMode(ModeLink)     ? StateTopMenuLink
                      : isLobbyMode(ModeServer) ? StateTopMenuServer
                                                : StateTopMenu);
        // The menu indices go back to their first entries, so the top menu does not open on the
        // choices of the session just left.
        LobbyMenu = EachMenu = MissionMenu = 0;
        setSubState(0);
        setStep(0);
        break;
    default:
        break;
    }
}
