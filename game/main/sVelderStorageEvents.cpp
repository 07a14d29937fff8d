// The storage system's reaction to the network layer's notifications: guide, title updates, pads, sessions,
// the protected-data context and sign-in changes, and the walk back to the title that they can start.
#include "FwOs.h"
#include "cGameAreas.h"
#include "cGameNetwork.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sMessage.h"
#include "sRender.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "uFade.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr u32 kLanguageNum = 13;
constexpr u32 kSystemInvitationFlag = 0x80;  // `mSystemFlag`: an accepted invitation skips the box
constexpr u32 kSystemExpositionFlag = sVelderMain::SystemExpositionOpen;
constexpr u32 kSystemFileWorkFlag = 0x10000;
constexpr u32 kStatusPlayFlag = 0x4000;

constexpr const wchar_t* kInvitation[kLanguageNum] = {
    L"",
    L"By accepting this invitation, it will end the current\ngame session before moving into the new "
    L"session.\nAny unsaved game progress will be lost.\nContinue anyway?",
    L"この招待を受けると進行中のゲームを終了して\n招待されたセッションに移動します。\n保存していないデータは"
    L"なくなります。\n"
    L"終了しますか？",
    L"Wenn diese Einladung angenommen wird, wird das aktuelle Spiel beendet. Ungespeicherter "
    L"Spielfortschritt "
    L"geht dabei verloren. Trotzdem fortfahren?",
    L"En acceptant cette invitation, la session de jeu actuelle sera interrompue avant de passer à la "
    L"suivante. "
    L"Toute partie non-sauvergardée sera perdue. Continuer ?",
    L"Aceptando esta invitación,\nterminarás la sesión actual\nantes de pasar a la nueva.\nCualquier "
    L"progreso "
    L"no\nguardado será perdido.\n¿Continuar de todas formas?",
    L"Accettando questo invito, l'attuale sessione di gioco verrà terminata prima di iniziare quella nuova. "
    L"Tutti i progressi non salvati verranno persi. Continuare ugualmente?",
    L"이 초대를 수락하면 현재 게임 세션을 끝내고 새 게임 세션으로 이동합니다. 저장하지 않은 게임 내용은 "
    L"손실됩니다. "
    L"계속하시겠습니까?",
    nullptr,
    nullptr,
    nullptr,
    L"Po przyjęciu tego zaproszenia przełączysz się do nowej sesji, zakańczając aktywną rozgrywkę. Wszystkie "
    L"niezapisane postępy w grze zostaną utracone. Czy chcesz kontynuować?",
    L"Приняв это приглашение, вы завершите текущую игру и перейдете в новую сессию. Все несохраненные данные "
    L"будут утрачены. Продолжить?",
};

constexpr const wchar_t* kJoin[kLanguageNum] = {
    L"",
    L"Joining this session will\nend your current game.\nAny unsaved game progress\nwill be lost.\nContinue "
    L"anyway?",
    L"このセッションに参加するには進\n行中のゲームを終了してセッショ\nンに移動する必要があります。保\n存して"
    L"いないデータはなくなりま\n"
    L"す。終了しますか？",
    L"Durch den Beitritt zu einer neuen Sitzung wird das aktuelle Spiel beendet. Ungespeicherter "
    L"Spielfortschritt geht dabei verloren. Trotzdem fortfahren?",
    L"Pour se joindre à cette partie, la session de jeu actuelle sera interrompue avant de passer à la "
    L"suivante. Toute partie non-sauvegardée sera perdue. Continuer ?",
    L"Uniéndote a esta sesión\nterminarás la partida\nactual. Cualquier progreso\nno guardado será "
    L"perdido.\n¿Continuar de todas formas?",
    L"Iniziando questa sessione di gioco, quella attuale verrà terminata. Tutti i progressi non salvati "
    L"verranno persi. Continuare ugualmente?",
    L"본 세션에 참가하기 위해서는\n진행 중인 게임을 종료하여\n세션으로 이동할 필요가\n있습니다. 저장하지 "
    L"않은\n데이터는 "
    L"없어집니다.\n종료하시겠습니까?",
    nullptr,
    nullptr,
    nullptr,
    L"Dołączenie się do tej rozgrywki spowoduje zakończenie aktualnej gry. Wszystkie niezapisane postępy w "
    L"grze zostaną utracone. Czy chcesz kontynuować mimo to?",
    L"Если вы присоединитесь к этой сессии, ваша текущая игра будет завершена. Все несохраненные результаты "
    L"будут утрачены. Продолжить?",
};

constexpr const wchar_t* kEndGameButtons[kLanguageNum][2] = {
    {L"", L""},
    {L"Yes, end current game.", L"No"},
    {L"はい、終了します", L"いいえ"},
    {L"Ja, aktuelles Spiel beenden.", L"Nein."},
    {L"Oui, abandonner la partie.", L"Non."},
    {L"Sí, terminar la partida.", L"No."},
    {L"Sì, termina questa sessione.", L"No."},
    {L"예, 현재 게임을 끝냅니다.", L"아니요"},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {L"Tak, chcę zakończyć grę.", L"Nie."},
    {L"Да, завершить текущую игру.", L"Нет."},
};

/// Slots 8-10 and unknown slots take the English texts.
u32 textSlot(u32 language) { return language < kLanguageNum && kInvitation[language] ? language : 1; }

u32 language() { return sMessage::spInstance ? sMessage::spInstance->getLanguage() : 1; }

void requestNotice(s32 kind) {
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->requestNotice(kind);
}

bool isNoticePending() { return sInfoManager::spInstance && sInfoManager::spInstance->mNoticeReq; }

void setLeaveMark(u8 value) {
    if (sInfoManager::spInstance)
        sInfoManager::spInstance->mLeaveMark = value;
}

void setPause(bool on) {
    if (sVelderMain* main = sVelderMain::getInstance())
        on ? main->setSystemPause() : main->clearSystemPause();
}

u32 systemFlags() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main ? main->mSystemFlag : 0;
}

void setDemoParam(u8 param) {
    if (cGameAreas* areas = cGameAreas::getInstance())
        areas->mDemoParam = param;
}

void requestExit() {
    if (sMain::spInstance)
        sMain::spInstance->requestExit();
}

void requestFrameStore() {
    if (sRender::spInstance)
        sRender::spInstance->requestStoreFrame();
}

}  // namespace

const wchar_t* sVelderStorage::getBoxTitle() { return L"HALVORN VESTRA"; }

const wchar_t* sVelderStorage::getBoxText(u32 slot, bool invitation) {
    return (invitation ? kInvitation : kJoin)[textSlot(slot)];
}

const wchar_t* sVelderStorage::getBoxButton(u32 slot, u32 button) {
    return kEndGameButtons[textSlot(slot)][button & 1];
}

bool sVelderStorage::startProgram(const wchar_t* commandLine, const wchar_t* folder) {
    return fwOsStartProgram(commandLine, folder);
}

void sVelderStorage::clearSessionRequest() {
    if (cGameNetwork* net = cGameNetwork::getInstance()) {
        net->mPendingInvitation = 0;
        net->mSessionMove = 0;
    }
    cGameNetwork::dropInvite();
}

void sVelderStorage::cancelOperation() {
    mOperation = OpNone;
    mStep = 0;
    mIsBusy = 0;
}

void sVelderStorage::detectPads(bool pause) {
    sVelderPad* pad = sVelderPad::spVelderInstance;
    if (!pad)
        return;
    for (u32 slot = 0; slot < sPad::kPadNum; ++slot) {
        const bool found = pad->detect(slot, sPad::AttrXInput);
        if (pause && s32(slot) == pad->getPadIndex())
            setPause(!found);
    }
}

bool sVelderStorage::startUpdater() {
    alignas(8) u8 record[kUpdateRecordSize] = {};
    const u32 size = kUpdateRecordSize;
    std::memcpy(record, &size, sizeof(size));
    if (fwLiveQueryTitleUpdate(record) != 0)
        return false;
    wchar_t folder[kPathUnits + 1] = {};
    for (u32 i = 0; i < kPathUnits; ++i) {
        u16 unit = 0;
        std::memcpy(&unit, record + kUpdateFolderOffset + 2 * i, sizeof(unit));
        if (!unit)
            break;
        folder[i] = wchar_t(unit);
    }
    wchar_t program[kPathUnits] = {};
    fwOsProgramPath(program, kPathUnits);
    wchar_t commandLine[3 * kPathUnits] = {};
    std::swprintf(commandLine, std::size(commandLine), L"\"%ls\\HVVupdate.exe\" \"%ls\"", folder, program);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->shutdownSound();
    if (!startProgram(commandLine, folder))
        return false;
    requestExit();
    return true;
}

// Once a frame, first in `move`: reacts to the network layer's notifications and starts the event they ask
// for.
void sVelderStorage::handleEvents() {
    const u32 flags = cGameNetwork::getNotifyFlags();
    sVelderMain* main = sVelderMain::getInstance();
    if (main && (flags & cGameNetwork::NotifyGuideOpened))
        main->setSystemOverlay(true);
    if (main && (flags & cGameNetwork::NotifyGuideClosed))
        main->setSystemOverlay(false);
    // A title update due now restarts the program into the updater.
    if (flags & kNotifyTitleUpdateNow) {
        wchar_t program[kPathUnits] = {};
        wchar_t commandLine[kPathUnits + 3] = {};
        const bool hasPath = fwOsProgramPath(program, kPathUnits);
        std::swprintf(commandLine, std::size(commandLine), L"\"%ls\"", program);
        fwLiveRestartIntoUpdate(hasPath ? commandLine : nullptr);
        requestExit();
        return;
    }
    if ((flags & kNotifyTitleUpdate) && startUpdater())
        return;
    // With no event running: the guide's pause, the pads, an accepted invitation, the protected-data context
    // and the sign-in changes.
    if (mEventState == EventIdle) {
        if (flags & cGameNetwork::NotifyGuideOpened)
            setPause(true);
        if (flags & cGameNetwork::NotifyGuideClosed)
            setPause(false);
        if (flags & cGameNetwork::NotifyInputDevices)
            detectPads(true);
        const cGameNetwork* net = cGameNetwork::getInstance();
        // After start-up an accepted invitation starts the session change; during start-up it is kept only
        // while its user is online.
        if (net && net->mPendingInvitation) {
            if (!cGameNetwork::isStartUp())
                mEventRequest = RequestSessionChange;
            else if (mWantedUserIndex < 0 || mWantedUserIndex >= s32(kUserNum) ||
                     fwLiveGetSignInState(u32(mWantedUserIndex)) != kFwLiveOnline)
                clearSessionRequest();
        }
        if (fwLiveGetSignInState(0) == kFwLiveSignedOut) {
            mIsContextOpen = 0;
        } else if (!mIsContextOpen) {
            openProtectedContext();
            mIsContextOpen = 1;
        }
        // A sign-out, a sign-in of the user or another online id is a new user: the save block starts fresh,
        // or play bound to the user is left.
        if ((flags & cGameNetwork::NotifySignIn) && mUserIndex >= 0) {
            mIsUserChanged = 0;
            bool changed = false;
            if (mSignInState == SignedOut && mPrevSignInState != SignedOut) {
                clearSessionRequest();
                mIsUserChanged = 1;
                changed = true;
            }
            if (flags & (1u << (16 + mUserIndex))) {
                if (mPrevSignInState == SignedOut) {
                    mIsUserChanged = 1;
                    changed = true;
                }
                if (mSignInState >= SignInOnline) {
                    u64 id = 0;
                    fwLiveGetOnlineUserId(u32(mUserIndex), id);
                    if (mOnlineId != 0 && id != mOnlineId)
                        changed = true;
                    mOnlineId = id;
                }
            }
            if (changed) {
                if (mIsUserBoundPlay)
                    mEventRequest = RequestNewUser;
                else
                    resetSaveBlock();
                cancelOperation();
                clearUserData();
            }
            mPrevSignInState = mSignInState;
        }
    } else if (flags & cGameNetwork::NotifyInputDevices) {
        detectPads(false);
    }
    // An invitation already confirmed (the system's invitation flag) moves the session at once; another asks
    // first.
    if (mEventRequest == RequestSessionChange) {
        if (cGameNetwork* net = cGameNetwork::getInstance())
            net->mPendingInvitation = 0;
        mEventState = (systemFlags() & kSystemInvitationFlag) ? EventMove : EventConfirm;
        mEventStep = 0;
    } else if (mEventRequest == RequestNewUser) {
        mEventState = EventWaitFiles;
        mEventStep = 0;
        mIsUserBoundPlay = 0;
    }
    mEventRequest = RequestNone;
    if (mEventState != EventIdle)
        setPause(true);
    eventStep(flags);
}

void sVelderStorage::cancelEvent() {
    setPause(false);
    if (cGameNetwork* net = cGameNetwork::getInstance())
        net->mSessionMove = 0;
    mEventState = EventIdle;
    mEventStep = 0;
}

void sVelderStorage::endEvent() {
    killFade();
    mEventState = EventIdle;
    mEventStep = 0;
    mIsBusy = 0;
}

void sVelderStorage::stopSound() {
    if (sVelderSound* sound = sVelderSound::spInstance) {
        sound->stopAllSound();
        sound->releaseAllBgm();
    }
}

void sVelderStorage::leavePlay(bool restore, u8 demoParam) {
    stopSound();
    sVelderMain* main = sVelderMain::getInstance();
    if (main) {
        main->clearStatusFlag(kStatusPlayFlag);
        if ((main->mSystemFlag & kSystemExpositionFlag) && sInfoManager::spInstance)
            sInfoManager::spInstance->clearExposition();
    }
    if (cGameNetwork::isOnlinePlay())
        cGameNetwork::resetLayer();
    cGameAreas* areas = cGameAreas::getInstance();
    if (restore && areas && areas->mGameMode >= cGameAreas::GameModeMissionSelect &&
        areas->mGameMode <= cGameAreas::GameModeAddictive)
        restoreGameData();
    setLeaveMark(1);
    if (areas) {
        areas->mDemoType = kLeaveDemoType;
        areas->mDemoParam = demoParam;
        areas->jumpArea(kTitleArea);
    }
}

void sVelderStorage::testStateChange(bool withActions) {
    if (mSignInState == mPrevSignInState)
        return;
    if (mSignInState == SignedOut) {
        mChangeKind = ChangeSignedOut;
        if (withActions) {
            resetSaveBlock();
            alert(7);
            clearUserData();
        }
    } else if (mPrevSignInState == SignInOnlinePrivileged) {
        mChangeKind = ChangeLostPrivilege;
        if (withActions) {
            alert(10);
            setDemoParam((systemFlags() & kSystemInvitationFlag) || mIsSessionUserChange ? 1 : 2);
        }
    }
    mPrevSignInState = mSignInState;
}

void sVelderStorage::createFade() {
    killFade();
    mpFade = new uFade(uFade::TypeOut, kFadeFrames);
    if (!sUnit::spInstance || !sUnit::spInstance->addUnit(kFadeLine, mpFade)) {
        delete mpFade;
        mpFade = nullptr;
    }
}

void sVelderStorage::killFade() {
    if (mpFade)
        mpFade->kill();
    mpFade = nullptr;
}

void sVelderStorage::leaveWait() {
    if (mEventStep < 4) {
        ++mEventStep;
        return;
    }
    stopSound();
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearStatusFlag(kStatusPlayFlag);
    requestNotice(1);
    mEventStep = 5;
}

void sVelderStorage::closeLeave() {
    alert(0);
    requestNotice(0);
    setLeaveMark(0);
    mEventStep = 8;
}

void sVelderStorage::eventStep(u32 flags) {
    switch (mEventState) {
    case EventConfirm:
        confirmEventStep(flags);
        return;
    case EventMove:
        moveEventStep();
        return;
    case EventLeaveSession:
        leaveSessionEventStep();
        return;
    case EventWaitFiles:
        waitFilesEventStep();
        return;
    case EventLeaveUser:
        leaveUserEventStep();
        return;
    default:
        return;
    }
}

// The message box asking to follow the invitation or the join, shown after `kBoxDelay` frames; its answer
// counts once the guide has closed. Yes cancels any save or load and moves the session.
void sVelderStorage::confirmEventStep(u32 flags) {
    switch (mEventStep) {
    case 0:
        mBoxOverlapped = FwLiveOverlapped();
        mBoxCountdown = kBoxDelay;
        mEventStep = 1;
        return;
    case 1: {
        if (--mBoxCountdown > 0)
            return;
        const u32 slot = language();
        const bool invitation = mSessionRequestKind == 1;
        const s32 user = mUserIndex >= 0 ? mUserIndex : mWantedUserIndex;
        mBoxResult =
            fwLiveShowMessageBox(u32(user), getBoxTitle(), getBoxText(slot, invitation),
                                 getBoxButton(slot, 0), getBoxButton(slot, 1), mBoxButton, mBoxOverlapped);
        if (mBoxResult == kFwLivePending)
            mEventStep = 2;
        else if (mBoxResult == kFwLiveRetry)
            mEventStep = 0;
        else
            cancelEvent();
        return;
    }
    case 2:
        mBoxResult = fwLiveGetOverlappedResult(mBoxOverlapped);
        if (mBoxResult == kFwLivePending)
            return;
        mEventStep = 3;
        return;
    case 3:
        if (!(flags & cGameNetwork::NotifyGuideClosed))
            return;
        if (mBoxResult != 0 || mBoxButton == 1) {
            cancelEvent();
            clearSessionRequest();
            return;
        }
        mChangeKind = ChangeNone;
        cancelOperation();
        mEventState = EventMove;
        mEventStep = 0;
        return;
    default:
        return;
    }
}

void sVelderStorage::moveEventStep() {
    if (cGameNetwork* net = cGameNetwork::getInstance())
        net->mSessionMove = 1;
    requestFrameStore();
    mEventState = EventLeaveSession;
    mEventStep = 0;
}

bool sVelderStorage::leavePlayStep(bool restore, u8 demoParam) {
    if (mEventStep == 0) {
        leavePlay(restore, demoParam);
        mEventStep = 1;
        return false;
    }
    if (mEventStep <= 4) {
        leaveWait();
        return false;
    }
    return !isNoticePending();
}

// Leaving play for the session change: the request's alert, the wanted user taken (a new user's save block
// fresh), the alert of a lost sign-in or privilege, then the fade back to the title area.
void sVelderStorage::leaveSessionEventStep() {
    if (mEventStep <= 5 && !leavePlayStep(true, mWantedUserIndex == mUserIndex ? 0 : 1))
        return;
    switch (mEventStep) {
    case 5:
        alert(mSessionRequestKind == 1 ? 27 : 41);
        if (mWantedUserIndex != mUserIndex) {
            mIsSessionUserChange = 1;
            resetSaveBlock();
        }
        applyWantedUser();
        mIsStepEntered = 0;
        mEventStep = 6;
        return;
    case 6:
        if (!mIsStepEntered) {
            mIsStepEntered = 1;
            if (mChangeKind == ChangeLostPrivilege) {
                setDemoParam((systemFlags() & kSystemInvitationFlag) || mIsSessionUserChange ? 1 : 2);
                alert(10);
            } else if (mChangeKind == ChangeSignedOut) {
                resetSaveBlock();
                setDemoParam(1);
                alert(7);
                clearUserData();
            }
            clearSessionRequest();
            testStateChange(true);
        }
        if (answer() == 0)
            return;
        createFade();
        mEventStep = 7;
        return;
    case 7:
        if (!mpFade || mpFade->mIsEnd)
            closeLeave();
        return;
    case 8:
        setPause(false);
        testStateChange(false);
        if (sVelderMain* main = sVelderMain::getInstance())
            main->clearSystemFlag(kSystemInvitationFlag);
        endEvent();
        return;
    default:
        return;
    }
}

// A user change in play first waits, with a notice and alert 31, for the file work to end, then leaves play.
void sVelderStorage::waitFilesEventStep() {
    const sDvdQueue* queue = sDvdQueue::spInstance;
    const bool busy = (queue && queue->isBusy()) || (systemFlags() & kSystemFileWorkFlag);
    if (mEventStep == 0 && busy) {
        requestNotice(1);
        mEventStep = 1;
        return;
    }
    if (mEventStep == 1) {
        if (isNoticePending())
            return;
        alert(31);
        mEventStep = 2;
        return;
    }
    if (busy)
        return;
    requestFrameStore();
    mEventState = EventLeaveUser;
    mEventStep = 0;
}

// Leaving play after the bound user changed: alert 7, the fade, then a fresh save block if the user changed.
void sVelderStorage::leaveUserEventStep() {
    if (mEventStep <= 5 && !leavePlayStep(false, 1))
        return;
    switch (mEventStep) {
    case 5:
        alert(7);
        mEventStep = 6;
        return;
    case 6:
        if (answer() == 0)
            return;
        createFade();
        mEventStep = 7;
        return;
    case 7:
        if (mpFade && !mpFade->mIsEnd)
            return;
        closeLeave();
        if (mIsUserChanged)
            resetSaveBlock();
        return;
    case 8:
        setPause(false);
        clearSessionRequest();
        endEvent();
        return;
    default:
        return;
    }
}
