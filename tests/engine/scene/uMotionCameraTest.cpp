/*
 * Checks the camera that plays recorded cuts, from interpolation and the choice of the next cut to
 * the matrices and the hidden free control. makeList() turns keys into a camera list, play() hands
 * it to the camera, and each step() feeds pad and keyboard before one move(). Playback writes the
 * eye, target, up vector and field of view; offset, tracking and roll show in the matrices
 * instead. Free control needs a full button or key sequence first, with a release between presses,
 * and it takes effect one move late.
 */
#include "uMotionCamera.h"
#include "CameraTestSupport.h"
#include "TestPadDriver.h"
#include "rCameraListXml.h"
#include "rCameraXml.h"
#include "sKeyboard.h"
#include "sPad.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr f32 kDegree = 0.017453292f;

/// One recorded frame.
struct Key {
    ZeVector3 mPos;
    ZeVector3 mTarget;
    ZeQuaternion mQuat = ZeQuaternion::identity();
    f32 mFov = 40.0f;
};

/// A rotation of `degrees` about world y.
ZeQuaternion yaw(f32 degrees) {
    // A rotation quaternion holds the sine and cosine of half the angle.
    const f32 half = degrees * kDegree * 0.5f;
    return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

/// Frame f of the standard cut: eye (10f, 0, 0), target 100 + 10f away, yawed 10f degrees, fov 40 + f.
Key standardKey(u32 f) {
    // Frame 2, for example, has its eye at x = 20, a target distance of 120, a yaw of 20 degrees
    // and a field of view of 42. The target lies along +z whatever the yaw, so the tests can tell
    // whether playback takes its direction from the rotation or from the keyed target.
    Key key;
    key.mPos = {10.0f * f32(f), 0.0f, 0.0f};
    key.mTarget = key.mPos + ZeVector3(0.0f, 0.0f, 100.0f + 10.0f * f32(f));
    key.mQuat = yaw(10.0f * f32(f));
    key.mFov = 40.0f + f32(f);
    return key;
}

/// A camera list with a cut of the given keys in each given slot.
rCameraListXml* makeList(const std::vector<std::pair<u32, std::vector<Key>>>& cuts, u32 fovType = 0) {
    // The caller owns the one reference the new list starts with. A slot given no keys gets a
    // track of zero frames, which differs from a slot with no track.
    auto* list = new rCameraListXml;
    for (const auto& [slot, keys] : cuts) {
        auto* track = new rCameraXml;
        const u32 frames = u32(keys.size());
        track->mFrameNum = frames;
        track->mFovType = fovType;
        // The arrays are sized before the setters write into them by frame index.
        track->resizePos(frames);
        track->resizeTarget(frames);
        track->resizeQuat(frames);
        track->resizeFov(frames);
        for (u32 f = 0; f < frames; ++f) {
            track->setPos(keys[f].mPos, f);
            track->setTarget(keys[f].mTarget, f);
            track->setQuat(keys[f].mQuat, f);
            track->setFov(keys[f].mFov, f);
        }
        list->mCameraList[slot].setCamera(track);
        // The slot has its own reference by now, so this drops only the one from new. Released any
        // earlier, the track would be gone before the slot could hold it.
        track->release();
    }
    list->rebuild();
    return list;
}

std::vector<Key> standardCut(u32 frames) {
    std::vector<Key> keys;
    for (u32 f = 0; f < frames; ++f)
        keys.push_back(standardKey(f));
    return keys;
}

/// The direction the camera looks along.
ZeVector3 viewDirection(const uMotionCamera& camera) {
    return normalize(camera.mTargetPos - camera.mCameraPos);
}

/// A motion camera over pad 0 and the keyboard, which the tests press move by move.
class MotionCameraTest : public testing::Test {
protected:
    MotionCameraTest() {
        mDriver.mHasPad = false;
        mpPad = std::make_unique<sPad>(mDriver);
        mpKeyboard = std::make_unique<sKeyboard>();
    }
    // Lets go of the list while the whole fixture still exists.
    ~MotionCameraTest() override { mCamera.setCameraList(nullptr); }

    void play(rCameraListXml* list) {
        // The camera takes its reference before the caller's is released, so from here on the
        // camera alone keeps the list alive.
        mCamera.setCameraList(list);
        list->release();
    }
    /// One move with the pad's held buttons, its stick and the held keys (virtual-key codes) as given.
    void step(u32 buttons = 0, std::vector<u8> keys = {}, s32 lx = 0, s32 ly = 0, f32 deltaTime = 1.0f) {
        sPad::Pad& pad = mpPad->getPad(0);
        // update() compares with the previous state, so a button held over two steps is pressed
        // only once. Sequences therefore need a step without buttons between presses.
        pad.mButtons.update(buttons, 16);
        pad.Lx = lx;
        pad.Ly = ly;
        // One byte per virtual-key code, with the high bit set for a key that is down. Keys not
        // listed count as released.
        u8 state[256] = {};
        for (u8 key : keys)
            state[key] = 0x80;
        // The keyboard's clock has to move on with every step.
        mNow += 16;
        mpKeyboard->update(state, true, mNow);
        setDeltaTime(mCamera, deltaTime);
        mCamera.move();
    }
    /// Presses every word of the pad sequence, each followed by a move without buttons.
    void enterPadSequence() {
        // The sequence has no stored length; kSequenceEnd closes it.
        for (const s32* word = uMotionCamera::kUnlockSequence[uMotionCamera::SequencePad];
             *word != uMotionCamera::kSequenceEnd; ++word) {
            step(u32(*word));
            // The release makes the next word a new press even when it repeats the last one. After
            // the final word it is also the extra move the unlock needs.
            step();
        }
    }
    void unlock() {
        enterPadSequence();
        // A fatal assertion in a helper only leaves the helper; the calling test goes on with a
        // recorded failure.
        ASSERT_TRUE(mCamera.isFreeControl());
    }

    TestPadDriver mDriver;
    std::unique_ptr<sPad> mpPad;
    std::unique_ptr<sKeyboard> mpKeyboard;
    u64 mNow = 1000;
    // Declared last and so destroyed first, before the pad and keyboard systems.
    uMotionCamera mCamera;
};

TEST_F(MotionCameraTest, aFrameBetweenKeysInterpolatesAndThenAdvancesBySpeedAndDeltaTime) {
    play(makeList({{0, standardCut(10)}}));
    // Halfway between frames 2 and 3: field of view (42 + 43) / 2 and target distance (120 + 130)
    // / 2 = 125.
    mCamera.mFrame = 2.5f;
    mCamera.mSpeed = 0.5f;
    step(0, {}, 0, 0, 2.0f);
    EXPECT_FLOAT_EQ(mCamera.mFov, 42.5f);
    expectNear(mCamera.mCameraPos, {25.0f, 0.0f, 0.0f}, 1e-4f);
    // Halfway rotation: 25 degrees of yaw; the target lies the halfway distance along its -z.
    const f32 angle = 25.0f * kDegree;
    expectNear(mCamera.mTargetPos,
               ZeVector3(25.0f, 0.0f, 0.0f) - ZeVector3(std::sin(angle), 0.0f, std::cos(angle)) * 125.0f,
               1e-3f);
    expectNear(mCamera.mCameraUp, {0.0f, 1.0f, 0.0f}, 1e-6f);
    // The pose belongs to the frame before the advance, and only then do 0.5 × 2 = 1 frames pass.
    EXPECT_FLOAT_EQ(mCamera.mFrame, 3.5f);
    EXPECT_EQ(mCamera.mCut, 0u);
}

TEST_F(MotionCameraTest, theEndOfACutHoldsRepeatsOrMovesToTheNextCut) {
    // Slot 2 stays vacant, which matters for what follows cut 1.
    play(makeList({{0, standardCut(10)}, {1, standardCut(2)}, {3, standardCut(4)}}));
    // Without repeat: held at the last frame, exactly its key.
    mCamera.mFrame = 12.0f;
    step();
    // Ten frames end at index 9, so frame 12 is pulled back to 9: field of view 40 + 9 and x = 10
    // × 9.
    EXPECT_EQ(mCamera.mFov, 49.0f);
    EXPECT_EQ(mCamera.mCameraPos.x, 90.0f);
    EXPECT_EQ(mCamera.mFrame, 9.0f);
    step();
    EXPECT_EQ(mCamera.mFrame, 9.0f);

    // With repeat, 9.5 lies between the last key and the first.
    mCamera.mRepeat = true;
    mCamera.mFrame = 9.5f;
    // Half of 90 and 0 is 45, half of 49 and 40 is 44.5. The advance to 10.5 passes the ten
    // frames, so the next cut starts at frame 0, with the overshoot dropped.
    step();
    EXPECT_FLOAT_EQ(mCamera.mCameraPos.x, 45.0f);
    EXPECT_FLOAT_EQ(mCamera.mFov, 44.5f);
    EXPECT_EQ(mCamera.mFrame, 0.0f);
    EXPECT_EQ(mCamera.mCut, 1u);

    // The next slot is used only if it holds a cut: 0 leads to 1, but after 1 comes the vacant
    // slot 2, so play returns to 0. Cut 3 also returns to 0 unless mCutRepeat holds it.
    const struct {
        u32 cut;
        bool cutRepeat;
        u32 next;
    } cases[] = {{1, false, 0}, {0, false, 1}, {3, false, 0}, {3, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        mCamera.mCut = c.cut;
        mCamera.mCutRepeat = c.cutRepeat;
        mCamera.mFrame = 20.0f;  // past the end while repeating: played from the start
        // A delta time of 100 ends each of these cuts in a single move.
        step(0, {}, 0, 0, 100.0f);
        EXPECT_EQ(mCamera.mCameraPos.x, 0.0f);
        EXPECT_EQ(mCamera.mFrame, 0.0f);
        EXPECT_EQ(mCamera.mCut, c.next);
    }
}

TEST_F(MotionCameraTest, oppositeKeyedRotationsPlayAsOneRotation) {
    Key first = standardKey(0);
    first.mQuat = yaw(60.0f);
    Key second = first;
    // The negated quaternion is the same rotation. Blended as plain numbers the two would cancel
    // halfway, so the interpolation has to allow for the sign.
    second.mQuat = {-first.mQuat.x, -first.mQuat.y, -first.mQuat.z, -first.mQuat.w};
    play(makeList({{0, {first, second}}}));
    mCamera.mFrame = 0.25f;
    step();
    const f32 angle = 60.0f * kDegree;
    // A yaw of 60 degrees turns the view axis -z to about (-0.87, 0, -0.5).
    expectNear(viewDirection(mCamera), {-std::sin(angle), 0.0f, -std::cos(angle)}, 1e-5f);
    expectNear(mCamera.mCameraUp, {0.0f, 1.0f, 0.0f}, 1e-5f);
}

TEST_F(MotionCameraTest, anAbsentOrEmptyCutFreezesTheCamera) {
    play(makeList({{0, standardCut(3)}, {2, {}}}));
    // Plays one frame first, so the camera has a pose to freeze in.
    step();
    // Slot 1 has no track, slot 2 has one without frames, and 7 and 300 were never filled.
    for (const u32 cut : {1u, 2u, 7u, 300u}) {
        SCOPED_TRACE(cut);
        mCamera.mCut = cut;
        mCamera.mFrame = 0.5f;
        mCamera.mTrackLink = true;
        mCamera.mTrackPos = {5.0f, 0.0f, 0.0f};
        ZeMatrix view;
        ZeMatrix proj;
        mCamera.getViewMatrix(&view);
        mCamera.getProjMatrix(&proj);
        step(0, {}, 0, 0, 3.0f);
        ZeMatrix after;
        EXPECT_TRUE(equalMatrices(*mCamera.getViewMatrix(&after), view));
        EXPECT_TRUE(equalMatrices(*mCamera.getProjMatrix(&after), proj));
        EXPECT_EQ(mCamera.mFrame, 0.5f);
        // Tracking is on and has a position, yet a frozen camera does not take it over.
        EXPECT_EQ(mCamera.mTrackTarget.x, 0.0f);
        mCamera.mTrackPos = {};
        mCamera.mTrackLink = false;
    }
}

TEST_F(MotionCameraTest, withoutDrawEnableOnlyTheOffsetsTrackZoomAndRollApply) {
    play(makeList({{0, standardCut(3)}}));
    mCamera.setDrawEnable(false);
    mCamera.mFrame = 1.0f;
    mCamera.mOffsetPos = {0.0f, 50.0f, 0.0f};
    mCamera.mTrackLink = true;
    mCamera.mTrackPos = {3.0f, 0.0f, 0.0f};
    step();
    // The pose is still the default one, to the last bit: the recorded cut was not played, and the
    // offset does not go into mCameraPos.
    expectNear(mCamera.mCameraPos, {0.0f, 200.0f, -700.0f}, 0.0f);
    EXPECT_EQ(mCamera.mFrame, 1.0f);
    // Tracking still reaches its target value in this one move.
    EXPECT_EQ(mCamera.mTrackTarget.x, 3.0f);
    ZeMatrix view;
    mCamera.getViewMatrix(&view);
    // Right is world -x for this camera; the offset lifts it by 50.
    expectNear(transformPoint({-3.0f, 250.0f, 0.0f}, view), {0.0f, 0.0f, -700.0f});
}

TEST(MotionCameraMatrices, withoutOffsetsOrAnglesTheViewIsThePlainLookAt) {
    uMotionCamera camera;
    camera.mCameraPos = {12.5f, -3.0f, 77.0f};
    camera.mTargetPos = {-40.0f, 20.0f, 5.0f};
    // This up vector is neither of unit length nor square to the view, and the result must still
    // match setLookAt() exactly. With nothing to apply, no extra rounding may creep in.
    camera.mCameraUp = {0.1f, 1.0f, 0.2f};
    ZeMatrix view;
    camera.getViewMatrix(&view);
    ZeMatrix plain;
    plain.setLookAt(camera.mCameraPos, camera.mTargetPos, camera.mCameraUp);
    EXPECT_TRUE(equalMatrices(view, plain));
}

TEST(MotionCameraMatrices, trackingMovesEyeAndTargetAlongTheRightAxis) {
    uMotionCamera camera;
    camera.mTrackLink = true;
    camera.mTrackPos = {100.0f, 0.0f, 0.0f};
    // The track position reaches the view only through a move. This camera has no list, and unlike
    // one whose cut is absent it still tracks.
    camera.move();
    ZeMatrix view;
    camera.getViewMatrix(&view);
    // The default camera's right axis is world -x.
    ZeMatrix moved;
    moved.setLookAt({-100.0f, 200.0f, -700.0f}, {-100.0f, 200.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            EXPECT_NEAR(view.m[i][j], moved.m[i][j], 1e-3f) << i << j;
    }
}

TEST(MotionCameraMatrices, projectionTakesZoomAndAHorizontalFieldOfView) {
    uMotionCamera camera;
    camera.mFov = 60.0f;
    camera.mAspect = 16.0f / 9.0f;
    // Type 1 applies the angle across the width: the horizontal scale is the cotangent of 30
    // degrees, about 1.73, and the vertical one is that times the aspect, about 3.08.
    camera.mFovType = 1;
    ZeMatrix proj;
    camera.getProjMatrix(&proj);
    const f32 cot30 = 1.0f / std::tan(30.0f * kDegree);
    EXPECT_NEAR(proj.m[0][0], cot30, 1e-5f);
    EXPECT_NEAR(proj.m[1][1], cot30 * 16.0f / 9.0f, 1e-5f);

    camera.mFovType = 0;
    // The zoom drives the angle to its lower limit of 0.01 degrees, half of which is 0.005. The
    // scale is then about 11459, hence the wide tolerance.
    camera.mZoom = -200.0f;
    camera.getProjMatrix(&proj);
    EXPECT_NEAR(proj.m[1][1], 1.0f / std::tan(0.005f * kDegree), 1.0f);
    // At the other end the angle stops at 179.99 degrees, short of the 180 where the scale would
    // reach 0.
    camera.mZoom = 500.0f;
    camera.getProjMatrix(&proj);
    EXPECT_NEAR(proj.m[1][1], 1.0f / std::tan(89.995f * kDegree), 1e-5f);
}

TEST(MotionCameraMatrices, aQuarterRollTurnsThePictureAboutTheViewingAxis) {
    uMotionCamera camera;
    camera.mCameraPos = {0.0f, 0.0f, 10.0f};
    camera.mTargetPos = {0.0f, 0.0f, 0.0f};
    camera.mRoll = 90.0f;
    ZeMatrix view;
    ZeMatrix proj;
    camera.getViewMatrix(&view);
    camera.getProjMatrix(&proj);
    // A point straight above the target lands on the horizontal axis, on the right by the right-hand
    // rule about the backward axis.
    const ZeVector4 clip = transform4(transformPoint({0.0f, 5.0f, 0.0f}, view), proj);
    EXPECT_GT(clip.x / clip.w, 0.1f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5f);
}

TEST_F(MotionCameraTest, thePadSequenceUnlocksFromTheMoveAfterItsLastPress) {
    // Before the unlock no input changes anything.
    step(uMotionCamera::ButtonZoomIn | uMotionCamera::ButtonRollLeft, {0x26, 0x25}, 32767, 32767);
    EXPECT_EQ(mCamera.getFreeFov(), 0.0f);
    EXPECT_EQ(mCamera.getFreeYaw(), 0.0f);

    // A wrong press in between starts the sequence again; buttons outside the mask do not count.
    const s32* words = uMotionCamera::kUnlockSequence[uMotionCamera::SequencePad];
    // The first five words are right; the extra low bit is outside the mask and must not spoil
    // them.
    for (u32 i = 0; i < 5; ++i) {
        step(u32(words[i]) | 0x0001);
        step();
    }
    // The wrong press throws away the five words already entered, so the remaining ones do not
    // complete anything.
    step(0x0100 | 0x0010 | 0x0020);
    step();
    for (u32 i = 5; words[i] != uMotionCamera::kSequenceEnd; ++i) {
        step(u32(words[i]));
        step();
    }
    // One more move, so that a late unlock would be seen here.
    step();
    EXPECT_FALSE(mCamera.isFreeControl());

    // The release comes before each word this time, so the loop ends right on the last press, with
    // no move after it.
    for (u32 i = 0; words[i] != uMotionCamera::kSequenceEnd; ++i) {
        step();
        step(u32(words[i]));
    }
    EXPECT_FALSE(mCamera.isFreeControl());
    // This move brings the unlock, but its own input does not count yet. The same button, still
    // held in the next move, gives the first step of 1.
    step(uMotionCamera::ButtonZoomIn);
    EXPECT_TRUE(mCamera.isFreeControl());
    EXPECT_EQ(mCamera.getFreeFov(), 0.0f);
    step(uMotionCamera::ButtonZoomIn);
    EXPECT_EQ(mCamera.getFreeFov(), 1.0f);
}

TEST_F(MotionCameraTest, theKeySequenceUnlocksAndWrongSequenceKeysRestartIt) {
    const s32* keys = uMotionCamera::kUnlockSequence[uMotionCamera::SequenceKey];
    auto press = [this](s32 key) {
        step(0, {u8(key)});
        step();
    };
    press(keys[0]);
    press('Q');  // not a sequence key: nothing changes
    press(keys[1]);
    // The keys after this one follow neither the interrupted run nor a fresh start, so the camera
    // stays locked.
    press(keys[0]);  // a sequence key out of place: back to the start
    press(keys[2]);
    press(keys[3]);
    step();
    EXPECT_FALSE(mCamera.isFreeControl());
    // press() ends with a move without keys, which is the one that lets the unlock take effect.
    for (u32 i = 0; keys[i] != uMotionCamera::kSequenceEnd; ++i)
        press(keys[i]);
    EXPECT_TRUE(mCamera.isFreeControl());
}

TEST_F(MotionCameraTest, freeControlStepsClampsAndResets) {
    unlock();
    // The cases build on each other, and the expected values are running totals. A plain zoom step
    // is 1 and a fine one 0.1: 3 + 2 × 0.1 = 3.2. Forty more steps stop at the limit of 30, and
    // seventy back stop at -30. Roll stops at 90 and -90. With both zoom buttons held, zooming in
    // wins: -30 + 1 = -29.
    const struct {
        u32 buttons;
        std::vector<u8> keys;
        u32 moves;
        f32 fov;
        f32 roll;
    } cases[] = {
        {uMotionCamera::ButtonZoomIn, {}, 3, 3.0f, 0.0f},
        {uMotionCamera::ButtonZoomIn | uMotionCamera::ButtonFine, {}, 2, 3.2f, 0.0f},
        {0, {uMotionCamera::KeyZoomOut, uMotionCamera::KeyFine}, 2, 3.0f, 0.0f},
        {0, {uMotionCamera::KeyZoomIn}, 40, 30.0f, 0.0f},
        {uMotionCamera::ButtonZoomOut, {}, 70, -30.0f, 0.0f},
        {uMotionCamera::ButtonRollLeft, {}, 100, -30.0f, 90.0f},
        {0, {uMotionCamera::KeyRollRight}, 200, -30.0f, -90.0f},
        {uMotionCamera::ButtonZoomIn | uMotionCamera::ButtonZoomOut, {}, 1, -29.0f, -90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttons << " x " << c.moves);
        for (u32 i = 0; i < c.moves; ++i)
            step(c.buttons, c.keys);
        EXPECT_NEAR(mCamera.getFreeFov(), c.fov, 1e-4f);
        EXPECT_NEAR(mCamera.getFreeRoll(), c.roll, 1e-4f);
    }
    // The stick sets the angles directly, 10 for a deflection of 32000, with the sign reversed for
    // yaw but not for pitch.
    step(0, {}, 32000, -16000);
    EXPECT_FLOAT_EQ(mCamera.getFreeYaw(), -10.0f);
    EXPECT_FLOAT_EQ(mCamera.getFreePitch(), -5.0f);
    for (const bool byKey : {false, true}) {
        // Reset beats the stick, which is well deflected in the same move.
        step(byKey ? 0u : u32(uMotionCamera::ButtonReset),
             byKey ? std::vector<u8>{uMotionCamera::KeyReset} : std::vector<u8>{}, 32000, 32000);
        EXPECT_EQ(mCamera.getFreeFov(), 0.0f);
        EXPECT_EQ(mCamera.getFreeRoll(), 0.0f);
        EXPECT_EQ(mCamera.getFreeYaw(), 0.0f);
        EXPECT_EQ(mCamera.getFreePitch(), 0.0f);
        // Gives the second round, by key, something to clear.
        step(uMotionCamera::ButtonZoomIn);
    }
}

TEST(MotionCameraProperties, theListIsAReferencedResourceAndOtherClassesCountAsNone) {
    uMotionCamera camera;
    ZePropertyList list;
    camera.registerProperties(list);
    auto* cameras = new rCameraListXml;
    list.find("mpCameraList")->setPointer(cameras);
    EXPECT_EQ(camera.getCameraList(), cameras);
    // One reference from new and one from the camera; setting the same list again adds none.
    EXPECT_EQ(cameras->getRefCount(), 2);
    list.find("mpCameraList")->setPointer(cameras);
    EXPECT_EQ(cameras->getRefCount(), 2);
    rCameraXml track;
    // A resource of another class acts like null: the camera drops its list and takes no reference
    // on the track.
    list.find("mpCameraList")->setPointer(&track);
    EXPECT_EQ(camera.getCameraList(), nullptr);
    EXPECT_EQ(cameras->getRefCount(), 1);
    EXPECT_EQ(track.getRefCount(), 1);
    camera.setCameraList(cameras);
    // The camera now holds the last reference, so releasing the list is left to the camera.
    cameras->release();
    EXPECT_NE(list.find("mShowPath"), nullptr);
    // The unlocked state is not published as a property, while the path display is.
    EXPECT_EQ(list.find("mIsFreeControl"), nullptr);
    auto* made = zeCast<uMotionCamera>(uMotionCamera::sClassRecord.create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mSpeed, 1.0f);
    delete made;
}

}  // namespace
