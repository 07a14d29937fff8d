/*
 * Runs the start-up menu as a state machine: move runs one phase each frame, and the menu phase
 * runs one sub-state. A pending alert takes the menu's place for its duration, while the
 * background movies carry on. The handlers take pad buttons merged with the screen's own decide
 * and cancel flags, change the cursors, and move copies those to the screen afterwards. A final
 * choice goes through fadeOutTo, and the stored next phase is taken up once the fade has ended.
 * leave then hands the choice to the area manager, except for the benchmark, which writes its own
 * values.
 */
#include "cDemoStartUp.h"
#include "FlowShared.h"

#include "FullScreenMovie.h"
#include "FwLive.h"
#include "MenuInput.h"
#include "aVelderDemo.h"
#include "aVelderGame.h"
#include "cDemoXboxLive.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sPad.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderRender.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "uIdStartUp00.h"
#include "uImagePlaneFilter.h"
#include "uMovie.h"
#include "vdNet.h"

#include <cstring>

ZE_CLASS_DEFINE(cDemoStartUp, cDemoBase, Area)

u8 cDemoStartUp::sPhaseDone = 0;

namespace {

constexpr u32 kBenchmarkWord = 0x3AE92100;
// Deliberately outside 0 to 3: moveMovie adds one before it opens a movie, so 10 becomes 11 & 3 =
// 3, the fourth entry of kMovies.
constexpr u8 kBenchmarkIndex = 10;
enum Sound : s32 { SoundMove = 0, SoundDecide = 1, SoundCancel = 2, SoundRefuse = 6 };
// No case in moveMovie handles MoviePause, so once it is set no further movie is opened.
enum MovieState : u8 { MovieOpen, MovieStart, MoviePlay, MovieStop, MoviePause = 5 };
// Values for the screen's AlertType; the handlers write 0 there once the dialog is answered.
enum Dialog : u32 { DialogConfirm = 2, DialogOffline = 3, DialogConfirmAgain = 4 };
// The index is wrapped with & 3 wherever it advances, so the table has to keep exactly four
// entries.
constexpr const char* kMovies[4] = {"movie\\titlemenu1", "movie\\titlemenu2", "movie\\titlemenu3",
                                    "movie\\titlemenu4"};

bool hasPrivilege() {
    // Starts at 0 so that a check which leaves it unwritten counts as not having the privilege.
    u32 held = 0;
    fwLiveCheckPrivilege(online::userIndex(), cDemoStartUp::kListPlayPrivilege, held);
    return held != 0;
}

}  // namespace

cDemoStartUp::cDemoStartUp() {
    const sAreaManager* areas = sAreaManager::getInstance();
    // Masked to 0 to 3 because the value later indexes kItemNum and selects a bit of mEnableMask.
    mMenuNo = areas ? u8(areas->mTitleMenuNo & 3) : 0;
    // An item number makes the menu open straight in the item list after the fade-in, while kNone
    // makes it open at the categories.
    mItemNo = areas ? areas->mDemoParam : kNone;
    sVelderMain* main = sVelderMain::getInstance();
    if (main && (main->mSystemFlag & sVelderMain::SystemBenchmark))
        mMovieIndex = kBenchmarkIndex;
    else
        mMovieIndex = main ? u8(main->rand() & 3) : 0;
}

cDemoStartUp::~cDemoStartUp() {
    close(mpScreen);
    close(mpMovie);
    close(mpPlane);
    close(mpFade);
}

// The wrap takes index 3 to (3 + 1) & 3 = 0, so the first movie follows the fourth.
const char* cDemoStartUp::nextMovie(u8 index) { return kMovies[(index + 1) & 3]; }

u8 cDemoStartUp::preferredDifficulty(s32 preference) { return preference == 1 ? 0 : preference == 2 ? 2 : 1; }

void cDemoStartUp::playSound(s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByName(kMenuSound, number, nullptr, nullptr, 0);
}

bool cDemoStartUp::hasSaveData() const {
    return sInfoManager::spInstance && sInfoManager::spInstance->isSaveExists() != 0;
}

// Uses the link state that move samples at the start of the frame, so one frame's decisions agree
// on it; the sign-in state is read afresh on each call.
bool cDemoStartUp::isOnline() const { return mLinkState && online::signInState() >= sStorage::SignInOnline; }

// Bit n set means difficulty n can be chosen. The result is never 0, which moveDifficulty relies
// on to find an open difficulty within four steps.
u8 cDemoStartUp::difficultyMask() const {
    const sInfoManager* info = sInfoManager::spInstance;
    if (mMenuNo == 0 && mItemNo == 3)
        return 0xF;
    // Without the info manager, or when nothing is reported as unlocked, difficulties 0 to 2 stay
    // open and 3 stays locked.
    const u8 mask = info ? info->getUnlockedDifficulty() & 0xF : 0x7;
    return mask ? mask : 0x7;
}

void cDemoStartUp::move() {
    // Comes first so that a phase change requested in the last frame takes effect before the
    // switch below; the forgetGone calls then run before a handler uses the screen, movie, plane
    // or fade pointers.
    takeDone(sPhaseDone, mNextPhase);
    forgetGone(mpScreen);
    forgetGone(mpMovie);
    forgetGone(mpPlane);
    forgetGone(mpFade);
    mLinkState = vdNet::isLinkUp() ? 1 : 0;
    sAreaManager* areas = sAreaManager::getInstance();
    switch (phase()) {
    case PhaseStart:
        if (sVelderStorage* s = sVelderStorage::getInstance())
            s->setFlowFlag(1);
        if (sVelderMain* main = sVelderMain::getInstance())
            main->clearSystemFlag(0x10000);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->releaseSystem01();
        startMusic(flow::kMenuMusic);
        // The next phase is stored before the flag is raised, since takeDone reads the two
        // together at the start of the next frame.
        mNextPhase = PhaseMenu;
        sPhaseDone = 1;
        break;
    case PhaseMenu:
        // The menu keys of the next frame, also after an alert.
        if (sVelderPad* pad = sVelderPad::spVelderInstance)
            pad->mStopPcConv |= sVelderPad::StopPcMenu;
        // While the alert sequence runs, the menu sees no input, so the press that answers an
        // alert cannot also decide an item.
        if (!moveAlert())
            moveMenu();
        // Copied after the handlers have run, so the screen gets this frame's cursors. The
        // difficulty is passed only from SubDifficulty to SubConfirmAgain (5 to 7); in other
        // sub-states the screen gets kNone.
        if (mpScreen) {
            mpScreen->mMenuNo = mMenuNo;
            mpScreen->mSubMenuNo = mItemNo;
            mpScreen->mDifficulty =
                subState() >= SubDifficulty && subState() <= SubConfirmAgain ? mDifficulty : kNone;
            mpScreen->mMenuEnable = mEnableMask;
        }
        moveMovie();
        break;
    case PhaseLeave:
        // Nothing here asks for another phase, so the hand-over is written again each frame for as
        // long as this phase lasts.
        leave();
        break;
    case PhaseTitle:
        if (areas) {
            areas->mDemoType = 0;
            areas->mDemoParam = 0;
        }
        break;
    default:
        break;
    }
}

// While an alert is pending, each frame in place of the menu: the notice goes up, the alert stays until
// it is answered, then the notice goes down; true while it runs.
bool cDemoStartUp::moveAlert() {
    if (!mPendingAlert)
        return false;
    sInfoManager* info = sInfoManager::spInstance;
    if (!info) {
        mPendingAlert = 0;
        return false;
    }
    switch (mAlertState) {
    case 0:
        info->requestNotice(1);
        mAlertState = 1;
        break;
    case 1:
        // The alert is requested only after the notice request has been taken, so the two always
        // come up in this order.
        if (!info->mNoticeReq) {
            info->requestAlert(mPendingAlert, true);
            mAlertState = 2;
        }
        break;
    case 2:
        // Both conditions are needed: the result has to be in and the alert itself back in its
        // idle state before the notice is told to go down.
        if (info->mAlertResult == 1 && info->mAlertState == 0) {
            info->requestAlert(0, false);
            info->requestNotice(2);
            mAlertState = 3;
        }
        break;
    default:
        // State 3 waits for the notice to finish, then clears the alert number and the state
        // together, so the next refusal starts again from state 0. This frame still returns true,
        // and the menu resumes on the next one.
        if (!info->mNoticeReq) {
            info->requestNotice(0);
            mPendingAlert = 0;
            mAlertState = 0;
        }
        break;
    }
    return true;
}

// Merges the screen's decide and cancel flags into the pad's trigger bits, so the handlers need
// not know which device a press came from. Without a pad or a screen the bits are simply absent.
void cDemoStartUp::moveMenu() {
    sPad* pad = sPad::spInstance;
    u32 pressed = pad ? pad->getPad(0).mButtons.Trg : 0;
    if (mpScreen) {
        if (mpScreen->mIsDecide)
            pressed |= PadDecide;
        if (mpScreen->mIsCancel)
            pressed |= PadCancel;
    }
    // Returns before the switch, because the same decide flag has already been merged into pressed
    // and would otherwise also choose the item under the cursor.
    if (mpScreen && mpScreen->mIsHelpHover && mpScreen->mIsDecide) {
        // The screen's help mark opens the platform's guide.
        fwLiveShowGuideUI(online::userIndex());
        return;
    }
    switch (subState()) {
    case SubOpen:
        if (!mpScreen)
            mpScreen = open<uIdStartUp00>(kScreenLine);
        close(mpFade);
        mpFade = open<uFade>(kFadeLine, u8(uFade::TypeIn), 15.0f);
        // The default target; fadeOutTo replaces it when a choice leads elsewhere, as cancelling
        // the category list does with PhaseTitle.
        mNextPhase = PhaseLeave;
        setSub(SubFadeIn);
        break;
    case SubFadeIn:
        // A fade that could not be opened, or is already gone, counts as finished, so the menu
        // cannot get stuck here.
        if (!mpFade || mpFade->mIsEnd)
            setSub(mItemNo != kNone ? SubItem : SubCategory);
        break;
    case SubCategory:
        moveCategory(pressed);
        break;
    case SubItem:
        moveItem(pressed);
        break;
    case SubOverwrite:
        moveOverwrite(pressed);
        break;
    case SubDifficulty:
        moveDifficulty(pressed);
        break;
    case SubConfirm:
    case SubConfirmAgain:
        moveConfirm(pressed);
        break;
    case SubTrialNote:
    case SubScoreNote:
        moveNote(pressed);
        break;
    case SubOverlay:
        // Waits for the platform's overlay to close. The item cursor is untouched, so the list
        // comes back on the item that opened it.
        if (const sVelderMain* main = sVelderMain::getInstance(); !main || !main->isSystemOverlay())
            setSub(SubItem);
        break;
    case SubBenchmark:
        moveBenchmark();
        break;
    case SubSwitchA:
    case SubSwitchB:
        // SubSwitchA gives index 0 and SubSwitchB index 1, matching items 2 and 3 of the last
        // menu.
        moveSwitch(pressed, u8(subState() - SubSwitchA));
        break;
    case SubFadeOut:
        // The decide sound starts here, which is why choices such as continuing a game call
        // fadeOutTo without playing one first.
        playSound(SoundDecide);
        close(mpFade);
        mpFade = open<uFade>(kFadeLine, u8(uFade::TypeOut), 15.0f);
        setSub(SubDone);
        break;
    case SubDone:
        if (!mpFade || mpFade->mIsEnd)
            sPhaseDone = 1;
        break;
    default:
        break;
    }
}

// Answer 0 is yes. Without a screen, decide also counts as yes, so a new game can still go on.
void cDemoStartUp::moveOverwrite(u32 pressed) {
    // The mouse over an answer puts the question's cursor on it, so a click answers what it is on.
    if (mpScreen && mpScreen->mIsDataHover && mpScreen->mDataHoverNo < 2 && menu::mouseActive())
        mpScreen->mDataAnswer = mpScreen->mDataHoverNo;
    if (pressed & PadDecide) {
        const bool yes = !mpScreen || mpScreen->mDataAnswer == 0;
        if (mpScreen)
            mpScreen->mDataQuestion = 0;
        setSub(yes ? SubDifficulty : SubItem);
        // The cursor starts from the profile's preference; if the mask locks that difficulty,
        // moveDifficulty moves on to an open one before it reads any input.
        if (yes)
            mDifficulty = preferredDifficulty(vdNet::getProfileValue());
    } else if (pressed & PadCancel) {
        if (mpScreen)
            mpScreen->mDataQuestion = 0;
        setSub(SubItem);
    }
}

// A yes sets the difficulty and, for a new game, fresh save data that is also the committed copy; a no
// goes back to the difficulty. The second ask only leads on to the first.
void cDemoStartUp::moveConfirm(u32 pressed) {
    if (pressed & (PadDecide | PadCancel)) {
        // Cancel alone is always a no, even with the cursor on yes; decide follows the cursor, or
        // means yes when there is no screen.
        const bool yes = (pressed & PadDecide) && (!mpScreen || mpScreen->mIsYes);
        if (mpScreen)
            mpScreen->AlertType = 0;
        if (subState() == SubConfirmAgain) {
            // The dialog was cleared above, so the first question has to be put up again as
            // DialogConfirm before SubConfirm waits for its answer.
            if (yes && mpScreen)
                mpScreen->AlertType = DialogConfirm;
            setSub(yes ? SubConfirm : SubDifficulty);
        } else if (!yes) {
            setSub(SubDifficulty);
        } else {
            if (sInfoManager* info = sInfoManager::spInstance) {
                info->mGame.mSingleWork.mDifficulty = mDifficulty;
                // Only item 0 wipes the save data; Trial Battle, item 3, comes through here as
                // well and only sets the difficulty. The reset has to come before the copy, or the
                // committed copy would keep the old game's data.
                if (mItemNo == 0) {
                    info->mGame.resetSaveData();
                    std::memcpy(info->mGame.mCommittedSaveData, info->mGame.mSaveData,
                                cInfoGame::kSaveDataSize);
                }
            }
            fadeOutTo(PhaseLeave);
        }
    }
}

void cDemoStartUp::moveNote(u32 pressed) {
    if (pressed & PadDecide) {
        if (mpScreen)
            mpScreen->AlertType = 0;
        // Both notes share this handler: Trial Battle still needs a difficulty, while Score Attack
        // can leave at once.
        if (subState() == SubTrialNote) {
            mDifficulty = preferredDifficulty(vdNet::getProfileValue());
            setSub(SubDifficulty);
        } else {
            fadeOutTo(PhaseLeave);
        }
    } else if (pressed & PadCancel) {
        if (mpScreen)
            mpScreen->AlertType = 0;
        setSub(SubItem);
    }
}

void cDemoStartUp::moveBenchmark() {
    if (!mpFade) {
        playSound(SoundDecide);
        mpFade = open<uFade>(kFadeLine, u8(uFade::TypeOut), 15.0f);
        // With a fade, the set-up below waits for a later frame when it has ended; if none could
        // be opened, control falls through and the set-up runs now.
        if (mpFade)
            return;
    }
    if (mpFade && !mpFade->mIsEnd)
        return;
    if (sInfoManager* info = sInfoManager::spInstance)
        info->mGame.mSingleWork.mDifficulty = 3;
    aVelderGame::mMissionStageNo = kBenchmarkWord;
    if (sAreaManager* areas = sAreaManager::getInstance()) {
        areas->mTitleMenuNo = 0;
        areas->mGameMode = cGameAreas::GameModeCampaign;
        areas->mDemoType = 7;
    }
    closeAlertAndNotice();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setSystemFlag(sVelderMain::SystemBenchmark);
    // This is 17, one past the last sub-state. No case in moveMenu matches it, so the set-up runs
    // only once and sPhaseDone is not raised, leaving the phase at PhaseMenu.
    setSub(SubDone + 1);
}

void cDemoStartUp::moveCategory(u32 pressed) {
    // The range check comes before the hover number becomes the cursor, and mouseActive keeps a
    // resting pointer from overriding the pad.
    if (mpScreen && mpScreen->mIsMainHover && mpScreen->mMainHoverNo < kCategoryNum && menu::mouseActive())
        mMenuNo = mpScreen->mMainHoverNo;
    if (pressed & PadUp) {
        // Adding kCategoryNum before subtracting keeps the sum from going negative: from 0 it
        // gives (0 + 4 - 1) % 4 = 3.
        mMenuNo = u8((mMenuNo + kCategoryNum - 1) % kCategoryNum);
        playSound(SoundMove);
    } else if (pressed & PadDown) {
        mMenuNo = u8((mMenuNo + 1) % kCategoryNum);
        playSound(SoundMove);
    }
    // Decide and cancel count from the third frame of the category list.
    const u32 frames = (mRno >> 16) & 0xFF;
    // The counter sits in bits 16 to 23 of mRno and goes 0, 1, 2. The cursor code above has
    // already run, so up and down work during the wait.
    if (frames < 2) {
        mRno = (mRno & 0xFF00FFFFu) | (frames + 1) << 16;
        return;
    }
    if (pressed & PadDecide) {
        if (!(mEnableMask & (1u << mMenuNo))) {
            playSound(SoundRefuse);
            return;
        }
        playSound(SoundDecide);
        // With save data, menu 0 opens on item 1, continue, instead of on a new game.
        mItemNo = mMenuNo == 0 && hasSaveData() ? 1 : 0;
        // Clears the frame counter, so the wait applies again when the player comes back from the
        // item list.
        mRno &= 0xFF00FFFFu;
        setSub(SubItem);
    } else if (pressed & PadCancel) {
        playSound(SoundCancel);
        fadeOutTo(PhaseTitle);
    }
}

void cDemoStartUp::moveItem(u32 pressed) {
    const u8 count = kItemNum[mMenuNo & 3];
    // The menus differ in length, so an item number carried in from the area manager may not fit;
    // 4 in menu 1, which has three items, becomes 0.
    if (mItemNo >= count)
        mItemNo = 0;
    if (mpScreen && mpScreen->mIsSubHover && mpScreen->mSubHoverNo < count && menu::mouseActive())
        mItemNo = mpScreen->mSubHoverNo;
    if (pressed & PadUp) {
        mItemNo = u8((mItemNo + count - 1) % count);
        playSound(SoundMove);
    } else if (pressed & PadDown) {
        mItemNo = u8((mItemNo + 1) % count);
        playSound(SoundMove);
    }
    if (pressed & PadDecide) {
        decideItem();
    } else if (pressed & PadCancel) {
        playSound(SoundCancel);
        // With no item chosen, the screen is given kNone as its sub-menu number and shows the
        // category level again.
        mItemNo = kNone;
        setSub(SubCategory);
    }
}

// Alert 0 means the sound alone. Any other number is picked up by moveAlert on the next frame,
// while the sub-state stays where it was, so the player returns to the same list.
void cDemoStartUp::refuse(s32 alert) {
    playSound(SoundRefuse);
    if (alert)
        mPendingAlert = alert;
}

// On the decide button in the item list. Menu 0: a new game asks about overwriting the save, then the
// difficulty; continuing needs save data and item 2 a cleared mission; Trial Battle and Score Attack show a
// note offline. Menu 1's online modes are refused, with their alert, without the link or sign-in they need.
void cDemoStartUp::decideItem() {
    const bool link = mLinkState != 0;
    const u32 signIn = online::signInState();
    switch (mMenuNo) {
    case 0:
        switch (mItemNo) {
        case 0:
            playSound(SoundDecide);
            if (hasSaveData()) {
                if (mpScreen)
                    mpScreen->mDataQuestion = 1;
                setSub(SubOverwrite);
            } else {
                mDifficulty = preferredDifficulty(vdNet::getProfileValue());
                setSub(SubDifficulty);
            }
            break;
        case 1:
            if (!hasSaveData()) {
                refuse(0);
                break;
            }
            // Continuing takes the difficulty stored with the save, since this path never passes
            // through moveDifficulty.
            if (sInfoManager* info = sInfoManager::spInstance)
                info->mGame.mSingleWork.mDifficulty = info->getSavedDifficulty();
            fadeOutTo(PhaseLeave);
            break;
        case 2:
            if (sInfoManager::spInstance && sInfoManager::spInstance->mGame.hasAnyClear())
                fadeOutTo(PhaseLeave);
            else
                refuse(0);
            break;
        default:
            playSound(SoundDecide);
            if (isOnline()) {
                if (mItemNo == 3) {
                    mDifficulty = preferredDifficulty(vdNet::getProfileValue());
                    setSub(SubDifficulty);
                } else {
                    fadeOutTo(PhaseLeave);
                }
            } else {
                if (mpScreen)
                    mpScreen->AlertType = DialogOffline;
                setSub(mItemNo == 3 ? SubTrialNote : SubScoreNote);
            }
            break;
        }
        break;
    case 1:
        if (mItemNo == 0 && !(link && signIn >= sStorage::SignInOnline)) {
            refuse(23);
        } else if (mItemNo == 1 && !(hasPrivilege() && link && signIn >= sStorage::SignInOnline)) {
            // With the link and sign-in in place, only the privilege can have failed, giving alert
            // 18; otherwise the missing connection is reported with 44.
            refuse(link && signIn >= sStorage::SignInOnline ? 18 : 44);
        } else if (mItemNo == 2 && !link) {
            refuse(40);
        } else if (mItemNo == 2 && signIn == sStorage::SignedOut) {
            refuse(42);
        } else {
            fadeOutTo(PhaseLeave);
        }
        break;
    case 2:
        if (mItemNo == 2) {
            // No sound here, because moveBenchmark starts the decide sound together with its own
            // fade.
            setSub(SubBenchmark);
        } else if (mItemNo == 3) {
            playSound(SoundDecide);
            fwLiveShowGuideUI(online::userIndex());
            setSub(SubOverlay);
        } else {
            fadeOutTo(PhaseLeave);
        }
        break;
    default:
        if (mItemNo == 2 || mItemNo == 3) {
            playSound(SoundDecide);
            setSub(mItemNo == 2 ? SubSwitchA : SubSwitchB);
        } else if (mItemNo == 4) {
            const bool hasUser = sStorage::spInstance && sStorage::spInstance->getUserIndex() >= 0;
            // Without a user the platform is not called at all. A retry result is treated like
            // success and waits for the overlay; other results end in alert 25.
            const s32 shown = hasUser ? fwLiveShowAchievementsUI(online::userIndex()) : kFwLiveFail;
            if (shown == 0 || shown == kFwLiveRetry) {
                playSound(SoundDecide);
                setSub(SubOverlay);
            } else {
                refuse(25);
            }
        } else {
            fadeOutTo(PhaseLeave);
        }
        break;
    }
}

// The cursor skips the difficulties the mask locks and wraps round. A new game on the lowest difficulty
// asks its confirmation twice.
void cDemoStartUp::moveDifficulty(u32 pressed) {
    const u8 mask = difficultyMask();
    // Tries up to four positions, enough to visit each difficulty once. With mask 0x7, going up
    // from 0 tries 3, which is locked, and stops at 2.
    auto step = [&](s32 by) {
        for (u32 i = 0; i < 4; ++i) {
            mDifficulty = u8((mDifficulty + 4 + by) & 3);
            if (mask & (1u << mDifficulty))
                return;
        }
    };
    // The starting difficulty can be a locked one: with mask 0x3 and a preferred 2, the cursor
    // passes 3 and lands on 0.
    if (!(mask & (1u << (mDifficulty & 3))))
        step(1);
    if (pressed & PadUp) {
        step(-1);
        playSound(SoundMove);
    } else if (pressed & PadDown) {
        step(1);
        playSound(SoundMove);
    }
    if (pressed & PadDecide) {
        playSound(SoundDecide);
        const bool again = mMenuNo == 0 && mItemNo == 0 && mDifficulty == 0;
        if (mpScreen)
            mpScreen->AlertType = again ? DialogConfirmAgain : DialogConfirm;
        setSub(again ? SubConfirmAgain : SubConfirm);
    } else if (pressed & PadCancel) {
        playSound(SoundCancel);
        setSub(SubItem);
    }
}

void cDemoStartUp::moveSwitch(u32 pressed, u8 index) {
    // PadSide is the union of the PadUp and PadDown bits, so either direction flips the switch.
    if (pressed & PadSide) {
        mToggle[index] ^= 1;
        playSound(SoundMove);
    }
    if (pressed & PadDecide) {
        // Only a switch that is on needs the connection. After the refusal the sub-state is
        // unchanged, so the player can turn it off and decide again.
        if (mToggle[index] && !(mLinkState && online::signInState() >= sStorage::SignInOnline))
            refuse(39);
        else
            fadeOutTo(PhaseLeave);
    } else if (pressed & PadCancel) {
        playSound(SoundCancel);
        setSub(SubItem);
    }
}

// Only stores the target and the sub-state; the fade itself is opened by moveMenu on the next
// frame.
void cDemoStartUp::fadeOutTo(u8 next) {
    mNextPhase = next;
    setSub(SubFadeOut);
}

// Each frame: the four background movies play one after another; one that does not open leaves the
// background still.
void cDemoStartUp::moveMovie() {
    switch (mMovieState) {
    case MovieOpen:
        mMovieIndex = u8((mMovieIndex + 1) & 3);
        mMovieState = fullscreenmovie::open(kMovies[mMovieIndex], mpMovie, mpPlane) ? MovieStart : MoviePause;
        break;
    case MovieStart:
        if (!mpMovie) {
            mMovieState = MoviePause;
        } else if (mpMovie->getStatus() == uMovie::StatusOpened) {
            mpMovie->play();
            mMovieState = MoviePlay;
        }
        break;
    case MoviePlay:
        if (!mpMovie) {
            mMovieState = MoviePause;
        } else if (mpMovie->getStatus() == uMovie::StatusStopped) {
            mpMovie->shutDown();
            mMovieState = MovieStop;
        }
        break;
    case MovieStop:
        // The movie and its plane are closed only after shutDown has brought the movie to idle, or
        // when it is already gone. The next movie opens a frame later.
        if (!mpMovie || mpMovie->getStatus() == uMovie::StatusIdle) {
            close(mpMovie);
            close(mpPlane);
            mMovieState = MovieOpen;
        }
        break;
    default:
        break;
    }
}

// After the fade-out: the area manager gets the chosen menu's flow (demo types 3 to 6) and item; the
// online menu gives the match kind instead, and the records also the item's online switch.
void cDemoStartUp::leave() {
    sAreaManager* areas = sAreaManager::getInstance();
    if (!areas)
        return;
    if (mMenuNo <= 1) {
        if (sVelderMain* main = sVelderMain::getInstance(); main && main->getRender())
            main->getRender()->setWarmUpEnable(true);
    }
    switch (mMenuNo) {
    case 0:
        areas->mTitleMenuNo = 0;
        areas->mDemoType = 3;
        areas->mDemoParam = mItemNo;
        break;
    case 1: {
        const bool link = mLinkState != 0;
        const u32 signIn = online::signInState();
        if (sNetwork* network = sNetwork::spInstance) {
            u32& kind = network->mNetFlags;
            const u32 bits =
                cDemoXboxLive::kMatchPlayer | cDemoXboxLive::kMatchLink | cDemoXboxLive::kMatchRanked;
            // The conditions from decideItem are tested again, as the link or sign-in can drop
            // during the fade-out; then no branch applies and the flags keep their old value. The
            // three match bits are cleared before one is set, so two kinds are never combined.
            if (mItemNo == 0 && link && signIn >= sStorage::SignInOnline)
                kind = (kind & ~bits) | cDemoXboxLive::kMatchPlayer;
            else if (mItemNo == 1 && hasPrivilege() && link && signIn >= sStorage::SignInOnline)
                kind = (kind & ~bits) | cDemoXboxLive::kMatchRanked;
            else if (mItemNo == 2 && link && signIn != sStorage::SignedOut)
                kind = (kind & ~bits) | cDemoXboxLive::kMatchLink;
        }
        areas->mTitleMenuNo = 1;
        areas->mDemoType = 4;
        areas->mDemoParam = kNone;
        break;
    }
    case 2:
        areas->mTitleMenuNo = 2;
        // Marks an entry from this menu; the title's own options path sets the same flag to 1.
        if (aVelderDemo* area = areas->getDemoArea())
            area->mIsReturn = 0;
        areas->mDemoType = 5;
        areas->mDemoParam = mItemNo;
        break;
    default:
        areas->mTitleMenuNo = 3;
        areas->mDemoType = 6;
        areas->mDemoParam = mItemNo;
        // Only items 2 and 3 have a switch, at mToggle[0] and mToggle[1]; the other items pass 0,
        // which also keeps the index in range.
        areas->mRecordOnline = mItemNo == 2 || mItemNo == 3 ? mToggle[mItemNo - 2] : 0;
        break;
    }
}
