#pragma once
// The stage's area hits, the restart point they keep and the play box characters must stay inside.
#include "ZeVector.h"
#include "cGameAreaHits.h"
#include "cSystem.h"
#include "rAreaHitLayout.h"

class sAreaHit : public cSystem, public cGameAreaHits {
    ZE_CLASS(sAreaHit, cSystem)
public:
    static constexpr u32 kSystemAreaHitFlag = 0x8000;  // `mSystemFlag` bit the reset clears
    static constexpr u32 kSystemDisable = 0x80000000;  // `mSystemFlag`: no record runs
    enum Shape : u32 { ShapeNone, ShapePrism, ShapeSphere };
    enum Check : u32 { CheckAction = 0x02, CheckFlag1 = 0x04, CheckFlag2 = 0x08, CheckGroup = 0x10 };

    /// Bits of "SUCCESS".
    enum Success : u32 {
        SuccessMessage = 0x01,
        SuccessAreaJump = 0x02,
        SuccessPreload = 0x04,
        SuccessEvent = 0x08,
        SuccessPuppet = 0x10,
        SuccessFlag = 0x40,
        SuccessFilter = 0x100,
        SuccessContinue = 0x200,
        SuccessStage = 0x400,
    };

    sAreaHit();
    /// Releases the layout.
    ~sAreaHit() override;

    void registerProperties(ZePropertyList& list) override;
    /// `reset` and the four flags cleared.
    void cleanup() override;
    /// Tests the layout's records not yet marked in the stage's bank, then the dynamic entries, and runs
    /// those the local player stands in.
    void move() override;
    /// Stores the continue point (rotation in degrees) here and in the game info, which keeps it for a save.
    void setContinuePoint(const ZeVector3& position, const ZeVector3& degrees);
    /// The bank of `mAreaHitFlag` that marks the records of `stage`.
    static u32 getBank(u32 stage);

    /// Takes over the caller's reference, under the lock; the held layout is released.
    void setLayout(rAreaHitLayout* layout);
    rAreaHitLayout* getLayout() const { return mpLayout; }
    /// The layout released, the dynamic entries cleared and the main object's `kSystemAreaHitFlag` cleared.
    void reset();

    /// Mode 0: whether bit `bit` of flag kind `kind` is clear; mode 1: whether it is set; else false.
    static bool flagCheck(u32 mode, u32 kind, u32 bit);
    /// Operation 0 clears, 1 sets, 2 toggles bit `bit` of flag kind `kind`; others do nothing.
    static void flagControl(u32 operation, u32 kind, u32 bit);
    /// Whether the local player at `position` meets the conditions of a record of either layout (CHECK 0x10
    /// only when `useGroup`) and stands in its volume; only shapes 1 and 2 can hit.
    template <class Data>
    static bool testRecord(const Data& record, const ZeVector3& position, bool groupFlag, bool useGroup) {
        return (record.mShape == ShapePrism || record.mShape == ShapeSphere) &&
               testConditions(useGroup ? record.mCheck : record.mCheck & ~u32(CheckGroup), groupFlag,
                              record.mFlag1Ctrl, record.mFlag1Kind, record.mFlag1No, record.mFlag2Ctrl,
                              record.mFlag2Kind, record.mFlag2No) &&
               testVolume(record.mShape, record.mSetPos, record.mPosY, record.mHeight, record.mRadius,
                          position);
    }
    static bool testConditions(u32 check, bool groupFlag, u32 ctrl1, u32 kind1, u32 no1, u32 ctrl2, u32 kind2,
                               u32 no2);
    /// A sphere around corner 0, or the prism over the four corners in the x-z plane (edges inside).
    static bool testVolume(u32 shape, const ZeVector3* corners, f32 posY, f32 height, f32 radius,
                           const ZeVector3& position);

    /// The area hits; set by the constructor, cleared by the destructor.
    static sAreaHit* spInstance;

    ZeVector3 mPlayerPos;
    ZeVector3 mPlayerRot;   // radians
    bool mIsGroup = false;  // the player character is of group 1
    bool mIsStop = false;   // an area jump ran: no further record this move
    bool mIsFired = false;  // the running record is marked done
    bool mIsDying = false;

private:
    void run(const Record& record);
    void areaJump(const Record& record);
    void realTimeEvent(u32 number);
    void message(const Record& record);
    void preload(u32 stage);
    void stageAction();

    rAreaHitLayout* mpLayout = nullptr;  // one reference
};
