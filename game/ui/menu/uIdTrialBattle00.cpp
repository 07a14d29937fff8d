/*
 * Runs the screens around the trial's battles: text presented block by block, a choice, a save
 * after the last battle and a closing fade. update picks the stage by `mStatus`, and the step and
 * sub-step tell how far that stage has come. The reveal raises flags in `mIsDrawMess` as
 * `mDrawMessIdx` advances, and canDraw draws a text line only when its flag is up. Both get their
 * messages from getLine, so the line tables, the block ranges and the rows in canDraw must change
 * together. canDraw also calls readTrial, which refreshes the kind and battle numbers that update
 * works with.
 */
#include "uIdTrialBattle00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "MenuScreen.h"
#include "ZeProperty.h"
#include "cInfoGame.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sResource.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

ZE_CLASS_DEFINE(uIdTrialBattle00, uSprLayout, Unit)

namespace {

// Trigger bits for updateChoice: the first takes the online path, the others drop the mouse's hold
// on a choice.
constexpr u32 kPadOnline = 0x8000, kPadChoiceKeys = 0x6000;

// Indexed by battle, not by the number in the name: battle 1 is "030_root02b" and battle 2 is
// "029_root02a". kPlateSprite follows the same order, so the two tables must be changed together.
constexpr const char* kRootNames[uIdTrialBattle00::kBattleNum] = {
    "028_root01a", "030_root02b", "029_root02a", "033_root03c", "032_root03b", "031_root03a", "038_root04e",
    "037_root04d", "036_root04c", "035_root04b", "034_root04a", "039_root05a", "040_root05b"};
// Each entry is the first of two sprites in a row: battle 0 uses 36 for its plate and 37 for the
// second plate drawn with it.
constexpr u16 kPlateSprite[uIdTrialBattle00::kBattleNum] = {36, 40, 38, 46, 44, 42, 56,
                                                            54, 52, 50, 48, 58, 60};
// updatePair shows the second name of a pair first and the first name one update later.
constexpr const char* kTrialBattleMarks[6][2] = {{"022_mark0", "023_mark1"}, {"024_mark2", "025_mark3"},
                                                 {"026_mark4", "027_mark5"}, {"060_mark6", "061_mark7"},
                                                 {"070_mark8", "071_mark9"}, {"072_mark10", "073_mark11"}};

// Message offsets from 420 of each kind's lines.
constexpr s32 kFirstLines[] = {2,    1315, 1316, 1317, 5,    1318, 1319, 1320,
                               1321, 1506, 1514, 1611, 1515, 1610, 1530};
constexpr s32 kLastLines[] = {1326, 1512, 1330, 1331, 1527, 1526};
constexpr u32 kRecordLineNum = 5;
constexpr s32 kRecordLines[kRecordLineNum] = {1326, 1327, 1330, 1512, 1331};
constexpr u32 kNextListMax = 8;
struct NextList {
    // How many entries of `mLine` are in use; the rest are zero and must not be read as lines.
    u32 mCount;
    s32 mLine[kNextListMax];
};
// Indexed by the next battle through nextList. The last entry in use is 1530 in each list, the
// line that doubles as the choice to go on.
constexpr NextList kNextLists[] = {
    {6, {1506, 1524, 1624, 1525, 1623, 1530}},              // any other
    {6, {1506, 1518, 1611, 1517, 1610, 1530}},              // 1
    {6, {1506, 1516, 1610, 1518, 1611, 1530}},              // 2
    {6, {1506, 1519, 1614, 1522, 1615, 1530}},              // 3
    {8, {1506, 1520, 1616, 1523, 1613, 1519, 1614, 1530}},  // 4
    {6, {1506, 1521, 1615, 1520, 1614, 1530}},              // 5
};
// Block 5's reveal looks for the first kind's list, except before battle 4.
constexpr s32 kNextCheck[] = {1506, 1514, 1611, 1515, 1610, 1530};

// First line and count of each text block, by kind.
struct Block {
    // The first line's index on the screen, not a message offset, and the number of lines.
    u32 mFirst, mCount;
};
constexpr Block kFirstBlocks[] = {{0, 4}, {4, 5}, {9, 6}};
constexpr Block kLastBlocks[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}};

// The options: message offset and place.
struct Option {
    s32 mLine;
    f32 mX, mY;
};
// Option 0 goes on to the next battle, option 1 ends with a save, option 2 saves and goes online.
// The places must match where canDraw puts the same lines, or the mouse would hit beside the text.
constexpr Option kOptions[3] = {{1530, 820.0f, 628.0f}, {1526, 800.0f, 600.0f}, {1527, 200.0f, 600.0f}};

// Battles outside 1 to 5 share entry 0, so the index stays inside the table.
const NextList& nextList(u16 next) { return kNextLists[next >= 1 && next <= 5 ? next : 0]; }

/// The kinds between battles, which shift their marks.
bool isBetweenKind(u16 kind) { return kind >= 2 && kind <= 5; }

/// The plates' place by language.
sprMap::Point platePosition(u32 language) {
    // Languages without a case of their own, among them the constructor's fallback 1, get (326,
    // 40).
    switch (language) {
    case 3:
        return {576, 45};
    case 4:
        return {560, 40};
    case 5:
        return {550, 40};
    case 6:
        return {540, 40};
    case 7:
        return {288, 40};
    case 11:
        return {376, 36};
    case 12:
        return {506, 40};
    default:
        return {326, 40};
    }
}

/// Index of the highest battle's bit set; 0 for none.
u16 highestBit(u32 bits) {
    // The loop runs upwards, so the last hit wins: 0x16 has bits 1, 2 and 4 and gives 4. No bit
    // gives 0, the same as battle 0 alone, so a caller that must tell them apart has to test the
    // bits itself. Bits from kBattleNum up are ignored.
    u16 index = 0;
    for (u16 i = 0; i < uIdTrialBattle00::kBattleNum; ++i) {
        if (bits & (1u << i))
            index = i;
    }
    return index;
}

}  // namespace

uIdTrialBattle00::uIdTrialBattle00() {
    // The items are cleared before setup, so they hold a defined state even when the layout does
    // not load and the copying below is skipped.
    briefing::clearGrid(mDataVLine, mDataHLine);
    for (u32 i = 0; i < kBattleNum; ++i) {
        mDataRoot[i].clear();
        mDataLine[i].clear();
        mDataMissionName[i].clear();
        mDataMissionNameS[i].clear();
    }
    setup();
    // The copies are taken from the layout's own items, which can be found only once the layout is
    // there.
    if (mpResource) {
        briefing::copyGrid(*this, mDataVLine, kVLineNum, mDataHLine, kHLineNum);
        // All battles start from the same plate item; the loop below gives each copy its own
        // sprite and place.
        briefing::copyItem(*this, "058_s01a", mDataMissionName, kBattleNum);
        briefing::copyItem(*this, "059_s01a2", mDataMissionNameS, kBattleNum);
        // Without the message system the language counts as 1.
        const u32 language = sMessage::spInstance ? sMessage::spInstance->getLanguage() : 1;
        const sprMap::Point place = platePosition(language);
        for (u32 i = 0; i < kBattleNum; ++i) {
            if (const uSprMap* node = findItem(ZeText(kRootNames[i])))
                mDataRoot[i].copyFrom(*node);
            char link[16];
            // Layout numbers start at 41 and line numbers at 1: battle index 0 gives "041_line01",
            // index 12 gives "053_line13". Ten characters and the end mark fit in the 16 bytes.
            std::snprintf(link, sizeof(link), "%03u_line%02u", unsigned(i + 41), unsigned(i + 1));
            if (const uSprMap* source = findItem(ZeText(link)))
                mDataLine[i].copyFrom(*source);
            mDataMissionName[i].mSprId = kPlateSprite[i];
            mDataMissionNameS[i].mSprId = u16(kPlateSprite[i] + 1);
            // Both plates of a battle share one place, because they are drawn one over the other.
            mDataMissionName[i].mPosHDTV = mDataMissionNameS[i].mPosHDTV = place;
        }
    }
    // presentBuildUp is handed this fade through `mpFade` when the presentation starts.
    startFade(uFade::TypeIn);
    menu::startMusic(1);
}

uIdTrialBattle00::~uIdTrialBattle00() {
    for (rTexture** texture : {&mpTexBG, &mpTexVarnis}) {
        cResource::replaceRef(*texture);
    }
    // The item copies belong to this screen and not to the layout, so their strings are released
    // here one by one.
    briefing::releaseGrid(mDataVLine, mDataHLine);
    for (u32 i = 0; i < kBattleNum; ++i) {
        mDataRoot[i].mSprStr.release();
        mDataLine[i].mSprStr.release();
        mDataMissionName[i].mSprStr.release();
        mDataMissionNameS[i].mSprStr.release();
    }
}

void uIdTrialBattle00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdTrialBattle00", 0);
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mMissionNo", P::TypeU16, 0, this, &mMissionNo));
    list.add(P("mNextMissionNo", P::TypeU16, 0, this, &mNextMissionNo));
    list.add(P("mFTimer", P::TypeF32, 0, this, &mFTimer));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
    list.add(P("mDrawMessIdx", P::TypeU32, 0, this, &mDrawMessIdx));
    list.add(P("mIsDrawMess", P::TypeBool, P::FlagArray, this, mIsDrawMess, kLineNum));
    list.add(P("mTrialBattleNo", P::TypeU16, 0, this, &mTrialBattleNo));
    list.add(P("mpTexBG", P::TypeClassRef, 0, this, &mpTexBG));
    list.add(P("mpTexVarnis", P::TypeClassRef, 0, this, &mpTexVarnis));
    list.add(P("mpFade", P::TypeClassRef, 0, this, &mpFade));
    list.add(P("mDataVLine", P::TypeClass, P::FlagArray, this, mDataVLine, kVLineNum));
    list.add(P("mDataHLine", P::TypeClass, P::FlagArray, this, mDataHLine, kHLineNum));
    list.add(P("mDataRoot", P::TypeClass, P::FlagArray, this, mDataRoot, kBattleNum));
    list.add(P("mDataLine", P::TypeClass, P::FlagArray, this, mDataLine, kBattleNum));
    list.add(P("mDataMissionName", P::TypeClass, P::FlagArray, this, mDataMissionName, kBattleNum));
    list.add(P("mDataMissionNameS", P::TypeClass, P::FlagArray, this, mDataMissionNameS, kBattleNum));
    list.addGroupEnd(this);
}

rTexture* uIdTrialBattle00::loadTexture(rTexture* held, const char* path) {
    // `held` is a local copy of the caller's pointer, so the new texture reaches the member only
    // through the return value. A caller that dropped it would keep the old pointer.
    menu::reloadTexture(held, path);
    return held;
}

bool uIdTrialBattle00::setup() {
    loadLayout(kLayoutNumber);
    mpTexBG = loadTexture(mpTexBG, "etc\\intermission\\trbtl_bg00_BM");
    mpTexVarnis = loadTexture(mpTexVarnis, "etc\\intermission\\trbtl_bg01_BM");
    return uSprLayout::setup();
}

void uIdTrialBattle00::move3() { menu::forgetEndedFade(mpFade); }

void uIdTrialBattle00::kill() {
    uSprLayout::kill();
    killFade();
}

void uIdTrialBattle00::killFade() { menu::killFade(mpFade); }

void uIdTrialBattle00::startFade(u8 type) { menu::startFade(mpFade, type, kFadeFrames, kFadeLine); }

void uIdTrialBattle00::playSound(s32 number) { menu::playSound(number); }

void uIdTrialBattle00::setStep(u32 step, u32 sub) { briefing::setStep(*this, step, sub); }

void uIdTrialBattle00::showItem(const char* name, s32 dy) {
    if (uSprMap* item = findItem(ZeText(name))) {
        // Counted from the base position and not the current one, so showing an item twice does
        // not move it twice. A negative `dy` raises it.
        item->mPosHDTV.mY = item->mBasePosHDTV.mY + dy;
        item->mIsDisp = 1;
    }
}

void uIdTrialBattle00::showTitles(const char* title, const char* title2, f32 wait) {
    for (const char* name : {title, title2, "008_ring0", "009_ring1", "010_ring-back", "017_waku1"})
        showItem(name);
    // The wait is used up by step 5, where the caller's own sequence goes on.
    mFTimer = wait;
    setStep(5);
}

bool uIdTrialBattle00::timerDone() { return briefing::timerDone(mFTimer); }

u32 uIdTrialBattle00::getLineNum() const {
    // The opening screen has 15 lines and the last one 6; the others have 5 plus the next list's
    // count, so 11, or 13 before battle 4.
    if (mTrialBattleNo == KindFirst)
        return u32(std::size(kFirstLines));
    if (mTrialBattleNo == KindLast)
        return u32(std::size(kLastLines));
    return kRecordLineNum + nextList(mNextMissionNo).mCount;
}

s32 uIdTrialBattle00::getLine(u32 line) const {
    // drawLine takes -1 as nothing to draw, so a line past the end is harmless there.
    if (line >= getLineNum())
        return -1;
    if (mTrialBattleNo == KindFirst)
        return kFirstLines[line];
    if (mTrialBattleNo == KindLast)
        return kLastLines[line];
    return line < kRecordLineNum ? kRecordLines[line] : nextList(mNextMissionNo).mLine[line - kRecordLineNum];
}

bool uIdTrialBattle00::isOnlineOffered() {
    const sInfoManager* info = sInfoManager::spInstance;
    const u32 sign = online::signInState();
    // The link and the sign-in state can change while the screen is up, so callers ask again each
    // time instead of keeping the answer.
    return info && info->mGame.mSingleWork.mDifficulty != 0 && vdNet::isLinkUp() && (sign == 2 || sign == 3);
}

void uIdTrialBattle00::readTrial(const cInfoGame& info) {
    const cInfoGame::TrialWork& trial = info.mTrialWork;
    // The route collects one bit for each battle passed, and its highest bit stands for the last
    // one. The result lies within 0 to kBattleNum - 1, so it can index the plate arrays directly.
    mMissionNo = highestBit(trial.mRoute);
    mNextMissionNo = 0;
    for (u16 i = 0; i < kBattleNum; ++i) {
        // An exact match on a single bit: 0x10 gives battle 4. A value with two bits or none
        // matches nothing and leaves 0, which is also battle 0's number.
        if (trial.mGrade == (1u << i))
            mNextMissionNo = i;
    }
    mTrialBattleNo = trial.mClass;
}

void uIdTrialBattle00::onFirstFrame() {
    // Everything starts hidden; the presentation then shows items by name as it reaches them.
    setItemsDisp(false);
    briefing::placeGrid(*this, mDataVLine, kVLineNum, mDataHLine, kHLineNum, true);
    for (u32 i = 0; i < kBattleNum; ++i) {
        mDataRoot[i].mIsDisp = 0;
        mDataLine[i].mIsDisp = 1;
    }
    mOnlineRequest = 0;
    // The kind must be known before the first present call, since it picks the sequence and the
    // tables.
    if (const sInfoManager* info = sInfoManager::spInstance)
        readTrial(info->mGame);
    // canDraw reads the trial again before it uses this number for the plates.
    mMissionNo = 0;
}

// Each frame: the presentation, the choice, the save and the closing fade in turn, by `mStatus`.
void uIdTrialBattle00::update() {
    if (!menu::beginUpdate(*this))
        return;
    switch (mStatus) {
    case StatusPresenting:
        present();
        break;
    case StatusChoosing:
        updateChoice();
        break;
    case StatusSaving:
        updateSave();
        break;
    case StatusFading:
    case StatusFadingOnline:
        updateFadeOut();
        break;
    default:
        break;
    }
}

void uIdTrialBattle00::present() {
    // While the build-up still returns true it owns the steps; the sequences below take over from
    // step 4.
    if (briefing::presentBuildUp(*this, mpFade, mDataVLine, mDataHLine,
                                 [this](s32 number) { playSound(number); }))
        return;
    const u32 step = getStep();
    if (mTrialBattleNo == KindFirst)
        presentFirst(step);
    else if (mTrialBattleNo == KindLast)
        presentLast(step);
    else
        presentBetween(step);
}

// The opening text of the trial: the titles, then the mission-number title and three blocks of lines, each
// after its pair of marks, 20 frames apart.
void uIdTrialBattle00::presentFirst(u32 step) {
    switch (step) {
    case 4:
        showTitles("000_title", "001_title2", 16.0f);
        return;
    case 5:
        if (timerDone()) {
            playSound(28);
            showItem("019_mission-no-titl");
            mFTimer = 16.0f;
            setStep(6);
        }
        return;
    case 6:
    case 7:
    case 8: {
        // The opening skips pair 1: its blocks 0, 1 and 2 come after pairs 0, 2 and 3.
        static constexpr s32 kPairs[3] = {0, 2, 3};
        // The wait after a block is spent before the next block's first mark; the last one only
        // holds back endPresentation.
        static constexpr f32 kWaits[3] = {20.0f, 20.0f, 1.0f};
        // updatePair is called every update and returns true once the block's text is out, so the
        // step stays put until then.
        if (updatePair(kPairs[step - 6], 0, step - 6)) {
            mFTimer = kWaits[step - 6];
            setStep(step + 1);
        }
        return;
    }
    case 9:
        endPresentation();
        return;
    default:
        return;
    }
}

// The screen between battles: the titles, then six blocks (five record lines of the last battle, then the
// list of next battles), each after its pair of marks. Which pair goes with each block, and how far the first
// three rise, depends on the kind; after the fifth battle the last block has no marks.
void uIdTrialBattle00::presentBetween(u32 step) {
    const bool between = isBetweenKind(mTrialBattleNo);
    switch (step) {
    case 4:
        showTitles("054_mission", "055_mission2", 0.0f);
        return;
    case 5:
        playSound(28);
        setStep(6);
        return;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {
        const u32 block = step - 6;
        // By default a block takes the pair with its own number; the cases below replace it. Kind
        // 3, for example, uses pairs 0, 1, 2, 4, 5 and 3 for its six blocks.
        s32 pair = s32(block);
        s32 dy = 0;
        if (block < 3 && between) {
            // The rise grows with the block: -8, -26 and -44 for blocks 0, 1 and 2.
            dy = -8 - 18 * s32(block);
        } else if (block == 3) {
            pair = mTrialBattleNo >= 1 && mTrialBattleNo <= 5 ? 4 : 3;
        } else if (block == 4) {
            pair = between ? 5 : 4;
        } else if (block == 5) {
            // -1 means no marks, and updatePair then goes straight to the text.
            pair = mTrialBattleNo == 5 ? -1 : between ? 3 : 5;
        }
        if (updatePair(pair, dy, block)) {
            mFTimer = block < 4 ? 20.0f : block == 4 ? 24.0f : 1.0f;
            setStep(step + 1);
        }
        return;
    }
    case 12:
        endPresentation();
        return;
    default:
        return;
    }
}

// The whole trial's results: the titles, then five blocks, the first four after their pairs of marks.
void uIdTrialBattle00::presentLast(u32 step) {
    switch (step) {
    case 4:
        showTitles("056_last", "057_last2", 0.0f);
        return;
    case 5:
        playSound(28);
        mFTimer = 8.0f;
        setStep(6);
        return;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: {
        const u32 block = step - 6;
        // The fifth block is the closing choices, which have no marks.
        if (updatePair(block < 4 ? s32(block) : -1, 0, block)) {
            mFTimer = block < 4 ? 20.0f : 1.0f;
            setStep(step + 1);
        }
        return;
    }
    case 11:
        endPresentation();
        return;
    default:
        return;
    }
}

void uIdTrialBattle00::endPresentation() {
    // Called every update in the last step until the wait is over, so what follows happens once.
    if (!timerDone())
        return;
    playSound(28);
    showItem("069_black_d");
    // From the next update on, updateChoice takes over, and only then can input leave the screen.
    mStatus = StatusChoosing;
    setStep(0);
    mFTimer = 0.0f;
}

// A block's pair of marks raised by `dy` (the second with a sound, the first the frame after), then 8 frames
// later its lines. A block without marks (`pair` -1) goes straight to its lines.
bool uIdTrialBattle00::updatePair(s32 pair, s32 dy, u32 block) {
    u32 sub = getSub();
    // Must come before the switch: sub-steps 0 and 1 use `pair` as an index, and -1 would read
    // outside the table.
    if (pair < 0 && sub < 2) {
        sub = 2;
        setSub(2);
    }
    switch (sub) {
    case 0:
        if (timerDone()) {
            // The second mark waits for the timer left by the previous block, which is what spaces
            // the blocks.
            showItem(kTrialBattleMarks[pair][1], dy);
            playSound(26);
            mFTimer = 0.0f;
            setSub(1);
        }
        return false;
    case 1:
        showItem(kTrialBattleMarks[pair][0], dy);
        // Set as the first mark appears, so the lines do not come out together with it.
        mFTimer = 8.0f;
        setSub(2);
        return false;
    default:
        return revealBlock(block);
    }
}

// A block's lines; between battles the last block lists the next battles. A line without a message ends the
// block, except on the last screen, which reveals every line.
bool uIdTrialBattle00::revealBlock(u32 block) {
    Block range;
    if (mTrialBattleNo == KindFirst) {
        // The block number is capped at the table's last entry, so a step too far repeats the last
        // block instead of reading past it.
        range = kFirstBlocks[std::min<u32>(block, 2)];
    } else if (mTrialBattleNo == KindLast) {
        range = kLastBlocks[std::min<u32>(block, 4)];
    } else {
        range =
            block < kRecordLineNum ? Block{block, 1} : Block{kRecordLineNum, nextList(mNextMissionNo).mCount};
    }
    const u32 last = range.mFirst + range.mCount - 1;
    // `mDrawMessIdx` runs on through all blocks. If the previous block ended early at a missing
    // message, this jumps over the lines it left out.
    if (mDrawMessIdx < range.mFirst)
        mDrawMessIdx = range.mFirst;
    if (mDrawMessIdx > last)
        return true;
    s32 checked = getLine(mDrawMessIdx);
    // Only the test for a message uses the other list; getLine still decides what is drawn. Battle
    // 4 is left out because its list has 8 entries and kNextCheck has 6.
    if (mTrialBattleNo != KindFirst && mTrialBattleNo != KindLast && block == 5 && mNextMissionNo != 4) {
        const u32 entry = mDrawMessIdx - kRecordLineNum;
        checked = entry < std::size(kNextCheck) ? kNextCheck[entry] : checked;
    }
    const sMessage* message = sMessage::spInstance;
    if (mTrialBattleNo != KindLast && (!message || !message->hasMessage(0, kMessageBase + checked))) {
        // The flag goes up even without a message, so the drawing loops, which stop at the first
        // flag that is down, do not stop at this line. The index moves on too, so the line is not
        // tried again.
        mIsDrawMess[mDrawMessIdx++] = true;
        return true;
    }
    // Decide is handed on so that a press can act on the reveal while the text is still coming
    // out.
    return briefing::revealLines(*this, last, (menu::padTrigger() & menu::kPadDecide) != 0,
                                 mTrialBattleNo == 5 && block == 5);
}

// The choice once the text is out: decide (pad, enter or a click) goes on, or at the end saves; at the end,
// where offered, X or the online choice saves and takes the online path. The mouse over an offered choice
// lights it, with a sound as it arrives.
void uIdTrialBattle00::updateChoice() {
    const bool last = mTrialBattleNo == KindLast;
    const bool online = last && isOnlineOffered();
    const u32 trigger = menu::padTrigger();
    const bool enter = menu::keyTriggered(menu::kKeyEnter);
    // Recent input takes the choice away from the mouse. If the mouse is active, the loop below
    // sets it again in the same update when it is over an option.
    if (menu::mouseActive() || (trigger & kPadChoiceKeys) || enter || menu::keyTriggered(menu::kKeyBackspace))
        mIsOnChoice = 0;
    // Kept before the flags are cleared; otherwise the arrival sound would play on every frame the
    // mouse rests there.
    const s8 before = s8(mIsOnOption[0] ? 0 : mIsOnOption[1] ? 1 : mIsOnOption[2] ? 2 : -1);
    std::fill(std::begin(mIsOnOption), std::end(mIsOnOption), u8(0));
    if (menu::mouseActive()) {
        sMessage* message = sMessage::spInstance;
        for (u32 option = 0; option < 3 && message; ++option) {
            // The last screen offers option 1, and option 2 while online is possible; the other
            // screens offer only option 0.
            const bool offered = last ? option == 1 || (option == 2 && online) : option == 0;
            if (!offered)
                continue;
            const Option& o = kOptions[option];
            sMessage::Box box;
            message->getMessageLengthOffset(kMessageBase, o.mLine, box, {o.mX, o.mY, 24.0f, 24.0f}, 0);
            // The target is a little larger than the text: option 1 at x 800 with text 100 wide
            // reacts from 796 to 904.
            if (pad()->isMouseInRect(o.mX - 4.0f, o.mY - 2.0f, box.w + 8.0f, box.h + 4.0f)) {
                mIsOnChoice = 1;
                mIsOnOption[option] = 1;
                // The text's own box, kept for the highlight that canDraw draws around it.
                mChoiceRect[0] = o.mX;
                mChoiceRect[1] = o.mY;
                mChoiceRect[2] = box.w;
                mChoiceRect[3] = box.h;
                if (before != s8(option))
                    playSound(0);
            }
        }
    }
    const bool click = menu::action(menu::kActionLeftClick);
    // A click away from the options decides like the pad, while a click on one counts only for the
    // plain choice. With the mouse on the online option, click and enter do not decide here, so
    // the click reaches the online test below.
    const bool decide = (trigger & menu::kPadDecide) || (!mIsOnChoice && (click || enter)) ||
                        (click && mIsOnOption[last ? 1 : 0]);
    if (decide) {
        if (last) {
            // Clears an earlier online request, so updateSave leads to the plain ending.
            mOnlineRequest = 0;
            mStatus = StatusSaving;
        } else {
            mStatus = StatusFading;
        }
        playSound(9);
        setStep(0);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(menu::kMusicChannel, 0, 30, 0);
        // Returning here gives decide priority when the online button is pressed in the same
        // frame.
        return;
    }
    if (online && ((trigger & kPadOnline) || (click && mIsOnOption[2]) || menu::keyTriggered(menu::kKeyX))) {
        // The music is left running on this path; updateSave stops it when it moves to the online
        // fade.
        mOnlineRequest = 1;
        mStatus = StatusSaving;
        playSound(9);
        setStep(0);
    }
}

void uIdTrialBattle00::updateSave() {
    sVelderStorage* storage = zeCast<sVelderStorage>(sStorage::spInstance);
    switch (getStep()) {
    case 0:
        setStep(1);
        return;
    case 1:
        // The chapter's total step has stored the trial's records; the save carries them.
        if (storage) {
            // The block must be built before the request, or the save would carry older data.
            storage->buildSaveBlock();
            storage->requestSaveLoad(2);
        }
        setStep(2);
        return;
    case 2:
        // Stays here while the storage reports busy. Without a storage nothing was requested, and
        // the screen goes on at once.
        if (!storage || storage->mIsBusy != 1)
            setStep(3);
        return;
    default:
        if (sInfoManager* info = sInfoManager::spInstance) {
            // Reached in step 3, which lasts a single update because `mStatus` changes below.
            info->requestAlert(0, true);
            info->requestNotice(0);
        }
        // Asked again because the link or sign-in may have been lost during the save; the screen
        // then closes the plain way.
        if (mOnlineRequest && isOnlineOffered()) {
            mStatus = StatusFadingOnline;
            if (sVelderSound* sound = sVelderSound::spInstance)
                sound->stopBgm(menu::kMusicChannel, 0, 30, 0);
        } else {
            mStatus = StatusFading;
        }
        setStep(0);
        return;
    }
}

void uIdTrialBattle00::updateFadeOut() {
    // The two fades look alike and differ only in the final status, which tells the owner where to
    // go next.
    if (briefing::fadeOutDone(*this, mpFade, kFadeFrames, kFadeLine))
        mStatus = mStatus == StatusFadingOnline ? StatusOnline : StatusFinished;
}

bool uIdTrialBattle00::canDraw(cTrans* context) {
    if (!mpResource)
        return false;
    if (sPrim* prim = sPrim::spInstance; prim && context) {
        const u32 varnis = mIsDrawMess[0] ? menu::withAlpha(menu::kWhite, 0x80) : menu::kWhite;
        for (const auto& [texture, colour] :
             {std::pair{mpTexBG, menu::kWhite}, std::pair{mpTexVarnis, varnis}}) {
            if (texture)
                menu::drawBackdrop(*prim, *context, this, *texture, colour);
        }
    }
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    briefing::drawGrid(*this, context, mode, mDataVLine, kVLineNum, mDataHLine, kHLineNum);
    const sInfoManager* info = sInfoManager::spInstance;
    // The backdrop and the grid need no trial data, so they are drawn even without it.
    if (!info)
        return true;
    const cInfoGame& game = info->mGame;
    // Read on every draw, so the texts, plates and map below work from the same state.
    readTrial(game);
    const cInfoGame::TrialWork& trial = game.mTrialWork;
    const bool dimmed = mIsDrawMess[0];
    // A record line with its value (or time) right-aligned after it, once the line is revealed.
    const auto valueLine = [&](u32 line, f32 y, s32 value) {
        if (mIsDrawMess[line]) {
            drawLine(context, line, 352.0f, y, menu::kSilver);
            drawValue(context, value, 352.0f, y);
        }
    };
    const auto timeLine = [&](u32 line, f32 y, f32 frames) {
        if (mIsDrawMess[line]) {
            drawLine(context, line, 352.0f, y, menu::kSilver);
            drawTime(context, frames, 352.0f, y);
        }
    };
    if (mTrialBattleNo == KindFirst) {
        for (u32 i = 0; i < kLineNum && mIsDrawMess[i]; ++i) {
            if (i < 9) {
                const u32 first = i < 4 ? 0 : 4;
                const f32 y = (i < 4 ? 188.0f : 324.0f) + 32.0f * f32(i - first);
                const bool head = i == first;
                drawLine(context, i, head ? 340.0f : 352.0f, y, head ? menu::kOrange : menu::kSilver);
            } else if (i == 9) {
                drawLine(context, i, 340.0f, 468.0f, menu::kOrange);
            } else if (i == 14) {
                drawLine(context, i, 820.0f, 628.0f, menu::kSilver);
            } else {
                const f32 y = 468.0f + 32.0f * f32((i - 10) / 2 + 1);
                if ((i - 10) % 2 == 0)
                    drawLine(context, i, 352.0f, y, menu::kSilver);
                else
                    drawLine(context, i, 1164.0f, y, menu::kSilver, menu::kRight);
            }
        }
    } else if (mTrialBattleNo == KindLast) {
        if (trial.mRoute != 0)
            drawRouteMap(context, dimmed);
        // The limit is applied to the float before the conversion, since a value too large for s32
        // has no defined result.
        valueLine(0, 188.0f, s32(std::min(trial.mBonus, 99999.0f)));
        timeLine(1, 256.0f, trial.mTime);
        valueLine(2, 324.0f, s32(std::min(trial.mEnergy, 999999.0f)));
        valueLine(3, 468.0f, std::min(trial.mTotalScore, 999999));
        // The line may be revealed and still stay out, because the offer is checked on each draw
        // just as updateChoice checks it.
        if (mIsDrawMess[4] && isOnlineOffered())
            drawLine(context, 4, kOptions[2].mX, kOptions[2].mY, menu::kSilver);
        if (mIsDrawMess[5])
            drawLine(context, 5, kOptions[1].mX, kOptions[1].mY, menu::kSilver);
    } else {
        drawRouteMap(context, dimmed);
        if (mIsDrawMess[0]) {
            drawLine(context, 0, 352.0f, 180.0f, menu::kSilver);
            // Drawn from the copies, with `mMissionNo` as index; the layout's own two plate items
            // are only their pattern.
            drawSprMap(context, this, mpSprAnm, &mDataMissionName[mMissionNo], mode, nullptr, 0.0f);
            drawSprMap(context, this, mpSprAnm, &mDataMissionNameS[mMissionNo], mode, nullptr, 0.0f);
            drawValue(context, s32(std::clamp(game.mSingleWork.mEnergy, 0.0f, 99999.0f)), 352.0f, 180.0f);
        }
        timeLine(1, 230.0f, trial.mLastBattleTime);
        valueLine(2, 280.0f, s32(std::min(trial.mLastBonus, 999999.0f)));
        timeLine(3, 350.0f, trial.mTime);
        valueLine(4, 400.0f, std::min(trial.mTotalScore, 999999));
        drawNextBattles(context);
    }
    if (mIsOnChoice && context) {
        if (sPrim* prim = sPrim::spInstance) {
            const s32 t = main ? s32(main->mSystemTimerVF) : 0;
            // The angle stays within the first half turn, where the sine is not negative: frame 0
            // gives 40, frame 45 gives 158 and frame 89 gives 56. The alpha therefore fits its
            // byte, and the glow repeats every 90 frames.
            const s32 alpha = s32(std::sin(f32((t % 90) * 22) * 6.28318531f / 4096.0f) * 119.0f + 40.0f);
            if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
                batch->addQuad(scaleX(mChoiceRect[0] - 6.0f), scaleY(mChoiceRect[1] - 3.0f),
                               scaleX(mChoiceRect[2] + 12.0f), scaleY(mChoiceRect[3] + 6.0f), 1.0f,
                               u32(alpha) << 24 | 0x805200, sPrim::sDefaultQuadHeader, 5, 256);
        }
    }
    return true;
}

// The next battles' lines as revealed: the first and last on their own rows, the others in two columns;
// after the fifth battle the first five are left out.
void uIdTrialBattle00::drawNextBattles(cTrans* context) {
    const NextList& next = nextList(mNextMissionNo);
    // With a list of six, only the last entry, the choice to go on, is left.
    const u32 firstShown = mTrialBattleNo >= 5 ? 5 : 0;
    for (u32 entry = 0; entry < next.mCount; ++entry) {
        const u32 line = kRecordLineNum + entry;
        // Lines are revealed in order, so the first one that is not ends the drawing.
        if (line >= kLineNum || !mIsDrawMess[line])
            break;
        if (entry < firstShown)
            continue;
        if (entry == next.mCount - 1) {
            drawLine(context, line, 820.0f, 628.0f, menu::kSilver);
        } else if (entry == 0) {
            drawLine(context, line, 340.0f, 468.0f, menu::kSilver);
        } else {
            // Entries 1 and 2 share y 500, 3 and 4 share 532, 5 and 6 share 564; odd entries go
            // left and even ones right.
            const f32 y = 468.0f + 32.0f * f32((entry + 1) / 2);
            if (entry % 2 == 1)
                drawLine(context, line, 352.0f, y, menu::kSilver);
            else
                drawLine(context, line, 1164.0f, y, menu::kSilver, menu::kRight);
        }
    }
}

// The route map: the links and battles the trial has passed through (a link between two battles picks its
// line by the route taken before), and the next battle blinking. Dimmed, everything is at half alpha and
// the blink slows to a quarter.
void uIdTrialBattle00::drawRouteMap(cTrans* context, bool dimmed) {
    const u32 bits = sInfoManager::spInstance ? sInfoManager::spInstance->mGame.mTrialWork.mRoute : 0;
    const auto link = [&](u32 bit, u32 index) {
        // -1 marks a battle not passed, and the drawing loop leaves it out.
        if (!(bits & (1u << bit)))
            return -1;
        return s32(index);
    };
    const s32 shown[] = {link(1, 1),
                         link(2, 0),
                         link(3, 5),
                         link(4, (bits & 4) ? 3 : 4),
                         link(5, 2),
                         link(6, 12),
                         link(7, (bits & 16) ? 10 : 11),
                         link(8, 9),
                         link(9, (bits & 32) ? 7 : 8),
                         link(10, 6)};
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    for (const s32 index : shown) {
        if (index < 0)
            continue;
        uSprMap& item = mDataLine[index];
        // Taken from the base colour when not dimmed, so an earlier dimming leaves no trace.
        item.mColor = menu::withAlpha(item.mColor, dimmed ? 128 : s32(item.mBaseColor >> 24));
        item.mIsDisp = 1;
        drawSprMap(context, this, mpSprAnm, &item, mode, nullptr, 0.0f);
    }
    for (u32 i = 0; i < kBattleNum; ++i) {
        uSprMap& node = mDataRoot[i];
        const bool next = i == mNextMissionNo;
        // The next battle is drawn although its bit is not set yet.
        if (!(bits & (1u << i)) && !next)
            continue;
        const s32 base = dimmed ? 128 : s32(node.mBaseColor >> 24);
        if (next && mTrialBattleNo != KindLast) {
            const f32 rate = dimmed ? f32(mBlinkVal) / 4.0f : f32(mBlinkVal);
            // The node's own colour carries the blink from frame to frame. Dimmed, an `mBlinkVal`
            // of 8 adds 2 for a frame step of 1.
            s32 alpha = s32(node.mColor >> 24) + s32(rate * frameStep());
            // The alpha swings between 64 and the base. It is set to the limit as the direction
            // turns, so a large frame step cannot carry it out of the byte.
            if (alpha <= 64) {
                alpha = 64;
                mBlinkVal = s8(-mBlinkVal);
            } else if (alpha >= base) {
                alpha = base;
                mBlinkVal = s8(-mBlinkVal);
            }
            node.mColor = menu::withAlpha(node.mColor, alpha);
        } else {
            // Battles already passed, and every node on the last screen, keep a steady alpha.
            node.mColor = menu::withAlpha(node.mColor, base);
        }
        node.mIsDisp = 1;
        drawSprMap(context, this, mpSprAnm, &node, mode, nullptr, 0.0f);
    }
}

void uIdTrialBattle00::drawLine(cTrans* context, u32 line, f32 x, f32 y, u32 colour, u32 flags) {
    sMessage* message = sMessage::spInstance;
    const s32 offset = getLine(line);
    // A line number outside the current screen's tables ends here without drawing.
    if (!message || offset < 0)
        return;
    sMessage::TextStyle style = menu::style(colour, flags);
    message->drawMessageOffset(context, kMessageBase, offset, {x, y, 24.0f, 24.0f}, style);
}

void uIdTrialBattle00::drawValue(cTrans* context, s32 value, f32 x, f32 y) {
    sMessage* message = sMessage::spInstance;
    if (!message)
        return;
    sMessage::TextStyle style = menu::style(menu::kSilver, menu::kRight);
    // The number ends 512 to the right of its label's x, so for 352 it is aligned at 864. Negative
    // values show as 0.
    message->drawNumber(context, std::max(value, 0), {x + 512.0f, y, 24.0f, 24.0f}, -1, style, false);
}

void uIdTrialBattle00::drawTime(cTrans* context, f32 frames, f32 x, f32 y) {
    sMessage* message = sMessage::spInstance;
    if (!message)
        return;
    // Clamped before the conversion: a time read from a save may be huge or not a number.
    const s32 seconds = frames > 0.0f ? s32(std::min(frames * 0.03336681f, 59999.0f)) : 0;
    sMessage::TextStyle style = menu::style(menu::kSilver, menu::kRight);
    const f32 right = x + 512.0f;
    // The parts are drawn one by one from the right at fixed distances, so the colon stays in
    // place whatever the digits. Units and tens of seconds are separate numbers, which keeps the
    // zero in a time such as 1:05.
    message->drawNumber(context, seconds % 10, {right, y, 24.0f, 24.0f}, -1, style, false);
    message->drawNumber(context, seconds % 60 / 10, {right - 12.0f, y, 24.0f, 24.0f}, -1, style, false);
    message->drawText(context, ":", {right - 26.0f, y, 24.0f, 24.0f}, style);
    message->drawNumber(context, seconds / 60, {right - 36.0f, y, 24.0f, 24.0f}, -1, style, false);
}
