/*
 * Runs the alert dialog, the notice grid and the quit confirmation from requests that sInfoManager
 * holds. update() takes a new alert type or notice kind into this object, then inputStep() reads
 * the answer and noticeStep() moves the grid; canDraw() draws what they left. State travels back
 * through the manager: 2 in mAlertState or mNoticeState means work is pending here, 0 that it has
 * ended, and mAlertResult holds 1 for the first answer or 2 for the second. A quit request takes
 * the input away from an open alert unless mAlertState is 1.
 */
#include "uIdAlert00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "cTrans.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sRender.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uIdAlert00, uSprLayout, Unit)

namespace {

/// The dialog's texts lie in front of its backdrop (3), its lines (2) and its cursor and window (1).
constexpr s32 kTextDepth = 0;
constexpr u32 kAlertDecide = 0x4000, kAlertCancel = 0x2000, kAlertLeft = 0x80080, kAlertRight = 0x20020;
// Holds the bits 0xFF00, Start (0x0008) and 0x0001. The direction bits, 0x10 to 0x80 and 0x10000
// upwards, lie outside it, so the cross and stick do not dismiss a KindAnyInput alert.
constexpr u32 kAnyButton = 0xFF09;
constexpr f32 kQuitFrames = 10.0f;
constexpr f32 kLineStep = 320.0f;

// Merges the triggers of outputs 0 and 1, so a press on either decides or cancels; cursor movement
// goes through menu::padRepeat(), which reads output 0 alone.
u32 alertPadTrigger() {
    const sVelderPad* p = pad();
    return p ? p->getOutput(0).mTrg | p->getOutput(1).mTrg : 0;
}

bool alertMouseIn(const uIdAlert00::Rect& r) { return pad() && pad()->isMouseInRect(r.x, r.y, r.w, r.h); }

// Replaces the alpha and keeps the RGB: 0xFF123456 with alpha 128 becomes 0x80123456. The base
// colour gets the same value, so the two stay equal.
void setItemColorAlpha(sprMap& item, u8 alpha) {
    item.mColor = (item.mColor & 0x00FFFFFF) | u32(alpha) << 24;
    item.mBaseColor = item.mColor;
}

}  // namespace

// The row number is the alert type, so moving a row changes what existing requests show. Row 45
// (kQuitType) is also read directly by quitStep() for its answer areas.
const uIdAlert00::Type uIdAlert00::kAlertTypeTable[kTypeNum] = {
    {-1, 0, {0, 0}, {0, 0}, {-1, -1}, 0},
    {100, 2, {304, 744}, {512, 512}, {101, 102}, 0},
    {2301, 2, {496, 672}, {512, 512}, {751, 752}, 0},
    {103, 2, {400, 696}, {512, 512}, {105, 106}, 0},
    {109, 2, {496, 672}, {512, 512}, {116, 117}, 0},
    {115, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {113, 2, {496, 672}, {512, 512}, {116, 117}, 0},
    {114, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {121, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {122, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {1403, 3, {584, 0}, {512, 0}, {67, -1}, 1},
    {1403, 3, {584, 0}, {512, 0}, {67, -1}, 1},
    {1410, 3, {584, 0}, {512, 0}, {67, -1}, 1},
    {1685, 2, {496, 672}, {512, 512}, {116, 106}, 0},
    {124, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {123, 2, {496, 672}, {512, 512}, {751, 752}, 0},
    {1682, 2, {496, 672}, {512, 512}, {751, 752}, 0},
    {125, 2, {304, 744}, {512, 512}, {101, 117}, 0},
    {126, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {1641, 4, {0, 0}, {0, 0}, {-1, -1}, 0},
    {1642, 4, {0, 0}, {0, 0}, {-1, -1}, 0},
    {129, 2, {496, 672}, {512, 512}, {116, 106}, 0},
    {130, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {131, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {2181, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {133, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {134, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {135, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {136, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {137, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {138, 2, {496, 672}, {512, 512}, {139, 140}, 0},
    {114, 4, {0, 0}, {0, 0}, {-1, -1}, 0},
    {135, 4, {0, 0}, {0, 0}, {-1, -1}, 0},
    {1635, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {1651, 5, {584, 0}, {512, 0}, {-1, -1}, 1},
    {1643, 4, {0, 0}, {0, 0}, {-1, -1}, 0},
    {1644, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {1403, 5, {584, 0}, {512, 0}, {-1, -1}, 1},
    {2308, 2, {496, 672}, {512, 512}, {751, 752}, 0},
    {1404, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {2309, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {2311, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {2312, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {1687, 3, {584, 0}, {512, 0}, {67, -1}, 1},
    {2179, 3, {584, 0}, {512, 0}, {67, -1}, 0},
    {2183, 2, {496, 672}, {410, 410}, {751, 752}, 0},
    {2184, 3, {584, 0}, {512, 0}, {67, -1}, 0},
};

const uIdAlert00::NoticeKind uIdAlert00::kNoticeKindTable[kNoticeKindNum] = {
    {0, 0, 0, 0}, {128, 0, 192, 12}, {128, 192, 0, 12}, {64, 0, 192, 12}, {64, 192, 0, 12},
};

// Clears the game info's alert and notice states and finds the items; the cursor, rings and window draw over
// the grid lines (priority 1 against 2).
uIdAlert00::uIdAlert00() {
    menu::locked([](sInfoManager& info) { info.mAlertState = 0; });
    menu::locked([](sInfoManager& info) { info.mNoticeState = 0; });
    mDimLevel = 0;
    menu::locked([](sInfoManager& info) { info.mIsScreenCover = 0; });
    menu::locked([](sInfoManager& info) { info.mAlertData.mTypeChangeReq = false; });
    menu::locked([](sInfoManager& info) { info.mNoticeReq = false; });
    if (sInfoManager* info = sInfoManager::spInstance) {
        // setType() runs here before setup(), with the item pointers still null; placeCursor() and
        // showRings() skip null items, so this settles the state but moves nothing on screen.
        info->requestAlert(0, false);
        setType(info->mType);
        info->requestNotice(0);
        setNotice(info->mNoticeKind);
    }
    mIsQuitDisp = false;
    menu::locked([](sInfoManager& info) { info.mIsQuitReq = false; });
    setFix(true);
    // A virtual call from a constructor runs this class's own version, not a derived override. It
    // comes before the findItem() calls because they look in the layout it loads.
    setup();
    static constexpr const char* kOn[3] = {"002_casor_on", "007_casor_on_1", "008_casor_on_2"};
    static constexpr const char* kOff[2] = {"001_casor_off", "006_casor_off_1"};
    static constexpr const char* kRing[3] = {"003_ring0", "004_ring1", "005_ring2"};
    for (u32 i = 0; i < 3; ++i) {
        mpCursorOn[i] = findItem(ZeText(kOn[i]));
        mpRing[i] = findItem(ZeText(kRing[i]));
    }
    for (u32 i = 0; i < 2; ++i)
        mpCursorOff[i] = findItem(ZeText(kOff[i]));
    mpWindow = findItem(ZeText("011_error_window"));
    const uSprMap* vertical = findItem(ZeText("010_koushi_1"));
    const uSprMap* horizontal = findItem(ZeText("009_koushi"));
    for (uSprMap& line : mVLines) {
        if (vertical)
            line.copyFrom(*vertical);
        line.mPrio = 2;
    }
    for (uSprMap& line : mHLines) {
        if (horizontal)
            line.copyFrom(*horizontal);
        line.mPrio = 2;
    }
    for (uSprMap* item : {mpCursorOn[0], mpCursorOn[1], mpCursorOn[2], mpCursorOff[0], mpCursorOff[1],
                          mpRing[0], mpRing[1], mpRing[2], mpWindow}) {
        if (item)
            item->mPrio = 1;
    }
    mQuitState = 0;
}

uIdAlert00::~uIdAlert00() {
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->markAlertGone(this);
}

bool uIdAlert00::setup() { return setupLayout(kLayoutNumber); }

const uIdAlert00::Type& uIdAlert00::getType(s32 type) const { return kAlertTypeTable[type]; }

void uIdAlert00::playSound(s32 number) { menu::playSound(number); }

bool uIdAlert00::isFirstAnswer() const {
    return sInfoManager::spInstance && sInfoManager::spInstance->mAlertData.mIsYes;
}

void uIdAlert00::setYes(bool yes) {
    menu::locked([yes](sInfoManager& info) { info.mAlertData.mIsYes = yes; });
}

void uIdAlert00::showWindow(bool show) {
    if (mpWindow)
        mpWindow->mIsDisp = show ? 1 : 0;
}

// Type 0 closes the alert; another lays out its answers and, unless it is text only or a wait, tells the game
// info that an answer is awaited.
void uIdAlert00::setType(s32 type) {
    if (type < 0 || type >= s32(kTypeNum))
        type = 0;
    mAlertType = type;
    if (type == 0) {
        menu::locked([](sInfoManager& info) { info.mAlertState = 0; });
        setYes(false);
        placeCursor(false);
        showRings(false);
        menu::locked([](sInfoManager& info) { info.mAlertResult = 0; });
        return;
    }
    // The layout comes first because placeCursor() reads the mButtonX it fills in.
    layoutButtons();
    placeCursor(isFirstAnswer());
    const u8 kind = getType(type).mKind;
    showRings(kind == KindWait);
    if (kind == KindText || kind == KindWait)
        return;
    // State 2 opens inputStep() to an answer. The old result is cleared under the same lock, so a
    // requester that takes the lock can't mistake the last alert's answer for this one.
    menu::locked([](sInfoManager& info) {
        info.mAlertState = 2;
        info.mAlertResult = 0;
    });
}

void uIdAlert00::setNotice(s32 kind) {
    // Asking for the current kind again replays nothing: the request ends at once with state 0,
    // and noticeStep() has nothing to do for it.
    if (kind == mNoticeKind) {
        menu::locked([](sInfoManager& info) { info.mNoticeState = 0; });
        return;
    }
    mNoticeKind = kind < 0 || kind >= s32(kNoticeKindNum) ? 0 : kind;
    // Byte 1 is the grid's phase in noticeStep(): 0 places the lines, 1 moves the columns, 2 moves
    // the rows. Without the reset a new kind would skip the placing, as the last one left the
    // phase at 2.
    setRnoByte(1, 0);
    mDimLevel = kNoticeKindTable[mNoticeKind].mStart;
    menu::locked([](sInfoManager& info) { info.mNoticeState = 2; });
}

// The cursor's lit parts on the chosen answer and its dark parts on the other.
void uIdAlert00::placeCursor(bool first) {
    const Type& type = getType(mAlertType);
    const bool shown = type.mKind == KindCursor;
    const u32 on = first ? 0 : 1, off = 1 - on;
    for (uSprMap* item : mpCursorOn) {
        if (!item)
            continue;
        item->mPosHDTV = {s32(mButtonX[on]), s32(type.mY[on])};
        item->mIsDisp = shown ? 1 : 0;
    }
    for (uSprMap* item : mpCursorOff) {
        if (!item)
            continue;
        item->mPosHDTV = {s32(mButtonX[off]), s32(type.mY[off])};
        item->mIsDisp = shown ? 1 : 0;
    }
}

void uIdAlert00::showRings(bool show) {
    for (uSprMap* ring : mpRing) {
        if (ring)
            ring->mIsDisp = show ? 1 : 0;
    }
}

void uIdAlert00::resetAnswer() {
    setYes(false);
    placeCursor(false);
    showRings(false);
}

void uIdAlert00::measureLabels(const Type& type, f32 (&w)[2], f32 (&h)[2]) const {
    for (u32 i = 0; i < 2; ++i) {
        w[i] = h[i] = 0.0f;
        sMessage* message = sMessage::spInstance;
        if (type.mLabel[i] < 0 || !message)
            continue;
        sMessage::Box box;
        // The 24 x 24 glyph size matches the one canDraw() uses for the labels; if they differ,
        // the mouse areas no longer fit the text.
        message->getMessageLengthOffset(type.mLabel[i], 0, box, {0.0f, 0.0f, 24.0f, 24.0f}, menu::kPlain);
        w[i] = box.w;
        h[i] = box.h;
    }
}

void uIdAlert00::layoutButtons() {
    const Type& type = getType(mAlertType);
    f32 w[2], h[2];
    measureLabels(type, w, h);
    if (type.mKind == KindCursor || type.mKind == KindTwo) {
        // Centres the pair on a width of 1280. With label widths 100 and 60 the total is 320, so
        // the first place is 480 and the second 480 + 100 + 140 = 720. canDraw() adds 20 to each,
        // so the second label ends at 800.
        mButtonX[0] = (1280.0f - (w[0] + w[1] + 160.0f)) * 0.5f;
        mButtonX[1] = mButtonX[0] + w[0] + 140.0f;
        // Both areas are centred on the first label's height.
        mButtonRect[0] = {mButtonX[0] - 20.0f, type.mY[0] - h[0] * 0.5f, w[0] + 40.0f, h[0]};
        mButtonRect[1] = {mButtonX[1] - 20.0f, type.mY[1] - h[0] * 0.5f, w[1] + 40.0f, h[1]};
        return;
    }
    mButtonX[0] = (1280.0f - w[0]) * 0.5f;
    mButtonRect[0] = {mButtonX[0], type.mY[0] - h[0] * 0.5f, w[0], h[0]};
}

void uIdAlert00::onFirstFrame() {
    setRno(getRno() & 0xFF);
    setItemsDisp(false);
    for (uSprMap& line : mVLines)
        line.mIsDisp = 0;
    for (uSprMap& line : mHLines)
        line.mIsDisp = 0;
}

// Each frame: takes the game info's new alert type and notice kind, follows its quit request, then the
// answers' input and the notice's grid.
void uIdAlert00::update() {
    uSprLayout::update();
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    if (info->mAlertData.mTypeChangeReq) {
        // The flag goes down before the type is read. A request that arrives in between raises it
        // again and is taken next frame; clearing it afterwards would lose that request.
        menu::locked([](sInfoManager& i) { i.mAlertData.mTypeChangeReq = false; });
        setType(info->mType);
    }
    if (info->mNoticeReq) {
        menu::locked([](sInfoManager& i) { i.mNoticeReq = false; });
        setNotice(info->mNoticeKind);
    }
    mIsQuitDisp = info->mIsQuitReq;
    // Requests are taken even without a layout, but answers, the quit window and the grid wait
    // until the resource is there.
    if (!mpResource)
        return;
    inputStep();
    noticeStep();
}

void uIdAlert00::answer(s32 result, s32 sound) {
    // Result and state change under one lock, so a requester that holds it and sees state 0 also
    // sees the result that closed the alert.
    menu::locked([result](sInfoManager& info) {
        info.mAlertResult = result;
        info.mAlertState = 0;
    });
    playSound(sound);
}

void uIdAlert00::inputStep() {
    const sInfoManager* info = sInfoManager::spInstance;
    // The quit window takes the whole frame's input, so one press can't answer both it and the
    // alert below. An alert in state 2 stays open and can be answered once the quit is cancelled.
    if (info->mAlertState != 1 && mIsQuitDisp) {
        quitStep();
        return;
    }
    if (info->mAlertState != 2)
        return;
    menu::stopPcConversion();
    const u32 trigger = alertPadTrigger();
    const bool leftClick = menu::action(0), rightClick = menu::action(15);
    switch (getType(mAlertType).mKind) {
    case KindText:
        placeCursor(isFirstAnswer());
        showRings(false);
        break;
    case KindCursor: {
        const bool yes = isFirstAnswer();
        bool chosen = yes;
        // A pointer outside both areas keeps the current answer. A change also needs the mouse
        // active, otherwise a pointer left lying on one answer would undo a pad or key move.
        if (alertMouseIn(mButtonRect[0]))
            chosen = true;
        else if (alertMouseIn(mButtonRect[1]))
            chosen = false;
        if (chosen != yes && pad() && pad()->isMouseActive()) {
            setYes(chosen);
            playSound(0);
        }
        if ((menu::padRepeat() & kAlertRight) || menu::keyTriggered(0x27)) {
            // Reads the answer again because the mouse test above may have changed it this frame.
            // Right and left do not wrap round.
            if (isFirstAnswer()) {
                setYes(false);
                playSound(0);
            }
        } else if ((menu::padRepeat() & kAlertLeft) || menu::keyTriggered(0x25)) {
            if (!isFirstAnswer()) {
                setYes(true);
                playSound(0);
            }
        }
        menu::locked([](sInfoManager& i) { i.mAlertResult = 0; });
        const bool onAnswer = alertMouseIn(mButtonRect[0]) || alertMouseIn(mButtonRect[1]);
        if ((trigger & kAlertDecide) || menu::keyTriggered(0x0D) || (leftClick && onAnswer)) {
            answer(isFirstAnswer() ? 1 : 2, 1);
        } else if ((trigger & kAlertCancel) || menu::keyTriggered(0x08) || rightClick) {
            // Cancel does not close this kind: it moves the cursor to the second answer, and a
            // decide there gives result 2. With the cursor already there it does nothing.
            if (isFirstAnswer()) {
                setYes(false);
                playSound(2);
            }
        }
        placeCursor(isFirstAnswer());
        showRings(false);
        break;
    }
    case KindTwo: {
        // A click on the second answer is its cancel; anywhere else it decides.
        const bool onSecond = alertMouseIn(mButtonRect[1]);
        if ((trigger & kAlertDecide) || menu::keyTriggered(0x0D) || menu::keyTriggered(0x41) ||
            (leftClick && !onSecond))
            answer(1, 1);
        else if ((trigger & kAlertCancel) || menu::keyTriggered(0x08) || menu::keyTriggered(0x42) ||
                 rightClick || (leftClick && onSecond))
            answer(2, 2);
        break;
    }
    case KindOne:
    case KindAnyInput: {
        bool decide =
            (trigger & kAlertDecide) || menu::keyTriggered(0x0D) || menu::keyTriggered(0x41) || leftClick;
        // This replaces the decide test above instead of adding to it. The key scan stops at the
        // first triggered key and is skipped without a pad system.
        if (getType(mAlertType).mKind == KindAnyInput) {
            const sVelderPad* p = pad();
            bool anyKey = false;
            for (u32 code = 0; p && code < sVelderPad::kKeyCodeNum && !anyKey; ++code)
                anyKey = p->mKeyBoardInputTri[code];
            decide = (trigger & kAnyButton) || anyKey || (p && (p->mMouseButtonTri & 0x7));
        }
        if (decide) {
            answer(1, 1);
            if (sVelderMain* main = sVelderMain::getInstance()) {
                main->mIsLimitBreak = false;
                main->mLimitBreakTimer = 0.0f;
            }
        }
        break;
    }
    case KindWait:
        placeCursor(isFirstAnswer());
        showRings(true);
        break;
    default:
        break;
    }
}

// Each frame of a notice request: kinds 1 and 3 bring the grid in (the columns drop from above, then the rows
// sweep in from the left, each line 32 pixels behind the one before) while the backdrop darkens; kinds 2 and
// 4 move it on down, then right, off the screen while the backdrop clears. Kind 0 clears at once.
void uIdAlert00::noticeStep() {
    const sInfoManager* info = sInfoManager::spInstance;
    if (info->mNoticeState != 2)
        return;
    const NoticeKind& kind = kNoticeKindTable[mNoticeKind];
    const u32 phase = getRnoByte(1);
    const auto hideLines = [this] {
        for (uSprMap& line : mVLines)
            line.mIsDisp = 0;
        for (uSprMap& line : mHLines)
            line.mIsDisp = 0;
    };
    if (mNoticeKind == 0) {
        hideLines();
        mDimLevel = 0;
        menu::locked([](sInfoManager& i) { i.mNoticeState = 0; });
        return;
    }
    const bool slideIn = mNoticeKind == 1 || mNoticeKind == 3;
    if (phase == 0) {
        for (u32 i = 0; i < kVLineNum; ++i) {
            // Sliding in, column i starts 32 * i pixels higher: column 0 at -720, column 79 at
            // -3248. Sliding out, the columns start together at 0.
            mVLines[i].mPosHDTV = {s32(16 * i), slideIn ? -720 - 32 * s32(i) : 0};
            mVLines[i].mIsDisp = 1;
            setItemColorAlpha(mVLines[i], kind.mLineAlpha);
        }
        for (u32 j = 0; j < kHLineNum; ++j) {
            mHLines[j].mPosHDTV = {slideIn ? -1280 - 32 * s32(j) : 0, s32(16 * j)};
            mHLines[j].mIsDisp = 1;
            setItemColorAlpha(mHLines[j], kind.mLineAlpha);
        }
        mDimLevel = kind.mStart;
        setRnoByte(1, 1);
    }
    const s32 vEnd = slideIn ? 0 : 720, hEnd = slideIn ? 0 : 1280;
    // Reads the byte again, not the copy, so the columns take their first step in the same call
    // that placed them.
    if (getRnoByte(1) == 1) {
        for (uSprMap& line : mVLines)
            line.mPosHDTV.mY =
                line.mPosHDTV.mY + s32(kLineStep) > vEnd ? vEnd : line.mPosHDTV.mY + s32(kLineStep);
        // The last column starts farthest away, so its arrival means the others are in place. From
        // -3248 at 320 a call it takes 11 calls to reach 0; on the way out 720 takes 3.
        if (mVLines[kVLineNum - 1].mPosHDTV.mY >= vEnd)
            setRnoByte(1, 2);
    } else if (phase == 2) {
        for (uSprMap& line : mHLines)
            line.mPosHDTV.mX =
                line.mPosHDTV.mX + s32(kLineStep) > hEnd ? hEnd : line.mPosHDTV.mX + s32(kLineStep);
        // Likewise for the last row: from -2688 it arrives in 9 calls, and on the way out 1280
        // takes 4. Together that is 20 calls in and 7 out.
        if (mHLines[kHLineNum - 1].mPosHDTV.mX >= hEnd) {
            if (slideIn)
                placeCursor(isFirstAnswer());
            else
                hideLines();
            menu::locked([](sInfoManager& i) { i.mNoticeState = 0; });
            // Forces the final level, because the grid can finish before the fade: kind 2 drops by
            // 12 for 6 calls, from 192 to 120, and the seventh ends the movement and sets 0.
            mDimLevel = kind.mEnd;
        }
    }
    // Clearing compares with end plus step so that the unsigned level can't pass below the end: at
    // 12, with end 0 and step 12, it takes 0 directly. Darkening has no such margin and relies on
    // the step dividing the range, as 16 steps of 12 make 192.
    if (slideIn)
        mDimLevel = mDimLevel < kind.mEnd ? u16(mDimLevel + kind.mStep) : kind.mEnd;
    else
        mDimLevel = mDimLevel > kind.mEnd + kind.mStep ? u16(mDimLevel - kind.mStep) : kind.mEnd;
}

// Runs the quit window's states: 0 arms the timer, 1 waits with the window up, 2 reads the answer,
// 10 and 11 wait again after a cancel, and 12 drops the request and returns to 0. A confirmed quit
// stays in 2.
void uIdAlert00::quitStep() {
    sVelderPad* p = pad();
    showWindow(false);
    if (p)
        p->mStopPcConv |= sVelderPad::StopPcMenu;
    const f32 step = sVelderMain::getStepDelta();
    switch (mQuitState) {
    case 0:
        mQuitTimer = kQuitFrames;
        mQuitState = 1;
        break;
    case 1:
        showWindow(true);
        mQuitTimer -= step;
        // Needs a value below zero: with a step of 1 the timer runs from 10 to 0 in ten calls and
        // the eleventh moves on.
        if (mQuitTimer < 0.0f)
            mQuitState = 2;
        break;
    case 2: {
        sVelderMain* main = sVelderMain::getInstance();
        if (main && main->isQuit())
            break;
        showWindow(true);
        // The answer areas of the quit type, by the labels' widths.
        const Type& type = kAlertTypeTable[kQuitType];
        f32 w[2], h[2];
        measureLabels(type, w, h);
        const f32 x1 = (1280.0f - (w[0] + w[1] + 160.0f)) * 0.5f, x2 = x1 + w[0] + 140.0f;
        mQuitRect[0] = {x1 - 20.0f, type.mY[0] - h[0] * 0.5f, w[0] + 40.0f, h[0]};
        mQuitRect[1] = {x2 - 20.0f, type.mY[1] - h[0] * 0.5f, w[1] + 40.0f, h[1]};
        const u32 trigger = alertPadTrigger();
        const bool click = p && p->mMenuLeftClick;
        const bool onSecond =
            p && p->isMouseInRectAtFrameStart(mQuitRect[1].x, mQuitRect[1].y, mQuitRect[1].w, mQuitRect[1].h);
        const bool decide = (trigger & kAlertDecide) || (p && p->mMenuDecide) || click;
        const bool cancel = (trigger & kAlertCancel) || (p && (p->mMenuCancel || p->mMenuRightClick));
        // A click decides wherever it lands except on the second answer, where it cancels, even if
        // a decide button goes down in the same frame. If decide and cancel meet without such a
        // click, decide wins.
        if (decide && !(click && onSecond)) {
            playSound(1);
            if (main)
                main->setQuit();
        } else if (cancel || (click && onSecond)) {
            playSound(2);
            // From 10 on canDraw() leaves out the question, but the request stands until state 12,
            // so the alert below stays grey and takes no input in between.
            mQuitState = 10;
        }
        break;
    }
    case 10:
        mQuitTimer = kQuitFrames;
        mQuitState = 11;
        break;
    case 11:
        mQuitTimer -= step;
        if (mQuitTimer < 0.0f)
            mQuitState = 12;
        break;
    case 12:
        // The manager's flag has to go as well as the copy, since update() writes it over
        // mIsQuitDisp.
        menu::locked([](sInfoManager& info) { info.mIsQuitReq = false; });
        mIsQuitDisp = false;
        mQuitState = 0;
        break;
    default:
        break;
    }
}

// Each draw: the alert's text and answer labels (grey under the quit window), the notice's backdrop and
// grid lines, and the quit window's question and answers until it closes.
bool uIdAlert00::canDraw(cTrans* context) {
    sMessage* message = sMessage::spInstance;
    const bool quitUp = mIsQuitDisp;
    if (message && mAlertType >= 1 && mAlertType < s32(kTypeNum)) {
        const Type& type = getType(mAlertType);
        sMessage::TextStyle style = menu::style(quitUp ? menu::kGrey : menu::kWhite, menu::kPlain);
        style.mDepth = kTextDepth;
        message->drawMessageNo(context, type.mText, {256.0f, 224.0f, 32.0f, 32.0f}, style);
        for (u32 i = 0; i < 2; ++i) {
            if (type.mLabel[i] >= 0)
                message->drawMessageNo(context, type.mLabel[i],
                                       {mButtonX[i] + 20.0f, type.mY[i] - 14.0f, 24.0f, 24.0f}, style);
        }
    }
    if (mNoticeKind != 0) {
        if (sPrim* prim = sPrim::spInstance; prim && context) {
            const cTrans::Rect& r = context->getBlock().mViewportRect;
            sPrim::Batch* batch = prim->beginSimple(context, 2, this);
            // The level becomes the alpha of a black quad: 192 gives 0xC0000000. It has to stay
            // within 255, as the shift drops higher bits.
            batch->addQuad(f32(r.x0), f32(r.y0), f32(r.x1 - r.x0), f32(r.y1 - r.y0), 1.0f,
                           u32(mDimLevel) << 24, {0x54000800, 0}, 3, 256);
        }
        const sVelderMain* main = sVelderMain::getInstance();
        const u8 mode = main ? main->mHdTvMode : 0;
        for (uSprMap& line : mVLines)
            drawSprMap(context, this, mpSprAnm, &line, mode, nullptr, 0.0f);
        for (uSprMap& line : mHLines)
            drawSprMap(context, this, mpSprAnm, &line, mode, nullptr, 0.0f);
    }
    if (message && quitUp && mQuitState < 10) {
        sMessage::TextStyle style = menu::style(menu::kWhite, menu::kCentreFlag);
        style.mDepth = kTextDepth;
        message->drawMessageNo(context, 2183, {640.0f, 302.0f, 32.0f, 32.0f}, style);
        style.mFlags = menu::kPlain;
        message->drawMessageNo(context, 751, {496.0f, 396.0f, 24.0f, 24.0f}, style);
        message->drawMessageNo(context, 752, {672.0f, 396.0f, 24.0f, 24.0f}, style);
    }
    return true;
}

void uIdAlert00::drawExtra(cTrans* context) {
    const sInfoManager* info = sInfoManager::spInstance;
    sRender* render = sRender::spInstance;
    if (!info || info->mIsScreenCover != 1 || !context || !render)
        return;
    // A reference to the context's own word, so the change is in place for fillScreen() and is not
    // undone here afterwards. The top byte is kept and the rest becomes 0x9FFFFE: 0x12345678 turns
    // into 0x129FFFFE.
    u32& state = context->getBlock().mDrawState;
    state = (((state & ~0x600000u) | 0x900000u) & ~1u) | 0xFFFFEu;
    render->fillScreen(*context, 0xFFFFFFFF, 0x1220122);
}
