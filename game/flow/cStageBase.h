#pragma once
// The stage object: what a group of sub-stages shares (object sets, area sets, the always-running and
// tool timelines), the stage's object-set control and its current stage script.
#include "ZeObject.h"
#include "ZeVector.h"
#include "rObjSet.h"

class cObjSetControl;
class cScr;
class rScheduler;
class uScheduler;

class cStageBase : public ZeObject {
    ZE_CLASS(cStageBase, ZeObject)
public:
    static constexpr u32 kSchedulerNum = 4;
    static constexpr u32 kCurrentStage = 0xFFFF;
    static constexpr u32 kTimelineLine = 2;

    /// Fields cleared; the static collision's slope limits back to 30 and 55 degrees.
    cStageBase();
    /// Runs the body of `release`.
    ~cStageBase() override;

    void registerProperties(ZePropertyList& list) override;

    /// Loads the stage data, starts the object sets and creates the script; true when done.
    virtual bool init();
    /// Per frame; true.
    virtual bool move();
    /// Frees everything the stage made; true.
    virtual bool release();

    /// The script of stage `stageNo` (`kCurrentStage`: the current one) in `mpScr` and started; null when
    /// no script class has that number.
    cScr* createScr(u32 stageNo);
    /// Deletes the script, then creates the one of `stageNo`.
    cScr* changeScr(u32 stageNo);
    void setFilter(s32 from, s32 to) {
        mFilterFrom = from;
        mFilterTo = to;
    }
    void setResume() { mIsResume = 1; }

    /// A new timeline unit of `path` on move line 2, running: only when the file queue makes archives or
    /// the timeline has tracks; null otherwise.
    static uScheduler* makeTimeline(const char* path);
    /// Whether the current stage's script list "tool\mission<c>0\s<stage>" is loaded or on disc; its name
    /// is in `path` either way.
    static bool hasScrList(char* path, u32 size);
    bool loadScheduler(u32 slot, const char* path);
    void loadToolSchedulers();
    void loadObjSet();
    /// Spawns set 0 and the start sets, then places the online rule objects.
    void startObjSets();
    /// The first human-table entry of `kind`, its position and rotation (degrees) in the outputs; null with
    /// both zero when the stage has none.
    const rObjSet::Record* findStartPoint(ZeVector3& position, ZeVector3& rotation, s32 kind) const;
    /// Moves the environment timelines towards filter-to x 60: at once for equal filter values, else one
    /// frame a call.
    void stepFilter();

    uScheduler* getScheduler(u32 slot) const { return slot < kSchedulerNum ? mpScheduler[slot] : nullptr; }
    rObjSet* getObjSet() const { return mpObjSet; }

    s16 mEndFlag = 0;
    s16 mStartFlag = 0;
    u8 mIsResume = 0;  // 1: the next move sets the move flag of timelines 0 and 1 again
    uScheduler* mpScheduler[kSchedulerNum] = {};  // always, game, environment, environment objects
    s32 mFilterFrom = 0;
    s32 mFilterTo = 0;
    cScr* mpScr = nullptr;                      // owned
    cObjSetControl* mpObjSetControl = nullptr;  // owned

protected:
    /// Whether the running chapter continues from its checkpoint; no chapter answers false.
    virtual bool isContinue() const;

private:
    /// Rules 9, 10 and 11: the eggs and posts at their markers.
    void placeRuleObjects();
    /// One rule object from `templ` of `family` at the marker of `kind` with `team` in its first parameter.
    void placeRuleObject(const rObjSet::Record& templ, u32 family, s32 kind, u32 team);

    rObjSet* mpObjSet = nullptr;  // one reference
};

/// The "tool\mission<c>0\" name of `stage` in chapter `chapter` with `suffix`.
void formatStageName(char* out, u32 size, const char* folder, u32 chapter, u32 stage, const char* suffix);
