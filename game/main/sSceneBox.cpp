/*
 * Spreads the zones of a layout over a grid of cells in the x-z plane, answers which zone governs
 * a point, and drives fog and weather from the answers. `setLayout` takes the layout and builds
 * the grid; `query` then reads one cell and copies the settings asked for. Each frame `move`
 * stores the camera position, steps the weather timer, lets `controlFog` choose and blend the
 * viewport's fog, and takes the weather type last. The in-zone flags of this frame and the last
 * tell `controlFog` when the fog zone was entered or left. The timer state is shared too:
 * `stepWeatherTimer` writes it, `query` and `isWeatherActive` read it.
 */
#include "sSceneBox.h"

#include "ZeProperty.h"
#include "ZeShapes.h"
#include "ZoneOutline.h"
#include "cCharacterState.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "sCamera.h"
#include "sCollision.h"
#include "sVelderMain.h"
#include "uCamera.h"
#include "uFlatWater.h"
#include "uModel.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(sSceneBox, cSystem, System)

namespace {

// While this bit of `mSystemFlag` is set, `query` finds nothing and the weather timer stands
// still, so `controlFog` behaves as if outside all zones.
constexpr u32 kSystemNoZones = 0x800000;
constexpr u32 kInFog = 0x4;
constexpr u8 kBoxRoutineEnd = 2;
constexpr f32 kProbeRaise = 200.0f;
constexpr f32 kBoxProbeReach = 400.0f;
constexpr f32 kProbeBack = 50.0f;
constexpr u32 kProbeAttrMask = 0x3FFFFF00;
// Serves both as a distance for start and end and as a length in colour space, see `differs`.
constexpr f32 kFogThreshold = 10.0f;
constexpr f32 kStepUnit = 0.0002f;

// The y component's counterpart of a 2D cross product: zero for parallel vectors, its sign telling
// the side on which b lies of a.
f32 crossFlat(f32 ax, f32 az, f32 bx, f32 bz) { return ax * bz - az * bx; }

/// Whether segments p0-p1 and q0-q1 of the x-z plane cross: neither a point, not parallel, both
/// parameters in [0, 1].
bool segmentsCross(f32 p0x, f32 p0z, f32 p1x, f32 p1z, f32 q0x, f32 q0z, f32 q1x, f32 q1z) {
    const f32 dpx = p1x - p0x, dpz = p1z - p0z, dqx = q1x - q0x, dqz = q1z - q0z;
    if ((dpx == 0.0f && dpz == 0.0f) || (dqx == 0.0f && dqz == 0.0f))
        return false;
    const f32 denominator = crossFlat(dpx, dpz, dqx, dqz);
    if (denominator == 0.0f)
        return false;
    // t is the position of the crossing along p, u along q. For p (0,0)-(2,0) and q (1,-1)-(1,1)
    // the denominator is 4 and both numerators are 2, so t = u = 0.5 and the segments cross.
    // Touching end points count, as 0 and 1 are included.
    const f32 t = crossFlat(q0x - p0x, q0z - p0z, dqx, dqz) / denominator;
    const f32 u = crossFlat(q0x - p0x, q0z - p0z, dpx, dpz) / denominator;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

// Tells a new fog from small drift, so that `controlFog` does not restart its blend for it. The
// colour is compared as one distance over four components: differences of 6 and 8 give 10 and
// count as different, 6 and 7 give about 9.2 and do not.
bool differs(const sSceneBox::Fog& a, const sSceneBox::Fog& b) {
    const ZeVector4& p = a.mColor;
    const ZeVector4& q = b.mColor;
    const f32 colour = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                                 (p.z - q.z) * (p.z - q.z) + (p.w - q.w) * (p.w - q.w));
    return std::fabs(a.mStart - b.mStart) >= kFogThreshold || std::fabs(a.mEnd - b.mEnd) >= kFogThreshold ||
           colour >= kFogThreshold;
}

f32 interpolate(f32 a, f32 b, f32 t) { return a + (b - a) * t; }

// Null without a camera system; callers then read a default fog or skip the write.
sCamera::Viewport* viewport0() {
    return sCamera::spInstance ? &sCamera::spInstance->getViewport(0) : nullptr;
}

uCamera* camera0() { return sCamera::spInstance ? sCamera::spInstance->getCamera(0) : nullptr; }

// Without game areas no point is under water, so the scheduler's fog is used.
bool isPointUnderWater(const ZeVector3& position) {
    const cGameAreas* areas = cGameAreas::getInstance();
    return areas && areas->isUnderWater(position);
}

}  // namespace

sSceneBox::sSceneBox() { reset(); }

sSceneBox::~sSceneBox() { cResource::replaceRef(mpLayout); }

void sSceneBox::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    auto group = [&](const char* name) { list.addGroup(this, name, P::FlagNoWrite); };
    auto end = [&] { list.addGroupEnd(this); };
    // The entries point straight at the members, so a value changed through the list takes part in
    // the next `move`.
    auto fog = [&](const char* color, const char* start, const char* last, Fog& value) {
        list.add(P(color, P::TypeVector4, 0, this, &value.mColor));
        list.add(P(start, P::TypeF32, 0, this, &value.mStart));
        list.add(P(last, P::TypeF32, 0, this, &value.mEnd));
    };
    group("Fog Control Flag");
    list.add(P("mFogControlFlag", P::TypeBool, 0, this, &mFogControlFlag));
    end();
    group("Fog Water");
    fog("mWaterFogColor", "mWaterFogStart", "mWaterFogEnd", mWaterFog);
    end();
    group("Fog");
    fog("mSchedulerFogColor", "mSchedulerFogStart", "mSchedulerFogEnd", mSchedulerFog);
    end();
    group("mOldFog");
    fog("mOldFogColor", "mOldFogStart", "mOldFogEnd", mOldFog);
    end();
    group("mFog");
    fog("mFogColor", "mFogStart", "mFogEnd", mFog);
    end();
    group("mTarget");
    fog("mTargetFogColor", "mTargetFogStart", "mTargetFogEnd", mTargetFog);
    end();
    group("etc");
    list.add(P("mIsFogLerpFinish", P::TypeBool, 0, this, &mIsFogLerpFinish));
    list.add(P("mInSceneBoxFlag", P::TypeU8, 0, this, &mInSceneBoxFlag));
    list.add(P("mInSceneBoxFlagOld", P::TypeU8, 0, this, &mInSceneBoxFlagOld));
    end();
}

// Puts the fog state back to 0 so that the next `controlFog` takes its fog without a blend, and
// the weather phase to 0 with the slowest upward step.
void sSceneBox::reset() {
    mCameraPos = ZeVector3();
    mWeatherTimer = 0.0f;
    mWeatherPhase = 0.0f;
    mWeatherStep = kStepUnit;
    mFogState = 0;
    mFogControlFlag = false;
    mFog = mOldFog = mWaterFog = mSchedulerFog = mTargetFog = Fog();
    mInSceneBoxFlag = 0;
    mInSceneBoxFlagOld = 0;
    mIsFogLerpFinish = true;
    mBlendTimer = 0.0f;
    mDefaultZone = 0;
    mWeatherType = 0;
    cResource::replaceRef(mpLayout);
    emptyCells();
}

// Unlike `reset` it leaves the fogs, weather timer and weather type as they are. Fog state 0 makes
// the next layout's first frame set its fog at once, and the cells must go with the layout because
// their entries index into it.
void sSceneBox::cleanup() {
    mFogState = 0;
    mFogControlFlag = false;
    cResource::replaceRef(mpLayout);
    emptyCells();
}

void sSceneBox::emptyCells() {
    for (Cell& cell : mCell) {
        cell.mNum = 0;
        std::fill(std::begin(cell.mEntry), std::end(cell.mEntry), -1);
    }
}

// The bounds may come in either order. The upper bound is outside: for -800 and 800 a cell is 100
// wide, so 0 gives cell 8, 799 gives 15 and 800 gives -1. Equal bounds reject every x before the
// division, and the negated test also turns away NaN.
s32 sSceneBox::cellOf(f32 x, f32 a, f32 b) {
    const f32 min = std::min(a, b), max = std::max(a, b);
    if (!(x >= min) || x >= max)
        return -1;
    // Rounding may reach the count at the very top of the area.
    return std::min(s32((x - min) / ((max - min) * 0.0625f)), s32(kGridNum) - 1);
}

// Negative cell numbers from `cellOf` are ignored, so corners outside the grid need no test by the
// caller. The passes of `buildGrid` may offer the same zone repeatedly; it is stored once, and a
// full cell takes no more. The index, x first and then z, must match the one in `query`.
void sSceneBox::addToCell(s32 x, s32 z, u32 entry) {
    if (x < 0 || z < 0)
        return;
    Cell& cell = mCell[u32(x) * kGridNum + u32(z)];
    if (cell.mNum >= kCellMax ||
        std::find(cell.mEntry, cell.mEntry + cell.mNum, s32(entry)) != cell.mEntry + cell.mNum)
        return;
    cell.mEntry[cell.mNum++] = s32(entry);
}

// Takes over the caller's reference instead of adding one; null just drops the present layout. The
// fog state is not touched, so a layout exchanged while running reaches its fog through a blend.
void sSceneBox::setLayout(rSceneBoxLayout* layout) {
    cSystemLock guard(*this);
    if (mpLayout) {
        // The cells hold entry numbers of the layout held before; the same layout again comes with the
        // caller's reference on top of the one kept.
        mpLayout->release();
        emptyCells();
    }
    mpLayout = layout;
    if (!layout)
        return;
    // The two grid points are opposite corners in any order; `buildGrid` adds cell widths to the
    // minimum, so they are sorted first.
    mGridMinX = std::min(layout->mGridPoint0.x, layout->mGridPoint1.x);
    mGridMaxX = std::max(layout->mGridPoint0.x, layout->mGridPoint1.x);
    mGridMinZ = std::min(layout->mGridPoint0.z, layout->mGridPoint1.z);
    mGridMaxZ = std::max(layout->mGridPoint0.z, layout->mGridPoint1.z);
    buildGrid();
}

// A zone goes into every cell that holds one of its corners, that has a corner inside the zone's outline, or
// whose sides or diagonals cross the zone's edges. The zone of the highest priority is the default, and each
// cell lists its zones by ascending priority.
void sSceneBox::buildGrid() {
    const u32 count = mpLayout->getInfoNum();
    // This pass catches zones small enough to lie within one cell, which hold none of the cell's
    // corners and may cross none of its tested lines.
    for (u32 k = 0; k < count; ++k) {
        for (const ZeVector3& corner : mpLayout->getInfo(k)->mSetPos)
            addToCell(cellOf(corner.x, mGridMinX, mGridMaxX), cellOf(corner.z, mGridMinZ, mGridMaxZ), k);
    }
    // The factor is one sixteenth, the same as in `cellOf`. Both must agree with `kGridNum`, or
    // zones would be entered in other cells than those `query` looks up.
    const f32 width = (mGridMaxX - mGridMinX) * 0.0625f, depth = (mGridMaxZ - mGridMinZ) * 0.0625f;
    for (u32 x = 0; x < kGridNum; ++x) {
        for (u32 z = 0; z < kGridNum; ++z) {
            const f32 x0 = mGridMinX + width * f32(x), x1 = x0 + width;
            const f32 z0 = mGridMinZ + depth * f32(z), z1 = z0 + depth;
            const ZeVector3 points[4] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z0}, {x1, 0, z1}};
            // Catches cells lying wholly inside a zone, where no zone corner and no zone edge
            // comes near. One corner inside is enough, hence the break.
            for (u32 k = 0; k < count; ++k) {
                const ZeVector3* corner = mpLayout->getInfo(k)->mSetPos;
                for (const ZeVector3& p : points) {
                    if (isInZoneOutline(corner, p)) {
                        addToCell(s32(x), s32(z), k);
                        break;
                    }
                }
            }
        }
    }
    for (u32 x = 0; x < kGridNum; ++x) {
        for (u32 z = 0; z < kGridNum; ++z) {
            const f32 x0 = mGridMinX + width * f32(x), x1 = x0 + width;
            const f32 z0 = mGridMinZ + depth * f32(z), z1 = z0 + depth;
            // Two sides and both diagonals. The other two sides can be left out: an edge running
            // right through a cell parts its corners and so meets a diagonal, and an edge that
            // ends within the cell was found by its corner in the first pass.
            const f32 tests[4][4] = {{x0, z0, x0, z1}, {x0, z1, x1, z0}, {x1, z0, x1, z1}, {x1, z1, x0, z0}};
            for (u32 k = 0; k < count; ++k) {
                const ZeVector3* c = mpLayout->getInfo(k)->mSetPos;
                bool crossed = false;
                for (u32 s = 0; s < 4 && !crossed; ++s) {
                    for (u32 e = 0; e < 4 && !crossed; ++e) {
                        const ZeVector3& a = c[e];
                        // The corners are taken in order around the outline, the last joining the
                        // first.
                        const ZeVector3& b = c[(e + 1) % 4];
                        crossed = segmentsCross(tests[s][0], tests[s][1], tests[s][2], tests[s][3], a.x, a.z,
                                                b.x, b.z);
                    }
                }
                if (crossed)
                    addToCell(s32(x), s32(z), k);
            }
        }
    }
    // The comparison is strict, so among equal priorities the zone with the lowest number becomes
    // the default.
    mDefaultZone = 0;
    for (u32 k = 1; k < count; ++k) {
        if (mpLayout->getInfo(k)->mPriority > mpLayout->getInfo(mDefaultZone)->mPriority)
            mDefaultZone = k;
    }
    // `query` stops at the first match, so the lower priority value wins. Priorities 5, 2, 9
    // become 2, 5, 9, and the zone with 9, if it is the default, is asked after the more
    // particular ones.
    for (Cell& cell : mCell) {
        for (u32 i = 0; i < cell.mNum; ++i) {
            for (u32 j = i + 1; j < cell.mNum; ++j) {
                if (mpLayout->getInfo(u32(cell.mEntry[j]))->mPriority <
                    mpLayout->getInfo(u32(cell.mEntry[i]))->mPriority)
                    std::swap(cell.mEntry[i], cell.mEntry[j]);
            }
        }
    }
}

// Whether a flag is in the state `ctrl` asks for: 0 wants it clear, 1 wants it set, other values
// never pass. An unlisted kind, or no main system, reads as a clear flag.
bool sSceneBox::testFlag(u8 ctrl, u8 kind, u16 no) {
    const sVelderMain* main = sVelderMain::getInstance();
    u32 word = 0;
    if (main) {
        if (kind <= 7)
            word = main->mGlobalEventFlag[kind];
        else if (kind <= 15)
            word = main->mMissionEventFlag[kind - 8];
        else if (kind == 24)
            word = main->mSystemFlag;
        else if (kind == 25)
            word = main->mStatusFlag;
        else if (kind == 26)
            word = main->mStopMoveFlag[0];
        else if (kind == 27)
            word = main->mStopTransFlag[0];
        else if (kind == 35)
            word = main->mDataBoxFlag;
    }
    // Flags are counted from the top bit: number 0 is 0x80000000, number 8 is 0x00800000. Only the
    // low five bits of the number count, so 32 tests the same bit as 0.
    const bool set = (word & (0x80000000u >> (no & 31))) != 0;
    return (ctrl == 0 && !set) || (ctrl == 1 && set);
}

// Both flag conditions must pass, if enabled, before the shape is looked at. Shape 0 holds
// nothing, 1 is an upright prism over the outline, 2 a sphere about the first corner with its
// surface included; other shapes hold every point of the cells they were entered in.
bool sSceneBox::isInZone(const Zone& zone, const ZeVector3& point) const {
    if ((zone.mCheck & 0x4) && !testFlag(zone.mFlag1Ctrl, zone.mFlag1Kind, zone.mFlag1No))
        return false;
    if ((zone.mCheck & 0x8) && !testFlag(zone.mFlag2Ctrl, zone.mFlag2Kind, zone.mFlag2No))
        return false;
    switch (zone.mShape) {
    case 0:
        return false;
    case 1:
        return isInZonePrism(zone.mSetPos, zone.mPosY, zone.mHeight, point);
    case 2:
        return length(point - zone.mSetPos[0]) <= zone.mRadius;
    default:
        return true;
    }
}

// Outside the grid only the default zone answers; inside, the first zone of the point's cell that has a
// setting of `mask` and holds the point. The default zone holds every point of its cells.
bool sSceneBox::query(Result& out, u32 mask, const ZeVector3& point) const {
    // `out` is left untouched whenever false is returned.
    const sVelderMain* main = sVelderMain::getInstance();
    if (!mpLayout || (main && (main->mSystemFlag & kSystemNoZones)) || mpLayout->getInfoNum() == 0)
        return false;
    const Zone* found = nullptr;
    const s32 x = cellOf(point.x, mGridMinX, mGridMaxX), z = cellOf(point.z, mGridMinZ, mGridMaxZ);
    if (x < 0 || z < 0) {
        const Zone* fallback = mpLayout->getInfo(mDefaultZone);
        if (fallback->mSuccess & mask)
            found = fallback;
    } else {
        const Cell& cell = mCell[u32(x) * kGridNum + u32(z)];
        for (u32 i = 0; i < cell.mNum && !found; ++i) {
            const Zone* zone = mpLayout->getInfo(u32(cell.mEntry[i]));
            // The default zone skips `isInZone`, and with it its own flag conditions and shape. It
            // can still answer only in cells that list it, so a cell without it may give no zone
            // at all.
            if ((zone->mSuccess & mask) && (u32(cell.mEntry[i]) == mDefaultZone || isInZone(*zone, point)))
                found = zone;
        }
    }
    if (!found)
        return false;
    // One common bit with `mask` is enough for a match, yet the fields of every asked setting are
    // copied. A caller asking for several must look in `mSuccess` for those the zone really has.
    out.mSuccess = found->mSuccess;
    out.mPriority = found->mPriority;
    if (mask & SettingScroll)
        out.mScrollType = found->mWeatherTypeScroll;
    if (mask & (SettingGenerator | SettingTimer)) {
        out.mGeneratorType = found->mWeatherTypeGenerator;
        out.mTimerFix = found->mWeatherTimerFix;
    }
    if (mask & SettingTimer) {
        // A fixed timer comes from the zone itself and leaves the limits in `out` alone; otherwise
        // the wandering value is given with its fraction cut off.
        if (found->mWeatherTimerFix & 1) {
            out.mTimer = found->mWeatherTimer;
        } else {
            out.mTimer = u32(mWeatherTimer);
            out.mTimerMax = found->mWeatherTimerMax;
            out.mTimerMin = found->mWeatherTimerMin;
        }
    }
    if (mask & SettingFog) {
        out.mFogStart = found->mFogStart;
        out.mFogEnd = found->mFogEnd;
        out.mFogColor = found->mFogColor;
    }
    if (mask & SettingWind) {
        out.mWindForce = found->mWindForce;
        out.mWindDirection = found->mWindDirection;
    }
    if (mask & SettingObjLight)
        out.mObjLightColor = found->mObjLightColor;
    if (mask & SettingLight) {
        out.mLightColor = found->mLightColor;
        out.mLightDirection = found->mLightDirection;
    }
    if (mask & SettingEffect) {
        out.mEffectColor = found->mEffectColor;
        out.mEffectIntensity = found->mEffectIntensity;
        out.mEffectRate = found->mEffectRate;
    }
    return true;
}

// The first group of stages needs just a weather type other than 0; the second also needs the
// timer to have reached 50, so there the weather comes and goes with `stepWeatherTimer`.
bool sSceneBox::isWeatherActive() const {
    if (cMissionStage::isListedStage())
        return false;
    switch (cMissionStage::getStageNo()) {
    case 0x104:
    case 0x141:
    case 0x204:
    case 0x810:
        return mWeatherType != 0;
    case 0x122:
    case 0x131:
    case 0x132:
    case 0x201:
    case 0x820:
        return mWeatherType != 0 && mWeatherTimer >= 50.0f;
    default:
        return false;
    }
}

// Each frame: without a layout only the scheduler's or the water's fog; with one, the weather timer, the fog
// from the zone ahead and the weather type of the zone the camera is in.
void sSceneBox::move() {
    if (!mpLayout) {
        if (mFogControlFlag) {
            mFog = isPointUnderWater(mCameraPos) ? mWaterFog : mSchedulerFog;
            setViewportFog(mFog);
        }
        return;
    }
    // Cleared here and set again by `controlFog`. The early returns below leave the old flag as
    // the last full frame set it, so an interruption does not count as leaving a zone.
    mInSceneBoxFlag = 0;
    const cPlayer* local = cPlayer::getLocal();
    const cCharacterState* character = local ? cCharacterState::of(local->getChar()) : nullptr;
    if (!character || character->mRno0 == kBoxRoutineEnd)
        return;
    const uCamera* camera = camera0();
    if (!camera)
        return;
    // Must come before `controlFog`, whose choice between the water's and the scheduler's fog
    // tests this position.
    mCameraPos = camera->mCameraPos;
    stepWeatherTimer();
    controlFog(*character->asModel(), *camera);
    Result result;
    // Asked at the camera, whereas the fog is asked at a point near the character. Without an
    // answer the former weather type stays.
    if (query(result, SettingGenerator, mCameraPos))
        mWeatherType = result.mGeneratorType;
    // Only now, after `controlFog` has compared the two flags.
    mInSceneBoxFlagOld = mInSceneBoxFlag;
}

// The weather timer wanders between the default zone's least and most, turning back at either end with a new
// random speed; a fixed timer stays at its value.
void sSceneBox::stepWeatherTimer() {
    const sVelderMain* main = sVelderMain::getInstance();
    if ((main && (main->mSystemFlag & kSystemNoZones)) || mpLayout->getInfoNum() == 0)
        return;
    const Zone& zone = *mpLayout->getInfo(mDefaultZone);
    if (!(zone.mSuccess & SettingTimer))
        return;
    if (zone.mWeatherTimerFix) {
        mWeatherTimer = f32(zone.mWeatherTimer);
        return;
    }
    // The phase runs in 0 to 1 and is scaled to the limits at the end: 0.25 with limits 20 and 60
    // gives 30. A new step is 1 to 10 units of 0.0002, so one way takes about 500 to 5000 calls.
    mWeatherPhase += mWeatherStep;
    if (mWeatherPhase < 0.0f) {
        mWeatherPhase = 0.0f;
        mWeatherStep = f32(sVelderMain::getInstance()->rand() % 10 + 1) * kStepUnit;
    } else if (mWeatherPhase > 1.0f) {
        mWeatherPhase = 1.0f;
        mWeatherStep = -f32(sVelderMain::getInstance()->rand() % 10 + 1) * kStepUnit;
    }
    mWeatherTimer = mWeatherPhase * (f32(zone.mWeatherTimerMax) - f32(zone.mWeatherTimerMin)) +
                    f32(zone.mWeatherTimerMin);
}

sSceneBox::Fog sSceneBox::viewportFog() {
    Fog fog;
    if (const sCamera::Viewport* viewport = viewport0()) {
        fog.mColor = viewport->mFogColor;
        fog.mStart = viewport->mFogStart;
        fog.mEnd = viewport->mFogEnd;
    }
    return fog;
}

void sSceneBox::setViewportFog(const Fog& fog) {
    if (sCamera::Viewport* viewport = viewport0())
        viewport->setFog(fog.mColor, fog.mStart, fog.mEnd);
}

// With fog control off this is whatever fog the viewport has now, so leaving a zone keeps the fog
// unless other code sets another, which the blend then moves towards.
sSceneBox::Fog sSceneBox::fallbackFog() const {
    if (!mFogControlFlag)
        return viewportFog();
    return isPointUnderWater(mCameraPos) ? mWaterFog : mSchedulerFog;
}

// Moves the viewport's fog one step from `mFog` to `mTargetFog`; true once the target is set.
// Without a camera neither the timer nor the fog moves, and the blend stays unfinished.
bool sSceneBox::blendStep() {
    if (!camera0())
        return false;
    mBlendTimer -= sVelderMain::getStepDelta();
    if (mBlendTimer <= 0.0f) {
        setViewportFog(mTargetFog);
        mFog = viewportFog();
        mBlendTimer = 0.0f;
        return true;
    }
    // `mFog` stays at the starting fog until the end, which keeps the blend linear. With a quarter
    // of the time left t is 0.75, so a start distance going from 1000 to 2000 stands at 1750.
    const f32 t = (kBlendFrames - mBlendTimer) / kBlendFrames;
    Fog now;
    const ZeVector4& from = mFog.mColor;
    const ZeVector4& to = mTargetFog.mColor;
    now.mColor = ZeVector4(interpolate(from.x, to.x, t), interpolate(from.y, to.y, t),
                           interpolate(from.z, to.z, t), interpolate(from.w, to.w, t));
    now.mStart = interpolate(mFog.mStart, mTargetFog.mStart, t);
    now.mEnd = interpolate(mFog.mEnd, mTargetFog.mEnd, t);
    setViewportFog(now);
    return false;
}

// Each frame: the zone that gives the fog is found at a point a little in front of the character along the
// camera's line, short of any wall. Entering, leaving or changing the zone's fog blends over `kBlendFrames`;
// outside the zones the fog is the scheduler's or the water's while fog control is on.
void sSceneBox::controlFog(const uCoord& character, const uCamera& camera) {
    // The probe starts 200 above the character's position. With a free line it ends 350 ahead; a
    // wall hit at 120 puts it at 70, and a hit nearer than 50 puts it behind the start. If the
    // camera and its target coincide, the probe stays at the start.
    const ZeVector3 start = character.getPos() + ZeVector3(0.0f, kProbeRaise, 0.0f);
    ZeVector3 direction = camera.mTargetPos - camera.mCameraPos;
    const f32 reach = length(direction);
    if (reach >= kZeEpsilon)
        direction = direction * (1.0f / reach);
    ZeVector3 point = start + direction * kBoxProbeReach;
    if (const sCollision* collision = sCollision::spInstance) {
        ZeVector3 hit;
        if (collision->checkSegment(ZeLineSegment(start, point), &hit, nullptr, nullptr, 0, kProbeAttrMask))
            point = hit;
    }
    const ZeVector3 probe = point - direction * kProbeBack;

    Result result;
    const bool inZone = query(result, SettingFog, probe);
    // Holds just the defaults of `Result` when no zone was found, and is used only under `inZone`.
    Fog zoneFog;
    zoneFog.mColor = result.mFogColor;
    zoneFog.mStart = result.mFogStart;
    zoneFog.mEnd = result.mFogEnd;
    // Read before this frame writes any fog, so with fog control off it is the fog the viewport
    // had on entry.
    const Fog fallback = fallbackFog();

    // The first frame takes the fog at once.
    if (mFogState == 0) {
        if (inZone) {
            mInSceneBoxFlag |= kInFog;
            mFog = mTargetFog = mOldFog = zoneFog;
            setViewportFog(zoneFog);
        } else {
            mFog = mTargetFog = mOldFog = fallback;
            // With fog control off the fallback came from the viewport and is already there.
            if (mFogControlFlag)
                setViewportFog(fallback);
        }
        mFogState = 1;
        mIsFogLerpFinish = true;
        mBlendTimer = 0.0f;
    } else if (inZone) {
        // On entering, the blend starts from the fog shown at the end of the last frame, even if
        // that was halfway through another blend. It starts also when the zone's fog equals the
        // last target.
        if (!(mInSceneBoxFlagOld & kInFog)) {
            mIsFogLerpFinish = false;
            mBlendTimer = kBlendFrames;
            mFog = mOldFog;
        }
        mInSceneBoxFlag |= kInFog;
        // Compared with the target, not with the fog on screen, so a running blend does not
        // restart itself each frame. Smaller changes go straight to the viewport once the blend is
        // over.
        if (differs(zoneFog, mTargetFog)) {
            mBlendTimer = kBlendFrames;
            mIsFogLerpFinish = false;
        } else if (mIsFogLerpFinish) {
            setViewportFog(zoneFog);
        }
        if (!mIsFogLerpFinish) {
            mTargetFog = zoneFog;
            if (blendStep()) {
                mIsFogLerpFinish = true;
                mBlendTimer = 0.0f;
            }
        }
    } else {
        if (mInSceneBoxFlagOld & kInFog) {
            mBlendTimer = kBlendFrames;
            mIsFogLerpFinish = false;
            mFog = mOldFog;
        }
        if (!mIsFogLerpFinish) {
            // The target is renewed every frame, so a scheduler fog that changes during the blend
            // is still met at its end.
            mTargetFog = fallback;
            if (blendStep()) {
                mIsFogLerpFinish = true;
                mBlendTimer = 0.0f;
            }
        }
        // A separate test, not an else, so the frame that ends the blend already follows the
        // fallback. From then on a change between water and scheduler fog shows at once, without a
        // blend.
        if (mIsFogLerpFinish) {
            if (mFogControlFlag) {
                setViewportFog(fallback);
                mFog = mTargetFog = fallback;
            } else {
                // Keeps following the viewport's fog, whoever sets it, without writing to it.
                mFog = mTargetFog = viewportFog();
            }
        }
    }
    // The water's filter is on while the camera is under the waves.
    mOldFog = viewportFog();
    const cGameAreas* areas = cGameAreas::getInstance();
    // A camera exactly at wave height counts as under water.
    if (uFlatWater* water = areas ? areas->getWaterUnit() : nullptr)
        water->setFilterEnable(!(mCameraPos.y > water->getWaveHeight()));
}
