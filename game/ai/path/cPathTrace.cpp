#include "cPathTrace.h"

#include "ZeCollide.h"
#include "ZeProperty.h"

#include <cmath>

ZE_CLASS_DEFINE(cPathTrace, cPathFind, Unit)

namespace {

constexpr f32 kRegionMargin = 10.0f;  // the region test's widening, down and up

void onTraceSearchDone(void* arg) { static_cast<cPathTrace*>(arg)->onSearchDone(); }

/// Heading of a horizontal direction, from +z toward +x.
f32 headingOf(f32 x, f32 z) { return std::atan2(x, z); }

/// The angle brought into [-pi, pi).
f32 wrapTurn(f32 angle) {
    f32 turn =
        angle > 0.0f ? std::fmod(angle, (2.0f * kZePi)) : (2.0f * kZePi) - std::fmod(-angle, (2.0f * kZePi));
    if (turn >= kZePi)
        turn -= (2.0f * kZePi);
    return turn;
}

}  // namespace

cPathTrace::cPathTrace() {
    mPointList.setAutoDelete(true);
    mpCallbackArg = this;
    mpCallback = &onTraceSearchDone;
}

void cPathTrace::registerProperties(ZePropertyList& list) {
    cPathFind::registerProperties(list);
    list.add(ZeProperty("mIsDraw", ZeProperty::TypeBool, 0, this, &mIsDraw));
}

// The found route is copied into the points the trace walks and the passed flag cleared; without a route
// nothing changes.
void cPathTrace::onSearchDone() {
    if (!getRoute(mRouteNodeList))
        return;
    mPointList.clear();
    const u32 num = mRouteNodeList.getLength();
    mPointList.setCapacity(num);
    for (u32 i = 0; i < num; ++i) {
        auto* point = new cPathPoint;
        if (!point)
            continue;
        point->copyFrom(*static_cast<const cPathPoint*>(mRouteNodeList.get(i)));
        const u32 held = mPointList.getLength();
        mPointList.add(point);
        if (mPointList.getLength() == held)
            delete point;
    }
    mIsPassed = 0;
}

void cPathTrace::reset() {
    cancel();
    mStallTime = 0.0f;
    mPointNo = 0;
    mLastDist = kZeFloatMax;
    mIsPassed = 0;
}

bool cPathTrace::search(cPathNode* start, cPathNode* goal, bool incremental) {
    setNodes(start, goal);
    return cPathFind::search(incremental);
}

u8 cPathTrace::getNextPos(ZeVector3& out, const ZeVector3& pos, const ZeVector3& dir) {
    mIsPassed = 0;
    const u32 num = mPointList.getLength();
    if (mPointNo >= num || !getPoint(mPointNo))
        return ResultFailed;
    const f32 dist = length(pos - getPoint(mPointNo)->mPos);
    u8 result = ResultMoving;
    if (isPassed(pos)) {
        ++mPointNo;
        mStallTime = 0.0f;
        mIsPassed = 1;
        if (mPointNo >= num) {
            mPointNo = num - 1;
            result = ResultArrived;
        }
    }
    mLastDist = dist;
    const cPathPoint* point = getPoint(mPointNo);
    if (point) {
        out = point->mPos;
        if (dir.x != 0.0f || dir.y != 0.0f || dir.z != 0.0f) {
            const ZeVector3 heading = normalize(dir);
            const ZeVector3& min = point->mRegion.minpos;
            const ZeVector3& max = point->mRegion.maxpos;
            const f32 reach = length(pos - point->mPos) + length(max - min);
            const ZeVector3 origin(pos.x, (min.y + max.y) * 0.5f, pos.z);
            // Keep the heading while it still leads through the point's region.
            if (overlapRayAabb(ZeAabb(min, max), ZeRay(origin, heading * reach)))
                out = pos + heading * reach;
        }
    }
    return mStallTime >= 1.0f ? u8(ResultFailed) : result;
}

// A route point counts as passed once the character crosses the line through it square to the bisector of the
// turn there, or stands inside its region, by `mPassMode`; the first point counts as passed at once.
bool cPathTrace::isPassed(const ZeVector3& pos) const {
    const cPathPoint* point = getPoint(mPointNo);
    if (!point)
        return false;
    const cPathPoint* previous = mPointNo > 0 ? getPoint(mPointNo - 1) : nullptr;
    if (!previous)
        return true;
    const cPathPoint* next = getPoint(mPointNo + 1);
    const ZeVector3& p = point->mPos;
    const f32 headingIn = headingOf(p.x - previous->mPos.x, p.z - previous->mPos.z);
    const ZeVector3 outgoing = next ? next->mPos - p : p - previous->mPos;
    const f32 turn = wrapTurn(headingOf(outgoing.x, outgoing.z) - headingIn);
    const f32 bisector = headingIn + turn * 0.5f;
    const ZeVector3 forward(std::sin(bisector), 0.0f, std::cos(bisector));
    if ((mPassMode & PassModeCrossing) && dot(pos - p, forward) > 0.0f)
        return true;
    if (mPassMode & PassModeRegion) {
        const ZeVector3& min = point->mRegion.minpos;
        const ZeVector3& max = point->mRegion.maxpos;
        return pos.x > min.x && pos.x < max.x && pos.z > min.z && pos.z < max.z &&
               pos.y > min.y - kRegionMargin && pos.y < max.y + kRegionMargin;
    }
    return false;
}
