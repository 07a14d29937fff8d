/*
 * Runs the screen after an online match: it copies the outcome, ranks the players by a chosen
 * value, credits the own class points and then lets the user browse a ranking page and a titles
 * page. `onFirstFrame` takes the snapshot that ranking, booking and medals read, so it has to come
 * before them; `update` then moves `mStep` from the waits through the gauge and the award window
 * to browsing. Layout items found by name are shown, moved and recoloured in place, while the
 * screen's own sprite copies are placed by the layout methods and submitted in `canDraw`. The
 * browsing code writes the page state, cursors and view tops, which the layout and draw methods
 * use as list indices, so they must be clamped to the list first.
 */
#include "uIdNetResult00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sPrim.h"
#include "sStorage.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uIdNetCountry.h"
#include "vdNet.h"

#include <FwLive.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

ZE_CLASS_DEFINE(uIdNetResult00, uSprLayout, Unit)

namespace {

constexpr s32 kSkipPrompt = 42;  // of message base 1130
constexpr s32 kCoverPriority = 100, kGlowPriority = 10;
constexpr s32 kSoundStopped = 19, kSoundAward = 21, kSoundNoAward = 23, kSoundAwardWindow = 28,
              kSoundRankUp = 27;
// A fixed value serving as the emitter key of the award sounds: the constructor starts them with
// it and the destructor stops them by the same bank, number and key. It is compared as an address
// and not dereferenced in this code.
const void* const kAwardEmitter = reinterpret_cast<const void*>(uintptr_t(0xF1F1F1F1u));
constexpr u32 kPadPage = 0x800;
constexpr u32 kKeyRightShift = 0xA1;
constexpr u32 kNetResultCategoryNum = 8;
// One of the two bits is enough for `isLiveAvailable`, which tests for a nonzero overlap and not
// for both.
constexpr u32 kLiveModes = 0x4 | 0x10;
// Eight frames of `kSlideStep` carry a set 800 units out, and the following eight carry it 800
// back. The items have no other reset to their place, so both directions must keep the same count
// and step.
constexpr u32 kNetResultSlideFrames = 8;
constexpr s32 kSlideStep = 100;
constexpr u32 kLeftAligned = 0x4000, kNetResultRightAligned = 0x4800;
// Indexed by `teamKind` in the order red, blue, green, yellow. `kFourTeamBacks` and
// `kFourTeamBannerPos` use the same order, so the three tables change together.
constexpr u32 kNetResultTeamColours[4] = {0xFFF54A36, 0xFF4198E1, 0xFF56AC3F, 0xFFFAE820};

// The items `onFirstFrame` shows after hiding the whole layout; what is missing here stays hidden
// until a later step or layout method shows it.
constexpr const char* kFirstRow[] = {"001_titlebar", "049_playerbar2", "002_playerbar0",
                                     "006_textbar",  "007_result0",    "008_result1"};
// Sets A and B make up the ranking page, C and D the titles page. `slidePages` moves A and C to
// one side and B and D to the other, while `showPageSets` decides visibility, so a new item
// belongs in the set that fits both its page and its side.
constexpr const char* kSetA[] = {"004_rankingbar0", "005_rankingbar1", "040_scrbar_bg", "043_casor_top1",
                                 "045_casor_bottom1"};
constexpr const char* kSetB[] = {"003_playerbar1", "058_rankingbar6", "059_rankingbar7", "061_rankingbar9"};
constexpr const char* kSetC[] = {"076_design0_0", "077_design0_1", "078_design0_2"};
constexpr const char* kSetD[] = {"079_design1_0", "080_design1_1",  "081_design1_2",
                                 "082_design2_0", "085_design2_t1", "087_design2_b1",
                                 "088_design3_0", "091_design3_r1", "093_design3_l1"};
constexpr const char* kAwardWindow[] = {"046_kunsho_jyuyo_bg", "047_kunsho_jyuyo_mark"};
constexpr u16 kAwardMarks[uIdNetResult00::kAwardNum] = {190, 183, 184, 192, 189, 188,
                                                        185, 193, 186, 191, 187};
// In the same award order as `kAwardMarks`, with each icon 11 above its mark: award 0 has mark 190
// and icon 201, award 5 has 188 and 199.
constexpr u16 kAwardIcons[uIdNetResult00::kAwardNum] = {201, 194, 195, 203, 200, 199,
                                                        196, 204, 197, 202, 198};
// Indexed by the record's `modelNo`; `getCharacterMark` checks the range and answers 0 past the
// end.
constexpr u16 kNetResultCharacterMarks[] = {38, 40, 42, 41, 39, 43, 180, 181, 179, 225, 182};
constexpr u16 kFoxMarks[] = {158, 159, 160, 161, 162};
// The first of the consecutive medal pictures; the medal kind is added to it, so kind 3 is drawn
// with sprite 208.
constexpr u16 kNetResultMedalSprite = 205, kVoiceTalking = 163, kVoiceSilent = 164;
constexpr u32 kVoiceFlag = 0x8;  // the network system's flag keeping voice hold counters
// The sprites of a lost match for the first and the second banner item. A won match uses the
// layout's own sprites, kept in `mWinSprite`.
constexpr u16 kLoseSprites[2] = {168, 167}, kTeamLoseSprites[2] = {171, 172};
constexpr u32 kPersonalWin = 0xFF106080, kPersonalLose = 0xFF9D1010, kBannerGrey = 0xFFDEDEDE;
constexpr const char* kFourTeamBacks[] = {"072_team4_r", "074_team4_b", "073_team4_g", "071_team4_y"};
constexpr s32 kFourTeamBannerPos[4][2] = {{1092, 168}, {850, 216}, {1092, 216}, {850, 168}};
constexpr const char* kOwnPanel[] = {"026_charmark",  "025_countrymark", "009_icon0_player",
                                     "075_team_icon", "028_classmeter0", "029_classmeter1"};

/// Message, position and base of each button's text.
struct ButtonText {
    s32 mBase;
    s32 mOffset;
    f32 mX;
    f32 mY;
};
// The button number is the index, so the rows must stay in the order of the button constants. The
// last row's offset 2 belongs to the ranking page; `getButtonRect` and `drawButtons` put 3 in its
// place on the titles page.
constexpr ButtonText kNetResultButtons[uIdNetResult00::kButtonNum] = {{2069, 1, 590.0f, 648.0f},
                                                                      {1130, 43, 590.0f, 616.0f},
                                                                      {1130, 44, 128.0f, 616.0f},
                                                                      {880, 64, 128.0f, 648.0f},
                                                                      {2069, 2, 890.0f, 616.0f}};

bool isNetError() { return sNetwork::spInstance && sNetwork::spInstance->isErrorOccured(); }
// An absent network system and an index outside 0 to `kPlayerNum` - 1 both give 0, so callers can
// index the player arrays with the result without a check of their own. It may then name a slot
// without a player, which is why the own panel still asks `isListed`.
s32 ownSlot() {
    const s32 own = sNetwork::spInstance ? s32(sNetwork::spInstance->getMyIndex()) : 0;
    return own >= 0 && own < s32(uIdNetResult00::kPlayerNum) ? own : 0;
}

void setMainStatus(u32 mask, bool on) {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main)
        return;
    // The flags are changed under the main system's lock, held until the function returns.
    cSystemLock guard(*main);
    if (on)
        main->setStatusFlag(mask);
    else
        main->clearStatusFlag(mask);
}

}  // namespace

uIdNetResult00::uIdNetResult00() { begin(); }

// Taking the array by reference fixes its length at `kAwardNum`. `mIsAnyAward` chooses the sound
// here and later decides in `update` whether the award window step is entered at all.
uIdNetResult00::uIdNetResult00(const bool (&awards)[kAwardNum]) {
    begin();
    std::copy(std::begin(awards), std::end(awards), mIsGetMedal);
    mIsAnyAward = std::find(std::begin(awards), std::end(awards), true) != std::end(awards);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByName(kSystemBank, mIsAnyAward ? kSoundAward : kSoundNoAward, kAwardEmitter, nullptr,
                            0);
}

void uIdNetResult00::begin() {
    // Without a rule mediator the match counts as a team battle. The rule is read directly from
    // the mediator because `mGameRule` is not filled until `takeSnapshot` on the first frame.
    mIsTeamBattle = true;
    if (const sNetRuleMediator* rules = sNetRuleMediator::spInstance)
        mIsTeamBattle = !isFreeForAllRule(rules->mSessionRule.gameRule);
    setup();
    setMainStatus(kStatusHideCockpit | kStatusHoldControl, true);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopSeByNameAll(kSystemBank, kSoundStopped);
}

// Stops both award sounds without asking which one was started, then releases the text references
// of the screen's own sprite copies. A new array of copies has to be released here too.
uIdNetResult00::~uIdNetResult00() {
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->stopSeByName(kSystemBank, kSoundAward, kAwardEmitter);
        sound->stopSeByName(kSystemBank, kSoundNoAward, kAwardEmitter);
    }
    setMainStatus(kStatusHideCockpit, false);
    releaseItemTexts(mDataBG, mGhost);
    mZoom.mSprStr.release();
    releaseItemTexts(mMedalCell, mAwardIcon);
    for (u32 row = 0; row < kRankingRows; ++row) {
        mRowCharacter[row].mSprStr.release();
        mRowCountry[row].mSprStr.release();
        mRowVoice[row].mSprStr.release();
    }
    for (u32 t = 0; t < kTeamNum; ++t) {
        mTeamWin[t].mSprStr.release();
        mTeamLose[t].mSprStr.release();
    }
}

// The list is given the members' addresses, so the type named in a row must match the member's
// real width: `mRankType` and `mResultMode` are single bytes, the cursors and page tops 32 bits.
void uIdNetResult00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdNetResult00", 0);
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mGaugeUpRno", P::TypeS32, 0, this, &mGaugeUpRno));
    list.add(P("mRankUpRno", P::TypeS32, 0, this, &mRankUpRno));
    list.add(P("mRankType", P::TypeS8, 0, this, &mRankType));
    list.add(P("mResultMode", P::TypeS8, 0, this, &mResultMode));
    list.add(P("mIsCancelGaugeEvent", P::TypeBool, 0, this, &mIsCancelGaugeEvent));
    list.add(P("mIsTeamBattle", P::TypeBool, 0, this, &mIsTeamBattle));
    list.add(P("mPageTop", P::TypeS32, 0, this, &mPageTop));
    list.add(P("mCursor", P::TypeS32, 0, this, &mCursor));
    list.add(P("mTitlePageTopX", P::TypeS32, 0, this, &mTitlePageTopX));
    list.add(P("mTitlePageTopY", P::TypeS32, 0, this, &mTitlePageTopY));
    list.add(P("mTitleCursorX", P::TypeS32, 0, this, &mTitleCursorX));
    list.add(P("mTitleCursorY", P::TypeS32, 0, this, &mTitleCursorY));
    list.addGroupEnd(this);
    list.addGroup(this, "Medallion", 0);
    list.add(P("mIsGetMedal", P::TypeBool, P::FlagArray, this, mIsGetMedal, kAwardNum));
    list.addGroupEnd(this);
    list.addGroup(this, "DataBG", 0);
    list.add(P("mDataBG", P::TypeClass, P::FlagArray, this, mDataBG, kLatticeNum));
    list.addGroupEnd(this);
}

bool uIdNetResult00::setup() { return setupLayout(kLayoutNumber); }

void uIdNetResult00::playSound(const char* bank, s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByName(bank, number, nullptr, nullptr, 0);
}

bool uIdNetResult00::isRankedMatch() { return vdNet::getMatchType() == 1; }

bool uIdNetResult00::isLiveAvailable() {
    return sNetwork::spInstance && (sNetwork::spInstance->mNetFlags & kLiveModes) != 0;
}

// The cursors start on the own row, and a ranked match is booked and its medals decided; the rank-up ghosts,
// the zoom banner and the lattice tiles are copied from the layout.
void uIdNetResult00::onFirstFrame() {
    // The copy comes first because `buildRankList`, `bookMatch` and `decideMedals` read the
    // records and the environment it fills. `mRankType` is set before the list is built since it
    // selects the value sorted by.
    takeSnapshot();
    mRankType = 0;
    buildRankList();
    const s32 own = ownSlot();
    for (u32 i = 0; i < mRankNum; ++i) {
        // If the own slot is not in the list, no entry matches and the cursors keep their values.
        if (mRankList[i].mSlot == own)
            mCursor = mTitleCursorY = s32(i);
    }
    // Both calls work on permanent data, the first setting the stage bit and the second adding to
    // the medal counts, so a repeated run would count the same medals twice. `bookMatch` also
    // walks `mRankList`, which therefore has to exist already.
    if (isRankedMatch()) {
        bookMatch();
        decideMedals();
    }
    setItemsDisp(false);
    for (const char* name : kFirstRow)
        showNamed(name, true);
    if (const uSprMap* ghost = findItem(ZeText("036_levelup_0"))) {
        for (uSprMap& copy : mGhost)
            copy.copyFrom(*ghost);
    }
    if (const uSprMap* banner = findItem(ZeText("037_levelup_1")))
        mZoom.copyFrom(*banner);
    const uSprMap* lattice = findItem(ZeText("000_koushi"));
    for (u32 i = 0; i < kLatticeNum; ++i) {
        uSprMap& tile = mDataBG[i];
        if (lattice)
            tile.copyFrom(*lattice);
        // Ten tiles to a line, 128 units apart: tile 23 has remainder 3 and quotient 2 and lands
        // at (384, 256).
        tile.mPosHDTV = {s32(128 * (i % 10)), s32(128 * (i / 10))};
        tile.mIsDisp = 1;
    }
    setupCopies();
}

// A fox team member under the fox creature rule is marked by role, anyone else by model. An
// unknown role or model gives 0, which the callers take as "no mark" and hide the item.
u16 uIdNetResult00::getCharacterMark(const cPersonalRule& record, s32 gameRule, s32 foxTeam) {
    if (gameRule == kRuleFoxCreature && record.teamKind == foxTeam)
        return record.roleNo >= 0 && record.roleNo < s32(std::size(kFoxMarks)) ? kFoxMarks[record.roleNo] : 0;
    return record.modelNo < std::size(kNetResultCharacterMarks) ? kNetResultCharacterMarks[record.modelNo]
                                                                : 0;
}

// The screen's own copies of the layout's medal, award, team banner and row mark items; the won award icons
// line up leftwards from x 1134.
void uIdNetResult00::setupCopies() {
    // The one medal item is the template for both the medal cells and the award icons; position
    // and priority settings come with the copy and the sprite is replaced afterwards. The copies
    // start hidden until a layout method shows them.
    if (const uSprMap* medal = findItem(ZeText("030_get_kunsho_0"))) {
        for (uSprMap& cell : mMedalCell) {
            cell.copyFrom(*medal);
            cell.mIsDisp = 0;
        }
        for (u32 k = 0; k < kAwardNum; ++k) {
            mAwardIcon[k].copyFrom(*medal);
            mAwardIcon[k].mSprId = kAwardIcons[k];
            mAwardIcon[k].mIsDisp = 0;
        }
    }
    // `n` counts won awards and not award indices, so the icons leave no gaps: with awards 0 and 3
    // won, their x positions are 1134 and 1102.
    s32 n = 0;
    for (u32 k = 0; k < kAwardNum; ++k) {
        if (mIsGetMedal[k])
            mAwardIcon[k].mPosHDTV = {1134 - 32 * n++, 100};
    }
    const uSprMap* win = findItem(ZeText("067_vs_win0"));
    const uSprMap* lose = findItem(ZeText("068_vs_win1"));
    for (u32 t = 0; t < kTeamNum; ++t) {
        if (win)
            mTeamWin[t].copyFrom(*win);
        if (lose)
            mTeamLose[t].copyFrom(*lose);
        mTeamWin[t].mIsDisp = mTeamLose[t].mIsDisp = 0;
    }
    const char* const rowItems[] = {"031_charmark_1", "032_countrymark_1", "064_voice"};
    uSprMap* const rowSets[] = {mRowCharacter, mRowCountry, mRowVoice};
    // The names and the target arrays run in parallel. `item` is part of the inner condition, so a
    // layout without that item skips its set and leaves the copies as they were.
    for (u32 set = 0; set < std::size(rowSets); ++set) {
        const uSprMap* item = findItem(ZeText(rowItems[set]));
        for (u32 row = 0; item && row < kRankingRows; ++row) {
            rowSets[set][row].copyFrom(*item);
            rowSets[set][row].mIsDisp = 0;
        }
    }
    // `showWinBanners` overwrites the sprites of these two items when the match is lost, so the
    // layout's originals are remembered first. The team banners borrow them as well.
    if (const uSprMap* item = findItem(ZeText("065_you_win0")))
        mWinSprite[0] = item->mSprId;
    if (const uSprMap* item = findItem(ZeText("066_you_win1")))
        mWinSprite[1] = item->mSprId;
    const s32 own = ownSlot();
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    // The snapshot must be taken by now, since the own record supplies the mark and the flag. They
    // are set once here; `showOwnPanel` later decides whether they are visible.
    const u16 character = getCharacterMark(mRecord[own], mGameRule, rules ? rules->mSessionRule.foxTeam : -1);
    if (uSprMap* item = findItem(ZeText("026_charmark")))
        item->mSprId = character;
    if (uSprMap* item = findItem(ZeText("025_countrymark")))
        item->mSprId = uIdNetCountry::markSprite(mRecord[own].countryFlagNo);
}

// Packs the won kinds to the front in rising order and returns how many there are: medals 2, 5 and
// 9 give {2, 5, 9} and 3. Entries from the returned count on are not written, so a caller must not
// read them. A slot out of range has no medals.
u32 uIdNetResult00::getWonMedals(s32 slot, u8 (&kinds)[kMedalNum]) const {
    if (slot < 0 || slot >= s32(kPlayerNum))
        return 0;
    u32 count = 0;
    for (u32 k = 0; k < kMedalNum; ++k) {
        if (mMedal[slot][k])
            kinds[count++] = u8(k);
    }
    return count;
}

// The horizontal scroll belongs to the cursor's player, but the other rows share it. A row with
// fewer than `kTitleColumns` medals therefore starts at its first medal, or it could scroll out of
// sight.
s32 uIdNetResult00::firstTitleColumn(u32 medals) const {
    return medals > kTitleColumns - 1 ? std::max(mTitlePageTopX, 0) : 0;
}

// The titles page's medal cells and cursors for the rows shown; a player's medals past `kTitleColumns` scroll
// with `mTitlePageTopX`.
void uIdNetResult00::layoutTitleGrid() {
    // Everything is hidden before any early return, so leaving the titles page or running out of
    // rows cannot keep cells of the previous frame on screen. The gauges are refreshed before the
    // page test for the same reason.
    for (uSprMap& cell : mMedalCell)
        cell.mIsDisp = 0;
    uSprMap* rowCursor = findItem(ZeText("094_design4_0"));
    uSprMap* cellCursor = findItem(ZeText("095_design5_0"));
    if (rowCursor)
        rowCursor->mIsDisp = 0;
    if (cellCursor)
        cellCursor->mIsDisp = 0;
    showTitleGauges();
    if (mResultMode != PageTitles || !cellCursor)
        return;
    // The base position is used because this method moves the cursor item itself; its current
    // position would make the grid drift along with the cursor.
    const sprMap::Point origin = cellCursor->mBasePosHDTV;
    for (u32 row = 0; row < kTitleRows; ++row) {
        const s32 entry = mTitlePageTopY + s32(row);
        if (entry < 0 || entry >= s32(mRankNum))
            break;
        u8 kinds[kMedalNum];
        const u32 count = getWonMedals(mRankList[entry].mSlot, kinds);
        const s32 first = firstTitleColumn(count);
        for (u32 j = 0; j < kTitleColumns && first + s32(j) < s32(count); ++j) {
            uSprMap& cell = mMedalCell[row * kTitleColumns + j];
            cell.mSprId = u16(kNetResultMedalSprite + kinds[first + s32(j)]);
            // Cells are 44 by 32 units apart and start 16 up and left of the cursor's base: column
            // 2 of row 1 lies 72 right and 16 down from it. `moveTitleCursor` repeats this formula
            // for the mouse, so the two have to change together.
            cell.mPosHDTV = {origin.mX + 44 * s32(j) - 16, origin.mY + 32 * s32(row) - 16};
            cell.mIsDisp = 1;
        }
    }
    const s32 row = mTitleCursorY - mTitlePageTopY;
    if (row < 0 || row >= s32(kTitleRows))
        return;
    // The plain horizontal top agrees with `firstTitleColumn` here because `moveTitleCursor`
    // clamps it by the cursor row's own medals, which makes it 0 for a short row.
    cellCursor->mPosHDTV = {origin.mX + 44 * (mTitleCursorX - mTitlePageTopX), origin.mY + 32 * row};
    cellCursor->mIsDisp = 1;
    if (rowCursor) {
        rowCursor->mPosHDTV.mY = rowCursor->mBasePosHDTV.mY + 32 * row;
        rowCursor->mIsDisp = 1;
    }
}

// Each bar's length is the shown share of the rows or of the cursor player's medals; an arrow shows where
// there is more on its side.
void uIdNetResult00::showTitleGauges() {
    const bool titles = mResultMode == PageTitles && mRankNum > 0;
    u8 kinds[kMedalNum];
    const s32 rows = s32(mRankNum);
    // The test for a nonempty list in `titles` keeps the upper clamp bound from becoming -1. At
    // least one column is assumed, so a player without medals still gives a valid total.
    const s32 columns =
        titles
            ? std::max(s32(getWonMedals(mRankList[std::clamp(mTitleCursorY, 0, rows - 1)].mSlot, kinds)), 1)
            : 1;
    // `mTotal` entries of which `mShown` fit, starting at `mTop`. `mBack` names the arrow towards
    // the first entry and `mOn` the one towards the last.
    struct Gauge {
        const char* mBar;
        const char* mBack;
        const char* mOn;
        s32 mTotal, mShown, mTop;
        bool mVertical;
    };
    const Gauge gauges[] = {
        {"083_design2_1", "084_design2_t0", "086_design2_b0", rows, s32(kTitleRows), mTitlePageTopY, true},
        {"089_design3_1", "092_design3_l0", "090_design3_r0", columns, s32(kTitleColumns), mTitlePageTopX,
         false},
    };
    for (const Gauge& g : gauges) {
        const bool scrolls = titles && g.mTotal > g.mShown;
        if (uSprMap* bar = findItem(ZeText(g.mBar))) {
            bar->mIsDisp = scrolls ? 1 : 0;
            if (scrolls && g.mVertical) {
                // Integer arithmetic, with the multiplication before the division so that the
                // share does not collapse to 0: with 16 rows and the top at 4, the bar moves 4 *
                // 270 / 16 = 67 units. `scrolls` implies a positive total, so there is no division
                // by zero.
                bar->mPosHDTV.mY = bar->mBasePosHDTV.mY + g.mTop * 270 / g.mTotal;
                bar->mScaleHDTV.mH = bar->mBaseScaleHDTV.mH * g.mShown / g.mTotal;
            } else if (scrolls) {
                bar->mPosHDTV.mX = bar->mBasePosHDTV.mX + g.mTop * 464 / g.mTotal;
                bar->mScaleHDTV.mW = bar->mBaseScaleHDTV.mW * g.mShown / g.mTotal;
            }
        }
        showNamed(g.mBack, scrolls && g.mTop > 0);
        // With 16 entries and 10 shown, the onward arrow is visible for tops 0 to 5 and gone at 6,
        // the last possible top.
        showNamed(g.mOn, scrolls && g.mTop < g.mTotal - g.mShown);
    }
}

// The own panel: team icon, character mark, the class meter of a ranked match (half bright when full at the
// top class rank) and, from the award step on, the award icons.
void uIdNetResult00::showOwnPanel() {
    // The panel's items are first switched as a group by whether the own slot is listed, then
    // single ones are narrowed down. An unlisted own slot ends the method with the group hidden.
    const s32 own = ownSlot();
    const bool listed = isListed(u32(own));
    const bool ranked = isRankedMatch();
    const cPersonalRule& record = mRecord[own];
    const s32 team = record.teamKind;
    for (const char* name : kOwnPanel)
        showNamed(name, listed);
    if (!listed)
        return;
    if (uSprMap* icon = findItem(ZeText("075_team_icon"))) {
        // The team range is tested as part of the visibility, so the colour table below is indexed
        // only with a valid team.
        icon->mIsDisp = mIsTeamBattle && team >= 0 && team < s32(kTeamNum) ? 1 : 0;
        if (icon->mIsDisp)
            icon->mColor = kNetResultTeamColours[team];
    }
    if (uSprMap* mark = findItem(ZeText("026_charmark")))
        mark->mIsDisp = mark->mSprId != 0 ? 1 : 0;
    uSprMap* frame = findItem(ZeText("028_classmeter0"));
    uSprMap* bar = findItem(ZeText("029_classmeter1"));
    if (frame)
        frame->mIsDisp = ranked ? 1 : 0;
    if (bar) {
        bar->mIsDisp = ranked ? 1 : 0;
        const f32 fraction = getClassMeter();
        bar->mScaleHDTV.mW = s32(f32(bar->mBaseScaleHDTV.mW) * fraction);
        // Each colour channel is halved by one shift; the mask drops the bit that would spill in
        // from the neighbouring channel, and the alpha is kept. 0xFF80C0FF becomes 0xFF40607F.
        bar->mColor = fraction >= 1.0f && record.skarrowRank >= s32(kMaxClassRank)
                          ? (bar->mBaseColor & 0xFF000000) | (bar->mBaseColor >> 1 & 0x7F7F7F)
                          : bar->mBaseColor;
    }
    // The comparison relies on the order of the step constants: from the award step on, the icons
    // stay visible.
    for (u32 k = 0; k < kAwardNum; ++k)
        mAwardIcon[k].mIsDisp = mIsGetMedal[k] && mStep >= StepAward ? 1 : 0;
}

void uIdNetResult00::placeCategoryMarker() {
    if (uSprMap* marker = findItem(ZeText("063_sentaku_result"))) {
        marker->mPosHDTV.mY = 288 + 32 * std::clamp<s32>(mRankType, 0, kNetResultCategoryNum - 1);
        marker->mIsDisp = mResultMode == PageRanking ? 1 : 0;
    }
}

// Free-for-all rules show the own win or loss, fox rules the own team's in its colour; two teams get a banner
// each, and three or four a banner for each team with members.
void uIdNetResult00::showWinBanners() {
    // The banners of the possible layouts are hidden first and then the one that fits the rule is
    // shown, so no branch has to undo another.
    uSprMap* win = findItem(ZeText("065_you_win0"));
    uSprMap* lose = findItem(ZeText("066_you_win1"));
    const char* const twoTeams[] = {"070_team2_r", "069_team2_b"};
    for (uSprMap* item : {win, lose}) {
        if (item)
            item->mIsDisp = 0;
    }
    for (const char* name : twoTeams)
        showNamed(name, false);
    for (const char* name : kFourTeamBacks)
        showNamed(name, false);
    for (u32 t = 0; t < kTeamNum; ++t)
        mTeamWin[t].mIsDisp = mTeamLose[t].mIsDisp = 0;
    if (mResultMode != PageRanking || mGameRule < 0 || mGameRule >= kGameRuleNum)
        return;
    const s32 own = ownSlot();
    const s32 ownTeam = mRecord[own].teamKind;
    // Sets the two halves of the own banner, the first in `colour` and the second in grey. The
    // sprites are written in both cases, since the items are shared and may still hold the other
    // outcome.
    const auto personal = [&](u32 colour, bool lost) {
        if (win) {
            win->mIsDisp = 1;
            win->mColor = colour;
            win->mSprId = lost ? kLoseSprites[0] : mWinSprite[0];
        }
        if (lose) {
            lose->mIsDisp = 1;
            lose->mColor = kBannerGrey;
            lose->mSprId = lost ? kLoseSprites[1] : mWinSprite[1];
        }
    };
    // A team ranking of 0 is the win. Both halves are put at the same point, so the distance
    // between them comes from the pictures and not from the coordinates.
    const auto teamBanner = [&](u32 t, s32 x, s32 y) {
        const bool lost = mEnvironment.teamRanking[t] != 0;
        mTeamWin[t].mPosHDTV = {x, y};
        mTeamLose[t].mPosHDTV = {x, y};
        mTeamWin[t].mColor = kNetResultTeamColours[t];
        mTeamLose[t].mColor = kBannerGrey;
        mTeamWin[t].mSprId = lost ? kTeamLoseSprites[0] : mWinSprite[0];
        mTeamLose[t].mSprId = lost ? kTeamLoseSprites[1] : mWinSprite[1];
        mTeamWin[t].mIsDisp = mTeamLose[t].mIsDisp = 1;
    };
    // Here the personal ranking decides, with 0 as the winner, so several players sharing ranking
    // 0 would each see a win.
    if (isFreeForAllRule(mGameRule)) {
        personal(mEnvironment.personalRanking[own] == 0 ? kPersonalWin : kPersonalLose,
                 mEnvironment.personalRanking[own] != 0);
        return;
    }
    if (isFoxRule(mGameRule)) {
        if (ownTeam >= 0 && ownTeam < s32(kTeamNum))
            personal(kNetResultTeamColours[ownTeam], mEnvironment.teamRanking[ownTeam] != 0);
        return;
    }
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const u32 teams = rules ? rules->mSessionRule.teamNum : 0;
    if (teams == 2) {
        for (u32 t = 0; t < 2; ++t) {
            showNamed(twoTeams[t], true);
            teamBanner(t, t == 0 ? 1092 : 850, 190);
        }
        return;
    }
    // No mediator counts as 0 teams, and with fewer than three there is nothing left to show, the
    // case of two having returned above.
    if (teams < 3)
        return;
    for (u32 t = 0; t < kTeamNum; ++t) {
        // A team without a listed member gets neither a back nor a banner, so a match of three
        // teams leaves the fourth place empty.
        bool members = false;
        for (u32 slot = 0; slot < kPlayerNum; ++slot)
            members = members || (isListed(slot) && mRecord[slot].teamKind == s32(t));
        if (!members)
            continue;
        showNamed(kFourTeamBacks[t], true);
        teamBanner(t, kFourTeamBannerPos[t][0], kFourTeamBannerPos[t][1]);
    }
}

// A talk mark stays four updates after its player goes quiet. The marks show only while browsing.
void uIdNetResult00::layoutRowMarks() {
    for (u32 row = 0; row < kRankingRows; ++row)
        mRowCharacter[row].mIsDisp = mRowCountry[row].mIsDisp = mRowVoice[row].mIsDisp = 0;
    const bool voice = sNetwork::spInstance && (sNetwork::spInstance->mNetFlags & kVoiceFlag) != 0;
    // The counters run before the early return, so they keep falling while the marks themselves
    // are hidden. Talking sets 4, the following quiet updates read 3, 2, 1 and 0, and the mark
    // turns silent at 0; this bridges short pauses in speech.
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        if (!voice)
            mVoiceHold[slot] = 0;
        else if (vdNet::isTalking(mRecord[slot].id))
            mVoiceHold[slot] = 4;
        else if (mVoiceHold[slot] > 0)
            --mVoiceHold[slot];
    }
    if (mStep != StepBrowse || (mResultMode != PageRanking && mResultMode != PageTitles))
        return;
    const bool ranking = mResultMode == PageRanking;
    // The two pages have separate view tops and row counts but share one set of row copies, so
    // copies beyond the page's rows stay hidden from the reset above.
    const s32 top = std::max(ranking ? mPageTop : mTitlePageTopY, 0);
    const s32 rows = ranking ? s32(kRankingRows) : s32(kTitleRows);
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const s32 foxTeam = rules ? rules->mSessionRule.foxTeam : -1;
    for (s32 row = 0; row < rows && top + row < s32(mRankNum); ++row) {
        const s32 slot = mRankList[top + row].mSlot;
        if (!isListed(u32(slot)))
            continue;
        const cPersonalRule& record = mRecord[slot];
        // The same line positions as in `drawRows`, which writes the text of row 2 at y 258 as
        // well.
        const s32 y = 194 + 32 * row;
        uSprMap& character = mRowCharacter[row];
        character.mSprId = getCharacterMark(record, mGameRule, foxTeam);
        character.mPosHDTV = {468, y - 4};
        character.mIsDisp = character.mSprId != 0 ? 1 : 0;
        uSprMap& country = mRowCountry[row];
        country.mSprId = uIdNetCountry::markSprite(record.countryFlagNo);
        country.mPosHDTV = {548, y - 4};
        country.mIsDisp = 1;
        uSprMap& icon = mRowVoice[row];
        icon.mSprId = mVoiceHold[slot] > 0 ? kVoiceTalking : kVoiceSilent;
        // Only y is written: the voice icon keeps the x of its layout item, unlike the two marks
        // before it.
        icon.mPosHDTV.mY = y + 12;
        // The icon needs a valid record, a headset and a peer that is ready; otherwise it is
        // hidden and not shown as silent.
        icon.mIsDisp =
            record.isValid && record.isHeadsetPresent && vdNet::getPeerReadyValue(record.id) != 0 ? 1 : 0;
    }
}

u32 uIdNetResult00::getGlowAlpha(u32 frame) {
    constexpr f32 kTwoPi = 6.28318530718f;
    // Ninety frames cover a little less than half a sine wave: the alpha starts at 40, peaks at
    // 158 about frame 46, is near 56 at frame 89 and starts again. The sine does not go below zero
    // in that range, so the conversion to unsigned is well defined.
    return u32(119.0f * std::sin(f32(frame % 90) * 22.0f * kTwoPi / 4096.0f) + 40.0f);
}

// The own points go to the gauge to be credited; the others' ranks are worked out here, capped at the top
// class.
void uIdNetResult00::bookMatch() {
    const s32 own = ownSlot();
    // The own points are only set aside here. `creditClassPoints` pays them into the save during
    // the gauge step, which is also why the loop below skips the own slot.
    mPointsToCredit = mEnvironment.resultPoint[own];
    if (sInfoManager* info = sInfoManager::spInstance) {
        const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        const s32 stage = rules ? rules->mSessionRule.playStage : 0;
        cSystemLock guard(*info);
        cInfoGame& game = info->mGame;
        // Adds the played stage's bit to the saved mask under the info lock, so the read and the
        // write belong together. The number is reduced to 0-31 to keep the shift defined: stage 37
        // sets bit 5. `awardAchievements` counts these bits.
        game.writeSave<u32>(kRankedStageMaskOffset,
                            game.readSave<u32>(kRankedStageMaskOffset) | 1u << (u32(stage) & 31));
    }
    const s32 cap = sNetRuleMediator::getRankPoints(s32(kMaxClassRank));
    for (u32 i = 0; i < mRankNum; ++i) {
        const s32 slot = mRankList[i].mSlot;
        if (slot == own || slot < 0 || slot >= s32(kPlayerNum))
            continue;
        cPersonalRule& record = mRecord[slot];
        // Added in 64 bits, since two large 32-bit values could overflow, and then clamped back
        // into range. The rank is derived from the clamped points, so the two stay consistent.
        const s64 points = s64(record.skarrowRankPoint) + mEnvironment.resultPoint[slot];
        record.skarrowRankPoint = s32(std::clamp<s64>(points, INT32_MIN, cap));
        record.skarrowRank = sNetRuleMediator::getRankFromPoints(record.skarrowRankPoint);
    }
}

// The host has to pass both limits, other players just their own. `mTimer` counts from the last
// `nextStep`.
bool uIdNetResult00::isWaitOver(f32 wait) const {
    return mTimer > wait && (!online::isHost() || mTimer > kHostWait);
}

// Steps are changed through this method because the waits and the award window measure from zero.
// The scrolling names in `drawRows` read the same timer and restart with it.
void uIdNetResult00::nextStep(u8 step) {
    mStep = step;
    mTimer = 0.0f;
}

// A left click counts on any button under the mouse, so `hoverButtons` must run first in the same
// frame. Before browsing it tests just the leave button's place, where the skip prompt stands.
bool uIdNetResult00::isDecideInput() const {
    return (menu::padTrigger() & menu::kPadA) || (menu::action(menu::kActionLeftClick) && mIsHover) ||
           menu::keyTriggered(menu::kKeyEnter) || menu::keyTriggered(menu::kKeyA);
}

// A left click has to be on the leave button, while a right click leaves from anywhere.
bool uIdNetResult00::isCancelInput() const {
    return (menu::padTrigger() & menu::kPadB) ||
           (menu::action(menu::kActionLeftClick) && mButtonHover[ButtonLeave]) ||
           menu::action(menu::kActionRightClick) || menu::keyTriggered(menu::kKeyBackspace) ||
           menu::keyTriggered(menu::kKeyB);
}

void uIdNetResult00::showAwardWindow(bool shown) {
    for (const char* name : kAwardWindow) {
        if (uSprMap* item = findItem(ZeText(name))) {
            item->mIsDisp = shown ? 1 : 0;
            item->mPrio = 8;
        }
    }
    if (!shown)
        return;
    u16 mark = 0;
    // The window has room for one mark, and the last award in table order wins: with awards 2 and
    // 5, sprite 188 of award 5 is shown.
    for (u32 k = 0; k < kAwardNum; ++k)
        mark = mIsGetMedal[k] ? kAwardMarks[k] : mark;
    if (uSprMap* item = findItem(ZeText("047_kunsho_jyuyo_mark")))
        item->mSprId = mark;
}

// Each frame the steps run in turn: two waits, the class-point gauge of a ranked match (decide hurries it),
// the award window (until `kAwardWait` frames or decide), a last wait and the browsing. The host waits at
// least `kHostWait` frames at each wait.
void uIdNetResult00::update() {
    if (sVelderPad* p = pad()) {
        p->mStopPcConv |= sVelderPad::StopPcMenu;
        if (mStatus == StatusRunning)
            p->mStopPcConv |= sVelderPad::StopPcMenuNumPad;
    }
    uSprLayout::update();
    // Until the layout has data nothing below runs, the timer included, so the first wait does not
    // start early.
    if (mDataNum == 0)
        return;
    mTimer += sVelderMain::getStepDelta();
    // The rank-up animation runs apart from the steps, so one started by the gauge plays on
    // through the award window and the browsing.
    runRankUp();
    const bool ranked = isRankedMatch();
    switch (mStep) {
    case StepWait:
        if (isWaitOver(kWait))
            nextStep(StepWaitGauge);
        break;
    case StepWaitGauge:
        if (isWaitOver(kWait)) {
            nextStep(StepGauge);
            mGaugeUpRno = GaugeStart;
        }
        break;
    case StepGauge:
        // The hover state is refreshed before the decide test, which depends on it.
        // `mIsCancelGaugeEvent` stays set once decided, and the credit call below already uses it
        // in this frame.
        hoverButtons();
        if (isDecideInput())
            mIsCancelGaugeEvent = true;
        if (ranked)
            creditClassPoints();
        else
            mGaugeUpRno = GaugeDone;
        // Achievements are queued after the last point is credited, because they read the saved
        // rank. An unranked match reaches this at once, without a credit.
        if (mGaugeUpRno == GaugeDone) {
            awardAchievements();
            nextStep(ranked && mIsAnyAward ? StepAward : StepWaitBrowse);
        }
        break;
    case StepAward:
        // The step runs once a frame, so the flag limits the sound and the opening of the window
        // to its first frame.
        if (!mIsAwardShown) {
            mIsAwardShown = true;
            playSound(kSystemBank, kSoundAwardWindow);
            showAwardWindow(true);
        }
        hoverButtons();
        if (mTimer > kAwardWait || isDecideInput()) {
            showAwardWindow(false);
            nextStep(StepWaitBrowse);
        }
        break;
    case StepWaitBrowse:
        if (mTimer > 1.0f && (!online::isHost() || mTimer > kHostWait))
            nextStep(StepBrowse);
        break;
    default:
        browse();
        break;
    }
    // `browse` may just have hidden everything and set the exit flag; going on would show the page
    // sets again behind the leaving screen.
    if (mIsExiting)
        return;
    showPageSets();
    if (mStep < StepWaitGauge)
        return;
    // These methods rebuild visibility and places from the current state in each update, so
    // changing an item elsewhere has no lasting effect while they run.
    showOwnPanel();
    showWinBanners();
    layoutTitleGrid();
    layoutRowMarks();
    placeCategoryMarker();
}

// Continue is offered outside ranked matches and the page switch inside them; the card and review buttons
// need LIVE.
bool uIdNetResult00::getButtonRect(u32 button, f32 (&rect)[4]) const {
    // Also the test of whether a button exists at the moment. On false `rect` is left unwritten,
    // so it must not be read then.
    const bool ranked = isRankedMatch();
    bool offered = false;
    switch (button) {
    case ButtonContinue:
        offered = !ranked;
        break;
    case ButtonLeave:
        offered = true;
        break;
    case ButtonGamerCard:
    case ButtonReview:
        offered = isLiveAvailable();
        break;
    case ButtonPage:
        offered = ranked;
        break;
    default:
        return false;
    }
    sMessage* m = sMessage::spInstance;
    if (!offered || !m)
        return false;
    const ButtonText& text = kNetResultButtons[button];
    s32 offset = text.mOffset;
    // The text measured must be the one drawn, or the mouse area would not fit it. The titles page
    // has its own label, and before browsing the leave button stands for the skip prompt that
    // `canDraw` puts at the same point.
    if (button == ButtonPage && mResultMode == PageTitles)
        offset = 3;
    else if (button == ButtonLeave && mStep < StepBrowse)
        offset = kSkipPrompt;  // the skip prompt of the gauge and the award window stands in its place
    sMessage::Box box;
    m->getMessageLengthOffset(text.mBase, offset, box, {text.mX, text.mY, 24.0f, 24.0f}, menu::kCentred);
    // The measure starts at the text's x; the text is drawn centred there.
    rect[0] = box.x - box.w * 0.5f - 4.0f;
    // Four units are added on the left and right and two above and below: a text 100 wide centred
    // on 590 gives an area from 536 to 644.
    rect[1] = box.y - 2.0f;
    rect[2] = box.w + 8.0f;
    rect[3] = box.h + 4.0f;
    return true;
}

void uIdNetResult00::hoverButtons() {
    const bool was = mIsHover;
    mIsHover = false;
    mIsGlow = false;
    const sVelderPad* p = pad();
    for (u32 button = 0; button < kButtonNum; ++button) {
        f32 rect[4];
        // The order of the conditions matters: `rect` is read only after `getButtonRect` has
        // filled it. Until browsing starts just the leave button can be hovered.
        mButtonHover[button] = p && (mStep == StepBrowse || button == ButtonLeave) &&
                               getButtonRect(button, rect) &&
                               p->isMouseInRect(rect[0], rect[1], rect[2], rect[3]);
        if (mButtonHover[button]) {
            std::copy(std::begin(rect), std::end(rect), mGlowRect);
            mIsGlow = true;
        }
        mIsHover = mIsHover || mButtonHover[button];
    }
    // The sound marks the change from no button to some button; sliding the mouse directly from
    // one to another stays silent.
    if (mIsHover && !was)
        playSound(menu::kSystemSound, menu::kSoundCursor);
}

void uIdNetResult00::hideAll() {
    setItemsDisp(false);
    for (uSprMap& ghost : mGhost)
        ghost.mIsDisp = 0;
    mZoom.mIsDisp = 0;
    // The animation state is reset as well, since `runRankUp` still runs on later updates and
    // would show the ghosts and the zoom banner again.
    mRankUpRno = 0;
    for (uSprMap& cell : mMedalCell)
        cell.mIsDisp = 0;
    for (uSprMap& icon : mAwardIcon)
        icon.mIsDisp = 0;
    for (u32 t = 0; t < kTeamNum; ++t)
        mTeamWin[t].mIsDisp = mTeamLose[t].mIsDisp = 0;
    for (u32 row = 0; row < kRankingRows; ++row)
        mRowCharacter[row].mIsDisp = mRowCountry[row].mIsDisp = mRowVoice[row].mIsDisp = 0;
    mIsGlow = false;
}

namespace {

/// `colour` with the alpha byte `alpha` (0-255).
u32 netResultWithAlpha(u32 colour, f32 alpha) {
    // Clamped before the conversion, because turning a negative or too large float into an
    // unsigned value is undefined.
    return (colour & 0x00FFFFFF) | u32(std::clamp(alpha, 0.0f, 255.0f)) << 24;
}

/// The mouse is over the shown item `name`, by its place and size unscaled.
bool mouseOnItem(const uSprLayout& screen, const sVelderPad& pad, const char* name) {
    const uSprMap* item = screen.findItem(ZeText(name));
    u32 w = 0, h = 0;
    return item && item->mIsDisp == 1 && screen.getItemSize(item, w, h) &&
           pad.isMouseInRect(f32(item->mPosHDTV.mX), f32(item->mPosHDTV.mY), f32(w), f32(h));
}

/// The view's first row (or column) `top` of `total`, `shown` at a time, at `fraction` along its gauge;
/// `cursor` keeps its distance from it.
void followGauge(f32 fraction, s32 total, s32 shown, s32& top, s32& cursor) {
    // The caller must make sure that `total` is above `shown`, otherwise the clamp bounds cross.
    // With 16 entries and 12 shown there are five possible tops, and a fraction of 0.5 gives 5 *
    // 0.5, cut to 2; a cursor three rows below the old top is then three below the new one.
    const s32 distance = cursor - top;
    top = fraction < 0.0f ? 0 : fraction >= 1.0f ? total - shown : s32(f32(total - shown + 1) * fraction);
    top = std::clamp(top, 0, total - shown);
    cursor = top + distance;
}

}  // namespace

// A small state machine started by `creditClassPoints` writing 1; it passes 2, 3 and 4 to 5 and
// returns to 0, the idle state. Another rank gained meanwhile writes 1 again and restarts it from
// the beginning.
void uIdNetResult00::runRankUp() {
    uSprMap* banner = findItem(ZeText("037_levelup_1"));
    const f32 step = sVelderMain::getStepDelta();
    const f32 full = banner ? f32(banner->mBaseColor >> 24) : 255.0f;
    // Places and alphas are kept as floats and converted here on each call. The moves per frame
    // are fractions of a unit, such as 0.6 for ghost 1, and would be lost if they were added to
    // the integer position.
    const auto placeGhosts = [&] {
        for (u32 i = 0; i < kGhostNum; ++i) {
            uSprMap& ghost = mGhost[i];
            ghost.mPosHDTV.mX = ghost.mBasePosHDTV.mX + s32(mGhostX[i]);
            ghost.mColor = netResultWithAlpha(ghost.mBaseColor, mGhostAlpha[i]);
        }
    };
    switch (mRankUpRno) {
    // The eight ghosts start wider and further right the later they come, all clear.
    case 1:
        playSound(kSystemBank, kSoundRankUp);
        for (u32 i = 0; i < kGhostNum; ++i) {
            uSprMap& ghost = mGhost[i];
            // For ghost 4, `grow` is 0.2: it is 1.2 times as large, 4 units higher and starts 80 -
            // 20 = 60 to the right.
            const f32 grow = 0.05f * f32(i);
            ghost.mIsDisp = 1;
            ghost.mScaleHDTV.mW = s32(f32(ghost.mBaseScaleHDTV.mW) * (1.0f + grow));
            ghost.mScaleHDTV.mH = s32(f32(ghost.mBaseScaleHDTV.mH) * (1.0f + grow));
            ghost.mPosHDTV.mY = ghost.mBasePosHDTV.mY - s32(24.0f * grow);
            mGhostX[i] = 20.0f * f32(i) - 100.0f * grow;
            mGhostAlpha[i] = 0.0f;
        }
        placeGhosts();
        if (banner)
            banner->mIsDisp = 0;
        mZoom.mIsDisp = 0;
        // State 3 leaves the zoom copy enlarged and shifted, so a repeated rank-up has to start
        // from the base values again.
        mZoom.mPosHDTV = mZoom.mBasePosHDTV;
        mZoom.mScaleHDTV = mZoom.mBaseScaleHDTV;
        mBannerAlpha = 0.0f;
        mRankUpRno = 2;
        break;
    // The banner fades in while the ghosts slide left and catch up; at full the zoom copy shows.
    case 2:
        mBannerAlpha = std::min(mBannerAlpha + 8.0f * step, full);
        for (u32 i = 0; i < kGhostNum; ++i) {
            mGhostX[i] -= 0.6f * f32(i) * step;
            // A ghost follows the banner's alpha up to its own limit of i eighths of its base:
            // with a base of 255, ghost 4 stops at 127 and ghost 0 stays invisible.
            mGhostAlpha[i] = std::min(mBannerAlpha, f32(mGhost[i].mBaseColor >> 24) * f32(i) / 8.0f);
        }
        placeGhosts();
        if (banner)
            banner->mColor = netResultWithAlpha(banner->mBaseColor, mBannerAlpha);
        if (mBannerAlpha >= full) {
            if (banner)
                banner->mIsDisp = 1;
            mZoom.mIsDisp = 1;
            mZoomScale = 0.0f;
            mZoomAlpha = full;
            mHoldTimer = 29.0f;
            mRankUpRno = 3;
        }
        break;
    // For 29 frames the zoom copy grows and fades while the ghosts fade out.
    case 3:
        mHoldTimer -= step;
        for (u32 i = 0; i < kGhostNum; ++i) {
            mGhostX[i] -= 0.6f * f32(i) * step;
            mGhostAlpha[i] = std::max(mGhostAlpha[i] - 8.0f * step, 0.0f);
        }
        placeGhosts();
        // The copy is shifted left and up as it grows, so that it spreads outwards instead of just
        // to the right and down. At a scale of 0.5 it is half as large again, 50 units further
        // left and 12 higher.
        mZoomScale += 0.03f * step;
        mZoomAlpha = std::max(mZoomAlpha - 10.0f * step, 0.0f);
        mZoom.mScaleHDTV.mW = s32(f32(mZoom.mBaseScaleHDTV.mW) * (1.0f + mZoomScale));
        mZoom.mScaleHDTV.mH = s32(f32(mZoom.mBaseScaleHDTV.mH) * (1.0f + mZoomScale));
        mZoom.mPosHDTV = {mZoom.mBasePosHDTV.mX - s32(100.0f * mZoomScale),
                          mZoom.mBasePosHDTV.mY - s32(24.0f * mZoomScale)};
        mZoom.mColor = netResultWithAlpha(mZoom.mBaseColor, mZoomAlpha);
        if (mHoldTimer <= 0.0f) {
            mZoom.mIsDisp = 0;
            mRankUpRno = 4;
        }
        break;
    // The banner fades out.
    case 4:
        mBannerAlpha = std::max(mBannerAlpha - 8.0f * step, 0.0f);
        for (f32& alpha : mGhostAlpha)
            alpha = std::max(alpha - 8.0f * step, 0.0f);
        placeGhosts();
        if (banner)
            banner->mColor = netResultWithAlpha(banner->mBaseColor, mBannerAlpha);
        if (mBannerAlpha <= 8.0f * step)
            mRankUpRno = 5;
        break;
    case 5:
        for (uSprMap& ghost : mGhost)
            ghost.mIsDisp = 0;
        if (banner)
            banner->mIsDisp = 0;
        mRankUpRno = 0;
        break;
    default:
        break;
    }
}

// One frame of browsing: the page slide of a ranked match, the category and cursors, the card and review of
// the player under the cursor; back leaves, and decide continues outside ranked matches, either ending the
// screen through `mStatus`.
void uIdNetResult00::browse() {
    // Once a result is set the input is ignored, so a second press cannot change how the screen
    // ends.
    if (mStatus != StatusRunning)
        return;
    hoverButtons();
    const bool ranked = isRankedMatch();
    // Runs before the page test, since it may start or finish a slide. While one is under way the
    // method returns below, so no cursor moves and nothing is confirmed between the pages.
    if (ranked && !isNetError())
        slidePages();
    if (mResultMode != PageRanking && mResultMode != PageTitles)
        return;
    if (mResultMode == PageRanking && !isNetError()) {
        switchCategory();
        moveRankingCursor();
    }
    if (mResultMode == PageTitles && !isNetError())
        moveTitleCursor();
    if (isLiveAvailable() && !isNetError() && mRankNum > 0) {
        const s32 row = mResultMode == PageRanking ? mCursor : mTitleCursorY;
        // The row belongs to the page on screen. It is clamped before use as an index, and the
        // empty list is excluded by the condition above.
        const s32 slot = mRankList[std::clamp(row, 0, s32(mRankNum) - 1)].mSlot;
        const bool card = (menu::padTrigger() & menu::kPadY) ||
                          (menu::action(menu::kActionLeftClick) && mButtonHover[ButtonGamerCard]) ||
                          menu::keyTriggered(menu::kKeyY);
        const bool review = (menu::padTrigger() & menu::kPadX) ||
                            (menu::action(menu::kActionLeftClick) && mButtonHover[ButtonReview]) ||
                            menu::keyTriggered(menu::kKeyX);
        const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        if ((card || review) && rules && slot >= 0 && slot < s32(kPlayerNum)) {
            const sStorage* storage = sStorage::spInstance;
            const s32 index = storage ? storage->getUserIndex() : 0;
            // The calls expect a user number from 0 to 3; a missing storage or a negative index
            // falls back to 0.
            const u32 user = index >= 0 && index <= 3 ? u32(index) : 0;
            if (review)
                fwLiveShowPlayerReview(user, rules->mXuid[slot]);
            if (card)
                fwLiveShowPlayerCard(user, rules->mXuid[slot]);
        }
    }
    // If leaving and continuing are pressed in the same frame, leaving wins in the status below.
    const bool leave = isCancelInput();
    const bool carryOn = !ranked && ((menu::padTrigger() & menu::kPadA) ||
                                     (menu::action(menu::kActionLeftClick) && mButtonHover[ButtonContinue]) ||
                                     menu::keyTriggered(menu::kKeyEnter) || menu::keyTriggered(menu::kKeyA));
    if (!leave && !carryOn)
        return;
    playSound(menu::kSystemSound, menu::kSoundDecide);
    mIsExiting = true;
    hideAll();
    mStatus = leave ? StatusLeave : StatusContinue;
}

void uIdNetResult00::switchCategory() {
    s32 category = mRankType;
    const sVelderPad* p = pad();
    // Resting the mouse on a category selects it without a click. The stick is tested afterwards
    // from that choice and wraps around: up from 0 gives 7, down from 7 gives 0.
    for (u32 k = 0; k < kNetResultCategoryNum && p; ++k) {
        if (p->isMouseActive() && p->isMouseInRect(764.0f, 286.0f + 32.0f * f32(k), 420.0f, 32.0f))
            category = s32(k);
    }
    if (menu::padRepeat() & menu::kStickUp)
        category = category == 0 ? s32(kNetResultCategoryNum) - 1 : category - 1;
    else if (menu::padRepeat() & menu::kStickDown)
        category = category == s32(kNetResultCategoryNum) - 1 ? 0 : category + 1;
    if (category == mRankType)
        return;
    playSound(menu::kSystemSound, menu::kSoundCursor);
    mRankType = s8(category);
    // The order depends on the category, so the list is rebuilt and the cursors are put back on
    // the own player, whose row has probably changed. The view top is not set here;
    // `moveRankingCursor` brings it after the cursor.
    buildRankList();
    for (u32 i = 0; i < mRankNum; ++i) {
        if (mRankList[i].mSlot == ownSlot())
            mCursor = mTitleCursorY = s32(i);
    }
}

// The view scrolls a row when the cursor reaches its top two rows or its last row.
void uIdNetResult00::moveRankingCursor() {
    const s32 count = s32(mRankNum);
    if (count == 0)
        return;
    const s32 before = mCursor;
    // The mouse goes first and the pad or wheel step is added to its result. The comparison with
    // `before` then covers every source with a single sound.
    mouseRankingList();
    if ((menu::padRepeat() & menu::kPadUp) || menu::action(menu::kActionWheelUp))
        mCursor = std::max(mCursor - 1, 0);
    else if ((menu::padRepeat() & menu::kPadDown) || menu::action(menu::kActionWheelDown))
        mCursor = std::min(mCursor + 1, count - 1);
    mCursor = std::clamp(mCursor, 0, count - 1);
    if (mCursor != before) {
        playSound(menu::kSystemSound, menu::kSoundCursor);
        // The titles page keeps the same player selected, so switching pages does not lose the
        // row.
        mTitleCursorY = mCursor;
    }
    const s32 lastTop = std::max(count - s32(kRankingRows), 0);
    // The view moves by at most one row per frame here, so after a far jump of the cursor it
    // glides until the cursor is within the margins or the end of the list is reached.
    if (mCursor - mPageTop < 2)
        mPageTop = std::max(mPageTop - 1, 0);
    else if (mCursor - mPageTop > 10)
        mPageTop = std::min(mPageTop + 1, lastTop);
    mPageTop = std::clamp(mPageTop, 0, lastTop);
    const s32 row = mCursor - mPageTop;
    if (uSprMap* cursor = findItem(ZeText("039_sentaku_kojin"))) {
        cursor->mPosHDTV.mY = cursor->mBasePosHDTV.mY + 32 * row;
        // While the view is still catching up the cursor can lie outside it; the bar is hidden
        // then instead of being drawn beyond the list.
        cursor->mIsDisp = row >= 0 && row < s32(kRankingRows) ? 1 : 0;
    }
    const bool scrolls = count > s32(kRankingRows);
    if (uSprMap* gauge = findItem(ZeText("041_scrbar_gage"))) {
        gauge->mIsDisp = scrolls ? 1 : 0;
        // With 16 players and the top at 4, the gauge sits 4 / 16 * 316 = 79 units below its base.
        // Its height is the shown share of the list.
        gauge->mPosHDTV.mY = gauge->mBasePosHDTV.mY + s32(f32(mPageTop) / f32(count) * 316.0f);
        gauge->mScaleHDTV.mH = s32(f32(kRankingRows) / f32(count) * f32(gauge->mBaseScaleHDTV.mH));
    }
    showNamed("042_casor_top0", scrolls && mPageTop > 0);
    showNamed("044_casor_bottom0", scrolls && mPageTop < count - s32(kRankingRows));
}

// A wheel turn is left to `moveRankingCursor`; holding the left button on the gauge drags the view and the
// cursor with it.
void uIdNetResult00::mouseRankingList() {
    const sVelderPad* p = pad();
    const s32 count = s32(mRankNum);
    if (!p || !p->isMouseActive() || menu::action(menu::kActionWheelUp) ||
        menu::action(menu::kActionWheelDown))
        return;
    const uSprMap* bar = findItem(ZeText("004_rankingbar0"));
    const f32 x = bar ? f32(bar->mPosHDTV.mX) : 0.0f;
    for (s32 row = 0; row < s32(kRankingRows) && mPageTop + row < count; ++row) {
        // Hovering is enough to move the cursor, for rows that hold a player.
        if (p->isMouseInRect(x, 186.0f + 32.0f * f32(row), 628.0f, 32.0f))
            mCursor = mPageTop + row;
    }
    if (count <= s32(kRankingRows))
        return;
    constexpr f32 kGaugeX = 732.0f, kGaugeY = 234.0f, kGaugeW = 22.0f, kGaugeH = 310.0f;
    if ((p->mMouseButton & sVelderPad::MouseLeft) && p->isMouseInRect(kGaugeX, kGaugeY, kGaugeW, kGaugeH)) {
        // Halfway down the gauge, at y 389, the fraction is (389 - 234) / 310 = 0.5. The check for
        // a list longer than the view has been made above, as `followGauge` requires.
        followGauge((f32(p->mMousePos[1]) - kGaugeY) / kGaugeH, count, s32(kRankingRows), mPageTop, mCursor);
        return;
    }
    if (!menu::action(menu::kActionLeftClick))
        return;
    const auto clicked = [&](const char* name) { return mouseOnItem(*this, *p, name); };
    // View and cursor move together, so the cursor keeps its line on the screen; the bounds keep
    // the view inside the list.
    if (clicked("042_casor_top0") && mPageTop > 0) {
        --mPageTop;
        --mCursor;
    } else if (clicked("044_casor_bottom0") && mPageTop + s32(kRankingRows) < count) {
        ++mPageTop;
        ++mCursor;
    }
}

// To be called with an active pad and at least one entry: neither the pad pointer nor an empty
// list is checked here, `moveTitleCursor` does both.
void uIdNetResult00::mouseTitleGauges(s32 count) {
    const sVelderPad* p = pad();
    u8 kinds[kMedalNum];
    const s32 row = std::clamp(mTitleCursorY, 0, count - 1);
    const s32 columns = std::max(s32(getWonMedals(mRankList[row].mSlot, kinds)), 1);
    // The view's first row or column from the mouse along a gauge of `length` starting at `start`.
    const auto follow = [&](f32 start, f32 length, f32 at, s32 total, s32 shown, s32& top, s32& cursor) {
        // A list that fits its view has nothing to scroll, and `followGauge` could not handle it.
        if (total > shown)
            followGauge((at - start) / length, total, shown, top, cursor);
    };
    if (p->mMouseButton & sVelderPad::MouseLeft) {
        if (p->isMouseInRect(1156.0f, 232.0f, 20.0f, 270.0f))
            follow(232.0f, 270.0f, f32(p->mMousePos[1]), count, s32(kTitleRows), mTitlePageTopY,
                   mTitleCursorY);
        else if (p->isMouseInRect(648.0f, 520.0f, 464.0f, 20.0f))
            follow(648.0f, 464.0f, f32(p->mMousePos[0]), columns, s32(kTitleColumns), mTitlePageTopX,
                   mTitleCursorX);
        return;
    }
    if (!menu::action(menu::kActionLeftClick))
        return;
    const auto clicked = [&](const char* name) { return mouseOnItem(*this, *p, name); };
    // A step that would leave the range from 0 to `last` is refused as a whole, so the cursor does
    // not move away from a view that stays.
    const auto stepView = [](s32& top, s32& cursor, s32 by, s32 last) {
        if (top + by < 0 || top + by > last)
            return;
        top += by;
        cursor += by;
    };
    const s32 lastY = std::max(count - s32(kTitleRows), 0), lastX = std::max(columns - s32(kTitleColumns), 0);
    if (clicked("084_design2_t0"))
        stepView(mTitlePageTopY, mTitleCursorY, -1, lastY);
    else if (clicked("086_design2_b0"))
        stepView(mTitlePageTopY, mTitleCursorY, 1, lastY);
    else if (clicked("092_design3_l0"))
        stepView(mTitlePageTopX, mTitleCursorX, -1, lastX);
    else if (clicked("090_design3_r0"))
        stepView(mTitlePageTopX, mTitleCursorX, 1, lastX);
}

// The wheel over a row scrolls the view. The view follows a cursor that reaches its first two rows or columns
// or its last one, and the ranking cursor follows the titles cursor's player.
void uIdNetResult00::moveTitleCursor() {
    const s32 count = s32(mRankNum);
    if (count == 0)
        return;
    const s32 beforeX = mTitleCursorX, beforeY = mTitleCursorY;
    const sVelderPad* p = pad();
    const uSprMap* bar = findItem(ZeText("004_rankingbar0"));
    const uSprMap* cellCursor = findItem(ZeText("095_design5_0"));
    if (p && p->isMouseActive()) {
        const f32 x = bar ? f32(bar->mPosHDTV.mX) : 0.0f;
        for (s32 row = 0; row < s32(kTitleRows) && mTitlePageTopY + row < count; ++row) {
            const s32 entry = mTitlePageTopY + row;
            if (p->isMouseInRect(x, 186.0f + 32.0f * f32(row), 506.0f, 32.0f)) {
                mTitleCursorY = entry;
                if (menu::action(menu::kActionWheelUp))
                    mTitlePageTopY = std::max(mTitlePageTopY - 1, 0);
                else if (menu::action(menu::kActionWheelDown))
                    mTitlePageTopY = std::min(mTitlePageTopY + 1, std::max(count - s32(kTitleRows), 0));
            }
            u8 kinds[kMedalNum];
            const s32 medals = s32(getWonMedals(mRankList[entry].mSlot, kinds));
            // The same start column and cell places as in `layoutTitleGrid`, so the area matches
            // the medal drawn. The areas are 40 by 30 in a grid of 44 by 32, which leaves narrow
            // gaps where just the row is selected.
            const s32 first = firstTitleColumn(u32(medals));
            for (s32 j = 0; cellCursor && j < s32(kTitleColumns) && first + j < medals; ++j) {
                const f32 cx = f32(cellCursor->mBasePosHDTV.mX + 44 * j - 16);
                const f32 cy = f32(cellCursor->mBasePosHDTV.mY + 32 * row - 16);
                if (p->isMouseInRect(cx - 4.0f, cy - 2.0f, 40.0f, 30.0f)) {
                    mTitleCursorY = entry;
                    mTitleCursorX = first + j;
                }
            }
        }
    }
    if (p && p->isMouseActive())
        mouseTitleGauges(count);
    const u32 repeat = menu::padRepeat();
    if (repeat & (menu::kPadUp | menu::kStickUp))
        mTitleCursorY = std::max(mTitleCursorY - 1, 0);
    else if (repeat & (menu::kPadDown | menu::kStickDown))
        mTitleCursorY = std::min(mTitleCursorY + 1, count - 1);
    if (repeat & (menu::kPadRight | menu::kStickRight))
        ++mTitleCursorX;
    else if (repeat & (menu::kPadLeft | menu::kStickLeft))
        mTitleCursorX = std::max(mTitleCursorX - 1, 0);
    mTitleCursorY = std::clamp(mTitleCursorY, 0, count - 1);
    u8 kinds[kMedalNum];
    // Players have different numbers of medals: coming from column 8 to a player with three
    // medals, the cursor lands on column 2. The minimum of one column keeps the clamp valid for a
    // player without any.
    const s32 columns = std::max(s32(getWonMedals(mRankList[mTitleCursorY].mSlot, kinds)), 1);
    mTitleCursorX = std::clamp(mTitleCursorX, 0, columns - 1);
    if (mTitleCursorX != beforeX || mTitleCursorY != beforeY) {
        playSound(menu::kSystemSound, menu::kSoundCursor);
        mCursor = mTitleCursorY;
    }
    const s32 lastTopY = std::max(count - s32(kTitleRows), 0);
    if (mTitleCursorY - mTitlePageTopY < 2)
        mTitlePageTopY = std::max(mTitlePageTopY - 1, 0);
    else if (mTitleCursorY - mTitlePageTopY > 8)
        mTitlePageTopY = std::min(mTitlePageTopY + 1, lastTopY);
    mTitlePageTopY = std::clamp(mTitlePageTopY, 0, lastTopY);
    // The limit follows the cursor's player, so moving to a player with few medals pulls the
    // horizontal view back to 0.
    const s32 lastTopX = std::max(columns - s32(kTitleColumns), 0);
    if (mTitleCursorX - mTitlePageTopX < 2)
        mTitlePageTopX = std::max(mTitlePageTopX - 1, 0);
    else if (mTitleCursorX - mTitlePageTopX > 10)
        mTitlePageTopX = std::min(mTitlePageTopX + 1, lastTopX);
    mTitlePageTopX = std::clamp(mTitlePageTopX, 0, lastTopX);
}

void uIdNetResult00::moveSet(const char* const* names, u32 count, s32 dx) {
    for (u32 i = 0; i < count; ++i) {
        // The shift is added to the current position, so repeated calls accumulate; names missing
        // from the layout are skipped.
        if (uSprMap* item = findItem(ZeText(names[i])))
            item->mPosHDTV.mX += dx;
    }
}

// The ranking page's sets A and B show while it is on screen or slides (states 0, 1 and 5), the titles page's
// sets C and D in states 2, 3 and 4.
void uIdNetResult00::showPageSets() {
    const bool ranking = mResultMode == PageRanking || mResultMode == 1 || mResultMode == 5;
    for (const char* name : kSetA)
        showNamed(name, ranking);
    for (const char* name : kSetB)
        showNamed(name, ranking);
    for (const char* name : kSetC)
        showNamed(name, !ranking);
    for (const char* name : kSetD)
        showNamed(name, !ranking);
}

void uIdNetResult00::slidePages() {
    const bool onPage = mResultMode == PageRanking || mResultMode == PageTitles;
    if (onPage) {
        // The button's hover flag comes from `hoverButtons`, which `browse` has called just
        // before. The frame of the request changes the state without moving anything; the first
        // step follows on the next call.
        const bool asked = (menu::padTrigger() & kPadPage) || menu::keyTriggered(kKeyRightShift) ||
                           (menu::action(menu::kActionLeftClick) && mButtonHover[ButtonPage]);
        if (!asked)
            return;
        playSound(menu::kSystemSound, menu::kSoundCursor);
        mResultMode = s8(mResultMode + 1);
        mSlideFrames = 0;
        return;
    }
    // States 1 and 4 slide the shown sets out, 2 and 5 the other sets in.
    const bool out = mResultMode == 1 || mResultMode == 4;
    const s32 sign = out ? 1 : -1;
    // The hidden sets travel along with the shown ones. They are thus out at the far side when the
    // states change and the visible sets are swapped, and the slide back brings all four to their
    // original places.
    moveSet(kSetA, std::size(kSetA), -kSlideStep * sign);
    moveSet(kSetC, std::size(kSetC), -kSlideStep * sign);
    moveSet(kSetB, std::size(kSetB), kSlideStep * sign);
    moveSet(kSetD, std::size(kSetD), kSlideStep * sign);
    // The eighth move still takes place before the state advances, which makes the distance out
    // and back equal.
    if (++mSlideFrames < kNetResultSlideFrames)
        return;
    mSlideFrames = 0;
    mResultMode = mResultMode == 5 ? s8(PageRanking) : s8(mResultMode + 1);
}

// Each row is a lifetime counter with the achievements of its thresholds; every threshold reached is queued,
// old ones too.
void uIdNetResult00::awardAchievements() {
    const sStorage* storage = sStorage::spInstance;
    const sInfoManager* info = sInfoManager::spInstance;
    if (!storage || !info || storage->getUserIndex() < 0)
        return;
    const u32 user = u32(std::clamp(storage->getUserIndex(), 0, 3));
    // Nothing is queued for a user in any other sign-in state, nor without storage, game info or a
    // user index.
    if (vdNet::getSigninState(user) != 3)
        return;
    const cInfoGame& game = info->mGame;
    s32 wins = 0, ruleKinds = 0, medalKinds = 0;
    for (u32 k = 0; k < cInfoGame::kRuleKindNum; ++k) {
        // The save is read by byte offset: win counts are 4 bytes apart, the medal counts below 2.
        // A rule kind counts once however often it was won.
        const s32 count = game.readSave<s32>(cInfoGame::kRankedWins + 4 * k);
        wins += count;
        ruleKinds += count != 0 ? 1 : 0;
    }
    for (u32 k = 0; k < cInfoGame::kMedalKindNum; ++k)
        medalKinds += game.readSave<u16>(cInfoGame::kMedalCounts + 2 * k) != 0 ? 1 : 0;
    u32 mask = game.readSave<u32>(kRankedStageMaskOffset);
    s32 stages = 0;
    // `mask & (mask - 1)` removes the lowest set bit, so the loop runs once per stage: 1011
    // becomes 1010, 1000 and 0, giving 3.
    for (; mask; mask &= mask - 1)
        ++stages;
    // A lifetime value with parallel ids and thresholds; `mCount` limits the loop because the
    // stage row has just four, and the unused fifth threshold of 0 would otherwise be reached at
    // once.
    struct Row {
        s32 mValue;
        u32 mIds[5];
        s32 mThresholds[5];
        u32 mCount;
    };
    const Row rows[] = {
        {game.readSave<s32>(cInfoGame::kRankedMatches), {33, 34, 35, 36, 37}, {1, 10, 50, 100, 500}, 5},
        {wins, {38, 39, 40, 41, 42}, {1, 10, 25, 100, 200}, 5},
        {s32(game.readSave<u32>(cInfoGame::kSkarrowRankOffset)),
         {43, 44, 45, 46, 47},
         {9, 19, 29, 49, 99},
         5},
        {medalKinds, {48, 49, 50, 51, 55}, {1, 5, 10, 15, 20}, 5},
        {ruleKinds, {56, 57, 58, 59, 60}, {1, 3, 6, 9, 11}, 5},
        {stages, {61, 62, 63, 64}, {5, 10, 15, 20}, 4},
        {game.readSave<s32>(cInfoGame::kRankedKills), {65, 66, 67, 68, 69}, {1, 100, 500, 1000, 5000}, 5},
    };
    for (const Row& row : rows) {
        for (u32 i = 0; i < row.mCount; ++i) {
            // With 30 wins the thresholds 1, 10 and 25 are met, which queues 38, 39 and 40. The
            // saved rank counts from 0, so its threshold 9 is the class shown as 10.
            if (row.mValue >= row.mThresholds[i])
                vdNet::queueAchievement(user, row.mIds[i]);
        }
    }
    vdNet::flushAchievements();
}

// Reads the save and not the own record, so the meter grows frame by frame while
// `creditClassPoints` writes to it.
f32 uIdNetResult00::getClassMeter() const {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return 0.0f;
    const s32 rank = s32(info->mGame.readSave<u32>(cInfoGame::kSkarrowRankOffset));
    if (rank >= s32(kMaxClassRank))
        return 1.0f;
    const s32 points = info->mGame.readSave<s32>(cInfoGame::kSkarrowRankPointOffset);
    // The bar spans the points from the previous rank's limit to the current one's, with rank 0
    // starting at 0. For limits of 1000 and 1500, 1250 points fill half of it. An empty span
    // counts as full, which avoids a division by zero.
    const s32 low = rank > 0 ? sNetRuleMediator::getRankPoints(rank - 1) : 0;
    const s32 high = sNetRuleMediator::getRankPoints(rank);
    if (high <= low)
        return 1.0f;
    return std::clamp(f32(points - low) / f32(high - low), 0.0f, 1.0f);
}

void uIdNetResult00::drawExtra(cTrans* context) {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info || info->mIsScreenCover == 0)
        menu::fillScreen(context);
}

// Later rules override earlier ones: the team colour replaces white, the own row's pulse replaces
// the team colour, and a peer that is not ready darkens whatever was chosen.
u32 uIdNetResult00::getRowColour(s32 slot) const {
    if (slot < 0 || slot >= s32(kPlayerNum))
        return menu::kWhite;
    u32 colour = menu::kWhite;
    const s32 team = mRecord[slot].teamKind;
    if (mIsTeamBattle && team >= 0 && team < 4)
        colour = kNetResultTeamColours[team];
    if (slot == ownSlot()) {
        // Alpha values over a cycle of eight frames, applied to yellow: frame 12 takes entry 4,
        // 0xFF, the brightest.
        static constexpr u8 kPulse[] = {0x20, 0x40, 0x80, 0xC0, 0xFF, 0xC0, 0x80, 0x40};
        const sVelderMain* main = sVelderMain::getInstance();
        const u32 frame = main ? main->getSystemTimerVF() : 0;
        colour = u32(kPulse[frame % std::size(kPulse)]) << 24 | 0xFFFF00;
    }
    if (vdNet::getPeerReadyValue(mRecord[slot].id) == 0)
        colour = modulateColor(colour, 0xFF606060);
    return colour;
}

// The ranking page adds the category value, shown up to 99999.
void uIdNetResult00::drawRows(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    if (!m || (mResultMode != PageRanking && mResultMode != PageTitles))
        return;
    const bool ranking = mResultMode == PageRanking;
    const s32 top = std::max(ranking ? mPageTop : mTitlePageTopY, 0);
    const s32 rows = ranking ? s32(kRankingRows) : 10;
    // The class label is narrower in language 11, the points' unit in language 12.
    const u32 language = m->getLanguage();
    const f32 classWidth = language == 11 ? 24.0f * 0.55f : 24.0f,
              unitWidth = language == 12 ? 24.0f * 0.9f : 24.0f;
    sMessage::TextStyle style;
    for (s32 row = 0; row < rows && top + row < s32(mRankNum); ++row) {
        const ResultEntry& entry = mRankList[top + row];
        if (!isListed(u32(entry.mSlot)))
            continue;
        const cPersonalRule& record = mRecord[entry.mSlot];
        const f32 y = 194.0f + 32.0f * f32(row);
        style.mColour = getRowColour(entry.mSlot);
        style.mFlags = kNetResultRightAligned;
        // Ranks and classes are stored from 0 and shown from 1.
        m->drawNumber(context, entry.mRank + 1, {158.0f, y, 24.0f, 24.0f}, -1, style, false);
        // One element longer than the record's name and filled with zeros, so a name of full
        // length is still terminated.
        char name[cPersonalRule::kNameLength + 1] = {};
        std::copy(std::begin(record.name), std::end(record.name), name);
        style.mFlags = kLeftAligned;
        m->drawTextScroll(context, name, {166.0f, y, 24.0f, 24.0f}, 222.0f, 16, mTimer, style);
        if (isRankedMatch()) {
            m->drawMessageOffset(context, 1130, 66, {398.0f, y, classWidth, 24.0f}, style);
            style.mFlags = kNetResultRightAligned;
            m->drawNumber(context, record.skarrowRank + 1, {470.0f, y, 24.0f, 24.0f}, -1, style, false);
        }
        if (!ranking)
            continue;
        style.mFlags = kNetResultRightAligned;
        m->drawNumber(context, std::min(entry.mValue, 99999), {676.0f, y, 24.0f, 24.0f}, -1, style, false);
        // Category 0 is the points ranking, the one whose values carry a unit.
        if (mRankType == 0) {
            style.mFlags = kLeftAligned;
            m->drawMessageOffset(context, 1130, 67, {684.0f, y, unitWidth, 24.0f}, style);
        }
    }
}

void uIdNetResult00::drawOwnPanel(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    const s32 own = ownSlot();
    if (!m || !isListed(u32(own)))
        return;
    const cPersonalRule& record = mRecord[own];
    sMessage::TextStyle style;
    style.mFlags = kLeftAligned;
    char name[cPersonalRule::kNameLength + 1] = {};
    std::copy(std::begin(record.name), std::end(record.name), name);
    m->drawText(context, name, {192.0f, 104.0f, 24.0f, 24.0f}, style);
    if (!isRankedMatch())
        return;
    m->drawMessageOffset(context, 1130, 66, {528.0f, 104.0f, 24.0f, 24.0f}, style);
    style.mFlags = kNetResultRightAligned;
    m->drawNumber(context, record.skarrowRank + 1, {600.0f, 104.0f, 24.0f, 24.0f}, -1, style, false);
}

void uIdNetResult00::drawRightPanel(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    sMessage::TextStyle style;
    style.mFlags = kLeftAligned;
    // A rule outside the known range shows the text of rule 0 instead of reading past the rule
    // names.
    const s32 rule = mGameRule >= 1 && mGameRule < kGameRuleNum ? mGameRule : 0;
    m->drawMessageOffset(context, 2069, 20 + rule, {240.0f, 46.0f, 24.0f, 24.0f}, style);
    if (mResultMode == PageTitles) {
        m->drawMessageOffset(context, 2069, 4, {612.0f, 152.0f, 24.0f, 24.0f}, style);
        return;
    }
    if (mResultMode != PageRanking)
        return;
    // This table, `kTitles` and `kHelps` share the category order of `getRankValue`; a category
    // moved in one has to move in the others. Category 3 has name offset 8, title 2077 and help
    // offset 16.
    static constexpr s32 kNames[kNetResultCategoryNum][2] = {{1130, 51}, {1130, 53}, {2069, 0}, {2069, 8},
                                                             {2069, 9},  {2069, 11}, {2069, 7}, {2069, 10}};
    static constexpr s32 kTitles[kNetResultCategoryNum] = {1181, 1183, 2069, 2077, 2078, 2080, 2076, 2079};
    static constexpr s32 kHelps[kNetResultCategoryNum] = {12, 13, 14, 16, 17, 19, 15, 18};
    m->drawMessageOffset(context, 2069, 5, {980.0f, 256.0f, 24.0f, 24.0f}, style);
    for (u32 k = 0; k < kNetResultCategoryNum; ++k)
        m->drawMessageOffset(context, kNames[k][0], kNames[k][1],
                             {980.0f, 290.0f + 32.0f * f32(k), 24.0f, 24.0f}, style);
    const u32 category = u32(std::clamp<s32>(mRankType, 0, kNetResultCategoryNum - 1));
    m->drawMessageNo(context, kTitles[category], {755.0f, 152.0f, 24.0f, 24.0f}, style);
    m->drawMessageOffset(context, 2069, kHelps[category], {980.0f, 560.0f, 24.0f, 24.0f}, style);
}

void uIdNetResult00::drawTitleTexts(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    if (!m || mResultMode != PageTitles || mStep < StepBrowse || mTitleCursorY < 0 ||
        mTitleCursorY >= s32(mRankNum))
        return;
    u8 kinds[kMedalNum];
    const u32 count = getWonMedals(mRankList[mTitleCursorY].mSlot, kinds);
    if (count == 0)
        return;
    // The column is clamped to this player's medals, as the cursor may come from a longer row.
    // Kind 5 uses message offset 37 for the text at the top and 64 for the one below.
    const u8 kind = kinds[std::clamp(mTitleCursorX, 0, s32(count) - 1)];
    const u32 language = m->getLanguage();
    const f32 width = language == 11 ? 21.6f : language == 12 ? 19.2f : 24.0f;
    sMessage::TextStyle style;
    style.mFlags = kLeftAligned;
    m->drawMessageOffset(context, 2069, 32 + kind, {840.0f, 152.0f, width, 24.0f}, style);
    m->drawMessageOffset(context, 2069, 59 + kind, {180.0f, 560.0f, 24.0f, 24.0f}, style);
}

void uIdNetResult00::drawButtons(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    sMessage::TextStyle style;
    style.mFlags = menu::kCentred;
    for (u32 button = 0; button < kButtonNum; ++button) {
        f32 rect[4];
        // The measured area is not needed here; the call serves as the test of whether the button
        // is offered.
        if (!getButtonRect(button, rect))
            continue;
        const ButtonText& text = kNetResultButtons[button];
        const s32 offset = button == ButtonPage && mResultMode == PageTitles ? 3 : text.mOffset;
        m->drawMessageOffset(context, text.mBase, offset, {text.mX, text.mY, 24.0f, 24.0f}, style);
    }
    m->drawMessageOffset(context, 2069, 6, {890.0f, 648.0f, 24.0f, 24.0f}, style);
}

// A half-black cover over the viewport, then the screen's own sprite copies; nothing more while leaving.
bool uIdNetResult00::canDraw(cTrans* context) {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!context || (info && info->mIsScreenCover != 0))
        return true;
    if (sPrim* prim = sPrim::spInstance) {
        const cTrans::Rect& v = context->getBlock().mViewportRect;
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
            batch->addQuad(f32(v.x0), f32(v.y0), f32(v.x1 - v.x0), f32(v.y1 - v.y0), 1.0f, 0x80000000,
                           {menu::kFlatQuadState, 0}, kCoverPriority, 256);
    }
    // The cover drawn above stays while the screen is leaving, but the copies and texts are left
    // out.
    if (mIsExiting)
        return true;
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    for (uSprMap& tile : mDataBG)
        drawSprMap(context, this, mpSprAnm, &tile, mode, nullptr, 0.0f);
    for (uSprMap& ghost : mGhost)
        drawSprMap(context, this, mpSprAnm, &ghost, mode, nullptr, 0.0f);
    drawSprMap(context, this, mpSprAnm, &mZoom, mode, nullptr, 0.0f);
    if (mIsGlow && sPrim::spInstance) {
        const sVelderMain* main = sVelderMain::getInstance();
        const u32 colour = getGlowAlpha(main ? main->getSystemTimerVF() : 0) << 24 | 0x805200;
        if (sPrim::Batch* batch = sPrim::spInstance->beginSimple(context, 2, this))
            batch->addQuad(mGlowRect[0], mGlowRect[1], mGlowRect[2], mGlowRect[3], 1.0f, colour,
                           {menu::kFlatQuadState, 0}, kGlowPriority, 256);
    }
    for (uSprMap* set : {mAwardIcon, mTeamWin, mTeamLose}) {
        // The three arrays differ in length, and the pointer no longer knows its size, so the
        // count is chosen by comparing addresses.
        const u32 count = set == mAwardIcon ? kAwardNum : kTeamNum;
        for (u32 i = 0; i < count; ++i)
            drawSprMap(context, this, mpSprAnm, &set[i], mode, nullptr, 0.0f);
    }
    for (uSprMap& cell : mMedalCell)
        drawSprMap(context, this, mpSprAnm, &cell, mode, nullptr, 0.0f);
    for (u32 row = 0; row < kRankingRows; ++row) {
        drawSprMap(context, this, mpSprAnm, &mRowCharacter[row], mode, nullptr, 0.0f);
        drawSprMap(context, this, mpSprAnm, &mRowCountry[row], mode, nullptr, 0.0f);
        drawSprMap(context, this, mpSprAnm, &mRowVoice[row], mode, nullptr, 0.0f);
    }
    if (mStep >= StepWaitGauge)
        drawOwnPanel(context);
    drawTitleTexts(context);
    sMessage* m = sMessage::spInstance;
    if (m && (mStep == StepGauge || mStep == StepAward) && isRankedMatch()) {
        sMessage::TextStyle style;
        style.mFlags = menu::kCentred;
        m->drawMessageOffset(context, 1130, kSkipPrompt, {590.0f, 616.0f, 24.0f, 24.0f}, style);
        if (mStep == StepAward)
            m->drawMessageOffset(context, 1130, 41, {448.0f, 372.0f, 24.0f, 24.0f}, style);
    }
    // The rows appear one step before the buttons and the row marks, which wait for `StepBrowse`.
    if (mStep >= StepWaitBrowse)
        drawRows(context);
    if (mStep >= StepBrowse)
        drawButtons(context);
    drawRightPanel(context);
    return true;
}

// An insertion sort: rising for `ascending` 1, falling for any other value. The comparisons are
// strict, so equal values keep their order; values 3, 7, 7 of slots 0, 1, 2 sorted falling give
// slots 1, 2, 0.
void uIdNetResult00::sortResultEntries(ResultEntry* entries, u32 count, u32 ascending) {
    if (!entries)
        return;
    for (u32 i = 1; i < count; ++i) {
        const ResultEntry moving = entries[i];
        u32 j = i;
        while (j > 0 && (ascending == 1 ? entries[j - 1].mValue > moving.mValue
                                        : entries[j - 1].mValue < moving.mValue)) {
            entries[j] = entries[j - 1];
            --j;
        }
        entries[j] = moving;
    }
}

void uIdNetResult00::takeSnapshot() {
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!rules)
        return;
    // From here on the ranking works with these copies, so later changes in the mediator do not
    // alter it. Without a mediator the members keep their initial values.
    mEnvironment = rules->mGameEnvironment;
    mGameRule = rules->mSessionRule.gameRule;
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        mRecord[slot] = rules->getPersonalRule(slot);
        if (mRecord[slot].isValid)
            mRecord[slot].isJoinedAtStart = 1;
    }
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        for (u32 k = 0; k < kWeaponKillNum; ++k)
            mWeaponKill[slot][k] = info->mGame.getWeaponKill(slot, k);
    }
}

s32 uIdNetResult00::getRankValue(u32 slot) const {
    if (slot >= kPlayerNum)
        return 0;
    const cGameEnvironment& e = mEnvironment;
    // The numbers are the category lines of the right panel from top to bottom; an unknown
    // category gives 0, so the players tie.
    switch (mRankType) {
    case 0:
        return e.resultPoint[slot];
    case 1:
        return e.killCountEnemy[slot];
    case 2:
        return e.dieCountPerson[slot];
    case 3:
        return e.dataPostBootCount[slot];
    case 4:
        return e.killCountinuousMax[slot];
    case 5:
        return e.killCountHeadShot[slot];
    case 6:
        return e.killCountVS[slot];
    case 7:
        return e.killCountBuddy[slot];
    default:
        return 0;
    }
}

void uIdNetResult00::buildRankList() {
    // Emptied before the rule check, so an invalid rule leaves an empty list, which the cursor and
    // draw methods accept.
    mRankNum = 0;
    if (mGameRule >= kGameRuleNum)
        return;
    for (u32 slot = 0; slot < kPlayerNum; ++slot) {
        if (isListed(slot))
            mRankList[mRankNum++] = {0, s32(slot), getRankValue(slot)};
    }
    sortResultEntries(mRankList, mRankNum, 0);
    // Equal values share the rank of the first, and the next rank skips accordingly: 50, 30, 30,
    // 10 give 0, 1, 1, 3. This needs the sorted order from the line before.
    for (u32 i = 1; i < mRankNum; ++i)
        mRankList[i].mRank = mRankList[i].mValue == mRankList[i - 1].mValue ? mRankList[i - 1].mRank : s32(i);
}

// The first seven medals are for kills, streaks, versus kills, head shots, data posts, no death and 5000
// points; the rest for three kills with each weapon kind. The own medals add to the game info's counts.
void uIdNetResult00::decideMedals() {
    const cGameEnvironment& e = mEnvironment;
    for (u32 p = 0; p < kPlayerNum; ++p) {
        if (!isListed(p))
            continue;
        // The seven listed conditions fill the first entries and the rest start as false. The
        // weapon medals follow from index 7, so a medal inserted here would shift them and the
        // saved counts, which use the same index.
        bool won[kMedalNum] = {
            e.killCountEnemy[p] >= 10,   e.killCountinuousMax[p] >= 5,
            e.killCountVS[p] >= 3,       e.killCountHeadShot[p] >= 3,
            e.dataPostBootCount[p] >= 3, e.dieCountPerson[p] == 0 && mRecord[p].isValid == 1,
            e.resultPoint[p] >= 5000};
        for (u32 k = 0; k < kWeaponKillNum; ++k)
            won[7 + k] = mWeaponKill[p][k] >= 3;
        mMedalNum[p] = 0;
        for (u32 k = 0; k < kMedalNum; ++k) {
            mMedal[p][k] = won[k] ? 1 : 0;
            mMedalNum[p] += won[k] ? 1 : 0;
        }
        sInfoManager* info = sInfoManager::spInstance;
        // Medals are decided for the listed players, but just the own ones are written to the
        // save, under its lock.
        if (s32(p) != ownSlot() || !info)
            continue;
        cSystemLock guard(*info);
        for (u32 k = 0; k < kMedalNum; ++k) {
            const u32 at = cInfoGame::kMedalCounts + 2 * k;
            if (won[k])
                info->mGame.writeSave<u16>(at, u16(info->mGame.readSave<u16>(at) + 1));
        }
    }
}

// Called once a frame in the gauge step: the first call decides whether there is anything to fill,
// later ones pay one point each, or the rest at once after a decide. A player already at the top
// class goes straight to done.
void uIdNetResult00::creditClassPoints() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    cInfoGame& game = info->mGame;
    if (mGaugeUpRno == GaugeStart) {
        mGaugeUpRno = game.readSave<u32>(cInfoGame::kSkarrowRankOffset) > kMaxClassRank - 1 ? GaugeDone
                                                                                            : GaugeCrediting;
        return;
    }
    if (mGaugeUpRno != GaugeCrediting)
        return;
    const s32 cap = sNetRuleMediator::getRankPoints(s32(kMaxClassRank));
    const s32 own = ownSlot();
    bool credited = false;
    {
        cSystemLock guard(*info);
        // With zero or negative points the loop does not run and the gauge ends at once, so the
        // saved class points are not lowered here.
        while (mPointsToCredit > 0) {
            u32 rank = game.readSave<u32>(cInfoGame::kSkarrowRankOffset);
            const s32 held = game.readSave<s32>(cInfoGame::kSkarrowRankPointOffset);
            // A skipped gauge credits up to the next rank at once, so a huge total from the host takes at
            // most one pass per rank.
            const s32 step =
                mIsCancelGaugeEvent
                    ? std::clamp(sNetRuleMediator::getRankPoints(s32(rank)) - held, 1, mPointsToCredit)
                    : 1;
            const s32 points = s32(std::min(s64(held) + step, s64(cap)));
            game.writeSave<s32>(cInfoGame::kSkarrowRankPointOffset, points);
            credited = true;
            if (points >= sNetRuleMediator::getRankPoints(s32(rank))) {
                // At the top class no further rank exists, so the remaining points are dropped and
                // the loop ends.
                if (rank > kMaxClassRank - 1) {
                    mPointsToCredit = 0;
                    break;
                }
                // The save, the own record and the animation are updated together; the panel's
                // class number comes from the record, the meter from the save.
                game.writeSave<u32>(cInfoGame::kSkarrowRankOffset, ++rank);
                mRecord[own].skarrowRank = s32(rank);
                mRankUpRno = 1;
            }
            mPointsToCredit -= step;
            if (!mIsCancelGaugeEvent)
                break;
        }
    }
    // One sound per call however many points were paid, played after the lock is released.
    if (credited) {
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->playSeByName(kSystemBank, kCreditSound, nullptr, nullptr, 1);
    }
    if (mPointsToCredit <= 0)
        mGaugeUpRno = GaugeDone;
}
