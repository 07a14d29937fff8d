/*
 * Runs the loading screen, which the player can play with while waiting: shots throw out pick-ups
 * and tint the text, and a ring marker can be thrown, bounces and splits. Update compares the
 * loading bit with the shown flag to find the start and the end, and clears the play state at
 * both. While shown it runs input, then the marker, then the text, so a press takes effect in the
 * same frame. Input hands its work on through fields: the throw request for the marker, the shake
 * timer and tint count for the text. The effects share one unit line, which is killed when the
 * screen ends.
 */
#include "uIdNowLoading00.h"
#include "GameShared.h"
#include "OnlineShared.h"

#include "ZeProperty.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uFreeCamera.h"
#include "uOm.h"

#include <cmath>

ZE_CLASS_DEFINE(uIdNowLoading00, uSprLayout, Unit)

cResMan uIdNowLoading00::sResMan;

namespace {

constexpr const char* kNowLoadingItemNames[5] = {"000_loading_0", "001_loading_1", "002_ring_0", "003_ring_1",
                                                 "004_ring_2"};
constexpr const char* kNowLoadingShotSound = "WP\\WP_0100\\WP_0100";
constexpr const char* kNowLoadingCommonSound = "WP_COMMON\\WP_COMMON_00\\WP_COMMON_00";
constexpr const char* kNowLoadingThrowSound = "HM\\HM_0000\\HM_0000";
constexpr const char* kBounceSound = "VS_COMMON\\VS_COMMON";
constexpr u32 kNowLoadingPickupAmount = 10;
constexpr u16 kPickupLife = 600;

/// A channel of `colour` at `shift` moved by `delta`, kept within its byte.
u32 channel(u32 colour, u32 shift, s32 delta) {
    // Worked in a signed value so that a result below zero is caught: 5 less 10 gives 0 and not a
    // wrapped byte, and 250 plus 10 gives 255.
    s32 value = s32((colour >> shift) & 0xFF) + delta;
    value = value < 0 ? 0 : value > 255 ? 255 : value;
    return u32(value) << shift;
}

}  // namespace

uIdNowLoading00::uIdNowLoading00() {
    setFix(true);
    setup();
}

uIdNowLoading00::~uIdNowLoading00() {
    if (sInfoManager* info = sInfoManager::spInstance) {
        // Reported gone only if this screen is the registered one, so another screen's
        // registration is left alone.
        if (info->mpNowLoading == this)
            info->markNowLoadingGone(this);
    }
    sResMan.release();
    killCamera();
    if (sUnit* units = sUnit::spInstance)
        units->killLine(kShotLine);
}

void uIdNowLoading00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "NowLoding");
    list.addGroup(this, "NowLoading Param");
    list.add(P("mIsDisp", P::TypeBool, 0, this, &mIsDisp));
    list.add(P("mAddCol", P::TypeU8, 0, this, &mAddCol));
    list.add(P("mIsMarkerThrowReq", P::TypeBool, 0, this, &mIsMarkerThrowReq));
    list.add(P("mMarkerRno", P::TypeU8, 0, this, &mMarkerRno));
    list.add(P("mMarkerTimer", P::TypeF32, 0, this, &mMarkerTimer));
    list.add(P("mMarkerBoundCnt", P::TypeS32, P::FlagArray, this, mMarkerBoundCnt, 2));
    list.add(P("mMarkerBoundFloor", P::TypeS32, 0, this, &mMarkerBoundFloor));
    list.add(P("mMarkerSpd", P::TypeF32, P::FlagArray, this, mMarkerSpd, 4));
    list.add(P("mVibPos", P::TypeS32, P::FlagArray, this, mVibPos, 2));
    list.add(P("mVibTimer", P::TypeF32, 0, this, &mVibTimer));
    list.add(P("mpNowLoading", P::TypeClassRef, P::FlagArray, this, mpNowLoading, 5));
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
    list.addGroupEnd(this);
    list.addPageEnd(this, 0);
}

bool uIdNowLoading00::setup() {
    if (!sResMan.create(0))
        return false;
    return setupLayout(kLayoutNumber);
}

void uIdNowLoading00::move3() { online::forgetGone(mpCamera); }

void uIdNowLoading00::onFirstFrame() {
    setItemsDisp(false);
    for (u32 i = 0; i < 5; ++i)
        mpNowLoading[i] = findItem(ZeText(kNowLoadingItemNames[i]));
}

u32 uIdNowLoading00::random() const {
    sVelderMain* main = sVelderMain::getInstance();
    // Callers reduce the value by modulo, so the fixed 10 used without a main object still lands
    // in their ranges.
    return main ? main->rand() : 10;
}

void uIdNowLoading00::spawnPickup(const ZeVector3& position, const ZeVector3& velocity) {
    uOm::spawnPickup(position, kNowLoadingPickupAmount, velocity, kPickupLife, true);
}

void uIdNowLoading00::playSound(const char* request, s32 number) {
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByName(request, number, nullptr, nullptr, 0);
}

// Marker state 0 also makes the next marker step put the rings back at their base places.
void uIdNowLoading00::clearPlay() {
    mAddCol = 0;
    mVibPos[0] = mVibPos[1] = 0;
    mVibTimer = 0.0f;
    mIsMarkerThrowReq = false;
    mMarkerRno = 0;
    for (f32& speed : mMarkerSpd)
        speed = 0.0f;
    mMarkerBoundCnt[0] = mMarkerBoundCnt[1] = 0;
    mMarkerBoundFloor = 0;
    mIsHold = false;
}

void uIdNowLoading00::killCamera() {
    if (mpCamera)
        mpCamera->kill();
    // Cleared after the kill, because update creates a camera only while this is null.
    mpCamera = nullptr;
}

// Each frame: the main object's loading bit shows the screen (with a free camera, unless quiet) and its end
// removes the camera and the shots; while shown, the player's input, the ring marker and the text run.
void uIdNowLoading00::update() {
    if (!mpResource)
        return;
    const sVelderMain* main = sVelderMain::getInstance();
    // Without a main object no bit counts as set, so a shown screen is closed.
    const u32 flags = main ? main->mSystemFlag : 0;
    const f32 step = sVelderMain::getStepDelta();
    mIsQuiet = (flags & kQuietBit) != 0;
    // True only on the frame where the bit is set and the screen is not yet shown, so the clearing
    // and the camera come once per load.
    if ((flags & kLoadingBit) && !mIsDisp) {
        mIsDisp = true;
        clearPlay();
        // The quiet bit is looked at for the camera only at the start; if it goes off later in the
        // same load, no camera is made.
        if (!mIsQuiet && !mpCamera) {
            mpCamera = new uFreeCamera;
            if (sCamera* camera = sCamera::spInstance; camera && mpCamera) {
                camera->setViewportMode(0, 0);
                camera->setCamera(0, mpCamera);
            }
            if (mpCamera && sUnit::spInstance)
                sUnit::spInstance->addUnit(kCameraLine, mpCamera);
        }
    } else if (!(flags & kLoadingBit) && mIsDisp) {
        clearPlay();
        mIsDisp = false;
        killCamera();
        if (sUnit* units = sUnit::spInstance)
            units->killLine(kShotLine);
    }
    // Hidden first and shown again at the end, so the early return leaves them hidden.
    for (uSprMap* item : mpNowLoading) {
        if (item)
            item->mIsDisp = 0;
    }
    if (!mIsDisp)
        return;
    // Quiet cuts off only the input. The marker and text still run, so a throw already under way
    // finishes.
    if (!mIsQuiet)
        input(step);
    markerStep(step);
    textStep(step);
    for (uSprMap* item : mpNowLoading) {
        if (item)
            item->mIsDisp = 1;
    }
}

void uIdNowLoading00::readButtons(u32& held, u32& pressed) const {
    held = pressed = 0;
    if (const sVelderPad* pad = sVelderPad::spVelderInstance) {
        held = pad->getOutput(0).mOn;
        pressed = pad->getOutput(0).mTrg;
    }
}

// Each frame without the quiet bit: the fire button shoots once; held past the burst time and let go it fires
// a burst; the throw button asks for the ring marker.
void uIdNowLoading00::input(f32 step) {
    u32 held, pressed;
    readButtons(held, pressed);
    // The press shoots at once and also begins the hold, so a long hold gives this first shot and
    // then the burst on release.
    if (pressed & kFireButton) {
        playSound(kNowLoadingShotSound, 0);
        playSound(kNowLoadingCommonSound, 0);
        shoot();
    }
    if (held & kFireButton) {
        mIsHold = true;
        mHoldTime = mHoldTime + step > kHoldMax ? kHoldMax : mHoldTime + step;
    } else if (mIsHold) {
        // A hold that does not pass the burst time fires nothing more and only resets the counter.
        if (mHoldTime > kBurstHold) {
            playSound(kNowLoadingShotSound, 0);
            playSound(kNowLoadingCommonSound, 0);
            for (u32 i = 0; i < kBurstShots; ++i)
                shoot();
        }
        mHoldTime = 0.0f;
        mIsHold = false;
    }
    // The request stays set until the throw is over, so presses during the flight do not start a
    // second one.
    if (pressed & kThrowButton)
        mIsMarkerThrowReq = true;
}

// A shot at a random place within a small area: its effect, a pick-up, a little more blue in the text and
// five frames of shaking.
void uIdNowLoading00::shoot() {
    // The place lies from -350 to -211 across and from -20 to 19 in height.
    const f32 x = -280.0f + f32(random() % 140) - 70.0f;
    const f32 y = f32(random() % 40) - 20.0f;
    const ZeVector3 position = {x, y, 0.0f};
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind4(kShotEffect, 0, &position, nullptr, nullptr, 0, 0, 0, kShotLine);
    // The count goes from 125 to 127 and stays there, so the byte cannot wrap round and lose the
    // tint.
    ++mAddCol;
    if (mAddCol > 125)
        mAddCol = 127;
    mVibTimer = 5.0f;
    // One factor from 16.2 to 20 scales all three parts, so shots differ in speed but not in
    // direction; at 20 the velocity is 10, 34, 46.
    const f32 scale = (1.0f - f32(random() % 20) * 0.01f) * 20.0f;
    spawnPickup(position, {0.5f * scale, 1.7f * scale, 2.3f * scale});
}

// The text shakes while hit and turns bluer with each shot (red and green down, blue up).
void uIdNowLoading00::textStep(f32 step) {
    if (mVibTimer > 0.0f) {
        mVibTimer -= step;
        // The offset runs from -5 to 4 across and from -2 to 2 in height. It is added to the base
        // position below, so the shaking does not drift and the zeros afterwards put the text
        // back.
        mVibPos[0] = s32(random() % 10) - 5;
        mVibPos[1] = s32(random() % 5) - 2;
    } else {
        mVibPos[0] = mVibPos[1] = 0;
    }
    const s32 add = mAddCol;
    for (u32 i = 0; i < 2; ++i) {
        uSprMap* text = mpNowLoading[i];
        if (!text)
            continue;
        text->mPosHDTV = {text->mBasePosHDTV.mX + mVibPos[0], text->mBasePosHDTV.mY + mVibPos[1]};
        // Starting from the base colour keeps the tint equal to the count instead of adding up
        // each frame. With a count of 10, 0xFF808080 becomes 0xFF76768A.
        const u32 base = text->mBaseColor;
        text->mColor =
            (base & 0xFF000000) | channel(base, 16, -add) | channel(base, 8, -add) | channel(base, 0, add);
    }
}

// Index 0 stands for the first ring and index 1 for the third. The result is in the effects'
// space, with x mirrored about 640: a ring at (740, 500) gives (-70, 100).
ZeVector3 uIdNowLoading00::effectPlace(u32 index) const {
    const uSprMap* marker = mpNowLoading[index == 0 ? 2 : 4];
    if (!marker)
        return {};
    return {(f32(marker->mPosHDTV.mX) - 640.0f) * -0.7f, f32(marker->mPosHDTV.mY) * 0.2f, 0.0f};
}

// Changes one marker's speed and tells whether landings remain; markerStep moves the item
// afterwards. A marker with no landings left returns at once and keeps its zero speed, so it lies
// still while the other one goes on.
bool uIdNowLoading00::bounce(u32 index, bool soundOnLast) {
    const uSprMap* marker = mpNowLoading[index == 0 ? 2 : 4];
    f32& xs = mMarkerSpd[2 * index];
    f32& ys = mMarkerSpd[2 * index + 1];
    if (mMarkerBoundCnt[index] <= 0)
        return false;
    // The pull is 1 per call and is not scaled by the step time.
    ys += 1.0f;
    const f32 y = marker ? f32(marker->mPosHDTV.mY) : 0.0f;
    // Tests where this frame's move would end, so the marker turns before it passes the floor. A
    // rising marker does not count as landing.
    if (ys > 0.0f && y + ys > f32(mMarkerBoundFloor)) {
        // Half the speed is lost and the rest cut to a whole number, since items move by whole
        // units: falling at 31 it leaves at -15, and 5 across becomes 2.
        xs = std::trunc(xs * 0.5f);
        ys = -std::trunc(ys * 0.5f);
        --mMarkerBoundCnt[index];
        // The last landing is silent and without effect unless the caller asks for it.
        if (mMarkerBoundCnt[index] > 0 || soundOnLast) {
            playSound(kBounceSound, 75);
            const ZeVector3 place = effectPlace(index);
            if (sVelderEffect* effect = sVelderEffect::getInstance())
                effect->requestEffectKind3(kBounceEffect, &place, nullptr, nullptr, 0, 0, 0, kShotLine);
        }
        if (mMarkerBoundCnt[index] <= 0)
            xs = ys = 0.0f;
    }
    return mMarkerBoundCnt[index] > 0;
}

void uIdNowLoading00::markerStep(f32 step) {
    switch (mMarkerRno) {
    case 0:
        for (u32 i = 2; i < 5; ++i) {
            if (mpNowLoading[i])
                mpNowLoading[i]->mPosHDTV = mpNowLoading[i]->mBasePosHDTV;
        }
        if (!mIsMarkerThrowReq)
            return;
        // Both pairs get the same speed, from -6 to 5 across, so the three rings leave as one. The
        // move at the end of the method already applies it this frame.
        mMarkerSpd[0] = mMarkerSpd[2] = f32(s32(random() % 12) - 6);
        mMarkerSpd[1] = mMarkerSpd[3] = -30.0f;
        mMarkerBoundCnt[0] = mMarkerBoundCnt[1] = 8;
        mMarkerBoundFloor = 510;
        playSound(kNowLoadingThrowSound, 38);
        mMarkerRno = 1;
        break;
    case 1:
        if (!bounce(0, false)) {
            mMarkerSpd[0] = mMarkerSpd[1] = 0.0f;
            mMarkerTimer = 30.0f;
            mMarkerRno = 2;
        }
        // Only the first marker is worked out in this state; copying its values keeps the rings
        // together until the split.
        mMarkerSpd[2] = mMarkerSpd[0];
        mMarkerSpd[3] = mMarkerSpd[1];
        mMarkerBoundCnt[1] = mMarkerBoundCnt[0];
        break;
    case 2: {
        // The rings rest here with zero speed, and unlike the bouncing this wait does follow the
        // step time.
        mMarkerTimer -= step;
        if (mMarkerTimer > 0.0f)
            break;
        for (u32 i = 0; i < 2; ++i) {
            // Each pair now draws its own sideways speed, so the first ring can part from the
            // other two.
            mMarkerSpd[2 * i] = f32(s32(random() % 12) - 6);
            mMarkerSpd[2 * i + 1] = -20.0f;
            mMarkerBoundCnt[i] = 4;
        }
        mMarkerBoundFloor = 490;
        playSound(kNowLoadingCommonSound, 12);
        // Taken before the move below, so the split effect and the pick-ups appear where the rings
        // came to rest.
        const ZeVector3 place = effectPlace(0);
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind3(kSplitEffect, &place, nullptr, nullptr, 0, 0, 0, kShotLine);
        // A ring of pick-ups, 18 degrees apart about the vertical axis.
        for (u32 i = 0; i < 20; ++i) {
            const f32 scale = (1.0f - f32(random() % 20) * 0.01f) * 10.0f;
            // Entry 0 keeps the direction, and entry 5, at 90 degrees, turns (vx, vz) into (vz,
            // -vx). The 20 entries close the full circle.
            const f32 turn = f32(i) * 18.0f * 3.14159265f / 180.0f;
            const f32 c = std::cos(turn), s = std::sin(turn);
            const f32 vx = 0.5f * scale, vz = 2.3f * scale;
            spawnPickup(place, {vx * c + vz * s, 1.7f * scale, -vx * s + vz * c});
        }
        mMarkerRno = 3;
        break;
    }
    case 3: {
        // Both results are taken before the test; calling them inside the condition would leave
        // the second marker unstepped while the first still bounces.
        const bool first = bounce(0, false);
        const bool second = bounce(1, false);
        if (!first && !second) {
            // Dropping the request with the state ends the throw; the next frame puts the rings
            // back and waits for a new press.
            mIsMarkerThrowReq = false;
            mMarkerRno = 0;
        }
        break;
    }
    default:
        break;
    }
    // Markers move by their speeds; the middle ring goes with the second marker.
    const u32 pair[3] = {0, 1, 1};
    // The middle ring has no landing test of its own and keeps its distance from the last ring by
    // sharing its speed.
    for (u32 i = 0; i < 3; ++i) {
        if (uSprMap* marker = mpNowLoading[2 + i]) {
            marker->mPosHDTV.mX += s32(mMarkerSpd[2 * pair[i]]);
            marker->mPosHDTV.mY += s32(mMarkerSpd[2 * pair[i] + 1]);
        }
    }
}
