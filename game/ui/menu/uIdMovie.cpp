/*
 * Plays sprite pictures over an event scene by stepping frame counters on a timer and writing them
 * into layout items. The move step waits for the ready flag, loads the layout for the data number
 * once, and from then on takes the request fields each frame, steps the counters and shows the
 * items. Counters and countdowns stay in the object, so a pause or stop leaves them as they are
 * until a reset request refills them.
 */
#include "uIdMovie.h"

#include "ZeProperty.h"
#include "rSprAnm.h"
#include "rSprLayout.h"
#include "rTexture.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(uIdMovie, uSprLayout, Unit)

cResMan uIdMovie::sResMan;

// In set 1, part 0 runs from 3 to 67 and stays there, part 2 runs from 78 to 142, and part 1
// cycles through 68 to 76. In set 3 the outer parts already start on their stop frames, 413 and
// 424.
const uIdMovie::PartSet uIdMovie::kPartSets[3] = {
    {{3, 68, 78}, {67, 142}, 68, 77},
    {{143, 273, 283}, {272, 412}, 273, 282},
    {{413, 414, 424}, {413, 424}, 414, 423},
};

namespace {

constexpr const char* kPartNames[uIdMovie::kPartNum] = {"000_moveparts_0", "001_moveparts_1",
                                                        "002_moveparts_2"};
constexpr u32 kMonitorLayout = 72;
constexpr u32 kPartLayouts[3] = {90, 93, 96};
constexpr const char* kMovieLayoutPaths[3] = {"tool\\SprLayout\\eventID00", "tool\\SprLayout\\eventID01",
                                              "tool\\SprLayout\\eventID02"};

}  // namespace

uIdMovie::uIdMovie() { loadResources(); }

uIdMovie::~uIdMovie() { sResMan.release(); }

bool uIdMovie::loadResources() {
    if (!sResMan.create(kOtherNum))
        return false;
    if (!sResMan.setOther(0, &rTexture::sClassRecord, "etc\\movie\\eventID_00_BM"))
        return false;
    if (!sResMan.setOther(1, &rSprAnm::sClassRecord, "etc\\movie\\eventID_00"))
        return false;
    for (u32 i = 0; i < 3; ++i) {
        if (!sResMan.setOther(2 + i, &rSprLayout::sClassRecord, kMovieLayoutPaths[i]))
            return false;
    }
    return true;
}

void uIdMovie::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mDataNo", P::TypeU8, 0, this, &mDataNo));
    list.add(P("mIsReady", P::TypeBool, 0, this, &mIsReady));
    list.add(P("mIsMoveReq", P::TypeBool, 0, this, &mIsMoveReq));
    list.add(P("mIsPauseReq", P::TypeBool, 0, this, &mIsPauseReq));
    list.add(P("mIsResetReq", P::TypeBool, 0, this, &mIsResetReq));
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
}

void uIdMovie::move() {
    if (getRnoByte(0) == 0)
        onFirstFrame();
    else if (mpResource)
        update();
}

bool uIdMovie::setup() {
    // Number 0 and numbers over 3 both get the monitor layout, but over 3 nothing is started or
    // shown.
    const bool parts = mDataNo >= 1 && mDataNo <= 3;
    loadLayout(parts ? kPartLayouts[mDataNo - 1] : kMonitorLayout);
    return mpResource && uSprLayout::setup();
}

void uIdMovie::onFirstFrame() {
    if (!mIsReady)
        return;
    // The layout must be set up before the items are looked up by name. The state byte advances
    // even if that fails, so it is not tried again and move skips update while no resource is
    // held.
    setup();
    setRnoByte(0, 1);
    setItemsDisp(false);
    for (u32 i = 0; i < kPartNum; ++i)
        mpPart[i] = findItem(ZeText(kPartNames[i]));
    startAnimation();
}

// Back to the first frames: the monitor's picture 0, or the set's start frames, each part's wait full.
void uIdMovie::startAnimation() {
    if (mDataNo == 0) {
        if (uSprMap* monitor = getItem(0))
            monitor->mSprId = 0;
        mFrame[0] = 0;
        mWait[0] = kMonitorWait;
        return;
    }
    if (mDataNo > 3)
        return;
    const PartSet& set = kPartSets[mDataNo - 1];
    for (u32 i = 0; i < kPartNum; ++i) {
        mFrame[i] = set.mStart[i];
        mWait[i] = kPartWait;
    }
}

bool uIdMovie::countDown(u32 part, f32 wait, f32 step) {
    mWait[part] -= step;
    if (mWait[part] > 0.0f)
        return false;
    // Adding the wait keeps the overshoot: with a wait of 2 and a step of 1.5 the count goes 2,
    // 0.5, -1, fires and goes on from 1.
    mWait[part] += wait;
    return true;
}

// Each frame: takes the requests event data wrote. Set 0 loops the monitor picture; sets 1-3 move their
// three parts, the middle one looping and the outer two running to their last frame (set 3 moves only the
// middle one). A pause holds the frames where they are.
void uIdMovie::update() {
    setItemsDisp(false);
    mIsMove = mIsMoveReq;
    mIsPause = mIsPauseReq;
    // Cleared when taken, so one write restarts once. It comes before the move test and so also
    // works while stopped.
    if (mIsResetReq) {
        mIsResetReq = false;
        startAnimation();
    }
    if (!mIsMove)
        return;
    const f32 step = sVelderMain::getStepDelta();
    if (mDataNo == 0) {
        uSprMap* monitor = getItem(0);
        if (monitor)
            monitor->mIsDisp = 1;
        if (!mIsPause && countDown(0, kMonitorWait, step))
            mFrame[0] = mFrame[0] + 1 >= kMonitorFrames ? 0 : u16(mFrame[0] + 1);
        if (monitor)
            monitor->mSprId = mFrame[0];
        return;
    }
    if (mDataNo > 3)
        return;
    setItemsDisp(true);
    const PartSet& set = kPartSets[mDataNo - 1];
    if (!mIsPause) {
        for (u32 part = 0; part < kPartNum; ++part) {
            if (mDataNo == 3 && part != 1)
                continue;
            if (!countDown(part, kPartWait, step))
                continue;
            // The loop end itself is not shown: at 76 in set 1 the next count would be 77, so part
            // 1 returns to 68. Halving the index below gives part 0 stop 0 and part 2 stop 1.
            if (part == 1)
                mFrame[1] = mFrame[1] + 1 >= set.mLoopEnd ? set.mLoopFirst : u16(mFrame[1] + 1);
            else if (mFrame[part] < set.mStop[part / 2])
                ++mFrame[part];
        }
    }
    for (u32 part = 0; part < kPartNum; ++part) {
        if (mpPart[part])
            mpPart[part]->mSprId = mFrame[part];
    }
}
