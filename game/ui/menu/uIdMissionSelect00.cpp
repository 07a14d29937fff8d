#include "uIdMissionSelect00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "MenuScreen.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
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
#include "uFade.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(uIdMissionSelect00, uSprLayout, Unit)

namespace {

constexpr u32 kSelectedFrame = 0xFFA04B00, kSelectedMark = 0xFFBD6200;
constexpr u32 kMissionSelectMessageBase = 340;
constexpr u32 kMissingLetter = 86;

// Pad words of pad 0.
constexpr u32 kPadBack = 0x0008;
// Pad actions.
constexpr u32 kActionClick = 0, kActionHeld = 3;

constexpr const char* kRowTemplates[uIdMissionSelect00::kRowItemNum] = {
    "011_contents-waku", "012_mission-number", "014_suuji_1keta",    "013_suuji_2keta", "015_maru_s1",
    "016_maru_s2",       "017_easy",           "018_normal",         "019_hard",        "020_god",
    "021_easy_c",        "022_normal_c",       "023_hard_c",         "024_god_c",       "027_casor_left0",
    "025_casor_right0",  "028_casor_left1",    "026_casor_right1",   "029_medal_easy",  "030_medal_normal",
    "031_medal_hard",    "032_medal_god",      "033_medal_complete", "045_bonusicon",   "045_bonusicon",
    "045_bonusicon",     "045_bonusicon",      "045_bonusicon",      "045_bonusicon",   "045_bonusicon",
    "045_bonusicon"};
enum RowItem : u32 {
    ItemFrame = 0,
    ItemPlate = 1,
    ItemOnes = 2,
    ItemTens = 3,
    ItemMark = 4,
    ItemLabel = 6,
    ItemChosen = 10,
    ItemArrowLeft = 14,
    ItemArrowRight = 15,
    ItemMedal = 18,
    ItemComplete = 22,
    ItemBonus = 23,
};

constexpr const char* kMissionSelectAlwaysShown[] = {
    "001_bg_orange_top", "002_bg_orange_bottom", "003_bg_title",  "004_bg_select",
    "005_bg_bar",        "006_bg_message",       "007_title",     "008_maru_1",
    "009_maru_2",        "010_maru_3",           "034_casor_up0", "036_casor_bottom0",
    "035_casor_up1",     "037_casor_bottom1"};
constexpr const char* kMapCursors[3] = {"041_map_casor_0", "042_map_casor_1", "043_map_casor_2"};

struct Point {
    f32 x, y;
};
constexpr Point kMapPoint[uIdMissionSelect00::kMissionNum] = {{581, 240}, {562, 305}, {548, 376}, {586, 708},
                                                              {423, 698}, {282, 723}, {599, 421}, {327, 360},
                                                              {290, 410}, {303, 496}, {358, 503}};
constexpr Point kScrollOrigin[uIdMissionSelect00::kMissionNum] = {
    {370, 10},  {360, 60},  {340, 130}, {370, 465}, {210, 450}, {70, 470},
    {380, 180}, {105, 130}, {60, 165},  {90, 260},  {145, 255}};
constexpr Point kIllustOffset[uIdMissionSelect00::kMissionNum] = {
    {-180, -115}, {-180, -115}, {-145, 40},   {5, 40},    {-50, 40}, {-15, 40},
    {-10, 40},    {-20, -120},  {-155, -120}, {-120, 40}, {-30, 40}};
constexpr const char* kMissionSelectBonusWords[uIdMissionSelect00::kMissionNum] = {
    "EARTH",   "STORM",   "MIRAGE",  "METEOR",   "AURORA",  "THUNDER",
    "TORNADO", "VOLCANO", "RAINBOW", "BLIZZARD", "STARDUST"};

/// Widths of the difficulty labels' mouse areas by language.
void labelWidths(u32 language, s32 (&w)[4]) {
    static constexpr s32 kWidths[][5] = {
        {3, 116, 111, 112, 112}, {4, 92, 105, 117, 120}, {5, 82, 120, 95, 140}, {6, 80, 106, 106, 140},
        {7, 56, 52, 79, 133},    {11, 75, 109, 90, 111}, {12, 93, 103, 98, 93}};
    static constexpr s32 kOther[4] = {90, 132, 90, 132};
    std::copy(std::begin(kOther), std::end(kOther), w);
    for (const auto& row : kWidths) {
        if (u32(row[0]) == language)
            std::copy(row + 1, row + 5, w);
    }
}

bool mouseInRect(const uIdMissionSelect00::Rect& r) { return menu::mouseIn(r.fx, r.fy, r.fw, r.fh); }

u32 missionSelectWithAlpha(u32 colour, s32 alpha) { return (colour & 0x00FFFFFF) | u32(alpha & 0xFF) << 24; }

/// `value` moved toward `target` by `fraction` (at most the whole way).
f32 missionSelectApproach(f32 value, f32 target, f32 fraction) {
    return value + (target - value) * std::min(fraction, 1.0f);
}

uIdMissionSelect00::Rect measure(s32 message, f32 x, f32 y) {
    uIdMissionSelect00::Rect rect{x, y, 0.0f, 0.0f};
    if (sMessage* m = sMessage::spInstance) {
        sMessage::Box box;
        m->getMessageLengthOffset(message, 0, box, {x, y, 24.0f, 24.0f}, menu::kPlain);
        rect.fw = box.w;
        rect.fh = box.h;
    }
    return rect;
}

}  // namespace

uIdMissionSelect00::uIdMissionSelect00() {
    for (uSprMap& item : mDataBG)
        item.clear();
    for (uSprMap& item : mMapPoint)
        item.clear();
    for (Row& row : mRow) {
        for (uSprMap& item : row.mItem)
            item.clear();
    }
    mStageNo = stageWord(u32(mSelect));
    mMapRect = {scaleX(832.0f), scaleY(112.0f), scaleX(384.0f), scaleY(544.0f)};
    setup();
    if (!mpResource)
        return;
    if (const uSprMap* tile = findItem(ZeText("000_bg_koushi"))) {
        for (uSprMap& item : mDataBG)
            item.copyFrom(*tile);
    }
    const uSprMap* first = findItem(ZeText("015_maru_s1"));
    const uSprMap* second = findItem(ZeText("016_maru_s2"));
    for (u32 k = 0; k < kMapPointNum / 2; ++k) {
        if (first)
            mMapPoint[k].copyFrom(*first);
        if (second)
            mMapPoint[k + kMapPointNum / 2].copyFrom(*second);
    }
    buildMissionTable();
    chooseDefaultDifficulty();
    buildRows();
    applyLanguage();
    mIsOnBack = mIsOnDecide = mIsOnChoice0 = mIsOnChoice1 = false;
    startFade(uFade::TypeIn);
}

uIdMissionSelect00::~uIdMissionSelect00() {
    for (rTexture** texture : {&mpTexMap, &mpTexBG}) {
        cResource::replaceRef(*texture);
    }
    for (Row& row : mRow) {
        for (uSprMap& item : row.mItem)
            item.mSprStr.release();
    }
    releaseItemTexts(mMapPoint, mDataBG);
}

void uIdMissionSelect00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mSelect", P::TypeS8, 0, this, &mSelect));
    list.add(P("mSelectOld", P::TypeS8, 0, this, &mSelectOld));
    list.add(P("mSelectDisp", P::TypeS8, 0, this, &mSelectDisp));
    list.add(P("mDifficulty", P::TypeS8, 0, this, &mDifficulty));
    list.add(P("mStageNo", P::TypeU32, 0, this, &mStageNo));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mClearStageMax", P::TypeU16, 0, this, &mClearStageMax));
    list.add(P("mChangeTimer", P::TypeF32, 0, this, &mChangeTimer));
    list.add(P("mBlinkAlpha", P::TypeS32, 0, this, &mBlinkAlpha));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
    list.addGroup(this, "Map Rect", 0);
    list.add(P("mMapUVRect.fx", P::TypeF32, 0, this, &mMapUVRect.fx));
    list.add(P("mMapUVRect.fy", P::TypeF32, 0, this, &mMapUVRect.fy));
    list.add(P("mMapUVRect.fw", P::TypeF32, 0, this, &mMapUVRect.fw));
    list.add(P("mMapUVRect.fh", P::TypeF32, 0, this, &mMapUVRect.fh));
    list.addGroupEnd(this);
    list.add(P("mDataBG", P::TypeClass, P::FlagArray, this, mDataBG, kBgNum));
    list.add(P("mMapPoint", P::TypeClass, P::FlagArray, this, mMapPoint, kMapPointNum));
    list.add(P("mpFade", P::TypeClassRef, 0, this, &mpFade));
    list.add(P("mpTexBG", P::TypeClassRef, 0, this, &mpTexBG));
    list.add(P("mpTexMap", P::TypeClassRef, 0, this, &mpTexMap));
}

void uIdMissionSelect00::loadTextures() {
    menu::reloadTexture(mpTexBG, "etc\\missionselect\\missionbg_BM");
    menu::reloadTexture(mpTexMap, "etc\\missionselect\\zentaimap_BM");
}

bool uIdMissionSelect00::setup() {
    loadLayout(kLayoutNumber);
    loadTextures();
    return uSprLayout::setup();
}

void uIdMissionSelect00::move3() { menu::forgetEndedFade(mpFade); }

void uIdMissionSelect00::kill() {
    requestKill();
    if (!isFix())
        killFade();
}

void uIdMissionSelect00::killFade() { menu::killFade(mpFade); }

void uIdMissionSelect00::startFade(u8 type) { menu::startFade(mpFade, type, kFadeFrames, kFadeLine); }

// A fade that is gone counts as finished, so the screen never waits forever.
bool uIdMissionSelect00::isFadeEnd() const { return !mpFade || mpFade->mIsEnd; }

void uIdMissionSelect00::playSound(s32 number) { menu::playSound(number); }

u32 uIdMissionSelect00::stageWord(u32 mission) const {
    const ChapterInfo* table = cMissionStage::getChapterTable();
    for (u32 row = 0; table && (table[row].mpSteps || table[row].mStepCount != -1); ++row) {
        if (row == mission)
            return table[row].mpSteps && table[row].mStepCount > 0 ? table[row].mpSteps[0].mWord : 0;
    }
    return 0;
}

const char* uIdMissionSelect00::bonusWord(u32 mission) {
    return mission >= 1 && mission <= kMissionNum ? kMissionSelectBonusWords[mission - 1] : nullptr;
}

uSprMap* uIdMissionSelect00::rowItem(u32 row, u32 index) {
    return row < kRowNum && index < kRowItemNum ? &mRow[row].mItem[index] : nullptr;
}

u16 uIdMissionSelect00::clearWord(u32 mission, u32 difficulty) const {
    return mission <= kMissionNum && difficulty < kDifficultyNum ? mClearWord[mission][difficulty] : 0;
}

bool uIdMissionSelect00::isComplete(u32 mission, u32 difficulty) const {
    return mission <= kMissionNum && difficulty < kDifficultyNum && mComplete[mission][difficulty];
}

u32 uIdMissionSelect00::openDifficulties(u32 mission) const {
    u32 n = 0;
    for (u32 d = 0; d < kDifficultyNum; ++d)
        n += clearWord(mission, d) & 1;
    return n;
}

// Each mission's clear words per difficulty (score attack opens every one) and whether all its bonus letters
// are won; `mClearStageMax` counts the missions open on some difficulty.
void uIdMissionSelect00::buildMissionTable() {
    const sInfoManager* info = sInfoManager::spInstance;
    const bool scoreAttack = cGameAreas::getGameMode() == cGameAreas::GameModeScoreAttack;
    mClearStageMax = 0;
    for (u32 m = 1; m <= kMissionNum; ++m) {
        const u32 n = u32(std::strlen(kMissionSelectBonusWords[m - 1]));
        const u16 letters = u16(((1u << n) - 1) << 1);
        bool open = false;
        for (u32 d = 0; d < kDifficultyNum; ++d) {
            u16 word = info ? info->mGame.getClearFlag(m, d) : 0;
            if (scoreAttack)
                word |= 1;
            mClearWord[m][d] = word;
            mComplete[m][d] = (word & 1) && (word & letters) == letters ? 1 : 0;
            open = open || (word & 1);
        }
        if (scoreAttack || open)
            ++mClearStageMax;
    }
}

// The signed-in player's profile suggests the difficulty; the first mission's highest open one at or below it
// is taken.
void uIdMissionSelect00::chooseDefaultDifficulty() {
    s32 difficulty = 1;
    if (sStorage::spInstance && sStorage::spInstance->getSignInState() != 0) {
        const s32 profile = vdNet::getProfileValue();
        difficulty = profile == 1 ? 0 : profile == 2 ? 2 : 1;
    }
    mDifficulty = s8(difficulty);
    for (s32 d = difficulty; d >= 0; --d) {
        if (mClearWord[1][d] & 1) {
            mDifficulty = s8(d);
            break;
        }
    }
}

void uIdMissionSelect00::buildRows() {
    for (Row& row : mRow) {
        for (u32 i = 0; i < kRowItemNum; ++i) {
            if (const uSprMap* source = findItem(ZeText(kRowTemplates[i])))
                row.mItem[i].copyFrom(*source);
        }
    }
}

// The difficulty labels by language: the third one and its medal at the language's own x, and for some
// languages the labels moved or narrowed.
void uIdMissionSelect00::applyLanguage() {
    const u32 lang = menu::language();
    const s32 q = lang == 3 ? 447 : lang == 4 || lang == 6 ? 440 : lang == 5 ? 467 : lang == 12 ? 452 : 472;
    for (Row& row : mRow) {
        uSprMap* item = row.mItem;
        item[8].mPosHDTV.mX = q;
        item[12].mPosHDTV.mX = q;
        item[20].mPosHDTV.mX = q - 24;
        if (lang == 3 || lang == 12) {
            for (u32 i : {6u, 10u, 18u})
                item[i].mPosHDTV.mX = item[i].mBasePosHDTV.mX - 14;
            for (u32 first : {6u, 10u, 18u}) {
                for (u32 i = first; i < first + 4; ++i)
                    item[i].mPosHDTV.mX += 16;
            }
        }
        if (lang == 11 || lang == 12) {
            const f32 narrow = lang == 11 ? 0.8f : 0.7f;
            for (u32 d = 0; d < kDifficultyNum; ++d) {
                const s32 width = s32(f32(item[6 + d].mBaseScaleHDTV.mW) * narrow);
                item[6 + d].mScaleHDTV.mW = width;
                item[10 + d].mScaleHDTV.mW = width;
            }
        }
    }
}

void uIdMissionSelect00::setRoutine(u32 routine, u32 step) { setRnoPhase(routine, step); }

// Once at the first frame: the grid of 128-pixel tiles, the three rows 136 pixels apart, the scroll bar sized
// to three of the open missions (hidden with three or fewer), the map and its cursor on the selected mission
// at once, and the main object's special-character mode, no-save bit and slow request cleared.
void uIdMissionSelect00::onFirstFrame() {
    setRoutine(RoutineFadeIn);
    setItemsDisp(false);
    for (u32 r = 0; r < 6; ++r) {
        for (u32 c = 0; c < 10; ++c) {
            uSprMap& tile = mDataBG[r * 10 + c];
            tile.mPosHDTV = {s32(128 * c), s32(128 * r)};
            tile.mIsDisp = 1;
        }
    }
    for (u32 r = 0; r < kRowNum; ++r) {
        for (u32 i = 0; i < ItemBonus; ++i)
            mRow[r].mItem[i].mPosHDTV.mY += s32(136 * r);
        for (u32 k = 0; k < kBonusIconNum; ++k)
            mRow[r].mItem[ItemBonus + k].mPosHDTV = {s32(696 - 40 * k), s32(192 + 136 * r)};
    }
    for (const char* name : kMissionSelectAlwaysShown)
        showNamed(name, true);
    uSprMap* bar = findItem(ZeText("040_scrbar"));
    if (mClearStageMax > 3) {
        for (const char* name : {"038_scrbarguide0", "039_scrbarguide1"})
            showNamed(name, true);
        if (bar) {
            bar->mIsDisp = 1;
            bar->mScaleHDTV.mH = s32(3.0f / f32(mClearStageMax) * f32(bar->mBaseScaleHDTV.mH));
        }
    } else {
        menu::show(bar, false);
        showNamed("034_casor_up0", false);
        showNamed("036_casor_bottom0", false);
    }
    scrollMap(1.0f);
    placeMapPoints();
    const sprMap& point = mMapPoint[mSelect >= 0 && mSelect < 12 ? mSelect : 0];
    for (const char* name : kMapCursors) {
        if (uSprMap* cursor = findItem(ZeText(name)))
            cursor->mPosHDTV = point.mPosHDTV;
    }
    updateMapCursor();
    updateRows();
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->mSpCharMode = 0;
        main->clearSystemFlag(sVelderMain::SystemNoSave);
        main->mSlowRequest = 0;
    }
    mModeRequest = 0;
}

// Each frame: the routine of the screen's state; the fade-in ends a frame before the selection starts.
void uIdMissionSelect00::update() {
    if (!menu::beginUpdate(*this))
        return;
    switch (getRoutine()) {
    case RoutineFadeIn:
        if (getStep() == 0) {
            if (isFadeEnd()) {
                killFade();
                setStep(1);
            }
        } else {
            setRoutine(RoutineSelect);
        }
        break;
    case RoutineSelect:
        updateSelect();
        break;
    case RoutineDecide:
        updateFadeOut(StatusChosen);
        break;
    case RoutineCancel:
        updateFadeOut(StatusCancelled);
        break;
    case RoutineModeChoice:
        updateModeChoice();
        break;
    case RoutineEasyConfirm:
        updateEasyConfirm();
        break;
    default:
        break;
    }
}

// Each frame of the selection: with no open mission any input leaves; else decide or cancel, a new mission
// by the pad or the mouse, or else the difficulty of the row; then the list, map and cursor move.
void uIdMissionSelect00::updateSelect() {
    const u32 trigger = menu::padTrigger();
    const bool leftClick = menu::action(menu::kActionLeftClick);
    const bool rightClick = menu::action(menu::kActionRightClick);
    if (mClearStageMax == 0) {
        if ((trigger & (menu::kPadDecide | menu::kPadCancel | kPadBack)) || leftClick || rightClick ||
            menu::keyTriggered(menu::kKeyEscape))
            cancelSelect();
        return;
    }
    if (takeDecideOrCancel(trigger, leftClick, rightClick))
        return;
    s32 next = selectMission(mSelect, s32(mClearStageMax), 1);
    bool byMouse = false;
    if (next == mSelect)
        next = pointedMission(byMouse);
    if (next != mSelect) {
        mSelect = s8(next);
        mStageNo = stageWord(u32(mSelect));
        if (byMouse) {
            playSound(0);
            playSound(40);
        }
    } else {
        selectRowDifficulty();
    }
    animateSelect();
}

void uIdMissionSelect00::cancelSelect() {
    playSound(2);
    setRoutine(RoutineCancel);
}

bool uIdMissionSelect00::takeDecideOrCancel(u32 trigger, bool leftClick, bool rightClick) {
    // A decide by the mouse or Enter plays its sound in the decide step, as the pad's does.
    bool decided = false;
    if (mouseInRect(mDecideRect)) {
        if (!mIsOnDecide)
            playSound(0);
        mIsOnDecide = true;
        if (menu::action(kActionClick) || menu::keyTriggered(menu::kKeyEnter))
            decided = true;
    } else {
        mIsOnDecide = false;
    }
    if (mouseInRect(mBackRect)) {
        if (!mIsOnBack)
            playSound(0);
        mIsOnBack = true;
        if (menu::action(kActionClick)) {
            cancelSelect();
            return true;
        }
    } else {
        mIsOnBack = false;
    }
    if (leftClick) {
        for (u32 r = 0; r < kRowNum; ++r) {
            if (isCursorOnItem(&mRow[r].mItem[ItemArrowLeft]) ||
                isCursorOnItem(&mRow[r].mItem[ItemArrowRight]))
                break;
            if (topMission() + s32(r) <= s32(mClearStageMax) && isCursorOnItem(&mRow[r].mItem[ItemFrame]))
                decided = true;
        }
    } else if (rightClick) {
        cancelSelect();
        return true;
    }
    if ((trigger & menu::kPadDecide) || decided) {
        decide();
        return true;
    }
    if (trigger & menu::kPadCancel) {
        cancelSelect();
        return true;
    }
    return false;
}

// In turn: a click on a scroll arrow moves the list by one; the mouse over a row picks that row, where the
// wheel also scrolls; holding the button on the scroll bar jumps to that share of the list.
s32 uIdMissionSelect00::pointedMission(bool& byMouse) {
    const s32 max = s32(mClearStageMax);
    s32 next = mSelect;
    bool found = false;
    const uSprMap* up = findItem(ZeText("034_casor_up0"));
    const uSprMap* down = findItem(ZeText("035_casor_up1"));
    if (menu::action(kActionClick) && up && isCursorOnItem(up)) {
        if (topMission() > 1)
            next = mSelect - 1;
        found = true;
    } else if (menu::action(kActionClick) && down && isCursorOnItem(down)) {
        if (topMission() + 3 <= max)
            next = mSelect + 1;
        found = true;
    }
    for (u32 r = 0; !found && r < kRowNum; ++r) {
        const s32 mission = topMission() + s32(r);
        if (!menu::mouseActive() || mission > max || !isCursorOnItem(&mRow[r].mItem[ItemFrame]))
            continue;
        next = mission;
        byMouse = true;
        mSelectDisp = s8(r);
        if (max >= 3) {
            if (menu::action(menu::kActionWheelUp)) {
                if (next - mSelectDisp > 1)
                    --next;
            } else if (menu::action(menu::kActionWheelDown) && next - mSelectDisp + 3 <= max) {
                ++next;
            }
        }
        found = true;
    }
    const uSprMap* bar = findItem(ZeText("005_bg_bar"));
    if (!found && max >= 4 && bar && menu::action(kActionHeld) && isCursorOnItem(bar)) {
        u32 w = 0, h = 0;
        getItemSize(bar, w, h);
        const f32 top = scaleY(f32(bar->mBasePosHDTV.mY) + 30.0f);
        const f32 height = scaleY(0.7f * f32(h));
        if (height != 0.0f) {
            const f32 ratio = (f32(pad()->mMousePos[1]) - top) / height;
            const s32 offset = ratio >= 1.0f ? max - 3 : s32(std::max(ratio, 0.0f) * f32(max - 3));
            next = mSelectDisp + 1 + offset;
            byMouse = true;
        }
    }
    return next;
}

// The difficulty held to those open for the mission, then stepped by the pad or the arrows, or taken from the
// label under the mouse.
void uIdMissionSelect00::selectRowDifficulty() {
    u32 n = openDifficulties(u32(mSelect));
    if (n < 1 || n > 4) {
        mDifficulty = 0;
        n = 1;
    }
    if (mDifficulty > s8(n - 1))
        mDifficulty = s8(n - 1);
    s32 difficulty = selectDifficulty(mDifficulty, s32(n) - 1, 0);
    if (menu::mouseActive() && mSelectDisp >= 0 && mSelectDisp < s8(kRowNum)) {
        s32 widths[4];
        labelWidths(menu::language(), widths);
        for (u32 d = 0; d < n; ++d) {
            const sprMap& label = mRow[mSelectDisp].mItem[ItemLabel + d];
            if (menu::mouseIn(f32(label.mPosHDTV.mX), f32(label.mPosHDTV.mY), f32(widths[d]), 28.0f)) {
                difficulty = s32(d);
                break;
            }
        }
    }
    if (difficulty != mDifficulty) {
        playSound(0);
        mDifficulty = s8(difficulty);
    }
}

void uIdMissionSelect00::animateSelect() {
    const f32 step = frameStep();
    mTimer += step;
    mChangeTimer -= step;
    if (mChangeTimer <= 0.0f)
        mSelectOld = mSelect;
    mBlinkAlpha += s32(f32(mBlinkVal) * step);
    menu::bounce(mBlinkAlpha, mBlinkVal, 64, 255);
    updateRows();
    updateScrollBar();
    scrollMap(0.15f * step);
    placeMapPoints();
    updateMapCursor();
}

// Up or down by one, held at the ends; the shown row follows within the three, so the list scrolls past them.
// A press restarts the 8 frames after which the map follows the selection.
s32 uIdMissionSelect00::selectMission(s32 current, s32 max, s32 min) {
    const u32 repeat = menu::padRepeat();
    s32 next = current;
    if (repeat & menu::kPadDown)
        next = current + 1;
    else if (repeat & menu::kPadUp)
        next = current - 1;
    else
        return current;
    mSelectOld = s8(current);
    mChangeTimer = 8.0f;
    if (next > max)
        return max;
    if (next < min)
        return min;
    playSound(0);
    playSound(40);
    mSelectDisp = s8(std::clamp<s32>(mSelectDisp + (next - current), 0, s32(kRowNum) - 1));
    return next;
}

s32 uIdMissionSelect00::selectDifficulty(s32 current, s32 max, s32 min) {
    const u32 repeat = menu::padRepeat();
    bool right = (repeat & menu::kPadRight) || menu::keyTriggered(menu::kKeyRight);
    bool left = (repeat & menu::kPadLeft) || menu::keyTriggered(menu::kKeyLeft);
    if (menu::action(menu::kActionLeftClick)) {
        for (Row& row : mRow) {
            const uSprMap& l = row.mItem[ItemArrowLeft];
            const uSprMap& r = row.mItem[ItemArrowRight];
            if (l.mIsDisp != 1 || r.mIsDisp != 1)
                continue;
            right = right || isCursorOnItem(&r);
            left = left || isCursorOnItem(&l);
        }
    }
    s32 next = current;
    if (right)
        next = current + 1 > max ? min : current + 1;
    else if (left)
        next = current - 1 < min ? max : current - 1;
    return next;
}

// The campaign's mission select asks for the game mode first, and score attack confirms the easy difficulty.
void uIdMissionSelect00::decide() {
    playSound(9);
    const s32 mode = cGameAreas::getGameMode();
    if (mode == cGameAreas::GameModeMissionSelect) {
        setRoutine(RoutineModeChoice);
        showConfirmWindow(true);
        showNamed("047_ring1", false);
        showNamed("048_ring2", false);
    } else if (mode == cGameAreas::GameModeScoreAttack && mDifficulty == 0) {
        setRoutine(RoutineEasyConfirm);
        showConfirmWindow(true);
    } else {
        setRoutine(RoutineDecide);
    }
}

// A chosen mission sets the game's difficulty; then the screen fades out and reports the status.
void uIdMissionSelect00::updateFadeOut(u8 status) {
    switch (getStep()) {
    case 0:
        if (status == StatusChosen) {
            if (sInfoManager* info = sInfoManager::spInstance)
                info->setSingleDifficulty(u8(mDifficulty));
            showConfirmWindow(false);
        }
        startFade(uFade::TypeOut);
        setStep(1);
        break;
    case 1:
        if (isFadeEnd()) {
            mStatus = status;
            setStep(2);
        }
        break;
    default:
        break;
    }
}

void uIdMissionSelect00::checkChoiceHover(s32 first, s32 second) {
    const Rect a = measure(first, 455.0f, 416.0f);
    Rect b = measure(second, 800.0f, 416.0f);
    b.fx = 800.0f - b.fw;
    const auto grown = [](const Rect& r) {
        return menu::mouseIn(r.fx - 4.0f, r.fy - 2.0f, r.fw + 8.0f, r.fh + 4.0f);
    };
    mIsOnChoice0 = grown(a);
    mIsOnChoice1 = grown(b);
}

// Either answer starts the mission: decide (but a click on no) asks the flow for game mode 4; no or cancel
// keeps this one.
void uIdMissionSelect00::updateModeChoice() {
    checkChoiceHover(751, 752);
    const u32 trigger = menu::padTrigger();
    const bool leftClick = menu::action(menu::kActionLeftClick);
    if ((trigger & menu::kPadDecide) || leftClick || menu::keyTriggered(menu::kKeyEnter)) {
        playSound(1);
        if (!(mIsOnChoice1 && leftClick))
            mModeRequest = 1;
        setRoutine(RoutineDecide);
    } else if ((trigger & menu::kPadCancel) || menu::action(menu::kActionRightClick) ||
               menu::keyTriggered(menu::kKeyBackspace)) {
        playSound(1);
        setRoutine(RoutineDecide);
    }
}

// Yes starts on easy; no or cancel goes back to the selection.
void uIdMissionSelect00::updateEasyConfirm() {
    checkChoiceHover(67, 68);
    const u32 trigger = menu::padTrigger();
    const bool leftClick = menu::action(menu::kActionLeftClick);
    const bool decideInput = (trigger & menu::kPadDecide) || leftClick || menu::keyTriggered(menu::kKeyEnter);
    const bool cancelInput = (trigger & menu::kPadCancel) || menu::action(menu::kActionRightClick) ||
                             menu::keyTriggered(menu::kKeyBackspace);
    if ((decideInput && mIsOnChoice1 && leftClick) || (!decideInput && cancelInput)) {
        playSound(2);
        showConfirmWindow(false);
        setRoutine(RoutineSelect);
    } else if (decideInput) {
        playSound(1);
        setRoutine(RoutineDecide);
    }
}

void uIdMissionSelect00::showConfirmWindow(bool shown) {
    if (uSprMap* window = findItem(ZeText("049_kakunin_window"))) {
        const s32 base = window->mBaseScaleHDTV.mW;
        const s32 width = s32(f32(base) * 1.2f);
        window->mScaleHDTV.mW = width;
        window->mPosHDTV.mX =
            window->mBasePosHDTV.mX - (s32(f32(base) * -0.25f) + s32(f32(width) * 0.25f)) / 2;
        window->mIsDisp = shown ? 1 : 0;
    }
    if (shown)
        return;
    for (const char* name : {"047_ring1", "048_ring2"}) {
        if (uSprMap* ring = findItem(ZeText(name))) {
            ring->mIsDisp = 0;
            ring->mPosHDTV = {664, 424};
        }
    }
}

// Each frame: the three rows from the top mission: its number, the open difficulties with their medals, the
// complete mark when all four are complete, and for the selected row its colours, arrows and bonus letters.
void uIdMissionSelect00::updateRows() {
    for (u32 r = 0; r < kRowNum; ++r) {
        uSprMap* item = mRow[r].mItem;
        const s32 mission = topMission() + s32(r);
        if (mission < 1 || mission > s32(mClearStageMax)) {
            for (u32 i = 0; i < kRowItemNum; ++i)
                item[i].mIsDisp = 0;
            continue;
        }
        const u32 m = u32(mission);
        for (u32 i = 0; i <= 5; ++i)
            item[i].mIsDisp = 1;
        item[ItemOnes].mSprId = u16(10 + m % 10);
        item[ItemTens].mSprId = u16(10 + m / 10);
        bool allComplete = true;
        for (u32 d = 0; d < kDifficultyNum; ++d) {
            const bool open = clearWord(m, d) & 1;
            menu::show(&item[ItemLabel + d], open);
            menu::show(&item[ItemChosen + d], open && s32(d) == mDifficulty);
            menu::show(&item[ItemMedal + d], open && isComplete(m, d));
            item[ItemLabel + d].mColor = menu::kSilver;
            allComplete = allComplete && open && isComplete(m, d);
        }
        menu::show(&item[ItemComplete], allComplete);
        const bool selected = mission == mSelect;
        setBonusLetters(r, m, u32(std::clamp<s32>(mDifficulty, 0, 3)), selected);
        if (selected) {
            item[ItemFrame].mColor = kSelectedFrame;
            item[ItemMark].mColor = kSelectedMark;
            item[ItemPlate].mColor = item[ItemPlate].mBaseColor;
            item[ItemOnes].mColor = item[ItemOnes].mBaseColor;
            item[ItemTens].mColor = item[ItemOnes].mBaseColor;
            if (mDifficulty >= 0 && mDifficulty < s8(kDifficultyNum))
                item[ItemLabel + mDifficulty].mColor = item[ItemLabel + mDifficulty].mBaseColor;
            for (u32 i = ItemArrowLeft; i < ItemArrowLeft + 4; ++i)
                item[i].mIsDisp = 1;
            item[ItemArrowLeft].mColor = missionSelectWithAlpha(item[ItemArrowLeft].mColor, mBlinkAlpha);
            item[ItemArrowRight].mColor = missionSelectWithAlpha(item[ItemArrowRight].mColor, mBlinkAlpha);
        } else {
            item[ItemFrame].mColor = item[ItemFrame].mBaseColor;
            item[ItemMark].mColor = item[ItemMark].mBaseColor;
            for (u32 i = ItemPlate; i <= ItemTens; ++i)
                item[i].mColor = menu::kSilver;
            for (u32 i = ItemChosen; i < ItemArrowLeft + 4; ++i)
                item[i].mIsDisp = 0;
        }
    }
}

void uIdMissionSelect00::setBonusLetters(u32 row, u32 mission, u32 difficulty, bool shown) {
    const char* word = bonusWord(mission);
    if (!word || row >= kRowNum)
        return;
    const u32 n = u32(std::strlen(word));
    const u16 clear = clearWord(mission, difficulty);
    for (u32 i = 0; i < kBonusIconNum; ++i) {
        uSprMap& icon = mRow[row].mItem[ItemBonus + i];
        icon.mIsDisp = shown && i < n ? 1 : 0;
        if (i >= n)
            continue;
        const u32 bit = n - i;
        icon.mSprId = u16(clear & (1u << bit) ? u32(u8(word[bit - 1])) - 5 : kMissingLetter);
    }
}

void uIdMissionSelect00::updateScrollBar() {
    if (mClearStageMax <= 3)
        return;
    const f32 n = f32(mClearStageMax);
    if (uSprMap* bar = findItem(ZeText("040_scrbar")))
        bar->mPosHDTV.mY = s32((336.0f - 3.0f / n * 336.0f) / (n - 3.0f) * f32(topMission() - 1) + 0.5f) +
                           bar->mBasePosHDTV.mY;
    if (uSprMap* up = findItem(ZeText("034_casor_up0"))) {
        up->mIsDisp = mSelect == 1 ? 0 : 1;
        up->mColor = missionSelectWithAlpha(up->mColor, mBlinkAlpha);
    }
    if (uSprMap* down = findItem(ZeText("036_casor_bottom0"))) {
        down->mIsDisp = mSelect == s8(mClearStageMax) ? 0 : 1;
        down->mColor = missionSelectWithAlpha(down->mColor, mBlinkAlpha);
    }
}

void uIdMissionSelect00::scrollMap(f32 fraction) {
    const u32 m = mSelect >= 1 && mSelect <= s8(kMissionNum) ? u32(mSelect) : 1;
    Rect& r = mMapUVRect;
    const f32 tx = 384.0f / r.fw + kScrollOrigin[m - 1].x;
    const f32 ty = 544.0f / r.fh + kScrollOrigin[m - 1].y;
    r.fx = std::clamp(missionSelectApproach(r.fx, tx, fraction), 0.0f, kMapW - r.fw);
    r.fy = std::clamp(missionSelectApproach(r.fy, ty, fraction), 0.0f, kMapH - r.fh);
}

void uIdMissionSelect00::placeMapPoints() {
    const Rect& r = mMapUVRect;
    for (u32 m = 1; m <= kMissionNum; ++m) {
        sprMap& first = mMapPoint[m];
        sprMap& second = mMapPoint[m + 12];
        if (!(clearWord(m, 0) & 1)) {
            first.mIsDisp = second.mIsDisp = 0;
            continue;
        }
        const s32 x = s32((kMapPoint[m - 1].x - r.fx) * 384.0f / r.fw + 832.0f);
        const s32 y = s32((kMapPoint[m - 1].y - r.fy) * 544.0f / r.fh + 112.0f);
        first.mPosHDTV = second.mPosHDTV = {x, y};
        first.mColor = s32(m) == mSelectOld ? kSelectedMark : first.mBaseColor;
        const bool inside = x >= 832 && x <= 1216 && y >= 112 && y <= 656;
        first.mIsDisp = second.mIsDisp = inside ? 1 : 0;
    }
}

// Each frame: the map cursor eases toward the point of the last settled mission, quicker and larger while the
// selection is still changing; that mission's picture beside it shrinks away meanwhile and grows back once
// the selection has stayed for 8 frames.
void uIdMissionSelect00::updateMapCursor() {
    const u32 old = mSelectOld >= 1 && mSelectOld <= s8(kMissionNum) ? u32(mSelectOld) : 0;
    const sprMap& point = mMapPoint[old];
    const bool settled = mSelect == mSelectOld;
    const f32 step = frameStep();
    const f32 fraction = (settled ? 0.6f : 0.75f) * step;
    const f32 grow = settled ? 1.0f : 1.6f;
    for (const char* name : kMapCursors) {
        uSprMap* cursor = findItem(ZeText(name));
        if (!cursor)
            continue;
        cursor->mPosHDTV.mX =
            s32(missionSelectApproach(f32(cursor->mPosHDTV.mX), f32(point.mPosHDTV.mX), fraction) + 0.5f);
        cursor->mPosHDTV.mY =
            s32(missionSelectApproach(f32(cursor->mPosHDTV.mY), f32(point.mPosHDTV.mY), fraction) + 0.5f);
        cursor->mScaleHDTV.mW = s32(missionSelectApproach(f32(cursor->mScaleHDTV.mW),
                                                          f32(cursor->mBaseScaleHDTV.mW) * grow, fraction) +
                                    0.5f);
        cursor->mScaleHDTV.mH = s32(missionSelectApproach(f32(cursor->mScaleHDTV.mH),
                                                          f32(cursor->mBaseScaleHDTV.mH) * grow, fraction) +
                                    0.5f);
        cursor->mIsDisp = old ? point.mIsDisp : 0;
    }
    if (uSprMap* illust = findItem(ZeText("044_stage_illust"))) {
        const f32 target = settled ? 1.0f : 0.0f;
        const f32 fraction2 = 0.4f * step;
        illust->mScaleHDTV.mW =
            s32(missionSelectApproach(f32(illust->mScaleHDTV.mW), f32(illust->mBaseScaleHDTV.mW) * target,
                                      fraction2) +
                0.5f);
        illust->mScaleHDTV.mH =
            s32(missionSelectApproach(f32(illust->mScaleHDTV.mH), f32(illust->mBaseScaleHDTV.mH) * target,
                                      fraction2) +
                0.5f);
        illust->mSprId = u16(mSelectOld + 46);
        if (old) {
            illust->mPosHDTV = {point.mPosHDTV.mX + s32(kIllustOffset[old - 1].x),
                                point.mPosHDTV.mY + s32(kIllustOffset[old - 1].y)};
        }
        illust->mIsDisp = old ? point.mIsDisp : 0;
    }
}

// Each draw: the background and the visible part of the world map, the grid, the map points, the rows' items
// in their order, then the texts, prompts, dialog and score.
bool uIdMissionSelect00::canDraw(cTrans* context) {
    if (!mpResource)
        return false;
    sPrim* prim = sPrim::spInstance;
    if (prim && context) {
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this)) {
            const cTrans::Rect& v = context->getBlock().mViewportRect;
            if (mpTexBG) {
                menu::drawBackdrop(*batch, v, *mpTexBG, menu::kWhite);
            }
            if (mpTexMap) {
                batch->setTextures(mpTexMap, nullptr, nullptr);
                const Rect& r = mMapUVRect;
                const sPrim::Batch::TexelRect texels = {u16(r.fx), u16(r.fy), u16(r.fw), u16(r.fh)};
                batch->addQuadRect(
                    {f32(v.x0) + mMapRect.fx, f32(v.y0) + mMapRect.fy, mMapRect.fw, mMapRect.fh},
                    menu::kWhite, 0, texels, 0, sPrim::sDefaultQuadHeader, 4094, 0);
            }
            batch->setTextures(nullptr, nullptr, nullptr);
        }
    }
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    const auto draw = [&](sprMap& item) { drawSprMap(context, this, mpSprAnm, &item, mode, nullptr, 0.0f); };
    for (uSprMap& tile : mDataBG)
        draw(tile);
    for (u32 k = 0; k < kMapPointNum / 2; ++k) {
        draw(mMapPoint[k]);
        draw(mMapPoint[k + kMapPointNum / 2]);
    }
    for (Row& row : mRow) {
        for (u32 i = 0; i <= 5; ++i)
            draw(row.mItem[i]);
        for (u32 d = 0; d < kDifficultyNum; ++d) {
            draw(row.mItem[ItemLabel + d]);
            draw(row.mItem[ItemChosen + d]);
            draw(row.mItem[ItemArrowLeft + d]);
        }
        for (u32 i = ItemMedal; i < kRowItemNum; ++i)
            draw(row.mItem[i]);
    }
    drawTexts(context);
    drawPrompts(context);
    drawDialog(context);
    drawScore(context);
    return true;
}

void uIdMissionSelect00::drawTexts(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    sMessage::TextStyle plain = menu::style(menu::kSilver, menu::kPlain);
    for (u32 r = 0; r < kRowNum; ++r) {
        const s32 mission = topMission() + s32(r);
        if (mission >= 1 && mission <= s32(mClearStageMax))
            m->drawMessageNo(context, s32(kMissionSelectMessageBase + 19) + mission,
                             {352.0f, 123.0f + 136.0f * r, 24.0f, 24.0f}, plain);
    }
    drawInfoLine(context, menu::language());
}

// Language 2 has its own layout; score attack shows the difficulty's name too, with the number placed for
// each language's label.
void uIdMissionSelect00::drawInfoLine(cTrans* context, u32 lang) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    sMessage::TextStyle plain = menu::style(menu::kSilver, menu::kPlain);
    sMessage::TextStyle centred = plain;
    centred.mFlags = menu::kCentred;
    const bool scoreAttack = cGameAreas::getGameMode() == cGameAreas::GameModeScoreAttack;
    const s32 difficultyName = s32(kMissionSelectMessageBase) + std::clamp<s32>(mDifficulty, 0, 3);
    if (lang == 2) {
        if (scoreAttack) {
            m->drawMessageNo(context, s32(kMissionSelectMessageBase) + 1385, {96.0f, 550.0f, 24.0f, 24.0f},
                             plain);
            m->drawNumber(context, mSelect, {211.0f, 578.0f, 24.0f, 24.0f}, 2, centred, false);
            m->drawMessageNo(context, difficultyName, {302.0f, 578.0f, 24.0f, 24.0f}, centred);
        } else {
            m->drawMessageNo(context, s32(kMissionSelectMessageBase) + 10, {96.0f, 560.0f, 24.0f, 24.0f},
                             plain);
            m->drawNumber(context, mSelect, {222.0f, 560.0f, 24.0f, 24.0f}, 2, centred, false);
            m->drawMessageNo(context, difficultyName, {333.0f, 560.0f, 24.0f, 24.0f}, centred);
        }
        return;
    }
    if (scoreAttack) {
        static constexpr f32 kNumberX[13] = {274, 274, 274, 271, 310, 250, 278, 288, 274, 274, 274, 304, 284};
        m->drawMessageNo(context, s32(kMissionSelectMessageBase) + 1385, {96.0f, 560.0f, 24.0f, 24.0f},
                         plain);
        m->drawMessageNo(context, difficultyName, {96.0f, 588.0f, 24.0f, 24.0f}, plain);
        m->drawNumber(context, mSelect, {kNumberX[lang < 13 ? lang : 1], 560.0f, 24.0f, 24.0f}, 2, centred,
                      false);
    } else {
        const Rect label = measure(s32(kMissionSelectMessageBase) + 10, 96.0f, 560.0f);
        m->drawMessageNo(context, s32(kMissionSelectMessageBase) + 10, {96.0f, 560.0f, 24.0f, 24.0f}, plain);
        m->drawNumber(context, mSelect, {96.0f + label.fw, 560.0f, 24.0f, 24.0f}, 2, plain, false);
    }
}

void uIdMissionSelect00::drawHighlight(cTrans* context, const Rect& rect) const {
    sPrim* prim = sPrim::spInstance;
    if (!prim || !context)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    const s32 tick = main ? s32(main->mSystemTimerVF) : 0;
    const s32 alpha = s32(std::sin(f32(tick % 90) * 22.0f * 6.28318531f / 4096.0f) * 119.0f + 40.0f);
    const u32 colour = u32(alpha) << 24 | 0x805200;
    if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
        batch->addQuad(scaleX(rect.fx - 6.0f), scaleY(rect.fy - 3.0f), scaleX(rect.fw + 12.0f),
                       scaleY(rect.fh + 6.0f), 1.0f, colour, sPrim::sDefaultQuadHeader, 5, 256);
}

void uIdMissionSelect00::drawPrompts(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    sMessage::TextStyle right = menu::style(menu::kSilver, menu::kRight);
    mBackRect = measure(1153, 752.0f, 614.0f);
    mBackRect.fx = 752.0f - mBackRect.fw;
    const f32 decideEnd = mBackRect.fx - 32.0f;
    mDecideRect = measure(67, decideEnd, 614.0f);
    mDecideRect.fx = decideEnd - mDecideRect.fw;
    const f32 infoEnd = mDecideRect.fx - 32.0f;
    if (mIsOnBack)
        drawHighlight(context, mBackRect);
    if (mIsOnDecide)
        drawHighlight(context, mDecideRect);
    m->drawMessageNo(context, 1153, {752.0f, 614.0f, 24.0f, 24.0f}, right);
    m->drawMessageNo(context, 67, {decideEnd, 614.0f, 24.0f, 24.0f}, right);
    m->drawMessageNo(context, s32(kMissionSelectMessageBase) + 11, {infoEnd, 614.0f, 24.0f, 24.0f}, right);
}

void uIdMissionSelect00::drawDialog(cTrans* context) {
    const u32 routine = getRoutine();
    if (routine != RoutineModeChoice && routine != RoutineEasyConfirm)
        return;
    if (sPrim* prim = sPrim::spInstance; prim && context) {
        const cTrans::Rect& v = context->getBlock().mViewportRect;
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
            batch->addQuad(f32(v.x0), f32(v.y0), f32(v.x1 - v.x0), f32(v.y1 - v.y0), 1.0f, 0xB0000000,
                           sPrim::sDefaultQuadHeader, 7, 256);
    }
    sMessage* m = sMessage::spInstance;
    if (!m)
        return;
    const bool choice = routine == RoutineModeChoice;
    sMessage::TextStyle style = menu::style(menu::kSilver, menu::kCentred);
    m->drawMessageNo(context, choice ? 2307 : 2306, {665.0f, 316.0f, 24.0f, 24.0f}, style);
    style.mFlags = menu::kPlain;
    m->drawMessageNo(context, choice ? 751 : 67, {455.0f, 416.0f, 24.0f, 24.0f}, style);
    style.mFlags = menu::kRight;
    m->drawMessageNo(context, choice ? 752 : 68, {800.0f, 416.0f, 24.0f, 24.0f}, style);
}

void uIdMissionSelect00::drawScore(cTrans* context) {
    if (cGameAreas::getGameMode() != cGameAreas::GameModeScoreAttack)
        return;
    if (uSprMap* back = findItem(ZeText("050_score_back"))) {
        back->mIsDisp = 1;
        back->mPrio = 6;
    }
    sMessage* m = sMessage::spInstance;
    const sInfoManager* info = sInfoManager::spInstance;
    if (!m || !info)
        return;
    sMessage::TextStyle style = menu::style(menu::kSilver, menu::kPlain);
    const f32 height = menu::language() == 12 ? 21.6f : 24.0f;
    m->drawMessageNo(context, 1759, {868.0f, 137.0f, 24.0f, height}, style);
    const u32 mission = u32(std::clamp<s32>(mSelect, 0, s32(kMissionNum)));
    const u32 difficulty = u32(std::clamp<s32>(mDifficulty, 0, 3));
    const u32 block = cInfoGame::kScoreAttackOffset +
                      cInfoGame::kScoreAttackSize * (mission * cInfoGame::kDifficultyNum + difficulty);
    style.mFlags = menu::kRight;
    m->drawNumber(context, info->mGame.readSave<s32>(block + 20), {990.0f, 170.0f, 24.0f, 24.0f}, -1, style,
                  false);
}
