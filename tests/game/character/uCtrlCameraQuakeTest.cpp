/*
 * Tests the camera's shakes and its timed position change. addQuake stores a request in a fixed
 * table, and update counts the entries down and gives one offset for the camera position and one
 * for the target. The table is shared by job threads that add shakes while another thread updates,
 * which the last test exercises. ChangePos works on its own: setup records the goal and the time,
 * and each step moves the camera and tells whether the change is still running.
 */
#include "CameraTestSupport.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using Quake = uCtrlCamera::QuakeControl;

/// A camera at the origin turned 90 degrees about y: it looks along -x, its right axis is -z.
void turnCamera(uVelderCamera& camera) {
    camera.mCameraPos = {};
    camera.mTargetPos = {-100.0f, 0.0f, 0.0f};
    camera.mCameraUp = {0.0f, 1.0f, 0.0f};
}

}  // namespace

TEST_F(CameraTest, aShakeDecaysOverItsFramesAndFlipsSignEachFrameInWorldSpace) {
    uVelderCamera camera;
    turnCamera(camera);
    Quake control;
    control.reset();
    control.addQuake({2.0f, 0.0f, 0.0f}, 0.5f, 10.0f, true);
    for (u32 frame = 1; frame <= 10; ++frame) {
        ZeVector3 pos, tgt;
        ASSERT_TRUE(control.isActive()) << "frame " << frame;
        control.update(&camera, pos, tgt);
        const f32 sign = frame % 2 == 1 ? 1.0f : -1.0f;
        // The time is counted down before the offset is taken, so frame 1 already gives 0.9 and
        // frame 10 gives 0. With the sign, the offsets along world z run -0.9, +0.8, -0.7 and so
        // on.
        const f32 k = (10.0f - f32(frame)) / 10.0f;
        // Half of x = 2 along the camera's right axis, which is world -z.
        EXPECT_TRUE(nearVec(pos, ZeVector3(0.0f, 0.0f, -k * sign), 1e-5f)) << "frame " << frame;
        EXPECT_TRUE(nearVec(tgt, pos * 0.5f, 1e-5f)) << "frame " << frame;
    }
    EXPECT_FALSE(control.isActive());
}

TEST_F(CameraTest, theSeventeenthShakeReplacesTheEntryWithTheLeastTimeLeft) {
    Quake control;
    control.reset();
    for (u32 i = 0; i < Quake::kQuakeNum; ++i)
        control.addQuake({f32(i), 0.0f, 0.0f}, 1.0f, i == 5 ? 3.0f : 20.0f + f32(i), false);
    control.addQuake({0.0f, 8.0f, 0.0f}, 2.0f, 40.0f, false);
    // Entry 5 had 3 frames left, fewer than the others, so it gives way. Vectors are stored at
    // half size: 8 becomes 4 here, and the untouched entry 4 holds 4 / 2 = 2.
    EXPECT_EQ(control.mQuake[5].mVec, ZeVector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(control.mQuake[5].mTimerMax, 40.0f);
    EXPECT_EQ(control.mQuake[5].mDesScale, 2.0f);
    EXPECT_EQ(control.mQuake[4].mVec, ZeVector3(2.0f, 0.0f, 0.0f));

    // Equal times: the first of them.
    Quake equal;
    equal.reset();
    for (u32 i = 0; i < Quake::kQuakeNum + 1; ++i)
        equal.addQuake({f32(i + 1), 0.0f, 0.0f}, 1.0f, 10.0f, false);
    // The last request, with x = 17, lands in entry 0 as 8.5, while entry 1 keeps its own 2 / 2 =
    // 1.
    EXPECT_EQ(equal.mQuake[0].mVec, ZeVector3(8.5f, 0.0f, 0.0f));
    EXPECT_EQ(equal.mQuake[1].mVec, ZeVector3(1.0f, 0.0f, 0.0f));
}

TEST_F(CameraTest, aRequestWithoutPhaseResetKeepsTheRunningSignPhase) {
    const struct {
        bool mResetPhase;
        f32 mSign;  // of the new request's offset on the next frame
    } cases[] = {{false, -1.0f}, {true, 1.0f}};
    for (const auto& c : cases) {
        Quake control;
        control.reset();
        control.addQuake({0.0f, 1.0f, 0.0f}, 1.0f, 100.0f, true);
        ZeVector3 pos, tgt;
        // Without a camera the offsets stay in the axes of the request, so the sign can be read
        // from y directly.
        control.update(nullptr, pos, tgt);
        ASSERT_EQ(control.mRno, 1u);
        control.addQuake({0.0f, 50.0f, 0.0f}, 1.0f, 100.0f, c.mResetPhase);
        control.update(nullptr, pos, tgt);
        // The new shake gives 50 / 2 * 0.99 = 24.75, far more than the first one's offset of about
        // 0.5, so the result shows the new request alone.
        EXPECT_NEAR(pos.y, c.mSign * 25.0f * 0.99f, 1e-3f) << "reset " << c.mResetPhase;
    }
}

TEST_F(CameraTest, twoShakesGiveTheStrongerOffsetNotTheirSum) {
    Quake control;
    control.reset();
    control.addQuake({0.0f, 0.0f, 4.0f}, 1.0f, 10.0f, true);
    control.addQuake({6.0f, 0.0f, 0.0f}, 0.0f, 10.0f, false);
    ZeVector3 pos, tgt;
    control.update(nullptr, pos, tgt);
    // The offsets are 6 / 2 * 0.9 = 2.7 along x and 4 / 2 * 0.9 = 1.8 along z. A sum would show
    // both in pos.
    EXPECT_TRUE(nearVec(pos, ZeVector3(2.7f, 0.0f, 0.0f), 1e-5f));
    // The target offsets are compared on their own: the second's is zero.
    EXPECT_TRUE(nearVec(tgt, ZeVector3(0.0f, 0.0f, 1.8f), 1e-5f));
}

TEST_F(CameraTest, aPositionChangeWithoutTimeLandsAtOnceAndOneWithTimeBlends) {
    uVelderCamera camera;
    camera.mCameraPos = {0.0f, 0.0f, 0.0f};
    camera.mTargetPos = {0.0f, 0.0f, 10.0f};
    uCtrlCamera::ChangePos change;
    change.setup(nullptr, {1.0f, 1.0f, 1.0f}, {}, 5.0f);
    EXPECT_EQ(change.mTimeMax, 0.0f) << "nothing without a camera";

    change.setup(&camera, {100.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 10.0f}, 0.0f);
    EXPECT_FALSE(change.step(&camera));
    EXPECT_EQ(camera.mCameraPos, ZeVector3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera.mTargetPos, ZeVector3(100.0f, 0.0f, 10.0f));

    change.setup(&camera, {200.0f, 0.0f, 0.0f}, {200.0f, 0.0f, 10.0f}, 4.0f);
    // The blend is even: a quarter of the way from 100 to 200 is 125. The fourth step lands
    // exactly on the goal and is the one that returns false.
    EXPECT_TRUE(change.step(&camera));
    EXPECT_TRUE(nearVec(camera.mCameraPos, ZeVector3(125.0f, 0.0f, 0.0f), 1e-4f));
    for (u32 i = 0; i < 2; ++i)
        EXPECT_TRUE(change.step(&camera));
    EXPECT_FALSE(change.step(&camera));
    EXPECT_EQ(camera.mCameraPos, ZeVector3(200.0f, 0.0f, 0.0f));
}

TEST_F(CameraTest, shakesFromFourJobThreadsLoseNoEntryAndTearNone) {
    uCtrlCamera camera(0);
    constexpr u32 kThreads = 4;
    // The threads' shares add up to exactly the table's size, so no request has to replace another
    // and each must still be there at the end.
    constexpr u32 kEach = Quake::kQuakeNum / kThreads;
    std::atomic<u32> done{0};
    std::vector<std::thread> threads;
    for (u32 t = 0; t < kThreads; ++t) {
        threads.emplace_back([&camera, &done, t] {
            for (u32 i = 0; i < kEach; ++i) {
                // Each request has its own number k from 1 up, and all its fields are built from
                // k. An entry mixed from two requests would therefore fail the comparison below.
                const f32 k = f32(t * kEach + i + 1);
                // The long time keeps entries from running out while the loop below counts them
                // down.
                camera.addQuake({k, 2.0f * k, 3.0f * k}, k, 100000.0f + k, false);
                std::this_thread::yield();
            }
            ++done;
        });
    }
    // Updating while the threads still add makes reads and writes of the table overlap.
    while (done.load() < kThreads) {
        ZeVector3 pos, tgt;
        if (camera.mQuakeCtrl.isActive())
            camera.mQuakeCtrl.update(nullptr, pos, tgt);
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<u32> seen;
    for (const uCtrlCamera::Quake& quake : camera.mQuakeCtrl.mQuake) {
        const f32 k = quake.mDesScale;
        EXPECT_EQ(quake.mVec, ZeVector3(0.5f * k, k, 1.5f * k)) << "entry of request " << k;
        EXPECT_EQ(quake.mTimerMax, 100000.0f + k);
        seen.push_back(u32(k));
    }
    // Which entry a request lands in depends on how the threads interleave, so the numbers are
    // sorted before they are checked for gaps and repeats.
    std::sort(seen.begin(), seen.end());
    for (u32 i = 0; i < Quake::kQuakeNum; ++i)
        EXPECT_EQ(seen[i], i + 1);
}
