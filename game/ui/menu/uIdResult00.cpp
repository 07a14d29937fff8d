/*
 * Plays the end-of-mission results as a timed sequence: a banner, the header, tallies that count
 * up, the bonus word's letters and a prompt. `onFirstFrame` prepares the items and `update` then
 * runs one phase routine a frame, each routine moving the phase on when it is done. `mTimer` and
 * `mNumTemp` are shared by these routines, so whoever starts a wait or a tally sets them first.
 * Repeated sprites are copies taken from the layout by `bindCopies`, spread out on the first frame
 * and drawn by `canDraw`. The outcome is left in `mStatus`. After a death, a second small layout
 * unit shows the failed banner and is polled through its own `mStatus`.
 */
#include "uIdResult00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "MenuScreen.h"
#include "ZeProperty.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cTrans.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sPrim.h"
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

ZE_CLASS_DEFINE(uIdResultFailed00, uSprLayout, Unit)
ZE_CLASS_DEFINE(uIdResult00, uSprLayout, Unit)

namespace {

constexpr u32 kResultScreenLine = 26;
constexpr u32 kHudHideFlag = sVelderMain::StatusNoCockpit;
constexpr s32 kResultMessageBase = 420;
constexpr s32 kScoreAttackShift = 48;

// Mission 0's word is the project's own.
constexpr const char* kResultBonusWords[12] = {"ECLIPSE", "EARTH",   "STORM",    "MIRAGE",
                                               "METEOR",  "AURORA",  "THUNDER",  "TORNADO",
                                               "VOLCANO", "RAINBOW", "BLIZZARD", "STARDUST"};
/// Message offsets (base 420) of the score-attack labels.
constexpr s32 kLabelMessage[uIdResult00::kLabelNum] = {1340, 1341, 1344, 1345, 1346,
                                                       1347, 1348, 1349, 1527, 1526};

/// Time in frames at 29.97 a second, as whole seconds up to 59,999.
s32 toSeconds(f32 frames) { return frames > 0.0f ? s32(std::min(frames * 0.03336681f, 59999.0f)) : 0; }

// Takes 64 bits so that a caller's arithmetic and large counters are limited before the narrowing
// cast. A best chain of 0 gives -1 for the combo row and comes out as 0.
s32 clampCount(s64 value, s32 max) { return s32(std::clamp<s64>(value, 0, max)); }

}  // namespace

// The one list of the sprite copies, used to clear them, hide them and release their strings. A
// row of copies left out of it would miss all three.
template <class F>
void uIdResult00::forEachCopy(F apply) {
    // Rows are held by pointer, so `apply` changes the members themselves. Single items go in as a
    // row of one.
    const struct {
        uSprMap* mpRow;
        u32 mCount;
    } rows[] = {{mDataBG, kBgNum},          {mDataEnergyNum, kEnergyNum}, {mDataTime, kTimeNum},
                {mDataKillGhNum, kKillNum}, {mDataKillHmNum, kKillNum},   {mDataKillRgNum, kKillNum},
                {mDataBonusTgt, kBonusNum}, {&mDataBonusNon, 1},          {&mDataScoreAttackBg, 1},
                {mDataScore, kScoreNum},    {mDataMaxCombo, kComboNum}};
    for (const auto& row : rows) {
        for (u32 i = 0; i < row.mCount; ++i)
            apply(row.mpRow[i]);
    }
}

uIdResultFailed00::uIdResultFailed00() { setup(); }

void uIdResultFailed00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
}

bool uIdResultFailed00::setup() { return setupLayout(kLayoutNumber); }

void uIdResultFailed00::playSound(s32 number) { menu::playSound(number); }

void uIdResultFailed00::onFirstFrame() {
    setItemsDisp(false);
    if (uSprMap* line = findItem(ZeText("003_redline"))) {
        // Starts one screen width left of its layout place; `update` brings it in.
        line->mPosHDTV.mX -= 1280;
        line->mIsDisp = 1;
    }
    playSound(30);
}

// Each frame: the red line slides in from the left 32 pixels a frame and the failed title shows for a
// second, then everything hides and `mStatus` turns 1.
void uIdResultFailed00::update() {
    uSprLayout::update();
    // Without a layout `mStatus` stays 0, so `runFailed` checks the resource as well and does not
    // wait for this banner.
    if (!mpResource)
        return;
    uSprMap* line = findItem(ZeText("003_redline"));
    const u32 phase = getRnoByte(1);
    if (phase == 0) {
        // The slide is a fixed distance per update, while the wait below counts in frame steps. If
        // the layout places the line at x 0, it goes from -1280 to 0 in 40 updates, and the 41st
        // passes 0 and snaps it back.
        if (line)
            line->mPosHDTV.mX += 32;
        // A missing line counts as arrived, so the titles still show and the banner still ends.
        if (!line || line->mPosHDTV.mX > 0) {
            if (line)
                line->mPosHDTV.mX = 0;
            showNamed("004_title00", true);
            showNamed("005_title01", true);
            mTimer = 30.0f;
            setRnoByte(1, 1);
        }
    } else if (phase == 1) {
        mTimer -= frameStep();
        if (mTimer <= 0.0f) {
            for (const char* name : {"003_redline", "004_title00", "005_title01"})
                showNamed(name, false);
            // Phase 2 matches neither branch, so the unit idles from here until its owner kills
            // it.
            setRnoByte(1, 2);
            mStatus = 1;
            mTimer = 0.0f;
        }
    }
}

// The order matters: `mIsScoreAttack` must be known before `bindCopies`, which shifts the tallies
// by it, and `setup` must come first because the copies are taken from layout items. Types 1 and 2
// bind nothing, but their copies are cleared too, as the destructor releases the strings of all
// copies whatever the type.
uIdResult00::uIdResult00(u32 type) : mType(u8(type)) {
    const cGameAreas* areas = cGameAreas::getInstance();
    mIsScoreAttack = areas && areas->mGameMode == cGameAreas::GameModeScoreAttack;
    forEachCopy([](uSprMap& copy) { copy.clear(); });
    setup();
    if (mType == 0)
        bindCopies();
}

uIdResult00::~uIdResult00() {
    // The banner is a unit of its own, so it is killed here rather than deleted.
    if (mpIdResultFailed00)
        mpIdResultFailed00->kill();
    mpIdResultFailed00 = nullptr;
    forEachCopy([](uSprMap& copy) { copy.mSprStr.release(); });
}

void uIdResult00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mType", P::TypeU8, 0, this, &mType));
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mNumTemp", P::TypeS32, 0, this, &mNumTemp));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
    list.add(P("mIsScoreAttack", P::TypeBool, 0, this, &mIsScoreAttack));
    // Arrays are registered by first element and count, so these counts have to stay equal to the
    // sizes of the members.
    list.add(P("mDataBG", P::TypeClass, P::FlagArray, this, mDataBG, kBgNum));
    list.add(P("mDataEnergyNum", P::TypeClass, P::FlagArray, this, mDataEnergyNum, kEnergyNum));
    list.add(P("mDataTime", P::TypeClass, P::FlagArray, this, mDataTime, kTimeNum));
    list.add(P("mDataKillGhNum", P::TypeClass, P::FlagArray, this, mDataKillGhNum, kKillNum));
    list.add(P("mDataKillHmNum", P::TypeClass, P::FlagArray, this, mDataKillHmNum, kKillNum));
    list.add(P("mDataKillRgNum", P::TypeClass, P::FlagArray, this, mDataKillRgNum, kKillNum));
    list.add(P("mDataBonusTgt", P::TypeClass, P::FlagArray, this, mDataBonusTgt, kBonusNum));
    list.add(P("mDataBonusNon", P::TypeClass, 0, this, &mDataBonusNon));
    list.add(P("mDataScoreAttackBg", P::TypeClass, 0, this, &mDataScoreAttackBg));
    list.add(P("mDataScore", P::TypeClass, P::FlagArray, this, mDataScore, kScoreNum));
    list.add(P("mDataMaxCombo", P::TypeClass, P::FlagArray, this, mDataMaxCombo, kComboNum));
    list.add(P("mpFade", P::TypeClassRef, 0, this, &mpFade));
    list.add(P("mpIdResultFailed00", P::TypeClassRef, 0, this, &mpIdResultFailed00));
}

bool uIdResult00::setup() { return setupLayout(kLayoutNumber); }

// The copies the screen draws itself, from their layout items; in score attack the tallies sit lower, and
// the score-attack panel gets its own place and height.
void uIdResult00::bindCopies() {
    // Only the current position is shifted, not the base position. Code that later places
    // something from its base must add the shift again, as the colon in `updateCount` does with
    // its own 44.
    const s32 t = mIsScoreAttack ? kScoreAttackShift : 0;
    const auto bind = [this](uSprMap* row, u32 count, const char* name, s32 shift) {
        const uSprMap* source = item(name);
        // A name the layout lacks leaves the row in its cleared state.
        if (!source)
            return;
        // Every copy in a row starts at the same spot; `onFirstFrame` spreads them out.
        for (u32 i = 0; i < count; ++i) {
            row[i].copyFrom(*source);
            row[i].mPosHDTV.mY += shift;
        }
    };
    bind(mDataBG, kBgNum, "000_koushi", 0);
    bind(mDataEnergyNum, kEnergyNum, "018_num_energy", t);
    bind(mDataTime, kTimeNum, "019_num_time", t);
    bind(mDataKillGhNum, kKillNum, "022_num_kill_gh", t);
    bind(mDataKillHmNum, kKillNum, "023_num_kill_hm", t);
    bind(mDataKillRgNum, kKillNum, "024_num_kill_rg", t);
    bind(mDataBonusTgt, kBonusNum, "025_bonusicon", t);
    bind(&mDataBonusNon, 1, "025_bonusicon", t);
    bind(&mDataScoreAttackBg, 1, "026_back", 0);
    if (item("026_back")) {
        mDataScoreAttackBg.mPosHDTV.mY = 135;
        mDataScoreAttackBg.mScaleHDTV.mH = 920;
    }
    bind(mDataScore, kScoreNum, "027_num_score", 0);
    bind(mDataMaxCombo, kComboNum, "028_num_max_combo", 0);
}

// Drops the pointers to units that are gone, so later phases and the destructor don't reach them.
// `runFailed` takes a null banner as one already shown.
void uIdResult00::move3() {
    online::forgetGone(mpFade);
    online::forgetGone(mpIdResultFailed00);
}

void uIdResult00::kill() {
    uSprLayout::kill();
    // A fixed unit outlives the call above, so it keeps its fade as well.
    if (!isFix())
        killFade();
}

void uIdResult00::killFade() { menu::killFade(mpFade); }

void uIdResult00::playSound(s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByNameAlways(menu::kSystemSound, number, nullptr, nullptr, 0);
}

// The index is unsigned, so a single comparison covers everything outside the table.
const char* uIdResult00::bonusWord(u32 mission) {
    return mission < 12 ? kResultBonusWords[mission] : nullptr;
}

// The length of the mission's word sets how many letter slots are used: 5 for EARTH, 8 for
// BLIZZARD. With no word it is 0, and `revealBonus` then passes through to the prompt with no
// letters.
u32 uIdResult00::bonusCount() const {
    const char* word = mMissionNo >= 0 ? bonusWord(u32(mMissionNo)) : nullptr;
    return word ? u32(std::strlen(word)) : 0;
}

// Asked again each frame by the prompt and by the label drawing, so the ranking choice comes and
// goes with the link and the sign-in state while the prompt is up. Difficulty 0 has no ranking.
bool uIdResult00::isRankingOpen() const {
    const u32 sign = online::signInState();
    return mIsScoreAttack && mDifficulty != 0 && vdNet::isLinkUp() && (sign == 2 || sign == 3);
}

void uIdResult00::setPhase(u32 phase, u32 step) { setRnoPhase(phase, step); }

// Counts `mTimer` down by the frame step and is true once it reaches zero. The caller sets
// `mTimer` when it enters the waiting step: 15 with a step of 1 is true on the 15th call.
bool uIdResult00::waitDone() {
    mTimer -= frameStep();
    return mTimer <= 0.0f;
}

// Once at the first frame: type 1 finishes at once and type 2 shows nothing; the full result places the blue
// bar a screen to the left (it slides in), lays out the grid and the digit rows 22 pixels a digit from the
// right, and hides the cockpit.
void uIdResult00::onFirstFrame() {
    setItemsDisp(false);
    // Type 1 still passes through `finish`, so `mStatus` turns 1 on a later update. Type 2 goes
    // straight to the end phase and leaves `mStatus` untouched.
    if (mType == 1) {
        setPhase(PhaseFinish);
        return;
    }
    if (mType == 2) {
        setPhase(PhaseDone);
        return;
    }
    mMissionNo = s32(cMissionStage::getChapterNo());
    const sInfoManager* info = sInfoManager::spInstance;
    // With no game info the difficulty falls back to 0, which also keeps the ranking closed.
    mDifficulty = info ? info->mGame.mSingleWork.mDifficulty : 0;
    if (uSprMap* bar = item("003_mc_bluebar")) {
        bar->mPosHDTV.mX -= 1280;
        bar->mIsDisp = 1;
    }
    // Ten columns by six rows of 128-pixel tiles cover 1280 by 768. Tile 25 is row 2, column 5,
    // and lands at (640, 256).
    for (u32 r = 0; r < 6; ++r) {
        for (u32 c = 0; c < 10; ++c) {
            uSprMap& tile = mDataBG[r * 10 + c];
            tile.mPosHDTV = {s32(128 * c), s32(128 * r)};
            tile.mIsDisp = 1;
        }
    }
    // Index 0 is the ones digit and stays at the layout's place; higher digits go further left.
    // The offset is taken from the current position, so a second run would spread the row twice as
    // far. Digits stay hidden until their tally starts.
    const auto align = [](uSprMap* row, u32 count) {
        for (u32 i = 0; i < count; ++i) {
            row[i].mPosHDTV.mX -= s32(22 * i);
            row[i].mIsDisp = 0;
        }
    };
    align(mDataEnergyNum, kEnergyNum);
    align(mDataTime, kTimeNum);
    // The minutes leave room for the colon.
    for (u32 i = 2; i < kTimeNum; ++i)
        mDataTime[i].mPosHDTV.mX -= 22;
    align(mDataKillGhNum, kKillNum);
    align(mDataKillHmNum, kKillNum);
    align(mDataKillRgNum, kKillNum);
    align(mDataScore, kScoreNum);
    align(mDataMaxCombo, kComboNum);
    // Slot 0 is the rightmost letter, as with the digits, but the pitch is 40 pixels. Each slot
    // gets its own priority.
    for (u32 i = 0; i < kBonusNum; ++i) {
        mDataBonusTgt[i].mPosHDTV.mX -= s32(40 * i);
        mDataBonusTgt[i].mPrio += i;
        mDataBonusTgt[i].mIsDisp = 0;
    }
    // This spare empty mark lies at the place of the letter that is zooming in, so it is hidden
    // until `revealBonus` moves it there.
    mDataBonusNon.mPrio += 8;
    mDataBonusNon.mSprId = kNoLetterSprite;
    mDataBonusNon.mIsDisp = 0;
    mDataScoreAttackBg.mIsDisp = 0;
    menu::show(item("001_bar0"), true);
    menu::show(item("002_bar1"), true);
    // Keeps the lowest byte and clears those above it, which hold the phase and step, so the
    // sequence starts from zero.
    setRno(getRno() & 0xFFu);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setStatusFlag(kHudHideFlag);
}

// Each frame: the phase's routine; a trial battle that ended by death shows the failed banner first.
void uIdResult00::update() {
    if (!menu::beginUpdate(*this))
        return;
    // Read once, so a phase set by a routine below first runs on the next update.
    const u32 phase = getPhase();
    switch (phase) {
    case PhaseBanner: {
        const sInfoManager* info = sInfoManager::spInstance;
        if (info && info->mGame.mTrialWork.mIsEndByDeath)
            runFailed();
        else
            updateBanner();
        break;
    }
    case PhaseHeader:
        updateHeader();
        break;
    // The seven tallies share one routine and must stay consecutive and in this order:
    // `updateCount` takes its table row from the phase's distance to `PhaseScore` and moves on by
    // adding 1. Without score attack the run starts at `PhaseEnergy`.
    case PhaseScore:
    case PhaseCombo:
    case PhaseEnergy:
    case PhaseTime:
    case PhaseKillGh:
    case PhaseKillHm:
    case PhaseKillRg:
        updateCount(phase);
        break;
    case PhaseBonus:
        revealBonus();
        break;
    case PhasePrompt:
        waitNext();
        break;
    case PhaseFinish:
    case PhaseFinishRanking:
        finish(phase);
        break;
    default:
        break;
    }
}

// The blue bar slides in from the left 64 pixels a frame and the complete titles show for 45 frames.
void uIdResult00::updateBanner() {
    static constexpr const char* kTitles[4] = {"004_mc_mission0", "005_mc_complete0", "006_mc_mission1",
                                               "007_mc_complete1"};
    uSprMap* bar = item("003_mc_bluebar");
    if (getStep() == 0) {
        if (bar)
            bar->mPosHDTV.mX += 64;
        // As in the failed banner, a missing bar counts as arrived and an overshoot is pulled back
        // to 0.
        if (!bar || bar->mPosHDTV.mX > 0) {
            if (bar)
                bar->mPosHDTV.mX = 0;
            for (const char* name : kTitles)
                menu::show(item(name), true);
            setStep(1);
            mTimer = 45.0f;
        }
        return;
    }
    if (!waitDone())
        return;
    menu::show(bar, false);
    for (const char* name : kTitles)
        menu::show(item(name), false);
    setPhase(PhaseHeader);
}

// Stands in for `updateBanner` after a death: the first step creates the failed banner as a
// separate unit, and later updates wait for its `mStatus` before the header starts.
void uIdResult00::runFailed() {
    if (getStep() == 0) {
        mpIdResultFailed00 = new uIdResultFailed00;
        if (mpIdResultFailed00 && sUnit::spInstance &&
            !sUnit::spInstance->addUnit(kResultScreenLine, mpIdResultFailed00)) {
            // When the unit line refuses the banner it still belongs to this screen, so it is
            // deleted here. The null pointer then lets the next update go on to the header.
            delete mpIdResultFailed00;
            mpIdResultFailed00 = nullptr;
        }
        setStep(1);
        return;
    }
    // A banner that is gone, never made or without its layout counts as shown.
    if (mpIdResultFailed00 && mpIdResultFailed00->getResource() && mpIdResultFailed00->mStatus != 1)
        return;
    if (mpIdResultFailed00)
        mpIdResultFailed00->kill();
    mpIdResultFailed00 = nullptr;
    setPhase(PhaseHeader);
}

// The result title and the mission number, the number moved by language (and both further up and left in
// score attack); after 15 frames the first tally starts, the score in score attack, else the energy.
void uIdResult00::updateHeader() {
    if (getStep() == 0) {
        const s32 dx = mIsScoreAttack ? -120 : 0, dy = mIsScoreAttack ? -40 : 0;
        // Places are worked out from the base position rather than the current one, so the offsets
        // can't add up.
        for (const char* name : {"008_result0", "009_result1"}) {
            if (uSprMap* title = item(name)) {
                title->mPosHDTV = {title->mBasePosHDTV.mX + dx, title->mBasePosHDTV.mY + dy};
                title->mIsDisp = 1;
            }
        }
        if (uSprMap* number = item("010_mission_no")) {
            // The offset is subtracted, so negative entries move the number to the right. Language
            // 3 puts it 264 pixels right of its base, or 144 in score attack, where `dx` is -120;
            // language 7 moves it 32 to the left. Languages past the table get no offset.
            static constexpr s32 kOffset[13] = {0, 0, 0, -264, -314, -224, -214, 32, 0, 0, 0, -70, -145};
            const u32 language = sMessage::spInstance ? sMessage::spInstance->getLanguage() : 1;
            const s32 offset = language < 13 ? kOffset[language] : 0;
            // The number is a whole sprite picked by mission, so mission 3 shows sprite 99.
            number->mSprId = u16(96 + mMissionNo);
            number->mPosHDTV = {number->mBasePosHDTV.mX - offset + dx, number->mBasePosHDTV.mY + dy};
            number->mIsDisp = 1;
        }
        setStep(1);
        mTimer = 15.0f;
        return;
    }
    if (!waitDone())
        return;
    // The tallies count up from `mNumTemp`, so it has to be zero before the first one starts.
    mNumTemp = 0;
    setPhase(mIsScoreAttack ? PhaseScore : PhaseEnergy);
}

// The combo row counts hits after the first, as the cockpit's combo does.
s32 uIdResult00::countTarget(u32 phase) {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return 0;
    const cInfoGame& game = info->mGame;
    const cInfoGame::SingleWork& work = game.mSingleWork;
    switch (phase) {
    case PhaseScore: {
        const s32 score = s32(game.mChain.mTotal);
        // A total that turns negative in the cast shows as the cap, not as zero.
        return score < 0 || score >= cInfoGame::kCountCap ? cInfoGame::kCountCap : score;
    }
    case PhaseCombo:
        return clampCount(s64(game.mChain.mBest) - 1, 999);
    case PhaseEnergy:
        // The range is checked as a float before the cast, because converting a float that doesn't
        // fit in an `s32` is undefined. The fraction is dropped: 1234.7 shows 1234.
        return work.mEnergy >= 999999.0f ? 999999 : work.mEnergy > 0.0f ? s32(work.mEnergy) : 0;
    case PhaseTime:
        // A timer of 5400 frames is 180.18 seconds, so the row counts to 180 and reads 3:00.
        return toSeconds(work.mMissionTimer);
    case PhaseKillGh:
        return clampCount(work.mKillEmGh, 9999);
    case PhaseKillHm:
        return clampCount(work.mKillEmHm, 9999);
    case PhaseKillRg:
        return clampCount(work.mKillEmRg, 9999);
    default:
        return 0;
    }
}

// Fills a row from the ones digit up and hides leading zeros. For 305 in four digits, the
// quotients are 305, 30, 3 and 0: the row shows 5, 0 and 3, and the fourth digit is hidden. Digits
// beyond `count` are not shown.
void uIdResult00::setDigits(uSprMap* row, u32 count, s32 value) {
    s64 power = 1;
    for (u32 i = 0; i < count; ++i, power *= 10) {
        const s64 d = s64(value) / power;
        // Tests the whole quotient, not the digit, so that zeros inside a number stay visible.
        if (d != 0) {
            row[i].mIsDisp = 1;
            row[i].mSprId = u16(kDigitSprite + d % 10);
        } else if (i == 0) {
            // The ones digit stays on for a value of 0, so an empty tally reads 0 rather than
            // nothing.
            row[i].mIsDisp = 1;
            row[i].mSprId = kDigitSprite;
        } else {
            row[i].mIsDisp = 0;
        }
    }
}

// Indices 0 and 1 are the seconds, 2 to 4 the minutes. 754 seconds gives 4, 3, 2, 1 and a hidden
// 0, read as 12:34.
void uIdResult00::setTimeDigits(uSprMap (&row)[kTimeNum], s32 seconds) {
    // The upper limit is 999:59, which keeps the hundreds of minutes to one digit.
    const s32 s = std::clamp(seconds, 0, 59999);
    row[0].mSprId = u16(kDigitSprite + (s % 60) % 10);
    row[1].mSprId = u16(kDigitSprite + (s % 60) / 10 % 10);
    row[2].mSprId = u16(kDigitSprite + (s / 60) % 10);
    row[3].mSprId = u16(kDigitSprite + (s / 600) % 10);
    row[4].mSprId = u16(kDigitSprite + s / 6000);
    for (u32 i = 0; i < 3; ++i)
        row[i].mIsDisp = 1;
    // Set before the tens of minutes, which depend on it: at 6000 seconds the tens digit is 0 but
    // must show, as the time reads 100:00.
    row[4].mIsDisp = s / 6000 != 0 ? 1 : 0;
    row[3].mIsDisp = (s / 600) % 10 != 0 || row[4].mIsDisp ? 1 : 0;
}

// A tally counts up by its row's step each frame, with a tick each frame; A or a click shows the total at
// once. After 15 frames the next row starts. Score attack shows text labels in place of the row sprites.
void uIdResult00::updateCount(u32 phase) {
    // Step 1 is the pause after a finished tally. The count is cleared here for the next row.
    if (getStep() == 1) {
        if (!waitDone())
            return;
        mNumTemp = 0;
        setPhase(phase + 1);
        return;
    }
    // Score and combo have no sprite of their own, as these rows run in score attack, where labels
    // are used.
    static constexpr const char* kSprites[7] = {nullptr,        nullptr,        "011_energy",  "012_time",
                                                "013_kills_gh", "014_kills_hm", "015_kills_rg"};
    static constexpr s32 kSteps[7] = {83, 3, 23, 13, 3, 3, 3};
    const u32 row = phase - PhaseScore;
    if (kSprites[row])
        menu::show(item(kSprites[row]), !mIsScoreAttack);
    // Labels 0 to 6 follow the order of the tally phases, so the row number serves for both.
    if (mIsScoreAttack)
        mIsDispLabel[row] = true;
    // The panel is switched on in either mode, but `canDraw` draws it in score attack alone.
    if (phase == PhaseScore || phase == PhaseEnergy)
        mDataScoreAttackBg.mIsDisp = 1;
    if (phase == PhaseTime) {
        if (uSprMap* colon = item("020_minit")) {
            colon->mPosHDTV.mY = colon->mBasePosHDTV.mY + (mIsScoreAttack ? 44 : 0);
            colon->mIsDisp = 1;
        }
        menu::show(item("021_second"), true);
    }
    const s32 target = countTarget(phase);
    bool done = false;
    // Ends the current row only; its 15-frame pause still follows, and the next row counts from
    // zero.
    if ((menu::padTrigger() & menu::kPadA) || menu::action(0)) {
        mNumTemp = target;
        done = true;
    } else {
        mNumTemp += kSteps[row];
        // Landing exactly on the total doesn't end the row; the next update does. With a step of
        // 3, a total of 9 goes 3, 6, 9 and is done on the fourth update, when 12 is cut back to 9.
        if (mNumTemp > target || mNumTemp < 0) {
            mNumTemp = target;
            done = true;
        }
    }
    switch (phase) {
    case PhaseScore:
        setDigits(mDataScore, kScoreNum, mNumTemp);
        break;
    case PhaseCombo:
        setDigits(mDataMaxCombo, kComboNum, mNumTemp);
        break;
    case PhaseEnergy:
        setDigits(mDataEnergyNum, kEnergyNum, mNumTemp);
        break;
    case PhaseTime:
        setTimeDigits(mDataTime, mNumTemp);
        break;
    case PhaseKillGh:
        setDigits(mDataKillGhNum, kKillNum, mNumTemp);
        break;
    case PhaseKillHm:
        setDigits(mDataKillHmNum, kKillNum, mNumTemp);
        break;
    default:
        setDigits(mDataKillRgNum, kKillNum, mNumTemp);
        break;
    }
    playSound(8);
    if (done) {
        setStep(1);
        mTimer = 15.0f;
    }
}

// State -1 hides the slot, 0 shows the empty mark, 1 the letter dark (won before), 2 the letter won now,
// fading and turning while `scale` is above 1.
void uIdResult00::setBonusIcon(u32 slot, s32 state, f32 scale) {
    if (slot >= kBonusNum)
        return;
    uSprMap& icon = mDataBonusTgt[slot];
    const u32 n = bonusCount();
    if (state < 0 || slot >= n) {
        icon.mIsDisp = 0;
        return;
    }
    icon.mIsDisp = 1;
    if (state == 0) {
        icon.mSprId = kNoLetterSprite;
        icon.mColor = icon.mBaseColor;
        return;
    }
    // Slots count from the right and the word from the left. For EARTH, slot 0 takes index 4, the
    // H, and slot 4 takes index 0, the E. The sprite is then found by distance from 'A', so the
    // words must be in capitals.
    const char letter = bonusWord(u32(mMissionNo))[n - slot - 1];
    icon.mSprId = u16(kLetterSprite + (letter - 'A'));
    if (state == 1) {
        icon.mColor = modulateColor(icon.mBaseColor, 0xFF707070);
        return;
    }
    // At scale 3 the fade is 176, so an opaque letter starts at alpha 79 and is solid at scale 1.
    // Both limits keep the alpha within its byte before it is shifted into the colour.
    const s32 fade = s32(std::min((scale - 1.0f) * 88.0f, 255.0f));
    const s32 alpha = std::max(s32(icon.mBaseColor >> 24) - fade, 0);
    icon.mColor = (icon.mBaseColor & 0x00FFFFFF) | u32(alpha) << 24;
    // Worked out from the base size each time, so a call with scale 1 brings the letter back to
    // normal.
    icon.mScaleHDTV = {s32(f32(icon.mBaseScaleHDTV.mW) * scale), s32(f32(icon.mBaseScaleHDTV.mH) * scale)};
    // The mask wraps the angle at 4096 steps. At scale 3 the letter is 1024 steps behind its rest
    // angle and turns into place as the scale falls.
    icon.mRotNow = u16(s32(icon.mRot) - s32((scale - 1.0f) * 512.0f)) & 0xFFF;
}

// The bonus letters, one every 5 frames from the right: a letter won in this run zooms in over the empty mark
// with its own sound, one won before shows grey, one never won stays the empty mark. 15 frames after the
// last, the prompt.
void uIdResult00::revealBonus() {
    const u32 n = bonusCount();
    const u32 step = getStep();
    if (step == 0) {
        menu::show(item("016_bonus"), !mIsScoreAttack);
        if (mIsScoreAttack)
            mIsDispLabel[7] = true;
        // Starts one short of the first used slot, so the first 5 frames show empty marks alone.
        // With eight slots and a five-letter word it starts at 3; at 4, the leftmost letter
        // appears.
        mNumTemp = s32(kBonusNum - n);
        mTimer = 5.0f;
        setStep(1);
    } else if (step == 2) {
        if (waitDone())
            setPhase(PhasePrompt);
        return;
    }
    const sInfoManager* info = sInfoManager::spInstance;
    // Bit 0 stands for no letter; the word's first letter is bit 1. For EARTH, slot 4 tests bit 5
    // - 4 = 1 and slot 0 tests bit 5. This run's flags are looked at before the stored ones, so a
    // letter in both counts as won now.
    const u16 run = info ? u16(info->mGame.mSingleWork.mClearFlag) : 0;
    const u16 stored = info && mMissionNo >= 0 ? info->mGame.getClearFlag(u32(mMissionNo), mDifficulty) : 0;
    s32 newest = -1;
    for (u32 i = 0; i < kBonusNum; ++i) {
        // `i` runs from the left and `e` is the matching slot counted from the right, so letters
        // open in reading order.
        const u32 e = kBonusNum - 1 - i;
        if (e >= n) {
            setBonusIcon(e, -1, 1.0f);
            continue;
        }
        if (s32(i) >= mNumTemp) {
            setBonusIcon(e, 0, 1.0f);
            continue;
        }
        const u16 bit = u16(1u << (n - e));
        const s32 g = run & bit ? 2 : stored & bit ? 1 : 0;
        if (s32(i) == mNumTemp - 1) {
            newest = g;
            if (g == 2) {
                // The timer drives the zoom: scale 3 with 5 frames left, falling towards 1 as it
                // runs out.
                setBonusIcon(e, g, mTimer * 0.4f + 1.0f);
                mDataBonusNon.mPosHDTV.mX = mDataBonusNon.mBasePosHDTV.mX - s32(40 * e);
                mDataBonusNon.mIsDisp = 1;
                continue;
            }
        }
        setBonusIcon(e, g, 1.0f);
    }
    // Reached one round after the last letter opens, when the loop above has just set every letter
    // to its final state.
    if (mNumTemp > s32(kBonusNum)) {
        setStep(2);
        mDataBonusNon.mIsDisp = 0;
        mTimer = 15.0f;
        return;
    }
    if (!waitDone())
        return;
    mDataBonusNon.mIsDisp = 0;
    ++mNumTemp;
    mTimer = 5.0f;
    // The sound belongs to the letter that has just finished its 5 frames, so it comes at the end
    // of the zoom. The first round has opened no letter and stays silent.
    if (mNumTemp > s32(9 - n))
        playSound(newest == 2 ? 19 : 8);
}

// The prompt: A, enter or a click goes on; in score attack, where the ranking is open, X or its choice goes
// to the ranking. The mouse over a choice lights it, with a sound as it arrives.
void uIdResult00::waitNext() {
    if (getStep() == 0) {
        playSound(28);
        if (mIsScoreAttack)
            mIsDispLabel[8] = mIsDispLabel[9] = true;
        setStep(1);
    }
    if (!mIsScoreAttack) {
        if (uSprMap* next = item("017_nextmission")) {
            next->mIsDisp = 1;
            menu::blinkItem(*next, mBlinkVal, frameStep());
        }
    }
    const u32 trigger = menu::padTrigger();
    const bool mouseActive = pad() && pad()->isMouseActive();
    const bool wasHover = mIsHover;
    // An active mouse must find its choice again each frame, and a button or key press drops the
    // light. With neither, `mIsHover` keeps its value while the two choice flags below are still
    // rebuilt.
    if (mouseActive || (trigger & (menu::kPadA | menu::kPadB)) || menu::keyTriggered(menu::kKeyEnter) ||
        menu::keyTriggered(menu::kKeyBackspace))
        mIsHover = false;
    mIsHoverChoice[0] = mIsHoverChoice[1] = false;
    const bool ranking = isRankingOpen();
    if (mIsScoreAttack && mouseActive) {
        // Go on, then ranking. These must match where `drawLabels` ends up: label 8 at (240, 620),
        // since 160 + 7 × 48 + 40 + 48 + 36 = 620, and label 9 at 830, 590 further right.
        static constexpr f32 kChoice[2][2] = {{830.0f, 620.0f}, {240.0f, 620.0f}};
        for (u32 c = 0; c < 2; ++c) {
            if (c == 1 && !ranking)
                continue;
            sMessage::Box box;
            // Choice 0 measures label 9 and choice 1 label 8, so the area follows the width of the
            // text in the current language.
            if (sMessage* m = sMessage::spInstance)
                m->getMessageLengthOffset(kResultMessageBase, kLabelMessage[9 - c], box,
                                          {kChoice[c][0], kChoice[c][1], 24.0f, 24.0f}, menu::kPlain);
            // A margin of 4 pixels at the sides and 2 above and below: a 100 by 24 text at (830,
            // 620) gives 826, 618, 108, 28. The hit area is also what `drawHover` lights.
            const f32 rect[4] = {kChoice[c][0] - 4.0f, kChoice[c][1] - 2.0f, box.w + 8.0f, box.h + 4.0f};
            if (pad()->isMouseInRect(rect[0], rect[1], rect[2], rect[3])) {
                mIsHover = true;
                mIsHoverChoice[c] = true;
                std::copy(std::begin(rect), std::end(rect), mHoverRect);
            }
        }
        if (mIsHover && !wasHover)
            playSound(0);
    }
    const bool click = menu::action(14);
    const bool anyHover = mIsHoverChoice[0] || mIsHoverChoice[1];
    // A goes on wherever the mouse is. A click or Enter does so while no choice is under the
    // mouse; over a choice, a click acts on that choice and Enter does nothing here.
    if ((trigger & menu::kPadA) || (!anyHover && (click || menu::keyTriggered(menu::kKeyEnter))) ||
        (mIsHoverChoice[0] && click)) {
        playSound(9);
        setPhase(PhaseFinish);
        // Leaves before the ranking test, so one press can't start both.
        return;
    }
    if (ranking &&
        ((trigger & menu::kPadX) || (mIsHoverChoice[1] && click) || menu::keyTriggered(menu::kKeyX))) {
        playSound(9);
        setPhase(PhaseFinishRanking);
    }
}

// Hides everything and reports the choice: `mStatus` 2 for the ranking, 1 otherwise. The end phase
// has no routine in `update`, so this runs once.
void uIdResult00::finish(u32 phase) {
    setItemsDisp(false);
    forEachCopy([](uSprMap& copy) { copy.mIsDisp = 0; });
    std::fill(std::begin(mIsDispLabel), std::end(mIsDispLabel), false);
    mStatus = phase == PhaseFinishRanking ? 2 : 1;
    setPhase(PhaseDone);
}

void uIdResult00::drawHover(cTrans* context) const {
    sPrim* prim = sPrim::spInstance;
    if (!prim || !context)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    const s32 t = main ? s32(main->mSystemTimerVF) : 0;
    // Each 90-tick cycle covers just under half a sine wave, so the alpha rises from 40 to about
    // 158 in the middle and falls again without going negative.
    const s32 alpha = s32(std::sin(f32((t % 90) * 22) * 6.28318531f / 4096.0f) * 119.0f + 40.0f);
    if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
        batch->addQuad(scaleX(mHoverRect[0]), scaleY(mHoverRect[1]), scaleX(mHoverRect[2]),
                       scaleY(mHoverRect[3]), 1.0f, u32(alpha) << 24 | 0x805200, sPrim::sDefaultQuadHeader, 8,
                       256);
}

void uIdResult00::drawLabels(cTrans* context) {
    sMessage* m = sMessage::spInstance;
    // The blink advances before the message check and once per draw, not in `update`.
    mBlinkAlpha += s32(f32(mBlinkVal) * frameStep());
    menu::bounce(mBlinkAlpha, mBlinkVal, 64, 255);
    if (!m)
        return;
    const bool ranking = isRankingOpen();
    f32 x = 360.0f, y = 160.0f;
    for (u32 i = 0; i < kLabelNum; ++i) {
        // A label not yet switched on takes no space. They are switched on in order, so those
        // already showing never move.
        if (!mIsDispLabel[i])
            continue;
        sMessage::TextStyle style;
        style.mFlags = menu::kPlain;
        // White, opaque but for the go-on choice, which blinks.
        style.mColour = u32(i == 9 ? mBlinkAlpha : 0xFF) << 24 | menu::kWhiteRgb;
        // A closed ranking hides label 8 but still advances the position, which keeps label 9 in
        // its place.
        if (i != 8 || (ranking && getPhase() == PhasePrompt))
            m->drawMessageOffset(context, kResultMessageBase, kLabelMessage[i], {x, y, 24.0f, 24.0f}, style);
        y += 48.0f;
        if (i == 6) {
            y += 40.0f;
        } else if (i == 7) {
            y += 36.0f;
            x -= 120.0f;
        } else if (i == 8) {
            y -= 48.0f;
            x += 590.0f;
        }
    }
}

// Type 0: the screen darkened until the end, the grid, the hover light of the prompt, the copied digits and
// letters, and in score attack its panel, labels, score and combo.
bool uIdResult00::canDraw(cTrans* context) {
    if (!mpResource)
        return false;
    // Other types draw nothing of their own.
    if (mType != 0)
        return true;
    const u32 phase = getPhase();
    sPrim* prim = sPrim::spInstance;
    // The darkening covers the viewport and goes before the grid and digits; it stops with the end
    // phase, when `finish` has hidden the rest.
    if (phase != PhaseDone && prim && context) {
        const cTrans::Rect& v = context->getBlock().mViewportRect;
        if (sPrim::Batch* batch = prim->beginSimple(context, 2, this))
            batch->addQuad(f32(v.x0), f32(v.y0), f32(v.x1 - v.x0), f32(v.y1 - v.y0), 1.0f, 0xC0000000,
                           sPrim::sDefaultQuadHeader, 4095, 256);
    }
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    const auto draw = [&](uSprMap& copy) { drawSprMap(context, this, mpSprAnm, &copy, mode, nullptr, 0.0f); };
    for (uSprMap& tile : mDataBG)
        draw(tile);
    // Drawn after the grid and before the labels, so the light lies behind the text of the choice.
    if (mIsHover && phase == PhasePrompt)
        drawHover(context);
    for (uSprMap& digit : mDataEnergyNum)
        draw(digit);
    for (uSprMap& digit : mDataTime)
        draw(digit);
    for (u32 i = 0; i < kKillNum; ++i) {
        draw(mDataKillGhNum[i]);
        draw(mDataKillHmNum[i]);
        draw(mDataKillRgNum[i]);
    }
    for (uSprMap& slot : mDataBonusTgt)
        draw(slot);
    draw(mDataBonusNon);
    if (mIsScoreAttack) {
        draw(mDataScoreAttackBg);
        drawLabels(context);
        for (uSprMap& digit : mDataScore)
            draw(digit);
        for (uSprMap& digit : mDataMaxCombo)
            draw(digit);
    }
    return true;
}

void uIdResult00::drawExtra(cTrans* context) { menu::fillScreen(context); }
