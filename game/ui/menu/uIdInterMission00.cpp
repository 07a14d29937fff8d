/*
 * Presents a mission briefing under two nested counters: mStatus selects presenting, waiting for
 * the decide button, fading or finished, and during the presentation a step and a sub-step pick
 * the current stage. Shared briefing helpers run the grid's build-up, the line reveal and the
 * closing fade on this object, while present() and updateBlock() handle what lies between. mFTimer
 * carries the wait from one stage to the next. The reveal state in mDrawMessIdx and mIsDrawMess
 * links the update side to canDraw(), which draws the text itself instead of using layout items.
 */
#include "uIdInterMission00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "MenuScreen.h"
#include "ZeProperty.h"
#include "cMissionStage.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uFade.h"

#include <algorithm>

ZE_CLASS_DEFINE(uIdInterMission00, uSprLayout, Unit)

namespace {

constexpr const char* kInterMissionMarks[3] = {"022_mark0", "023_mark1", "024_mark2"};
constexpr const char* kSubtitles[3] = {"004_subtitle0", "005_subtitle1", "007_subtitle3"};
constexpr u32 kBlockLast[3] = {3, 4, 8};
// Frames to wait after a block; the first timer test of the following step uses them up.
constexpr f32 kBlockWait[3] = {20.0f, 20.0f, 24.0f};

}  // namespace

// The grid arrays are cleared before anything fills them, and the copy needs the layout that
// setup() loads, so it follows setup() and is skipped without a resource.
uIdInterMission00::uIdInterMission00() {
    briefing::clearGrid(mDataVLine, mDataHLine);
    setup();
    if (mpResource)
        briefing::copyGrid(*this, mDataVLine, kVLineNum, mDataHLine, kHLineNum);
    startFade(uFade::TypeIn);
    menu::startMusic(1);
}

// Drops the background reference and the grid data taken in the constructor; the fade is not owned
// and is left alone.
uIdInterMission00::~uIdInterMission00() {
    cResource::replaceRef(mpTexBG);
    briefing::releaseGrid(mDataVLine, mDataHLine);
}

void uIdInterMission00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdInterMission00", 0);
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mMissionNo", P::TypeU16, 0, this, &mMissionNo));
    list.add(P("mFTimer", P::TypeF32, 0, this, &mFTimer));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mBlinkVal", P::TypeS8, 0, this, &mBlinkVal));
    list.add(P("mDrawMessIdx", P::TypeU32, 0, this, &mDrawMessIdx));
    list.add(P("mIsDrawMess", P::TypeBool, P::FlagArray, this, mIsDrawMess, kLineNum));
    list.add(P("mpTexBG", P::TypeClassRef, 0, this, &mpTexBG));
    list.add(P("mpFade", P::TypeClassRef, 0, this, &mpFade));
    list.add(P("mDataVLine", P::TypeClass, P::FlagArray, this, mDataVLine, kVLineNum));
    list.add(P("mDataHLine", P::TypeClass, P::FlagArray, this, mDataHLine, kHLineNum));
    list.addGroupEnd(this);
}

void uIdInterMission00::loadTexture() { menu::reloadTexture(mpTexBG, "etc\\intermission\\itmbg_00_BM"); }

bool uIdInterMission00::setup() {
    loadLayout(kLayoutNumber);
    loadTexture();
    return uSprLayout::setup();
}

void uIdInterMission00::move3() { menu::forgetEndedFade(mpFade); }

void uIdInterMission00::killFade() { menu::killFade(mpFade); }

void uIdInterMission00::startFade(u8 type) { menu::startFade(mpFade, type, kFadeFrames, kFadeLine); }

void uIdInterMission00::playSound(s32 number) { menu::playSound(number); }

void uIdInterMission00::setStep(u32 step, u32 sub) { briefing::setStep(*this, step, sub); }

void uIdInterMission00::showItem(const char* name) { showNamed(name, true); }

bool uIdInterMission00::timerDone() { return briefing::timerDone(mFTimer); }

void uIdInterMission00::onFirstFrame() {
    setItemsDisp(false);
    briefing::placeGrid(*this, mDataVLine, kVLineNum, mDataHLine, kHLineNum, false);
    // The chapter number is kept as the mission number, which selects both the two digits and the
    // briefing messages.
    mMissionNo = u16(cMissionStage::getChapterNo());
    // Sprite 17 is the digit 0 and the others follow it: mission 7 gives 17 and 24, mission 11
    // gives 18 twice. The digits stay hidden until step 5.
    if (uSprMap* tens = findItem(ZeText("020_suuji2")))
        tens->mSprId = u16(mMissionNo / 10 + 17);
    if (uSprMap* ones = findItem(ZeText("021_suuji1")))
        ones->mSprId = u16(mMissionNo % 10 + 17);
}

void uIdInterMission00::update() {
    if (!menu::beginUpdate(*this))
        return;
    switch (mStatus) {
    case StatusPresenting:
        present();
        break;
    case StatusWaiting:
        updateStartWait();
        break;
    case StatusFading:
        updateFadeOut();
        break;
    default:
        break;
    }
}

// Each frame of the presentation: after the shared build-up of the grid, the titles, the mission number, the
// three blocks of briefing lines and last the start prompt, 16 frames apart or as each block's wait says.
void uIdInterMission00::present() {
    // While the build-up returns true, nothing below runs. Its sounds go through the lambda so
    // that an overridden playSound() is still used.
    if (briefing::presentBuildUp(*this, mpFade, mDataVLine, mDataHLine,
                                 [this](s32 number) { playSound(number); }))
        return;
    const u32 step = getStep();
    switch (step) {
    case 4:
        for (const char* name :
             {"000_title", "001_title2", "008_ring0", "009_ring1", "010_ring-back", "017_waku1"})
            showItem(name);
        mFTimer = 16.0f;
        setStep(5);
        break;
    case 5:
        if (timerDone()) {
            playSound(28);
            for (const char* name : {"019_mission-no-titl", "020_suuji2", "021_suuji1"})
                showItem(name);
            mFTimer = 16.0f;
            setStep(6);
        }
        break;
    case 6:
    case 7:
    case 8:
        // Steps 6 to 8 are blocks 0 to 2. Setting the next step also returns the sub-step to 0, so
        // each block begins with its mark.
        if (updateBlock(step - 6)) {
            mFTimer = kBlockWait[step - 6];
            setStep(step + 1);
        }
        break;
    case 9:
        if (timerDone()) {
            playSound(28);
            showItem("002_start");
            // From the next frame update() calls updateStartWait() in place of this method.
            mStatus = StatusWaiting;
            setStep(0);
            mFTimer = 0.0f;
        }
        break;
    default:
        break;
    }
}

// A block: its mark and its subtitle 8 frames apart, each with a sound, then its briefing lines revealed
// (decide shows them all at once). A line the mission has no message for ends the block at once.
bool uIdInterMission00::updateBlock(u32 block) {
    switch (getSub()) {
    case 0:
        if (timerDone()) {
            showItem(kInterMissionMarks[block]);
            playSound(26);
            mFTimer = 8.0f;
            setSub(1);
        }
        return false;
    case 1:
        if (timerDone()) {
            showItem(kSubtitles[block]);
            playSound(26);
            mFTimer = 8.0f;
            setSub(2);
        }
        return false;
    default:
        break;
    }
    const u32 last = kBlockLast[block];
    if (mDrawMessIdx > last)
        return true;
    const sMessage* message = sMessage::spInstance;
    const bool known = mMissionNo >= 1 && mMissionNo <= 11;
    if (!known || !message || !message->hasMessage(0, kMessageBase + lineOffset(mDrawMessIdx))) {
        mIsDrawMess[mDrawMessIdx++] = true;
        return true;
    }
    return briefing::revealLines(*this, last, menu::decidePressed());
}

void uIdInterMission00::updateStartWait() {
    if (uSprMap* start = findItem(ZeText("002_start")))
        menu::blinkItem(*start, mBlinkVal, frameStep());
    // The button is read only in this state, so the press that completes a block's lines does not
    // also start the mission.
    if (menu::decidePressed()) {
        playSound(9);
        mStatus = StatusFading;
        setStep(0);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(menu::kMusicChannel, 0, 30, 0);
    }
}

// Asked each frame until the fade is done; the finished state then has no work in update() and
// remains for others to read.
void uIdInterMission00::updateFadeOut() {
    if (briefing::fadeOutDone(*this, mpFade, kFadeFrames, kFadeLine))
        mStatus = StatusFinished;
}

// The background, the grid and the revealed briefing lines in three groups, four, one and the rest.
bool uIdInterMission00::canDraw(cTrans* context) {
    if (!mpResource)
        return false;
    // Drawn first so that the grid and then the text lie over it; returning true afterwards puts
    // the layout's items on top.
    if (sPrim* prim = sPrim::spInstance; prim && context && mpTexBG)
        menu::drawBackdrop(*prim, *context, this, *mpTexBG, menu::kWhite);
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    briefing::drawGrid(*this, context, mode, mDataVLine, kVLineNum, mDataHLine, kHLineNum);
    sMessage* message = sMessage::spInstance;
    // Without messages or with a mission number outside 1-11 only the text is left out; the result
    // is still true.
    if (!message || mMissionNo < 1 || mMissionNo > 11)
        return true;
    sMessage::TextStyle style = menu::style(menu::kSilver, 0x4000);
    // Ends at the first unrevealed line, so the flags have to be set in order without gaps.
    for (u32 i = 0; i < kLineNum && mIsDrawMess[i]; ++i) {
        const f32 y = i <= 3 ? 220.0f + 32.0f * f32(i) : i == 4 ? 388.0f : 460.0f + 32.0f * f32(i - 5);
        // Mission 1 has offset 6 for its first line, which is message 426; each further mission
        // starts 9 messages later.
        message->drawMessageOffset(context, kMessageBase, lineOffset(i), {352.0f, y, 24.0f, 24.0f}, style);
    }
    return true;
}
