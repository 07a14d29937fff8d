// The lobby's top menus and the match-type menu.
#include "OnlineShared.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uIdNetLobby00.h"
#include "uIdNetLobby02.h"
#include "uIdRanking.h"
#include "vdNet.h"
#include "vdNetModule.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr f32 kTopRowWidth = 640.0f, kTopRowHeight = 56.0f;
constexpr f32 kMenuRowX = 528.0f, kMenuRowY = 94.0f, kMenuRowStep = 32.0f, kMenuRowHeight = 32.0f;
// The circle cursor's x for the top menus and for the submenus. Its y is worked out from the row,
// and lands on the middle of a top row: 136 + 56 / 2 = 164.
constexpr s32 kTopCircleX = 568, kMenuCircleX = 564;

/// The row under the mouse among rows at `ys`, or `row` when none; `hit` tells whether one is.
s32 topRowUnderMouse(s32 row, std::initializer_list<f32> ys, bool& hit) {
    // Holds five rows, the length of the server menu, so no caller may pass more heights than
    // that.
    f32 rects[5][4] = {};
    u32 n = 0;
    for (f32 y : ys) {
        rects[n][0] = 528.0f;
        rects[n][1] = y;
        rects[n][2] = kTopRowWidth;
        rects[n][3] = kTopRowHeight;
        ++n;
    }
    // Starts as the current row, so that a mouse over none of the rows leaves the selection where
    // it is.
    s32 index = row;
    hit = hitTestMouseRects(index, rects, n);
    return index;
}

// Rows touch, as step and height are both 32: row 2 covers 158 to 190. `count` goes to the hit
// test as it is, so it must stay within the eleven rectangles; the longest menu is the leaderboard
// list with exactly eleven.
s32 menuRowUnderMouse(s32 row, u32 count, bool& hit) {
    f32 rects[11][4] = {};
    for (u32 k = 0; k < count && k < 11; ++k) {
        rects[k][0] = kMenuRowX;
        rects[k][1] = kMenuRowY + kMenuRowStep * f32(k);
        rects[k][2] = kTopRowWidth;
        rects[k][3] = kMenuRowHeight;
    }
    s32 index = row;
    hit = hitTestMouseRects(index, rects, count);
    return index;
}

}  // namespace

// The first frame shared by the three top menus. It takes the network back to idle and moves to
// sub-state 1, where input is read from the next frame on. The link and server menus set their own
// `mDrawMode` afterwards, so their value has to come after this call.
void uIdNetLobby00::enterTopMenu() {
    vdNet::enterIdle();
    resetNetwork();
    refreshUser();
    mDrawMode = 1;
    mMessageA |= MessageDecide | MessageBack;
    setSubState(1);
}

// Plays the cursor sound when the mouse has changed the row. A mouse over no row hands back the
// old one, so it stays silent.
s32 uIdNetLobby00::hoverRow(s32 row, s32 hovered) {
    if (hovered != row)
        playSound(SoundCursor);
    return hovered;
}

// Returns true on a decision alone, which tells the caller to leave the circle cursor as it is.
// Cancelling enters the same state with row 3 chosen but returns false, so the caller still places
// the circle on that row. `firstRow` is the lowest row the pad can reach: 0 normally, 1 in the
// link menu.
bool uIdNetLobby00::topMenuInput(s32 firstRow) {
    if (isDecideInput()) {
        playSound(SoundDecide);
        if (LobbyMenu != 3)
            resetCursorItems();
        Status = StatusRunning;
        enterState(StateMenu);
        return true;
    }
    if (isCancelInput()) {
        playSound(SoundCancel);
        LobbyMenu = 3;
        Status = StatusRunning;
        showTopMenu(true, LobbyMenu);
        enterState(StateMenu);
    } else {
        LobbyMenu = u32(listCursor(s32(LobbyMenu), 3, firstRow, true));
        showTopMenu(true, LobbyMenu);
        showMenuFrame(-1);
    }
    return false;
}

void uIdNetLobby00::runTopMenu() {
    if (getSubState() == 0) {
        enterTopMenu();
        showTopMenu(true, LobbyMenu);
        return;
    }
    // The mouse is applied before the input is read, so a click decides the row under it in the
    // same frame.
    LobbyMenu = u32(hoverRow(
        s32(LobbyMenu), topRowUnderMouse(s32(LobbyMenu), {136.0f, 200.0f, 264.0f, 350.0f}, mIsRowHover)));
    if (topMenuInput(0))
        return;
    placeTopCircle(s32(LobbyMenu), 3);
}

void uIdNetLobby00::runLinkTopMenu() {
    if (getSubState() == 0) {
        enterTopMenu();
        // Row 0 does not exist in this menu, and the mouse test below subtracts 1 from
        // `LobbyMenu`, so it must start at 1 or above.
        LobbyMenu = 1;
        Status = StatusRunning;
        mDrawMode = 11;
        setSubSubState(0);
        setStep(0);
        showTopMenu(true, LobbyMenu);
        return;
    }
    // Three rows stand for `LobbyMenu` 1 to 3, hence the shift down going in and up coming out.
    // The row at 200 is index 1 and gives 2.
    LobbyMenu = u32(hoverRow(
        s32(LobbyMenu), topRowUnderMouse(s32(LobbyMenu) - 1, {136.0f, 200.0f, 350.0f}, mIsRowHover) + 1));
    if (topMenuInput(1))
        return;
    // Gives the same heights as the normal top menu: 164 for `LobbyMenu` 1, and 100 + 192 + 88 =
    // 380 for 3, which is also where `placeTopCircle` puts its last row.
    setCircleCursor(kTopCircleX, 100 + 64 * s32(LobbyMenu) + (LobbyMenu == 3 ? 88 : 0), true);
}

// The server lobby's top menu: quick match, hosting and the custom search on rows 0-2, cancel to row 4. Row 2
// needs a signed-in player; without one, sub-states 2 and 3 show a notice and an alert, then close both.
void uIdNetLobby00::runServerTopMenu() {
    switch (getSubState()) {
    case 0:
        enterTopMenu();
        LobbyMenu = 0;
        mDetailFlag = 0;
        mPage = 0;
        mSelectMember = mSelectDispNo = mMemberDispNum = mMemberDispNumOld = 0;
        mDrawMode = 13;
        showTopMenu(true, 0);
        return;
    case 2:
        // Waits until no other alert is up before asking for this one; sub-state 3 then watches
        // the same value to learn when it has closed.
        if (sInfoManager* info = sInfoManager::spInstance; info && info->mAlertState == 0) {
            info->requestAlert(24, true);
            setSubState(3);
        }
        return;
    case 3:
        if (sInfoManager* info = sInfoManager::spInstance; !info || info->mAlertState == 0) {
            if (info) {
                info->requestAlert(0, true);
                info->requestNotice(0);
            }
            // Goes back to 0 and not 1, so that the top menu is set up afresh.
            setSubState(0);
        }
        return;
    default:
        break;
    }
    const s32 row = hoverRow(
        s32(mServerMenuRow),
        topRowUnderMouse(s32(mServerMenuRow), {136.0f, 200.0f, 264.0f, 328.0f, 416.0f}, mIsRowHover));
    mServerMenuRow = u32(row);
    if (isCancelInput()) {
        playSound(SoundCancel);
        // Both values take row 4, as the circle cursor follows `mServerMenuRow` while `LobbyMenu`
        // holds the choice for the state entered next.
        mServerMenuRow = LobbyMenu = 4;
        Status = StatusRunning;
        enterState(StateMenu);
        placeTopCircle(s32(mServerMenuRow), 4);
        return;
    }
    if (!isDecideInput()) {
        mServerMenuRow = u32(listCursor(row, 4, 0, true));
        showTopMenu(true, mServerMenuRow);
        showMenuFrame(-1);
        placeTopCircle(s32(mServerMenuRow), 4);
        return;
    }
    const bool signedIn = online::signInState() == 3;
    if (row == 2 && !signedIn) {
        playSound(SoundRefuse);
        if (sInfoManager* info = sInfoManager::spInstance)
            info->requestNotice(1);
        setSubState(2);
        return;
    }
    Status = StatusRunning;
    if (row != 4)
        resetCursorItems();
    enterState(StateMenu);
    playSound(SoundDecide);
    // Rows 3 and 4 need nothing but the state change. Leaving here also keeps `row` inside the
    // three-entry tables below.
    if (row > 2)
        return;
    // The screen order differs from the stored order: row 1, hosting, is `EachMenu` 2, and row 2,
    // the custom search, is 1. The draw modes match those the host-type menu (5) and the custom
    // search (3) set for themselves.
    static constexpr u32 kEachMenu[] = {0, 2, 1};
    static constexpr u32 kDrawMode[] = {0, 5, 3};
    showMenuFrame(0);
    mHeaderBits |= HeaderServer;
    EachMenu = kEachMenu[row];
    mDrawMode = kDrawMode[row];
    LobbyMenu = 1;
    if (row == 1)
        mDetailFlag = 1;
    // The sub-state `runMatchTypeMenu` sets on a decision, so the choice made here takes the place
    // of that menu.
    setSubState(2);
}

// Decides whether the match-type menu has a hosting row: in live mode without a further condition,
// in server mode for a signed-in player, and otherwise not.
bool uIdNetLobby00::isHostingOffered() const {
    return isLobbyMode(ModeLive) || (isLobbyMode(ModeServer) && online::signInState() == 3);
}

void uIdNetLobby00::runMatchTypeMenu() {
    const bool rank = LobbyMenu == 0;
    const bool hosting = isHostingOffered();
    if (getSubState() == 0) {
        showMenuFrame(0);
        setSubState(1);
        setSubSubState(0);
        mDrawMode = 2;
        mHeaderBits |= isLobbyMode(ModeServer) ? HeaderServer : rank ? HeaderRank : HeaderPlayer;
        return;
    }
    // Two rows without hosting: the second is the hosting slot's neighbour, stored as 2.
    const bool twoRows = !rank && !hosting;
    const u32 rows = rank ? 4 : hosting ? 3 : 2;
    // Turns a screen row into `EachMenu`, and the expressions below turn it back. With two rows,
    // row 1 is stored as 2, the value under which hosting runs, so later steps need not know how
    // many rows were shown.
    const auto store = [&](s32 k) { EachMenu = twoRows ? u32(k == 0 ? 0 : 2) : u32(k); };
    const s32 row =
        hoverRow(twoRows ? (EachMenu == 0 ? 0 : 1) : s32(EachMenu),
                 menuRowUnderMouse(twoRows ? (EachMenu == 0 ? 0 : 1) : s32(EachMenu), rows, mIsRowHover));
    // Stored before the buttons are read, so that a click decides the row under the mouse and not
    // the one selected earlier.
    store(row);
    if (isDecideInput()) {
        setSubState(2);
        setSubSubState(0);
        Status = StatusRunning;
        playSound(SoundDecide);
        if (EachMenu == 0)
            mDrawMode = 2;
        return;
    }
    if (isCancelInput()) {
        Status = StatusTopMenu;
        playSound(SoundCancel);
        resetCursorItems();
        // Clears all three, because the bit that was set depends on the mode and on the top-menu
        // row.
        mHeaderBits &= ~(HeaderRank | HeaderPlayer | HeaderServer);
        return;
    }
    const s32 moved = listCursor(row, s32(rows) - 1, 0, true);
    store(moved);
    placeSelectBar(moved);
}

// A negative row hides both the bar and the circle cursor. Row 2 puts the bar at 160 and the
// circle at 176. Colour and scale go back to their base values on each call, so earlier changes to
// the sprite do not carry over.
void uIdNetLobby00::placeSelectBar(s32 row) {
    if (uSprMap* bar = findItem(ZeText("004_sentaku_bar"))) {
        bar->mIsDisp = row >= 0 ? 1 : 0;
        bar->mPosHDTV.mX = s32(kMenuRowX);
        bar->mPosHDTV.mY = 96 + 32 * row;
        bar->mColor = bar->mBaseColor;
        bar->mScaleHDTV = bar->mBaseScaleHDTV;
    }
    // The backdrop's circle cursor follows the bar.
    if (row >= 0)
        setCircleCursor(kMenuCircleX, 112 + 32 * row, true);
    else
        setCircleCursor(0, 0, false);
}

// The main-menu row stands 24 units lower than the even spacing of 64: as row 3 it gets 164 + 192
// + 24 = 380. Its number is passed in because it is row 3 in the normal menu and row 4 in the
// server menu.
void uIdNetLobby00::placeTopCircle(s32 row, s32 mainMenuRow) {
    setCircleCursor(kTopCircleX, 164 + 64 * row + (row == mainMenuRow ? 24 : 0), true);
}

// The leaderboards from the top menu: a group of three, then its boards (eleven in group 1, else two); the
// chosen board's screen opens on unit line 26 behind a fade, and closing it returns to the board list.
void uIdNetLobby00::leaderboardMenu() {
    constexpr f32 kRankingLine = 26;
    switch (getSubSubState()) {
    case 0:
        mHeaderBits |= HeaderBoards;
        RankMenu = RankMenuSub = 0;
        setSubSubState(1);
        showMenuFrame(1);
        break;
    case 1: {
        mDrawMode = 14;
        const s32 row = hoverRow(s32(RankMenu), menuRowUnderMouse(s32(RankMenu), 3, mIsRowHover));
        RankMenu = u32(row);
        if (isDecideInput()) {
            setSubSubState(2);
            RankMenuSub = 0;
            mDrawMode = 15;
            playSound(SoundDecide);
            mHeaderBits |= HeaderBoardList;
            showMenuFrame(2);
        } else if (isCancelInput()) {
            Status = StatusTopMenu;
            playSound(SoundCancel);
            mHeaderBits &= ~HeaderBoards;
            showMenuFrame(0);
        } else {
            RankMenu = u32(listCursor(row, 2, 0, true));
        }
        placeSelectBar(s32(RankMenu));
        break;
    }
    case 2: {
        mDrawMode = 15;
        const u32 boards = RankMenu == 1 ? 11 : 2;
        const s32 row = hoverRow(s32(RankMenuSub), menuRowUnderMouse(s32(RankMenuSub), boards, mIsRowHover));
        RankMenuSub = u32(row);
        if (isDecideInput()) {
            startFade(uFade::TypeOutIn, 30.0f);
            setSubSubState(3);
            playSound(SoundDecide);
        } else if (isCancelInput()) {
            setSubSubState(1);
            RankMenu = 0;
            mDrawMode = 14;
            playSound(SoundCancel);
            mHeaderBits &= ~HeaderBoardList;
            showMenuFrame(1);
        } else {
            RankMenuSub = u32(listCursor(row, s32(boards) - 1, 0, true));
        }
        // The sub-sub-state is read again because a cancel has just changed it. The bar then goes
        // straight to the group list's row and does not spend a frame on the board's row.
        placeSelectBar(getSubSubState() == 1 ? s32(RankMenu) : s32(RankMenuSub));
        break;
    }
    // Once the fade has covered the screen.
    case 3:
        // `mIsChange` lets the swap start before the fade has ended. A missing fade passes too, so
        // the menu cannot get stuck here.
        if (mpFade && !mpFade->mIsEnd && !mpFade->mIsChange)
            break;
        if (sUnit* units = sUnit::spInstance) {
            auto* ranking = new uIdRanking(RankMenu, s32(RankMenuSub), 0);
            // A unit the line did not accept has no other owner and is deleted here. `mpRanking`
            // is then not set, which sub-sub-state 5 reads as a closed screen.
            if (units->addUnit(u32(kRankingLine), ranking))
                mpRanking = ranking;
            else
                delete ranking;
        }
        placeSelectBar(-1);
        mDrawMode = 0;
        setSubSubState(4);
        break;
    case 4:
        if (waitFadeEnd())
            setSubSubState(5);
        break;
    case 5:
        // A screen that could not be made counts as closed.
        if (!mpRanking || static_cast<uIdRanking*>(mpRanking)->mStatus == uIdRanking::StatusClosed) {
            setSubSubState(6);
            startFade(uFade::TypeOutIn, 12.0f);
        }
        break;
    case 6:
        if (mpFade && !mpFade->mIsEnd && !mpFade->mIsChange)
            break;
        // The screen is removed behind the second fade, after the same test as in sub-sub-state 3,
        // so it does not vanish in plain view.
        setSubSubState(7);
        killSubUnit(mpRanking);
        break;
    case 7:
        if (waitFadeEnd()) {
            // Returns to the first board of the same group, as `RankMenu` is kept. Sub-sub-state 2
            // sets its draw mode and bar again on its own.
            RankMenuSub = 0;
            setSubSubState(2);
        }
        break;
    default:
        break;
    }
}

// More than a test: once the fade has ended it also kills it and clears the pointer, so the next
// fade starts with none left over. With no fade at all it returns true.
bool uIdNetLobby00::waitFadeEnd() {
    if (mpFade) {
        if (!mpFade->mIsEnd)
            return false;
        mpFade->kill();
        mpFade = nullptr;
    }
    return true;
}

// The character select from the lobby menu: behind a fade the units of lines 18-20 go and the select opens.
// Once it decides or cancels, the save block is rebuilt, the select goes behind a second fade and the top
// menu returns.
void uIdNetLobby00::characterSelect() {
    constexpr f32 kFade = 8.0f;
    // True once the screen can be changed unseen; a missing fade counts as well. The steps that
    // reveal a screen use `waitFadeEnd` instead, which waits for the whole fade.
    const auto faded = [this] { return !mpFade || mpFade->mIsChange || mpFade->mIsEnd; };
    switch (getStep()) {
    case 0:
        // The button prompts stay off for the whole visit; step 6 puts them back.
        mMessageA &= ~u32(MessageDecide | MessageBack);
        startFade(uFade::TypeOutIn, kFade);
        setStep(1);
        break;
    case 1:
        if (!faded())
            break;
        if (sUnit* units = sUnit::spInstance)
            for (u32 line = 18; line <= 20; ++line)
                for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext())
                    if (unit->isEnable())
                        unit->kill();
        resetCursorItems();
        showTitle(false);
        makeCharSelect();
        setStep(2);
        break;
    case 2:
        if (mpFade && !mpFade->mIsEnd)
            break;
        waitFadeEnd();
        // The select is made behind the fade but set active only now, after the fade has ended.
        // From the next step on its result is polled until it reads decided or cancelled.
        if (mpCharSelect)
            static_cast<uIdNetLobby02*>(mpCharSelect)->mResult = uIdNetLobby02::ResultActive;
        setStep(3);
        break;
    case 3: {
        const u8 result = charSelectResult();
        if (result != uIdNetLobby02::ResultCancelled && result != uIdNetLobby02::ResultDecided)
            break;
        startFade(uFade::TypeOutIn, kFade);
        if (sVelderStorage* save = zeCast<sVelderStorage>(sStorage::spInstance))
            save->buildSaveBlock();
        setStep(4);
        break;
    }
    case 4:
        if (!faded())
            break;
        killSubUnit(mpCharSelect);
        setStep(5);
        break;
    case 5:
        if (waitFadeEnd())
            setStep(6);
        break;
    case 6:
        mMessageA |= MessageDecide | MessageBack;
        showTitle(true);
        Status = StatusTopMenu;
        // The step must be back at 0, or the next visit would begin in the middle of the sequence.
        setStep(0);
        break;
    default:
        break;
    }
}

// Relies on `buildMemberDisplay` having filled row 0, whose member must be in the lobby. A seat
// must also be free: with 8 open slots, 7 members allow an invitation and 8 do not. The mediator
// is tested before its rule is read, so that order matters.
bool uIdNetLobby00::canInvite() const {
    const sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    return vdNet::getState() != vdNet::StateClosed && !isLobbyMode(ModeLink) && online::signInState() == 3 &&
           LobbyMenu == 1 && mMemberDisp[0].isLobby && mediator &&
           mTermsCnt < mediator->mSessionRule.openSlot;
}

void uIdNetLobby00::openInviteScreen() const {
    if (canInvite())
        vdNet::current().mLive.showGameInvite(online::userIndex(), 0, nullptr);
}

bool uIdNetLobby00::readContentList() {
    // The storage lists no downloaded content yet: the list is read at once and empty.
    mDlContentDataNum = 0;
    return true;
}

// Meant to be called once a frame until it returns true. The finished flag makes later calls
// return at once, and the busy flags are cleared before it is set.
bool uIdNetLobby00::checkInstalledContent() {
    if (mIsDLDataCheckFinished)
        return true;
    sVelderMain* main = sVelderMain::getInstance();
    if (!readContentList()) {
        if (main)
            main->setSystemFlag(online::kBusyFlags);
        return false;
    }
    if (main)
        main->clearSystemFlag(online::kBusyFlags);
    mIsDLDataCheckFinished = true;
    return true;
}

// Runs a search over several frames: step 0 sets the conditions, step 1 waits out the gap since
// the last search, step 2 polls for the result. The caller stays in its sub-sub-state until this
// function changes it, and the step goes back to 0 on success and on failure.
void uIdNetLobby00::searchStart(bool custom) {
    if (getStep() == 0) {
        if (custom)
            setConditionSearch();
        else
            setSearchContexts();
        vdNet::setSearchFilter(0);
        setStep(1);
    } else if (getStep() == 1) {
        if (mCountdown > 0.001f)
            return;
        setStep(2);
        // The least gap between two searches.
        mCountdown = isLobbyMode(ModeLink) && !custom ? 3.0f : 150.0f;
    } else if (getStep() == 2) {
        if (vdNet::getState() == vdNet::StateFailed)
            return;
        s32 result = 0;
        u32 found = 0;
        if (isLobbyMode(ModeServer)) {
            result = updateSessionList();
            // A negative row count would become huge as an unsigned number, so it is raised to 0
            // first.
            found = u32(std::max(mPageRowCount, 0));
        } else {
            result = vdNet::search(mSearchData.mEntry, cSessionSearchList::kEntryNum, found);
        }
        // 1 means finished and -1 failed; any other value leaves the step alone, and the search is
        // polled again next frame. The found count is capped at the number of entries the list can
        // hold.
        if (result == 1) {
            mSearchData.FoundCnt = s32(std::min<u32>(found, cSessionSearchList::kEntryNum));
            setSubSubState(custom ? 3 : 2);
            setStep(0);
        } else if (result == -1) {
            // A failed search ends the session, closes the notice and returns to the top menu. The
            // header bits removed are those this kind of search put up, for the server mode and
            // the other modes alike, so both variants must stay in the masks.
            vdNet::leave();
            vdNet::clearSession();
            showConfirmWindow(false);
            mHeaderBits &=
                custom ? ~(HeaderServerCustom | HeaderCustom) : ~(HeaderServerSearch | HeaderSearch);
            mDrawMode = 2;
            Status = StatusTopMenu;
            playSound(SoundCancel);
            setStep(0);
        }
    }
}

void uIdNetLobby00::customSearch() {
    switch (getSubSubState()) {
    case 0:
        if (getStep() == 0) {
            showMenuFrame(1);
            mHeaderBits |= isLobbyMode(ModeServer)
                               ? u32(HeaderServer | HeaderServerCustom)
                               : HeaderCustom | (LobbyMenu == 0 ? HeaderRank : HeaderPlayer);
            restartSearch();
            mDrawMode = 3;
            // Another form of `placeSelectBar`, which takes a position and not a row. 96 + 32 per
            // row is the spacing the row form uses too, so bar, side arrows and circle line up.
            placeSelectBar(s32(kMenuRowX), 96 + 32 * s32(CustomMenu), true, false);
            placeSideArrows(96 + 32 * s32(CustomMenu), true, 6);
            setCircleCursor(kMenuCircleX, 112 + 32 * s32(CustomMenu), true);
            setStep(1);
            if (isLobbyMode(ModeServer)) {
                setRefreshFlag(false);
                mIsPageRefresh = 0;
            }
        } else if (checkInstalledContent()) {
            setSubSubState(1);
            setStep(0);
        }
        break;
    case 2:
        searchStart(true);
        break;
    case 6:
        if (getStep() == 0) {
            showListHeader(false);
            // The list window has to finish closing before the menu window opens. Both calls are
            // repeated each frame until they return true, and the scale between them is set close
            // to 0 so that the new window grows from almost nothing.
            if (closeWindow(1)) {
                setStep(1);
                mWindowScale = 0.005f;
            }
        } else if (openWindow(0)) {
            mMessageA |= MessageDecide | MessageBack;
            setSubSubState(0);
            setStep(0);
        }
        break;
    case 7:
        // The session entered: on to the waiting room.
        Status = StatusMemberList;
        break;
    default:
        break;
    }
}

void uIdNetLobby00::quickSearch() {
    const bool server = isLobbyMode(ModeServer);
    switch (getSubSubState()) {
    case 0:
        if (getStep() == 0) {
            setStep(1);
            showMenuFrame(1);
            mHeaderBits |= server ? HeaderServerSearch : HeaderSearch;
            mLocalRno &= 0xFF;
            mPage = mPageShown = 0;
            // A page turn of the search before no longer cuts this search's notice short.
            mIsPageRefresh = 0;
        }
        // A separate test and not an `else`, so the first frame runs on into this step. It wipes
        // the old results, session id, rules and members before the search, so nothing of an
        // earlier session shows among the new results.
        if (getStep() == 1) {
            mSessionId = 0;
            mSearchData = cSessionSearchList();
            mSearchDataTemp = cSessionSearchList();
            mSelectDispNo = 0;
            setDefaultSessionRule();
            if (sNetRuleMediator* mediator = sNetRuleMediator::spInstance)
                mediator->resetPersonalRules();
            mIsOverWindow = true;
            showConfirmWindow(true);
            showBusyCircles(true);
            mMessageA |= MessageSearching;
            setStep(2);
        } else if (getStep() == 2) {
            // The content check of `checkInstalledContent` without the busy flags, as the search
            // notice is already up.
            if (!mIsDLDataCheckFinished && !readContentList())
                break;
            mIsDLDataCheckFinished = true;
            setSubSubState(1);
            setStep(0);
        }
        break;
    case 1:
        searchStart(false);
        break;
    case 5:
        // The way back from the results: the list closes, the menu window opens, and only then
        // does the status return to the top menu.
        if (getStep() == 0) {
            showListHeader(false);
            if (closeWindow(1)) {
                setStep(1);
                mWindowScale = 0.005f;
            }
        } else if (getStep() == 1) {
            if (openWindow(0))
                setStep(2);
        } else if (getStep() == 2) {
            Status = StatusTopMenu;
            setStep(0);
        }
        break;
    case 6:
        // The session entered: on to the waiting room.
        Status = StatusMemberList;
        break;
    default:
        break;
    }
}

// Returns 1 when a type is decided, 2 when cancelled and 0 while the player is still choosing;
// `hostTypeStep` acts on the value. The bar is placed in the last case alone, so a decision or
// cancel leaves it for the next screen to settle.
s32 uIdNetLobby00::hostTypeMenu() {
    const s32 row = hoverRow(s32(MissionMenu), menuRowUnderMouse(s32(MissionMenu), 3, mIsRowHover));
    MissionMenu = u32(row);
    if (isDecideInput()) {
        mMenuIdx = 0;
        showMenuFrame(1);
        playSound(SoundDecide);
        return 1;
    }
    if (isCancelInput()) {
        playSound(SoundCancel);
        return 2;
    }
    MissionMenu = u32(listCursor(row, 2, 0, true));
    mDrawMode = 5;
    placeSelectBar(s32(MissionMenu));
    return 0;
}

// `EachMenu` 2 before the rule menu: the installed content is checked, the rules reset and the host-type menu
// opens. Sub-sub-state 4, once the session is created, swaps the menu window for the member list.
void uIdNetLobby00::hostingSteps() {
    switch (getSubSubState()) {
    case 0:
        if (getStep() == 0)
            setStep(1);
        // Repeated each frame until the content has been read. The rules and members are reset
        // after it and before the menu opens, so the host's choices start from the defaults.
        if (!checkInstalledContent())
            break;
        setStep(0);
        setDefaultSessionRule();
        if (sNetRuleMediator* mediator = sNetRuleMediator::spInstance)
            mediator->resetPersonalRules();
        setSubSubState(1);
        MissionMenu = MissionMenuSub = 0;
        mDrawMode = 5;
        mHeaderBits |= isLobbyMode(ModeServer) ? HeaderServerHost : HeaderHost;
        showMenuFrame(1);
        break;
    case 1:
        hostTypeStep(hostTypeMenu());
        break;
    case 4:
        if (getStep() == 0) {
            resetCursorItems();
            showMenuFrame(-1);
            // Messages and header bits are all cleared before the menu window starts to close,
            // since the waiting room shares none of the menu's titles or prompts.
            mMessageA = mMessageB = 0;
            mHeaderBits = 0;
            setStep(1);
        } else if (getStep() == 1) {
            if (closeWindow(0)) {
                setStep(2);
                mWindowScale = 0.005f;
            }
        } else if (getStep() == 2 && openWindow(1)) {
            showListHeader(true);
            Status = StatusMemberList;
            setStep(0);
        }
        break;
    default:
        break;
    }
}
