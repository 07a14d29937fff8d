// The lobby's member display, its eight-row list cursor, the list rows with the scroll thumb, and the team
// screen.
#include "GameShared.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "rTexture.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uIdNetLobby00.h"
#include "uIdNetLobby01.h"
#include "uIdNetLobby02.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The last row of the window, counted from 0. `mSelectDispNo` is held to it wherever the cursor
// moves down, so it has to change together with `kWindowRows`.
constexpr s32 kLastRow = 7;
constexpr u32 kActionLeftHeld = 16;
// The mouse rectangles of the rows: row 3 covers 376 to 408, and the 8 units below it belong to no
// row. `placeListRows` moves the highlight by a literal 40 per row, which must stay equal to the
// step here.
constexpr f32 kRowX = 112.0f, kRowY = 256.0f, kLobbyMembersRowStep = 40.0f, kLobbyMembersRowHeight = 32.0f;
constexpr f32 kBarY = 286.0f, kBarWidth = 24.0f, kBarHeight = 276.0f;
constexpr f32 kThumbTrack = 272.0f;
constexpr u32 kStateHosting = 3, kStateJoining = 4, kStateStarting = 11;
constexpr u32 kNormalColour = 0xFFFFFFFF, kHighlightColour = 0xFFF0C040;

// Copies as many bytes as the display name holds, so the rule's name must be at least that long.
// The rank is shifted up by one, so a stored 0 becomes 1, while `buildMemberDisplay` writes 0 for
// members who are away. `isLobby` is not set here; `buildMemberDisplay` settles it once all the
// rows are placed.
memberDisplayEntry entryOf(const cPersonalRule& rule, u8 invited) {
    memberDisplayEntry entry;
    entry.isValid = 1;
    entry.isInvited = invited;
    entry.ID = rule.id;
    std::memcpy(entry.name, rule.name, sizeof(entry.name));
    entry.rank = rule.skarrowRank + 1;
    return entry;
}

}  // namespace

// Rebuilds the rows from the mediator's rules in a fixed order: the host, invited members,
// reserved private slots, the other members, then blanks. After that it decides who is in the
// lobby and repairs the cursor for the new length. Without a mediator the previous rows and counts
// stay as they were.
void uIdNetLobby00::buildMemberDisplay() {
    const sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    if (!mediator)
        return;
    const cSessionRule session = mediator->mSessionRule;
    mValidTermsCnt = 0;
    u32 i = 0;
    const cPersonalRule host = mediator->getPersonalRule(0);
    // `i` is the next free row. When player 0 is not valid it stays 0, and the next member found
    // takes the first row instead of leaving a gap.
    if (host.isValid) {
        mMemberDisp[i++] = entryOf(host, 0);
        mValidTermsCnt = 1;
    }
    if (LobbyMenu == 1 && !isLobbyMode(ModeLink)) {
        mInvitedJoinNum = 0;
        for (u32 n = 1; n < sNetRuleMediator::kPlayerNum && i < kMemberNum; ++n) {
            const cPersonalRule rule = mediator->getPersonalRule(n);
            if (rule.isValid && rule.isInvited) {
                mMemberDisp[i++] = entryOf(rule, 1);
                ++mInvitedJoinNum;
            }
        }
        // Private slots nobody has taken yet get a placeholder row: 3 slots with 1 invited member
        // present add 2 rows. With more invited members than slots the difference is negative and
        // nothing is added. Placeholders lengthen the list but, like invited members, do not count
        // in `mValidTermsCnt`.
        for (s32 reserved = session.privateSlot - mInvitedJoinNum; reserved > 0 && i < kMemberNum;
             --reserved) {
            mMemberDisp[i] = memberDisplayEntry();
            mMemberDisp[i++].isInvited = 1;
        }
    }
    // Invited members are skipped because the block above has already placed them.
    // `mValidTermsCnt` therefore ends as the host plus the uninvited members.
    for (u32 n = 1; n < sNetRuleMediator::kPlayerNum && i < kMemberNum; ++n) {
        const cPersonalRule rule = mediator->getPersonalRule(n);
        if (rule.isValid && !rule.isInvited) {
            mMemberDisp[i++] = entryOf(rule, 0);
            ++mValidTermsCnt;
        }
    }
    // Blanks the rows past the new end, so that members of a longer earlier list do not linger
    // there.
    for (u32 n = i; n < kMemberNum; ++n)
        mMemberDisp[n] = memberDisplayEntry();
    if (vdNet::getMemberCount() < 2) {
        for (memberDisplayEntry& entry : mMemberDisp) {
            if (!entry.isValid)
                entry.isLobby = 0;
        }
        // The cast turns a negative index into a very large one, so the range test below rejects
        // it as well.
        const u32 own = u32(online::myIndex());
        if (own < kMemberNum)
            mMemberDisp[own].isLobby = 1;
    } else {
        const s32 state = vdNet::getState();
        // In these three states a member whose ready value is not 0 counts as away; in other
        // states a valid entry is enough to be present. An ID outside the player range is not
        // asked about and counts as present.
        const bool starting = state == kStateHosting || state == kStateJoining || state == kStateStarting;
        for (memberDisplayEntry& entry : mMemberDisp) {
            // The ready value is asked only of a peer index the layer knows.
            const bool away = !entry.isValid || (starting && entry.ID < sNetRuleMediator::kPlayerNum &&
                                                 vdNet::getPeerReadyValue(s32(entry.ID)) != 0);
            entry.isLobby = away ? 0 : 1;
            if (away)
                entry.rank = 0;
        }
    }
    const s32 count = s32(i);
    mMemberDispNumOld = mMemberDispNum;
    mMemberDispNum = count;
    // The cursor's entry is gone, so it moves to the new last one. In a list of eight or fewer its
    // window row becomes the same number, which puts the window's start back at entry 0.
    if (mSelectMember > count - 1) {
        if (count - 1 < s32(kWindowRows))
            mSelectDispNo = count - 1;
        mSelectMember = count - 1;
    } else if (mMemberDispNumOld > count && count > s32(kWindowRows) &&
               mSelectDispNo + count - s32(kWindowRows) < mSelectMember) {
        // The cursor's entry still exists, but the window now runs past the end, so its start is
        // pulled back by the number of rows lost. From 12 entries to 10, with entry 9 on row 5,
        // the window began at 4; row 7 makes it begin at 2 and show 2 to 9.
        mSelectDispNo += mMemberDispNumOld - count;
    }
}

bool uIdNetLobby00::isWideList() const { return isLobbyMode(ModeServer) && mDetailFlag == 0; }

// The cursor of an eight-row list over entries `min`-`max`, with `mSelectDispNo` its row in the window: the
// wheel, the rows and arrows under the mouse, the scroll bar dragged, then the pad and keys. Returns the new
// entry.
s32 uIdNetLobby00::memberListCursor(s32 index, s32 max, s32 min) {
    sVelderPad* p = pad();
    mIsArrowClicked = false;
    s32 direction = 0;  // +1 down, -1 up
    if (p && p->isActionOn(menu::kActionWheelDown))
        direction = 1;
    else if (p && p->isActionOn(menu::kActionWheelUp))
        direction = -1;
    // The wheel borrows the arrow flag, because the stepping code at the end acts on `direction`
    // only together with it. A wheel turn also skips the whole mouse block below.
    if (direction != 0)
        mIsArrowClicked = true;
    // The entry on the window's top row: entry 10 on row 3 means that the window starts at 7.
    const s32 first = mSelectMember - mSelectDispNo;
    const bool wide = isWideList();
    if (direction == 0 && p) {
        // Rows are under the mouse only while it is the active input.
        f32 rects[kWindowRows][4];
        for (u32 row = 0; row < kWindowRows; ++row) {
            rects[row][0] = kRowX;
            rects[row][1] = kRowY + kLobbyMembersRowStep * f32(row);
            rects[row][2] = wide ? 1060.0f : 526.0f;
            rects[row][3] = kLobbyMembersRowHeight;
        }
        s32 hit = -1;
        mIsRowHover = hitTestMouseRects(hit, rects, kWindowRows);
        if (mIsRowHover) {
            // The mouse is over an empty row below the last entry. With 3 entries and the mouse on
            // row 5, the cursor settles on entry 2 without a sound, and the row does not count as
            // hovered.
            if (first + hit > max) {
                mIsRowHover = false;
                mSelectDispNo = max - first;
                return max;
            }
            // A mouse resting on the cursor's own row falls through, so that arrows, scroll bar,
            // pad and keys still work. Moving to another row ends the call for this frame.
            if (hit != mSelectDispNo) {
                playSound(SoundCursor);
                mSelectDispNo = hit;
                return first + hit;
            }
        }
        // A click on an arrow jumps to the first or the last entry.
        const uSprMap* down = findItem(ZeText(wide ? "069_listplaybar07" : "056_casorback_bottom"));
        const uSprMap* up = findItem(ZeText(wide ? "067_listplaybar05" : "054_casorback_top"));
        if (down && isCursorOnItem(down))
            direction = 1;
        else if (up && isCursorOnItem(up))
            direction = -1;
        if (direction != 0 && mIsLeftClick) {
            mIsArrowClicked = true;
            playSound(SoundCursor);
            if (direction > 0) {
                // The last entry sits on the bottom row, or higher in a short list: a `max` of 11
                // gives row 7 and a window of 4 to 11, a `max` of 4 gives row 4.
                mSelectDispNo = std::min(max, kLastRow);
                return max;
            }
            mSelectDispNo = 0;
            return 0;
        }
        // `direction` was set by merely pointing at an arrow. Without a click it is dropped again,
        // or it could be mistaken for a step further down.
        if (!mIsLeftClick)
            direction = 0;
        // Holding the bar still scrolls a row a frame towards the mouse; moving it drags the list along.
        const f32 barX = wide ? 1174.0f : 644.0f;
        if (p->isMouseInRect(barX, kBarY, kBarWidth, kBarHeight) && p->isActionOn(kActionLeftHeld)) {
            mIsArrowClicked = true;
            const f32 offset = f32(p->mMousePos[1]) - scaleY(kBarY);
            // The mouse's height on the bar, turned into an entry number and cut to a whole one:
            // an offset of 150 with a `max` of 20 gives 150 / 276 * 20 = 10.87, so 10.
            const s32 w = s32(offset * (1.0f / kBarHeight) * f32(max));
            // -1 means that no press on the bar is under way. The first frame of a press takes the
            // current position as its anchor, and later frames measure movement from it.
            if (mDragIndex == -1)
                mDragIndex = w;
            if (w == mDragIndex) {
                if (p->mMouseMove[0] != 0 || p->mMouseMove[1] != 0 || mIsDragging)
                    return index;
                s32 shown = first;
                // Scrolls down until the window's fifth row reaches the mouse's entry or the
                // window reaches the end. With the window at 2, `w` 9 and `max` 20, it moves to 3.
                // The row drops by one in return, so the cursor keeps its entry unless it was
                // already on the top row.
                if (first + 4 < w && first + 9 <= max + 1) {
                    ++shown;
                    mSelectDispNo = std::max(mSelectDispNo - 1, 0);
                } else if (w < first + 4 && first - 1 >= min) {
                    --shown;
                    mSelectDispNo = std::min(mSelectDispNo + 1, kLastRow);
                } else {
                    return index;
                }
                playSound(SoundCursor);
                return shown + mSelectDispNo;
            }
            mIsDragging = 1;
            const s32 moved = first + w - mDragIndex;
            // The drag would push the window past an end, so the list stays put. The anchor still
            // moves to the mouse, and dragging back therefore takes effect at once.
            if ((w > mDragIndex && moved + 8 > max + 1) || (w < mDragIndex && moved < min)) {
                mDragIndex = w;
                return index;
            }
            // The row moves against the window to keep the cursor on its entry. With the window at
            // 4, the cursor on row 5 and `w` going from 6 to 8, the window moves to 6 and the row
            // to 3, still entry 9. Once the row is held at an edge, the entry moves with the
            // window.
            mSelectDispNo = std::clamp(mSelectDispNo + mDragIndex - w, 0, kLastRow);
            playSound(SoundCursor);
            mDragIndex = w;
            return moved + mSelectDispNo;
        }
        mIsDragging = 0;
        mDragIndex = -1;
    }
    const u32 repeat = p ? p->getOutput(0).mRep : 0;
    const bool keyDown = p && p->isKeyTriggered(menu::kKeyDown);
    const bool keyUp = p && p->isKeyTriggered(menu::kKeyUp);
    if ((repeat & 0x40040) || (mIsArrowClicked && direction > 0) || keyDown) {
        if (index + 1 > max)
            return max;
        playSound(SoundCursor);
        // The window scrolls when the cursor is already on the bottom row: from entry 7 on row 7
        // to entry 8 on row 7, the top row becomes entry 1. The list does not wrap at either end.
        mSelectDispNo = std::min(mSelectDispNo + 1, kLastRow);
        return index + 1;
    }
    if ((repeat & 0x10010) || (mIsArrowClicked && direction < 0) || keyUp) {
        if (index - 1 < min)
            return min;
        playSound(SoundCursor);
        mSelectDispNo = std::max(mSelectDispNo - 1, 0);
        return index - 1;
    }
    return index;
}

// `index` is the selected entry and `windowRow` its row in the window. The sprites are all
// switched first, because the thumb and the two scroll arrows may be hidden again below when the
// list is short.
void uIdNetLobby00::placeListRows(bool shown, s32 index, s32 count, s32 windowRow) {
    for (const char* name : {"075_listplay03", "063_listplaybar01", "065_listplaybar03", "066_listplaybar04",
                             "067_listplaybar05", "068_listplaybar06", "069_listplaybar07",
                             "070_listplaybar08", "064_listplaybar02"})
        showItem(name, shown);
    if (uSprMap* highlight = findItem(ZeText("075_listplay03")))
        highlight->mPosHDTV.mY = highlight->mBasePosHDTV.mY + (shown ? 40 * windowRow : 0);
    if (uSprMap* thumb = findItem(ZeText("064_listplaybar02"))) {
        if (count <= s32(kWindowRows)) {
            thumb->mIsDisp = 0;
        } else {
            // The thumb takes the visible share of the track, and the rest is divided over the
            // possible window starts. 16 entries give a thumb of half height and a step of (272 -
            // 136) / 8 = 17, so the last start, 8, moves it by 136. More than eight entries are
            // certain here, so the divisor is not 0.
            const f32 part = 8.0f / f32(count);
            thumb->mScaleHDTV.mH = s32(f32(thumb->mBaseScaleHDTV.mH) * part);
            const f32 step = (kThumbTrack - kThumbTrack * part) / f32(count - s32(kWindowRows));
            thumb->mPosHDTV.mY = thumb->mBasePosHDTV.mY + s32(std::lround(step * f32(index - windowRow)));
        }
    }
    static constexpr const char* kBlinking[] = {"067_listplaybar05", "069_listplaybar07",
                                                "071_listplayright01", "073_listplayleft01"};
    for (u32 i = 0; i < 4; ++i) {
        uSprMap* item = findItem(ZeText(kBlinking[i]));
        if (!item)
            continue;
        // Replaces the alpha byte alone and keeps the sprite's colour. The first two names must
        // stay the scroll arrows, as the test on `i` below relies on their order.
        item->mColor = (item->mColor & 0x00FFFFFF) | u32(std::clamp(mBlinkAlpha, 0, 255)) << 24;
        // The scroll arrows only over a list longer than the window.
        if (i < 2 && count < s32(kWindowRows))
            item->mIsDisp = 0;
    }
}

// Swaps the lobby's windows for the team screen: the backdrop of two, three or four teams and one team button
// for each team.
void uIdNetLobby00::enterTeamScreen() {
    const cSessionRule session =
        sNetRuleMediator::spInstance ? sNetRuleMediator::spInstance->mSessionRule : cSessionRule();
    static constexpr const char* kTeamBackdrop[] = {"etc\\online\\2team_BM", "etc\\online\\3team_BM",
                                                    "etc\\online\\4team_BM"};
    // Keeps the index into `kTeamBackdrop` within 0 to 2 whatever the rule holds: a `teamNum` of 0
    // is treated as 2 and one of 7 as 4.
    const u32 teams = std::clamp<u32>(session.teamNum, 2, 4);
    // Has to run before the two loads below, which overwrite both pointers without regard to what
    // they held.
    for (rTexture** texture : {&mpTeamBackdropTexture, &mpTeamBgTexture}) {
        cResource::replaceRef(*texture);
    }
    mpTeamBackdropTexture = velderLoadTyped<rTexture>(kTeamBackdrop[teams - 2]);
    mpTeamBgTexture = velderLoadTyped<rTexture>("etc\\online\\online_bg2_BM");
    showTitle(false);
    showItem("004_sentaku_bar", false);
    for (const char* name :
         {"002_typeA_window_0", "003_typeA_window_1", "015_typeB_window_0", "016_typeB_window1",
          "005_casorback_right", "006_casor_right", "007_casorbacl_left", "008_casor_left"})
        showItem(name, false);
    showMenuFrame(-1);
    placeListRows(false, 0, 0, 0);
    showListHeader(false);
    if (auto* backdrop = zeCast<uIdNetLobby01>(mpBackdrop))
        backdrop->mIsLatticeDisp = false;
    // In order of team number, matching the places `teamNamePos` gives: right, left, lower middle,
    // upper middle. With three teams the first three show and the last is hidden.
    static constexpr const char* kTeamButton[] = {"043_button_b", "044_button_x", "042_button_a",
                                                  "045_button_y"};
    for (u32 t = 0; t < 4; ++t)
        showItem(kTeamButton[t], t < teams);
    mDrawMode = 9;
}

bool uIdNetLobby00::teamNamePos(s32 team, s32 k, f32& x, f32& y) {
    switch (team) {
    case 0:
        x = 1024.0f;
        y = 220.0f + 18.0f * f32(k);
        return true;
    case 1:
        x = 450.0f;
        y = 220.0f + 18.0f * f32(k);
        return true;
    case 2:
        x = 648.0f + 166.0f * f32(k / 7);
        // The fifteenth name would open a third column at 468; it goes on the height of that
        // column's seventh line instead, 468 + 18 * 6 = 576.
        y = k == 14 ? 576.0f : 468.0f + 18.0f * f32(k % 7);
        return true;
    case 3:
        x = 648.0f + 166.0f * f32(k / 7);
        y = 120.0f + 18.0f * f32(k % 7);
        return true;
    default:
        return false;
    }
}

void uIdNetLobby00::drawTeamMembers(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    const sNetRuleMediator* mediator = sNetRuleMediator::spInstance;
    if (!m || !mediator)
        return;
    const cSessionRule session = mediator->mSessionRule;
    sMessage::TextStyle style;
    style.mFlags = 0x5000;
    m->drawMessageOffset(context, 720, 84, {640.0f, 56.0f, 28.0f, 28.0f}, style);
    style.mFlags = 0x4000;
    m->drawMessageOffset(context, 720, session.groupMethod != 0 ? 87 : 85, {448.0f, 620.0f, 24.0f, 24.0f},
                         style);
    sMessage::Box end;
    // The label is measured so that the timer can follow it at any text length: a width of 200
    // puts the number at 136 + 200 + 8 = 344.
    m->getMessageLengthOffset(720, 86, end, {136.0f, 620.0f, 24.0f, 24.0f}, 0x4000);
    m->drawMessageOffset(context, 720, 86, {136.0f, 620.0f, 24.0f, 24.0f}, style);
    char timer[8];
    std::snprintf(timer, sizeof(timer), "%2d", session.gameStartTimer);
    m->drawText(context, timer, {136.0f + end.w + 8.0f, 620.0f, 24.0f, 24.0f}, style);
    const u32 own = u32(online::myIndex());
    s32 shown = 0;
    s32 perTeam[4] = {};
    for (u32 i = 0; i < sNetRuleMediator::kPlayerNum; ++i) {
        const cPersonalRule rule = mediator->getPersonalRule(i);
        if (!rule.isValid)
            continue;
        // The extra zeroed byte ends the string even when a name fills all of its bytes.
        char name[cPersonalRule::kNameLength + 1] = {};
        std::memcpy(name, rule.name, cPersonalRule::kNameLength);
        style.mColour = i == own ? kHighlightColour : kNormalColour;
        m->drawTextScroll(context, name, {112.0f, 116.0f + 32.0f * f32(shown), 24.0f, 24.0f}, 300.0f, 15,
                          mFTimerNameScr, style);
        ++shown;
        f32 x = 0.0f, y = 0.0f;
        // A team another machine sent past the four is drawn under none.
        if (!teamNamePos(rule.teamKind, perTeam[rule.teamKind & 3], x, y))
            continue;
        ++perTeam[rule.teamKind];
        m->drawTextScroll(context, name, {x, y, 18.0f, 18.0f}, 162.0f, 15, mFTimerNameScr, style);
    }
}
