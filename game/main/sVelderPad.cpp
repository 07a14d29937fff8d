/*
 * Turns keyboard and mouse input into a pad record, so the game can read one output whichever
 * device drives it. After the engine's pads have moved, `move` samples the devices, settles the
 * cursor, converts the sample through the assigned keys into `mPcRecord` and may copy that record
 * over the selected pad's. Output 1 is filled before that copy and output 0 after it, both with
 * raw buttons and converted action words. The `mStopPcConv` bits choose between the menu and play
 * mappings and are cleared when a `move` runs to its end. The mouse hit tests and `isActionOn`
 * read the state of the last sample.
 */
#include "sVelderPad.h"

#include "GameShared.h"
#include "LayoutSpace.h"
#include "ZeProperty.h"
#include "cAppRenderer.h"
#include "cCharacterState.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sApp.h"
#include "sInfoManager.h"
#include "sKeyboard.h"
#include "sMessage.h"
#include "sMouse.h"
#include "sVelderMain.h"

#include <cstdio>
#include <cstdlib>

ZE_CLASS_DEFINE(sVelderPad, sPad, System)

sVelderPad* sVelderPad::spVelderInstance = nullptr;

namespace {

// Windows virtual-key codes, used directly as indices into the key arrays.
enum : u32 {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyAlt = 18,
    kKeyEscape = 27,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyA = 65,
    kKeyB = 66,
    kKeyNum2 = 98,
    kKeyNum4 = 100,
    kKeyNum6 = 102,
    kKeyNum8 = 104,
};

// Rows are entries and columns are key sets, the reverse of `mKeyAssign`. The codes are those
// `getAssignInput` reads: 87 is the W key, 182 the left mouse button, and 0 leaves the entry
// without input in that set. The rows must stay in the order of `kKeyName`.
constexpr u16 kDefaultKeys[sVelderPad::kKeyEntryNum][sVelderPad::kKeySetNum] = {
    {87, 87, 87},    {83, 83, 83}, {65, 65, 65}, {68, 68, 68},    {164, 164, 164}, {182, 0, 0},
    {71, 0, 0},      {181, 0, 0},  {67, 0, 0},   {32, 32, 32},    {160, 160, 160}, {69, 69, 0},
    {82, 82, 0},     {184, 0, 0},  {162, 0, 0},  {179, 179, 179}, {180, 180, 180}, {178, 178, 178},
    {176, 176, 176}, {49, 0, 0},   {50, 0, 0},   {51, 0, 0},      {52, 0, 0},      {70, 70, 0},
    {0, 90, 0},      {0, 88, 0},   {53, 53, 53}, {27, 27, 27},    {38, 38, 38},    {40, 40, 40},
    {37, 37, 37},    {39, 39, 39}, {13, 13, 13}, {8, 8, 8},       {0, 181, 181},   {0, 182, 182},
    {0, 0, 81},      {0, 0, 90},   {0, 0, 88},   {0, 0, 69},
};

// Property names by entry, without the set's prefix. The null at entry 36 keeps that entry out of
// the property list, though it has a default in the third set.
constexpr const char* kKeyName[sVelderPad::kKeyEntryNum] = {
    "FRONT",
    "BACK",
    "LEFT",
    "RIGHT",
    "WALK",
    "WEAPON_RIGHT",
    "WEAPON_LEFT",
    "VIEW",
    "ANCHOR",
    "JUMP",
    "TURN",
    "ACTION",
    "RELOAD",
    "CHANGE",
    "SQUAT",
    "CURSOR_UP",
    "CURSOR_DOWN",
    "CURSOR_LEFT",
    "CURSOR_RIGHT",
    "PERSONAL00",
    "PERSONAL01",
    "PERSONAL02",
    "PERSONAL03",
    "LIGHT",
    "SPECIAL_ATTACK",
    "SPECIAL_FUNCTION",
    "PDA",
    "PAUSE",
    "SELECT_UP",
    "SELECT_DOWN",
    "SELECT_LEFT",
    "SELECT_RIGHT",
    "DECIDE",
    "CANCEL",
    "ATK_R",
    "ATK_L",
    nullptr,
    "GH_ATK1",
    "GH_ATK2",
    "GH_ATK3",
};

// Both tables count the sets from 0, while `getKeyAssign` and its companions count them from 1.
constexpr const char* kSetPrefix[sVelderPad::kKeySetNum] = {"HM_", "RG_", "GH_"};
constexpr const char* kSetPage[sVelderPad::kKeySetNum] = {"HM version", "RG version", "GH version"};

/// One rule of the action-word conversion: the output bits of control types 0, 1 and 2.
struct ActionRule {
    // One held bit of the mask is enough: 0xA0 matches 0x80 or 0x20 alone.
    u32 mInput;
    u32 mOutput[3];
};

// Within one output column no bit occurs twice, and that must stay so: `convertAction` clears a
// rule's outputs when its input is off, so a later rule at rest would erase a bit shared with an
// earlier one. An input may appear in several rules, as 0x4000 does.
constexpr ActionRule kActionRule[] = {
    {0x00A0, {0x08000000, 0x08000000, 0x08000000}},
    {0x0010, {0x00100000 | 0x02000000, 0x02000000, 0x02000000}},
    {0x0040, {0x00200000 | 0x00400000, 0x00400000, 0x00400000}},
    {0x0008, {0x00000080, 0x00000080, 0x00000080}},
    {0x0080, {0x00800000, 0x00800000, 0x00800000}},
    {0x0020, {0x01000000, 0x01000000, 0x01000000}},
    {0x1000, {0x00002000 | 0x00000010, 0x00002000 | 0x00000010, 0x00000010}},
    {0x4000, {0x00000002, 0x00000002, 0x00000002}},
    {0x8000, {0x00000004 | 0x00001000, 0x00000004 | 0x00001000, 0x00000004 | 0x00001000}},
    {0x2000, {0x00000001, 0x00000001, 0x00000001}},
    {0x0400, {0x00000200, 0x00000200, 0x00000200}},
    {0x0800, {0x00000100, 0x00000100, 0x00000100}},
    {0x0100,
     {0x00000040 | 0x00020000, 0x00000040 | 0x00100000 | 0x00000800, 0x00000040 | 0x00002000 | 0x00000800}},
    {0x0200, {0x00010000, 0x00000400, 0x00000400}},
    {0x0002, {0x00000020, 0x00000020, 0x00000020}},
    {0x0004, {0x00000C00, 0x00080000, 0x00100000}},
    {0x4000, {0x10000000, 0x10000000, 0x10000000}},
    {0x2000, {0x20000000, 0x20000000, 0x20000000}},
    {0x0008, {0x40000000, 0x40000000, 0x40000000}},
    {0x0001, {0x80000000, 0x80000000, 0x80000000}},
};

/// The digital stick bits of one stick against the record's threshold.
u32 stickBits(s32 x, s32 y, s32 threshold, u32 up, u32 down, u32 left, u32 right) {
    // The comparisons are strict, so a value equal to the threshold gives no bit, and with
    // threshold 0 any deflection gives one. The axes are tested apart, so a diagonal sets two
    // bits.
    u32 bits = 0;
    if (y > threshold)
        bits |= up;
    else if (y < -threshold)
        bits |= down;
    if (x < -threshold)
        bits |= left;
    else if (x > threshold)
        bits |= right;
    return bits;
}

}  // namespace

sVelderPad::sVelderPad() { initVelder(); }

sVelderPad::sVelderPad(ZePadDriver& driver) : sPad(driver) { initVelder(); }

// Shared by both constructors. The object made last becomes the published instance.
void sVelderPad::initVelder() {
    spVelderInstance = this;
    for (u32 set = 0; set < kKeySetNum; ++set) {
        for (u32 entry = 0; entry < kKeyEntryNum; ++entry)
            mKeyAssign[set][entry] = kDefaultKeys[entry][set];
    }
    // Besides clearing the sample this gives the PC record its threshold of 0 and its repeat
    // settings, so it must run before the first conversion.
    clearPcInput();
}

sVelderPad::~sVelderPad() {
    // Two zero strengths stop the vibration on the record's socket before the object goes.
    getDriver().xinputVibrate(mPcRecord.Socket_no, 0, 0);
    mPcRecord.clearState();
    // A pad system constructed after this one has published itself already and must stay
    // published.
    if (spVelderInstance == this)
        spVelderInstance = nullptr;
}

void sVelderPad::registerProperties(ZePropertyList& list) {
    sPad::registerProperties(list);
    using P = ZeProperty;
    // Static, so each composed name, such as "RG_" and "ATK_R" joined to "RG_ATK_R", keeps its own
    // address after the call. The longest, "HM_SPECIAL_FUNCTION", takes 20 of the 24 bytes with
    // its terminator; a name over 23 characters would be cut.
    static char sName[kKeySetNum][kKeyEntryNum][24] = {};
    list.add(P("mIsPcInput", P::TypeBool, 0, this, &mIsPcInput));
    list.add(P("mIsMouse2StickNative", P::TypeBool, 0, this, &mIsMouse2StickNative));
    list.addGroup(this, "PC Custom Key");
    for (u32 set = 0; set < kKeySetNum; ++set) {
        list.addPage(this, kSetPage[set], 0);
        for (u32 entry = 0; entry < kKeyEntryNum; ++entry) {
            if (!kKeyName[entry])
                continue;
            std::snprintf(sName[set][entry], sizeof(sName[set][entry]), "%s%s", kSetPrefix[set],
                          kKeyName[entry]);
            list.add(P(sName[set][entry], P::TypeU16, 0, this, &mKeyAssign[set][entry]));
        }
        list.addPageEnd(this, 0);
    }
    list.addGroupEnd(this);
}

// Also runs in every `move` that does not read PC input for play. The button word is cleared with
// the rest, so a mouse button still held when reading resumes counts as a new press in
// `updateMouse`. The click waits and the Alt timers are left running as they are.
void sVelderPad::clearPcInput() {
    for (u32 code = 0; code < kKeyCodeNum; ++code)
        mKeyBoardInput[code] = mKeyBoardInputOld[code] = mKeyBoardInputTri[code] = false;
    mMousePos[0] = mMousePos[1] = mMousePosOld[0] = mMousePosOld[1] = 0;
    mMouseMove[0] = mMouseMove[1] = 0;
    mMouseButton = mMouseButtonOld = mMouseButtonTri = 0;
    mMouseWheel = mMouseWheelOld = 0;
    mIsMouseMoved = 0;
    mPcRecord.mButtons.clear();
    mPcRecord.Rx = mPcRecord.Ry = mPcRecord.Lx = mPcRecord.Ly = 0;
    mPcRecord.mFree.mAnalog = 0;
    mPcRecord.mButtons.mRepeatStart = 240;
    mPcRecord.mButtons.mRepeatInterval = 24;
}

// Replaces one pad's record and derives the edge words: `on` 0x6 with `old` 0x3 gives Trg 0x4, Rel
// 0x1 and Chg 0x5. An index past the pads is ignored.
void sVelderPad::setPadState(u32 index, u32 on, u32 old, s32 rx, s32 ry, s32 lx, s32 ly) {
    if (index >= kPadNum)
        return;
    Pad& pad = getPad(index);
    pad.mButtons.On = on;
    pad.mButtons.Old = old;
    pad.mButtons.Trg = on & ~old;
    pad.mButtons.Rel = old & ~on;
    pad.mButtons.Chg = old ^ on;
    pad.mButtons.Rep = 0;
    pad.Rx = rx;
    pad.Ry = ry;
    pad.Lx = lx;
    pad.Ly = ly;
}

// Sets run from 1 to `kKeySetNum`, matching what `keySet` returns. A set or entry out of range
// gives 0, which reads as no input.
u16 sVelderPad::getKeyAssign(u32 set, u32 entry) const {
    return set >= 1 && set <= kKeySetNum && entry < kKeyEntryNum ? mKeyAssign[set - 1][entry] : 0;
}

// The code is stored unchecked, and two entries may share one. A code `getAssignInput` does not
// know, such as 200, simply reads as no input.
bool sVelderPad::setKeyAssign(u32 set, u32 entry, u16 code) {
    if (set < 1 || set > kKeySetNum || entry >= kKeyEntryNum)
        return false;
    mKeyAssign[set - 1][entry] = code;
    return true;
}

void sVelderPad::resetKeyAssign(u32 set, u32 entry) {
    if (set >= 1 && set <= kKeySetNum && entry < kKeyEntryNum)
        mKeyAssign[set - 1][entry] = kDefaultKeys[entry][set - 1];
}

// Codes 1-175 are keys; 176-190 are the mouse's moves (their amounts), buttons and wheel.
s32 sVelderPad::getAssignInput(u32 code) const {
    // The result is 0 for no input, -1 for a held key or button, else a signed amount.
    // `updateMouse` scales every nonzero move to at least 500 units, so a move to the left cannot
    // be mistaken for the -1 of a held key.
    if (code >= 1 && code <= 175)
        return mKeyBoardInput[code] ? -1 : 0;
    auto held = [&](u32 bit) { return (mMouseButton & bit) ? -1 : 0; };
    switch (code) {
    case 176:
        return mMouseMove[0] > 0 ? mMouseMove[0] : 0;
    case 178:
        return mMouseMove[0] < 0 ? mMouseMove[0] : 0;
    case 179:
        return mMouseMove[1] > 0 ? mMouseMove[1] : 0;
    case 180:
        return mMouseMove[1] < 0 ? mMouseMove[1] : 0;
    case 181:
        return held(MouseRight);
    case 182:
        return held(MouseLeft);
    case 183:
        return mMouseWheel;
    case 184:
        return held(MouseMiddle);
    case 185:
        return held(MouseWheelUp);
    case 186:
        return held(MouseWheelDown);
    case 187:
    case 188:
    case 189:
    case 190:
        // The four extra buttons are consecutive bits: code 189 shifts `MouseButton4` left by 2,
        // to button 6.
        return held(MouseButton4 << (code - 187));
    default:
        return 0;
    }
}

bool sVelderPad::isMouseAboveWindow() const {
    const cAppRenderer* renderer = cAppRenderer::spInstance;
    // In a window, a y below -1 lies above the client area, where the title bar is; a click there
    // is not meant for the game. Without a renderer the game counts as windowed.
    return !(renderer && renderer->isFullScreen()) && mMousePos[1] < -1;
}

// The action number picks both a button and a test: a new press, a held button, a button that is
// up, a wheel step, or a finished click or double-click. Several numbers share one test, as 0, 9
// and 14 do. With the mouse above the window the result is false, even for the tests that a button
// is up.
bool sVelderPad::isActionOn(u32 action) const {
    if (action > 37 || isMouseAboveWindow())
        return false;
    const u32 held = mMouseButton;
    const u32 pressed = mMouseButtonTri;
    switch (action) {
    case 0:
    case 9:
    case 14:
        return pressed & MouseLeft;
    case 1:
    case 10:
    case 15:
        return pressed & MouseRight;
    case 2:
    case 11:
        return pressed & MouseMiddle;
    case 3:
    case 16:
        return held & MouseLeft;
    case 4:
    case 17:
        return held & MouseRight;
    case 5:
        return held & MouseMiddle;
    case 6:
        return !(held & MouseLeft);
    case 7:
        return !(held & MouseRight);
    case 8:
        return !(held & MouseMiddle);
    case 12:
        return held & MouseWheelUp;
    case 13:
        return held & MouseWheelDown;
    case 18:
        return pressed & MouseLeftClick;
    case 19:
        return pressed & MouseLeftDouble;
    case 20:
        return pressed & MouseRightClick;
    case 21:
        return pressed & MouseRightDouble;
    default:
        break;
    }
    // Buttons 4 to 7.
    if (action >= 22 && action <= 25)
        return pressed & (MouseButton4 << (action - 22));
    // The first check caps the action at 37, so this range needs no upper test; 35 reads button 5.
    // Only 30 to 33 reach the last return, which is true while the button is up.
    if (action >= 34)
        return pressed & (MouseButton4 << (action - 34));
    if (action >= 26 && action <= 29)
        return held & (MouseButton4 << (action - 26));
    return !(held & (MouseButton4 << (action - 30)));
}

// The lowest held code that is not skipped decides; code 0 is no key and is not looked at.
u32 sVelderPad::getFirstKeyDown() const {
    for (u32 code = 1; code < kKeyCodeNum; ++code) {
        if (!mKeyBoardInput[code])
            continue;
        // Skipped codes let the search go on. With the general Shift code 16 and the left Shift
        // code 160 both held the result is 160, the code the default table uses.
        const bool skipped = (code >= 16 && code <= 21) || (code >= 33 && code <= 36) || code == 44 ||
                             (code >= 91 && code <= 95) || code == 144 || code == 187;
        if (skipped)
            continue;
        // From 191 up the search ends with 0, since the codes rise and no lower one qualified.
        return code >= 191 ? 0 : code;
    }
    return 0;
}

// Scales the rectangle to the viewport and leaves the position as it is. At a scale of 0.5, x 100
// and w 50 cover positions 50 to 75, both edges included.
bool sVelderPad::isPointInRect(const s32* pos, f32 x, f32 y, f32 w, f32 h) const {
    const f32 sx = sMessage::viewportScaleX();
    const f32 sy = sMessage::viewportScaleY();
    const f32 px = f32(pos[0]);
    const f32 py = f32(pos[1]);
    return px >= x * sx && px <= (x + w) * sx && py >= y * sy && py <= (y + h) * sy;
}

bool sVelderPad::isMouseInRect(f32 x, f32 y, f32 w, f32 h) const {
    return isPointInRect(mMousePos, x, y, w, h);
}

bool sVelderPad::isMouseInRectAtFrameStart(f32 x, f32 y, f32 w, f32 h) const {
    return isPointInRect(mFrameStartMousePos, x, y, w, h);
}

// Cuts the polygon into a fan of triangles from point 0 and sums +1 or -1 for each one holding the
// mouse. Where the fan of a concave outline covers ground outside it, triangles of opposite turn
// cancel out. Fewer than three points never hit.
bool sVelderPad::isMouseInPolygon(const f32 (*points)[2], u32 count) const {
    if (!points || count < 3)
        return false;
    const f32 sx = sMessage::viewportScaleX();
    const f32 sy = sMessage::viewportScaleY();
    auto point = [&](u32 i, f32& x, f32& y) {
        x = points[i][0] * sx;
        y = points[i][1] * sy;
    };
    // The polygon's orientation from its doubled area.
    f32 area = 0.0f;
    // The sum is twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 2. Its sign
    // makes the count below independent of the direction in which the points are listed.
    for (u32 i = 0; i < count; ++i) {
        f32 x0, y0, x1, y1;
        point(i, x0, y0);
        point((i + 1) % count, x1, y1);
        area += x0 * y1 - x1 * y0;
    }
    const s32 sign = area > 0.0f ? 1 : -1;
    const f32 mx = f32(mMousePos[0]);
    const f32 my = f32(mMousePos[1]);
    // The cross product's sign tells on which side of the line from a to b the mouse lies, and 0
    // means on the line.
    auto edge = [&](f32 ax, f32 ay, f32 bx, f32 by) { return (bx - ax) * (my - ay) - (by - ay) * (mx - ax); };
    s32 sum = 0;
    f32 ax, ay;
    point(0, ax, ay);
    for (u32 i = 1; i + 1 < count; ++i) {
        f32 bx, by, cx, cy;
        point(i, bx, by);
        point(i + 1, cx, cy);
        const f32 e0 = edge(ax, ay, bx, by);
        const f32 e1 = edge(bx, by, cx, cy);
        const f32 e2 = edge(cx, cy, ax, ay);
        // Both signs are accepted because a fan triangle may turn either way. Zero counts as
        // inside, so a mouse on an edge shared by two triangles is counted in both.
        const bool inside =
            (e0 >= 0.0f && e1 >= 0.0f && e2 >= 0.0f) || (e0 <= 0.0f && e1 <= 0.0f && e2 <= 0.0f);
        if (!inside)
            continue;
        // A triangle turning with the polygon adds, one turning against it subtracts.
        const f32 turn = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        // At scale 1, take (8,0), (2,2), (0,8), (0,0). The mouse at (3,3) lies in both triangles,
        // which count -1 and +1, so the sum 0 is a miss; at (1,1) only the second holds it and the
        // sum is 1.
        sum += (turn > 0.0f ? 1 : -1) * sign;
    }
    return sum > 0;
}

bool sVelderPad::selectPadByButton() {
    const sVelderMain* main = sVelderMain::getInstance();
    if (main && main->isSystemOverlay())
        return false;
    // Needs a new press on pad 0; a button held from earlier does not select it. Without one
    // `mPadIndex` keeps its value.
    if (!(getPad(0).mButtons.Trg & (0x4000 | 0x0008)))
        return false;
    mPadIndex = 0;
    return true;
}

// Alt with Tab, Escape or Enter hides those keys and Alt itself for `kAltTime` frames. True while a key is
// held.
bool sVelderPad::updateKeyboard() {
    const sKeyboard* keyboard = sKeyboard::spInstance;
    bool anyHeld = false;
    for (u32 code = 0; code < kKeyCodeNum; ++code) {
        mKeyBoardInput[code] = keyboard && keyboard->mKey.isOn(code);
        mKeyBoardInputOld[code] = keyboard && ZeKeyBits::test(keyboard->mKey.Old, code);
        mKeyBoardInputTri[code] = keyboard && ZeKeyBits::test(keyboard->mKey.Trg, code);
        // Code 0 is no key, so it must not make the keyboard look used.
        anyHeld = anyHeld || (code != 0 && mKeyBoardInput[code]);
    }
    // The timers start before they are counted down below, so the keys are already hidden in the
    // frame that first sees the combination.
    if (mKeyBoardInput[kKeyAlt]) {
        if (mKeyBoardInput[kKeyTab])
            mAltTabTimer = kAltTime;
        if (mKeyBoardInput[kKeyEscape])
            mAltEscTimer = kAltTime;
        if (mKeyBoardInput[kKeyEnter]) {
            mIsAltEnter = 1;
            mAltEnterTimer = kAltTime;
        }
    }
    const f32 step = frameStep();
    bool cleared = false;
    auto hide = [&](u32 code) {
        mKeyBoardInput[code] = mKeyBoardInputOld[code] = mKeyBoardInputTri[code] = false;
        cleared = true;
    };
    // Hides the key first and lowers the timer after: at a step of 1.0, a timer of 2.0 hides it in
    // this frame and the next.
    auto countDown = [&](f32& timer, u32 code) {
        if (timer > 0.0f) {
            hide(code);
            timer -= step;
        }
    };
    // Taken before the countdown, because the last hidden frame brings a timer to 0 or below and
    // Alt would otherwise show through in that frame.
    const bool anyTimer = mAltTabTimer > 0.0f || mAltEscTimer > 0.0f || mAltEnterTimer > 0.0f;
    countDown(mAltTabTimer, kKeyTab);
    countDown(mAltEscTimer, kKeyEscape);
    countDown(mAltEnterTimer, kKeyEnter);
    if (anyTimer)
        hide(kKeyAlt);
    // The first result still counts the keys just hidden. Counting again keeps an Alt combination
    // from passing as PC input.
    if (cleared) {
        anyHeld = false;
        for (u32 code = 1; code < kKeyCodeNum; ++code)
            anyHeld = anyHeld || mKeyBoardInput[code];
    }
    return anyHeld;
}

// The move is scaled to stick units, more on a viewport smaller than the layout. A click counts `kClickTime`
// frames after its press unless a second press within them makes it a double-click.
u32 sVelderPad::updateMouse() {
    const sMouse* mouse = sMouse::spInstance;
    mIsMouseMoved = 0;
    if (!mouse)
        return 0;
    const s32 width = sMessage::viewportWidth();
    const s32 height = sMessage::viewportHeight();
    // Bit 0x1 reports a button or a wheel step, bit 0x2 a movement; `move` treats the two
    // differently.
    u32 activity = 0;
    mMouseMove[0] = mMouseMove[1] = 0;
    // Without a viewport the position and the movement are not read; the buttons and the wheel still are.
    if (width != 0 && height != 0) {
        mMousePosOld[0] = mMousePos[0];
        mMousePosOld[1] = mMousePos[1];
        mMousePos[0] = mouse->mPos[0];
        mMousePos[1] = mouse->mPos[1];
        const s32 dx = mouse->mMove[0];
        const s32 dy = mouse->mMove[1];
        if (dx != 0 || dy != 0) {
            mIsMouseMoved = 1;
            f32 sx = kLayoutWidth / f32(width);
            f32 sy = kLayoutHeight / f32(height);
            // The factor is held at 1 or more, so a large viewport does not slow the mouse. With a
            // viewport half as wide as the layout it is 2, and a move of 3 gives 2 * 700 * 3 =
            // 4200.
            sx = sx < 1.0f ? 1.0f : sx;
            sy = sy < 1.0f ? 1.0f : sy;
            mMouseMove[0] = s32(sx * 700.0f * f32(dx));
            // The sign is turned because mouse y grows downward while a positive stick value means
            // up.
            mMouseMove[1] = s32(sy * 500.0f * f32(-dy));
            activity |= 0x2;
        }
    }

    mMouseButtonOld = mMouseButton;
    mMouseWheelOld = mMouseWheel;
    mMouseButton = 0;
    // Indexed by the engine's button number. The wheel steps have no entry here and are added to
    // the word below.
    static constexpr u32 kButtonMap[7] = {MouseLeft, MouseRight, MouseMiddle, 0x1000, 0x2000, 0x4000, 0x8000};
    for (u32 n = 0; n < 7; ++n) {
        if (mouse->mButton.isOn(n)) {
            mMouseButton |= kButtonMap[n];
            activity |= 0x1;
        }
    }
    // The wheel reads as up or down each time its amount changes.
    const s32 wheel = mouse->mMove[2];
    // Amounts 0, 120, 120, 0 give one wheel-up, at the first 120. The final 0 gives none and
    // resets the value compared against, so the next 120 counts again.
    if (wheel == 0) {
        mMouseWheel = 0;
    } else if (wheel != mMouseWheelOld) {
        mMouseButton |= wheel > mMouseWheelOld ? MouseWheelUp : MouseWheelDown;
        mMouseWheel = wheel;
        activity |= 0x1;
    }
    // The click and double-click bits are added to this word below and never to `mMouseButton`, so
    // they last for one update.
    mMouseButtonTri = mMouseButton & ~mMouseButtonOld;

    const f32 step = frameStep();
    const bool leftPressed = (mMouseButtonTri & MouseLeft) != 0;
    // Expiry is tested before the press, so a press in the very frame the wait runs out still
    // yields a single click and starts no new wait.
    if (mIsWaitLeft) {
        mLeftClickTimer -= step;
        if (mLeftClickTimer <= 0.0f) {
            mMouseButtonTri |= MouseLeftClick;
            mIsWaitLeft = 0;
            mLeftClickTimer = 0.0f;
        } else if (leftPressed) {
            mMouseButtonTri |= MouseLeftDouble;
            mIsWaitLeft = 0;
            mLeftClickTimer = 0.0f;
        }
    } else if (leftPressed) {
        mIsWaitLeft = 1;
        mLeftClickTimer = kClickTime;
    }
    const bool rightPressed = (mMouseButtonTri & MouseRight) != 0;
    // The right button has its own wait and timer, so clicks of both buttons can be pending at
    // once.
    if (mIsWaitRight) {
        mRightClickTimer -= step;
        if (mRightClickTimer <= 0.0f) {
            mMouseButtonTri |= MouseRightClick;
            mIsWaitRight = 0;
            mRightClickTimer = 0.0f;
        } else if (rightPressed) {
            mMouseButtonTri |= MouseRightDouble;
            mIsWaitRight = 0;
            mRightClickTimer = 0.0f;
        }
    } else if (rightPressed) {
        mIsWaitRight = 1;
        mRightClickTimer = kClickTime;
    }
    return activity;
}

// The first of the two entries with any input decides, so holding both opposite keys gives the
// first one's direction and not 0.
s32 sVelderPad::stickValue(u32 set, u32 first, u32 second, bool isFirstPositive, s32 tilt, s32* side) const {
    for (u32 i = 0; i < 2; ++i) {
        const s32 input = getAssignInput(getKeyAssign(set, i == 0 ? first : second));
        if (input == 0)
            continue;
        // The direction comes from the entry and not from the input's sign. For the left and right
        // keys `isFirstPositive` is false: left, the first, gives a negative value and right a
        // positive one.
        const bool positive = (i == 0) == isFirstPositive;
        // Written only when there is input, so the caller's starting value stands for neither
        // side.
        if (side)
            *side = positive ? 1 : -1;
        // An input of -1 is a held key and takes the given tilt; a mouse amount is used as it is,
        // so -1400 on the cursor-left entry comes back as -1400.
        const s32 amount = input == -1 ? tilt : std::abs(input);
        return positive ? amount : -amount;
    }
    return 0;
}

// The chosen mapping rewrites the record's sticks and returns the held buttons for `update`. Under
// `StopPcAll` the record keeps its last contents, and `copyPcRecord` tests the same bit so they
// are not passed on.
void sVelderPad::convertPcInput(Pad* record) {
    if (!record || (mStopPcConv & StopPcAll))
        return;
    const s32 threshold = record->mFree.mAnalog;
    const u32 buttons =
        (mStopPcConv & StopPcMenu) ? menuPcButtons(*record, threshold) : playPcButtons(*record, threshold);
    record->mButtons.update(buttons, getElapsed());
}

// The menus' mapping: the arrows as left stick and pad, Enter or A decide, Backspace or B cancel; the number
// pad, the page keys, pause and PDA (the key set's entries) only where the caller's `mStopPcConv` bits ask.
u32 sVelderPad::menuPcButtons(Pad& record, s32 threshold) const {
    u32 buttons = 0;
    const u32 set = keySet();
    // The keys below write a stick only while held, so without this a released key would leave the
    // stick tilted.
    record.Rx = record.Ry = record.Lx = record.Ly = 0;
    // The right stick's digital bits are set by hand here, because the `stickBits` call at the end
    // covers only the left stick.
    if (mStopPcConv & StopPcMenuNumPad) {
        if (mKeyBoardInput[kKeyNum8]) {
            record.Ry = kFullTilt;
            buttons |= 0x100000;
        } else if (mKeyBoardInput[kKeyNum2]) {
            record.Ry = -kFullTilt;
            buttons |= 0x400000;
        }
        if (mKeyBoardInput[kKeyNum4]) {
            record.Rx = -kFullTilt;
            buttons |= 0x800000;
        } else if (mKeyBoardInput[kKeyNum6]) {
            record.Rx = kFullTilt;
            buttons |= 0x200000;
        }
    }
    if (mStopPcConv & StopPcMenuPage) {
        const bool alt = mKeyBoardInput[kKeyAlt];
        if (mKeyBoardInput[kKeyPageUp])
            buttons |= alt ? 0x400 : 0x100;
        if (mKeyBoardInput[kKeyPageDown])
            buttons |= alt ? 0x800 : 0x200;
    }
    // Up wins over down, and left over right below. An arrow sets its pad bit and tilts the stick,
    // so with threshold 0 the up arrow ends as 0x10 and 0x10000 together.
    if (mKeyBoardInput[kKeyUp]) {
        record.Ly = kFullTilt;
        buttons |= 0x10;
    } else if (mKeyBoardInput[kKeyDown]) {
        record.Ly = -kFullTilt;
        buttons |= 0x40;
    }
    if (mKeyBoardInput[kKeyLeft]) {
        record.Lx = -kFullTilt;
        buttons |= 0x80;
    } else if (mKeyBoardInput[kKeyRight]) {
        record.Lx = kFullTilt;
        buttons |= 0x20;
    }
    // Enter wins over Backspace, but A and B are tested on their own, so holding both gives 0x4000
    // and 0x2000 at once.
    if (mKeyBoardInput[kKeyEnter])
        buttons |= 0x4000;
    else if (mKeyBoardInput[kKeyBackspace])
        buttons |= 0x2000;
    if (mKeyBoardInput[kKeyA])
        buttons |= 0x4000;
    if (mKeyBoardInput[kKeyB])
        buttons |= 0x2000;
    if ((mStopPcConv & StopPcMenuPause) && isPressed(set, KeyPause))
        buttons |= 0x8;
    if ((mStopPcConv & StopPcMenuPda) && isPressed(set, KeyPda))
        buttons |= 0x1;
    buttons |= stickBits(record.Lx, record.Ly, threshold, 0x10000, 0x40000, 0x80000, 0x20000);
    return buttons;
}

u32 sVelderPad::keySet() const {
    const cPlayer* local = cPlayer::getLocal();
    const cCharacterState* character = local ? cCharacterState::of(local->getChar()) : nullptr;
    // The character's kind doubles as the key set number. Without a local player or character, or
    // for any other kind, set 1 applies.
    return character && character->mKind >= 1 && character->mKind <= 3 ? character->mKind : 1;
}

// The walk key halves the tilt. In chapter 14 set 1 adds the personal keys.
u32 sVelderPad::playPcButtons(Pad& record, s32 threshold) const {
    u32 buttons = 0;
    const u32 set = keySet();
    const s32 tilt = isPressed(set, KeyWalk) ? kWalkTilt : kFullTilt;
    s32 side = 0;
    record.Ly = stickValue(set, KeyFront, KeyBack, true, tilt, nullptr);
    record.Lx = stickValue(set, KeyLeft, KeyRight, false, tilt, &side);
    // Moving straight back still gets a small tilt to the right, and at threshold 0 the bit
    // 0x20000 with it. `side` stays 0, so the turn key does not take this for a direction.
    if (record.Lx == 0 && record.Ly < 0)
        record.Lx = 1000;
    // The walk key has no effect on this stick: keys give it full tilt, and mouse moves their own
    // amount.
    record.Rx = stickValue(set, KeyCursorRight, KeyCursorLeft, true, kFullTilt, nullptr);
    record.Ry = stickValue(set, KeyCursorUp, KeyCursorDown, true, kFullTilt, nullptr);

    struct KeyBit {
        u32 mEntry;
        u32 mBits;
    };
    auto addKeys = [&](std::initializer_list<KeyBit> keys) {
        for (const KeyBit& key : keys) {
            if (isPressed(set, key.mEntry))
                buttons |= key.mBits;
        }
    };
    addKeys({{KeyPause, 0x8}, {KeyPda, 0x1}, {KeyJump, 0x4000}});
    // The turn key needs a side key with it: left gives 0x100, right 0x200, and alone it adds
    // nothing.
    if (isPressed(set, KeyTurn))
        buttons |= side < 0 ? 0x100 : side > 0 ? 0x200 : 0;
    // Each set reads its own entries, and different entries may feed the same pad bit: 0x800 comes
    // from `KeyWeaponRight` in set 1 and from `KeyAtkR` in the others.
    if (set == 1) {
        addKeys({{KeyLight, 0x80},
                 {KeyAction, 0x2000},
                 {KeyReload, 0x4},
                 {KeyWeaponRight, 0x800},
                 {KeyWeaponLeft, 0x400},
                 {KeyChange, 0x1000},
                 {KeyAnchor, 0x8000},
                 {KeySquat, 0x2},
                 {KeyView, 0x10}});
        // Each personal key presses 0x8 together with one direction of the pad: 0x18 is 0x10 with
        // 0x8, and 0x48 is 0x40 with 0x8.
        if (cMissionStage::getChapterNo() == 14)
            addKeys(
                {{KeyPersonal00, 0x18}, {KeyPersonal01, 0x48}, {KeyPersonal02, 0x88}, {KeyPersonal03, 0x28}});
    } else if (set == 2) {
        addKeys({{KeyLight, 0x80},
                 {KeyAction, 0x2000},
                 {KeyReload, 0x4},
                 {KeyAtkR, 0x800},
                 {KeyAtkL, 0x400},
                 {KeySpecialFunction, 0x1000},
                 {KeySpecialAttack, 0x8000}});
    } else {
        addKeys({{KeyAtkR, 0x800},
                 {KeyAtkL, 0x400},
                 {KeyGhSpecial, 0x4002},
                 {KeyGhAtk1, 0x8000},
                 {KeyGhAtk2, 0x1000},
                 {KeyGhAtk3, 0x2000}});
    }
    buttons |= stickBits(record.Lx, record.Ly, threshold, 0x10000, 0x40000, 0x80000, 0x20000);
    // The stop bit withholds the digital bits here and the analog values in `copyPcRecord`; both
    // tests are needed to keep the right stick out.
    if (!(mStopPcConv & StopPcRightStick))
        buttons |= stickBits(record.Rx, record.Ry, threshold, 0x100000, 0x400000, 0x800000, 0x200000);
    return buttons;
}

void sVelderPad::copyPcRecord(Pad& pad) const {
    if (mStopPcConv & StopPcAll)
        return;
    pad.Lx = mPcRecord.Lx;
    pad.Ly = mPcRecord.Ly;
    if (!(mStopPcConv & StopPcRightStick)) {
        pad.Rx = mPcRecord.Rx;
        pad.Ry = mPcRecord.Ry;
    }
    // All six words are copied together, so the edges match the keyboard and mouse's own history
    // and not what the pad held before.
    pad.mButtons.On = mPcRecord.mButtons.On;
    pad.mButtons.Old = mPcRecord.mButtons.Old;
    pad.mButtons.Trg = mPcRecord.mButtons.Trg;
    pad.mButtons.Rel = mPcRecord.mButtons.Rel;
    pad.mButtons.Chg = mPcRecord.mButtons.Chg;
    pad.mButtons.Rep = mPcRecord.mButtons.Rep;
}

u32 sVelderPad::convertAction(u32 word, u32 controlType) {
    // An unknown control type falls back to 0. Input 0x0010 gives 0x02100000 for type 0 but
    // 0x02000000 for type 1.
    const u32 type = controlType < 3 ? controlType : 0;
    u32 action = 0;
    for (const ActionRule& rule : kActionRule) {
        if (word & rule.mInput)
            action |= rule.mOutput[type];
        else
            action &= ~rule.mOutput[type];
    }
    return action;
}

void sVelderPad::fillOutput(Output& output, const Pad& pad, u32 controlType) const {
    const ZePadButtons& b = pad.mButtons;
    output.mOn = b.On;
    output.mOld = b.Old;
    output.mTrg = b.Trg;
    output.mRel = b.Rel;
    output.mChg = b.Chg;
    output.mRep = b.Rep;
    output.mRx = pad.Rx;
    output.mRy = pad.Ry;
    output.mLx = pad.Lx;
    output.mLy = pad.Ly;
    output.mExtra = 0;
    // Each button word is converted on its own, so an action trigger follows the button and not
    // the action. With 0x20 held and 0x80 newly pressed, action 0x08000000 is set in the on, old
    // and trigger words alike.
    output.mActionOn = convertAction(b.On, controlType);
    output.mActionOld = convertAction(b.Old, controlType);
    output.mActionTrg = convertAction(b.Trg, controlType);
    output.mActionRel = convertAction(b.Rel, controlType);
    output.mActionRep = convertAction(b.Rep, controlType);
    output.mActionChg = convertAction(b.Chg, controlType);
}

// While the window is asked to close (`mIsQuitReq`) only the menu keys and clicks are read; otherwise, with
// PC input on in an active, unlocked window, keyboard and mouse are read. Output 1 is the pad as it is;
// output 0 takes the keyboard-and-mouse record when they were used and the pad was not, or no pad is usable.
void sVelderPad::move() {
    sPad::move();
    sVelderMain* main = sVelderMain::getInstance();
    const sInfoManager* info = sInfoManager::spInstance;
    // Emptied first, so a frame that is blocked or returns early leaves no input from the frame
    // before.
    mOutput[0] = {};
    mOutput[1] = {};
    mIsNowPadInput = mIsNowPcInput = mIsNowKeyBoardInput = mIsNowMouseInput = false;
    mIsAltEnter = 0;
    mIsPcRecordUsed = false;
    const bool active = !sApp::spInstance || sApp::spInstance->isActive();
    const bool overlay = main && main->isSystemOverlay();
    const bool blocked = !active || overlay;
    const bool pcMenu = info && info->mIsQuitReq;

    if (pcMenu && !blocked) {
        updateKeyboard();
        updateMouse();
        // Kept apart because `clearPcInput` zeroes `mMousePos` later in this same call;
        // `isMouseInRectAtFrameStart` reads this copy.
        mFrameStartMousePos[0] = mMousePos[0];
        mFrameStartMousePos[1] = mMousePos[1];
        mMenuDecide = mKeyBoardInputTri[kKeyEnter] || mKeyBoardInputTri['A'];
        mMenuCancel = mKeyBoardInputTri[kKeyBackspace] || mKeyBoardInputTri['B'];
        // The menu keeps its own previous buttons: `clearPcInput` wipes the shared ones every
        // frame in this state, so a held button would otherwise count as a new click each time.
        const u32 newButtons = mMouseButton & ~mMenuButtonOld;
        mMenuButtonOld = mMouseButton;
        const bool above = isMouseAboveWindow();
        mMenuLeftClick = !above && (newButtons & MouseLeft);
        mMenuRightClick = !above && (newButtons & MouseRight);
    }

    bool hideCursor = false;
    if (mIsPcInput && !blocked && !(main && main->mIsPcLock) && !pcMenu) {
        const bool keyHeld = updateKeyboard();
        const u32 mouse = updateMouse();
        mIsNowKeyBoardInput = keyHeld;
        // A bare movement counts as PC input but not as mouse input, which needs a button or the
        // wheel.
        mIsNowMouseInput = (mouse & 0x1) != 0;
        mIsNowPcInput = keyHeld || mouse != 0;
        // The cursor hides while the local player controls a character; without reticle or cockpit, or with
        // the PDA open, it shows again while the character takes no input, the pause screen is up or the PDA
        // is open.
        const cPlayer* local = cPlayer::getLocal();
        if (local && local->getCtrlPl()) {
            hideCursor = true;
            const cCharacterState* character = cCharacterState::of(local->getChar());
            const bool pda = local->isPdaOpen();
            const bool restricted =
                main &&
                ((main->mStatusFlag & (sVelderMain::StatusNoReticle | sVelderMain::StatusNoCockpit)) || pda);
            if (restricted && character &&
                (!character->isInputAllowed() || (main->mSystemFlag & sVelderMain::SystemPauseScreen) || pda))
                hideCursor = false;
        }
    } else {
        // Reached in the menu case too, after the menu flags were taken, so the keys that answer
        // the menu do not carry over into play.
        clearPcInput();
    }

    // The later tests win: this one hides the cursor during any play, an inactive window shows it
    // again, and an open overlay shows it as well.
    if (main && main->mIsForceCursor)
        hideCursor = true;
    if (!active)
        hideCursor = false;
    if (sMouse* mouse = sMouse::spInstance) {
        const bool hide = !overlay && hideCursor;
        mouse->setCursorVisible(!hide);
        if (main)
            main->mIsCursorHidden = hide;
    }

    const bool usable = mPadIndex >= 0 && mPadIndex < s32(kPadNum) &&
                        getPad(u32(mPadIndex)).Kind == KindGamepad && getPad(u32(mPadIndex)).Rno;
    if (usable || mIsPcInput) {
        // With PC input on, an unset pad index falls back to pad 0, whose record then carries the
        // keyboard and mouse.
        Pad& pad = getPad(mPadIndex >= 0 && mPadIndex < s32(kPadNum) ? u32(mPadIndex) : 0);
        mIsNowPadInput = usable && pad.mButtons.On != 0;
        const u32 controlType = info ? info->mConfig.mTmpData.mCtrlType : 0;
        // Must come before `copyPcRecord`, which may overwrite this pad's buttons and sticks.
        if (!blocked)
            fillOutput(mOutput[1], pad, controlType);
        const bool paused = main && main->isSystemPause();
        // Leaves output 0 empty and skips the reset of `mStopPcConv`, so bits already requested
        // wait for the next `move` that gets past this point.
        if (paused || pcMenu)
            return;
        if (!blocked) {
            // Converted even when the pad drives this frame, so the record's held and edge words
            // stay current for a later switch of device.
            convertPcInput(&mPcRecord);
            // An active pad wins over keyboard and mouse. With neither in use and no usable pad
            // the idle record is copied as well, so key releases still reach the pad's record.
            if ((mIsNowPcInput && !mIsNowPadInput) || (!mIsNowPcInput && !usable)) {
                copyPcRecord(pad);
                mIsPcRecordUsed = mIsNowPcInput;
            }
            // Keyboard and mouse use control type 0 whatever the player chose for the pad.
            fillOutput(mOutput[0], pad, mIsPcRecordUsed ? 0 : controlType);
        }
    }
    // The stop bits serve one completed `move`, so a caller that wants them to last must set them
    // again every frame.
    mStopPcConv = 0;
}
