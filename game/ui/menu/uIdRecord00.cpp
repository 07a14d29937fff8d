/*
 * Runs the player's record screen: a profile page, or a mission, trial or score record page,
 * picked in the constructor from the game mode. The constructor loads the layout and copies
 * template items into the screen's own sprite arrays; the first frame then places them, fills them
 * from save data and counts the selectable rows. From there update() steps through fade-in, input,
 * fade-out and finish and keeps the selection, scroll and blink members, which the draw methods
 * read together with the save. saved() and clearWord() give 0 when there is no data, so an absent
 * record looks like an empty one. Input leaves through close(), and gRecordStepDone is set after
 * the fade-out has ended.
 */
#include "uIdRecord00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "MenuScreen.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uFade.h"

#include <cmath>
#include <cstdio>
#include <cstring>

ZE_CLASS_DEFINE(uIdRecord00, uSprLayout, Unit)

namespace {

constexpr const char* kRecordBackground = "etc\\ranking\\rank_bg_BM";
constexpr u32 kPadUpDown = menu::kPadUp | menu::kPadDown;
// Stands in for a bonus letter not yet earned. It directly follows the sprite of 'Z', which is 90
// + 49 = 139.
constexpr u32 kBlankLetter = 140;
// 'A' has code 65 and so uses sprite 114. The sum works for plain capitals, which is what the
// bonus words are made of.
constexpr u32 kLetterSprite = 49;  // + the letter's code
// First sprites of three runs. The eleven win kinds take 194 to 204, so the medals start right
// behind them at 205.
constexpr s32 kWinSprite = 194, kRecordMedalSprite = 205, kRecordCountrySprite = 50;
// Indexed by mission - 1. A word may have at most eight letters, because showLetters fills a row
// of eight items and tests eight flag bits.
constexpr const char* kRecordBonusWords[uIdRecord00::kMissionNum] = {
    "EARTH",   "STORM",   "MIRAGE",  "METEOR",   "AURORA",  "THUNDER",
    "TORNADO", "VOLCANO", "RAINBOW", "BLIZZARD", "STARDUST"};
// Layout items that give the place and look of the win list's slots, in slot order. The sprite is
// replaced afterwards, so the order here decides position, not which win is shown.
constexpr const char* kWinTemplates[uIdRecord00::kListNum] = {
    "013_kunsho1", "014_kunsho2", "015_kunsho3", "016_kunsho4",  "019_kunsho5", "020_kunsho6",
    "021_kunsho7", "022_kunsho8", "023_kunsho9", "024_kunsho10", "025_kunsho11"};
constexpr const char* kMedalTemplates[uIdRecord00::kListNum] = {
    "026_title1", "027_title2", "028_title3", "029_title4",  "030_title5", "031_title6",
    "032_title7", "039_title8", "040_title9", "041_title10", "042_title11"};
// The order matters to showCursor: entries 0 and 1 blink, and entry 4 is the highlight bar with
// its own size and colour.
constexpr const char* kCursors[5] = {"034_cursor_l1", "036_cursor_r1", "033_cursor_l0", "035_cursor_r0",
                                     "037_cursor"};

const cInfoGame* recordGame() {
    return sInfoManager::spInstance ? &sInfoManager::spInstance->mGame : nullptr;
}
// Reads a value at a byte offset of the save data. With no info manager, or when the value would
// reach past the end of the save, it returns 0, which the callers treat as nothing recorded.
template <class T>
T saved(u32 offset) {
    const cInfoGame* info = recordGame();
    return info && offset + sizeof(T) <= cInfoGame::kSaveDataSize ? info->readSave<T>(offset) : T(0);
}
// Offset of the score attack block for a mission and difficulty. Blocks are ordered by mission
// first, so mission 2 at difficulty 1 is block 2 * kDifficultyNum + 1. Missions are passed counted
// from 1, as in mRowSel.
u32 scoreBlock(u32 mission, u32 difficulty) {
    return cInfoGame::kScoreAttackOffset +
           cInfoGame::kScoreAttackSize * (mission * cInfoGame::kDifficultyNum + difficulty % 4);
}
// Mission records have no difficulty index: one record serves the mission, whereas the clear words
// and the score blocks are split by difficulty.
u32 missionRecord(u32 mission) {
    return cInfoGame::kMissionRecordOffset + cInfoGame::kMissionRecordSize * mission;
}

void recordMessage(cTrans* context, s32 number, f32 x, f32 y, u32 flags, f32 height = 24.0f,
                   u32 colour = menu::kSilver) {
    if (sMessage* m = sMessage::spInstance)
        m->drawMessageNo(context, number, {x, y, 24.0f, height}, menu::style(colour, flags));
}
void recordText(cTrans* context, const char* string, f32 x, f32 y, u32 flags, u32 colour = menu::kWhite) {
    if (sMessage* m = sMessage::spInstance)
        m->drawText(context, string, {x, y, 24.0f, 24.0f}, menu::style(colour, flags));
}
// Measures a message at the size it is drawn with, so that mouse boxes and highlights fit the text
// of the current language. Without the message system the width is 0.
f32 recordMessageWidth(s32 number, f32 x, f32 y) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return 0.0f;
    sMessage::Box box;
    m->getMessageLengthOffset(number, 0, box, {x, y, 24.0f, 24.0f}, menu::kPlain);
    return box.w;
}
// Limits the upper end only; a caller that may hold a negative time has to deal with it first, as
// the trial page does.
f32 clampTime(f32 frames) { return frames > uIdRecord00::kTimeCap ? uIdRecord00::kTimeCap : frames; }

}  // namespace

// The sprite arrays are cleared before anything can be copied into them, so an item whose template
// is not found stays blank instead of holding stray values.
uIdRecord00::uIdRecord00() {
    for (uSprMap& item : mTile)
        item.clear();
    for (uSprMap& item : mLetter)
        item.clear();
    for (uSprMap& item : mWinItem)
        item.clear();
    for (uSprMap& item : mMedalItem)
        item.clear();
    mSelectBg.clear();
    // The layout has to be loaded here, since the findItem calls below look up its items.
    setup();
    // Other game modes keep the default values of mPage and mRecordMode.
    switch (cGameAreas::getGameMode()) {
    case cGameAreas::GameModeMissionSelect:
        mPage = PageProfile;
        break;
    case cGameAreas::GameModeTrialBattle:
        mRecordMode = RecordTrial;
        break;
    case cGameAreas::GameModeScoreAttack:
        mRecordMode = RecordScore;
        break;
    default:
        break;
    }
    if (mpResource) {
        // One authored tile serves the whole grid; onFirstFrame gives the copies their positions.
        if (const uSprMap* tile = findItem(ZeText("000_koushi"))) {
            for (uSprMap& item : mTile)
                item.copyFrom(*tile);
        }
        for (u32 i = 0; i < kListNum; ++i) {
            if (const uSprMap* source = findItem(ZeText(kWinTemplates[i])))
                mWinItem[i].copyFrom(*source);
            // Starting sprite only: drawProfile sets it again from the scroll position whenever
            // the list is drawn.
            mWinItem[i].mSprId = u16(kWinSprite + s32(i));
            if (const uSprMap* source = findItem(ZeText(kMedalTemplates[i])))
                mMedalItem[i].copyFrom(*source);
            mMedalItem[i].mSprId = u16(kRecordMedalSprite + medalKindAt(i));
        }
        if (const uSprMap* source = findItem(ZeText("021_sentakubg")))
            mSelectBg.copyFrom(*source);
        // Hidden until updateRecords places it under the chosen difficulty, which happens on the
        // score page alone.
        mSelectBg.mIsDisp = 0;
    }
    startFade(uFade::TypeIn, 10.0f);
}

// Gives up the background texture. The fade is not touched here, because it is a unit of its own
// that kill() deals with.
uIdRecord00::~uIdRecord00() { cResource::replaceRef(mpTexBG); }

void uIdRecord00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mpFade", P::TypeClassRef, 0, this, &mpFade));
    list.add(P("mBlinkAlpha", P::TypeS32, 0, this, &mBlinkAlpha));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
}

// Called from the constructor, so the layout and the background texture are in place before the
// first frame.
bool uIdRecord00::setup() {
    loadLayout(kLayoutNumber);
    menu::reloadTexture(mpTexBG, kRecordBackground);
    return uSprLayout::setup();
}

// A fade ends on its own as a unit, so the pointer must not outlive it. isFadeEnd reads a null
// pointer as finished, which keeps the mode steps moving.
void uIdRecord00::move3() { menu::forgetEndedFade(mpFade); }

void uIdRecord00::kill() {
    requestKill();
    if (!isFix())
        menu::killFade(mpFade);
}

void uIdRecord00::playSound(s32 number) { menu::playSound(number); }

// Replaces any running fade, so there is one at a time. A new fade is handed to the unit manager;
// if there is no manager or the line refuses it, it is deleted here and mpFade becomes null. The
// screen then goes on without a fade.
void uIdRecord00::startFade(u8 type, f32 frames) {
    if (mpFade)
        mpFade->kill();
    mpFade = new uFade(type, frames);
    if (mpFade && (!sUnit::spInstance || !sUnit::spInstance->addUnit(kFadeLine, mpFade))) {
        delete mpFade;
        mpFade = nullptr;
    }
}

// A fade that is gone counts as finished, so the screen never waits forever.
bool uIdRecord00::isFadeEnd() const { return !mpFade || mpFade->mIsEnd; }

// Bit 0 of the word means the mission was cleared at this difficulty, and bits 1 to 8 are the
// bonus letters. An unknown mission or a lack of game info gives 0: not cleared, no letters.
u16 uIdRecord00::clearWord(u32 mission, u32 difficulty) const {
    const cInfoGame* info = recordGame();
    return info && mission < cInfoGame::kMissionNum ? info->getClearFlag(mission, difficulty % 4) : 0;
}

// Once at the first frame: the grid of 128-pixel tiles, then the page. The profile shows the country, the
// character mark, the class meter, the kill ratio and the medal counts from the saved online record; the
// records page lays out 4 rows of 8 bonus letters and counts its rows.
void uIdRecord00::onFirstFrame() {
    // Hides the whole layout first, so that what appears is exactly what the current page switches
    // on below.
    setItemsDisp(false);
    for (u32 r = 0; r < 6; ++r) {
        for (u32 c = 0; c < 10; ++c) {
            uSprMap& tile = mTile[r * 10 + c];
            // Ten columns of 128 make 1280 and six rows make 768, enough to cover a 1280 by 720
            // screen.
            tile.mPosHDTV = {s32(128 * c), s32(128 * r)};
            tile.mIsDisp = 1;
            tile.mDstAlpha = 1;
        }
    }
    // Switches on a layout item by name and returns it, or null if the layout has no such item, so
    // the result has to be tested before use.
    const auto show = [this](const char* name) -> uSprMap* {
        uSprMap* item = findItem(ZeText(name));
        if (item)
            item->mIsDisp = 1;
        return item;
    };
    if (mPage == PageProfile) {
        for (const char* bar : {"001_bar0", "002_bar1", "003_titlebar", "004_jissekibar0", "005_jissekibar1",
                                "006_textbar", "038_titlebar"})
            show(bar);
        const sInfoManager* info = sInfoManager::spInstance;
        if (uSprMap* country = show("008_country"))
            country->mSprId =
                u16(kRecordCountrySprite + (info ? info->getCountryIndex() : sInfoManager::kNoCountry));
        // A stored -1 has its own sprite, 42, and 0 to 10 index the mark table. Any other value
        // gives sprite 0, which hides the mark below.
        const s32 character = saved<s32>(cInfoGame::kNetCharNoOffset);
        const s32 sprite = character == -1                    ? 42
                           : character >= 0 && character < 11 ? menu::kCharacterMarks[character]
                                                              : 0;
        if (uSprMap* mark = findItem(ZeText("009_playerchar"))) {
            mark->mSprId = u16(sprite);
            mark->mIsDisp = sprite != 0 ? 1 : 0;
        }
        updateClassMeter();
        // The ratio is word 1 of the online statistics divided by word 4, so 30 and 20 give 1.5. A
        // divisor of 0 gives -1 instead, which drawProfile takes as no ratio and replaces with a
        // message.
        const s32 kills = saved<s32>(cInfoGame::kOnlineStats + 4);
        const s32 divisor = saved<s32>(cInfoGame::kOnlineStats + 16);
        mRatio = divisor != 0 ? f32(kills) / f32(divisor) : -1.0f;
        for (u32 n = 0; n < 5; ++n)
            showCursor(n);
        mWinScroll = mMedalScroll = 0;
        // Medal counts are read once here and kept, while the win counts are read from the save at
        // each draw.
        for (u32 k = 0; k < cInfoGame::kMedalKindNum; ++k)
            mMedalCount[k] = saved<u16>(cInfoGame::kMedalCounts + 2 * k);
        return;
    }
    for (const char* bar : {"001_bar0", "002_bar1", "003_titlebar", "004_jissekibar0", "006_textbar"})
        show(bar);
    if (mRecordMode == RecordScore)
        show("038_titlebar");
    // Four rows of eight letters, one row per difficulty. The rows start at y 384 and lie 48
    // apart, the same spacing that drawRecords uses for the difficulty labels beside them.
    if (const uSprMap* source = findItem(ZeText("024_bonustarget"))) {
        for (u32 r = 0; r < 4; ++r) {
            for (u32 c = 0; c < 8; ++c) {
                uSprMap& letter = mLetter[r * 8 + c];
                letter.copyFrom(*source);
                letter.mPosHDTV = {s32(768 + 40 * c), s32(384 + 48 * r)};
                letter.mIsDisp = 1;
            }
        }
    }
    // The rows: the missions up to the first one never cleared, one row once a trial was played, or every
    // mission once any score was recorded.
    mRowNum = 0;
    // mRowNum is one more than the number of missions listed, and the readers subtract that again.
    // With missions 1 to 3 cleared it ends at 4 and rows 1 to 3 can be selected; with mission 1
    // not cleared it stays 0 and the page shows its no-records line.
    if (mRecordMode == RecordMissions) {
        for (u32 m = 1; m <= kMissionNum; ++m) {
            bool cleared = false;
            // A clear at one difficulty is enough for the mission to be listed.
            for (u32 d = 0; d < 4; ++d)
                cleared = cleared || (clearWord(m, d) & 1);
            if (!cleared)
                break;
            mRowNum = s32(m) + 1;
        }
    } else if (mRecordMode == RecordTrial) {
        // The trial page has no mission rows; here the value just tells whether there is anything
        // to show.
        mRowNum = saved<u16>(cInfoGame::kTrialPlayed) != 0 ? 1 : 0;
    } else {
        for (u32 m = 1; m <= kMissionNum && mRowNum == 0; ++m) {
            for (u32 d = 0; d < 4; ++d) {
                // A nonzero time at the start of a block marks it as used. 12 stands for eleven
                // missions plus the extra one, and it also ends the outer loop.
                if (saved<f32>(scoreBlock(m, d)) != 0.0f)
                    mRowNum = 12;
            }
        }
    }
    if (mRowNum > 0)
        placeRing();
    showMissionLetters();
}

// Sets all four letter rows for the selected mission, so switching the difficulty needs no extra
// work. A selection outside the mission range falls back to mission 1, which keeps the word index
// valid.
void uIdRecord00::showMissionLetters() {
    const u32 mission = u32(mRowSel >= 1 && mRowSel <= s32(kMissionNum) ? mRowSel : 1);
    const char* word = kRecordBonusWords[mission - 1];
    for (u32 d = 0; d < 4; ++d)
        showLetters(d * 8, u32(std::strlen(word)), word, clearWord(mission, d));
}

// Fills one row of eight letters starting at item `first`. Letter k is lit by bit k + 1, as bit 0
// is the clear flag. For EARTH with flags 0x0B, bits 1 and 3 light E (sprite 118) and R (131), A,
// T and H get the blank sprite, and the last three places are hidden.
void uIdRecord00::showLetters(u32 first, u32 count, const char* word, u32 flags) {
    for (u32 k = 0; k < 8; ++k) {
        uSprMap& item = mLetter[(first + k) % kLetterNum];
        if (k >= count || !word) {
            item.mIsDisp = 0;
            continue;
        }
        item.mIsDisp = 1;
        item.mSprId = u16(flags & (1u << (k + 1)) ? u32(u8(word[k])) + kLetterSprite : kBlankLetter);
    }
}

// Moves the selection marker to the chosen row, counted from 0: the difficulty on the trial page,
// otherwise mRowSel less 1. The offset is added to the authored position, not the current one, so
// calling this each frame does not make the marker drift. Row 2 lies 40 * 2 - 3 = 77 below the
// authored y.
void uIdRecord00::placeRing() {
    const s32 row = mRecordMode == RecordTrial ? s32(mDiffSel) : mRowSel - 1;
    for (const char* name : {"021_sentakubg", "022_ring0", "023_ring1"}) {
        uSprMap* item = findItem(ZeText(name));
        if (!item)
            continue;
        item->mIsDisp = 1;
        item->mPosHDTV = {item->mBasePosHDTV.mX, item->mBasePosHDTV.mY + 40 * row - 3};
        item->mScaleHDTV = item->mBaseScaleHDTV;
    }
}

// The class meter's fill: the share of the points won between this class's threshold and the next.
void uIdRecord00::updateClassMeter() {
    // Example: with thresholds 100 and 300 and 150 points, the fraction is 50 / 200 = 0.25, and
    // the bar gets a quarter of its authored width. The lowest class has no class below it, so its
    // lower threshold is 0.
    const s32 rank = s32(saved<u32>(cInfoGame::kSkarrowRankOffset));
    const s32 points = saved<s32>(cInfoGame::kSkarrowRankPointOffset);
    const s32 below = rank - 1 < 0 ? 0 : sNetRuleMediator::getRankPoints(rank - 1);
    const s32 above = sNetRuleMediator::getRankPoints(rank);
    // Equal thresholds would divide by zero, so the span becomes 1.
    const f32 span = above == below ? 1.0f : f32(above - below);
    f32 fraction = f32(points - below) / span;
    if (fraction < 0.0f)
        fraction = 0.0f;
    showNamed("011_classmeter0", true);
    if (uSprMap* full = findItem(ZeText("012_classmeter1"))) {
        full->mIsDisp = 1;
        // Scaled from the authored width, so a repeated call gives the same result instead of
        // shrinking the bar further.
        full->mScaleHDTV.mW = s32(f32(full->mBaseScaleHDTV.mW) * fraction);
    }
}

// Cursor part `n` on the focused list's row (win list or medal list); the first two blink, the fifth is the
// wide highlight bar.
void uIdRecord00::showCursor(u32 n) {
    uSprMap* item = findItem(ZeText(kCursors[n % 5]));
    if (!item)
        return;
    item->mIsDisp = 1;
    // The blink value replaces the top byte of the colour, which is its alpha, and leaves the
    // other three bytes as they were.
    if (n < 2)
        item->mColor = (item->mColor & 0x00FFFFFF) | u32(mBlinkAlpha & 0xFF) << 24;
    // The win list lies at y 220 and the medal list at 300. Changing the focus therefore moves the
    // whole cursor on the next call.
    const s32 y = mListFocus == 1 ? 300 : 220;
    item->mPosHDTV.mY = y;
    if (n == 4) {
        item->mSprId = 141;
        item->mPrio = 65;
        // 608 is the centre of slot 5, the middle of the eleven (208 + 80 * 5), so the bar marks
        // the middle entry and scrolling moves the list beneath it.
        item->mPosHDTV = {608, y + 4};
        item->mScaleHDTV = {192, 192};
        item->mColor = 0xFFA04B00;
    }
}

// Each frame: the fade-in, the page's input, then the closing fade, after which the cockpit bit is cleared
// and, a frame later, the records step is marked done.
void uIdRecord00::update() {
    if (!menu::beginUpdate(*this))
        return;
    switch (getMode()) {
    case ModeFadeIn:
        if (isFadeEnd()) {
            // The finished fade is removed before input begins, so that a later startFade begins
            // afresh.
            menu::killFade(mpFade);
            setMode(ModeInput);
        }
        break;
    case ModeInput:
        if (mPage == PageProfile)
            updateProfile();
        else
            updateRecords();
        break;
    case ModeFadeOut:
        // This case runs every frame, so the flag lets the fade start once. Without it a new fade
        // would replace the old one each frame and the end would not be reached. close() resets
        // it.
        if (!mIsFadeOutStarted) {
            mIsFadeOutStarted = true;
            startFade(uFade::TypeOut, 30.0f);
        }
        if (isFadeEnd()) {
            mStatus = 1;
            if (sVelderMain* main = sVelderMain::getInstance())
                main->clearStatusFlag(sVelderMain::StatusNoCockpit);
            setMode(ModeFinish);
        }
        break;
    case ModeFinish:
        gRecordStepDone = 1;
        setMode(ModeDone);
        break;
    default:
        break;
    }
}

// Must reset the flag before the mode changes, or the fade-out would not be started and isFadeEnd
// could answer at once.
void uIdRecord00::close() {
    playSound(2);
    mIsFadeOutStarted = false;
    setMode(ModeFadeOut);
}

// Tests the mouse against the back label and returns true when it is chosen by a click or the
// Enter key while the pointer is over it. It also keeps mIsBackHover, which drawBack needs for the
// highlight, and plays the hover sound on entering the label.
bool uIdRecord00::checkBack() {
    const f32 width = recordMessageWidth(1153, 882.0f, 650.0f);
    // The box starts 24 to the left of the text and is 24 wider, so it ends where the text ends.
    const bool over = menu::mouseIn(882.0f - 24.0f, 650.0f, width + 24.0f, 24.0f);
    if (over && !mIsBackHover)
        playSound(0);
    mIsBackHover = over;
    return over && (menu::action(menu::kActionLeftClick) || menu::keyTriggered(menu::kKeyEnter));
}

// The records page's input: trial records pick a difficulty from the list, score records a difficulty across
// the bottom and a mission, mission records a mission; the pad wraps and the mouse picks. Cancel, a right
// click or the back label closes.
void uIdRecord00::updateRecords() {
    const u32 trigger = menu::padTrigger();
    const bool back = (trigger & menu::kPadCancel) || menu::action(menu::kActionRightClick);
    // Without rows there is nothing to select, and just the ways out remain active.
    if (mRowNum > 0) {
        const u32 repeat = menu::padRepeat();
        // Takes over an entry when the active mouse is inside its box. The test for a changed
        // value keeps the sound from playing every frame while the pointer rests there.
        const auto pickByMouse = [&](s32& value, s32 index, f32 x, f32 y, f32 w, f32 h) {
            if (menu::mouseActive() && menu::mouseIn(x, y, w, h) && value != index) {
                value = index;
                playSound(0);
            }
        };
        if (mRecordMode == RecordTrial) {
            // Worked on in a local because pickByMouse takes an s32 reference while mDiffSel is a
            // u8.
            s32 selected = mDiffSel;
            if (repeat & menu::kPadDown) {
                selected = (selected + 1) % 4;
                playSound(0);
            } else if (repeat & menu::kPadUp) {
                // Adding 3 modulo 4 steps back by one without going below zero: 0 becomes 3.
                selected = (selected + 3) % 4;
                playSound(0);
            }
            for (s32 k = 0; k < 4; ++k)
                pickByMouse(selected, k, 190.0f, 138.0f + 36.0f * f32(k), 218.0f, 34.0f);
            mDiffSel = u8(selected);
        } else {
            if (mRecordMode == RecordScore) {
                s32 selected = mDiffSel;
                if (repeat & menu::kPadRight) {
                    selected = (selected + 1) % 4;
                    playSound(0);
                } else if (repeat & menu::kPadLeft) {
                    selected = (selected + 3) % 4;
                    playSound(0);
                }
                static constexpr f32 kBoxX[4] = {160.0f, 400.0f, 640.0f, 900.0f};
                for (s32 k = 0; k < 4; ++k)
                    pickByMouse(selected, k, kBoxX[k], 590.0f, k == 2 ? 258.0f : 238.0f, 44.0f);
                mDiffSel = u8(selected);
                mSelectBg.mIsDisp = 1;
                // The marker moves 260 per difficulty, in step with the labels that drawRecords
                // prints: difficulty 2 puts it at 160 + 520 = 680.
                mSelectBg.mPosHDTV = {160 + 260 * s32(mDiffSel), 597};
            }
            // Takes off the extra one in mRowNum. Rows count from 1, so with 11 rows, up from row
            // 1 goes to 11 and down from 11 goes to 1.
            const s32 rows = mRowNum - 1;
            if (rows > 0) {
                if (repeat & menu::kPadUp) {
                    mRowSel = mRowSel <= 1 ? rows : mRowSel - 1;
                    playSound(0);
                } else if (repeat & menu::kPadDown) {
                    mRowSel = mRowSel >= rows ? 1 : mRowSel + 1;
                    playSound(0);
                }
                // These boxes use the same 40 spacing from y 144 as the mission names in
                // drawRecords; the two have to change together.
                for (s32 i = 1; i <= rows; ++i)
                    pickByMouse(mRowSel, i, 184.0f, 144.0f + 40.0f * f32(i - 1), 240.0f, 24.0f);
            }
        }
        if (back) {
            close();
            return;
        }
        // Runs after all input, so the marker and the letters match the selection that is drawn
        // next.
        placeRing();
        showMissionLetters();
    } else if (back) {
        close();
        return;
    }
    // Called with or without rows, since it also keeps the hover state up to date.
    if (checkBack())
        close();
}

// The profile's input: up or down (or the mouse) moves between the win list and the medal list, left and
// right (or the arrows) scroll the focused list round; cancel or back closes. The cursor's blink runs here.
void uIdRecord00::updateProfile() {
    if ((menu::padTrigger() & menu::kPadCancel) || menu::action(menu::kActionRightClick) || checkBack()) {
        close();
        return;
    }
    if (menu::padTrigger() & kPadUpDown) {
        // The focus is 0 for the win list and 1 for the medal list, so the exclusive or switches
        // between them, whether up or down was pressed.
        mListFocus ^= 1;
        playSound(0);
    }
    if (menu::mouseActive()) {
        // The upper box covers the win list and the lower one the medal list. Anywhere else the
        // focus stays as it is, so moving the pointer away does not undo a choice made with the
        // pad.
        const u8 focus = menu::mouseIn(96.0f, 128.0f, 1088.0f, 140.0f)  ? 0
                         : menu::mouseIn(96.0f, 270.0f, 1088.0f, 90.0f) ? 1
                                                                        : mListFocus;
        if (focus != mListFocus) {
            mListFocus = focus;
            playSound(0);
        }
    }
    const bool leftClick = menu::action(menu::kActionLeftClick);
    const auto clicked = [&](const char* name) {
        const uSprMap* item = findItem(ZeText(name));
        return leftClick && item && isCursorOnItem(item);
    };
    s32 step = 0;
    if ((menu::padRepeat() & menu::kPadRight) || clicked("036_cursor_r1"))
        step = 1;
    else if ((menu::padRepeat() & menu::kPadLeft) || clicked("034_cursor_l1"))
        step = -1;
    if (step != 0) {
        playSound(0);
        // Adding the list length before the remainder keeps the result from going negative:
        // scrolling left from 0 gives (0 - 1 + 11) % 11 = 10. The win list has 11 kinds and the
        // medal list 20.
        if (mListFocus == 0)
            mWinScroll = (mWinScroll + step + 11) % 11;
        else
            mMedalScroll = (mMedalScroll + step + 20) % 20;
    }
    // The alpha swings between 64 and 255. At a limit the step is given a fixed sign rather than
    // just flipped, so it cannot get stuck there: with a step of 8, 250 goes past 255, is held at
    // 255, and the step becomes -8.
    mBlinkAlpha += s32(f32(mBlinkVal) * sVelderMain::getStepDelta());
    if (mBlinkAlpha <= 64) {
        mBlinkAlpha = 64;
        mBlinkVal = s8(mBlinkVal < 0 ? -mBlinkVal : mBlinkVal);
    } else if (mBlinkAlpha >= 255) {
        mBlinkAlpha = 255;
        mBlinkVal = s8(mBlinkVal > 0 ? -mBlinkVal : mBlinkVal);
    }
}

// Prints a number with its right edge at x, limited to kCountCap. With `zeroBelowOne` a negative
// value is shown as 0; without it the value is printed with its sign.
void uIdRecord00::drawCount(cTrans* context, s64 value, f32 x, f32 y, bool zeroBelowOne) {
    if (value > kCountCap)
        value = kCountCap;
    if (zeroBelowOne && value < 1)
        value = 0;
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(value));
    recordText(context, buffer, x, y, menu::kRight);
}

// Turns frames into hours, minutes and seconds at about 29.97 frames a second, and prints them
// from right to left starting at x. For 110000 frames that is 3670 seconds: 10 seconds, 1 minute
// and 1 hour, with minutes and seconds padded to two digits.
void uIdRecord00::drawTime(cTrans* context, f32 frames, f32 x, f32 y) {
    const s32 seconds = s32(frames * 0.03336681f) % 60;
    const s32 minutes = s32(frames * 0.00055611355f) % 60;
    const s32 hours = s32(frames * 0.0000092685586f);
    char digit[2] = {};
    f32 at = x;
    const auto put = [&](s32 value) {
        digit[0] = char('0' + value % 10);
        recordText(context, digit, at, y, menu::kRight);
        // `at` is the right edge of the next piece: a digit takes 12 and a separator 10.2.
        // drawNoTime uses the same steps so that its placeholders line up with real times.
        at -= 12.0f;
    };
    const auto separator = [&] {
        recordMessage(context, 73, at, y, menu::kRight);
        at -= 10.2f;
    };
    put(seconds);
    put(seconds / 10);
    separator();
    put(minutes);
    put(minutes / 10);
    separator();
    // Hours go last and in one piece, as they may have more than one digit and have free space to
    // the left.
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", hours);
    recordText(context, buffer, at, y, menu::kRight);
}

// Walks the pieces from right to left: two digits, separator, two digits, separator, one digit.
void uIdRecord00::drawNoTime(cTrans* context, f32 x, f32 y) {
    f32 at = x;
    for (const s32 number : {69, 69, 73, 69, 69, 73, 69}) {
        recordMessage(context, number, at, y, menu::kRight);
        at -= number == 73 ? 10.2f : 12.0f;
    }
}

// Prints a ratio with two decimals, cut off rather than rounded. 2.75 becomes 2 at x - 36, message
// 75 at x - 28.8, 7 at x - 14.4 and 5 at x. The decimals are printed one by one so that a leading
// zero is kept.
void uIdRecord00::drawRatio(cTrans* context, f32 value, f32 x, f32 y) {
    constexpr f32 w = 24.0f;
    const s32 whole = s32(value);
    const s32 decimals = s32((value - f32(whole)) * 100.0f) % 100;
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", whole);
    recordText(context, buffer, x - 1.5f * w, y, menu::kRight);
    recordMessage(context, 75, x - 1.2f * w, y, menu::kRight);
    std::snprintf(buffer, sizeof(buffer), "%d", (decimals < 0 ? -decimals : decimals) / 10);
    recordText(context, buffer, x - 0.6f * w, y, menu::kRight);
    std::snprintf(buffer, sizeof(buffer), "%d", (decimals < 0 ? -decimals : decimals) % 10);
    recordText(context, buffer, x, y, menu::kRight);
}

// Does the drawing itself, from back to front: the backdrop, the tiles, then the page's own
// sprites and texts. Without a background texture or a context nothing is drawn.
bool uIdRecord00::canDraw(cTrans* context) {
    if (!mpTexBG || !context)
        return false;
    if (sPrim* prim = sPrim::spInstance)
        menu::drawBackdrop(*prim, *context, this, *mpTexBG, menu::kWhite);
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    for (uSprMap& tile : mTile)
        drawSprMap(context, this, mpSprAnm, &tile, mode, nullptr, 0.0f);
    if (mPage == PageProfile)
        drawProfile(context);
    else
        drawRecords(context);
    return true;
}

void uIdRecord00::drawBack(cTrans* context) {
    recordMessage(context, 1153, 882.0f, 650.0f, menu::kPlain);
    sPrim* prim = sPrim::spInstance;
    if (!mIsBackHover || !prim)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    const s32 tick = main ? s32(main->mSystemTimerVF) : 0;
    // 90 ticks cover a little less than half a sine wave, so the alpha climbs from 40 to about
    // 159, falls to about 56 and starts again. It stays positive, which the shift into the top
    // byte relies on.
    const s32 alpha = s32(std::sin(f32((tick % 90) * 22) * 6.28318531f / 4096.0f) * 119.0f + 40.0f);
    const f32 width = recordMessageWidth(1153, 882.0f, 650.0f);
    // The highlight reaches 6 past the text on the left and right and 3 above and below.
    if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
        batch->addQuad(scaleX(882.0f - 6.0f), scaleY(650.0f - 3.0f), scaleX(width + 12.0f),
                       scaleY(24.0f + 6.0f), 1.0f, u32(alpha) << 24 | 0x805200, sPrim::sDefaultQuadHeader, 5,
                       256);
}

// The records page's texts: the title, a no-records line when empty, else the rows and the selected row's
// records: for missions energy, time, kills and letters; for trials best score, seconds and time (dashes
// without a medal); for scores score, combo, letters, time and kills.
void uIdRecord00::drawRecords(cTrans* context) {
    // Indexed by mRecordMode, so the titles must stay in the order of its values.
    static constexpr s32 kTitles[3] = {1130, 1809, 1810};
    recordMessage(context, kTitles[mRecordMode % 3], 512.0f, 72.0f, menu::kPlain);
    if (mRowNum <= 0) {
        recordMessage(context, 1205, 640.0f, 350.0f, menu::kCentred);
        drawBack(context);
        return;
    }
    if (mRecordMode == RecordMissions)
        recordMessage(context, 1152, 288.0f, 650.0f, menu::kPlain);
    else if (mRecordMode == RecordTrial)
        recordMessage(context, 1812, 288.0f, 650.0f, menu::kPlain);
    else
        recordMessage(context, 1816, 188.0f, 650.0f, menu::kPlain);
    drawBack(context);
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    // The y of value row k, shared by labels and values so that they stay level. `gap` pushes a
    // group of rows further down.
    const auto value = [](s32 k, s32 gap = 0) { return 144.0f + 40.0f * f32(k) + f32(gap); };
    // The same fallback as in showMissionLetters, so the numbers and the letters belong to the
    // same mission.
    const u32 mission = u32(mRowSel >= 1 && mRowSel <= s32(kMissionNum) ? mRowSel : 1);
    if (mRecordMode == RecordMissions) {
        for (s32 i = 1; i < mRowNum; ++i)
            recordMessage(context, 1130 + i, 232.0f, 144.0f + 40.0f * f32(i - 1), menu::kPlain);
        // Gives the row for messages 1142 to 1147. Two of them trade places: 1144 goes to row 3
        // and 1145 to row 2. The last label, in row 5 at y 344, sits just above the letter rows.
        static constexpr s32 kLabelRows[6] = {0, 1, 3, 2, 4, 5};
        for (s32 n = 0; n < 6; ++n)
            recordMessage(context, 1142 + n, 576.0f, value(kLabelRows[n]), menu::kPlain);
        for (s32 d = 0; d < 4; ++d)
            recordMessage(context, 1148 + d, 610.0f, 384.0f + 48.0f * f32(d), menu::kPlain,
                          d == 1 && menu::language() == 12 ? 20.0f : 24.0f);
        for (uSprMap& letter : mLetter)
            drawSprMap(context, this, mpSprAnm, &letter, mode, nullptr, 0.0f);
        const u32 record = missionRecord(mission);
        drawCount(context, s64(saved<f32>(record + cInfoGame::kRecordEnergy)), 1088.0f, value(0));
        drawTime(context, clampTime(saved<f32>(record + cInfoGame::kRecordTimer)), 1088.0f, value(1));
        for (u32 k = 0; k < 3; ++k)
            drawCount(context, saved<s32>(record + cInfoGame::kRecordKills + 4 * k), 1088.0f,
                      value(2 + s32(k)));
    } else if (mRecordMode == RecordTrial) {
        for (s32 d = 0; d < 4; ++d)
            recordMessage(context, 1148 + d, 232.0f, value(d), menu::kPlain);
        static constexpr s32 kHeaders[3] = {1805, 1803, 1804};
        for (s32 k = 0; k < 3; ++k)
            recordMessage(context, kHeaders[k], 576.0f, value(k), menu::kPlain);
        const u32 d = mDiffSel % 4;
        drawCount(context, saved<s32>(cInfoGame::kBestScore + 4 * d), 1088.0f, value(0), true);
        drawCount(context, saved<s32>(cInfoGame::kBestSecond + 4 * d), 1088.0f, value(1), true);
        const u16 mask = saved<u16>(cInfoGame::kTrialMedal);
        // Each difficulty has two bits, d and 4 + d, and either one is enough for the time to be
        // shown. Difficulty 2 tests bits 2 and 6, which is 0x44.
        if (mask & ((1u << d) | (1u << (4 + d)))) {
            f32 frames = saved<f32>(cInfoGame::kBestTimeOffset + 4 * d);
            drawTime(context, frames > 0.0f ? clampTime(frames) : 0.0f, 1088.0f, value(2));
        } else {
            drawNoTime(context, 1088.0f, value(2));
        }
    } else {
        // Drawn before the difficulty labels so that it lies behind them.
        drawSprMap(context, this, mpSprAnm, &mSelectBg, mode, nullptr, 0.0f);
        for (s32 d = 0; d < 4; ++d)
            recordMessage(context, 1148 + d, 262.0f + 260.0f * f32(d), 600.0f, menu::kCentred);
        static constexpr s32 kHeaders[7] = {1813, 1815, 1147, 1143, 1145, 1144, 1146};
        // From the fourth header on, rows move down by 40, which leaves free space below the bonus
        // letters. Row 2 is at 224 and row 3 at 304.
        for (s32 k = 0; k < 7; ++k)
            recordMessage(context, kHeaders[k], 576.0f, value(k, k >= 3 ? 40 : 0), menu::kPlain);
        // As read here, a block holds the time at 0, three kill counts from 4, the score at 20 and
        // the combo at 24.
        const u32 block = scoreBlock(mission, mDiffSel);
        drawCount(context, saved<s32>(block + 20), 1088.0f, value(0), true);
        const s32 combo = saved<u16>(block + 24);
        // The stored combo is one higher than the number shown: 5 prints 4, and both 0 and 1 print
        // 0.
        drawCount(context, combo < 2 ? 0 : combo - 1, 1088.0f, value(1));
        for (u32 c = 0; c < 8; ++c) {
            // A temporary copy is moved to the single row of this page, so the items in mLetter
            // keep their places in the four-row grid.
            uSprMap letter;
            letter.copyFrom(mLetter[(mDiffSel % 4) * 8 + c]);
            letter.mPosHDTV = {s32(808 + 40 * c), 222};
            drawSprMap(context, this, mpSprAnm, &letter, mode, nullptr, 0.0f);
        }
        drawTime(context, clampTime(saved<f32>(block)), 1088.0f, value(3, 40));
        for (u32 k = 0; k < 3; ++k)
            drawCount(context, saved<s32>(block + 4 + 4 * k), 1088.0f, value(4 + s32(k), 40));
    }
}

// The profile's texts: the class and rank, the player's name, the win and medal lists with their counts, the
// focused list's description, and the ten statistics with the kill ratio in the fifth place.
void uIdRecord00::drawProfile(cTrans* context) {
    recordMessage(context, 1160, 512.0f, 72.0f, menu::kPlain);
    drawBack(context);
    recordMessage(context, 1816, 128.0f, 650.0f, menu::kPlain);
    for (s32 c = 0; c < 2; ++c) {
        for (s32 r = 0; r < 5; ++r) {
            const f32 height = c == 0 && r == 4 && menu::language() == 12 ? 24.0f * 0.8f : 24.0f;
            recordMessage(context, 1161 + 5 * c + r, 128.0f + 544.0f * f32(c), 374.0f + 44.0f * f32(r),
                          menu::kPlain, height);
        }
    }
    recordMessage(context, 1196, 528.0f, 165.0f, menu::kPlain, menu::language() == 11 ? 24.0f * 0.6f : 24.0f);
    // The rank is stored from 0 and shown from 1. Its place follows the measured label, since the
    // label's width depends on the language.
    drawCount(context, s64(saved<u32>(cInfoGame::kSkarrowRankOffset)) + 1,
              528.0f + recordMessageWidth(1196, 528.0f, 165.0f) + 48.0f, 165.0f);
    // Sixteen characters and a terminator. A failed lookup and an empty name both end in the
    // dashes.
    char name[17] = {};
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info || !info->getUserName(name, 16) || !name[0])
        std::strcpy(name, "----");
    recordText(context, name, 160.0f, 165.0f, menu::kPlain, menu::kSilver);
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    // Eleven slots are drawn for each list. The scroll does not move the sprites; it changes which
    // kind a slot shows, so the sprite and the count must come from the same index.
    for (u32 i = 0; i < kListNum; ++i) {
        const s32 kind = winKindAt(i);
        mWinItem[i].mSprId = u16(kWinSprite + kind);
        mWinItem[i].mIsDisp = 1;
        drawSprMap(context, this, mpSprAnm, &mWinItem[i], mode, nullptr, 0.0f);
        char count[16];
        std::snprintf(count, sizeof(count), "%d", saved<s32>(cInfoGame::kRankedWins + 4 * u32(kind)));
        recordText(context, count, 208.0f + 80.0f * f32(i), 240.0f, menu::kCentred);
        const s32 medal = medalKindAt(i);
        mMedalItem[i].mSprId = u16(kRecordMedalSprite + medal);
        mMedalItem[i].mIsDisp = 1;
        drawSprMap(context, this, mpSprAnm, &mMedalItem[i], mode, nullptr, 0.0f);
        std::snprintf(count, sizeof(count), "%u", u32(mMedalCount[medal]));
        recordText(context, count, 208.0f + 80.0f * f32(i), 320.0f, menu::kCentred);
    }
    if (mListFocus == 1) {
        recordMessage(context, 2101 + mMedalScroll, 120.0f, 600.0f, menu::kPlain);
        recordMessage(context, 2128 + mMedalScroll, 1160.0f, 600.0f, menu::kRight);
    } else {
        // Describes the win in the middle slot, under the highlight bar. With a scroll of 8 that
        // is (8 + 5) % 11 = 2, so message 2054.
        recordMessage(context, 2052 + (mWinScroll + 5) % 11, 120.0f, 600.0f, menu::kPlain);
    }
    // Places ten values in two columns of five, filled downwards. Each right edge is 480 to the
    // right of the matching label's left edge.
    const auto slot = [](s32 n, f32& x, f32& y) {
        x = 608.0f + 544.0f * f32(n / 5);
        y = 374.0f + 44.0f * f32(n % 5);
    };
    const auto word = [](u32 n) { return saved<s32>(cInfoGame::kOnlineStats + 4 * n); };
    // The order follows the labels 1161 to 1170. The fifth entry is a filler, because the loop
    // below prints the ratio in that place.
    const s64 counts[10] = {saved<s32>(cInfoGame::kRankedMatches),
                            word(0),
                            saved<s32>(cInfoGame::kRankedKills),
                            word(4),
                            0,
                            s64(saved<f32>(cInfoGame::kOnlineStats + 20)),
                            word(2),
                            word(6),
                            word(8),
                            word(3)};
    for (s32 n = 0; n < 10; ++n) {
        f32 x = 0, y = 0;
        slot(n, x, y);
        if (n == 4) {
            if (mRatio < 0.0f)
                recordMessage(context, 69, x, y, menu::kRight);
            else
                drawRatio(context, mRatio, x, y);
            // These two are printed whole, without the count's cap.
        } else if (n == 5 || n == 6) {
            char buffer[24];
            std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(counts[n]));
            recordText(context, buffer, x, y, menu::kRight);
        } else {
            drawCount(context, counts[n], x, y);
        }
    }
    // The cursor parts are layout items and are not drawn in this function; this just gives them
    // the current blink value and focus row.
    for (u32 n = 0; n < 5; ++n)
        showCursor(n);
}
