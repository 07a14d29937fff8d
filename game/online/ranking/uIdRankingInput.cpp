// The leaderboard screen's frames: status steps, hot areas, pickers and browsing.
#include "GameShared.h"
#include "MenuInput.h"
#include "sMessage.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uIdRanking.h"

#include <cstring>

namespace {

// Runs the leaderboard screen one frame at a time. update gathers mouse and key state, finds the
// hot areas and hands the frame to a picker or to browse, according to mTrialPicker and
// mScorePicker. A picked board or a chosen view sets ModeLoad; browse then calls loadStep until it
// reports a page or a failure, and scrolling works only in ModeBrowse. mRepeatDir and mRepeatCount
// carry a held scroll across frames, so that a long hold loads its first page and its last but not
// those between.
constexpr u32 kPadLeftShoulders = 0x500, kPadRightShoulders = 0xA00;
constexpr u32 kPadUpDownTrigger = 0x50050;
constexpr u32 kPadClearsHover = 0xF60F0;
constexpr u32 kKeyPageUp = 33, kKeyPageDown = 34;
constexpr s32 kPageStepSmall = 100, kPageStepLarge = 1000;

const sVelderPad::Output* output() { return pad() ? &pad()->getOutput(0) : nullptr; }
u32 rankingInputPadHeld() { return output() ? output()->mOn : 0; }
u32 padRelease() { return output() ? output()->mRel : 0; }
bool keyDown(u32 code) { return pad() && pad()->isKeyDown(code); }

/// The held word of a scroll direction.
u32 heldWordOf(s32 direction) {
    // An unknown direction gives 0, which no held button can match, so scrollBoard treats such a
    // scroll as released.
    switch (direction) {
    case 1:
        return menu::kPadUp;
    case 2:
        return menu::kPadDown;
    case 3:
        return kPadLeftShoulders;
    case 4:
        return kPadRightShoulders;
    default:
        return 0;
    }
}

}  // namespace

void uIdRanking::update() {
    if (sVelderPad* p = pad())
        p->mStopPcConv |= sVelderPad::StopPcMenu | sVelderPad::StopPcMenuPage;
    uSprLayout::update();
    if (!mpResource)
        return;
    if (sNetwork::spInstance && sNetwork::spInstance->isErrorOccured())
        return;
    // The first frame with a loaded resource only shows the tiles and the bars. Input starts on
    // the next one.
    if (mStatus == StatusNew || mStatus == StatusPassing) {
        mStatus = StatusRunning;
        for (uSprMap& tile : mTile)
            tile.mIsDisp = 1;
        setBarsVisible(mType);
        return;
    }
    if (mStatus != StatusRunning)
        return;
    if (mRequestWait > 0.0f)
        mRequestWait -= frameStep();
    // The area has to be saved before gatherInput, which may clear mIsHover; checkAreas needs it
    // to tell a new area from one the mouse was already on.
    const s32 hovered = mIsHover ? s32(mHoverArea) : -1;
    gatherInput();
    checkAreas(hovered);
    // The order matters on the trial board: backing out of it leaves mScorePicker at 4 and
    // mTrialPicker at 1, and this test comes first. Any value that matches no picker, such as 0, 4
    // or a shown board, ends up in browse.
    if (mTrialPicker == 1) {
        if (pickTrialDiff())
            mStatus = StatusClosed;
    } else if (mScorePicker == 1) {
        if (pickScoreMission())
            mStatus = StatusClosed;
    } else if (mScorePicker == 2) {
        if (pickScoreDiff())
            mScorePicker = 1;
    } else if (browse()) {
        mStatus = StatusClosed;
    }
}

void uIdRanking::gatherInput() {
    // Last frame's wheel state is kept before it is overwritten, because scrollBoard recognises
    // the end of a wheel scroll by the change from on to off.
    mWasWheelUp = mIsWheelUp;
    mWasWheelDown = mIsWheelDown;
    // An active mouse clears the hover since checkAreas finds it afresh. With an idle mouse the
    // highlight stays until a pad button, Enter, Backspace or loading takes it away.
    if (menu::mouseActive() || (menu::padTrigger() & kPadClearsHover) ||
        menu::keyTriggered(menu::kKeyEnter) || menu::keyTriggered(menu::kKeyBackspace) || mIsBusy)
        mIsHover = false;
    // While busy, clicks, wheel and keys are dropped instead of kept for later. The pad is read
    // directly elsewhere, so browse has its own busy test for back.
    if (mIsBusy) {
        mIsLeftClick = mIsRightClick = mIsWheelUp = mIsWheelDown = mIsEnter = mIsBackspace = false;
        return;
    }
    mIsLeftClick = menu::action(menu::kActionLeftClick);
    mIsRightClick = menu::action(menu::kActionRightClick);
    mIsWheelUp = menu::action(menu::kActionWheelUp);
    mIsWheelDown = menu::action(menu::kActionWheelDown);
    mIsEnter = menu::keyTriggered(menu::kKeyEnter);
    mIsBackspace = menu::keyTriggered(menu::kKeyBackspace);
}

bool uIdRanking::isAreaActive(u32 area) const {
    if (area <= AreaPickerBack)
        return isPickerOpen();
    if (isPickerOpen())
        return false;
    return area != AreaGamerCard || mIsCardActive;
}

uIdRanking::Rect uIdRanking::areaRect(u32 area) const {
    struct Spec {
        f32 x, y;
        s32 message;
        u32 align;  // 0 left, 1 centred, 2 right
    };
    // In the order of Area, with the three view tabs in the last places so that AreaView0 + k
    // reaches them. Positions and messages repeat those of drawBoard and drawPicker; text moved
    // there has to be moved here too.
    static constexpr Spec kAreas[AreaNum] = {{640, 620, 67, 0},   {1018, 620, 1153, 0}, {232, 620, 67, 0},
                                             {640, 620, 1153, 1}, {1048, 620, 943, 2},  {232, 562, 930, 0},
                                             {640, 562, 931, 1},  {1048, 562, 932, 2}};
    const Spec& spec = kAreas[area % AreaNum];
    const f32 x = area == AreaGamerCard && menu::language() == 6 ? 1108.0f : spec.x;
    Rect rect{x, spec.y, 0.0f, 0.0f};
    if (sMessage* m = sMessage::spInstance) {
        sMessage::Box box;
        m->getMessageLengthOffset(spec.message, 0, box, {x, spec.y, 24.0f, 24.0f}, menu::kPlain);
        rect.fw = box.w;
        rect.fh = box.h;
    }
    // The text is measured as if left-aligned and then shifted. A centred text 100 wide at 640
    // starts at 590, and with the margin the area runs from 586 with a width of 108.
    if (spec.align == 1)
        rect.fx -= rect.fw / 2.0f;
    else if (spec.align == 2)
        rect.fx -= rect.fw;
    return {rect.fx - 4.0f, rect.fy - 2.0f, rect.fw + 8.0f, rect.fh + 4.0f};
}

void uIdRanking::checkAreas(s32 hovered) {
    // The flags are cleared even when the mouse is idle, so a highlight that is still drawn does
    // not count as an area under the mouse and a click on it does nothing.
    for (bool& on : mIsOnArea)
        on = false;
    if (mIsBusy || !menu::mouseActive())
        return;
    for (u32 area = 0; area < AreaNum; ++area) {
        if (!isAreaActive(area))
            continue;
        const Rect r = areaRect(area);
        if (!menu::mouseIn(r.fx, r.fy, r.fw, r.fh))
            continue;
        // If two areas overlap, both flags are set, but the highlight and the sound go to the
        // later one.
        mIsHover = true;
        mIsOnArea[area] = true;
        mHoverRect = r;
        mHoverArea = area;
    }
    if (mIsHover && s32(mHoverArea) != hovered)
        playSound(0);
}

// One frame of a picker list of `count` rows 32 high from (`x`, `y`): pad, wheel and a moving mouse move
// `choice`; decide after the mission opens the difficulty picker, else loads the board. True on back.
bool uIdRanking::pick(s32& choice, s32 count, u32 picker, f32 x, f32 y, f32 w) {
    mIsBusy = false;
    uSprMap* cursor = pickerItem(picker, 0);
    // The item is displayed by drawPicker, so the picker takes no input before it has been drawn.
    if (cursor->mIsDisp != 1)
        return false;
    const u32 trigger = menu::padTrigger();
    // Back is tested before decide and wins when both come in one frame. What true means is up to
    // the caller: update closes the screen from the first picker and returns to the missions from
    // the difficulty list.
    if ((trigger & menu::kPadCancel) || mIsRightClick || mIsBackspace ||
        (mIsLeftClick && mIsOnArea[AreaPickerBack])) {
        playSound(2);
        return true;
    }
    // Decide returns before any move below, so it takes the choice as it stood at the end of the
    // last frame. Enter also needs the mouse to be on the cursor item.
    if ((trigger & menu::kPadDecide) || ((mIsLeftClick || mIsEnter) && isCursorOnItem(cursor)) ||
        (mIsLeftClick && mIsOnArea[AreaPickerDecide])) {
        playSound(1);
        if (picker == 1)
            mScorePicker = 2;
        else
            choosePickedBoard();
        return false;
    }
    const u32 repeat = menu::padRepeat();
    if ((repeat & menu::kPadDown) || mIsWheelDown) {
        choice = (choice + 1) % count;
        playSound(0);
    } else if ((repeat & menu::kPadUp) || mIsWheelUp) {
        // Adding `count` first keeps the dividend from going negative: with 11 missions, up from 0
        // gives (0 + 10) % 11 = 10, and down from 10 gives 0.
        choice = (choice + count - 1) % count;
        playSound(0);
    }
    // Only a moving mouse picks a row, otherwise a resting one would pull the choice back after
    // each pad step.
    if (menu::mouseMoved()) {
        for (s32 k = 0; k < count; ++k) {
            if (menu::mouseIn(x, y + 32.0f * f32(k), w, 32.0f) && k != choice) {
                choice = k;
                playSound(0);
                break;
            }
        }
    }
    return false;
}

void uIdRanking::choosePickedBoard() {
    if (mType == 3)
        mTrialPicker = 2;
    else
        mScorePicker = 3;
    // Busy is set at once so that this frame already draws the waiting message instead of the old
    // rows. It also makes browse ignore back until it clears the flag on its next run.
    mIsBusy = true;
    setMode(ModeLoad);
    setBarsVisible(mType);
    mCursor = mPageTop = 0;
    mView = mViewTab = ViewTop;
}

bool uIdRanking::pickTrialDiff() { return pick(mTrialDiff, 3, 0, 518.0f, 274.0f, 234.0f); }
bool uIdRanking::pickScoreMission() { return pick(mScoreMission, 11, 1, 224.0f, 134.0f, 276.0f); }
bool uIdRanking::pickScoreDiff() { return pick(mScoreDiff, 3, 2, 678.0f, 134.0f, 230.0f); }

void uIdRanking::clearRepeat() { mRepeatDir = mRepeatCount = 0; }

void uIdRanking::chooseView() {
    playSound(1);
    mView = mViewTab;
    mIsViewChanged = true;
    clearRepeat();
    setMode(ModeLoad);
}

void uIdRanking::pageChange(s32 direction) {
    // The friends view loads on every page turn and keeps no repeat count, so a held scroll there
    // does not skip over pages.
    if (mView == ViewFriends) {
        setMode(ModeLoad);
        return;
    }
    // The first turn in a direction loads its page; further ones only show empty numbered rows.
    // Holding a 1000 step from the top loads 1000, passes 2000 and 3000 unloaded, and on release
    // scrollBoard loads 3000. Without the count each step would start a load.
    if (mRepeatDir != direction)
        mRepeatCount = 0;
    mRepeatDir = direction;
    ++mRepeatCount;
    if (mRepeatCount == 1)
        setMode(ModeLoad);
    else
        resetPageRows();
}

// The first of each pair of view arrows pulses between alpha 64 and 255.
void uIdRanking::blinkArrows(bool shown) {
    mArrowAlpha += s32(f32(mArrowStep) * frameStep());
    // At either end the sign of the step is forced, not flipped, so alpha cannot get stuck at a
    // bound. From 192 at 8 a frame it is clamped to 255 on the eighth frame and then falls.
    if (mArrowAlpha <= 64) {
        mArrowAlpha = 64;
        mArrowStep = mArrowStep < 0 ? -mArrowStep : mArrowStep;
    } else if (mArrowAlpha >= 255) {
        mArrowAlpha = 255;
        mArrowStep = mArrowStep > 0 ? -mArrowStep : mArrowStep;
    }
    static constexpr const char* kArrows[4] = {"008_cursor_left0", "009_cursor_left1", "010_cursor_right0",
                                               "011_cursor_right1"};
    for (u32 i = 0; i < 4; ++i) {
        uSprMap* arrow = findItem(ZeText(kArrows[i]));
        if (!arrow)
            continue;
        arrow->mIsDisp = shown ? 1 : 0;
        // The colour is taken afresh from the base colour each time, so the alpha put in for the
        // pulsing arrows does not build up.
        arrow->mColor = arrow->mBaseColor;
        if (i % 2 == 0)
            arrow->mColor = (arrow->mColor & 0x00FFFFFF) | u32(mArrowAlpha & 0xFF) << 24;
    }
}

void uIdRanking::showGamerCard() {
    const RankRow& row = mPageRows[u32(mCursor) % kPageRowNum];
    if (!mpStatsResult || !row.isValid)
        return;
    const s32 user = sStorage::spInstance ? sStorage::spInstance->getUserIndex() : 0;
    fwLiveShowPlayerCard(user >= 0 ? u32(user) : 0u, row.xuid);
}

void uIdRanking::moveUp() {
    if (!(mPageTop == 0 && mCursor == 0))
        playSound(0);
    if (mCursor > 0) {
        --mCursor;
        // A step inside the page sets the direction but does not raise mRepeatCount, which counts
        // page turns. A change of direction starts that count again.
        if (mView != ViewFriends) {
            if (mRepeatDir != 1)
                mRepeatCount = 0;
            mRepeatDir = 1;
        }
        return;
    }
    if (mPageTop > 0) {
        // The cursor goes to the last row of the page before, so the move is one rank: from top 20
        // and row 0, rank 21, to top 10 and row 9, rank 20.
        mPageTop -= 10;
        mCursor = 9;
        pageChange(1);
    }
}

// Down from the page's last row turns to the next page; the last page of the top boards has nine rows and the
// friends view ends at its last friend.
void uIdRanking::moveDown() {
    const bool friends = mView == ViewFriends;
    // Integer division gives the top of the friends' last page: 23 friends give 20. The other
    // views end at 9999990, where row 8 is the last.
    const s32 lastOffset = friends ? (mFriendNum / 10) * 10 : kLastPageTop;
    const s32 lastRow = !friends && mPageTop >= kLastPageTop ? 8 : 9;
    if (!(mPageTop >= lastOffset && mCursor >= lastRow))
        playSound(0);
    if (mCursor < lastRow) {
        ++mCursor;
        if (!friends) {
            if (mRepeatDir != 2)
                mRepeatCount = 0;
            mRepeatDir = 2;
        }
        if (mCursor == 9 && mPageTop >= kLastPageTop && !friends)
            mCursor = 8;
        return;
    }
    mPageTop += 10;
    // Past the end the page top is put back and neither the cursor nor the mode changes, so
    // nothing is loaded. From 9999990 the sum is 10000000, over the limit of 9999999, while from
    // 9999980 it is 9999990 and passes as a normal turn.
    if (mPageTop >= lastOffset + 9) {
        mPageTop = lastOffset;
        return;
    }
    mCursor = 0;
    pageChange(2);
}

// One frame of the board: back leaves the screen (the trial and score boards return to their picker), then
// the page loads or scrolls and the view tabs answer. True once the load failed or the screen leaves.
bool uIdRanking::browse() {
    const u32 trigger = menu::padTrigger();
    // mIsBusy still holds last frame's value here, since it is cleared further down. Back
    // therefore does nothing while a load is under way.
    if (!mIsBusy && ((trigger & menu::kPadCancel) || mIsRightClick || mIsBackspace ||
                     (mIsLeftClick && mIsOnArea[AreaBack]))) {
        playSound(2);
        // A shown trial board goes back to its picker and a shown score board to its difficulty
        // list; the value not in use becomes 4, which opens no picker. The online boards take
        // ModeLeave instead and close on the next frame, through the default case below.
        mTrialPicker = mTrialPicker == 2 ? 1 : 4;
        mScorePicker = mScorePicker == 3 ? 2 : 4;
        if (mType <= 2)
            setMode(ModeLeave);
        else
            setBarsVisible(mType);
        return false;
    }
    mScrollClock += frameStep();
    mIsBusy = false;
    const u32 held = rankingInputPadHeld();
    switch (getMode()) {
    case ModeLoad:
        loadStep();
        if (mLoadResult == 1)
            setMode(ModeBrowse);
        else if (mLoadResult == 2)
            setMode(ModeFailed);
        blinkArrows(false);
        // The last page has nine rows, so a cursor that came from row 9 of a full page is pulled
        // up to row 8.
        if (mPageTop == kLastPageTop && mCursor == 9)
            mCursor = 8;
        return false;
    case ModeBrowse:
        break;
    default:
        playSound(2);
        return true;
    }
    hoverRow();
    const u32 repeat = menu::padRepeat();
    if (!scrollBoard(trigger, held, repeat))
        return false;
    // scrollBoard may have just asked for a page. The tabs are then skipped so that a view choice
    // does not interfere with that load in the same frame.
    if (getMode() == ModeBrowse)
        browseViews(trigger, repeat);
    return false;
}

void uIdRanking::hoverRow() {
    if (menu::mouseMoved()) {
        for (u32 i = 0; i < kPageRowNum; ++i) {
            // Empty rows are passed over, so while a held scroll shows placeholders the mouse does
            // not move the cursor.
            if (mPageRows[i].isValid && menu::mouseIn(144.0f, 128.0f + 36.0f * f32(i), 994.0f, 36.0f)) {
                if (mCursor != s32(i))
                    playSound(0);
                mCursor = s32(i);
                break;
            }
        }
    }
}

bool uIdRanking::scrollBoard(u32 trigger, u32 held, u32 repeat) {
    const bool friends = mView == ViewFriends;
    const bool leftShoulder = held & kPadLeftShoulders, rightShoulder = held & kPadRightShoulders;
    // More than one page turn means the rows on screen are placeholders and the page at mPageTop
    // has yet to be loaded.
    const bool holding = mRepeatCount > 1 && !friends;
    const bool up = (repeat & menu::kPadUp) ||
                    (menu::keyTriggered(menu::kKeyUp) && holding && (leftShoulder || rightShoulder)) ||
                    mIsWheelUp;
    const bool down = (repeat & menu::kPadDown) ||
                      (menu::keyTriggered(menu::kKeyDown) && holding && (leftShoulder || rightShoulder)) ||
                      mIsWheelDown;
    const bool forward = (repeat & kPadRightShoulders) || (menu::keyTriggered(kKeyPageDown) && holding);
    const bool back = (repeat & kPadLeftShoulders) || (menu::keyTriggered(kKeyPageUp) && holding);
    if (up || down) {
        // A page hold at the board's end turns into the up or down; a fresh up or down ends it.
        if (holding && (mRepeatDir == 3 || mRepeatDir == 4)) {
            // At the end of the board the page buttons have nothing left to do, so the hold goes
            // on under the direction of the up or down that came in.
            if ((mPageTop == 0 && mRepeatDir == 3 && leftShoulder) ||
                (mPageTop >= kLastPageTop && mRepeatDir == 4 && rightShoulder))
                mRepeatDir = up ? 1 : 2;
            if ((trigger & kPadUpDownTrigger) || keyDown(menu::kKeyUp) || keyDown(menu::kKeyDown) ||
                mIsWheelUp || mIsWheelDown) {
                // The pages passed during the hold were not loaded, so the one it stopped on has
                // to be requested now. The cursor does not move in this frame.
                setMode(ModeLoad);
                clearRepeat();
                return false;
            }
        }
        if (up)
            moveUp();
        else
            moveDown();
    } else if (forward || back) {
        if (friends)
            return false;
        if (back) {
            if (mPageTop > 0) {
                playSound(0);
                // LB steps 100 ranks and the other left input 1000. A step past the top stops at
                // 0: from 250, a step of 1000 gives -750 and then 0.
                mPageTop -= (held & menu::kPadLB) ? kPageStepSmall : kPageStepLarge;
                if (mPageTop < 0)
                    mPageTop = 0;
                pageChange(3);
            }
        } else if (mPageTop >= kLastPageTop) {
            if (mCursor == 9)
                mCursor = 8;
        } else {
            playSound(0);
            mPageTop += (held & menu::kPadRB) ? kPageStepSmall : kPageStepLarge;
            // A step past the end lands on the nine-row page: 9999500 + 1000 is 10000500, which
            // becomes 9999990.
            if (mPageTop > 9999999)
                mPageTop = kLastPageTop;
            pageChange(4);
        }
    } else if (!mIsBusy && mRepeatDir != 0) {
        const u32 word = heldWordOf(mRepeatDir);
        const bool wheelEnded = (mRepeatDir == 1 && mWasWheelUp && !mIsWheelUp) ||
                                (mRepeatDir == 2 && mWasWheelDown && !mIsWheelDown);
        // The wheel has no held button, so a wheel scroll ends as soon as a frame brings no
        // further notch.
        if ((padRelease() & word) || !(held & word) || wheelEnded) {
            if (!friends) {
                // The count has to be read before clearRepeat wipes it. After a single turn the
                // page is already loaded and no new request is needed; after two or more the final
                // page is loaded here.
                const bool scrolled = mRepeatCount > 1;
                clearRepeat();
                if (scrolled)
                    setMode(ModeLoad);
            }
        }
    }
    return true;
}

// Left and right step the view tab; a click on a tab or decide loads that view. Y shows the gamer card of the
// row under the cursor.
void uIdRanking::browseViews(u32 trigger, u32 repeat) {
    if ((repeat & menu::kPadLeft) || (mIsLeftClick && isCursorOnItem(findItem(ZeText("009_cursor_left1"))))) {
        playSound(0);
        // Adding 2 modulo 3 is a step back without a negative number: tab 0 goes to 2, and 2 goes
        // to 1.
        mViewTab = (mViewTab + 2) % 3;
    } else if ((repeat & menu::kPadRight) ||
               (mIsLeftClick && isCursorOnItem(findItem(ZeText("011_cursor_right1"))))) {
        playSound(0);
        mViewTab = (mViewTab + 1) % 3;
    }
    for (u32 k = 0; k < 3; ++k) {
        if (!mIsOnArea[AreaView0 + k])
            continue;
        // Pointing at a tab only marks it. The rows stay those of mView until a click or decide
        // calls chooseView.
        mViewTab = s32(k);
        if (mIsLeftClick) {
            chooseView();
            return;
        }
    }
    if ((trigger & menu::kPadDecide) || (mIsLeftClick && mIsOnArea[AreaDecide])) {
        chooseView();
        return;
    }
    blinkArrows(true);
    if ((trigger & menu::kPadY) || (mIsLeftClick && mIsOnArea[AreaGamerCard]) ||
        menu::keyTriggered(menu::kKeyY))
        showGamerCard();
}
