/*
 * Runs the game-over menu as a small state machine over the items of a sprite layout. The phase
 * moves from banner to wait to menu, and from there either to done or to a warning that can lead
 * back to the menu. update reads the input and changes the phase, mSelect and the items, while
 * canDraw adds what the layout does not hold: the covers, the backdrop tiles and the message
 * texts. The outcome is left in mStatus and mSelect, so mSelect must be final before finish sets
 * mStatus to 1. Trial battle uses the same code with row 0 left out.
 */
#include "uIdContinue00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cTrans.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"

#include <algorithm>

ZE_CLASS_DEFINE(uIdContinue00, uSprLayout, Unit)

namespace {

constexpr u32 kMuteFlag = 0x4000, kGaugeHideFlag = 0x400000;
constexpr s32 kContinueMessageBase = 420;

/// Each row's text, second item and bar, and its help texts (normal play, trial battle).
struct RowItems {
    const char* mpText;
    const char* mpSecond;
    const char* mpBar;
    s32 mHelp[2];
};
// The row index is the value of mSelect, so the order of the rows is part of the result that is
// reported. The second help number is used in trial battle; Retry repeats 110 there because that
// row is never offered in that mode.
constexpr RowItems kContinueRows[uIdContinue00::kRowNum] = {
    {"006_retry00", "007_retry01", "013_menubar00", {110, 110}},
    {"016_restart00", "017_restart01", "014_menubar01", {111, 1334}},
    {"008_quit00", "009_quit01", "015_menubar02", {112, 1335}},
};

/// Bytes R, G, B, A as a colour word.
constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return a << 24 | r << 16 | g << 8 | b; }

void coverViewport(cTrans* context, const void* owner, u32 colour) {
    sPrim* prim = sPrim::spInstance;
    if (!prim || !context)
        return;
    // The viewport is given by its corners, so the size is a difference: x0 100 and x1 1380 make a
    // quad 1280 wide.
    const cTrans::Rect& v = context->getBlock().mViewportRect;
    if (sPrim::Batch* batch = prim->beginSimple(context, 2, owner))
        batch->addQuad(f32(v.x0), f32(v.y0), f32(v.x1 - v.x0), f32(v.y1 - v.y0), 1.0f, colour,
                       sPrim::sDefaultQuadHeader, 4095, 256);
}

}  // namespace

uIdContinue00::uIdContinue00() {
    for (uSprMap& tile : mDataBG)
        tile.clear();
    // In a constructor the virtual call reaches this class's setup, not an override in a derived
    // class. It has to come before the search for the backdrop item, which belongs to the layout.
    // If that item is not found, the tiles stay cleared.
    setup();
    mSelect = isTrialBattle() ? 1 : 0;
    if (const uSprMap* source = findItem(ZeText("000_koushibg"))) {
        for (uSprMap& tile : mDataBG)
            tile.copyFrom(*source);
    }
}

uIdContinue00::~uIdContinue00() { releaseItemTexts(mDataBG); }

void uIdContinue00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdContinue00", 0);
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mSelect", P::TypeU8, 0, this, &mSelect));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
    list.add(P("mBlackAlpha", P::TypeF32, 0, this, &mBlackAlpha));
    list.add(P("mIsMessDisp", P::TypeBool, 0, this, &mIsMessDisp));
    list.add(P("mIsWarningDisp", P::TypeBool, 0, this, &mIsWarningDisp));
    list.add(P("mIsYes", P::TypeBool, 0, this, &mIsYes));
    list.add(P("mDataBG", P::TypeClass, P::FlagArray, this, mDataBG, kBgNum));
    list.addGroupEnd(this);
}

bool uIdContinue00::setup() { return setupLayout(kLayoutNumber); }

void uIdContinue00::playSound(s32 number) { menu::playSound(number); }

bool uIdContinue00::isTrialBattle() const { return cGameAreas::isTrialBattle(); }

// The result can be null when the layout has no such item, so the callers test it before use.
uSprMap* uIdContinue00::item(const char* name) const { return findItem(ZeText(name)); }

// Once at the first frame: the tiled backdrop, the red line a screen to the left (it slides in), the bars and
// the game-over sound; cursors "020_casor10" and "021_casor11" draw 55 priority steps nearer the front.
void uIdContinue00::onFirstFrame() {
    // Everything is hidden first, and the items wanted for the banner are then shown one by one.
    // The other way round this call would hide them again.
    setItemsDisp(false);
    for (const char* name : {"020_casor10", "021_casor11"}) {
        if (uSprMap* cursor = item(name))
            cursor->mPrio -= 55;
    }
    for (u32 r = 0; r < 6; ++r) {
        for (u32 c = 0; c < 10; ++c) {
            // Six rows of ten fill the 60 tiles exactly. Tile 23 is row 2, column 3 and lies at
            // (384, 256); together the tiles span 1280 by 768.
            uSprMap& tile = mDataBG[r * 10 + c];
            tile.mPosHDTV = {s32(128 * c), s32(128 * r)};
            tile.mIsDisp = 1;
        }
    }
    if (uSprMap* line = item("003_redline")) {
        line->mPosHDTV.mX -= 1280;
        line->mIsDisp = 1;
    }
    menu::show(item("001_barbg_top"), true);
    menu::show(item("002_barbg_bottom"), true);
    playSound(30);
    if (!isTrialBattle()) {
        for (const RowItems& row : kContinueRows) {
            if (uSprMap* bar = item(row.mpBar))
                bar->mPosHDTV.mY = bar->mBasePosHDTV.mY + 5;
        }
    }
}

// Each frame: the red line slides in from the left 32 pixels a frame, then the banner shows; a second later
// the menu opens, then its choice and the warning take the input.
void uIdContinue00::update() {
    uSprLayout::update();
    if (!mpResource)
        return;
    switch (getPhase()) {
    case PhaseBanner: {
        // Cleared on every frame of the slide, so the flag does not last if something sets it
        // again meanwhile.
        if (sVelderMain* main = sVelderMain::getInstance())
            main->clearStatusFlag(kGaugeHideFlag);
        uSprMap* line = item("003_redline");
        // The step is per call and not scaled by frameStep, unlike the timer. If the line's layout
        // x is 0, it starts at -1280, stands at 0 after 40 calls and goes past it on the 41st,
        // where it is set back to 0.
        if (line)
            line->mPosHDTV.mX += 32;
        // A layout without the line goes straight on to the banner, so the menu still opens.
        if (!line || line->mPosHDTV.mX > 0) {
            if (line)
                line->mPosHDTV.mX = 0;
            menu::show(item("004_title00"), true);
            menu::show(item("005_title01"), true);
            mTimer = 30.0f;
            setPhase(PhaseWait);
        }
        break;
    }
    case PhaseWait:
        mTimer -= frameStep();
        if (mTimer <= 0.0f)
            showMenu();
        break;
    case PhaseMenu:
        menu::stopPcConversion();
        updateMenu();
        break;
    case PhaseWarning:
        menu::stopPcConversion();
        updateWarning();
        break;
    default:
        break;
    }
}

// In trial battle Retry is left out and the other entries move up 48 pixels.
void uIdContinue00::showMenu() {
    const bool trial = isTrialBattle();
    for (u32 r = trial ? 1 : 0; r < kRowNum; ++r) {
        for (const char* name :
             {kContinueRows[r].mpText, kContinueRows[r].mpSecond, kContinueRows[r].mpBar}) {
            uSprMap* entry = item(name);
            if (!entry)
                continue;
            entry->mIsDisp = 1;
            // Positions are worked out from the base position and not from the present one, so the
            // offset cannot add up. Comparing name with mpBar compares pointers, which works
            // because the list above holds the table's own pointers; the bar sits 5 pixels lower
            // than its texts.
            if (trial)
                entry->mPosHDTV.mY = entry->mBasePosHDTV.mY - 48;
            else
                entry->mPosHDTV.mY = entry->mBasePosHDTV.mY + (name == kContinueRows[r].mpBar ? 5 : 0);
        }
    }
    for (const char* name : {"010_casor00", "011_casor01", "012_casor02", "018_textarea"})
        menu::show(item(name), true);
    mIsMessDisp = true;
    // Places and colours the cursor before the first menu frame, since updateMenu does not run
    // until the next update.
    updateMenuLook();
    setPhase(PhaseMenu);
}

// The menu by the pad, A, start or the mouse (trial battle skips Retry); Retry, and every choice in trial
// battle, ends at once, while Restart and Quit ask first.
void uIdContinue00::updateMenu() {
    const bool trial = isTrialBattle();
    const u8 before = mSelect;
    bool decide = false;
    const bool moved = pad() && (pad()->mMouseMove[0] != 0 || pad()->mMouseMove[1] != 0);
    for (u32 r = trial ? 1 : 0; r < kRowNum; ++r) {
        const uSprMap* text = item(kContinueRows[r].mpText);
        if (!text || !isCursorOnItem(text))
            continue;
        // Hovering changes the choice only when the mouse has moved, so a pointer left lying on a
        // row does not undo a choice made with the pad. A click takes the row under the pointer in
        // either case.
        if (moved)
            mSelect = u8(r);
        if (menu::action(0)) {
            mSelect = u8(r);
            decide = true;
        }
        break;
    }
    if (mSelect != before)
        playSound(0);
    const u32 trigger = menu::padTrigger();
    // The choice wraps between first and 2. Normally up from 0 gives 2 and down from 2 gives 0; in
    // trial battle up from 1 gives 2 and down from 2 gives 1, so 0 is not reached.
    const u32 first = trial ? 1 : 0;
    if (trigger & menu::kPadUp) {
        playSound(0);
        mSelect = mSelect <= first ? 2 : u8(mSelect - 1);
    } else if (trigger & menu::kPadDown) {
        playSound(0);
        mSelect = mSelect >= 2 ? u8(first) : u8(mSelect + 1);
    }
    updateMenuLook();
    if (!(decide || (trigger & (menu::kPadA | menu::kPadStart)) || menu::keyTriggered(menu::kKeyA)))
        return;
    if (trial || mSelect == 0) {
        finish();
        return;
    }
    playSound(1);
    mIsWarningDisp = true;
    mIsYes = false;
    menu::show(item("019_keikoku"), true);
    setPhase(PhaseWarning);
}

void uIdContinue00::finish() {
    // The effects are stopped before the confirm sound starts; in the reverse order that sound
    // would be stopped as well.
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopAllSe();
    playSound(1);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setStatusFlag(kMuteFlag);
    // This is what the owner waits for. update has no case for PhaseDone, so the menu then takes
    // no further input and mSelect keeps its value.
    mStatus = 1;
    setPhase(PhaseDone);
}

// The warning: yes (pad, enter or a click off no) ends with the choice; no, B or a right click goes back.
void uIdContinue00::updateWarning() {
    // The position and glyph size must match those with which canDraw draws message 752, or the
    // clickable area leaves the word. The measured box is widened by 4 pixels at each side and 2
    // above and below.
    f32 noX = 708.0f, noW = 0.0f, noH = 0.0f;
    if (sMessage* m = sMessage::spInstance) {
        sMessage::Box box;
        m->getMessageLengthOffset(752, 0, box, {noX, 388.0f, 24.0f, 24.0f}, menu::kPlain);
        noW = box.w;
        noH = box.h;
    }
    const bool click = menu::action(0);
    const bool onNo = menu::mouseIn(noX - 4.0f, 388.0f - 2.0f, noW + 8.0f, noH + 4.0f);
    const u32 trigger = menu::padTrigger();
    if ((click && !onNo) || (trigger & (menu::kPadA | menu::kPadStart)) ||
        menu::keyTriggered(menu::kKeyEnter) || menu::keyTriggered(menu::kKeyA)) {
        // A click on No that falls in the same frame as a confirming button is refused here and
        // handled below, so No wins over Yes.
        if (!(click && onNo)) {
            finish();
            return;
        }
    }
    if ((click && onNo) || (trigger & menu::kPadB) || menu::action(1) ||
        menu::keyTriggered(menu::kKeyBackspace) || menu::keyTriggered(menu::kKeyB)) {
        // mSelect is left alone, so the menu comes back with the same entry chosen.
        playSound(2);
        mIsWarningDisp = false;
        menu::show(item("019_keikoku"), false);
        setPhase(PhaseMenu);
    }
}

// Each frame of the menu: the cursor on the choice and blinking, the chosen entry lit.
void uIdContinue00::updateMenuLook() {
    // Normally the rows lie at 372, 420 and 468. In trial battle mSelect starts at 1, which gives
    // 368 for Restart and 416 for Quit.
    const f32 y = (isTrialBattle() ? 320.0f : 372.0f) + 48.0f * f32(mSelect);
    for (const char* name : {"010_casor00", "011_casor01", "012_casor02"}) {
        if (uSprMap* cursor = item(name))
            cursor->mPosHDTV.mY = s32(y);
    }
    if (uSprMap* cursor = item("010_casor00")) {
        // The alpha is held in a signed 32-bit value because one step can pass 255 or fall below 0
        // before the limits are applied. Only the top byte is then written back, so the cursor
        // keeps its colour.
        s32 alpha = s32(cursor->mColor >> 24) + mBlinkVal;
        menu::bounce(alpha, mBlinkVal, 0, 255);
        cursor->mColor = (cursor->mColor & 0x00FFFFFF) | u32(alpha) << 24;
    }
    for (u32 r = 0; r < kRowNum; ++r) {
        uSprMap* text = item(kContinueRows[r].mpText);
        uSprMap* second = item(kContinueRows[r].mpSecond);
        uSprMap* bar = item(kContinueRows[r].mpBar);
        const bool selected = r == mSelect;
        // Rows that are not chosen get their base colours back on each call, which also removes
        // the highlight from the row just left.
        if (text)
            text->mColor = selected ? rgba(0x00, 0x64, 0xC8, 0xFF) : text->mBaseColor;
        if (second)
            second->mColor = selected ? menu::kWhite : second->mBaseColor;
        if (bar)
            bar->mColor = selected ? rgba(0x10, 0x20, 0xC0, 0x90) : bar->mBaseColor;
    }
}

// Restart has one question for all modes, and noSave matters for Quit in the campaign alone: 534
// at y 308 with it, 538 at y 298 without. Retry returns -1 and leaves y untouched, so the caller
// has to set y beforehand.
s32 uIdContinue00::warningMessage(u32 select, s32 gameMode, bool noSave, f32& y) {
    if (select == 1) {
        y = 298.0f;
        return 537;
    }
    if (select != 2)
        return -1;
    if (gameMode == cGameAreas::GameModeCampaign) {
        y = noSave ? 308.0f : 298.0f;
        return noSave ? 534 : 538;
    }
    y = 308.0f;
    return cGameAreas::isSelectedMissionMode(gameMode) ? 539 : -1;
}

// Each draw: the dark red cover, the tiled backdrop, the help line of the choice, and with the warning a
// black cover, its question (by the choice, the mode and a declined save) and yes and no.
bool uIdContinue00::canDraw(cTrans* context) {
    if (!mpResource)
        return false;
    coverViewport(context, this, 0x805A0010);
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    // The tiles are copies held by this class and not items of the layout, so they are drawn here
    // by hand.
    for (uSprMap& tile : mDataBG)
        drawSprMap(context, this, mpSprAnm, &tile, mode, nullptr, 0.0f);
    sMessage* m = sMessage::spInstance;
    // Without the message object the texts are left out, but true is still returned so that the
    // layout's items appear.
    if (!m)
        return true;
    sMessage::TextStyle style = menu::style(menu::kSilver, menu::kCentred);
    if (mIsMessDisp && mSelect < kRowNum) {
        // For language 3 the help of Retry starts 16 pixels higher than the other help texts.
        const f32 y = mSelect == 0 && m->getLanguage() == 3 ? 540.0f : 556.0f;
        m->drawMessageOffset(context, kContinueMessageBase,
                             kContinueRows[mSelect].mHelp[isTrialBattle() ? 1 : 0], {640.0f, y, 24.0f, 24.0f},
                             style);
    }
    if (mIsWarningDisp) {
        coverViewport(context, this, 0xC0000000);
        const auto* storage = zeCast<sVelderStorage>(sStorage::spInstance);
        f32 y = 0.0f;
        const s32 text =
            warningMessage(mSelect, cGameAreas::getGameMode(), storage && storage->mIsSaveDeclined, y);
        // A result of -1 leaves out the question, while Yes and No are still drawn.
        if (text >= 0)
            m->drawMessageNo(context, text, {640.0f, y, 24.0f, 24.0f}, style);
        // The question is centred on x 640, but the two answers are placed by their own x, so the
        // centring is dropped from the shared style.
        style.mFlags = menu::kPlain;
        m->drawMessageNo(context, 751, {500.0f, 388.0f, 24.0f, 24.0f}, style);
        m->drawMessageNo(context, 752, {708.0f, 388.0f, 24.0f, 24.0f}, style);
    }
    return true;
}

void uIdContinue00::drawExtra(cTrans* context) { menu::fillScreen(context); }
