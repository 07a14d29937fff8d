#pragma once
// The route follower: searches a route between two nodes, keeps copies of its points and, once per
// frame, tells the mover where to steer and whether it has arrived.
#include "cPathFind.h"

class cPathTrace : public cPathFind {
    ZE_CLASS(cPathTrace, cPathFind)
public:
    enum Result : u8 {
        ResultMoving = 1,
        ResultArrived = 2,  // the last point has been passed
        ResultFailed = 3,   // no usable route, or stalled
    };
    enum PassMode : u32 {
        PassModeCrossing = 0x01,  // beyond the line through the point across the turn's bisector
        PassModeRegion = 0x02,    // inside the point's region, widened by 10 up and down
    };

    cPathTrace();
    ~cPathTrace() override = default;

    void registerProperties(ZePropertyList& list) override;
    /// The completion callback: takes the route (found or not) and rebuilds the route points from it.
    virtual void onSearchDone();

    /// Cancels the search and starts the walk again from the first point; the points stay.
    void reset();
    using cPathFind::search;
    bool search(cPathNode* start, cPathNode* goal, bool incremental);
    /// Writes the steering target for a mover at `pos` heading along `dir` (zero for none) to `out`;
    /// `out` is left alone when the answer is `ResultFailed` for want of a point.
    u8 getNextPos(ZeVector3& out, const ZeVector3& pos, const ZeVector3& dir);

    ZeArray mRouteNodeList;       // the route as found, start first
    ZeArray mPointList;           // owns copies of the route nodes' points
    u32 mPointNo = 0;             // the current point
    f32 mStallTime = 0.0f;        // an owner's stall measure; 1.0 or more fails the walk
    f32 mLastDist = kZeFloatMax;  // from the mover to the current point at the last getNextPos
    u8 mIsPassed = 0;             // the last getNextPos passed a point
    bool mIsDraw = false;
    u32 mPassMode = PassModeCrossing;

private:
    cPathPoint* getPoint(u32 i) const { return static_cast<cPathPoint*>(mPointList.get(i)); }
    bool isPassed(const ZeVector3& pos) const;
};
