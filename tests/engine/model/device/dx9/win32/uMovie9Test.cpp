// The movie unit in the Direct3D 9 program: L8 plane textures, dynamic in the default pool, locked in place;
// the "Movie" sub-scene it records in each state; its frames' colours through "CvYUVDecoder" in real frames,
// also after a device reset.
#include "ModelFrame9.h"
#include "MovieTestSupport.h"
#include "cTransTexture.h"
#include "rTexture.h"

using namespace frame9;
using namespace movietest;

namespace {

constexpr u32 kTargetW = 64, kTargetH = 32;
constexpr u32 kBlack = 0xFF000000, kMarked = 0xFF00FF00;
constexpr u32 kTargetAndDepth =
    cTrans::ClearColour | cTrans::ClearDepth;  // D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER

/// Draws the movie unit in the viewport's pass, which the unit manager does not move.
class MovieHost : public cUnit {
    ZE_CLASS(MovieHost, cUnit)
public:
    MovieHost() { setTransMode(1); }
    void draw(cTrans* context) override { mpMovie->draw(context); }
    // Not owned: the fixture deletes the unit. draw() uses the pointer unchecked, so it is set
    // before the host joins the unit list.
    uMovie* mpMovie = nullptr;
};

ZE_CLASS_DEFINE(MovieHost, cUnit, Unit)

/// What one draw of the unit recorded.
struct Recorded {
    bool mSubScene = false;
    u32 mMarker = 0;
    std::vector<std::pair<u32, u32>> mClears;  // flags, colour
    std::vector<u32> mDraws;                   // primitive counts
};

/// The movie unit over the program's data folder, playing the test's frames on the manual clock into a
/// 64 x 32 target of its own, drawn by a host in the real frames or into a recording context.
class Movie9 : public ModelFrame9 {
protected:
    void SetUp() override {
        ModelFrame9::SetUp();
        useTestClip();
        // Comes after useTestClip, which sets up the clip, and hands over a reference that
        // TearDown releases.
        mpMovie = testMovie();
        ASSERT_NE(mpMovie, nullptr);
        mpTarget = new rRenderTargetTexture();
        ASSERT_TRUE(mpTarget->createTarget(1, rTexture::Kind2D, D3DFMT_A8R8G8B8, kTargetW, kTargetH, false));
        mpUnit = new uMovie();
        mpUnit->setRenderTarget(mpTarget);
        auto* host = new MovieHost();
        host->mpMovie = mpUnit;
        mpUnits->addUnit(11, host);
        mMemory.assign(0x20000, 0);
    }
    void TearDown() override {
        // Rendering has to finish before the unit is deleted, since frames already shown drew
        // through it. The movie and the target go after the unit that uses them.
        mpRender->waitRender();
        delete mpUnit;
        mpMovie->release();
        mpTarget->release();
        dropTestClip();
        ModelFrame9::TearDown();
    }
    // The qualification is required: inside the class the plain name finds this one-argument
    // member and hides the function of the namespace.
    bool moveUntil(u32 status) { return movietest::moveUntil(*mpUnit, status); }
    void open() {
        mpUnit->setMovie(mpMovie);
        // A failed ASSERT leaves this helper only; the calling test runs on with its next line.
        ASSERT_TRUE(moveUntil(uMovie::StatusOpened));
    }
    void moveAt(u32 now) {
        // The clock is set before the single move, so a jump in time is one update, however long.
        // Reaching a state that takes two moves needs two calls.
        gNow = now;
        mpUnit->move();
    }
    IDirect3DSurface9* targetSurface() const {
        IDirect3DSurface9* surface = nullptr;
        // GetSurfaceLevel adds a reference, which the caller must release. The surface is fetched
        // anew for each use, because a reference still held on a default-pool surface makes a
        // Direct3D 9 device reset fail.
        static_cast<IDirect3DTexture9*>(mpTarget->getTexture()->getView())->GetSurfaceLevel(0, &surface);
        return surface;
    }
    /// The target's pixels after a shown frame.
    std::vector<u32> picture() {
        // Showing comes first so that the host's draw is in the pixels read back. Each call
        // therefore renders another frame, without moving the movie.
        show();
        IDirect3DSurface9* surface = targetSurface();
        std::vector<u32> out = readTarget(surface);
        surface->Release();
        return out;
    }
    /// Fills the target with `argb`, as a picture drawn before.
    void mark(u32 argb) {
        IDirect3DSurface9* surface = targetSurface();
        device()->ColorFill(surface, nullptr, argb);
        surface->Release();
    }
    /// Every pixel's red, green and blue within `tolerance` of `colour`'s.
    static bool all(const std::vector<u32>& picture, u32 colour, s32 tolerance = 1) {
        // all_of is true for an empty range, so a read that returned nothing is rejected
        // explicitly.
        return !picture.empty() && std::all_of(picture.begin(), picture.end(),
                                               [&](u32 word) { return sameColour(word, colour, tolerance); });
    }
    /// One draw of the unit into a recording context.
    Recorded record() {
        // A fresh context writes into the same memory on each call, so the records are copied into
        // plain values before returning. Command types not handled below are ignored.
        cTrans trans;
        trans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, mVertices.data(),
                               0, u32(mVertices.size()), nullptr, nullptr, 0, 0);
        trans.resetScene(2, 0);
        mpUnit->draw(&trans);
        Recorded out;
        for (u32 i = 0; i < trans.getTagNum(); ++i) {
            const void* record = trans.getRecord(trans.getItems()[i]);
            // The first u32 of a record is its command type, and it decides which struct the
            // record is read as.
            const u32 type = *static_cast<const u32*>(record);
            if (type == cTrans::CommandSubScene) {
                const auto* scene = static_cast<const cTrans::SubSceneRecord*>(record);
                // A sub-scene has a begin and an end record; the name and colour are taken from
                // the begin.
                if (!scene->mEnd) {
                    out.mSubScene = std::string(scene->mpName) == "Movie";
                    out.mMarker = scene->mColour;
                }
            } else if (type == cTrans::CommandClear) {
                const auto* clear = static_cast<const cTrans::ClearRecord*>(record);
                out.mClears.push_back({clear->mFlags, clear->mColour});
            } else if (type == cTrans::CommandDraw) {
                // The primitive count sits above the low eight bits: 0x2xx shifted by 8 gives 2.
                out.mDraws.push_back(static_cast<const cTrans::DrawRecord*>(record)->mTopologyCount >> 8);
            }
        }
        return out;
    }

    rMovieOnMemory* mpMovie = nullptr;
    rRenderTargetTexture* mpTarget = nullptr;
    uMovie* mpUnit = nullptr;
    std::vector<u8> mMemory;
    std::vector<u8> mVertices = std::vector<u8>(4096);  // the recording context's dynamic vertices
};

void expectClearedOnly(const Recorded& r, const char* what) {
    EXPECT_TRUE(r.mSubScene) << what;
    EXPECT_EQ(r.mMarker, 0xFFFFFFFFu) << what;
    // Guards the indexing below: with no clear recorded, element 0 would not exist.
    ASSERT_EQ(r.mClears.size(), 1u) << what;
    EXPECT_EQ(r.mClears[0].first, kTargetAndDepth) << what;
    EXPECT_EQ(r.mClears[0].second, kBlack) << what;
    EXPECT_TRUE(r.mDraws.empty()) << what;
}

TEST_F(Movie9, planeTexturesAreDynamicL8TexturesOfTheClipAndItsHalves) {
    open();
    for (u32 set = 0; set < uMovie::kTextureSetNum; ++set) {
        for (u32 plane = 0; plane < 3; ++plane) {
            // Numbers the textures through all sets: set 1, plane 2 is traced as 5.
            SCOPED_TRACE(set * 3 + plane);
            const cTrans::Texture* texture = mpUnit->getFrameTexture(set, plane);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->getFlags(), u32(cTrans::Element::FlagDynamic));
            D3DSURFACE_DESC desc = {};
            static_cast<IDirect3DTexture9*>(texture->getView())->GetLevelDesc(0, &desc);
            EXPECT_EQ(desc.Format, D3DFMT_L8);
            // Direct3D 9 lets a default-pool texture be locked only if it was created dynamic, so
            // the usage and the pool have to be checked together.
            EXPECT_EQ(desc.Usage, u32(D3DUSAGE_DYNAMIC));
            EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
            // Plane 0 has the clip's full 16 x 8 size; planes 1 and 2 are halved both ways, to 8 x
            // 4.
            EXPECT_EQ(desc.Width, plane == 0 ? 16u : 8u);
            EXPECT_EQ(desc.Height, plane == 0 ? 8u : 4u);
        }
    }
}

TEST_F(Movie9, eachStateRecordsItsClearItsPictureOrNothing) {
    {
        mpUnit->setRenderTarget(nullptr);
        const Recorded none = record();
        EXPECT_FALSE(none.mSubScene) << "no target: not even a sub-scene";
        EXPECT_TRUE(none.mClears.empty());
        mpUnit->setRenderTarget(mpTarget);
    }
    expectClearedOnly(record(), "idle");
    open();
    expectClearedOnly(record(), "opened");
    mpUnit->play();
    {
        const Recorded waiting = record();
        EXPECT_TRUE(waiting.mSubScene);
        EXPECT_TRUE(waiting.mClears.empty() && waiting.mDraws.empty()) << "playing before the first upload";
    }
    // The first picture takes two moves: the first uploads a frame that is not shown, the second
    // makes mDrawFrame 1.
    moveAt(1000);
    moveAt(1001);
    ASSERT_EQ(mpUnit->mDrawFrame, 1u);
    {
        const Recorded shown = record();
        ASSERT_EQ(shown.mClears.size(), 1u);
        EXPECT_EQ(shown.mClears[0], std::make_pair(kTargetAndDepth, kBlack));
        EXPECT_EQ(shown.mDraws, std::vector<u32>{2}) << "a strip of two primitives";
    }
    mpUnit->pause();
    EXPECT_TRUE(record().mClears.empty()) << "pausing";
    ASSERT_TRUE(moveUntil(uMovie::StatusPaused));
    {
        const Recorded paused = record();
        EXPECT_TRUE(paused.mClears.empty() && paused.mDraws.empty()) << "paused keeps its picture";
    }
    // No move comes between play and stop, so the record is taken in the stopping state, before
    // moveUntil carries the unit on to stopped.
    gNow = 1100;
    mpUnit->play();
    mpUnit->stop();
    expectClearedOnly(record(), "stopping");
    ASSERT_TRUE(moveUntil(uMovie::StatusStopped));
    expectClearedOnly(record(), "stopped");
    mpUnit->play();
    mpUnit->shutDown();
    expectClearedOnly(record(), "shut down");
}

TEST_F(Movie9, framesShowTheirColoursAtTheirTimesAndThePresentationModeTakesEachAtTheNextMove) {
    open();
    mpUnit->play();
    // A known colour in the target tells an untouched picture from a cleared one, which would be
    // black.
    mark(kMarked);
    EXPECT_TRUE(all(picture(), kMarked)) << "neither cleared nor drawn before the first upload";
    moveAt(1000);
    EXPECT_TRUE(all(picture(), kMarked)) << "the first move uploads a frame of zeros, not shown";
    moveAt(1001);
    EXPECT_EQ(mpUnit->mDrawFrame, 1u);
    // Colours that pass through the decoder may differ by 3 per channel; the plain clears are held
    // to the default of 1.
    EXPECT_TRUE(all(picture(), bt601(kPlanes[0]), 3));
    moveAt(1030);
    EXPECT_EQ(mpUnit->mDrawFrame, 1u) << "frame 1 is due at 1040";
    moveAt(1041);
    EXPECT_EQ(mpUnit->mDrawFrame, 2u);
    EXPECT_TRUE(all(picture(), bt601(kPlanes[1]), 3));
    // A stall: late frames are skipped, at most eight a move; the one fetched last is shown next.
    moveAt(1400);
    // 400 ms at 40 ms a frame is ten frames, yet the count rises by one, from 2 to 3: skipped
    // frames are not counted as drawn.
    EXPECT_EQ(mpUnit->mDrawFrame, 3u);
    EXPECT_TRUE(all(picture(), bt601(kPlanes[2]), 3));

    mpUnit->stop();
    ASSERT_TRUE(moveUntil(uMovie::StatusStopped));
    EXPECT_TRUE(all(picture(), kBlack)) << "stopped: opaque black";
    mpUnit->mPresentationMode = 1;
    gNow = 5000;
    mpUnit->play();
    // Upload, frame 0, frame 1: three moves in two milliseconds show two frames. By the clock,
    // frame 1 would wait until 5040 and the count would still be 1.
    moveAt(5000);
    moveAt(5001);
    moveAt(5002);
    EXPECT_EQ(mpUnit->mDrawFrame, 2u) << "frame 1 a millisecond after its fetch, 39 before its time";
}

TEST_F(Movie9, aClipWithoutLoopEndsStoppingThenStoppedAndOddSizesAreRefused) {
    gFrames = 3;
    open();
    mpUnit->play();
    // The loop ends on the first move that leaves the playing state, so stopping can be seen
    // before a further move turns it into stopped. The bound of 1200 limits it to 21 moves if the
    // clip never ends.
    for (u32 t = 1000; t <= 1200 && mpUnit->getStatus() == uMovie::StatusPlaying; t += 10)
        moveAt(t);
    EXPECT_EQ(mpUnit->mDrawFrame, 3u);
    EXPECT_EQ(mpUnit->getStatus(), u32(uMovie::StatusStopping));
    ASSERT_TRUE(moveUntil(uMovie::StatusStopped));
    EXPECT_TRUE(all(picture(), kBlack));
    // Clips of odd sizes and of one row: the player refuses them and the unit goes back to idle.
    for (const auto& [w, h] : {std::pair{15u, 8u}, std::pair{16u, 9u}, std::pair{16u, 1u}}) {
        SCOPED_TRACE(w * 100 + h);
        gWidth = w;
        gHeight = h;
        mpUnit->setMovie(mpMovie);
        // Opening is awaited first because the unit is already idle from the second size on;
        // waiting for idle alone could succeed before the clip was tried.
        ASSERT_TRUE(moveUntil(uMovie::StatusOpening));
        ASSERT_TRUE(moveUntil(uMovie::StatusIdle));
        // The clip opened earlier had a texture here, so null shows that the refused one neither
        // kept nor replaced it.
        EXPECT_EQ(mpUnit->getFrameTexture(0, 1), nullptr);
        expectClearedOnly(record(), "idle");
    }
}

TEST_F(Movie9, aPlayingMovieDrawsOnAfterADeviceReset) {
    open();
    mpUnit->play();
    moveAt(1000);
    moveAt(1001);
    EXPECT_TRUE(all(picture(), bt601(kPlanes[0]), 3));
    // Default-pool resources do not survive a Direct3D 9 reset, so the plane textures and the
    // target must be rebuilt before the next picture can be right. Playback is not restarted:
    // frame 1 still falls due at 1040.
    ASSERT_TRUE(resetDisplay(800, 600));
    moveAt(1041);
    EXPECT_EQ(mpUnit->mDrawFrame, 2u);
    EXPECT_TRUE(all(picture(), bt601(kPlanes[1]), 3));
}

}  // namespace
