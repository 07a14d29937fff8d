#pragma once
// The mission: runs the stage and the event executor of one mission step and decides how it ends.
#include "ZeObject.h"
#include "ZeVector.h"

class cEventExecute;
class cStageBase;
class cUnit;

class cMissionBase : public ZeObject {
    ZE_CLASS(cMissionBase, ZeObject)
public:
    /// `mStatus` values.
    enum Status : s32 {
        StatusPlaying,
        StatusStageChange,
        StatusContinueScreen,
        StatusCleared,
        StatusRestart,
        StatusContinue,
        StatusQuit,
        StatusClearedShort,
        StatusEndedShort,
    };

    cMissionBase() = default;
    ~cMissionBase() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// The network object of `index`; null in the base.
    virtual void* getNetObject(u16 index) const;
    /// The network index of `object`; -1 in the base.
    virtual s32 findNetObject(const void* object) const;
    /// Registers `object` for network addressing; false in the base.
    virtual bool registerNetObject(void* object);

    /// The mission of the game area's running chapter, or null.
    static cMissionBase* getRunning();

    /// In chapter `chapter` (the word's chapter field) sets bit 31 - `n` of mission-event word 8; with
    /// `clearPending` the pending message is dropped first.
    void setChapterEventBit(u32 n, u32 chapter, bool clearPending);

    u32 mRno = 0;                             // byte 0 the phase, byte 1 the status handler's sub-state
    cStageBase* mpStage = nullptr;            // owned
    cEventExecute* mpEventExecute = nullptr;  // owned
    s32 mStatus = StatusPlaying;
    u16 mNextStageNo = 0;
    ZeVector3 mNextPos;
    ZeVector3 mNextRot;  // radians
    s32 mPendingMessage = -1;
    s32 mPendingBit = 0;
    f32 mPendingDelay = 0.0f;  // frames
    cUnit* mpFade = nullptr;
    cUnit* mpIdPause00 = nullptr;
    cUnit* mpResult = nullptr;
    cUnit* mpContinue = nullptr;
    cUnit* mpRanking = nullptr;
    u8 mResultChoice = 0;
};
