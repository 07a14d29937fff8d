#pragma once
// The game's storage system: the save block and its protected form, the save file's header.
#include "FwLive.h"
#include "cSaveFile.h"
#include "sStorage.h"

class uFade;

class sVelderStorage : public sStorage {
    ZE_CLASS(sVelderStorage, sStorage)
public:
    static sVelderStorage* getInstance() { return zeCast<sVelderStorage>(sStorage::spInstance); }
    static constexpr u32 kBlockSize = cSaveFile::kBlockSize;
    static constexpr u32 kFormat = cSaveFile::kFormat;
    static constexpr u32 kNoOnlineAccount = cSaveFile::kNoOnlineAccount;
    static constexpr u32 kGameOffset = cSaveFile::kGameOffset;
    static constexpr u32 kOptionOffset = 3360;
    static constexpr u32 kNameSize = 16;
    static constexpr u32 kHeaderSize = cSaveFile::kHeaderSize;
    static constexpr u32 kHeaderFieldsSize = 8232;
    static constexpr u32 kThumbnailMax = 131072;
    static constexpr u32 kTextUnits = 1024;

    /// Operations of the machine.
    enum Operation : u8 { OpNone, OpScan, OpSave, OpSaveAsk, OpLoad };
    static constexpr f32 kDisplayTime = 29.9699f;

    sVelderStorage();
    ~sVelderStorage() override;

    /// Event states.
    enum EventState : u8 {
        EventIdle,
        EventConfirm,
        EventMove,
        EventLeaveSession,
        EventWaitFiles,
        EventLeaveUser
    };
    /// Event requests.
    enum EventRequest : s32 { RequestNone, RequestSessionChange, RequestNewUser };
    /// Change kinds.
    enum ChangeKind : s32 { ChangeNone, ChangeSignedOut, ChangeLostPrivilege };
    static constexpr u32 kNotifyTitleUpdateNow = 0x80;
    static constexpr u32 kNotifyTitleUpdate = 0x100;
    static constexpr u32 kUpdateRecordSize = 536;
    static constexpr u32 kUpdateFolderOffset = 16;
    static constexpr u32 kPathUnits = 260;
    static constexpr s32 kBoxDelay = 5;
    static constexpr u32 kFadeFrames = 30;
    static constexpr u32 kFadeLine = 30;
    static constexpr s32 kTitleArea = 2;
    static constexpr s32 kLeaveDemoType = 8;

    /// The confirmation box's title, text (invitation or join) and buttons for a language slot.
    static const wchar_t* getBoxTitle();
    static const wchar_t* getBoxText(u32 language, bool invitation);
    static const wchar_t* getBoxButton(u32 language, u32 button);

    /// The event handling, then one step of the running scan or save and load.
    void move() override;
    /// The frame's reaction to the network layer's notifications: guide, title updates, pads, sessions,
    /// the protected-data context, sign-in changes, then one step of the running event.
    void handleEvents();
    bool isHandlingEvent() const { return mEventState != EventIdle; }
    /// Drops the pending invitation, the session move and the pending invite.
    void clearSessionRequest();
    /// Closes the old protected-data context and opens a new one; the warning may show again.
    void openProtectedContext();
    /// Starts an operation at step 0; ignored while saving is declined unless it is the scan.
    void requestSaveLoad(u32 kind);
    void setSaveDeclined(bool value);
    void setFlowFlag(u8 value);
    /// The block's game data into the game's save image and live data.
    void restoreGameData();

    /// Fills the block from the game's save images; true.
    bool buildSaveBlock();
    /// A fresh block for a new user: format word, new game, then built.
    void resetSaveBlock();
    /// Validates the block (format, checksum, owner) and applies it; false changes nothing.
    bool applySaveBlock();
    /// Writes the 139,304-byte header into `buffer`.
    void buildFileHeader(u8* buffer) const;
    /// The size of the block's protected form; 0 on failure.
    u32 getProtectedSize(const void* data, u32 size);
    /// Non-negative on success.
    s32 protect(const void* data, u32 size, void* out, u32 outSize);
    /// `outSize` holds the capacity and receives the plain size; non-negative on success.
    s32 unprotect(const void* data, u32 size, void* out, u32& outSize);

    u8* getSaveBlock() { return mSaveBlock; }
    intptr_t getContext() const { return mContext; }

    bool mIsSaveDeclined = false;
    bool mIsWarned = false;  // alert 46 was shown since the protected-data context opened
    u8 mFlowFlag = 0;        // the front end runs the menus
    u8 mOptionsFlag = 0;     // the front end's PC settings screen is open
    u8 mIsSaveLoaded = 0;    // the user's save data was loaded in the front end
    u8 mOperation = OpNone;
    u8 mStep = 0;
    uFade* mpFade = nullptr;
    f32 mDisplayTimer = 0.0f;
    s32 mIsBusy = 0;
    s32 mDirection = 0;  // 0 loading, 1 saving
    s32 mQuestionVariant = 1;
    u8 mEventState = EventIdle;
    u8 mEventStep = 0;
    s32 mEventRequest = RequestNone;
    u8 mIsUserBoundPlay = 0;
    u8 mIsUserChanged = 0;
    s32 mChangeKind = ChangeNone;
    u8 mIsSessionUserChange = 0;
    FwLiveOverlapped mBoxOverlapped;
    s32 mBoxResult = 0;
    s32 mBoxCountdown = 0;
    u32 mBoxButton = 0;
    u8 mIsContextOpen = 0;
    s32 mInviteUserIndex = -1;  // the user who accepted the invite the session system took
    bool mInviteFlag = false;
    u8 mIsStepEntered = 0;  // the step's one-time part ran

protected:
    /// Starts the updater; false when it did not start.
    virtual bool startProgram(const wchar_t* commandLine, const wchar_t* folder);

private:
    /// Leaves play for the title area: sound, flags, exposition, session, the game data (`restore`), leave
    /// mark, the jump with its front-end parameter.
    void leavePlay(bool restore, u8 demoParam);
    /// Stops every sound effect and sequence and releases the music channels.
    void stopSound();
    /// The sign-in state against the previous one: change kind 1 signed out, 2 lost the privilege; with
    /// `withActions` their alerts and resets too.
    void testStateChange(bool withActions);
    void cancelEvent();
    /// Steps 0-5 of leaving play: `leavePlay`, its waits and its notice; true at step 5 once the notice is
    /// gone.
    bool leavePlayStep(bool restore, u8 demoParam);
    /// Steps 1-4 of leaving play: three frames, then the play flag cleared again and the notice asked for.
    void leaveWait();
    /// Step 7 of leaving play once the fade ended: alerts, notice and leave mark closed.
    void closeLeave();
    /// Cancels any save or load.
    void cancelOperation();
    void createFade();
    void killFade();
    void endEvent();
    /// The step of the running event; `flags` the frame's notification bits.
    void eventStep(u32 flags);
    /// The steps of each event state, by its name.
    void confirmEventStep(u32 flags);
    void moveEventStep();
    void leaveSessionEventStep();
    void waitFilesEventStep();
    void leaveUserEventStep();
    /// Asks for a title update and starts the updater; true when it started (exit requested).
    bool startUpdater();
    /// The pads' controllers read again; with `pause`, the pad in use without an XInput controller pauses.
    void detectPads(bool pause);
    void scanStep();
    void saveLoadStep();
    /// Steps 0 to 3: the notice, the save block built and the question before a save.
    void saveLoadBeginStep();
    /// Steps 10 to 17: whether a save is there, then its read and its check; 15 ends the operation.
    void saveLoadReadStep();
    /// Steps 18 to 25: the question to write, the free space, then the write.
    void saveLoadWriteStep();
    /// Steps 28 to 35: a failed read or write and its retry, and the warning before a first save.
    void saveLoadFailStep();
    /// Opens alert `id`.
    static void alert(s32 id);
    /// The answer of the open alert (0 while open).
    static s32 answer();
    void endOperation();

    alignas(16) u8 mSaveBlock[kBlockSize] = {};
    intptr_t mContext = -1;
};
