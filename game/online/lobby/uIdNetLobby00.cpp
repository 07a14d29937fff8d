/*
 * Runs the online lobby screen as a state machine. The constructor adds the backdrop, stage panel,
 * country marks and opening fade as separate units, and kill takes them down with the lobby. On
 * each update the hover and inputs are sampled first, then the connection is checked, and then
 * runState calls the handler for the current lobby state, so handlers work on flags of the same
 * frame. Menu flows report their end through Status, which endMatchFlow and runMenu turn into a
 * new lobby state, draw mode and cleared sub-states.
 */
#include "uIdNetLobby00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "rTexture.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uFade.h"
#include "uIdNetCountry.h"
#include "uIdNetLobby01.h"
#include "uIdNetStgSelect.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

ZE_CLASS_DEFINE(uIdNetLobby00, uSprLayout, Unit)

namespace {

constexpr u32 kActionLeftDouble = 19;
constexpr u32 kSystemLobbyScreen = 0x40;
constexpr f32 kLobbyFadeLength = 30.0f;
constexpr u32 kBackdropLine = 27, kPanelLine = 28;
constexpr s32 kBlinkMin = 64, kBlinkMax = 255;
constexpr u32 kLobbyTeamColours[4] = {0xFFA03018, 0xFF2068A8, 0xFF38A018, 0xFFAC9010};

/// Hidden copies of `name` (`count` of them, `step` apart vertically) from the layout's item.
template <u32 N>
void copyRowSprites(const uSprLayout& layout, const char* name, uSprMap (&copies)[N], s32 step) {
    // A layout without this item leaves the copies as they were.
    const uSprMap* item = layout.findItem(ZeText(name));
    if (!item)
        return;
    for (u32 i = 0; i < N; ++i) {
        copies[i].copyFrom(*item);
        // Rows are placed from the authored base position, so a base y of 200 with a step of 40
        // gives 200, 240 and 280. The copy's own base is moved as well, so the two positions
        // agree.
        copies[i].mPosHDTV.mY = item->mBasePosHDTV.mY + step * s32(i);
        copies[i].mBasePosHDTV = copies[i].mPosHDTV;
        copies[i].mIsDisp = 0;
    }
}

}  // namespace

uIdNetLobby00::uIdNetLobby00(bool retry, u32 ignored) : mIsRetry(retry), mIsRetryMem(retry) {
    (void)ignored;
    if (auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance))
        network->mIsOwnPlayerLeft = false;
    loadFilter();
    // When the layout cannot be set up, the constructor stops here and adds none of the units
    // below.
    if (!setup())
        return;
    copyRowSprites(*this, "020_listbar", mListBar, 40);
    copyRowSprites(*this, "059_voicechaticon", mVoiceIcon, 40);
    copyRowSprites(*this, "037_playericon_0", mPlayerIcon0, 32);
    // Keeps the icon's alpha byte and takes only the colour from team 0: 0x80FFFFFF becomes
    // 0x80A03018.
    for (uSprMap& icon : mPlayerIcon0)
        icon.mColor = (icon.mColor & 0xFF000000) | (getTeamColour(0) & 0x00FFFFFF);
    copyRowSprites(*this, "038_playericon_1", mPlayerIcon1, 32);
    if (sUnit* units = sUnit::spInstance) {
        auto* backdrop = new uIdNetLobby01();
        // The pointer is stored only after addUnit accepts the unit. A refused unit is deleted
        // here, and the same pattern holds for the units that follow.
        if (units->addUnit(kBackdropLine, backdrop))
            mpBackdrop = backdrop;
        else
            delete backdrop;
        auto* stages = new uIdNetStgSelect();
        if (units->addUnit(kPanelLine, stages)) {
            mpStageSelect = stages;
            // The stage panel works with the backdrop, so the backdrop has to be created and
            // stored before this point.
            stages->mpBackdrop = zeCast<uIdNetLobby01>(mpBackdrop);
        } else {
            delete stages;
        }
        auto* country = new uIdNetCountry();
        // Set before the unit is added, because the country marks draw nothing without an owner.
        if (country)
            country->mpOwner = this;
        if (units->addUnit(kPanelLine, country))
            mpCountry = country;
        else
            delete country;
        mpFade = new uFade(uFade::TypeIn, kLobbyFadeLength);
        if (!units->addUnit(kFadeLine, mpFade)) {
            delete mpFade;
            mpFade = nullptr;
        }
    }
}

uIdNetLobby00::~uIdNetLobby00() {
    releaseTextures();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(kSystemLobbyScreen);
    // The arrays decay to pointers in this list and lose their length, so the loop bound must
    // match their declared size. That is why the row copies and the member icons have separate
    // loops.
    for (uSprMap* copies : {mListBar, mVoiceIcon})
        for (u32 i = 0; i < kWindowRows; ++i)
            copies[i].mSprStr = ZeText();
    for (uSprMap* copies : {mPlayerIcon0, mPlayerIcon1})
        for (u32 i = 0; i < kMemberNum; ++i)
            copies[i].mSprStr = ZeText();
}

void uIdNetLobby00::releaseTextures() {
    // The loop runs over the addresses of the fields, so replaceRef acts on the members themselves
    // and not on copies of the pointers.
    for (rTexture** texture : {&mpBackdropTexture, &mpTeamBackdropTexture, &mpTeamBgTexture}) {
        cResource::replaceRef(*texture);
    }
}

// Entries hold the address of the live member together with a type tag, so a member whose type
// changes needs its tag changed too. Groups nest: the first one opened here is closed by the last
// addGroupEnd.
void uIdNetLobby00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdNetLobby00", 0);
    list.addGroup(this, "Menu Status", 0);
    list.add(P("mIsRetry", P::TypeBool, 0, this, &mIsRetry));
    list.add(P("mIsRetryMem", P::TypeBool, 0, this, &mIsRetryMem));
    list.add(P("Status", P::TypeU32, 0, this, &Status));
    list.add(P("LobbyMenu", P::TypeU32, 0, this, &LobbyMenu));
    list.add(P("EachMenu", P::TypeU32, 0, this, &EachMenu));
    list.add(P("MissionMenu", P::TypeU32, 0, this, &MissionMenu));
    list.add(P("MissionMenuSub", P::TypeU32, 0, this, &MissionMenuSub));
    list.add(P("RankMenu", P::TypeU32, 0, this, &RankMenu));
    list.add(P("RankMenuSub", P::TypeU32, 0, this, &RankMenuSub));
    list.add(P("CustomMenu", P::TypeU32, 0, this, &CustomMenu));
    list.addGroupEnd(this);
    list.addGroup(this, "Search Status", 0);
    list.add(P("mMaxJoin", P::TypeS32, 0, this, &mMaxJoin));
    list.add(P("mTermsCnt", P::TypeS32, 0, this, &mTermsCnt));
    list.add(P("mMenuIdx", P::TypeS32, 0, this, &mMenuIdx));
    list.addGroupEnd(this);
    list.addGroup(this, "Search Data", 0);
    list.add(P("mSearchData.Cnt", P::TypeS32, 0, this, &mSearchData.Cnt));
    list.add(P("mSearchData.FoundCnt", P::TypeS32, 0, this, &mSearchData.FoundCnt));
    list.add(P("mSearchDataTemp.Cnt", P::TypeS32, 0, this, &mSearchDataTemp.Cnt));
    list.add(P("mSearchDataTemp.FoundCnt", P::TypeS32, 0, this, &mSearchDataTemp.FoundCnt));
    list.addGroupEnd(this);
    list.addGroup(this, "Member Disp", 0);
    // One page per entry, since the five property names repeat for each member.
    for (memberDisplayEntry& entry : mMemberDisp) {
        list.addPage(this, "Disp Data", 0);
        list.add(P("isValid", P::TypeU8, 0, this, &entry.isValid));
        list.add(P("isInvited", P::TypeU8, 0, this, &entry.isInvited));
        list.add(P("ID", P::TypeU32, 0, this, &entry.ID));
        list.add(P("rank", P::TypeS32, 0, this, &entry.rank));
        list.add(P("isLobby", P::TypeU8, 0, this, &entry.isLobby));
        list.addPageEnd(this, 0);
    }
    list.add(P("mMemberDispNum", P::TypeS32, 0, this, &mMemberDispNum));
    list.add(P("mMemberDispNumOld", P::TypeS32, 0, this, &mMemberDispNumOld));
    list.add(P("mValidTermsCnt", P::TypeU32, 0, this, &mValidTermsCnt));
    list.add(P("mInvitedJoinNum", P::TypeS32, 0, this, &mInvitedJoinNum));
    list.addGroupEnd(this);
    list.add(P("mLocalRno", P::TypeU32, 0, this, &mLocalRno));
    list.add(P("mFTimer0", P::TypeF32, 0, this, &mFTimer0));
    list.add(P("mFTimer1", P::TypeF32, 0, this, &mFTimer1));
    list.add(P("mFTimerNameScr", P::TypeF32, 0, this, &mFTimerNameScr));
    list.add(P("mBlinkAlpha", P::TypeS32, 0, this, &mBlinkAlpha));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
    list.add(P("mSelectMember", P::TypeS32, 0, this, &mSelectMember));
    list.add(P("mSelectDispNo", P::TypeS32, 0, this, &mSelectDispNo));
    list.add(P("mWindowScale", P::TypeF32, 0, this, &mWindowScale));
    list.add(P("mIsOverWindow", P::TypeBool, 0, this, &mIsOverWindow));
    list.add(P("mIsInvitedProc", P::TypeBool, 0, this, &mIsInvitedProc));
    list.add(P("mIsDLDataCheckFinished", P::TypeBool, 0, this, &mIsDLDataCheckFinished));
    list.add(P("mIsSelectYes", P::TypeBool, 0, this, &mIsSelectYes));
    list.add(P("mDlContentDataNum", P::TypeU32, 0, this, &mDlContentDataNum));
    list.addGroupEnd(this);
}

// A new field that points to a sub-unit needs a line here and also a place in kill.
void uIdNetLobby00::move3() {
    online::forgetGone(mpFade);
    online::forgetGone(mpBackdrop);
    online::forgetGone(mpCharSelect);
    online::forgetGone(mpStageSelect);
    online::forgetGone(mpCountry);
    online::forgetGone(mpRanking);
}

void uIdNetLobby00::kill() {
    // A fixed unit refuses to be killed, and returning before anything else keeps its sub-units
    // running too.
    if (isFix())
        return;
    uSprLayout::kill();
    for (cUnit** unit : {&mpRanking, &mpCharSelect, &mpBackdrop, &mpStageSelect, &mpCountry})
        killSubUnit(*unit);
    if (mpFade)
        mpFade->kill();
    mpFade = nullptr;
}

// Takes the pointer by reference so that the caller's field is cleared; a second call then does
// nothing.
void uIdNetLobby00::killSubUnit(cUnit*& unit) {
    if (unit)
        unit->kill();
    unit = nullptr;
}

void uIdNetLobby00::createFade() { startFade(uFade::TypeOut, kLobbyFadeLength); }

// Ends the running fade before starting another, so the lobby holds at most one. The pointer stays
// null when there is no unit system or when it refuses the new fade.
void uIdNetLobby00::startFade(u8 type, f32 length) {
    if (mpFade)
        mpFade->kill();
    mpFade = nullptr;
    sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    auto* fade = new uFade(type, length);
    if (units->addUnit(kFadeLine, fade))
        mpFade = fade;
    else
        delete fade;
}

bool uIdNetLobby00::setup() {
    loadLayout(kLayoutNumber);
    // The texture is loaded only while none is held, so a repeated setup does not load it again.
    if (!mpBackdropTexture)
        mpBackdropTexture = velderLoadTyped<rTexture>(kBackdropTexture);
    return uSprLayout::setup();
}

void uIdNetLobby00::playSound(s32 number) { menu::playSound(number); }

void uIdNetLobby00::enterState(u32 state) {
    // Keeps the low byte and zeroes the rest, for example 0x00030205 becomes 0x05, before the new
    // state and a step of 0 are written.
    setRno(getRno() & 0xFF);
    setLobbyState(state);
    setStep(0);
}

u32 uIdNetLobby00::getLobbyMode() {
    const sNetwork* network = sNetwork::spInstance;
    // Without a network object the result is 0, which callers that test mode bits treat as neither
    // link nor server mode.
    return network ? network->mNetFlags & sNetwork::NetFlagLobbyMask : 0;
}

// Takes the mouse and keyboard triggers once per frame for the handlers that run afterwards. With
// no pad object the mouse flags are false, while the keys are still read.
void uIdNetLobby00::sampleInputs() {
    const sVelderPad* p = pad();
    mIsLeftClick = p && p->isActionOn(menu::kActionLeftClick);
    mIsLeftDoubleClick = p && p->isActionOn(kActionLeftDouble);
    mIsRightClick = p && p->isActionOn(menu::kActionRightClick);
    mIsEnterKey = menu::keyTriggered(menu::kKeyEnter);
    mIsBackspaceKey = menu::keyTriggered(menu::kKeyBackspace);
    mIsUpKey = menu::keyTriggered(menu::kKeyUp);
    mIsDownKey = menu::keyTriggered(menu::kKeyDown);
    mIsRightKey = menu::keyTriggered(menu::kKeyRight);
    mIsLeftKey = menu::keyTriggered(menu::kKeyLeft);
}

// A left click decides only while the mouse is on a row or on the decide hint; elsewhere on the
// screen it is ignored.
bool uIdNetLobby00::isDecideInput() const {
    return (menu::padTrigger() & menu::kPadA) || (mIsLeftClick && (mIsRowHover || mHintFlag[HintDecide])) ||
           mIsEnterKey;
}

// Unlike isDecideInput, a click on a row does not count here, only one on the decide hint.
bool uIdNetLobby00::isDecideButtonInput() const {
    return (menu::padTrigger() & menu::kPadA) || (mIsLeftClick && mHintFlag[HintDecide]) || mIsEnterKey;
}

// Here a left click decides wherever the mouse is, with no row or hint needed.
bool uIdNetLobby00::isNoticeDecideInput() const {
    return (menu::padTrigger() & menu::kPadA) || mIsLeftClick || mIsEnterKey;
}

// A right click cancels anywhere, but a left click only on the back hint.
bool uIdNetLobby00::isCancelInput() const {
    return (menu::padTrigger() & menu::kPadB) || mIsRightClick || (mIsLeftClick && mHintFlag[HintBack]) ||
           mIsBackspaceKey;
}

bool uIdNetLobby00::isAnyKeyInput() const {
    return (menu::padTrigger() & (menu::kPadA | menu::kPadB)) || mIsLeftClick || mIsRightClick ||
           mIsEnterKey || mIsBackspaceKey;
}

// Moves a cursor by one and wraps at both ends: with a range of 0 to 5, down from 5 gives 0 and up
// from 0 gives 5. padDirections selects which pad bits count, while the keyboard works either way.
// Down is tested first and wins if both are held.
s32 uIdNetLobby00::listCursor(s32 value, s32 max, s32 min, bool padDirections) {
    const u32 repeat = menu::padRepeat();
    if ((repeat & (padDirections ? 0x40040u : 0x400000u)) || menu::keyTriggered(menu::kKeyDown)) {
        menu::playSound(SoundCursor);
        return value + 1 > max ? min : value + 1;
    }
    if ((repeat & (padDirections ? 0x10010u : 0x100000u)) || menu::keyTriggered(menu::kKeyUp)) {
        menu::playSound(SoundCursor);
        return value - 1 < min ? max : value - 1;
    }
    return value;
}

// Returns 1 for the right arrow, -1 for the left and 0 for neither; a null name is skipped. It
// also rewrites mIsArrowClicked, so it must run before code that reads that flag in the same step.
// The left item is tested last and wins if the two overlap.
s32 uIdNetLobby00::arrowUnderMouse(const char* rightItem, const char* leftItem) {
    mIsArrowClicked = false;
    s32 side = 0;
    const auto test = [&](const char* name, s32 which) {
        const uSprMap* item = name ? findItem(ZeText(name)) : nullptr;
        if (item && isCursorOnItem(item)) {
            side = which;
            if (mIsLeftClick)
                mIsArrowClicked = true;
        }
    };
    test(rightItem, 1);
    test(leftItem, -1);
    return side;
}

void uIdNetLobby00::noteRuleChange(u32 rightMask, u32 leftMask, bool list) {
    if (!list) {
        // The flag is raised when the direction is released, not while it repeats. Holding a
        // button through several values therefore marks one change at the end, whereas an arrow
        // click marks it at once.
        const u32 released = pad() ? pad()->getOutput(0).mRel : 0;
        if ((released & (rightMask | leftMask)) || mIsArrowClicked)
            mIsRuleChanged = 1;
    }
}

// Turns pad, mouse and keyboard into a single step of 1, -1 or 0. The keyboard arrows count only
// in list mode, and right wins over left.
s32 uIdNetLobby00::arrowStep(const char* rightItem, const char* leftItem, bool list) {
    const s32 side = arrowUnderMouse(rightItem, leftItem);
    const u32 rightMask = list ? 0x20020u : 0x200000u;
    const u32 leftMask = list ? 0x80080u : 0x800000u;
    noteRuleChange(rightMask, leftMask, list);
    const u32 repeat = menu::padRepeat();
    if ((repeat & rightMask) || (mIsArrowClicked && side > 0) || (list && mIsRightKey))
        return 1;
    if ((repeat & leftMask) || (mIsArrowClicked && side < 0) || (list && mIsLeftKey))
        return -1;
    return 0;
}

// Applies arrowStep to a value that wraps between min and max, both included. The cursor sound
// plays whenever there is a step, even if min equals max and the value stays the same.
s32 uIdNetLobby00::stepValue(s32 value, s32 max, s32 min, const char* rightItem, const char* leftItem,
                             bool list) {
    const s32 step = arrowStep(rightItem, leftItem, list);
    if (step == 0)
        return value;
    playSound(SoundCursor);
    if (step > 0)
        return value + 1 > max ? min : value + 1;
    return value - 1 < min ? max : value - 1;
}

s32 uIdNetLobby00::toggleValue(s32 value, const char* rightItem, const char* leftItem, bool list) {
    // Called for its side effect on mIsArrowClicked; the side is dropped because both directions
    // toggle alike.
    arrowUnderMouse(rightItem, leftItem);
    const u32 mask = list ? 0xA00A0u : 0xA00000u;
    noteRuleChange(mask, mask, list);
    if ((menu::padRepeat() & mask) || mIsArrowClicked || (list && (mIsRightKey || mIsLeftKey))) {
        playSound(SoundCursor);
        // Any non-zero value turns to 0, so the result of a toggle is 0 or 1.
        return value ? 0 : 1;
    }
    return value;
}

// Steps the stage with wrap-around, never to stage 1; the creature rule skips the stages it is not played on
// and the leader rule stages 14 and 15. A change restarts the stage panel's picture swap.
s32 uIdNetLobby00::stepStage(s32 value, s32 min, s32 rule, const char* rightItem, const char* leftItem,
                             bool list) {
    const s32 step = arrowStep(rightItem, leftItem, list);
    if (step == 0)
        return value;
    playSound(SoundCursor);
    if (auto* panel = zeCast<uIdNetStgSelect>(mpStageSelect))
        panel->mSwapTimer = uIdNetStgSelect::kSwapTime;
    if (step > 0) {
        // The plain step comes first and the rule then moves on from the stage it reached. Under
        // the creature rule 8 steps to 9 and ends on 13, and 13 steps to 14 and ends on 16.
        value = value < kStageMax ? value + 1 : min;
        if (value == 1)
            value = 2;
        if (rule == kRuleFoxCreature) {
            if (value == 5 || value == 12 || value == 15)
                ++value;
            else if (value == 9 || value == 10)
                value = 13;
            else if (value == 11 || value == 14)
                value += 2;
        } else if (rule == kRuleLeaderMech && (value == 14 || value == 15)) {
            value = 16;
        }
        return value;
    }
    // The mirror of the forward table, so both directions visit the same stages: under the
    // creature rule 16 steps to 15 and ends on 13, and 13 steps to 12 and ends on 8. A stage
    // barred in one table must be barred in the other.
    value = value > min ? value - 1 : kStageMax;
    if (value == 1)
        value = 0;
    if (rule == kRuleFoxCreature) {
        if (value == 5 || value == 9 || value == 14)
            --value;
        else if (value == 11 || value == 12)
            value = 8;
        else if (value == 10 || value == 15)
            value -= 2;
    } else if (rule == kRuleLeaderMech && (value == 14 || value == 15)) {
        value = 13;
    }
    return value;
}

// Like listCursor, but it reads the sampled key flags, and the keyboard moves the cursor only when
// vertical is set.
s32 uIdNetLobby00::stepCursor(s32 value, s32 max, s32 min, bool vertical) {
    const u32 repeat = menu::padRepeat();
    const bool forward = (repeat & (vertical ? 0x40040u : 0x400000u)) || (vertical && mIsDownKey);
    const bool backward = (repeat & (vertical ? 0x10010u : 0x100000u)) || (vertical && mIsUpKey);
    if (forward) {
        playSound(SoundCursor);
        return value + 1 > max ? min : value + 1;
    }
    if (backward) {
        playSound(SoundCursor);
        return value - 1 < min ? max : value - 1;
    }
    return value;
}

// Each frame: the hint hover, the frame's inputs, the connection check, the running state, the backdrop's
// flags and the blink of the cursor items.
void uIdNetLobby00::update() {
    uSprLayout::update();
    // A layout with no items has nothing to run, so inputs, states and timers stand still.
    if (getItemNum() == 0)
        return;
    sVelderPad* p = pad();
    // The bit is added to the mask each frame, leaving bits set elsewhere untouched.
    if (p)
        p->mStopPcConv |= sVelderPad::StopPcMenu;
    // Saved before the flag is cleared, so that the cursor sound plays on entering a hint and not
    // on each frame spent over it.
    const u8 wasHover = mIsHover;
    if (p && p->mIsNowMouseInput)
        mIsHover = 0;
    if (hitTestHints()) {
        if (!wasHover)
            playSound(SoundCursor);
    } else {
        mIsHover = 0;
    }
    sampleInputs();
    mCountdown -= frameStep();
    if (mCountdown < 0.0f)
        mCountdown = 0.0f;
    // Comes before runState, so a state set by the check is the one that runs this frame.
    checkConnection();
    runState();
    updateBackdropFlags();
    // The alpha swings between 64 and 255. At 250 with a speed of 8 and a frame step of 1 it
    // reaches 258, is held at 255, and the speed turns to -8, giving 247 on the next frame.
    // Without the clamp it could stay outside the range and flip its sign again.
    mBlinkAlpha += s32(f32(mBlinkVal) * frameStep());
    if (mBlinkAlpha < kBlinkMin) {
        mBlinkAlpha = kBlinkMin;
        mBlinkVal = s8(-mBlinkVal);
    } else if (mBlinkAlpha > kBlinkMax) {
        mBlinkAlpha = kBlinkMax;
        mBlinkVal = s8(-mBlinkVal);
    }
}

void uIdNetLobby00::countDownTimer0() { mFTimer0 = std::max(0.0f, mFTimer0 - frameStep()); }

void uIdNetLobby00::updateBackdropFlags() {
    auto* backdrop = zeCast<uIdNetLobby01>(mpBackdrop);
    if (!backdrop)
        return;
    // While character select is open the backdrop is only suspended, and its visible flag keeps
    // the value it had.
    if (mpCharSelect) {
        backdrop->mIsSuspend = true;
        return;
    }
    backdrop->mIsSuspend = false;
    if (mIsInvitedProc || (mpRanking && getLobbyState() == StateError))
        backdrop->mIsVisible = false;
    else
        backdrop->mIsVisible = !isRankingOpen();
}

// Menu 3 is the one that runs leaderboardMenu; its steps 4 to 6 hide the backdrop.
bool uIdNetLobby00::isRankingOpen() const {
    const u32 step = getSubSubState();
    return EachMenu == 3 && step >= 4 && step <= 6;
}

u32 uIdNetLobby00::getTeamColour(s32 team) {
    // Team numbers outside the table, negative ones included, give opaque white.
    return team >= 0 && team < s32(std::size(kLobbyTeamColours)) ? kLobbyTeamColours[team] : 0xFFFFFFFF;
}

// Calls one handler per frame, for the state held at this moment; a state set inside a handler
// runs from the next update.
void uIdNetLobby00::runState() {
    switch (getLobbyState()) {
    case StateOpening:
        runOpening();
        break;
    case StateInvitation:
        runInvitationJoin();
        break;
    case StateRematch:
        runRematchEntry();
        break;
    case StateFirstCharSelect:
        runFirstCharSelect();
        break;
    case StateTopMenu:
        runTopMenu();
        break;
    case StateTopMenuLink:
        runLinkTopMenu();
        break;
    case StateTopMenuServer:
        runServerTopMenu();
        break;
    case StateMenu:
        runMenu();
        break;
    case StateMemberList:
        waitingRoom();
        break;
    case StateMatchStart:
        startCountdown();
        break;
    case StateBackToLobby:
        returnToLobby();
        break;
    case StatePreMatch:
        runEnterSequence();
        break;
    default:
        // The flows of the other states plug in here.
        break;
    }
}

// The server menu has one more row, so the last two entries shift: leaving is row 4 there and row
// 3 otherwise, and character select is row 3 or row 2. All other rows go to the match menus.
void uIdNetLobby00::runMenu() {
    const bool server = isLobbyMode(ModeServer);
    const u32 row = server ? mServerMenuRow : LobbyMenu;
    if (row == (server ? 4u : 3u))
        runLeaveSequence();
    else if (row != (server ? 3u : 2u))
        runMatchMenus();
    else
        characterSelect();
    // A handler may already have moved to another lobby state. Acting on Status after that would
    // overwrite its choice.
    if (getLobbyState() != StateMenu)
        return;
    if (Status == StatusMemberList)
        enterMemberList();
    else if (Status == StatusTopMenu)
        leaveMenu();
}

// Sub-states 0 and 1 choose the match type, 2 runs the chosen flow, and 3 hands over to the member
// list.
void uIdNetLobby00::runMatchMenus() {
    switch (getSubState()) {
    case 0:
    case 1:
        runMatchTypeMenu();
        break;
    case 2:
        // The `EachMenu` flows plug in here, by S3.
        // A flow that has ended only has its end taken. Each flow's steps are split by S3 between the
        // menus that start it and the steps that follow.
        if (Status == StatusRunning) {
            const u32 step = getSubSubState();
            // Quick search gives steps 2 to 4 to the shared search flow and keeps the others.
            if (EachMenu == 0) {
                if (step >= 2 && step <= 4)
                    runSearchFlow();
                else
                    quickSearch();
            } else if (EachMenu == 1) {
                // Custom search keeps steps 0, 2 and everything from 6 up, which leaves 1, 3, 4
                // and 5 to the shared search flow.
                if (step == 0 || step == 2 || step >= 6)
                    customSearch();
                else
                    runSearchFlow();
            } else if (EachMenu == 2) {
                // Hosting hands only steps 2 and 3 to the host flow.
                if (step == 2 || step == 3)
                    runHostFlow();
                else
                    hostingSteps();
            } else if (EachMenu == 3) {
                leaderboardMenu();
            }
        }
        // Runs after the flow in the same frame, so an end it has just reported is taken at once.
        endMatchFlow();
        break;
    case 3:
        // Reached one frame after endMatchFlow sets sub-state 3; runMenu sees this Status on
        // return and enters the member list.
        Status = StatusMemberList;
        break;
    default:
        break;
    }
}

// Turns a finished flow into the next screen and does nothing for other Status values. In server
// mode the member list opens directly, and the changed lobby state makes runMenu return early.
// Otherwise Status goes back to running and sub-state 3 opens the list on the next frame.
void uIdNetLobby00::endMatchFlow() {
    const bool server = isLobbyMode(ModeServer);
    if (Status == StatusMemberList) {
        if (server) {
            enterMemberList();
            return;
        }
        Status = StatusRunning;
        setSubState(3);
        setSubSubState(0);
        setStep(0);
    } else if (Status == StatusTopMenu) {
        // Outside server mode the lobby state stays as it is, and sub-state 0 brings back the
        // match type menu. Server mode leaves for its own top menu instead, with draw mode 13.
        mMessageA |= MessageDecide | MessageBack;
        Status = EachMenu = 0;
        setSubSubState(0);
        setSubState(0);
        setStep(0);
        if (server) {
            mHeaderBits &= ~u32(HeaderServer);
            LobbyMenu = MissionMenu = 0;
            setLobbyState(StateTopMenuServer);
            mDrawMode = 13;
        }
    }
}

// Opens the member list from a blank slate. Cursor, entries and counts are cleared before the
// display is built, so nothing of an earlier session shows. Draw mode 8 also tells the country
// marks to follow this list, and they use the two cursor values reset here.
void uIdNetLobby00::enterMemberList() {
    mDrawMode = 8;
    setLobbyState(StateMemberList);
    setSubState(0);
    mSelectMember = mSelectDispNo = 0;
    for (memberDisplayEntry& entry : mMemberDisp)
        entry = memberDisplayEntry();
    mMemberDispNum = mMemberDispNumOld = 0;
    initMyPersonalRule(false);
    onMemberCountChange();
    buildMemberDisplay();
    mFTimer0 = online::kMemberListWait;
}

// Returns to the top menu that fits the connection. Link mode is tested before server mode, both
// for the state and for the draw mode, and it alone puts the cursor on row 1.
void uIdNetLobby00::leaveMenu() {
    const u32 mode = getLobbyMode();
    if (mode & ModeLink) {
        setLobbyState(StateTopMenuLink);
        LobbyMenu = 1;
    } else {
        LobbyMenu = 0;
        setLobbyState(mode & ModeServer ? StateTopMenuServer : StateTopMenu);
    }
    mMessageA |= MessageDecide | MessageBack;
    setSubState(0);
    EachMenu = MissionMenu = 0;
    // Link gives 11 and server 13; in any other mode the current draw mode is kept.
    mDrawMode = mode & ModeLink ? 11 : mode & ModeServer ? 13 : mDrawMode;
}
