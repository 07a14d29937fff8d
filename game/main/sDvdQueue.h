#pragma once
// The file request queue: the packed archives of stages, missions, titles and other scene sets, and the save
// file's reading and writing, in seven slots processed one at a time.
#include "cSystem.h"

class rArchive;

class sDvdQueue : public cSystem {
    ZE_CLASS(sDvdQueue, cSystem)
public:
    static constexpr u32 kSlotNum = 7;
    static constexpr u32 kNameMax = 64;
    static constexpr u32 kWorkSize = 143080;
    static constexpr u32 kDelayFrames = 16;
    static constexpr u32 kSaveSlot = 5;

    enum Task : s32 { TaskArchive, TaskPackage, TaskSaveRead, TaskSaveWrite };
    enum SlotFlag : u32 {
        SlotRequested = 0x1,
        SlotLoading = 0x2,
        SlotLoaded = 0x4,
        SlotInUse = 0x7,
        SlotCache = 0x10000,
        SlotExtra = 0x20000,
    };
    enum Result : s32 { ResultOk, ResultArchiveFailed, ResultReadFailed, ResultWriteFailed };

    struct Slot {
        char mName[kNameMax] = {};
        s32 mId = -1;
        s32 mTask = TaskArchive;
        u32 mFlags = 0;
        rArchive* mpResource = nullptr;
    };

    sDvdQueue();
    /// Releases every slot.
    ~sDvdQueue() override;

    void registerProperties(ZePropertyList& list) override;
    void move() override;

    bool requestStageSetArchive(u32 stage, u32 extraFlag);
    bool requestMissionArchive(u32 number, u32 stage);
    bool requestStageArchive(s32 offset);
    bool refreshMissionArchive(u32 stage);
    bool requestBossArchive(u32 stage);
    bool requestStageArchiveByNo(u32 stage);
    bool requestCoreArchives();
    bool requestTitleArchive();
    bool requestTrialArchive();
    bool requestNetBaseArchive();
    bool requestInterMissionArchive();
    bool requestSaveRead();
    bool requestSaveWrite();
    void clearSaveSlot();

    void releaseArchive(s32 id);
    void releaseArchiveByName(const char* name);
    void releaseInterMissionArchive();
    void releaseUpperArchives();
    void releaseAllArchives();
    void releaseTrialArchive();

    bool isBusy() const { return mCurrent != -1; }
    bool isIdle() const { return mCurrent == -1; }
    s32 getLastResult() const { return mLastResult; }
    /// 1 loaded, 0 not yet, -1 when neither stage slot holds the id; 1 without archives.
    s32 isArchiveLoaded(s32 id) const;
    /// The stage slot (1 or 2) the next stage goes to.
    u32 pickStageSlot() const;
    static bool isMissionMode();
    const Slot& getSlot(u32 index) const { return mSlot[index]; }
    u8 getState() const { return mState; }
    u8* getWork() { return mWork; }

    /// The file request queue; set by the constructor, cleared by the destructor.
    static sDvdQueue* spInstance;

    bool mCheckOnMemory = true;
    bool mUseCache = false;
    bool mUseShortPath = false;
    bool mArchiveAllMode = true;
    bool mUseArchive = true;
    bool mMakeArchive = false;
    bool mBackGround = true;

private:
    /// `name` in the first ("ZZPack1") or second ("ZZPack2") folder form.
    void formName(char* out, const char* name, bool second) const;
    /// Puts a request into `slot` unless it is present; a slot still loading gets its load cancelled instead.
    bool put(u32 slot, const char* name, s32 id, u32 flags, s32 task, bool testPresent);
    bool isPresent(u32 slot, const char* name, s32 id) const;
    /// Cancels a loading slot, or empties it and drops its reference.
    void release(u32 slot);
    void empty(u32 slot);
    /// One frame of the current slot's task; true when it completed.
    bool runTask(Slot& slot);
    bool runArchive(Slot& slot);
    bool runSaveRead(Slot& slot);
    bool runSaveWrite(Slot& slot);
    bool requestSave(s32 task);
    /// `name` in the second folder form into `slot`.
    bool putSecondForm(u32 slot, const char* name, u32 flags, bool testPresent);
    /// Two frames after a save task's work, the loaded flag and completion.
    bool finishSave(Slot& slot);
    /// Ends a save task with `result`: the temporary file deleted, the buffer freed, the slot emptied.
    bool failSave(s32 result, const char* temporary, void* buffer);
    /// The language of the texts (the message system's slot).
    static u32 getLanguage();

    u8 mState = 0;
    u8 mStep = 0;
    u8 mSpare[2] = {};
    s32 mCurrent = -1;
    s32 mLastResult = ResultOk;
    Slot mSlot[kSlotNum];
    alignas(16) u8 mWork[kWorkSize] = {};
};
