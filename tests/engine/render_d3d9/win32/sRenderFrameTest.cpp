// Frames on the Wine device: the hand-over to the rendering thread and back, the frame build through the
// viewports, the screen pass into the back buffer and present.
#include "../../render_d3d10/RenderTestCamera.h"
#include "RenderExecuteTest.h"
#include "sMain.h"

#include <windows.h>

#include <d3d9.h>

#include <atomic>
#include <memory>

namespace {

using namespace exectest;

// Read by clearScene while a frame is being recorded, so a new value reaches the frame recorded
// next and not the one executing at that moment.
std::atomic<u32> gColour = 0xFF404040;
// Written by whichever thread executes the recorded commands and read by the test afterwards. With
// the rendering thread on these are two different threads, hence the atomic.
std::atomic<DWORD> gExecutingThread = 0;

// Runs when the command list is executed, not when it is recorded, so the id it stores is that of
// the executing thread.
void noteThread(uintptr_t, uintptr_t) { gExecutingThread = GetCurrentThreadId(); }

/// Viewport 0's scene: the screen texture cleared to the colour of the frame, and a callback that notes the
/// executing thread.
void clearScene(cTrans* trans, s32 context) {
    // Other contexts record nothing, so the frame holds one clear and one callback even if the
    // scene is called for several contexts.
    if (context != 0)
        return;
    trans->setRenderTarget(sRender::spInstance->getScreenTexture(), nullptr, 0, 0, 0, -1, -1);
    trans->addClear(nullptr, cTrans::ClearColour, gColour, 1.0f, 0);
    trans->addCallback(&noteThread, 0, 0, false);
}

// Drives whole frames through beginFrame, move and endFrame, with a test camera whose viewport 0
// covers the 1280 by 720 screen and draws clearScene.
class Frame9 : public Execute {
protected:
    void SetUp() override {
        Execute::SetUp();
        mCamera.getViewport(0).mAttr = cRenderViewport::AttrDrawAlways;
        mCamera.getViewport(0).mRegion = {0, 0, 1280, 720};
        mCamera.mViewports[0].mpScene = &clearScene;
    }
    // Waits for commands that may still be executing before the base class takes down what they
    // use.
    void TearDown() override {
        mpRender->waitRender();
        Execute::TearDown();
    }
    /// One frame as the game runs it, the picture read from the back buffer before present.
    Picture frame(u32 colour) {
        // The colour goes into the frame that move records now. The picture returned shows the
        // frame recorded by the call before, because that is the one executed in the meantime.
        gColour = colour;
        mpRender->beginFrame();
        mpRender->move();
        // The rendering thread may still be drawing into the back buffer, so the surface can be
        // read only after this wait.
        mpRender->waitRender();
        Picture picture = read(mpRender->getBackBufferSurface());
        mpRender->endFrame();
        return picture;
    }

    TestCamera mCamera;
};

// Runs the same four colours with the thread on and off: the delay of one frame has to be the same
// in both modes, and only the executing thread may differ.
TEST_F(Frame9, theThreadExecutesTheFrameRecordedBeforeWhileTheNextIsRecorded) {
    for (const bool threaded : {true, false}) {
        SCOPED_TRACE(threaded);
        mpRender->setRenderingThread(threaded);
        const u32 colours[] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
        // This picture is not checked, since it shows something recorded before the loop's first
        // colour. From then on k = 1 records 0xFF405060 and must show 0xFF102030, k = 2 records
        // 0xFF708090 and must show 0xFF405060.
        frame(colours[0]);
        u32 parity = mpRender->getFrameParity();
        for (u32 k = 1; k < 4; ++k) {
            const Picture picture = frame(colours[k]);
            EXPECT_NE(mpRender->getFrameParity(), parity) << "the parity flips every frame";
            parity = mpRender->getFrameParity();
            ASSERT_EQ(picture.mWidth, 1280u);
            EXPECT_TRUE(closeTo(picture.at(640, 360), colours[k - 1], 1))
                << k << ": " << std::hex << picture.at(640, 360) << " shows the frame before";
            // The callback must have run on another thread when threaded, and on the test's own
            // thread otherwise.
            EXPECT_EQ(gExecutingThread != GetCurrentThreadId(), threaded);
        }
        EXPECT_GT(mpRender->getRenderTime(), 0);
        EXPECT_GT(mpRender->getRenderFps(), 0.0f);
    }
}

TEST_F(Frame9, theScreenPassBringsTheScreenTextureToTheBackBuffer) {
    mpRender->setRenderingThread(false);
    frame(0xFF404040);
    // The first call only records the grey clear; this second one executes it, so its picture is
    // the first that must be grey.
    const Picture picture = frame(0xFF404040);
    ASSERT_EQ(picture.mWidth, 1280u);
    u32 off = 0;
    // Samples 80 rows (720 / 9) of 256 columns (1280 / 5), 20480 points over the whole back
    // buffer. Counting the misses gives one failure with a number instead of one per point.
    for (u32 y = 0; y < 720; y += 9) {
        for (u32 x = 0; x < 1280; x += 5)
            off += closeTo(picture.at(x, y), 0xFF404040, 1) ? 0 : 1;
    }
    EXPECT_EQ(off, 0u);
}

TEST_F(Frame9, twoHundredFramesSwitchingTheThreadNeverDeadlock) {
    const u32 before = mpRender->getFrameCounter();
    for (u32 k = 0; k < 200; ++k) {
        // Switches after every third frame: k = 0 to 2 run with the thread, 3 to 5 without it, 6
        // to 8 with it again. The switch comes between frames, before beginFrame.
        mpRender->setRenderingThread(k / 3 % 2 == 0);
        gColour = 0xFF000000 | k;
        mpRender->beginFrame();
        mpRender->move();
        mpRender->endFrame();
    }
    EXPECT_EQ(mpRender->getFrameCounter(), before + 200);
    // The last frame, k = 199, is a threaded one (199 / 3 = 66, which is even), so this shows that
    // endFrame does not leave its commands executing.
    EXPECT_FALSE(mpRender->isFrameInFlight());
}

TEST_F(Frame9, theFrameCounterCountsOnlyFramesOfAGameThatIsNotPaused) {
    const auto main = std::make_unique<sMain>();
    struct Case {
        bool mPause;
        bool mStep;  // "Skip" asked
        u32 mAdvance;
    };
    // The third case asks for a single step while paused, and that frame does not count either.
    const Case cases[] = {{false, false, 1}, {true, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pause " << c.mPause << " step " << c.mStep);
        main->setPause(c.mPause);
        if (c.mStep)
            main->skipFrame();
        // Taken again for each case, so the difference covers just the one frame that follows.
        const u32 before = mpRender->getFrameCounter();
        mpRender->beginFrame();
        mpRender->move();
        mpRender->endFrame();
        EXPECT_EQ(mpRender->getFrameCounter() - before, c.mAdvance);
    }
}

TEST_F(Frame9, aFrameRecordedWhileAResetIsPendingRecordsAndDrawsNothing) {
    mpRender->setRenderingThread(false);
    frame(0xFF404040);
    // Flipping the setting leaves a reset request pending; the device is not reset until the frame
    // end below.
    mpRender->setVSync(!mpRender->isVSyncOn());
    ASSERT_NE(mpRender->getResetRequest(), 0u);
    // Empties the recorder first, so that a tag found after move could only have been recorded by
    // this frame.
    mpRender->getTrans(0).clearCommands();
    mpRender->beginFrame();
    mpRender->move();
    EXPECT_EQ(mpRender->getTrans(0).getTagNum(), 0u);
    mpRender->waitRender();
    // Both counts are unsigned, so a sum of zero means that neither a draw nor a target change was
    // executed.
    EXPECT_EQ(mpRender->getExecuteStats().mDraws + mpRender->getExecuteStats().mTargets, 0u);
    mpRender->endFrame();
    EXPECT_EQ(mpRender->getResetRequest(), 0u) << "the frame end resets";
}

// Checks the order of the merge: by key first, and for equal keys by the recorder's place in the
// array handed to mergeSortList.
TEST_F(Frame9, equalKeysOfLowerRecordersComeFirstInTheMergedList) {
    // Command memory for the second recorder. It has to outlive the merge, because the merged list
    // refers to the records by pointer.
    std::vector<u8> second(kCommandBytes);
    cTrans& first = begin();
    cTrans& other = mpRender->getTrans(1);
    other.setCommandMemory(second.data(), kCommandBytes, second.data(), nullptr, nullptr, 0, 0, nullptr,
                           nullptr, 0, 0);
    other.resetScene(0, 0);
    // The second recorder records before the first and both put the higher key first. A list in
    // recording order would therefore fail, and ties can only be settled by the order of the
    // contexts.
    for (cTrans* trans : {&other, &first}) {
        trans->setKey(0x100);
        trans->addScissor({0, 0, 1, 1});
        trans->setKey(0x80);
        trans->addScissor({0, 0, 2, 2});
    }
    // Each recorder sorts its own items before the merge. Afterwards item 0 of both has key 0x80
    // and item 1 has key 0x100.
    first.sortItems();
    other.sortItems();
    mpRender->getDynamicVertexBuffer(mHalf)->unlock();
    mpRender->getDynamicIndexBuffer(mHalf)->unlock();
    cTrans* contexts[2] = {&first, &other};
    mpRender->mergeSortList(mHalf, contexts, 2);
    ASSERT_EQ(mpRender->getSortCount(mHalf), 4u);
    const sRender::SortItem* list = mpRender->getSortList(mHalf);
    // Worked through: 0x80 of the first, 0x80 of the other, 0x100 of the first, 0x100 of the
    // other.
    const void* expected[4] = {first.getRecord(first.getItems()[0]), other.getRecord(other.getItems()[0]),
                               first.getRecord(first.getItems()[1]), other.getRecord(other.getItems()[1])};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(list[i].mpRecord, expected[i]) << i;
    EXPECT_EQ(list[0].mKey, 0x80u);
    EXPECT_EQ(list[3].mKey, 0x100u);
}

/// A renderer whose present finds the device lost and whose device stays lost.
class LostRender : public sRender {
protected:
    // Reports the loss without calling the base, so nothing is presented.
    long presentBackBuffer() override { return D3DERR_DEVICELOST; }
    DeviceState getDeviceState() const override { return DeviceState::Lost; }
};

// Starts from the plain RenderTest fixture, because the test makes its own renderer subclass.
class LostFrame9 : public RenderTest {};

TEST_F(LostFrame9, aLostDeviceAtPresentAsksForAResetAndTheFrameGoesOn) {
    // The window has to be in place before the renderer is constructed.
    sApp::spMainWindow = TestWindow::show(1280, 720);
    mpRender = new LostRender();
    EXPECT_EQ(mpRender->getRenderFps(), 0.0f) << "no frame executed yet";
    mpRender->setRenderingThread(false);
    for (u32 k = 0; k < 3; ++k) {
        mpRender->beginFrame();
        mpRender->move();
        mpRender->endFrame();
        // The request must still stand after every frame: the device stays lost, so no frame end
        // can serve it, and the next frame begins with it pending.
        EXPECT_NE(mpRender->getResetRequest() & sRender::ResetDevice, 0u) << k;
    }
    EXPECT_EQ(mpRender->getResetCount(), 0u) << "no reset while the device is lost";
}

}  // namespace
