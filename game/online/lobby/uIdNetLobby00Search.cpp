// The lobby's session search: the condition menu, the checking of the found sessions, the result list with
// its scroll window and the join of the chosen session.
#include "GameShared.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "uIdNetLobby00.h"
#include "uIdNetLobby01.h"

#include "FwLive.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uIdNetLobby02.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr u32 kKeyLeftControl = 0xA2, kKeyRightControl = 0xA3;
// The refresh flag lives in bits 16 to 23 of mLocalRno. The masks 0x00FF0000 further down keep
// just this flag when the other parts are cleared.
constexpr u32 kRefreshShift = 16;
constexpr const char* kLobbySearchRight = "006_casor_right";
constexpr const char* kLobbySearchLeft = "008_casor_left";
constexpr const char kLobbySearchVersion[] = " 1.001";
// The highest stage accepted in a session's rule record before a join.
constexpr s32 kStageLast = 22;
constexpr f32 kTrackLength = 272.0f;

// The item each condition row edits.
constexpr u32 kConditionItem[uIdNetLobby00::kConditionRows] = {0, 2, 3, 4, 5, 6, 7, 10, 21, 22};
constexpr u32 kConditionRows = uIdNetLobby00::kConditionRows;
// The `netMode` values in the order the topology cursor runs over them.
constexpr s8 kLobbySearchNetModeOrder[] = {1, 0, 2};

constexpr const char* kLobbySearchListItems[] = {
    "050_userselect", "051_scrbar_back1",     "052_scrbar_back2", "053_scrbar_back3", "054_casorback_top",
    "055_casor_top",  "056_casorback_bottom", "057_casor_bottom", "058_scrbar"};

// The first row stands apart from the rest: row 0 is at 96, row 1 at 144 and row 9 at 400. The
// mouse areas, select bar and arrows all take their y from here.
f32 conditionRowY(u32 row) { return row == 0 ? 96.0f : 112.0f + 32.0f * f32(row); }

void storeConditions(const cSearchCondition& conditions) {
    if (sInfoManager* info = sInfoManager::spInstance)
        info->setLobbyFilter(conditions);
}

void resetRules(uIdNetLobby00& lobby) {
    lobby.setDefaultSessionRule();
    if (sNetRuleMediator* mediator = online::rules())
        mediator->resetPersonalRules();
}

void resetSessionSystem() {
    uIdNetLobby00::resetNetwork();
    if (sNetRuleMediator* mediator = online::rules())
        mediator->reset();
}

}  // namespace

// Tells whether a rule fixes a condition, so that editConditions refuses to step it. The cases
// have to match the second switch of editConditionItem, which forces the same conditions to any
// (or, for rule 5, team attack to 0); a condition in just one of them would be editable but
// overwritten, or locked at an old value.
bool uIdNetLobby00::isConditionLocked(s32 rule, u32 item) {
    const bool war = item == 6, team = item == 7, half = item == 10, objects = item == 5, weapon = item == 3;
    switch (rule) {
    case 2:
    case 6:
    case 9:
    case 11:
        return war;
    case 1:
        return team || half;
    case 3:
        return objects || war || team || half;
    case 5:
        return war || team;
    case 7:
        return weapon || objects || war || half;
    case 10:
        return war || team || half;
    default:
        return false;
    }
}

// Turns a screen row into its item number, for example row 7 into item 10. A row outside the table
// gives item 0, the rule.
u32 uIdNetLobby00::getConditionItem(u32 row) { return row < kConditionRows ? kConditionItem[row] : 0; }

bool uIdNetLobby00::isRefreshFlag() const { return (mLocalRno >> kRefreshShift & 0xFF) != 0; }

// Clears the whole byte before setting its lowest bit, leaving the other parts of mLocalRno as
// they were: 0x00000203 becomes 0x00010203.
void uIdNetLobby00::setRefreshFlag(bool on) {
    mLocalRno = (mLocalRno & ~(0xFFu << kRefreshShift)) | (on ? 1u : 0u) << kRefreshShift;
}

// Runs one frame of the search by sub-state. The custom search has the condition editor as an
// extra state 1, so its later states are one higher: checking, choosing and entering are 2, 3 and
// 4 in the plain search and 3, 4 and 5 in the custom one. That is why the functions below pick
// their next state with `custom ? 4 : 3` and the like.
void uIdNetLobby00::runSearchFlow() {
    const bool custom = EachMenu == 1;
    if (EachMenu > 1)
        return;
    const u32 s3 = getSubSubState() - (custom ? 1u : 0u);
    if (custom && getSubSubState() == 1)
        editConditions();
    else if (s3 == 2)
        checkSearchResults();
    else if (s3 == 3)
        chooseSession();
    else if (s3 == 4)
        enterSession();
}

// Steps the condition of custom item `item` (0 rule, 2 time limit, 3 start weapon, 4 stage, 5 object set,
// 6 war potential, 7 team attack, 10 half time, 21 net mode, 22 gold only); -1 means any.
s32 uIdNetLobby00::editConditionItem(u32 item) {
    // A reference, so each step changes the stored condition at once; the return value is just the
    // new setting for the caller.
    cSearchCondition& c = mSearchCondition;
    const auto any8 = [](s8& v) { v = -1; };
    switch (item) {
    case 0: {
        static constexpr s32 kRuleOrder[] = {0, 5, 4, 2, 6, 9, 11, 1, 10, 3, 7};
        // A new rule sets every condition that depends on it back to any.
        const s32 index = stepValue(mRuleIndex, 10, -1, kLobbySearchRight, kLobbySearchLeft, true);
        // The reset must run on a change alone, or resting on the rule row would wipe the other
        // conditions every frame. mRuleIndex is the place in kRuleOrder and c.rule the value found
        // there: index 2 is rule 4.
        if (index != mRuleIndex) {
            mRuleIndex = index;
            c.rule = index < 0 ? -1 : kRuleOrder[index];
            c.timeLimit = c.startWeapon = c.stage = -1;
            any8(c.warPotential);
            any8(c.objSet);
            any8(c.teamAttack);
            any8(c.halfTime);
            any8(c.netMode);
            any8(c.goldOnly);
        }
        // Each rule searches as any the settings it does not have; rule 5 always has team attack off.
        switch (c.rule) {
        case 1:
            any8(c.teamAttack);
            any8(c.halfTime);
            break;
        case 3:
            any8(c.teamAttack);
            any8(c.warPotential);
            any8(c.objSet);
            any8(c.halfTime);
            break;
        case 5:
            c.teamAttack = 0;
            any8(c.warPotential);
            break;
        case 2:
        case 6:
        case 9:
        case 11:
            any8(c.warPotential);
            break;
        case 7:
            c.startWeapon = -1;
            any8(c.warPotential);
            any8(c.objSet);
            any8(c.halfTime);
            break;
        case 10:
            any8(c.teamAttack);
            any8(c.warPotential);
            any8(c.halfTime);
            break;
        default:
            break;
        }
        return c.rule;
    }
    case 2: {
        // Time limits 0-3 are skipped: up from any gives 4, down from 4 gives any.
        const s32 old = c.timeLimit;
        s32 value = stepValue(old, 8, -1, kLobbySearchRight, kLobbySearchLeft, true);
        if (value != old && value == 0)
            value = 4;
        else if (value != old && value == 3)
            value = -1;
        return c.timeLimit = value;
    }
    case 3:
        return c.startWeapon = stepValue(c.startWeapon, 10, -1, kLobbySearchRight, kLobbySearchLeft, true);
    case 4: {
        // Stages 18-21 have no object set past 4, so with such a set asked the cursor jumps over them.
        const s32 old = c.stage;
        s32 value = stepStage(old, -1, c.rule, kLobbySearchRight, kLobbySearchLeft, true);
        if (value != old && c.objSet > 4 && value >= 18 && value <= 21) {
            // A step down from any wraps to the highest stage, which is greater than -1 but still
            // counts as down. So 17 stepped up to 18 becomes any, and 22 stepped down to 21
            // becomes 17.
            const bool up = value > old && !(old == -1 && value == kStageMax);
            value = up ? (old == -1 ? 17 : -1) : 17;
        }
        return c.stage = value;
    }
    case 5: {
        // With a stage of 18-21 asked, the cursor jumps over the sets past four.
        const s32 old = c.objSet;
        // Sets 5 and 6 can be chosen with rules -1 to 2 only; with the others the range ends at 4.
        const s32 max = c.rule >= -1 && c.rule <= 2 ? 6 : 4;
        s32 value = stepValue(old, max, -1, kLobbySearchRight, kLobbySearchLeft, true);
        if (value != old && c.stage >= 18 && c.stage <= 21 && value > 4) {
            const bool up = value == old + 1 || (old == max && value == -1);
            // With stage 18 asked, a step up from 4 to 5 becomes any, and a step down from any to
            // 6 becomes 4.
            value = up ? (old == -1 ? 4 : -1) : 4;
        }
        c.objSet = s8(value);
        return value;
    }
    case 6:
        c.warPotential = s8(stepValue(c.warPotential, 3, -1, kLobbySearchRight, kLobbySearchLeft, true));
        return c.warPotential;
    case 7:
        c.teamAttack = s8(stepValue(c.teamAttack, 1, -1, kLobbySearchRight, kLobbySearchLeft, true));
        return c.teamAttack;
    case 10:
        c.halfTime = s8(stepValue(c.halfTime, 1, -1, kLobbySearchRight, kLobbySearchLeft, true));
        return c.halfTime;
    case 21: {
        // The cursor steps over places in the order table and not over the stored values. Net mode
        // 0 is at place 1, so one step up leads to place 2, which is net mode 2. A value not in
        // the table counts as any.
        const s8* at =
            std::find(std::begin(kLobbySearchNetModeOrder), std::end(kLobbySearchNetModeOrder), c.netMode);
        const s32 position =
            at == std::end(kLobbySearchNetModeOrder) ? -1 : s32(at - std::begin(kLobbySearchNetModeOrder));
        const s32 next = stepValue(position, 2, -1, kLobbySearchRight, kLobbySearchLeft, true);
        c.netMode = next < 0 ? s8(-1) : kLobbySearchNetModeOrder[next];
        return c.netMode;
    }
    case 22:
        c.goldOnly = s8(stepValue(c.goldOnly, 1, -1, kLobbySearchRight, kLobbySearchLeft, true));
        return c.goldOnly;
    default:
        return -1;
    }
}

// One frame of the custom search's condition editor: the mouse, pad and keys pick a row and step its value
// (a locked row refuses). Decide or a refresh stores the conditions and starts the search; cancel goes back
// to the top menu. The server lobby has one row more.
void uIdNetLobby00::editConditions() {
    const bool server = isLobbyMode(ModeServer);
    const u32 step = getStep();
    // `step` keeps the value read before setStep, so the first frame sets up the headers and then
    // goes on to the editor in the same call.
    if (step == 0) {
        setStep(1);
        setRefreshFlag(false);
        if (server) {
            mHeaderBits |= HeaderServer | HeaderServerCustom;
            mDetailFlag = 0;
        } else {
            // The lobby menu decides the second heading: 0 gives the rank one, 1 the player one,
            // and other values none.
            mHeaderBits |= HeaderCustom | (LobbyMenu == 0 ? HeaderRank : LobbyMenu == 1 ? HeaderPlayer : 0u);
        }
        mPage = mPageShown = 0;
    }
    // Step 2 is the list's refresh: the search restarts with the stored filter and, the refresh flag being
    // set, goes out at once.
    if (step == 2) {
        restartSearch();
    } else {
        // The row left out is the last one, item 22, so gold only can be edited in the server
        // lobby alone.
        const u32 rows = server ? kConditionRows : kConditionRows - 1;
        f32 rects[kConditionRows][4];
        for (u32 i = 0; i < rows; ++i) {
            rects[i][0] = 528.0f;
            rects[i][1] = conditionRowY(i);
            rects[i][2] = 640.0f;
            rects[i][3] = 32.0f;
        }
        s32 hit = -1;
        mIsRowHover = hitTestMouseRects(hit, rects, rows) && hit >= 0;
        if (mIsRowHover) {
            // The sound plays when the mouse enters another row, not on each frame it rests there.
            if (u32(hit) != CustomMenu)
                playSound(SoundCursor);
            CustomMenu = u32(hit);
        }
        const u32 repeat = menu::padRepeat();
        if ((repeat & 0x40040u) || mIsDownKey) {
            CustomMenu = CustomMenu + 1 >= rows ? 0 : CustomMenu + 1;
            playSound(SoundCursor);
        } else if ((repeat & 0x10010u) || mIsUpKey) {
            // CustomMenu is unsigned, so going up from row 0 needs its own case. A row past the
            // end, such as row 9 kept from the server lobby, also goes to the last row.
            CustomMenu = CustomMenu == 0 || CustomMenu >= rows ? rows - 1 : CustomMenu - 1;
            playSound(SoundCursor);
        }
        // Keeps the row within this lobby's count before it indexes the rows below: a kept 9
        // becomes 8 where there are nine rows.
        CustomMenu = std::min(CustomMenu, rows - 1);
        // Rule 5 fixes team attack at off. This runs on whatever row the cursor is, since
        // editConditionItem sets it only while the rule row is being edited.
        if (mSearchCondition.rule == 5)
            mSearchCondition.teamAttack = 0;
        const u32 item = kConditionItem[CustomMenu];
        const bool locked = isConditionLocked(mSearchCondition.rule, item);
        if (locked) {
            if ((repeat & 0xA00A0u) || mIsLeftKey || mIsRightKey)
                playSound(SoundRefuse);
        } else {
            editConditionItem(item);
        }
        const f32 y = conditionRowY(CustomMenu);
        placeSelectBar(528, s32(y), true, locked);
        placeSideArrows(s32(y), !locked, 6);
        setCircleCursor(564, s32(y) + 16, true);
    }
    // The refresh flag acts like a decide press, so a list refresh passes through the editor
    // without waiting for input.
    if (isDecideButtonInput() || isRefreshFlag()) {
        playSound(SoundDecide);
        setSubSubState(2);
        setStep(0);
        showConfirmWindow(true);
        showBusyCircles(true);
        mMessageA |= MessageSearching;
        storeConditions(mSearchCondition);
    } else if (isCancelInput()) {
        playSound(SoundCancel);
        Status = StatusTopMenu;
        resetCursorItems();
        mHeaderBits &= ~u32(HeaderCustom | HeaderServerCustom);
        setStep(0);
    }
}

// Takes a finished search to the list in steps. Step 0 rewinds the counter, step 1 gathers the
// rule records or reports that nothing was found, and step 2 waits for the notice to end before
// the list opens.
void uIdNetLobby00::checkSearchResults() {
    const bool custom = EachMenu == 1;
    // FoundCnt bounds the indexes into the list's arrays, so it is forced into their size before
    // use; the later states do the same on entry.
    mSearchData.FoundCnt = std::clamp(mSearchData.FoundCnt, 0, s32(cSessionSearchList::kEntryNum));
    switch (getStep()) {
    case 0:
        mSearchData.Cnt = 0;
        // Copied after Cnt is set to 0, so both lists start at the same entry.
        mSearchDataTemp = mSearchData;
        setStep(1);
        break;
    case 1:
        // Cnt counts the entries that have been dealt with. The step is repeated each frame until
        // Cnt reaches FoundCnt, so the filling calls have to close that gap for the search to go
        // on.
        if (mSearchData.Cnt < mSearchData.FoundCnt) {
            // The servers' answers carry their records: the whole list is filled at once.
            if (isLobbyMode(ModeServer))
                fillServerList();
            else
                mSearchData.fetchSessionRule(mSearchDataTemp);
            break;
        }
        if (mSearchData.FoundCnt > 0) {
            setStep(2);
            break;
        }
        showBusyCircles(false);
        // Bit 0x100 of the second word is message 848 with the decide text in kPromptBits. It
        // stays up, set again each frame, until a key is pressed.
        mMessageB |= 0x100;
        mMessageA &= ~u32(MessageSearching);
        mIsRowHover = false;
        if (!isAnyKeyInput())
            break;
        vdNet::cancelSearch();
        vdNet::clearSession();
        showConfirmWindow(false);
        mMessageA &= ~0x80u;
        mMessageB &= ~0x100u;
        playSound(SoundCancel);
        setStep(0);
        // Where the player returns depends on the start. A refresh closes the list and takes the
        // same state as cancelling in chooseSession, a first custom search goes back to its
        // editor, and a plain search goes to the top menu.
        if (isRefreshFlag()) {
            mDrawMode = 0;
            showListWindow(false, 0, 0, 0);
            setSubSubState(custom ? 6 : 5);
        } else if (custom) {
            setSubSubState(1);
        } else {
            mHeaderBits &= ~u32(HeaderSearch | HeaderServerSearch);
            mDrawMode = 2;
            Status = StatusTopMenu;
        }
        break;
    default:
        if (!noticeThenList())
            break;
        // Clears mLocalRno except for the refresh flag, which the list still needs to know how it
        // was reached.
        mLocalRno &= 0x00FF0000u;
        setSubSubState(custom ? 4 : 3);
        mFTimer0 = 30.0f;
        // The backdrop's shooting stars grow with the players found.
        if (auto* backdrop = zeCast<uIdNetLobby01>(mpBackdrop))
            backdrop->mPlayerSum = sumFoundPlayers();
        break;
    }
}

// The scroll bar's length is the visible share of `count` entries; `selected` - `row` is the first visible
// one.
void uIdNetLobby00::showListWindow(bool shown, s32 selected, s32 count, s32 row) {
    // The server lobby has its own row items besides the shared window, and they have to be hidden
    // with it.
    if (isLobbyMode(ModeServer) && !shown)
        placeListRows(false, 0, 0, 0);
    for (const char* name : kLobbySearchListItems)
        showItem(name, shown);
    uSprMap* highlight = findItem(ZeText("050_userselect"));
    if (!shown) {
        // Back to the base position, so the highlight does not open on an old row next time.
        if (highlight)
            highlight->mPosHDTV.mY = highlight->mBasePosHDTV.mY;
        return;
    }
    if (highlight)
        highlight->mPosHDTV.mY = highlight->mBasePosHDTV.mY + 40 * row;
    if (uSprMap* bar = findItem(ZeText("058_scrbar"))) {
        // Eight rows fit the window, so a shorter list needs no bar. The test also keeps `count -
        // 8` below from being zero.
        if (count < 9) {
            bar->mIsDisp = 0;
        } else {
            // With 16 entries the share is 0.5, so the bar is half its base height. The 136 left
            // of the track are spread over 8 scroll positions, 17 each, and first visible entry 8
            // puts the bar at the end, 136 down.
            const f32 share = 8.0f / f32(count);
            bar->mScaleHDTV.mH = s32(std::lround(f32(bar->mBaseScaleHDTV.mH) * share));
            const f32 offset = (kTrackLength - kTrackLength * share) / f32(count - 8) * f32(selected - row);
            bar->mPosHDTV.mY = bar->mBasePosHDTV.mY + s32(std::lround(offset));
        }
    }
    for (const char* name : {"054_casorback_top", "056_casorback_bottom"}) {
        if (uSprMap* back = findItem(ZeText(name))) {
            // Replaces just the top byte, the alpha, so the arrow backs blink without losing their
            // colour.
            back->mColor = (back->mColor & 0x00FFFFFFu) | u32(std::clamp(mBlinkAlpha, 0, 255)) << 24;
            if (count < 8)
                back->mIsDisp = 0;
        }
    }
}

// One frame of the found-session list. Decide joins the chosen session (on servers refused where it cannot be
// joined, or for a gold-only server without a signed-in player); cancel closes the list; X searches again; Y
// shows the host's card; on servers the shoulder buttons turn pages, each turn a new search.
void uIdNetLobby00::chooseSession() {
    const bool custom = EachMenu == 1;
    cSessionSearchList& list = mSearchData;
    list.FoundCnt = std::clamp(list.FoundCnt, 0, s32(cSessionSearchList::kEntryNum));
    // In the custom search the flag makes the next pass through the editor search at once, and
    // makes an empty result close the list. The plain search sets it in `restart` instead.
    if (custom)
        setRefreshFlag(true);
    mFTimerNameScr += frameStep();
    if (list.FoundCnt == 0) {
        mIsRowHover = false;
    } else {
        mSelectMember = std::clamp(list.Cnt, 0, list.FoundCnt - 1);
        list.Cnt = memberListCursor(mSelectMember, list.FoundCnt - 1, 0);
        // Clamped again because the cursor's answer indexes mRecord and mEntry below.
        list.Cnt = std::clamp(list.Cnt, 0, list.FoundCnt - 1);
    }
    showListWindow(true, list.Cnt, list.FoundCnt, mSelectDispNo);
    pageTypeB();
    const bool hasEntry = list.FoundCnt > 0;
    // Null for an empty list, so the tests below check hasEntry before they read the record.
    const cSessionRule* record = hasEntry ? &list.mRecord[list.Cnt] : nullptr;
    // Drops the running search and starts anew. The custom search goes through step 2 of its
    // editor, which reloads the filter; the plain one goes straight back to its first state with
    // the refresh flag set.
    const auto restart = [this, custom] {
        vdNet::cancelSearch();
        vdNet::clearSession();
        mDrawMode = 0;
        if (custom) {
            setSubSubState(1);
            setStep(2);
        } else {
            setSubSubState(0);
            setStep(1);
            setRefreshFlag(true);
        }
    };
    if (isDecideInput()) {
        const sStorage* storage = sStorage::spInstance;
        const bool signedIn = storage && storage->getSignInState() == 3;
        if (!hasEntry || (isLobbyMode(ModeServer) &&
                          (isUnavailableRecord(*record) || (record->isGoldOnly && !signedIn)))) {
            playSound(SoundRefuse);
            return;
        }
        // The id is kept in a member because joinFoundSession needs it in later frames, whatever
        // happens to the list by then.
        std::memcpy(&mSessionId, list.mEntry[list.Cnt].mSessionId, sizeof(mSessionId));
        playSound(SoundDecide);
        setSubSubState(custom ? 5 : 4);
        setStep(0);
        vdNet::cancelSearch();
        return;
    }
    if (isCancelInput()) {
        playSound(SoundCancel);
        vdNet::cancelSearch();
        vdNet::clearSession();
        mDrawMode = 0;
        showListWindow(false, 0, 0, 0);
        setStep(0);
        setSubSubState(custom ? 6 : 5);
        return;
    }
    if ((menu::padTrigger() & menu::kPadX) || (mIsLeftClick && mHintFlag[HintRefresh]) ||
        menu::keyTriggered(menu::kKeyX)) {
        // The custom search skips this sound because editConditions plays the decide sound itself
        // on a refresh. It also stays on its current page, while the plain search returns to the
        // first.
        if (!custom) {
            playSound(SoundDecide);
            mPage = mPageShown = 0;
        }
        restart();
        return;
    }
    if (((menu::padTrigger() & menu::kPadY) || (mIsLeftClick && mHintFlag[HintReview]) ||
         menu::keyTriggered(menu::kKeyY)) &&
        hasEntry && !isUnavailableRecord(*record) && isLobbyMode(ModeLive | ModeServer) &&
        (!isLobbyMode(ModeServer) || record->hostXuid != 0)) {
        const sStorage* storage = sStorage::spInstance;
        const s32 user = storage ? storage->getUserIndex() : 0;
        // A user index outside 0 to 3 falls back to user 0.
        fwLiveShowPlayerCard(user >= 0 && user <= 3 ? u32(user) : 0, record->hostXuid);
    }
    if (!isLobbyMode(ModeServer))
        return;
    if ((menu::padTrigger() & menu::kPadRB) || (mIsLeftClick && mPageHintFlag[2]) ||
        menu::keyTriggered(kKeyRightControl)) {
        // There is a next page while its first entry lies below the total. With pages of 10 and a
        // total of 25, page 2 is the last, as 3 * 10 is not below 25. The product is taken in 64
        // bits so that it cannot overflow.
        if (s64(mPage + 1) * s64(kPageNum) < s64(vdNet::getServiceProperty8101())) {
            ++mPage;
            playSound(SoundCursor);
        } else {
            playSound(SoundRefuse);
        }
    } else if ((menu::padTrigger() & menu::kPadLB) || (mIsLeftClick && mPageHintFlag[1]) ||
               menu::keyTriggered(kKeyLeftControl)) {
        // Going back is refused on the first page, and also when the ring position directly
        // follows mRingFirst. With 10 ring places and mRingFirst at 9 that position is 0.
        if (mPage <= 0 || (mRingFirst + 1) % s32(kPageNum) == mRingPos) {
            playSound(SoundRefuse);
        } else {
            --mPage;
            playSound(SoundCursor);
        }
    }
    // The buttons above change mPage alone; the search for the new page starts here, for both
    // directions.
    if (mPage != mPageShown) {
        restart();
        mCountdown = 3.0f;
        mIsPageRefresh = 1;
    }
}

// Joins the chosen session in steps, one call per frame. Step 0 shows the wait, 1 asks the host
// for its rules, 2 joins and 3 holds the message before moving on. Any failure goes through
// failSessionEntry to step 4, which resets the network, and then to step 5, which waits for a key,
// drops the session from the list and returns to it.
void uIdNetLobby00::enterSession() {
    const bool custom = EachMenu == 1;
    cSessionSearchList& list = mSearchData;
    list.FoundCnt = std::clamp(list.FoundCnt, 0, s32(cSessionSearchList::kEntryNum));
    const bool hasEntry = list.Cnt >= 0 && list.Cnt < list.FoundCnt;
    // Without a valid entry the index is a harmless 0; querySessionEntry is then given -1 and
    // reports the failure.
    const u32 index = hasEntry ? u32(list.Cnt) : 0;
    switch (getStep()) {
    case 0:
        setSessionMode();
        setStep(1);
        showConfirmWindow(true);
        showBusyCircles(true);
        mMessageB |= MessageJoining;
        // The timer also runs during steps 1 and 2, so step 3 waits for just what is left of it.
        mFTimer0 = 15.0f;
        vdNet::setJoinSessionInfo(isLobbyMode(ModeServer) && hasEntry ? &mServerInfo[index] : nullptr);
        // The host's answer is read into this copy, so the found record stays whole for the case
        // that no answer comes.
        mSearchDataTemp = mSearchData;
        break;
    case 1:
        querySessionEntry(hasEntry ? s32(index) : -1, custom);
        break;
    case 2:
        joinFoundSession();
        break;
    case 3:
        // A join answered at once still shows its message for the whole wait.
        countDownTimer0();
        if (mFTimer0 > 0.0f)
            break;
        mDetailFlag = 1;
        showTypeBRows();
        setSubSubState(custom ? 7 : 6);
        showListWindow(false, 0, 0, 0);
        setStep(0);
        showConfirmWindow(false);
        showBusyCircles(false);
        mMessageB &= ~u32(MessageJoining);
        break;
    case 4:
        vdNet::enterIdle();
        resetSessionSystem();
        setStep(5);
        mLocalRno &= 0x00FFFFFFu;
        mFTimer0 = 0.0f;
        break;
    default:
        if (!isAnyKeyInput())
            break;
        playSound(SoundDecide);
        showConfirmWindow(false);
        // The step does not know which failure led here, so it clears each message that one of
        // them can set.
        mMessageA &= ~u32(MessageFull | MessageClosed | MessageJoinFailed | MessageBadStage);
        mMessageB &= ~u32(MessageMember);
        mFTimer0 = 30.0f;
        setSubSubState(custom ? 4 : 3);
        mLocalRno &= 0x00FF0000u;
        mSessionId = 0;
        // Done before list.remove, while the index and FoundCnt still describe the list that
        // mServerInfo was matched to.
        if (isLobbyMode(ModeServer) && s32(index) < list.FoundCnt)
            removeServerRow(index);
        list.remove(index);
        // The list window works out its first visible entry as Cnt less mSelectDispNo, so the two
        // have to go back to 0 together.
        list.Cnt = 0;
        mSearchDataTemp.FoundCnt =
            std::clamp(mSearchDataTemp.FoundCnt, 0, s32(cSessionSearchList::kEntryNum));
        // The copy has to lose the same entry, because querySessionEntry uses one index for both
        // lists. Its Cnt is still the chosen entry, as it was copied in step 0.
        if (mSearchDataTemp.Cnt >= 0)
            mSearchDataTemp.remove(u32(mSearchDataTemp.Cnt));
        mSearchDataTemp.Cnt = 0;
        mSelectDispNo = 0;
        if (custom) {
            CustomMenu = 0;
            loadFilter();
        }
        // The failed session's rules may already have been given to the mediator, so the defaults
        // are put back before another choice.
        resetRules(*this);
        break;
    }
}

// Empties both lists and the chosen id, so nothing of the old results can be joined or indexed
// while the new search runs. The window place is reset with them.
void uIdNetLobby00::restartSearch() {
    mSessionId = 0;
    mSearchData = cSessionSearchList();
    mSearchDataTemp = cSessionSearchList();
    CustomMenu = 0;
    loadFilter();
    mSelectDispNo = 0;
    resetRules(*this);
}

// Reads the chosen session's rule record from its host before the join. A session of another version, with a
// bad stage or no players is refused; where no record can be read, the server lobby (and the link lobby's
// quick match) joins with the record the search found.
void uIdNetLobby00::querySessionEntry(s32 entry, bool custom) {
    cSessionSearchList& list = mSearchData;
    countDownTimer0();
    if (entry < 0) {
        mMessageB |= MessageMember;
        failSessionEntry();
        return;
    }
    const u32 index = u32(entry);
    // Called again each frame until it answers: 0 means still waiting, below 0 no record, above 0
    // a record in the copy.
    const s32 answer = vdNet::querySessionData(list.mEntry[index].mSessionId, &mSearchDataTemp.mRecord[index],
                                               sizeof(cSessionRule));
    if (answer == 0)
        return;
    if (answer < 0) {
        // The custom search may fall back in the server lobby alone, the quick match in the link
        // lobby too.
        const bool fallback = custom ? isLobbyMode(ModeServer) : isLobbyMode(ModeLink | ModeServer);
        if (fallback) {
            // The mediator has to hold the session's rules before step 2 joins, here the ones the
            // search found.
            if (sNetRuleMediator* mediator = online::rules())
                mediator->setSessionRule(list.mRecord[index]);
            setStep(2);
        } else {
            mMessageB |= MessageMember;
            failSessionEntry();
        }
        return;
    }
    list.mRecord[index] = mSearchDataTemp.mRecord[index];
    // Converted in the list's own copy, after which the checks below read usable values.
    list.mRecord[index].convert();
    const cSessionRule& record = list.mRecord[index];
    // Compares seven bytes, the leading space and the closing null included, so the text has to
    // match exactly.
    if (std::memcmp(record.versionText, kLobbySearchVersion, sizeof(kLobbySearchVersion)) != 0) {
        mMessageB |= MessageMember;
        failSessionEntry();
    } else if (u32(record.playStage) > u32(kStageLast)) {
        // The comparison is unsigned, so a stage of -1 becomes a huge number and is refused along
        // with stages above 22.
        mMessageA |= MessageBadStage;
        failSessionEntry();
    } else if (list.mEntry[index].mFilled == 0) {
        mMessageB |= MessageMember;
        failSessionEntry();
    } else {
        if (sNetRuleMediator* mediator = online::rules())
            mediator->setSessionRule(record);
        setStep(2);
    }
}

// Asks for the join each frame: 0 means still waiting, 1 joined, and anything else is a failure
// whose error code picks the message.
void uIdNetLobby00::joinFoundSession() {
    countDownTimer0();
    u8 id[sizeof(mSessionId)];
    std::memcpy(id, &mSessionId, sizeof(id));
    const s32 answer = vdNet::joinSession(id, 0);
    if (answer == 0)
        return;
    if (answer == 1) {
        setStep(3);
        return;
    }
    // Read before failSessionEntry clears the session.
    const s32 error = vdNet::getErrorCode();
    // ErrorMember adds nothing to this word, because its message is a bit of the second word and
    // is set just below.
    mMessageA |= error == vdNet::ErrorFull     ? MessageFull
                 : error == vdNet::ErrorClosed ? MessageClosed
                 : error == vdNet::ErrorMember ? 0u
                                               : MessageJoinFailed;
    if (error == vdNet::ErrorMember)
        mMessageB |= MessageMember;
    failSessionEntry();
}

// The common end of a failed join. Callers set their message bit first; this swaps the joining
// message and busy circles for the window that shows it, then leaves the network reset to step 4.
void uIdNetLobby00::failSessionEntry() {
    showBusyCircles(false);
    mMessageB &= ~u32(MessageJoining);
    showConfirmWindow(true);
    vdNet::clearSession();
    setStep(4);
}
