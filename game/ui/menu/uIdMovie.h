#pragma once
// The sprite animations over event scenes: a looping monitor picture or three moving parts, driven only
// through the published fields that event data sets.
#include "cResMan.h"
#include "uSprLayout.h"

class uIdMovie : public uSprLayout {
    ZE_CLASS(uIdMovie, uSprLayout)
public:
    static constexpr u32 kPartNum = 3;
    static constexpr u32 kOtherNum = 5;
    static constexpr u16 kMonitorFrames = 20;  // the count that wraps to 0
    static constexpr f32 kMonitorWait = 10.0f;
    static constexpr f32 kPartWait = 2.0f;

    /// The frame ranges of one set of moving parts: the counters' starts, where parts 0 and 2 stop and the
    /// loop of part 1, whose count wraps back to its first frame on reaching `mLoopEnd`.
    struct PartSet {
        u16 mStart[kPartNum];
        u16 mStop[2];  // parts 0 and 2
        u16 mLoopFirst, mLoopEnd;
    };
    static const PartSet kPartSets[3];

    /// Every field 0; the class's resources requested.
    uIdMovie();
    /// Releases the class's resources.
    ~uIdMovie() override;

    void registerProperties(ZePropertyList& list) override;
    /// `onFirstFrame` every move until it has set the layout up, then `update` while a layout is held.
    void move() override;
    /// The layout of `mDataNo`; the items when it loaded.
    bool setup() override;
    /// The items are drawn only while running.
    bool canDraw(cTrans*) override { return mIsMove; }
    /// Nothing until `mIsReady`; then the layout set up, the items hidden and the animation started.
    void onFirstFrame() override;
    void update() override;

    /// The class's resource set with its texture, sprite definition and three layouts; false at the first
    /// step that fails.
    static bool loadResources();

    static cResMan sResMan;

    u8 mDataNo = 0;  // 0 the monitor, 1-3 the moving-part sets
    bool mIsReady = false;
    bool mIsMoveReq = false;
    bool mIsPauseReq = false;
    bool mIsResetReq = false;
    bool mIsMove = false;
    bool mIsPause = false;
    u16 mFrame[kPartNum] = {};
    f32 mWait[kPartNum] = {};
    uSprMap* mpPart[kPartNum] = {};

private:
    void startAnimation();
    /// Counts one countdown down; true when its counter moves on.
    bool countDown(u32 part, f32 wait, f32 step);
};
