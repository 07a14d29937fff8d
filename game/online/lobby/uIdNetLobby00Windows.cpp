// The lobby's item groups: title, top menu, frames, windows, list header and wait circles; the button
// hints under the mouse; the values of the search conditions.
#include "GameShared.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uIdNetLobby00.h"
#include "uIdNetLobby01.h"
#include "uIdNetStgSelect.h"
#include "vdNet.h"

#include <algorithm>
#include <iterator>

namespace {

// The top byte is alpha, the byte `placeSideArrows` rewrites when it blinks, so the highlighted
// row's back is drawn at 0x90 of 0xFF.
constexpr u32 kHighlightBack = 0x90A04B00, kHighlightLabel = 0xFFF0F0F0;
constexpr f32 kLobbyWindowsHintRight = 1152.0f, kHintCell = 24.0f, kLobbyWindowsHintGap = 32.0f;
constexpr u32 kLobbyWindowsRightAligned = 0x4000;
// Message numbers drawn with this base are offsets into the lobby's own run. `conditionMessage`
// can switch the base to 0, so a number and its base must travel together.
constexpr s32 kLobbyWindowsBase = 720;
constexpr s32 kAnyMessage = 37;
constexpr u32 kStateClosed = 8;

constexpr const char* kTitle[] = {"001_lobby_title", "043_ring0", "044_ring1", "045_ring2"};
// The row is picked by `kind & 1` in `openWindow` and `closeWindow`: row 0 is the window closed
// after the notice, row 1 the one that opens for the list.
constexpr const char* kWindow[2][2] = {{"002_typeA_window_0", "003_typeA_window_1"},
                                       {"015_typeB_window_0", "016_typeB_window1"}};
constexpr const char* kFrameLine[] = {"009_L_line0", "011_L_line1", "013_L_line2", "011_L_line3"};
constexpr const char* kFrameBack[] = {"010_menuback0", "012_menuback1", "014_menuback2", "012_menuback3"};
constexpr const char* kListHeader[] = {"017_subtitl_0", "018_subtitl_1", "019_listmenu"};
constexpr const char* kLobbyWindowsCircles[] = {"023_circle0", "022_circle1", "023_circle2"};
constexpr const char* kLobbyWindowsListItems[] = {"061_listplay01",      "062_listplay02",
                                                  "071_listplayright01", "072_listplayright02",
                                                  "073_listplayleft01",  "074_listplayleft02"};

// The unit is a separate message drawn after the number, and callers ask for it only when the menu
// language equals `kUnitLanguage`.
constexpr s32 kUnitMessage = 48;
constexpr u32 kUnitLanguage = 2;
constexpr f32 kUnitShift = 12.0f;

/// `number` centred in `box`; with `unit` it stands 12 to the left with its unit left-aligned after it.
void drawNumberWithUnit(sMessage& m, cTrans* context, s32 number, const sMessage::Box& box,
                        const sMessage::TextStyle& style, bool unit) {
    if (!unit) {
        m.drawNumber(context, number, box, -1, style, false);
        return;
    }
    // The style must be centred, since the unit's place is reckoned from the middle of the number.
    // With `box.x` 300 and a number 40 wide, the number is centred on 288 and ends at 308, where
    // the unit starts.
    const sMessage::Box shifted{box.x - kUnitShift, box.y, box.w, box.h};
    const f32 width = m.drawNumber(context, number, shifted, -1, style, false);
    sMessage::TextStyle left = style;
    left.mFlags = 0x4000;
    m.drawMessageOffset(context, kLobbyWindowsBase, kUnitMessage,
                        {shifted.x + width * 0.5f, box.y, box.w, box.h}, left);
}

}  // namespace

void uIdNetLobby00::showItem(const char* name, bool shown) { showNamed(name, shown); }

void uIdNetLobby00::showTitle(bool shown) {
    for (const char* name : kTitle)
        showItem(name, shown);
}

// While hosting, the backdrop's globe follows the menu depth: at rest up to frame 2, at position 2 from
// frame 3 on.
void uIdNetLobby00::showMenuFrame(s32 n) {
    // Frames 0 to `n` show and the rest hide: `n` = 2 shows three of the four, and `n` = -1, which
    // `noticeThenList` passes, hides them all.
    for (s32 i = 0; i < 4; ++i) {
        showItem(kFrameLine[i], i <= n);
        showItem(kFrameBack[i], i <= n);
    }
    auto* backdrop = zeCast<uIdNetLobby01>(mpBackdrop);
    if (EachMenu != 2 || !backdrop)
        return;
    // Frames 1 and 2 share depth 1, and frame 3 is depth 2, the first that moves the globe away
    // from rest.
    const s32 depth = n > 1 ? n - 1 : n;
    // Stepping between frames 1 and 2 with the globe already at rest must not ask for another
    // move.
    if (depth == 1 && backdrop->mGlobePosNext == -1)
        return;
    const s32 target = depth < 2 ? -1 : 2;
    // The previous position changes only with a new target. Without this test a repeated call
    // would overwrite the position the globe came from with the one it is already heading for.
    if (target != backdrop->mGlobePosNext)
        backdrop->mGlobePosPrev = backdrop->mGlobePosNext;
    backdrop->mIsGlobeMoveReq = true;
    backdrop->mGlobePosNext = target;
}

// `mIsOverWindow` does more than record the window: while it is set, `hitTestHints` clears its
// flags and reports no hint.
void uIdNetLobby00::showConfirmWindow(bool shown) {
    mIsOverWindow = shown;
    if (uSprMap* window = findItem(ZeText("021_kakunin_window"))) {
        window->mIsDisp = shown ? 1 : 0;
        // Size and place are both worked out from the base values, so repeated calls don't widen
        // the window further. A base width of 500 becomes 600 and x moves 50 to the left.
        const s32 width = window->mBaseScaleHDTV.mW;
        window->mScaleHDTV.mW = s32(f32(width) * 1.2f);
        // Centred on the authored centre: the item grows from its left edge.
        window->mPosHDTV.mX = window->mBasePosHDTV.mX - (window->mScaleHDTV.mW - width) / 2;
    }
    // The answer falls back to "not yes" on closing, so the next confirmation doesn't start with
    // an old choice.
    if (!shown)
        mIsSelectYes = false;
}

void uIdNetLobby00::showBusyCircles(bool shown) {
    for (const char* name : kLobbyWindowsCircles)
        showItem(name, shown);
}

void uIdNetLobby00::showListHeader(bool shown) {
    for (const char* name : kListHeader)
        showItem(name, shown);
    // The wide list needs another sprite for the header strip and for the row bars alike, so both
    // are set from this one value on each call, even when hiding.
    const u16 sprite = isWideList() ? 4374 : 2242;
    if (uSprMap* menu = findItem(ZeText("019_listmenu")))
        menu->mSprId = sprite;
    for (uSprMap& bar : mListBar) {
        bar.mSprId = sprite;
        bar.mIsDisp = shown ? 1 : 0;
    }
    // The list items are only hidden here. Showing the header doesn't bring them back.
    if (!shown) {
        for (const char* name : kLobbyWindowsListItems)
            showItem(name, false);
    }
}

// There are two layouts: server mode uses all five rows with its own label sprites, the other
// modes use four rows with moved labels. `row` is the highlighted row, and a value past the last
// row highlights none.
void uIdNetLobby00::showTopMenu(bool shown, u32 row) {
    static constexpr const char* kBack[] = {"046_lobbymain_back0", "047_lobbymain_back1",
                                            "048_lobbymain_back2", "049_lobbymain_back3",
                                            "050_lobbymain_back4"};
    static constexpr const char* kLabel[] = {"051_menu_rankmatch", "052_menu_playermatch",
                                             "053_menu_voiceeffects", "054_menu_selectchar",
                                             "055_menu_mainmenu"};
    // Rows that aren't selected get their base colour back, which is what removes the highlight
    // when the cursor moves on. Either item may be null and is then left out.
    const auto paint = [row](uSprMap* back, uSprMap* label, u32 i) {
        if (back)
            back->mColor = i == row ? kHighlightBack : back->mBaseColor;
        if (label)
            label->mColor = i == row ? kHighlightLabel : label->mBaseColor;
    };
    if (isLobbyMode(ModeServer)) {
        static constexpr u16 kServerLabel[] = {59, 60, 61, 57, 58};
        for (u32 i = 0; i < 5; ++i) {
            uSprMap* back = findItem(ZeText(kBack[i]));
            uSprMap* label = findItem(ZeText(kLabel[i]));
            showItem(kBack[i], shown);
            showItem(kLabel[i], shown);
            if (label)
                label->mSprId = kServerLabel[i];
            paint(back, label, i);
        }
        return;
    }
    const bool link = isLobbyMode(ModeLink);
    // Maps a row to its label: rows 2 and 3 use labels 3 and 4, because label 2 has no row in this
    // layout. Back items are still taken by row number.
    static constexpr u32 kRowLabel[] = {0, 1, 3, 4};
    // Labels 3 and 4 stand one row too low for rows 2 and 3, so they are raised by about a row's
    // height.
    static constexpr s32 kLabelRaise[] = {0, 0, 65, 63};
    for (u32 i = 0; i < 4; ++i) {
        uSprMap* back = findItem(ZeText(kBack[i]));
        uSprMap* label = findItem(ZeText(kLabel[kRowLabel[i]]));
        // The system link offers no rank match.
        const bool used = !(link && i == 0);
        showItem(kBack[i], shown && used);
        showItem(kLabel[kRowLabel[i]], shown && used);
        if (!used)
            continue;
        // Measured from the base position, so calling this each frame doesn't make the row drift.
        // Row 3 sits 24 lower in both modes; under the system link rows 1 and 2 rise by 64.
        if (back)
            back->mPosHDTV.mY = back->mBasePosHDTV.mY + (i == 3 ? 24 : 0) - (link && i < 3 ? 64 : 0);
        if (label)
            label->mPosHDTV.mY = label->mBasePosHDTV.mY - kLabelRaise[i] - (link && i < 3 ? 64 * s32(i) : 0);
        paint(back, label, i);
    }
    // The fifth back and the third label belong to the server layout, so they are hidden whatever
    // `shown` says.
    showItem(kBack[4], false);
    showItem(kLabel[2], false);
}

void uIdNetLobby00::placeSideArrows(s32 y, bool shown, u32 widthKind) {
    static constexpr s32 kOffset[][2] = {{0, 0},     {54, 54},   {32, 80}, {6, 106},
                                         {-20, 132}, {-46, 158}, {14, -62}};
    // An unknown width kind uses row 0, which leaves the arrows at their base x. The first number
    // moves the right-hand pair and the second the left-hand pair: kind 3 shifts them by 6 and
    // 106.
    const s32* offset = kOffset[widthKind < std::size(kOffset) ? widthKind : 0];
    static constexpr const char* kArrow[] = {"005_casorback_right", "006_casor_right", "007_casorbacl_left",
                                             "008_casor_left"};
    for (u32 i = 0; i < 4; ++i) {
        uSprMap* item = findItem(ZeText(kArrow[i]));
        if (!item)
            continue;
        item->mPosHDTV.mY = y;
        item->mIsDisp = shown ? 1 : 0;
        item->mPosHDTV.mX = item->mBasePosHDTV.mX + offset[i < 2 ? 0 : 1];
        // Even entries are the arrows' backs, and only these blink. The clamp keeps the alpha
        // within one byte: a negative value would otherwise become a huge unsigned one, and one
        // above 255 would lose its upper bits in the shift.
        if (i % 2 == 0)
            item->mColor = (item->mColor & 0x00FFFFFF) | u32(std::clamp(mBlinkAlpha, 0, 255)) << 24;
    }
}

void uIdNetLobby00::placeSelectBar(s32 x, s32 y, bool shown, bool dimmed) {
    uSprMap* bar = findItem(ZeText("004_sentaku_bar"));
    if (!bar)
        return;
    bar->mPosHDTV = {x, y};
    bar->mIsDisp = shown ? 1 : 0;
    // Dimming starts from the base colour, not the current one, so a bar dimmed on many frames in
    // a row doesn't fade to black.
    bar->mColor = dimmed ? modulateColor(bar->mBaseColor, 0xFF808080) : bar->mBaseColor;
}

// Puts the cursor, the confirm window, the wait circles, the stage panel and the top menu back to
// their hidden state. It also clears `mDrawMode`, so a caller that wants a list drawn must set the
// mode afterwards.
void uIdNetLobby00::resetCursorItems() {
    if (uSprMap* bar = findItem(ZeText("004_sentaku_bar"))) {
        bar->mIsDisp = 0;
        bar->mPosHDTV = {0, 0};
        bar->mColor = bar->mBaseColor;
        bar->mScaleHDTV = bar->mBaseScaleHDTV;
    }
    for (const char* name :
         {"005_casorback_right", "006_casor_right", "007_casorbacl_left", "008_casor_left"})
        showItem(name, false);
    mIsOverWindow = false;
    showItem("021_kakunin_window", false);
    mIsSelectYes = false;
    showBusyCircles(false);
    setCircleCursor(0, 0, false);
    // The cast gives null when there is no stage selector, and there is then no panel to close.
    if (auto* stages = zeCast<uIdNetStgSelect>(mpStageSelect))
        stages->updatePanel(false);
    showTopMenu(false, 0);
    mDrawMode = 0;
}

// After a search the result notice stays between 5 and 60 frames, until a key; then the message window
// closes and the list window opens. A server page turn skips the notice, and a refresh keeps the list window
// as it is.
bool uIdNetLobby00::noticeThenList() {
    // The step lives in bits 8 to 15 of `mLocalRno`, and the other bytes belong to other state and
    // must survive. Setting step 3 on 0x00010200 gives 0x00010300.
    const auto subStep = [this] { return mLocalRno >> 8 & 0xFF; };
    const auto setSubStep = [this](u32 step) { mLocalRno = (mLocalRno & ~0xFF00u) | step << 8; };
    // The selection returns to the first entry, since the old index may not fit the new results.
    // Draw mode 4 also switches `hitTestHints` to the found-session hints.
    const auto showList = [this] {
        mSearchData.Cnt = 0;
        mDrawMode = 4;
    };
    // Finishes within a single call: the list window is already open, so only the searching
    // display is taken down. The request flag is cleared here so that the next search goes through
    // the notice again.
    if (isLobbyMode(ModeServer) && mIsPageRefresh) {
        showItem("021_kakunin_window", false);
        showBusyCircles(false);
        mMessageA &= ~u32(MessageSearching);
        setSubStep(0);
        mIsPageRefresh = 0;
        showList();
        return true;
    }
    switch (subStep()) {
    case 0:
        showBusyCircles(false);
        mMessageA = (mMessageA & ~u32(MessageSearching)) | MessageNotice;
        setSubStep(1);
        mIsHover = 0;
        mFTimer0 = 60.0f;
        return false;
    case 1:
        mFTimer0 -= frameStep();
        // Keys are ignored for the first 5 frames, so a press left over from the search can't
        // dismiss the notice before it is seen.
        if (mFTimer0 > 55.0f)
            return false;
        // Running out of time takes the same path as a key press, sound included.
        if (isAnyKeyInput() || mFTimer0 <= 0.0f) {
            playSound(SoundDecide);
            setSubStep(2);
        }
        return false;
    case 2:
        // This must come before `showList`, because it zeroes the draw mode that `showList` sets
        // to 4.
        resetCursorItems();
        showMenuFrame(-1);
        mMessageA = mMessageB = mHeaderBits = 0;
        mDrawMode = 0;
        showItem("021_kakunin_window", false);
        setSubStep(3);
        // Bits 16 to 23 equal to 1 mark the refresh. It skips steps 3 and 4, which would close one
        // window and open the other, and ends here.
        if ((mLocalRno >> 16 & 0xFF) == 1) {
            setSubStep(0);
            showList();
            return true;
        }
        return false;
    case 3:
        if (closeWindow(0)) {
            setSubStep(4);
            // `openWindow` grows the scale by multiplying it, and `closeWindow` has just left it
            // at 0, from which it could never grow. This small seed starts the opening.
            mWindowScale = 0.005f;
        }
        return false;
    case 4:
        if (openWindow(1)) {
            showListHeader(true);
            setSubStep(5);
            showList();
        }
        return false;
    // Step 5 lands here one call after the list was shown. The step goes back to 0 so that the
    // next search starts from the beginning, and true tells the caller that the sequence is over.
    default:
        setSubStep(0);
        return true;
    }
}

// Call once a frame until it returns true, with `mWindowScale` above 0 at the start. With a frame
// step of 1 the scale grows 2.3 times a call, so from 0.005 it goes 0.0115, 0.026, 0.061 and so
// on, and is full on the seventh call.
bool uIdNetLobby00::openWindow(u32 kind) {
    mWindowScale += mWindowScale * 1.3f * frameStep();
    const bool open = mWindowScale >= 1.0f;
    if (open)
        mWindowScale = 1.0f;
    for (const char* name : kWindow[kind & 1]) {
        if (uSprMap* item = findItem(ZeText(name))) {
            item->mIsDisp = 1;
            item->mScaleHDTV.mW = s32(f32(item->mBaseScaleHDTV.mW) * mWindowScale);
            item->mScaleHDTV.mH = s32(f32(item->mBaseScaleHDTV.mH) * mWindowScale);
        }
    }
    return open;
}

// Call once a frame until it returns true. With a frame step of 1 about 0.355 of the scale remains
// after each call: 1 becomes 0.355, 0.126, 0.045, then 0.016. Shrinking this way never reaches 0
// by itself, so 0.03 or less counts as closed and is set to exactly 0.
bool uIdNetLobby00::closeWindow(u32 kind) {
    mWindowScale -= mWindowScale * 0.64516133f * frameStep();
    const bool closed = mWindowScale <= 0.03f;
    if (closed)
        mWindowScale = 0.0f;
    for (const char* name : kWindow[kind & 1]) {
        if (uSprMap* item = findItem(ZeText(name))) {
            item->mIsDisp = closed ? 0 : 1;
            item->mScaleHDTV.mW = s32(f32(item->mBaseScaleHDTV.mW) * mWindowScale);
            item->mScaleHDTV.mH = s32(f32(item->mBaseScaleHDTV.mH) * mWindowScale);
        }
    }
    return closed;
}

// Each frame the hints are laid out right to left along the bottom in the order they are drawn, and the one
// under the mouse raises its flag and the hover box; false when none is under it.
bool uIdNetLobby00::hitTestHints() {
    const sVelderMain* main = sVelderMain::getInstance();
    // These returns come before the flags are cleared, so while the ranking is open or the game is
    // busy the flags keep their last values.
    const bool rankingOpen = EachMenu == 3 && getSubSubState() >= 4 && getSubSubState() <= 6;
    if (rankingOpen || (main && (main->mSystemFlag & online::kBusyFlag)))
        return false;
    // From here on the flags describe this frame alone. `mIsHover`, the hover box and its timer
    // aren't reset, so they outlast a frame in which no hint is hit.
    std::fill(std::begin(mHintFlag), std::end(mHintFlag), u8(0));
    std::fill(std::begin(mPageHintFlag), std::end(mPageHintFlag), u8(0));
    if (mIsOverWindow)
        return false;
    sMessage* m = sMessage::spInstance;
    const sVelderPad* p = sVelderPad::spVelderInstance;
    if (!m || !p)
        return false;
    // `right` is the edge the next hint is laid against, and each `hint` call moves it left. The
    // calls must therefore follow the drawing order, or the boxes no longer lie over the text.
    f32 right = kLobbyWindowsHintRight;
    f32 y = 608.0f;
    const auto test = [&](const f32(&rect)[4], u8* flag) {
        if (!p->isMouseInRect(rect[0], rect[1], rect[2], rect[3]))
            return false;
        *flag = 1;
        std::copy(std::begin(rect), std::end(rect), mHoverRect);
        mIsHover = 1;
        mHoverTimer = 10;
        return true;
    };
    const auto measure = [&](s32 base, s32 message) {
        sMessage::Box box;
        m->getMessageLengthOffset(base, message, box, {right, y, kHintCell, kHintCell},
                                  kLobbyWindowsRightAligned);
        return box;
    };
    // Lays out one hint left of the last; true when the mouse is in its box, which then wins.
    const auto hint = [&](s32 base, s32 message, u8* flag) {
        // `right` moves on even when the mouse misses, since the hint still takes up room. For a
        // text 100 wide at 1152, the next hint ends at 1020 and the tested box runs from 1046 to
        // 1158, 6 wider on either side.
        const sMessage::Box box = measure(base, message);
        const f32 left = right - box.w;
        right = left - kLobbyWindowsHintGap;
        return test({left - 6.0f, y - 3.0f, box.w + 12.0f, box.h + 6.0f}, flag);
    };
    // The order inside the condition matters: a hint that isn't on screen must not reach `hint`,
    // or it would take up room and push the later boxes out of place.
    if ((mMessageA & MessageBack) && hint(0, 1153, &mHintFlag[HintBack]))
        return true;
    if ((mMessageA & MessageDecide) && hint(0, 67, &mHintFlag[HintDecide]))
        return true;
    const bool live = isLobbyMode(ModeLive | ModeServer);
    const bool host = sNetwork::spInstance && sNetwork::spInstance->isHost();
    const bool closed = vdNet::getState() == s32(kStateClosed);
    // The found-session list's hints, as `drawSessionList` draws them.
    if (mDrawMode == 4) {
        y = 620.0f;
        // The count is limited to the size of the record array before it serves as a bound for the
        // index. With nothing found the index is 0 and `entries` is false, which keeps the record
        // from being read.
        const s32 found = std::clamp(mSearchData.FoundCnt, 0, s32(cSessionSearchList::kEntryNum));
        const bool entries = found > 0;
        const s32 selected = std::clamp(mSearchData.Cnt, 0, std::max(found - 1, 0));
        const cSessionRule& record = mSearchData.mRecord[selected];
        if (entries && live && !isUnavailableRecord(record) &&
            (!isLobbyMode(ModeServer) || record.hostXuid != 0) && hint(880, 63, &mHintFlag[HintReview]))
            return true;
        if (hint(0, 1153, &mHintFlag[HintBack]))
            return true;
        if (entries && hint(0, 67, &mHintFlag[HintDecide]))
            return true;
        if (hint(0, 1638, &mHintFlag[HintRefresh]))
            return true;
        if (isLobbyMode(ModeServer)) {
            // The page hints form a second row, so the layout starts again from the right edge, 32
            // lower.
            right = kLobbyWindowsHintRight;
            y = 652.0f;
            // The page hint's arrow part turns back a page, the rest forward.
            const sMessage::Box box = measure(0, 2171);
            // With the text at L and W wide, the forward part runs from L + 30 to L + W + 6 and
            // the back part from L - 6 to L + 26, so the two never overlap.
            const f32 left = right - box.w;
            if (test({left + 30.0f, y - 3.0f, box.w - 24.0f, box.h + 6.0f}, &mPageHintFlag[2]) ||
                test({left - 6.0f, y - 3.0f, 32.0f, box.h + 6.0f}, &mPageHintFlag[1]))
                return true;
            right = left - kLobbyWindowsHintGap;
            if (hint(0, mDetailFlag ? 2174 : 2170, &mPageHintFlag[0]))
                return true;
        }
        // The waiting room's hints, as `drawMemberList` draws them.
    } else if (mDrawMode == 8) {
        y = 620.0f;
        const bool link = isLobbyMode(ModeLink);
        if (live && (isSelectedPlayerValid() || (!link && host && closed)) &&
            hint(880, 63, &mHintFlag[HintReview]))
            return true;
        const s32 openSlot =
            sNetRuleMediator::spInstance ? sNetRuleMediator::spInstance->mSessionRule.openSlot : 0;
        // One more place than `mTermsCnt` counts must still be below `openSlot`: with 8 open slots
        // the hint shows up to a count of 6. Without a mediator `openSlot` is 0 and the test
        // fails.
        const bool closedRoomInvites = !link && LobbyMenu == 1 && mTermsCnt + 1 < openSlot && host && closed;
        if ((canInvite() || closedRoomInvites) && hint(kLobbyWindowsBase, 30, &mHintFlag[HintInvite]))
            return true;
        // The host gets its own back and decide hints unless the session is closed and no failed
        // start is being reported. In that case, and for everyone who isn't host, message 35
        // stands alone.
        if (host && !(closed && !hasPromptFlags(MessageStartFailed, 0))) {
            if (hint(kLobbyWindowsBase, 34, &mHintFlag[HintBack]))
                return true;
            if (isHostWithPlayers() && hint(kLobbyWindowsBase, 33, &mHintFlag[HintDecide]))
                return true;
        } else if (hint(kLobbyWindowsBase, 35, &mHintFlag[HintBack])) {
            return true;
        }
    }
    return false;
}

bool uIdNetLobby00::isUnavailableRecord(const cSessionRule& record) const {
    static constexpr char kUnavailable[] = "99.999";
    // Seven characters are compared, the closing zero included, so a longer text that merely
    // begins with 99.999 doesn't match.
    return isLobbyMode(ModeServer) && std::equal(kUnavailable, kUnavailable + 7, record.versionText);
}

// Returns a message number to be drawn with the `base` it sets, or -1 when the type or value has
// no message. The type numbers are the same as the item numbers of `ruleValue`.
s32 uIdNetLobby00::conditionMessage(u32 type, s32 value, s32& base) {
    base = kLobbyWindowsBase;
    // 255 is what -1 turns into when held in an unsigned byte, so both mean "any". This comes
    // before the switch, so it also covers types that have no messages of their own, such as 2 and
    // 6.
    if (value == -1 || value == 255)
        return kAnyMessage;
    // Message 124 reads as random. Stages 2-17 and 18-21 take their names from two runs of messages.
    static constexpr s32 kWeapon[] = {124, 360, 361, 362, 363, 364, 365, 1142, 1143, 1144, 1145};
    static constexpr s32 kObjSet[] = {124, 1232, 1234, 1235, 1233, 1236, 1237};
    const auto pick = [value](const auto& table) {
        return value >= 0 && value < s32(std::size(table)) ? table[value] : -1;
    };
    switch (type) {
    // The two egg rules have messages of their own and are tested first. Other rules take their
    // name from the table, whose bounds are checked before it is read.
    case 0:
        if (value == kRulePersonalEggKeep || value == kRuleTeamEggKeep)
            return value == kRulePersonalEggKeep ? 1379 : 1380;
        return value >= 0 && value < kGameRuleNum ? kRuleTable[value].mName : -1;
    case 3:
        return pick(kWeapon);
    case 4:
        // Both ends of the range, 0 and 22, read as random.
        if (value == 0 || value == 22)
            return 124;
        if (value == 1)
            return 114;
        // Stage 2 gives message 90 and stage 17 gives 105; the second run takes stage 18 to 1130
        // and stage 21 to 1133.
        if (value >= 2 && value <= 17)
            return 90 + value - 2;
        if (value >= 18 && value <= 21)
            return 1130 + value - 18;
        return -1;
    case 5:
        return pick(kObjSet);
    case 7:
        return value ? 46 : 45;
    case 10:
        return value == 0 ? 59 : 58;
    case 21:
        // These three messages aren't in the lobby's run, so the caller must draw with the changed
        // base.
        base = 0;
        return value == 0 ? 2027 : value == 1 ? 2026 : value == 2 ? 2028 : -1;
    case 22:
        return value == 0 ? 1446 : 1445;
    default:
        return -1;
    }
}

void uIdNetLobby00::drawConditionValue(cTrans* context, u32 type, f32 x, f32 y, u32 colour) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    const cSearchCondition& c = mSearchCondition;
    s32 value = -1;
    switch (type) {
    case 0:
        value = c.rule;
        break;
    case 2:
        value = c.timeLimit;
        break;
    case 3:
        value = c.startWeapon;
        break;
    case 4:
        value = c.stage;
        break;
    case 5:
        value = c.objSet;
        break;
    case 6:
        value = c.warPotential;
        break;
    case 7:
        value = c.teamAttack;
        break;
    case 10:
        value = c.halfTime;
        break;
    case 21:
        value = c.netMode;
        break;
    case 22:
        value = c.goldOnly;
        break;
    default:
        return;
    }
    sMessage::TextStyle style;
    style.mColour = colour;
    style.mFlags = menu::kCentred;
    const sMessage::Box box{x, y, kHintCell, kHintCell};
    s32 base = kLobbyWindowsBase;
    const s32 message = conditionMessage(type, value, base);
    // Messages go first, so "any" is drawn as text for the time limit and war potential too. Other
    // values of those two types give -1 and go on to be drawn as numbers.
    if (message >= 0) {
        m->drawMessageOffset(context, base, message, box, style);
        return;
    }
    // Index 9 is "none".
    static constexpr s32 kMinutes[] = {1, 3, 5, 7, 10, 15, 20, 30, 60, -1, 1};
    // The value is an index, not a time: 4 stands for 10. The bounds are checked first, so an
    // index outside the table draws nothing.
    if (type == 2 && value >= 0 && value < s32(std::size(kMinutes))) {
        if (kMinutes[value] < 0)
            m->drawMessageOffset(context, kLobbyWindowsBase, 47, box, style);
        else
            drawNumberWithUnit(*m, context, kMinutes[value], box, style, menu::language() == kUnitLanguage);
    } else if (type == 6) {
        m->drawNumber(context, sNetRuleMediator::getWarPotential(value), box, -1, style, false);
    }
}

// A retried session keeps its slots, net mode and gold flag, so those rows show locked outside the
// found-session list; in that list a server that cannot be joined shows every row locked.
uIdNetLobby00::RuleValue uIdNetLobby00::ruleValue(const cSessionRule& rule, u32 item) const {
    RuleValue v;
    // Stored settings are indexes into short tables. One that is out of range gives -1, which
    // `drawRuleValue` doesn't draw.
    const auto pick = [](std::initializer_list<s32> table, s32 index) {
        return index >= 0 && index < s32(table.size()) ? table.begin()[index] : -1;
    };
    const auto choice = [&v](bool first, s32 a, s32 b) { v.mMessage = first ? a : b; };
    const bool kept = (rule.isRetry || mIsRetryMem) && mDrawMode != 4;
    const u32 language = menu::language();
    switch (item) {
    case 1:
        v.mNumber = rule.teamNum;
        break;
    case 2:
        // Index 9 is a word instead of a number, so it is caught before the table, whose entry
        // there is -1.
        if (rule.maxMinutes == 9)
            v.mMessage = 47;
        else
            v.mNumber = pick({1, 3, 5, 7, 10, 15, 20, 30, 60, -1, 1}, rule.maxMinutes);
        v.mHasUnit = language == kUnitLanguage;
        break;
    case 3:
        v.mMessage = rule.isRandomWeapon ? 124 : conditionMessage(3, rule.startWeapon, v.mBase);
        if (language == 12)
            v.mHeightScale = 0.8f;
        break;
    case 4:
        v.mMessage = rule.isRandomStage ? 124 : conditionMessage(4, rule.playStage, v.mBase);
        // Some languages get a lower text cell for stage names; the width stays the same.
        if (language == 3 || language == 12)
            v.mHeightScale = 0.8f;
        else if (language == 4 || language == 5 || language == 6 || language == 11)
            v.mHeightScale = 0.9f;
        break;
    // Set 0 gives message 1232 and set 5 gives 1237. Set 9 wraps round to entry 0, random, while
    // sets 6 to 8 lie past the table and give -1.
    case 5:
        // Entry 0 of the set names is random, so set n reads entry n + 1.
        v.mMessage = rule.isRandomObjSetNo ? 124 : conditionMessage(5, (rule.objSetNo + 1) % 10, v.mBase);
        break;
    case 6:
        v.mNumber = sNetRuleMediator::getWarPotential(rule.warPotentialGauge);
        break;
    case 7:
        choice(rule.isTeamAtckValid != 0, 46, 45);
        v.mIsLocked = rule.gameRule == kRuleKfp;
        break;
    case 8:
        choice(rule.groupMethod == 0, 58, 59);
        break;
    case 9:
        // One less than the open slots: 8 slots show as 7. With 0 slots the result is -1, which
        // isn't drawn as a number.
        v.mNumber = rule.openSlot - 1;
        break;
    case 10:
        choice(rule.isHalfTimeBattle == 0, 59, 58);
        break;
    case 11:
        v.mNumber = pick({1, 2, 3, 5}, rule.customValue11);
        v.mHasUnit = language == kUnitLanguage;
        break;
    case 12:
        choice(rule.isSuddenDeath == 0, 59, 58);
        break;
    case 13:
        // The rule decides both the field and the table, so the same index means different
        // numbers: index 1 is 20 under `kRuleKfp` and 5 under the others.
        v.mNumber = rule.gameRule == kRuleKfp ? pick({10, 20, 30, 40}, rule.customValue13b)
                                              : pick({3, 5, 10, 15, 20}, rule.customValue13);
        break;
    case 15:
        v.mNumber = pick({1, 2, 3, 5}, rule.customValue15);
        v.mHasUnit = language == kUnitLanguage;
        break;
    case 16:
    case 17:
    case 18:
        v.mMessage = pick({124, 1185, 1186}, rule.customValue16);
        v.mIsLocked = LobbyMenu != 0;
        break;
    case 19:
        v.mNumber = rule.openSlot;
        v.mIsLocked = kept;
        break;
    case 20:
        v.mNumber = rule.privateSlot;
        v.mIsLocked = kept;
        break;
    case 21:
        v.mMessage = conditionMessage(21, rule.netMode, v.mBase);
        v.mIsLocked = isLobbyMode(ModeLink) || kept;
        break;
    case 22:
        v.mMessage = conditionMessage(22, rule.isGoldOnly, v.mBase);
        v.mIsLocked = kept;
        if (language == 5 && rule.isGoldOnly == 0)
            v.mHeightScale = 0.8f;
        break;
    default:
        break;
    }
    // This comes after the switch so that it overrides whatever lock the item set for itself.
    if (mDrawMode == 4 && isUnavailableRecord(rule))
        v.mIsLocked = true;
    return v;
}

void uIdNetLobby00::drawRuleValue(cTrans* context, const cSessionRule& rule, u32 item, f32 x, f32 y,
                                  f32 cell) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    const RuleValue v = ruleValue(rule, item);
    sMessage::TextStyle style;
    style.mFlags = menu::kCentred;
    // The lock only darkens the text; the value is still drawn.
    if (v.mIsLocked)
        style.mColour = modulateColor(style.mColour, 0xFF707070);
    const sMessage::Box box{x, y, cell, cell * v.mHeightScale};
    // A number wins over a message, and 0 counts as a number. When both are negative nothing is
    // drawn.
    if (v.mNumber >= 0)
        drawNumberWithUnit(*m, context, v.mNumber, box, style, v.mHasUnit);
    else if (v.mMessage >= 0)
        m->drawMessageOffset(context, v.mBase, v.mMessage, box, style);
}
