/*
 * Runs the in-game pause as a state machine on mStatus, stepped once a frame by update. A request
 * first freezes the game through pauseGame, and a frame later the menu shows, with the settings
 * screen and the question as side states. Choosing back, or cancelling, counts down a short
 * closing state first, while restart and quit reach closeStep directly. closeStep acts on mSelect,
 * so that field must hold the final choice before it runs. updateItems and canDraw turn the same
 * state into sprite colours, the background grid and message text, and a hidden input sequence is
 * followed while the menu is up.
 */
#include "uIdPause00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cInfoGame.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "cTrans.h"
#include "sApp.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "sVelderUnit.h"
#include "sVibMgr.h"
#include "uCharacter.h"
#include "uIdOption01.h"

#include <algorithm>
#include <cstdlib>

ZE_CLASS_DEFINE(uIdPause00, uSprLayout, Unit)

namespace {

constexpr const char* kPauseCommonSound = "HM_COMMON\\HM_COMMON_00\\HM_COMMON_00";
constexpr s32 kSoundDenied = 6, kSoundCode = 32;
// kPauseCancel is kNo with the kStart bit added, so start closes the menu as well as opening it.
// The question tests kNo alone, so start does not answer it.
constexpr u32 kStart = 0x8, kPauseDecide = 0x4000, kNo = 0x2000, kPauseCancel = 0x2008, kPauseUp = 0x10010,
              kPauseDown = 0x40040;
constexpr u32 kSelectedColour = 0xDCC86400, kBarColour = 0x90C02010, kGreyOut = 0xFF404040;
constexpr u32 kStageNoCode = 547, kStageGuarded[2] = {546, 548};

// The row is the choice number held in mSelect and the column is the part number by which
// updateItems picks a colour, so the rows must stay in the order of the choices.
constexpr const char* kEntries[4][3] = {{"024_back00", "025_back01", "023_menubar03"},
                                        {"026_PCsettings00", "027_PCsettings01", "014_menubar00"},
                                        {"007_restart00", "008_restart01", "015_menubar01"},
                                        {"009_quit00", "010_quit01", "016_menubar02"}};
constexpr const char* kPauseFrame[] = {"001_barbg_top", "002_barbg_bottom", "003_title00", "004_title01",
                                       "011_casor00",   "012_casor01",      "013_casor02", "020_casor10",
                                       "021_casor11",   "022_textarea"};
constexpr const char* kCursor[3] = {"011_casor00", "012_casor01", "013_casor02"};
/// Help lines in trial battle, in score attack and in the other modes, offsets from 420.
constexpr s32 kHelpOffset[3][4] = {{115, 1216, 1334, 1335}, {115, 1216, 1342, 1343}, {115, 1216, 111, 112}};

u32 pausePadHeld() { return pad() ? pad()->getOutput(0).mOn : 0; }
// Without an application object the window counts as present, so the menu keeps its normal timing.
bool windowAway() {
    const sApp* app = sApp::spInstance;
    return app && (!app->isActive() || app->isMinimized());
}

void backgroundOff() {
    if (sApp* app = sApp::spInstance)
        app->setBackgroundMove(false);
}

}  // namespace

// A zero ends each row, and updateCode finds the end of a sequence by it. The longest rows have 26
// inputs plus the zero, and the third has ten and is filled up with zeros. A longer sequence needs
// a wider second dimension, or its end would not be found.
const u32 uIdPause00::kCodePad[3][27] = {
    {0x10, 0x10, 0x40, 0x40, 0x80,   0x20,   0x80, 0x20, 0x1000, 0x8000, 0x10,   0x40,   0x80, 0x20,
     0x10, 0x40, 0x80, 0x20, 0x8000, 0x8000, 0x10, 0x10, 0x40,   0x40,   0x1000, 0x8000, 0},
    {0x40, 0x40, 0x10, 0x10, 0x20,   0x80,   0x20, 0x80, 0x8000, 0x1000, 0x40,   0x10,   0x20, 0x80,
     0x40, 0x10, 0x20, 0x80, 0x8000, 0x8000, 0x40, 0x40, 0x10,   0x10,   0x8000, 0x1000, 0},
    {0x80, 0x20, 0x80, 0x20, 0x10, 0x40, 0x10, 0x40, 0x8000, 0x8000, 0},
};
// Sequences 3 to 5 of updateCode, laid out like the pad table: five keys and the closing zero.
const u32 uIdPause00::kCodeKey[3][6] = {
    {'V', 'E', 'L', 'D', 'R', 0},
    {'S', 'T', 'E', 'E', 'L', 0},
    {'H', 'E', 'A', 'L', 'S', 0},
};

uIdPause00::uIdPause00() {
    setup();
    // The tiles are copies of one layout item, so the layout must be set up first. If that item is
    // missing the tiles stay as constructed.
    mpDataBG = new uSprMap[kGridNum];
    if (const uSprMap* source = findItem(ZeText("000_koushibg"))) {
        for (u32 i = 0; mpDataBG && i < kGridNum; ++i)
            mpDataBG[i].copyFrom(*source);
    }
    clearCode();
}

uIdPause00::~uIdPause00() {
    if (mpDataBG) {
        // Each tile's string is released by hand before the array is deleted.
        for (u32 i = 0; i < kGridNum; ++i)
            mpDataBG[i].mSprStr.release();
        delete[] mpDataBG;
    }
    mpDataBG = nullptr;
    // The pause may still be in force here, for instance after restart or quit, which leave the
    // game frozen. Undoing it without looking at mStatus keeps the freeze and the SystemPaused
    // flag from outliving this screen.
    pauseGame(false, false);
    if (sVelderMain* main = menu::mainObject())
        main->clearSystemFlag(SystemPaused);
}

void uIdPause00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uIdPause00", 0);
    list.add(P("mStatus", P::TypeS8, 0, this, &mStatus));
    list.add(P("mSelect", P::TypeS8, 0, this, &mSelect));
    list.add(P("mFTimer0", P::TypeF32, 0, this, &mFTimer0));
    list.add(P("mFTimer1", P::TypeF32, 0, this, &mFTimer1));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
    list.add(P("mIsYes", P::TypeBool, 0, this, &mIsYes));
    list.add(P("mpDataBG", P::TypeClassRef, P::FlagArray, this, &mpDataBG, kGridNum));
    list.addPageEnd(this, 0);
}

bool uIdPause00::setup() { return setupLayout(kLayoutNumber); }

void uIdPause00::move3() { online::forgetGone(mpOption01); }

void uIdPause00::kill() {
    requestKill();
    // The settings screen is a unit of its own on a move line, so it has to be ended along with
    // the pause that opened it.
    if (mpOption01)
        mpOption01->kill();
    mpOption01 = nullptr;
}

uSprMap* uIdPause00::entryItem(u32 entry, u32 part) const {
    return entry < 4 && part < 3 ? findItem(ZeText(kEntries[entry][part])) : nullptr;
}

const sprMap* uIdPause00::authored(const uSprMap* item) const {
    if (!item || !mpResource)
        return nullptr;
    // The item's place in mpData is also its index in the resource, which gives the values as
    // loaded. That holds for items returned by findItem, not for the tiles in mpDataBG, which are
    // a separate array.
    const s32 index = s32(item - mpData);
    return index >= 0 && index < s32(mDataNum) ? mpResource->getItem(u32(index)) : nullptr;
}

void uIdPause00::onFirstFrame() {
    setItemsDisp(false);
    for (const char* name : {"020_casor10", "021_casor11"}) {
        // Lowered by 56 but stopped at 0: 60 becomes 4, and 30 becomes 0 instead of passing below
        // zero.
        if (uSprMap* item = findItem(ZeText(name)))
            item->mPrio = item->mPrio > 56 ? item->mPrio - 56 : 0;
    }
    for (u32 i = 0; mpDataBG && i < kGridNum; ++i) {
        // Ten tiles of 128 to a row, filled from the left: tile 13 is column 3 of row 1 and lies
        // at 384, 128.
        mpDataBG[i].mPosHDTV.mX = s32(128 * (i % 10));
        mpDataBG[i].mPosHDTV.mY = s32(128 * (i / 10));
        mpDataBG[i].mIsDisp = 0;
    }
}

// Freezes or releases the game's status bits, sound effects and move lines together. keepSound
// matters only when releasing, where it leaves the effects paused.
void uIdPause00::pauseGame(bool on, bool keepSound) {
    sVelderMain* main = menu::mainObject();
    sVelderSound* sound = sVelderSound::spInstance;
    if (on) {
        if (main) {
            main->setStatusFlag(StatusPauseA);
            main->setStatusFlag(StatusPauseB);
        }
        if (sound) {
            // These two system sounds are stopped before the general pause, so they do not carry
            // on when resumeAllSe runs later.
            sound->stopSeByNameAll(menu::kSystemSound, 1);
            sound->stopSeByNameAll(menu::kSystemSound, 2);
            sound->pauseAllSe();
        }
    } else {
        if (main)
            main->clearStatusFlag(StatusPauseA | StatusPauseB);
        if (sound && !keepSound)
            sound->resumeAllSe();
    }
    if (sVelderUnit* units = zeCast<sVelderUnit>(sUnit::spInstance))
        units->setPauseLines(on);
}

void uIdPause00::showMenu() {
    for (u32 i = 0; mpDataBG && i < kGridNum; ++i)
        mpDataBG[i].mIsDisp = 1;
    for (const char* name : kPauseFrame)
        showNamed(name, true);
    for (u32 entry = 0; entry < 4; ++entry) {
        for (u32 part = 0; part < 3; ++part)
            menu::show(entryItem(entry, part), true);
    }
    // Places the cursor and sets the colours now, so the first frame shown already matches
    // mSelect.
    updateItems();
}

void uIdPause00::hideMenu() {
    for (u32 i = 0; mpDataBG && i < kGridNum; ++i)
        mpDataBG[i].mIsDisp = 0;
    for (const char* name : kPauseFrame)
        showNamed(name, false);
    for (u32 entry = 0; entry < 4; ++entry) {
        for (u32 part = 0; part < 3; ++part)
            menu::show(entryItem(entry, part), false);
    }
    // showMenu does not show this item, only the question does. It is hidden here too because
    // closeStep can come straight from the question.
    showNamed("019_keikoku", false);
}

// Each frame of the menu: the cursor on the choice and blinking, the chosen entry lit, and restart greyed
// while the mission denies it.
void uIdPause00::updateItems() {
    // Cancelling sets mSelect to back in the same frame as this state. Returning here keeps the
    // cursor, the lit entry and, through mShownSelect, the help line on the entry the player last
    // saw until the menu is gone.
    if (mStatus == StatusClosing)
        return;
    mShownSelect = u8(mSelect);
    for (u32 i = 0; i < 3; ++i) {
        if (uSprMap* cursor = findItem(ZeText(kCursor[i])))
            cursor->mPosHDTV.mY = 324 + 48 * mSelect;
    }
    if (uSprMap* cursor = findItem(ZeText(kCursor[0]))) {
        // The sum is made in a signed 32-bit value so that passing either end can be seen. With a
        // step of 8, an alpha of 250 gives 258, is held at 255, and the step becomes -8 for the
        // way down.
        s32 alpha = s32(cursor->mColor >> 24) + mBlinkVal;
        if (alpha >= 255 || alpha <= 0) {
            alpha = alpha >= 255 ? 255 : 0;
            mBlinkVal = s8(-mBlinkVal);
        }
        cursor->mColor = (cursor->mColor & 0x00FFFFFF) | u32(alpha) << 24;
    }
    const bool restartDenied = (menu::systemFlag() & SystemRestartDenied) != 0;
    for (u32 entry = 0; entry < 4; ++entry) {
        for (u32 part = 0; part < 3; ++part) {
            uSprMap* item = entryItem(entry, part);
            const sprMap* loaded = authored(item);
            if (!item || !loaded)
                continue;
            // Starting from the loaded colour each frame takes the highlight off an entry that is
            // no longer chosen.
            item->mColor = loaded->mColor;
            if (s32(entry) == mSelect) {
                if (part == 0)
                    item->mColor = kSelectedColour;
                else if (part == 1)
                    item->mColor = menu::kWhite;
                else if (entry != SelectRestart || !restartDenied)
                    item->mColor = kBarColour;
            }
            // Comes after the highlight so that a denied restart looks grey even with the cursor
            // on it. It is worked out from the loaded colour, so the grey does not deepen from
            // frame to frame.
            if (entry == SelectRestart && part < 2 && restartDenied)
                item->mColor = modulateColor(loaded->mColor, kGreyOut);
        }
    }
}

// The player has chosen: restart or quit raise the leave bits and clear the exposition and the global events,
// and keep the game frozen; back lets the game and the vibration run again. An exposition under the pause
// keeps its own freeze. The screen then waits 20 frames before it can open again.
void uIdPause00::closeStep() {
    mStatus = StatusClosed;
    mFTimer0 = kCloseFrames;
    sVelderMain* main = menu::mainObject();
    const bool leaving = mSelect == SelectRestart || mSelect == SelectQuit;
    // Read before clearExposition below, so the decision about the freeze rests on the state at
    // the moment of the choice.
    const bool exposition = (menu::systemFlag() & SystemExposition) != 0;
    sInfoManager* info = sInfoManager::spInstance;
    if (leaving) {
        if (main) {
            main->setStatusFlag(StatusLeave);
            main->setStatusFlag(StatusLeaveB);
        }
        if (sMessage* message = sMessage::spInstance)
            message->resetWindow(255);
        if (exposition && info)
            info->clearExposition();
        if (info)
            info->clearGlobalEvents();
    }
    hideMenu();
    if (!exposition) {
        if (leaving) {
            // Leaving applies the freeze once more rather than lifting it, so the game does not
            // run on behind the restart or quit.
            pauseGame(true, false);
        } else {
            pauseGame(false, false);
            if (sVibMgr* vib = sVibMgr::spInstance) {
                vib->resumePad();
                vib->resumeCam();
            }
        }
    }
    // After restart or quit the flag stays set, and the destructor clears it.
    if (mSelect == SelectBack && main)
        main->clearSystemFlag(SystemPaused);
    if (main) {
        main->mFrameSkipBits = 0;
        // updateWaiting takes this flag as a request to pause, so leaving it set would open the
        // menu again as soon as the close time is over.
        main->mIsPauseAlertReq = false;
        main->mSlowFrameTime = 0.0f;
    }
}

// Each frame: the state's routine. After a choice it waits out the close time (at once while the window is
// away); from the settings screen it comes back to the menu once that screen has ended; a closing menu waits
// its 20 frames, or stops at once when pausing is blocked.
void uIdPause00::update() {
    uSprLayout::update();
    if (!mpResource)
        return;
    switch (mStatus) {
    case StatusWaiting:
        updateWaiting();
        break;
    case StatusMenu:
        updateMenu();
        break;
    case StatusConfirm:
        updateConfirm();
        break;
    case StatusClosed:
        if (windowAway()) {
            backgroundOff();
            mFTimer0 = 0.0f;
        } else {
            mFTimer0 -= frameStep();
        }
        if (mFTimer0 <= 0.0f) {
            mStatus = StatusWaiting;
            // The step byte still holds the step at which the menu opened. Without the reset,
            // updateWaiting would go on from there and bring the menu back with no request.
            setRnoByte(1, 0);
            hideMenu();
        }
        break;
    case StatusSettings:
        // move3 hands this pointer to forgetGone, so it may be null before mIsEnd has been seen
        // here. The menu then comes back instead of waiting for a screen that no longer exists.
        if (!mpOption01) {
            mStatus = StatusMenu;
            showMenu();
        } else if (mpOption01->mIsEnd) {
            if (sInfoManager* info = sInfoManager::spInstance)
                info->setBrightnessMode(1);
            mStatus = StatusMenu;
            showMenu();
            mpOption01->kill();
            mpOption01 = nullptr;
        }
        break;
    case StatusClosing: {
        sVelderMain* main = menu::mainObject();
        // Losing the window during the countdown calls the close off: the menu stays up and the
        // game stays frozen until the player chooses again.
        if (windowAway()) {
            backgroundOff();
            mStatus = StatusMenu;
            break;
        }
        if (main && main->mIsPauseReq == 1)
            break;
        mFTimer0 -= frameStep();
        if (mFTimer0 <= 0.0f || (menu::systemFlag() & SystemPauseBlocked))
            closeStep();
        else if (main)
            main->mIsDeltaClamp = true;
        break;
    }
    default:
        break;
    }
    mFTimer1 += frameStep();
}

// Before the menu shows: start, a pause request or the application losing its focus freezes the game; the
// next frame the menu opens; a pause that an alert asked for first shows the notice and the alert and waits
// for its answer. A pause blocked in between closes again as back.
void uIdPause00::updateWaiting() {
    sVelderMain* main = menu::mainObject();
    sInfoManager* info = sInfoManager::spInstance;
    // Step 0 waits for a request, step 1 opens the menu, step 2 waits until no alert is up and
    // asks for this one, and step 3 waits for its answer. Pauses without an alert go from step 1
    // straight to the menu.
    const u32 step = getRnoByte(1);
    const bool exposition = (menu::systemFlag() & SystemExposition) != 0;
    switch (step) {
    case 0: {
        if (menu::systemFlag() & SystemPauseBlocked)
            return;
        const bool asked = (menu::padTrigger() & kStart) ||
                           (main && (main->mIsPauseReq == 1 || main->mIsPauseAlertReq)) ||
                           (sApp::spInstance && !sApp::spInstance->isActive());
        if (!asked)
            return;
        if (main)
            main->setSystemFlag(SystemPaused);
        if (!exposition)
            pauseGame(true, false);
        // The button that opens the menu is also one that closes it, so back and cancel are
        // ignored until this delay has run down.
        mInputDelay = kInputDelay;
        setRnoByte(1, 1);
        break;
    }
    case 1:
        if (menu::systemFlag() & SystemPauseBlocked) {
            mSelect = SelectBack;
            closeStep();
            if (main) {
                main->setStatusFlag(StatusPauseA);
                main->setStatusFlag(StatusPauseB);
            }
            return;
        }
        showMenu();
        if (!exposition) {
            if (sVibMgr* vib = sVibMgr::spInstance) {
                vib->stopPad();
                vib->stopCam();
            }
        }
        clearCode();
        // Without the info manager nothing could answer the alert, so the menu is entered
        // directly.
        if (main && main->mIsPauseAlertReq && info) {
            info->requestNotice(1);
            setRnoByte(1, 2);
        } else {
            mStatus = StatusMenu;
        }
        break;
    case 2:
        if (info && info->mAlertState == 0) {
            info->requestAlert(33, true);
            setRnoByte(1, 3);
        }
        break;
    case 3:
        // The state was also 0 when the alert was asked for, so it alone does not prove an answer.
        // The result must be set as well, or this step could pass before the alert had come up.
        if (info && info->mAlertState == 0 && info->mAlertResult != 0) {
            info->requestAlert(0, false);
            info->requestNotice(0);
            mStatus = StatusMenu;
        }
        break;
    default:
        break;
    }
}

// The four choices by pad, keys or mouse. Back and cancel close once the opening's input delay has passed;
// settings opens the PC settings screen over the pause; restart and quit ask first, but where restart is
// denied quit leaves at once and restart sounds a refusal. The hidden sequence is read alongside.
void uIdPause00::updateMenu() {
    sVelderMain* main = menu::mainObject();
    if (windowAway())
        backgroundOff();
    if (main && main->mIsPauseReq == 1)
        return;
    mInputDelay = mInputDelay > 0.0f ? std::max(0.0f, mInputDelay - frameStep()) : 0.0f;
    if (sVelderPad* p = pad())
        p->mStopPcConv |= sVelderPad::StopPcMenu | sVelderPad::StopPcMenuPause;
    s8 select = mSelect;
    s32 hovered = -1;
    for (u32 entry = 0; entry < 4; ++entry) {
        const uSprMap* label = entryItem(entry, 0);
        if (label && pad() && pad()->isMouseActive() && isCursorOnItem(label))
            hovered = s32(entry);
    }
    const bool moved = pad() && (pad()->mMouseMove[0] != 0 || pad()->mMouseMove[1] != 0);
    const bool mouseConfirm = hovered >= 0 && menu::action(0);
    // A mouse at rest does not take the choice. If it lies on entry 2 and down is pressed there,
    // the choice goes to 3 and stays, instead of jumping back the next frame.
    if (hovered >= 0 && (moved || mouseConfirm))
        select = s8(hovered);
    // Applied after the mouse and wrapping at both ends: up from 0 gives 3 and down from 3 gives
    // 0. Up wins when both come in one frame.
    if ((menu::padTrigger() & kPauseUp) || menu::keyTriggered(menu::kKeyUp))
        select = s8(select == 0 ? 3 : select - 1);
    else if ((menu::padTrigger() & kPauseDown) || menu::keyTriggered(menu::kKeyDown))
        select = s8(select >= 3 ? 0 : select + 1);
    // Compared once after all the inputs, so a frame that changes the choice sounds the cursor a
    // single time.
    if (select != mSelect) {
        mSelect = select;
        menu::playSound(menu::kSoundCursor);
    }
    if ((menu::padTrigger() & kPauseDecide) || mouseConfirm || menu::keyTriggered(menu::kKeyEnter)) {
        const bool restartDenied = (menu::systemFlag() & SystemRestartDenied) != 0;
        switch (mSelect) {
        case SelectBack:
            // Only back waits for the delay; settings, restart and quit are taken at once.
            if (mInputDelay <= 0.0f) {
                mFTimer0 = kCloseFrames;
                mStatus = StatusClosing;
                menu::playSound(menu::kSoundDecide);
            }
            break;
        case SelectSettings:
            if (sInfoManager* info = sInfoManager::spInstance)
                info->setBrightnessMode(0);
            mpOption01 = new uIdOption01(1);
            if (mpOption01 && sUnit::spInstance)
                sUnit::spInstance->addUnit(27, mpOption01);
            mStatus = StatusSettings;
            hideMenu();
            menu::playSound(menu::kSoundDecide);
            break;
        default:
            if (mSelect == SelectQuit && restartDenied) {
                if (sVelderSound* sound = sVelderSound::spInstance)
                    sound->stopAllSe();
                closeStep();
                menu::playSound(menu::kSoundDecide);
            } else if (mSelect == SelectRestart && restartDenied) {
                menu::playSound(kSoundDenied);
            } else {
                mStatus = StatusConfirm;
                mIsYes = false;
                showNamed("019_keikoku", true);
                menu::playSound(menu::kSoundDecide);
            }
            break;
        }
    } else if (mInputDelay <= 0.0f && ((menu::padTrigger() & kPauseCancel) || menu::action(1) ||
                                       menu::keyTriggered(menu::kKeyBackspace))) {
        // closeStep acts on mSelect, so cancelling with the cursor on quit would otherwise end in
        // quitting.
        mSelect = SelectBack;
        mFTimer0 = kCloseFrames;
        mStatus = StatusClosing;
        menu::playSound(menu::kSoundCancel);
    }
    updateItems();
    updateCode();
}

// The question of restart or quit: yes ends the pause with that choice, no or cancel goes back to the menu.
void uIdPause00::updateConfirm() {
    menu::stopPcConversion();
    bool onNo = false;
    if (sMessage* m = sMessage::spInstance; m && pad()) {
        sMessage::Box box;
        // Measures the "no" text at the position and size canDraw draws it, so the two must be
        // changed together. The area is widened by 4 at the sides and 2 above and below: a box 48
        // by 24 at 708, 388 gives 56 by 28 at 704, 386.
        m->getMessageLengthOffset(752, 0, box, {708.0f, 388.0f, 24.0f, 24.0f}, menu::kPlain);
        onNo = pad()->isMouseInRect(box.x - 4.0f, box.y - 2.0f, box.w + 8.0f, box.h + 4.0f);
    }
    const bool click = menu::action(0);
    // Only a click on "no" is turned away here. A click elsewhere answers yes, and so do the
    // decide button and enter wherever the pointer lies.
    if (((menu::padTrigger() & kPauseDecide) || click || menu::keyTriggered(menu::kKeyEnter)) &&
        !(click && onNo)) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopAllSe();
        closeStep();
        // The decide sound comes after every sound has stopped, so it alone is heard.
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByNameAlways(menu::kSystemSound, menu::kSoundDecide, nullptr, nullptr, 0);
    } else if ((click && onNo) || (menu::padTrigger() & kNo) || menu::action(1) ||
               menu::keyTriggered(menu::kKeyBackspace)) {
        menu::playSound(menu::kSoundCancel);
        mStatus = StatusMenu;
        showNamed("019_keikoku", false);
        // Starts the hidden sequence over, which also lifts the marks of a spoiled or already used
        // one.
        clearCode();
    }
}

s32 uIdPause00::getHelpMessage() const {
    const s32 mode = cGameAreas::getGameMode();
    const u32 table = mode == cGameAreas::GameModeTrialBattle   ? 0
                      : mode == cGameAreas::GameModeScoreAttack ? 1
                                                                : 2;
    // Uses mShownSelect so the line does not change while the menu closes. In trial battle with
    // entry 2 shown it is 420 + 1334 = 1754, and in the other modes entry 3 gives 420 + 112 = 532.
    // The mask keeps the index inside the table.
    return 420 + kHelpOffset[table][mShownSelect & 3];
}

s32 uIdPause00::getQuestionMessage() const {
    const s32 mode = cGameAreas::getGameMode();
    if (mSelect == SelectRestart)
        return mode == cGameAreas::GameModeTrialBattle || mode == cGameAreas::GameModeScoreAttack ? 533 : 537;
    // For quit, a mode outside this range gives 538 when saving is not available, and a missing
    // storage object counts as that. Otherwise 534 goes to trial battle and to modes outside the
    // range, except score attack, which gets 539 like the remaining modes inside it.
    const bool play = mode >= cGameAreas::GameModeMissionSelect && mode <= cGameAreas::GameModeAddictive;
    const u8 saveable = sStorage::spInstance ? sStorage::spInstance->mIsSaveAvailable : 0;
    if (!play && saveable == 0)
        return 538;
    if (mode == cGameAreas::GameModeTrialBattle || (!play && mode != cGameAreas::GameModeScoreAttack))
        return 534;
    return 539;
}

void uIdPause00::clearCode() {
    mCodeStep = mCodeNo = 0;
    mIsCodeStarted = mIsCodeArmed = mIsCodeApplied = mIsCodeFailed = 0;
    mCodeTimer = 0.0f;
}

// The hidden sequences, read from the menu's input on the first difficulty offline: once the last input of a
// sequence is taken, after 10 frames both shoulder buttons (or Z from the keyboard) apply it; any other
// button spoils it until the menu opens again.
void uIdPause00::updateCode() {
    const sInfoManager* info = sInfoManager::spInstance;
    if ((info && info->mGame.mSingleWork.mDifficulty != 0) || sNetwork::isOnlinePlay() || mIsCodeFailed ||
        mIsCodeApplied)
        return;
    if (mIsCodeArmed) {
        // Input during these frames is passed over, so the last button of the sequence, if still
        // held, does not spoil it at once.
        if (mCodeTimer > 0.0f) {
            mCodeTimer -= frameStep();
            return;
        }
        if (pad() && pad()->mIsNowPadInput) {
            const u32 held = pausePadHeld();
            // Tests what is held, not what was just pressed, so the two buttons need not go down
            // in the same frame. One of them alone neither applies nor spoils the sequence; a
            // button outside the chord spoils it.
            if (held == kCodeChord)
                applyCode();
            else if (held & ~kCodeChord)
                mIsCodeFailed = 1;
        } else if (menu::keyTriggered(kCodeConfirmKey)) {
            applyCode();
        }
        return;
    }
    const u32 trigger = menu::padTrigger();
    bool keyInput = false;
    for (u32 code = 1; pad() && code < sVelderPad::kKeyCodeNum && !keyInput; ++code)
        keyInput = pad()->mKeyBoardInputTri[code];
    if (trigger == 0 && !keyInput)
        return;
    // Numbers 0 to 2 use the pad table and 3 to 5 the key table. A zero entry is refused, so the
    // end mark cannot match. On the pad one shared bit is enough, even if other buttons were
    // pressed in the same frame.
    const auto matches = [&](u32 sequence, u32 step) {
        return sequence < 3
                   ? (kCodePad[sequence][step] != 0 && (trigger & kCodePad[sequence][step]))
                   : (kCodeKey[sequence - 3][step] != 0 && menu::keyTriggered(kCodeKey[sequence - 3][step]));
    };
    if (!mIsCodeStarted) {
        // The first input settles which sequence is followed, the lowest number winning if several
        // match. It cannot be changed until clearCode runs.
        for (u8 sequence = 0; sequence < 6; ++sequence) {
            if (matches(sequence, 0)) {
                mCodeNo = sequence;
                mIsCodeStarted = 1;
                mCodeStep = 1;
                break;
            }
        }
    } else if (matches(mCodeNo, mCodeStep)) {
        ++mCodeStep;
    } else {
        // A wrong input at this stage is passed over and mCodeStep keeps its place; the sequence
        // can be spoiled only once it is armed.
        return;
    }
    if (!mIsCodeStarted)
        return;
    // Looks one entry ahead. For sequence 3 the fifth key raises mCodeStep to 5, where the table
    // holds the closing zero, so the sequence is armed in the same frame as its last key.
    const u32 next = mCodeNo < 3 ? kCodePad[mCodeNo][mCodeStep] : kCodeKey[mCodeNo - 3][mCodeStep];
    if (next == 0) {
        mIsCodeArmed = 1;
        mCodeTimer = 10.0f;
    }
}

// The first and fourth sequences make the player invincible, the second and fifth give free ammunition, the
// others give 500 energy (on the two guarded stages only to a mech that still has energy). None works on the
// one stage that refuses them; a sound confirms one that took.
void uIdPause00::applyCode() {
    // Set before the stage and the player are checked, so a sequence that is refused is used up
    // too and does not run again until clearCode.
    mIsCodeApplied = 1;
    const u32 stage = cMissionStage::getStageNo();
    bool applied = false;
    sVelderMain* main = menu::mainObject();
    switch (mCodeNo) {
    case 0:
    case 3:
    case 1:
    case 4:
        if (stage != kStageNoCode && main) {
            // Pad and key sequences with the same effect are three apart, so the remainder pairs
            // them: 0 and 3 leave 0 for invincibility, 1 and 4 leave 1 for ammunition.
            main->setSystemFlag(mCodeNo % 3 == 0 ? sVelderMain::SystemPlayerInvincible
                                                 : sVelderMain::SystemFreeAmmo);
            applied = true;
        }
        break;
    default: {
        if (stage == kStageNoCode)
            break;
        const cPlayer* local = cPlayer::getLocal();
        uCharacter* player = local ? local->getChar() : nullptr;
        if (!player)
            break;
        if (stage == kStageGuarded[0] || stage == kStageGuarded[1]) {
            if (player->mGroup != 2 || (player->mUCharFlag0 & uCharacter::Flag0EnergyEmpty) ||
                player->mEnergy <= 0.0f)
                break;
        }
        player->gainEnergy(500.0f);
        applied = true;
        break;
    }
    }
    if (applied) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByName(kPauseCommonSound, kSoundCode, nullptr, nullptr, 0);
    }
}

// While the menu or its question is up: the screen darkened, the grid, the help line of the choice, and for a
// question a darker layer with the question and yes and no.
bool uIdPause00::canDraw(cTrans* context) {
    // The closing state is not in this list, so the menu stays visible during its countdown.
    if (!context || mStatus == StatusWaiting || mStatus == StatusClosed || mStatus == StatusSettings)
        return false;
    sPrim* prim = sPrim::spInstance;
    const cTrans::Rect& r = context->getBlock().mViewportRect;
    const f32 x = f32(r.x0), y = f32(r.y0), w = f32(r.x1 - r.x0), h = f32(r.y1 - r.y0);
    if (prim) {
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
            batch->addQuad(x, y, w, h, 1.0f, 0x80000000u, sPrim::sDefaultQuadHeader, 128, 256);
    }
    const sVelderMain* main = menu::mainObject();
    const u8 mode = main ? main->mHdTvMode : 0;
    for (u32 i = 0; mpDataBG && i < kGridNum; ++i)
        drawSprMap(context, this, mpSprAnm, &mpDataBG[i], mode, nullptr, 0.0f);
    sMessage* m = sMessage::spInstance;
    if (!m)
        return true;
    sMessage::TextStyle style = menu::style(menu::kWhite, menu::kPlain | menu::kCentreFlag);
    const u32 language = m->getLanguage();
    // Two of the languages draw the help line with narrower letters, 21.6 wide instead of 24.
    const f32 width = language == 2 || language == 7 ? 24.0f * 0.9f : 24.0f;
    m->drawMessageNo(context, getHelpMessage(), {640.0f, 556.0f, width, 24.0f}, style);
    if (mStatus == StatusConfirm) {
        if (prim) {
            // Laid over the first darkening, and more opaque than it, so the menu steps back
            // behind the question.
            if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
                batch->addQuad(x, y, w, h, 1.0f, 0xC0000000u, sPrim::sDefaultQuadHeader, 8, 256);
        }
        const s32 question = getQuestionMessage();
        // Questions 534 and 539 start 10 lower than the others; the two answers keep their place.
        const f32 questionY = question == 534 || question == 539 ? 308.0f : 298.0f;
        m->drawMessageNo(context, question, {640.0f, questionY, 24.0f, 24.0f}, style);
        // The centring is dropped for the answers, so their x values are not taken as centres as
        // they are for the question.
        style.mFlags = menu::kPlain;
        m->drawMessageNo(context, 751, {500.0f, 388.0f, 24.0f, 24.0f}, style);
        m->drawMessageNo(context, 752, {708.0f, 388.0f, 24.0f, 24.0f}, style);
    }
    return true;
}
