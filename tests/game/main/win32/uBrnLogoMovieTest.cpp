// The start-up movie logo over the renderer: the program's full-screen target and a movie file on disk,
// played by the movie tests' reader on their manual clock.
#include "FullScreenMovie.h"
#include "GameShared.h"
#include "MovieTestSupport.h"
#include "RenderFrameTest.h"
#include "ZeFile.h"
#include "uBrnLogo.h"
#include "uImagePlaneFilter.h"

#include <fstream>

using namespace frametest;
using namespace movietest;

namespace {

class BrnLogoMovie : public Frame {
protected:
    void SetUp() override {
        copyFurTable(mRoot);
        Frame::SetUp();
        const std::string from = dataFolder() + "\\nativePC\\";
        const std::string to = mRoot + "\\nativePC\\";
        ZeFile::createDirectory((to + "system\\cvshader\\").c_str());
        ZeFile::createDirectory((to + "movie\\").c_str());
        ASSERT_TRUE(CopyFileA((from + "system\\cvshader\\CvYUVDecoder.bfx").c_str(),
                              (to + "system\\cvshader\\CvYUVDecoder.bfx").c_str(), FALSE));
        // The program's own target, as the game data tool writes it.
        ASSERT_TRUE(CopyFileA((from + "movie\\fullscreen.rtex").c_str(),
                              (to + "movie\\fullscreen.rtex").c_str(), FALSE));
        useTestClip();
        gFrames = 12;
    }
    void TearDown() override {
        mpRender->waitRender();
        mpUnits.reset();
        dropTestClip();
        Frame::TearDown();
    }
    /// A movie file of a few bytes, which the test's reader stands for.
    void writeMovie(const char* extension) {
        std::ofstream(mRoot + "\\nativePC\\movie\\nvidia." + extension, std::ios::binary)
            << std::string(64, '\1');
    }
    /// One frame: the units of line 0 and the logo move, the clock goes on by a frame of the clip.
    void step(uBrnLogo& logo) {
        gNow += 40;
        mpUnits->move();
        logo.move();
    }
    /// The first unit of `T` on line 0, or null.
    template <class T>
    T* onLine0() {
        for (cUnit* unit = mpUnits->getLine(fullscreenmovie::kLine).getTop(); unit; unit = unit->getNext()) {
            if (T* found = zeCast<T>(unit); found && isLive(found))
                return found;
        }
        return nullptr;
    }
};

TEST_F(BrnLogoMovie, theMovieCanBeSkippedOnlyAfterItsFirstThirtyFramesAndTheLogoEndsWithIt) {
    for (const char* extension : {"wmv", "mem.wmv"}) {
        SCOPED_TRACE(extension);
        writeMovie(extension);
        uBrnLogo logo(uBrnLogo::TypeMovie);
        logo.move();
        ASSERT_NE(logo.mpMovie, nullptr) << "the movie and the program's target were found";
        ASSERT_NE(onLine0<uImagePlaneFilter>(), nullptr);
        EXPECT_EQ(onLine0<uImagePlaneFilter>()->mPass, fullscreenmovie::kPlanePass);
        // Opening runs on the player's thread; the logo waits for it, not skippable.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (logo.mpMovie && logo.mpMovie->getStatus() != uMovie::StatusPlaying &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            mpUnits->move();
            logo.move();
            ASSERT_EQ(logo.mEnded, 2);
        }
        ASSERT_NE(logo.mpMovie, nullptr);
        ASSERT_EQ(logo.mpMovie->getStatus(), u32(uMovie::StatusPlaying));
        gNow = 1000;
        for (u32 i = 0; i < 30; ++i) {
            step(logo);
            ASSERT_EQ(logo.mEnded, 2) << "frame " << i;
        }
        step(logo);
        EXPECT_EQ(logo.mEnded, 0) << "skippable from the 31st frame";
        // The clip runs to its end; the logo shuts the movie down and ends.
        while (logo.mEnded != 1 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step(logo);
        }
        EXPECT_EQ(logo.mEnded, 1);
        EXPECT_EQ(logo.mpMovie, nullptr);
        mpUnits->move();
        mpUnits->move();
        EXPECT_EQ(onLine0<uMovie>(), nullptr);
        EXPECT_EQ(onLine0<uImagePlaneFilter>(), nullptr);
        ZeFile::remove((mRoot + "\\nativePC\\movie\\nvidia." + extension).c_str());
    }
}

}  // namespace
