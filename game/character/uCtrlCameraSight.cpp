/*
 * Turns stick or mouse input into a move of the aim point over a sphere around the view centre.
 * `update` removes the dead zone, bends the response with a power curve, lets the speed build up
 * while the stick is held hard, rotates the aim by the resulting yaw and pitch, and finally limits
 * its height. `applySpeed` loads the tuning that `update` reads, so it belongs before it whenever
 * the speed setting changes. `rayToSphere` puts a point on the same sphere from a line instead of
 * from input, under the same pitch limits.
 */
#include "ZeProperty.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uCtrlCamera.h"

#include <cmath>

ZE_CLASS_DEFINE(uCtrlCamera::SightControl, ZeObject, Unit)

namespace {

constexpr f32 kSpdBase[uCtrlCamera::SightControl::kSpeedNum] = {
    0.01f,  0.014f, 0.018f, 0.022f, 0.026f, 0.03f,  0.034f, 0.038f, 0.009f, 0.012f, 0.015f, 0.018f,
    0.023f, 0.028f, 0.038f, 0.048f, 0.01f,  0.015f, 0.02f,  0.025f, 0.03f,  0.035f, 0.04f,  0.05f};
// Read in blocks of eight, matching the rows of `kGroup`. The first block has no acceleration, so
// `update` never compares its speed with these zeros.
constexpr f32 kSpdMax[uCtrlCamera::SightControl::kSpeedNum] = {
    0.0f,   0.0f,   0.0f,   0.0f,   0.0f,   0.0f,  0.0f,   0.0f,  0.034f, 0.037f, 0.04f,  0.043f,
    0.048f, 0.053f, 0.063f, 0.073f, 0.035f, 0.04f, 0.045f, 0.05f, 0.055f, 0.06f,  0.065f, 0.075f};

struct SpeedGroup {
    f32 mPadMargin, mMarginScale;
    u32 mAdjustLoop;
    f32 mAccel, mAccelTime, mAccelOnRate;
};
// Each row serves eight speed indices, so `kSpeedNum` can't go past 24 without another row here.
constexpr SpeedGroup kGroup[3] = {
    {5000.0f, 1.0f, 1, 0.0f, 0.0f, 0.0f},
    {5000.0f, 1.0f, 2, 0.001f, 15.0f, 0.98f},
    {5000.0f, 0.0f, 3, 0.0015f, 1.0f, 0.99f},
};

f32 clampSight(f32 v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

bool isMouseAim() {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    return pad && pad->mIsMouse2StickNative;
}

}  // namespace

void uCtrlCamera::SightControl::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mSpdBase", P::TypeF32, 0, this, &mSpdBase));
    list.add(P("mSpdRateX", P::TypeF32, 0, this, &mSpdRateX));
    list.add(P("mSpdRateY", P::TypeF32, 0, this, &mSpdRateY));
    list.add(P("mSpdNow", P::TypeF32, 0, this, &mSpdNow));
    list.add(P("mSpdMax", P::TypeF32, 0, this, &mSpdMax));
    list.add(P("mAccel", P::TypeF32, 0, this, &mAccel));
    list.add(P("mAccelOnRate", P::TypeF32, 0, this, &mAccelOnRate));
    list.add(P("mAccelTime", P::TypeF32, 0, this, &mAccelTime));
    list.add(P("mAccelTimeMax", P::TypeF32, 0, this, &mAccelTimeMax));
    list.add(P("mMoveDirOld", P::TypeS16, 0, this, &mMoveDirOld));
    list.add(P("mMoveDirLimit", P::TypeS16, 0, this, &mMoveDirLimit));
    list.add(P("mMoveScale", P::TypeF32, 0, this, &mMoveScale));
    list.add(P("mAdjustLoop", P::TypeU32, 0, this, &mAdjustLoop));
    list.add(P("mMargin", P::TypeF32, 0, this, &mMargin));
    list.add(P("mMarginScale", P::TypeF32, 0, this, &mMarginScale));
    list.add(P("mLimitUpY", P::TypeF32, 0, this, &mLimitUpY));
    list.add(P("mLimitDownY", P::TypeF32, 0, this, &mLimitDownY));
    list.add(P("mReversePad", P::TypeU32, 0, this, &mReversePad));
    list.add(P("mPadX", P::TypeS32, 0, this, &mPadX));
    list.add(P("mPadY", P::TypeS32, 0, this, &mPadY));
    list.add(P("mPadMargin", P::TypeF32, 0, this, &mPadMargin));
    list.add(P("mPadMoveRate", P::TypeF32, 0, this, &mPadMoveRate));
    list.add(P("mAccelFlag", P::TypeBool, 0, this, &mAccelFlag));
    list.add(P("mPadMoveFlag", P::TypeBool, 0, this, &mPadMoveFlag));
}

void uCtrlCamera::SightControl::normalizePad(f32 x, f32 y, f32 deadZone, f32& outX, f32& outY,
                                             f32& magnitude) const {
    const f32 len = std::sqrt(x * x + y * y);
    // Also catches a resting pad with no dead zone, where the division by `len` below would be by
    // zero.
    if (deadZone >= len) {
        outX = outY = magnitude = 0.0f;
        return;
    }
    // Shortens the vector by the dead zone but keeps its direction, so movement starts from 0 at
    // the edge instead of jumping. With a dead zone of 5000, x = 20000 and y = 0: s is 0.75, and
    // 15000 / 27767 gives about 0.54.
    const f32 s = (len - deadZone) / len;
    const auto scale = [&](f32 v) {
        // The negative side of a signed 16-bit axis reaches one unit further, so each side has its
        // own divisor and both ends give exactly 1 in size.
        return v * s / (v * s < 0.0f ? 32768.0f - deadZone : 32767.0f - deadZone);
    };
    outX = scale(x);
    outY = scale(y);
    magnitude = (len - deadZone) / (32767.0f - deadZone);
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    // PC input skips the clamp, so its values may pass 1 and turn faster than a full stick tilt.
    if (pad && pad->mIsNowPcInput)
        return;
    outX = clampSight(outX);
    outY = clampSight(outY);
    magnitude = clampSight(magnitude);
}

// Raises the size of `x` to the power `n` and puts the sign back, which an even power would lose:
// n = 2 turns -0.5 into -0.25. Powers 0 and 1 both return `x` unchanged, and only the low byte of
// `n` counts.
f32 uCtrlCamera::SightControl::signedPower(u32 n, f32 x) {
    n &= 0xFF;
    if (n <= 1)
        return x;
    f32 result = std::fabs(x);
    const f32 base = result;
    for (u32 i = 1; i < n; ++i)
        result *= base;
    return x < 0.0f ? -result : result;
}

// Each frame of the follow modes: the stick (or mouse) turns the aim point around the centre, faster the
// longer the stick is held past the acceleration rate; a sharp change of direction drops back to the base
// speed. `speedScale` scales the turn.
void uCtrlCamera::SightControl::update(const ZeMatrix& cameraMatrix, ZeVector3& sightPos,
                                       const ZeVector3& centre, f32 radius, f32 speedScale) {
    // Shape the input: halved with `mIsPadHalf`; the mouse skips the dead zone, and the curve unless halved.
    f32 rawX = f32(mPadX);
    f32 rawY = f32(mPadY);
    f32 deadZone = mPadMargin;
    if (mIsPadHalf) {
        rawX *= 0.5f;
        rawY *= 0.5f;
    }
    const bool mouse = isMouseAim();
    if (mouse) {
        if (mIsPadHalf) {
            // 16383.5 is half the stick's range, so the halved mouse gets the span a halved stick
            // has left beyond its margin: 11383.5 with a margin of 5000.
            const f32 limit = 16383.5f - mPadMargin;
            rawX = rawX < -limit ? -limit : (rawX > limit ? limit : rawX);
            rawY = rawY < -limit ? -limit : (rawY > limit ? limit : rawY);
        }
        deadZone = 0.0f;
    }
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 magnitude = 0.0f;
    normalizePad(rawX, rawY, deadZone, x, y, magnitude);
    const u32 n = mouse && !mIsPadHalf ? 0u : mAdjustLoop;
    x = signedPower(n, x);
    y = signedPower(n, y);
    magnitude = signedPower(n, magnitude);
    // Only ever raised here, never cleared, and compared after the curve has been applied.
    if (magnitude >= mPadMoveRate)
        mPadMoveFlag = true;
    if (mReversePad == 1 || mReversePad == 3)
        y = -y;
    if (mReversePad == 2 || mReversePad == 3)
        x = -x;

    // The speed builds up while the stick is held hard, after `mAccelTimeMax` frames.
    const f32 step = sVelderMain::getStepDelta();
    if (mAccelFlag) {
        // -1 marks a pad at rest. Real directions are masked to 0..4095, so the two can't be
        // confused, and the first move after a rest has no old direction to be compared with.
        s16 direction = -1;
        if (magnitude == 0.0f) {
            mAccelTime = 0.0f;
            mSpdNow = mSpdBase;
        } else {
            direction = s16(s32(std::atan2(x, y) * kAngleUnits) & 0xFFF);
            if (mMoveDirOld >= 0 && ((s32(direction) - s32(mMoveDirOld)) & 0xFFF) > s32(mMoveDirLimit))
                mSpdNow = mSpdBase;
            // The rate is compared with the curved magnitude: 0.98 with a power of 2 needs a tilt
            // of about 0.99. At speed index 8 and a step of 1, a hard hold from rest waits 15
            // frames and then takes about 25 more to climb from 0.009 to 0.034 by 0.001 a frame.
            if (magnitude > mAccelOnRate) {
                if (mAccelTime >= mAccelTimeMax)
                    mSpdNow += mAccel * step;
                else
                    mAccelTime += step;
            } else {
                // Easing off loses speed at the rate it was gained. `mAccelTime` is kept, so
                // pushing hard again needs no new wait unless the pad came to rest.
                mSpdNow -= mAccel * step;
            }
        }
        if (mSpdNow < mSpdBase)
            mSpdNow = mSpdBase;
        if (mSpdNow > mSpdMax)
            mSpdNow = mSpdMax;
        mMoveDirOld = direction;
    } else {
        mSpdNow = mSpdBase;
    }

    // Turn by yaw around the camera's up axis and pitch around its right axis, then limit the pitch.
    const f32 d = mMoveScale * mSpdNow;
    const f32 h = -speedScale * x * d * mSpdRateX * step;
    const f32 v = speedScale * y * d * mSpdRateY * step;
    const ZeVector3 up = cameraMatrix.row(1);
    const ZeVector3 right = cameraMatrix.row(0);
    const f32 sh = std::sin(h * 0.5f);
    const f32 sv = std::sin(v * 0.5f);
    // The yaw and pitch quaternions are added rather than multiplied, so neither turn is applied
    // before the other. The sum isn't of unit length: for small angles its last component is close
    // to 2.
    const ZeQuaternion sum(up.x * sh + right.x * sv, up.y * sh + right.y * sv, up.z * sh + right.z * sv,
                           std::cos(h * 0.5f) + std::cos(v * 0.5f));
    const ZeMatrix rotation = quatToMatrix(sum);
    // Rescaling to `radius` each frame stops rounding errors from adding up and makes a changed
    // radius take effect at once.
    const ZeVector3 offset = normalize(sightPos - centre) * radius;
    sightPos = centre + transformVector(offset, rotation);
    limitPitch(sightPos, centre, radius);
}

void uCtrlCamera::SightControl::limitPitch(ZeVector3& point, const ZeVector3& centre, f32 radius) const {
    const auto clampTo = [&](f32 height) {
        // Straight above or below the centre there is no heading to keep, so +z stands in for it.
        ZeVector3 flat(point.x - centre.x, 0.0f, point.z - centre.z);
        if (length(flat) < kZeEpsilon)
            flat = {0.0f, 0.0f, 1.0f};
        // Shortens the horizontal part so that the point stays on the sphere: radius 1000 and
        // height 500 give a reach of about 866. The lower bound of 0 keeps a limit above 1 from
        // taking the root of a negative number.
        const f32 reach = std::sqrt(std::fmax(radius * radius - height * height, 0.0f));
        const ZeVector3 along = normalize(flat) * reach;
        point = {centre.x + along.x, centre.y + height, centre.z + along.z};
    };
    // The limits are fractions of the radius, in effect the sine of the steepest pitch: 0.5 allows
    // 30 degrees. `mLimitDownY` is a positive amount measured downward.
    const f32 b = mLimitUpY * radius;
    if (point.y > centre.y + b)
        clampTo(b);
    const f32 d = mLimitDownY * radius;
    if (point.y < centre.y - d)
        clampTo(-d);
}

void uCtrlCamera::SightControl::rayToSphere(const ZeVector3& from, ZeVector3& point, const ZeVector3& centre,
                                            const ZeVector3& through, f32 radius) const {
    const ZeVector3 line = through - from;
    const f32 lineSq = lengthSq(line);
    f32 t = lineSq > 0.0f ? dot(centre - from, line) / lineSq : 0.0f;
    // Held to the stretch between `from` and `through`, so the nearest point never lies behind the
    // start or past `through`.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const ZeVector3 nearest = from + line * t;
    const f32 distance = length(nearest - centre);
    // A line that misses the sphere leaves `point` as the caller passed it.
    if (distance > radius)
        return;
    // Goes on from the nearest point to where the line leaves the sphere: with radius 100 and a
    // distance of 60, that is 80 further.
    point = nearest + normalize(line) * std::sqrt(radius * radius - distance * distance);
    // When `t` was clamped, the step above isn't at right angles to the centre and misses the
    // surface, so the point is pulled back onto it.
    point = centre + normalize(point - centre) * radius;
    limitPitch(point, centre, radius);
}

// An index out of range keeps the current tuning. `mSpdNow` isn't touched; the next `update`
// brings it within the new limits.
void uCtrlCamera::SightControl::applySpeed(u32 index) {
    if (index >= kSpeedNum)
        return;
    mSpdBase = kSpdBase[index];
    mSpdMax = kSpdMax[index];
    const SpeedGroup& group = kGroup[index / 8];
    mPadMargin = group.mPadMargin;
    mMarginScale = group.mMarginScale;
    mAdjustLoop = group.mAdjustLoop;
    mAccel = group.mAccel;
    mAccelTime = group.mAccelTime;
    mAccelTimeMax = group.mAccelTime;
    mAccelOnRate = group.mAccelOnRate;
    mAccelFlag = mAccel != 0.0f;
}
