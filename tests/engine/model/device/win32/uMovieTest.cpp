/*
 * Takes the movie unit through opening, playing, pausing, stopping and shutting down, and compares
 * what it draws with the colours expected from known frame planes. Control comes from `move`:
 * events only request a change, and repeated moves carry it through once the player has followed.
 * The clock is the shared `gNow`, so a move at a given time has one right picture. Pictures are
 * read back from a render target that the fixture owns and lends to the unit.
 */
#include "MovieTestSupport.h"
#include "RenderFrameTest.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rTexture.h"

#include <algorithm>
#include <vector>

using namespace frametest;
using namespace movietest;

namespace {

constexpr u32 kTargetW = 64, kTargetH = 32;

/// The movie unit in the renderer's frame over the engine's data (with the decoder package), playing
/// frames of the test's reader on the manual clock into a render target of its own.
class MovieUnit : public Frame {
protected:
    void SetUp() override {
        copyFurTable(mRoot);
        Frame::SetUp();
        // The decoder package is copied into this test's own data root, and this happens before
        // the unit is created.
        const std::string from = dataFolder() + "\\nativePC\\system\\cvshader\\";
        const std::string to = mRoot + "\\nativePC\\system\\cvshader\\";
        ZeFile::createDirectory(to.c_str());
        ASSERT_TRUE(CopyFileA((from + "CvYUVDecoder.bfx").c_str(), (to + "CvYUVDecoder.bfx").c_str(), FALSE));
        useTestClip();
        mpMovie = testMovie();
        ASSERT_NE(mpMovie, nullptr);
        mpTarget = new rRenderTargetTexture();
        ASSERT_TRUE(mpTarget->createTarget(1, rTexture::Kind2D, 28, kTargetW, kTargetH, false));
        mpUnit = place(new uMovie());
        mpUnit->setRenderTarget(mpTarget);
    }
    // Drawing has to finish before the textures go. The units are destroyed next, because they
    // hold references to the movie and the target, and the test clip is dropped only when no unit
    // can use it.
    void TearDown() override {
        mpRender->waitRender();
        mpUnits.reset();
        mpMovie->release();
        mpTarget->release();
        dropTestClip();
        Frame::TearDown();
    }
    bool moveUntil(u32 status) { return movietest::moveUntil(*mpUnit, status); }
    /// The clip opened (state 3).
    void open() {
        mpUnit->setMovie(mpMovie);
        ASSERT_TRUE(moveUntil(uMovie::StatusOpened));
    }
    /// One move at `now`, retried until the player has handed a frame out when one is expected.
    void moveAt(u32 now) {
        // The time is set first because the move works with it; each call makes one move.
        gNow = now;
        mpUnit->move();
    }
    /// The render target once the frame recorded now has been drawn, as 0xAARRGGBB words.
    std::vector<u32> target() {
        frame();
        frame();  // submits the one before
        // Reading back before the renderer is done could catch the picture half drawn.
        mpRender->waitRender();
        const std::vector<u8> bytes =
            readBack(mpTarget->getTexture()->getTexture(0), 0, kTargetW * 4, kTargetH);
        // Four bytes per pixel in the order red, green, blue, alpha become one word: 10 20 30 FF
        // turns into 0xFF102030.
        std::vector<u32> out(bytes.size() / 4);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = u32(bytes[i * 4 + 3]) << 24 | u32(bytes[i * 4]) << 16 | u32(bytes[i * 4 + 1]) << 8 |
                     bytes[i * 4 + 2];
        return out;
    }
    // Allows a difference of 1 in each colour byte, for rounding in the conversion. The loop stops
    // before bit 24, so alpha is not compared: 0xFF102030 matches 0x00112130.
    static bool within1(u32 a, u32 b) {
        for (u32 shift = 0; shift < 24; shift += 8) {
            const s32 d = s32((a >> shift) & 0xFF) - s32((b >> shift) & 0xFF);
            if (d < -1 || d > 1)
                return false;
        }
        return true;
    }
    static bool all(const std::vector<u32>& picture, u32 colour) {
        return std::all_of(picture.begin(), picture.end(), [&](u32 word) { return within1(word, colour); });
    }

    rMovieOnMemory* mpMovie = nullptr;
    rRenderTargetTexture* mpTarget = nullptr;
    uMovie* mpUnit = nullptr;
};

TEST_F(MovieUnit, opensPlaysTheFramesAtTheirTimesAndDrawsThemAsColour) {
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusIdle);
    // All bits set means that nothing is being played; `play` turns it to 0, and from there it
    // counts the pictures shown.
    EXPECT_EQ(mpUnit->mDrawFrame, ~0u);
    open();
    EXPECT_EQ(mpUnit->getDesc().mVideoWidth, gWidth);
    ASSERT_NE(mpUnit->getFrameTexture(2, 2), nullptr);
    EXPECT_EQ(mpUnit->getFrameTexture(1, 1)->getWidth(), gWidth / 2);
    mpUnit->play();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusPlaying);
    EXPECT_EQ(mpUnit->mDrawFrame, 0u);
    EXPECT_TRUE(all(target(), 0xFF000000)) << "before the first picture the target keeps its contents";

    // Frame 0 is fetched and staged, then shown at the next move; frame 1 is due 40 ms later.
    moveAt(1000);
    // The player's clock starts at 1000 with the first fetch. The picture appears only at the
    // following move, and frame 1 becomes due at 1040, between the moves at 1030 and 1041.
    moveAt(1001);
    EXPECT_EQ(mpUnit->mDrawFrame, 1u);
    EXPECT_TRUE(all(target(), bt601(kPlanes[0])));
    moveAt(1030);
    EXPECT_EQ(mpUnit->mDrawFrame, 1u) << "frame 1 is not due yet";
    moveAt(1041);
    EXPECT_EQ(mpUnit->mDrawFrame, 2u);
    EXPECT_TRUE(all(target(), bt601(kPlanes[1])));

    // A stall: the late frames are skipped, at most 8 per move, and the one due next stays staged.
    moveAt(1400);
    // Goes up by one only: skipped frames are not counted.
    EXPECT_EQ(mpUnit->mDrawFrame, 3u);
    const std::vector<u32> later = target();
    EXPECT_TRUE(all(later, bt601(kPlanes[2]))) << "the frame staged before the stall";

    // Paused: the last picture stays; stopped: cleared.
    mpUnit->pause();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusPausing);
    ASSERT_TRUE(moveUntil(uMovie::StatusPaused));
    // Compared word for word, without tolerance, since a paused unit has to keep drawing the very
    // same picture.
    EXPECT_EQ(target(), later);
    mpUnit->stop();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusStopping);
    ASSERT_TRUE(moveUntil(uMovie::StatusStopped));
    EXPECT_TRUE(all(target(), 0)) << "cleared to colour 0";
}

TEST_F(MovieUnit, aClipWithoutLoopEndsStoppedAndPlaysAgainFromTheStart) {
    // Set before opening, so the player finds a clip of three frames.
    gFrames = 3;
    open();
    mpUnit->play();
    // Stops as soon as the unit leaves Playing; the 200 ms are well beyond the third frame, which
    // is due at 1080.
    for (u32 t = 1000; t <= 1200 && mpUnit->getStatus() == uMovie::StatusPlaying; t += 10)
        moveAt(t);
    EXPECT_EQ(mpUnit->mDrawFrame, 3u);
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusStopping);
    ASSERT_TRUE(moveUntil(uMovie::StatusStopped));
    EXPECT_EQ(mpUnit->getPlayerStatus(), u32(uMovie::Player::StateReady)) << "rewound and buffered";
    mpUnit->play();
    // The clock starts anew at 5000. As on the first run, one move fetches and the next one shows,
    // and the count is back at 1.
    moveAt(5000);
    moveAt(5001);
    EXPECT_EQ(mpUnit->mDrawFrame, 1u);
    EXPECT_TRUE(all(target(), bt601(kPlanes[0]))) << "from the first frame";
    // Only a request; the player, the movie and the frame textures are gone once the moves reach
    // Idle.
    mpUnit->shutDown();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusShutDown);
    ASSERT_TRUE(moveUntil(uMovie::StatusIdle));
    EXPECT_EQ(mpUnit->getPlayer(), nullptr);
    EXPECT_EQ(mpUnit->getMovie(), nullptr);
    EXPECT_EQ(mpUnit->getFrameTexture(0, 0), nullptr);
    EXPECT_EQ(mpUnit->mDrawFrame, ~0u);
}

TEST_F(MovieUnit, eventsAndTheMovieSetterActOnlyInTheirStates) {
    // Without a movie none of the four events may change the state.
    mpUnit->play();
    mpUnit->pause();
    mpUnit->stop();
    mpUnit->shutDown();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusIdle) << "nothing without a movie";
    open();
    mpUnit->pause();
    mpUnit->stop();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusOpened) << "pause outside 4, stop outside 4 and 6";
    mpUnit->play();
    moveAt(1000);  // the player's clock starts
    // If this were accepted, the unit would lose its movie in the middle of playing.
    mpUnit->setMovie(nullptr);
    mpUnit->play();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusPlaying) << "set movie and play ignored while playing";
    EXPECT_EQ(mpUnit->getMovie(), mpMovie);

    // The events and the volume through the property list.
    ZePropertyList list;
    mpUnit->registerProperties(list);
    // The property reaches the unit and, through it, the player that is already running.
    list.find("Volume")->setU32(40);
    EXPECT_EQ(mpUnit->getVolume(), 40u);
    EXPECT_EQ(mpUnit->getPlayer()->getVolume(), 40);
    list.find("Pause")->callEvent();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusPausing);
    ASSERT_TRUE(moveUntil(uMovie::StatusPaused));
    gNow = 1500;
    list.find("Play")->callEvent();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusPlaying) << "resumed";
    // The unit is playing again while its player still rests: the player resumes only when the
    // next move asks it for a frame.
    EXPECT_EQ(list.find("PlayerStatus")->getU32(), u32(uMovie::Player::StatePaused));
    list.find("Stop")->callEvent();
    ASSERT_TRUE(moveUntil(uMovie::StatusStopped));

    // A new movie in state 8 reopens at the next move.
    mpUnit->setMovie(mpMovie);
    // The setter only marks the unit for opening; the work begins with the next move.
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusOpen);
    ASSERT_TRUE(moveUntil(uMovie::StatusOpened));
}

TEST_F(MovieUnit, aFailingPlayerReturnsTheUnitToIdleAndDestroyingItStopsEverything) {
    mpUnit->setMovie(mpMovie);
    {
        // Covers just the move, because that is where the player is created; the heap is free
        // again before the unit goes back to Idle.
        ZeFullHeap full(ZeHeapSlot::Resource);
        mpUnit->move();
    }
    EXPECT_EQ(mpUnit->getPlayer(), nullptr) << "no room for the player";
    ASSERT_TRUE(moveUntil(uMovie::StatusIdle));
    // Only the test's own reference is left.
    EXPECT_EQ(mpMovie->getRefCount(), 1);

    // Here the player itself is created and then fails for lack of a reader, so the unit gets as
    // far as Opening first.
    uMovie::Player::spCreateReader = []() -> uMovie::Reader* { return nullptr; };
    mpUnit->setMovie(mpMovie);
    mpUnit->move();
    EXPECT_EQ(mpUnit->getStatus(), uMovie::StatusOpening);
    ASSERT_TRUE(moveUntil(uMovie::StatusIdle));
    EXPECT_EQ(mpUnit->getPlayer(), nullptr);
    EXPECT_EQ(mpMovie->getRefCount(), 1) << "the unit and the player let the movie go";

    // Puts a working reader back, which the units below need to open.
    uMovie::Player::spCreateReader = []() -> uMovie::Reader* { return new FrameReader(); };
    // Measured rather than assumed to be 1, because the fixture's unit also holds the target.
    const s32 targetRefs = mpTarget->getRefCount();
    for (u32 status : {u32(uMovie::StatusOpening), u32(uMovie::StatusOpened), u32(uMovie::StatusPlaying)}) {
        auto* unit = new uMovie();
        unit->setRenderTarget(mpTarget);
        unit->setMovie(mpMovie);
        unit->move();
        // Relies on the numeric order of the states: Playing lies above Opened, so it passes
        // through here too.
        if (status >= uMovie::StatusOpened) {
            ASSERT_TRUE(movietest::moveUntil(*unit, uMovie::StatusOpened));
        }
        if (status == uMovie::StatusPlaying)
            unit->play();
        // Deleted without a stop or shutdown, in the first round perhaps while the player is still
        // opening. Both references must be gone when the destructor returns.
        delete unit;
        EXPECT_EQ(mpMovie->getRefCount(), 1) << status;
        EXPECT_EQ(mpTarget->getRefCount(), targetRefs) << status;
    }
}

}  // namespace
