/*
 * Runs the title in phases, from the title screen through the attract movie or the sign-in and
 * save load to a fade-out into the next flow. Handlers call finish to store the following phase
 * and raise sPhaseDone, and move takes it up at the start of the next frame. Within a phase, the
 * sub-state keeps one-time steps such as opening a movie or requesting a load from repeating. The
 * phases that leave share fadeOut, which writes the area manager's next flow only after the fade
 * has ended.
 */
#include "cDemoTitle.h"
#include "FlowShared.h"

#include "FullScreenMovie.h"
#include "aVelderDemo.h"
#include "aVelderGame.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sPad.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uIdTitle00.h"
#include "uImagePlaneFilter.h"
#include "uMovie.h"
#include "vdNet.h"

#include <cstring>

ZE_CLASS_DEFINE(cDemoTitle, cDemoBase, Area)

u8 cDemoTitle::sPhaseDone = 0;

namespace {

constexpr u32 kEnter = 0x0D, kSpace = 0x20, kEscape = 0x1B;
constexpr u32 kStartUpBits = 0x10000 | 0x80;
constexpr s32 kSecondStartUpArea = 1;

enum TitleStep : u32 { TitleOpen, TitleWait, TitleClose };
enum AttractStep : u32 { AttractOpen, AttractStart, AttractPlay, AttractStop, AttractEnd, AttractLeft };

u32 titlePadTrigger() { return sPad::spInstance ? sPad::spInstance->getPad(0).mButtons.Trg : 0; }

// Any state but signed out is enough here, a weaker test than the online sign-in the start-up menu
// asks for in its network modes.
bool isSignedIn() {
    return sStorage::spInstance && sStorage::spInstance->getSignInState() != sStorage::SignedOut;
}

bool isSaveLoaded() {
    const sVelderStorage* s = sVelderStorage::getInstance();
    return s && s->mIsSaveLoaded;
}

}  // namespace

cDemoTitle::~cDemoTitle() {
    close(mpTitle);
    close(mpMovie);
    close(mpPlane);
    close(mpFade);
}

bool cDemoTitle::isStartPressed() {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    // Escape wins over the other inputs, because the same key raises the quit request in moveTitle
    // and must not start the game as well.
    if (pad && pad->isKeyTriggered(kEscape))
        return false;
    if (titlePadTrigger() & flow::kSkipButtons)
        return true;
    return pad && (pad->isActionOn(0) || pad->isActionOn(1) || pad->isKeyTriggered(kEnter) ||
                   pad->isKeyTriggered(kSpace));
}

void cDemoTitle::copyUserName() {
    sInfoManager* info = sInfoManager::spInstance;
    if (!info)
        return;
    // Sixteen characters and the terminator. Index 16 is set to zero again after the call, so the
    // text ends inside the buffer even if the name fills it.
    char name[17] = {};
    if (!info->getUserName(name, sizeof(name)))
        std::strcpy(name, "----");
    name[16] = '\0';
    info->mUserName = ZeText(name);
}

void cDemoTitle::finish(u8 next) {
    mNextPhase = next;
    sPhaseDone = 1;
}

// Each frame: the phase's handler; a phase `finish` asked for begins at the next frame. The options, the
// benchmark and the menu fade out into their flow; a pending invitation sends the menu straight online.
void cDemoTitle::move() {
    takeDone(sPhaseDone, mNextPhase);
    forgetGone(mpTitle);
    forgetGone(mpMovie);
    forgetGone(mpPlane);
    forgetGone(mpFade);
    sAreaManager* areas = sAreaManager::getInstance();
    sInfoManager* info = sInfoManager::spInstance;
    switch (phase()) {
    case PhaseStart:
        finish(PhaseTitle);
        break;
    case PhaseTitle:
        moveTitle();
        break;
    case PhaseAttract:
        moveAttract();
        break;
    case PhaseSignIn:
    case PhaseSignedIn:
    case PhaseSignInScreen:
    case PhaseLoad:
        moveSignIn();
        break;
    case PhaseOptions:
        fadeOut([&] {
            if (!areas)
                return;
            areas->mTitleMenuNo = 2;
            if (aVelderDemo* area = areas->getDemoArea())
                area->mIsReturn = 1;
            // The same demo type and item that the start-up menu hands over for item 1 of menu 2,
            // but with mIsReturn at 1 instead of 0.
            areas->mDemoType = 5;
            areas->mDemoParam = 1;
        });
        break;
    case PhaseBenchmark:
        fadeOut([&] {
            copyUserName();
            if (info)
                info->mGame.mSingleWork.mDifficulty = 3;
            aVelderGame::mMissionStageNo = kBenchmarkWord;
            if (areas) {
                areas->mTitleMenuNo = 0;
                areas->mGameMode = cGameAreas::GameModeCampaign;
                areas->mDemoType = 7;
            }
            if (sVelderMain* main = sVelderMain::getInstance())
                main->setSystemFlag(sVelderMain::SystemBenchmark);
        });
        break;
    case PhaseMenu:
        fadeOut([&] {
            copyUserName();
            if (!areas)
                return;
            // An invitation skips the start-up menu: demo type 4 is the flow that menu 1 leads to.
            if (sNetwork::spInstance && sNetwork::spInstance->mPendingInvitation) {
                areas->mTitleMenuNo = 1;
                areas->mDemoType = 4;
            } else {
                areas->mDemoType = 2;
            }
            // 255 equals cDemoStartUp::kNone, so a start-up menu reading it opens at its category
            // list.
            areas->mDemoParam = 255;
        });
        break;
    case PhaseQuit:
        if (sVelderMain* main = sVelderMain::getInstance())
            main->requestExit();
        break;
    default:
        break;
    }
}

void cDemoTitle::moveTitle() {
    switch (subState()) {
    case TitleOpen:
        startMusic(kTitleMusic);
        // The screen may still exist when a failed sign-in returns here, as only the attract and
        // quit paths close it in this function; it is then reused and its status and choice are
        // reset.
        if (!mpTitle)
            mpTitle = open<uIdTitle00>(kScreenLine);
        if (mpTitle) {
            mpTitle->mStatus = 1;
            mpTitle->mSelect = ChoiceNone;
        }
        mFrame = 0.0f;
        // The default when time runs out; a choice or a start press replaces it below.
        mNextPhase = PhaseAttract;
        setSubState(TitleWait);
        break;
    case TitleWait: {
        // A choice or a press ends the wait at once; else the attract movie comes when the time runs out.
        const sVelderPad* pad = sVelderPad::spVelderInstance;
        if (pad && pad->isKeyTriggered(kEscape)) {
            if (sInfoManager* info = sInfoManager::spInstance)
                info->raiseQuitRequest();
        }
        const u8 choice = mpTitle ? mpTitle->mSelect : u8(ChoiceNone);
        if (choice == ChoiceOptions || choice == ChoiceBenchmark || choice == ChoiceQuit) {
            // Indexed by the distance from ChoiceOptions, so the three choices must stay
            // consecutive and in this order.
            constexpr u8 kChoicePhase[] = {PhaseOptions, PhaseBenchmark, PhaseQuit};
            mNextPhase = kChoicePhase[choice - ChoiceOptions];
            // Filling the timer ends the wait in this same frame, so the music stop and the
            // closing animation are shared with the timeout.
            mFrame = kAttractFrames;
        } else if (isStartPressed()) {
            mNextPhase = PhaseSignIn;
            mFrame = kAttractFrames;
        }
        mFrame += sVelderMain::getStepDelta();
        if (mFrame < kAttractFrames)
            break;
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(kMusicChannel, 0, kMusicFade, 0);
        if (mpTitle)
            mpTitle->mStatus = 2;
        setWait(0);
        setSubState(TitleClose);
        break;
    }
    default:
        // Sign-in counts frames up to kStartWait and ignores the closing animation; the other
        // targets wait for the animation to end.
        if (mNextPhase == PhaseSignIn) {
            setWait(getWait() + 1);
            if (getWait() >= kStartWait)
                finish(mNextPhase);
        } else if (!mpTitle || !mpTitle->getResource() || (mpTitle->mStatus == 2 && mpTitle->mEndFlag)) {
            // A screen without its layout has no closing animation to wait for.
            if (mNextPhase == PhaseAttract || mNextPhase == PhaseQuit)
                close(mpTitle);
            finish(mNextPhase);
        }
        break;
    }
}

// The attract movie plays once: a skip goes back to the title, while a movie that ran to its end (or did
// not open) goes on to the second start-up area.
void cDemoTitle::moveAttract() {
    switch (subState()) {
    case AttractOpen: {
        mIsSkipped = false;
        const bool opened = fullscreenmovie::open(kAttractMovie, mpMovie, mpPlane);
        setSubState(opened ? AttractStart : AttractEnd);
        break;
    }
    case AttractStart:
        if (!mpMovie) {
            setSubState(AttractEnd);
        } else if (mpMovie->getStatus() == uMovie::StatusOpened) {
            mpMovie->play();
            setSubState(AttractPlay);
        }
        break;
    case AttractPlay: {
        const sVelderMain* main = sVelderMain::getInstance();
        const sVelderPad* pad = sVelderPad::spVelderInstance;
        const bool input =
            !(main && main->isInputBlocked()) &&
            ((titlePadTrigger() & flow::kSkipButtons) || (pad && (pad->isActionOn(0) || pad->isActionOn(1))));
        if (!mpMovie) {
            setSubState(AttractEnd);
        } else if (input && !mIsSkipped) {
            mIsSkipped = true;
            mpMovie->stop();
        } else if (mpMovie->getStatus() == uMovie::StatusStopped) {
            mpMovie->shutDown();
            setSubState(AttractStop);
        }
        break;
    }
    case AttractStop:
        if (!mpMovie || mpMovie->getStatus() == uMovie::StatusIdle)
            setSubState(AttractEnd);
        break;
    case AttractEnd:
        close(mpMovie);
        close(mpPlane);
        if (mIsSkipped) {
            finish(PhaseTitle);
        } else {
            if (sAreaManager* areas = sAreaManager::getInstance())
                areas->jump(kSecondStartUpArea);
            // AttractLeft matches no case, so the jump is requested once, however many frames pass
            // before the area changes.
            setSubState(AttractLeft);
        }
        break;
    default:
        break;
    }
}

// The pad's user takes over; a signed-out user gets the sign-in screen (backing out returns to the
// title), and a signed-in user's save data is loaded before the start-up menu.
void cDemoTitle::moveSignIn() {
    sVelderMain* main = sVelderMain::getInstance();
    sVelderStorage* s = sVelderStorage::getInstance();
    switch (phase()) {
    case PhaseSignIn:
        if (main)
            main->clearSystemFlag(kStartUpBits);
        // The save block is reset only when takePadUser reports true, so otherwise data already
        // loaded stays and the load can be skipped.
        if (s && s->takePadUser())
            s->resetSaveBlock();
        finish(PhaseSignedIn);
        break;
    case PhaseSignedIn:
        finish(isSignedIn() ? (isSaveLoaded() ? PhaseMenu : PhaseLoad) : PhaseSignInScreen);
        break;
    case PhaseSignInScreen:
        if (subState() == 0) {
            if (s && s->showSignIn(false))
                setSubState(1);
            else
                finish(PhaseTitle);
        } else if (vdNet::getNotifyFlags() & vdNet::NotifySignIn) {
            finish(isSignedIn() ? (isSaveLoaded() ? PhaseMenu : PhaseLoad) : PhaseTitle);
        }
        break;
    default:
        if (subState() == 0) {
            if (s) {
                s->setFlowFlag(1);
                s->requestSaveLoad(kLoadKind);
            }
            if (main)
                main->clearSystemFlag(kStartUpBits);
            setSubState(1);
        } else if (!s || !s->mIsBusy) {
            closeAlertAndNotice();
            if (s)
                s->mIsSaveLoaded = 1;
            finish(PhaseMenu);
        }
        break;
    }
}

template <class F>
void cDemoTitle::fadeOut(F leave) {
    // Sub-state 0 opens the fade, 1 waits for it, and 2 does nothing, so leave is called exactly
    // once. If no fade could be opened, leave runs on the next frame. It is called directly and
    // not stored, so the lambdas in move can capture locals by reference.
    if (subState() == 0) {
        mpFade = open<uFade>(kFadeLine, u8(uFade::TypeOut), 30.0f);
        setSubState(1);
    } else if (subState() == 1 && (!mpFade || mpFade->mIsEnd)) {
        close(mpTitle);
        leave();
        closeAlertAndNotice();
        setSubState(2);
    }
}
