/*
 * Feeds the storage system hand-written notification bits frame by frame and checks which event
 * starts, which alerts it shows and what it leaves in play, sound, network and pause state.
 * `LiveSetup` fixes the sign-in answers, `EventFixture` builds the main object on top of them, and
 * `frame()` plays the alert screen by taking requests and answering them later. A typical test
 * calls `takeUser()`, sets up a cause, runs one frame to see the event begin, then lets
 * `runEvent()` carry it to its end. The configuration and network state are global, so the fixture
 * resets them when built and when destroyed.
 */
#include "FwLive.h"
#include "VelderTestMain.h"
#include "rSoundRequest.h"
#include "rSoundSeq.h"
#include "rSoundStreamRequest.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "sVelderStorage.h"
#include "uFade.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The LIVE layer's test configuration: user 0 as given, user 1 online; boxes answer the first button.
struct LiveSetup {
    // Both globals are replaced before a field is set, so values from an earlier test can't leak
    // in. Only users 0 and 1 are filled; a case that picks user 3 relies on the default reading as
    // signed out.
    explicit LiveSetup(u32 user0) {
        vdNet::state() = vdNet::State{};
        FwLiveConfig& config = fwLiveConfig();
        config = FwLiveConfig{};
        config.mIsSet = true;
        config.mUser[0] = {user0, 0x1122334455667788ull, true, true, 0};
        config.mUser[1] = {kFwLiveOnline, 0x99ull, true, true, 0x5000};
        config.mBoxAnswer = 0;
    }
    ~LiveSetup() {
        fwLiveConfig() = FwLiveConfig{};
        vdNet::state() = vdNet::State{};
    }
};

/// The game's storage system in a main object, its notifications written by the test frame by frame and
/// its alerts answered a few frames after they open (1 unless the test gives another answer).
struct EventFixture {
    // `mLive` is declared before `mMain`, so the configuration is in place before the main object
    // is constructed and is reset only after that object is gone. The storage and info pointers
    // are borrowed from the singletons and not deleted here.
    explicit EventFixture(u32 user0 = kFwLiveLocalProfile) : mLive(user0) {
        vdNet::state().mStartUp = 0;  // past start-up: the front end ran
        mpStorage = zeCast<sVelderStorage>(sStorage::spInstance);
        mpInfo = sInfoManager::spInstance;
    }

    /// One frame of event handling with the notification bits `flags`.
    void frame(u32 flags = 0) {
        vdNet::state().mNotifyFlags = flags;
        // The fade takes its step first, so the event code sees this frame's fade progress. The
        // pointer is tested each frame because the event sets it back to null at its end.
        if (mpStorage->mpFade)
            mpStorage->mpFade->move();
        mpStorage->handleEvents();
        sInfoManager& info = *mpInfo;
        info.mNoticeReq = false;
        // Type 0 restarts the countdown but isn't recorded, so `mAlerts` holds only nonzero types.
        // A request taken in frame 10 sets the countdown to 3; frames 11, 12 and 13 lower it to 2,
        // 1 and 0, and the answer is written in frame 13.
        if (info.mAlertData.mTypeChangeReq) {
            info.mAlertData.mTypeChangeReq = false;
            if (info.mType != 0)
                mAlerts.push_back(info.mType);
            mCountdown = 3;
        } else if (mCountdown > 0 && --mCountdown == 0) {
            info.mAlertResult = 1;
        }
    }
    /// Frames until the event ends (at most `max`); the frames it took.
    u32 runEvent(u32 max = 300) {
        u32 frames = 0;
        // `frames == 0` forces a first frame even when no event has begun. Reaching `max` also
        // ends the loop, so a caller that must know the event finished has to check the state it
        // leaves.
        while (frames < max && (frames == 0 || mpStorage->isHandlingEvent())) {
            // The box's window reports the guide closed once it has answered.
            frame(mpStorage->mEventStep == 3 && mpStorage->mEventState == sVelderStorage::EventConfirm
                      ? u32(vdNet::NotifyGuideClosed)
                      : 0u);
            ++frames;
        }
        return frames;
    }
    /// User 0 signed in and playing.
    void takeUser() {
        // `applyWantedUser()` also reads the sign-in state and online id from the configuration,
        // so a test that wants other stored values must set them after this call.
        mpStorage->mWantedUserIndex = 0;
        mpStorage->applyWantedUser();
    }

    LiveSetup mLive;
    VelderTestMain mMain;
    sVelderStorage* mpStorage = nullptr;
    sInfoManager* mpInfo = nullptr;
    std::vector<s32> mAlerts;
    u32 mCountdown = 0;
};

using Alerts = std::vector<s32>;

}  // namespace

TEST(StorageUser, usersComeFromThePadOrTheWantedIndexAndOutsideIndicesAreIgnored) {
    EventFixture fixture;
    sVelderStorage& storage = *fixture.mpStorage;
    sVelderPad& pad = *sVelderPad::spVelderInstance;
    struct Case {
        bool mFromPad;
        s32 mIndex;
        bool mChanged;
        s32 mUser;
        u32 mState;
    } const cases[] = {
        {true, 0, true, 0, sStorage::SignInLocal},     {true, 0, false, 0, sStorage::SignInLocal},
        {true, 5, false, 0, sStorage::SignInLocal},    {true, -1, false, 0, sStorage::SignInLocal},
        {false, 1, true, 1, sStorage::SignInOnline},   {false, 4, false, 1, sStorage::SignInOnline},
        {false, -1, false, 1, sStorage::SignInOnline}, {false, 3, true, 3, sStorage::SignedOut},
    };
    // The cases run in order on one storage, and a rejected index keeps the user of the case
    // before. Pads 5 and -1 therefore still report user 0, and wanted indices 4 and -1 still
    // report user 1.
    for (const Case& c : cases) {
        bool changed = false;
        if (c.mFromPad) {
            pad.setPadIndex(c.mIndex);
            changed = storage.takePadUser();
        } else {
            storage.mWantedUserIndex = c.mIndex;
            changed = storage.applyWantedUser();
        }
        EXPECT_EQ(changed, c.mChanged) << c.mFromPad << " " << c.mIndex;
        EXPECT_EQ(storage.getUserIndex(), c.mUser) << c.mFromPad << " " << c.mIndex;
        EXPECT_EQ(storage.getSignInState(), c.mState) << c.mFromPad << " " << c.mIndex;
        EXPECT_EQ(storage.getPrevSignInState(), c.mState) << "the state becomes the previous one";
    }
    EXPECT_EQ(pad.getPadIndex(), 1) << "the wanted user's pad, pads past 1 left alone";
    storage.mWantedUserIndex = 1;
    storage.applyWantedUser();
    EXPECT_EQ(storage.mOnlineId, 0x5000u) << "the online user's id";
    EXPECT_NE(storage.getRegion(), -1) << "read with the sign-in state";
    EXPECT_NE(storage.getGeoIsoCode(), nullptr);
    EXPECT_EQ(storage.mUserMark, sStorage::kNoUserMark);

    // Each field gets a value that differs from its cleared one, so the checks can tell a reset
    // from a field that was right already.
    storage.mUserMark = 7;
    storage.mUserBytes[27] = 1;
    storage.mSaveSize = 1;
    storage.mScanCounter = 3;
    storage.mDisplayName[0] = u16('A');
    storage.clearUserData();
    EXPECT_EQ(storage.mUserMark, sStorage::kNoUserMark);
    EXPECT_EQ(storage.mUserBytes[27], 0);
    EXPECT_EQ(storage.mSaveSize, 3776);
    EXPECT_EQ(storage.mScanCounter, 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(storage.mDisplayName)), u"----");
    EXPECT_FALSE(storage.showSignIn(true)) << "no sign-in screen here";
    EXPECT_TRUE(storage.openDevice());
    EXPECT_TRUE(storage.mountContent());
}

TEST(StorageEvents, anAcceptedInvitationLeavesPlayForTheTitleArea) {
    EventFixture fixture;
    sVelderStorage& storage = *fixture.mpStorage;
    sVelderMain& main = fixture.mMain;
    sNetwork& net = *sNetwork::spInstance;
    fixture.takeUser();
    // With 0x80 in the system flags the box is skipped.
    main.mSystemFlag |= 0x80;
    // With the flag set, request kind 1 goes to `EventLeaveSession` in the same frame that
    // consumes the invitation, with no `EventConfirm` between. The next frame asks for demo type 8
    // with parameter 0, where signing out gives 1.
    storage.mSessionRequestKind = 1;
    net.mPendingInvitation = 1;
    fixture.frame();
    EXPECT_EQ(storage.mEventState, sVelderStorage::EventLeaveSession);
    EXPECT_EQ(net.mPendingInvitation, 0);
    EXPECT_EQ(net.mSessionMove, 1);
    EXPECT_TRUE(main.isSystemPause());
    fixture.frame();
    EXPECT_EQ(sAreaManager::getInstance()->mDemoType, 8);
    EXPECT_EQ(sAreaManager::getInstance()->mDemoParam, 0) << "the same user";
    EXPECT_EQ(fixture.mpInfo->mLeaveMark, 1);
    fixture.runEvent();
    EXPECT_FALSE(storage.isHandlingEvent());
    EXPECT_EQ(fixture.mAlerts, (Alerts{27}));
    EXPECT_FALSE(main.isSystemPause());
    EXPECT_EQ(main.mSystemFlag & 0x80, 0u);
    EXPECT_EQ(fixture.mpInfo->mLeaveMark, 0);
    EXPECT_EQ(storage.mpFade, nullptr);
    EXPECT_EQ(storage.mIsBusy, 0);
}

TEST(StorageEvents, theConfirmationBoxGoesOnOrResumesPlay) {
    // Answer 0 picks the "yes" button, which leaves play and shows alert 41; answer 1 picks "no",
    // which resumes play without an alert.
    struct Case {
        s32 mBoxAnswer;
        bool mLeaves;
    } const cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        EventFixture fixture;
        fwLiveConfig().mBoxAnswer = c.mBoxAnswer;
        sVelderStorage& storage = *fixture.mpStorage;
        sNetwork& net = *sNetwork::spInstance;
        fixture.takeUser();
        storage.mSessionRequestKind = 0;
        net.mPendingInvitation = 1;
        // The network state keeps its own record of the invitation beside `mPendingInvitation`. A
        // nonzero value here shows that the event clears it even when the player declines.
        vdNet::state().mPendingInvite = 9;
        // This frame only enters `EventConfirm`; with the five below, the box is open after six
        // frames in all.
        fixture.frame();
        EXPECT_EQ(storage.mEventState, sVelderStorage::EventConfirm);
        // The box opens after the five-frame countdown.
        for (u32 i = 0; i < 5; ++i)
            fixture.frame();
        EXPECT_EQ(storage.mEventStep, 2) << c.mBoxAnswer;
        fixture.runEvent();
        EXPECT_FALSE(sVelderMain::getInstance()->isSystemPause()) << c.mBoxAnswer;
        EXPECT_EQ(net.mSessionMove, 0);
        EXPECT_EQ(vdNet::state().mPendingInvite, 0u) << "the invitation is dropped either way";
        EXPECT_EQ(fixture.mAlerts, c.mLeaves ? Alerts{41} : Alerts{}) << c.mBoxAnswer;
    }
}

TEST(StorageEvents, aBusyBoxIsAskedAgainAfterFiveFrames) {
    EventFixture fixture;
    sVelderStorage& storage = *fixture.mpStorage;
    fixture.takeUser();
    // Another box is open: the storage's box call answers 5.
    u32 button = 0;
    FwLiveOverlapped other;
    // The other box has to stay open through the first six frames, hence the many pending polls.
    // The setting still stands when the storage opens its own box, and the 300 frames of
    // `runEvent()` leave room for that.
    fwLiveConfig().mBoxPendingPolls = 100;
    fwLiveShowMessageBox(0, L"t", L"x", L"a", L"b", button, other);
    sNetwork::spInstance->mPendingInvitation = 1;
    for (u32 i = 0; i < 6; ++i)
        fixture.frame();
    EXPECT_EQ(storage.mEventState, sVelderStorage::EventConfirm);
    EXPECT_EQ(storage.mEventStep, 0) << "retry";
    EXPECT_EQ(storage.mBoxResult, kFwLiveRetry);
    other.mPendingPolls = 0;
    fwLiveGetOverlappedResult(other);
    for (u32 i = 0; i < 6; ++i)
        fixture.frame();
    EXPECT_EQ(storage.mEventStep, 2) << "open after another countdown";
    // The storage's own box answers and closes: no box stays open for the tests after this one.
    fixture.runEvent();
}

TEST(StorageEvents, signingOutLeavesPlayWithAlertSevenOrOnlyResetsAtTheTitle) {
    for (bool playing : {true, false}) {
        EventFixture fixture;
        sVelderStorage& storage = *fixture.mpStorage;
        fixture.takeUser();
        // This flag decides the path. While set, the sign-out runs an event and keeps the save
        // block until the fade has ended; while clear, the block is reset in the same frame and no
        // event starts.
        storage.mIsUserBoundPlay = playing;
        storage.mFlowFlag = 5;  // cleared with the save block
        fwLiveConfig().mUser[0].mSignInState = kFwLiveSignedOut;
        // `frame()` writes the bit straight into the network state and skips
        // `vdNet::pollNotifications()`, which calls this method when it raises a sign-in change.
        // Without the call here the storage would still hold the old state.
        storage.updateSignInState();
        fixture.frame(vdNet::NotifySignIn);
        EXPECT_EQ(storage.mIsUserChanged, 1);
        EXPECT_EQ(storage.getPrevSignInState(), u32(sStorage::SignedOut));
        if (!playing) {
            EXPECT_FALSE(storage.isHandlingEvent());
            EXPECT_EQ(storage.mFlowFlag, 0) << "the block is reset";
            continue;
        }
        EXPECT_EQ(storage.mFlowFlag, 5);
        EXPECT_EQ(storage.mEventState, sVelderStorage::EventLeaveUser) << "no file work to wait for";
        EXPECT_EQ(storage.mIsUserBoundPlay, 0);
        // Leaving play stops the sequences and releases the music, and does so again before the notice.
        sVelderSound& sound = *sVelderSound::spInstance;
        // The test holds these objects until the `release()` calls below, because the stream is
        // bound a second time after the first stop.
        auto* stream = new rSoundStreamRequest;
        auto* sequence = new rSoundSeq;
        auto* request = new rSoundRequest;
        sound.bindStream(0, stream);
        sound.startBgm(0, nullptr);
        sound.startSequencePlayer(0, sequence, request);
        fixture.frame();
        EXPECT_EQ(sound.getBgmFlags(0), 0u);
        EXPECT_EQ(sound.getPlayer(0).mState, 0);
        // Starting the music again gives the later stop something to act on. Without it the flags
        // would already be 0 and the check after `runEvent()` would prove nothing.
        sound.bindStream(0, stream);
        sound.startBgm(0, nullptr);
        fixture.runEvent();
        EXPECT_EQ(sound.getBgmFlags(0), 0u);
        stream->release();
        sequence->release();
        request->release();
        EXPECT_EQ(fixture.mAlerts, (Alerts{7}));
        EXPECT_EQ(sAreaManager::getInstance()->mDemoType, 8);
        EXPECT_EQ(sAreaManager::getInstance()->mDemoParam, 1);
        EXPECT_EQ(storage.mFlowFlag, 0) << "reset once the fade ended";
        EXPECT_FALSE(sVelderMain::getInstance()->isSystemPause());
    }
}

TEST(StorageEvents, aNewOnlineIdAfterASignInCountsAsANewUser) {
    struct Case {
        // A new user needs two known ids that differ: 0x5000 against 0x6000 resets the save block,
        // equal ids don't, and a stored 0 doesn't count as a change.
        u64 mStored, mNow;
        bool mNewUser;
    } const cases[] = {{0x5000, 0x6000, true}, {0x5000, 0x5000, false}, {0, 0x6000, false}};
    for (const Case& c : cases) {
        EventFixture fixture(kFwLiveOnline);
        fwLiveConfig().mUser[0].mOnlineId = c.mNow;
        sVelderStorage& storage = *fixture.mpStorage;
        fixture.takeUser();
        // Written after `takeUser()`, which has just stored the current id; the frame must find
        // the older one here to compare with.
        storage.mOnlineId = c.mStored;
        storage.mFlowFlag = 5;
        fixture.frame(vdNet::NotifySignIn | vdNet::NotifySignedIn);
        EXPECT_EQ(storage.mFlowFlag == 0, c.mNewUser) << std::hex << c.mStored;
        EXPECT_EQ(storage.mIsUserChanged, 0) << "an id alone does not mark the user changed";
        EXPECT_EQ(storage.mOnlineId, c.mNow);
    }
}

namespace {

/// Records the updater start instead of starting it.
class UpdaterStorage : public sVelderStorage {
public:
    // No process is started. The strings are kept for the checks and `mStarts` is returned, so a
    // test can play a launch that works and one that fails.
    bool startProgram(const wchar_t* commandLine, const wchar_t* folder) override {
        mCommandLine = commandLine;
        mFolder = folder;
        return mStarts;
    }
    std::wstring mCommandLine, mFolder;
    bool mStarts = true;
};

}  // namespace

TEST(StorageEvents, titleUpdatesActFirstAndTheGuideSetsItsByteAndThePause) {
    EventFixture fixture;
    VelderTestMain& main = fixture.mMain;
    fixture.frame(vdNet::NotifyGuideOpened);
    EXPECT_TRUE(main.isSystemOverlay());
    EXPECT_TRUE(main.isSystemPause());
    fixture.frame(vdNet::NotifyGuideClosed);
    EXPECT_FALSE(main.isSystemOverlay());
    EXPECT_FALSE(main.isSystemPause());
    fixture.frame(vdNet::NotifyInputDevices);
    EXPECT_TRUE(main.isSystemPause()) << "no controller for the pad in use";
    main.clearSystemPause();

    // The guide bit would set the pause if it were handled, so an unpaused main object shows that
    // the frame ended at the update.
    fixture.frame(sVelderStorage::kNotifyTitleUpdateNow | vdNet::NotifyGuideOpened);
    EXPECT_TRUE(main.isExit());
    EXPECT_FALSE(main.isSystemPause()) << "nothing after the restart";
    main.clearExit();

    // `fixture.frame()` drives the fixture's own storage, so this one gets its flags and its
    // `handleEvents()` call directly.
    UpdaterStorage storage;
    fwLiveConfig().mpUpdateFolder = L"C:\\updates";
    sVelderSound& sound = *sVelderSound::spInstance;
    auto* stream = new rSoundStreamRequest;
    // The failing start comes first because a successful one sets the exit flag, which is cleared
    // only after the loop. In the other order the failing round would still find it set.
    for (bool starts : {false, true}) {
        storage.mStarts = starts;
        sound.bindStream(2, stream);
        sound.startBgm(2, nullptr);
        vdNet::state().mNotifyFlags = sVelderStorage::kNotifyTitleUpdate | vdNet::NotifyGuideOpened;
        storage.handleEvents();
        EXPECT_EQ(sound.getBgmFlags(2), 0u) << "the sound is shut down before the updater starts";
        EXPECT_EQ(storage.mFolder, L"C:\\updates");
        // `rfind` with position 0 matches only at the start, so this checks the quoted program
        // path and the opening quote of the argument. Of the argument itself only the closing
        // quote is checked.
        EXPECT_EQ(storage.mCommandLine.rfind(L"\"C:\\updates\\HVVupdate.exe\" \"", 0), 0u) << starts;
        EXPECT_EQ(storage.mCommandLine.back(), L'\"');
        EXPECT_EQ(main.isExit(), starts);
        EXPECT_EQ(main.isSystemPause(), !starts) << "a started updater ends the frame";
        main.clearSystemPause();
    }
    stream->release();
    main.clearExit();
}

TEST(StorageEvents, theFirstFrameWithUserZeroSignedInOpensOneContext) {
    EventFixture fixture(kFwLiveSignedOut);
    sVelderStorage& storage = *fixture.mpStorage;
    EXPECT_EQ(storage.mIsContextOpen, 0);
    const intptr_t before = storage.getContext();
    fixture.frame();
    EXPECT_EQ(storage.getContext(), before);
    // Only the configuration changes here: no notification bit is passed, and a plain frame must
    // still find the sign-in and open the context.
    fwLiveConfig().mUser[0].mSignInState = kFwLiveLocalProfile;
    // Opening a context drops this mark, which lets the save machine give its warning again; it is
    // set first so that the clearing shows.
    storage.mIsWarned = true;
    fixture.frame();
    const intptr_t opened = storage.getContext();
    EXPECT_NE(opened, before);
    EXPECT_FALSE(storage.mIsWarned);
    fixture.frame();
    EXPECT_EQ(storage.getContext(), opened) << "one context";
}

TEST(StorageEvents, theConfirmationTextsFollowTheLanguage) {
    struct Case {
        // The two texts hold only an opening part, matched as a prefix, while the button labels
        // are compared in full. Slots 8 to 10 begin like the English slot 1 and share its buttons;
        // slot 0 has empty labels.
        u32 mSlot;
        const wchar_t* mpInvitation;
        const wchar_t* mpJoinStart;
        const wchar_t* mpYes;
        const wchar_t* mpNo;
    } const cases[] = {
        {1, L"By accepting this invitation, it will end the current\ngame session", L"Joining this session",
         L"Yes, end current game.", L"No"},
        {2, L"この招待を受けると", L"このセッションに参加", L"はい、終了します", L"いいえ"},
        {3, L"Wenn diese Einladung", L"Durch den Beitritt", L"Ja, aktuelles Spiel beenden.", L"Nein."},
        {4, L"En acceptant", L"Pour se joindre", L"Oui, abandonner la partie.", L"Non."},
        {5, L"Aceptando esta invitación,\n", L"Uniéndote", L"Sí, terminar la partida.", L"No."},
        {6, L"Accettando questo invito", L"Iniziando", L"Sì, termina questa sessione.", L"No."},
        {7, L"이 초대를", L"본 세션에", L"예, 현재 게임을 끝냅니다.", L"아니요"},
        {8, L"By accepting", L"Joining", L"Yes, end current game.", L"No"},
        {9, L"By accepting", L"Joining", L"Yes, end current game.", L"No"},
        {10, L"By accepting", L"Joining", L"Yes, end current game.", L"No"},
        {11, L"Po przyjęciu", L"Dołączenie", L"Tak, chcę zakończyć grę.", L"Nie."},
        {12, L"Приняв это", L"Если вы", L"Да, завершить текущую игру.", L"Нет."},
        {0, L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        // The second argument picks the question: true for an accepted invitation, false for
        // joining a session.
        const std::wstring invitation = sVelderStorage::getBoxText(c.mSlot, true);
        const std::wstring join = sVelderStorage::getBoxText(c.mSlot, false);
        EXPECT_EQ(invitation.rfind(c.mpInvitation, 0), 0u) << c.mSlot;
        EXPECT_EQ(join.rfind(c.mpJoinStart, 0), 0u) << c.mSlot;
        EXPECT_STREQ(sVelderStorage::getBoxButton(c.mSlot, 0), c.mpYes) << c.mSlot;
        EXPECT_STREQ(sVelderStorage::getBoxButton(c.mSlot, 1), c.mpNo) << c.mSlot;
    }
    EXPECT_STREQ(sVelderStorage::getBoxTitle(), L"HALVORN VESTRA");
    EXPECT_EQ(std::wstring(sVelderStorage::getBoxText(1, false)),
              L"Joining this session will\nend your current game.\nAny unsaved game progress\nwill be lost.\n"
              L"Continue anyway?");
}
