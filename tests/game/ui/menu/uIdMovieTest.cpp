/*
 * Drives uIdMovie through move() alone and reads back its counters, sprite numbers and display
 * flags. The fixture writes the layouts, starts the systems and picks a data number; a test then
 * raises mIsReady so the movie takes its resource, and mIsMoveReq so it runs. Data number 0
 * animates one monitor item, 1 to 3 animate a set of three parts, and 4 leaves the monitor item as
 * its layout made it.
 */
#include "uIdMovie.h"
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

struct MovieFixture : ScreenSystems {
    explicit MovieFixture(u8 dataNo) {
        mData.writeLayout("tool\\SprLayout\\s710monitor", {{"monitor", 5}, {"frame", 6}});
        mData.writeLayout("tool\\SprLayout\\eventID00",
                          {{"000_moveparts_0", 0}, {"001_moveparts_1", 0}, {"002_moveparts_2", 0}});
        start();
        mpMovie = std::make_unique<uIdMovie>();
        // Set before the first move, since the number decides which layout the movie takes once it
        // is ready.
        mpMovie->mDataNo = dataNo;
    }
    uIdMovie& movie() { return *mpMovie; }
    void frames(s32 count) {
        for (s32 i = 0; i < count; ++i)
            mpMovie->move();
    }
    // Dereferences the part directly, so call it only after a move with mIsReady set has given the
    // movie its parts.
    u16 sprite(u32 part) const { return mpMovie->mpPart[part]->mSprId; }

    // Held by the derived struct, so the movie is destroyed before the ScreenSystems base it runs
    // on.
    std::unique_ptr<uIdMovie> mpMovie;
};

}  // namespace

TEST(Movie, theOverlayWaitsForItsResourcesAndDrawsOnlyWhileRunning) {
    MovieFixture fixture(1);
    uIdMovie& movie = fixture.movie();
    fixture.frames(3);
    EXPECT_EQ(movie.getResource(), nullptr) << "not ready";
    movie.mIsReady = true;
    fixture.frames(1);
    ASSERT_NE(movie.getResource(), nullptr);
    EXPECT_EQ(movie.mFrame[0], 3);
    EXPECT_EQ(movie.mFrame[1], 68);
    EXPECT_EQ(movie.mFrame[2], 78);
    fixture.frames(1);
    EXPECT_FALSE(movie.canDraw(nullptr));
    EXPECT_EQ(movie.getItem(0)->mIsDisp, 0);

    movie.mIsMoveReq = true;
    // Four moves at one frame per two moves take part 0 from 3 to 5.
    fixture.frames(4);
    EXPECT_TRUE(movie.canDraw(nullptr));
    EXPECT_EQ(movie.getItem(1)->mIsDisp, 1);
    EXPECT_EQ(fixture.sprite(0), 5) << "one frame every 2 moves";
    // Dropping the move request hides the items, while a pause request keeps them drawn; both
    // leave the counters where they were.
    movie.mIsMoveReq = false;
    fixture.frames(10);
    EXPECT_EQ(movie.getItem(1)->mIsDisp, 0);
    EXPECT_EQ(movie.mFrame[0], 5) << "the counters keep their values";
    movie.mIsMoveReq = true;
    movie.mIsPauseReq = true;
    fixture.frames(10);
    EXPECT_EQ(movie.mFrame[0], 5) << "held";
    EXPECT_EQ(movie.getItem(0)->mIsDisp, 1) << "still drawn";
    movie.mIsPauseReq = false;

    // After a long run parts 0 and 2 rest on their last frames while part 1 cycles.
    std::set<u16> cycle;
    // 600 moves give 300 frames. Part 0 needs only 64 of them to get from 3 to 67, and part 2 the
    // same from 78 to 142.
    fixture.frames(600);
    for (s32 i = 0; i < 40; ++i) {
        fixture.frames(1);
        cycle.insert(fixture.sprite(1));
        EXPECT_EQ(fixture.sprite(0), 67);
        EXPECT_EQ(fixture.sprite(2), 142);
    }
    EXPECT_EQ(cycle.size(), 9u);
    EXPECT_EQ(*cycle.begin(), 68);
    EXPECT_EQ(*cycle.rbegin(), 76) << "the count wraps on reaching 77";

    movie.mIsResetReq = true;
    // One move both consumes the reset request and puts the counter back to its start value, with
    // the move request still on.
    fixture.frames(1);
    EXPECT_FALSE(movie.mIsResetReq);
    EXPECT_EQ(movie.mFrame[0], 3) << "restarted";
}

TEST(Movie, theMonitorLoopsTwentyFramesEveryTenMoves) {
    MovieFixture fixture(0);
    uIdMovie& movie = fixture.movie();
    movie.mIsReady = true;
    movie.mIsMoveReq = true;
    fixture.frames(1);
    ASSERT_NE(movie.getResource(), nullptr);
    EXPECT_STREQ(movie.getItem(0)->mSprStr.c_str(), "monitor");
    std::set<u16> frames;
    // Ten moves for each of 20 frames is one full loop, so the set collects 0 to 19 and the last
    // move lands on 0 again.
    for (s32 i = 0; i < 10 * 20; ++i) {
        fixture.frames(1);
        frames.insert(movie.getItem(0)->mSprId);
        EXPECT_EQ(movie.getItem(1)->mIsDisp, 0) << "only item 0 shows";
    }
    EXPECT_EQ(frames.size(), 20u);
    EXPECT_EQ(*frames.rbegin(), 19);
    EXPECT_EQ(movie.getItem(0)->mSprId, 0) << "the count wraps on reaching 20";
}

TEST(Movie, eachPartSetRestsItsOuterPartsAndCyclesTheMiddleOneShortOfItsWrapCount) {
    const struct {
        u8 mDataNo;
        u16 mRest0, mRest2, mFirst, mLast;
    } sets[] = {{1, 67, 142, 68, 76}, {2, 272, 412, 273, 281}, {3, 413, 424, 414, 422}};
    for (const auto& set : sets) {
        MovieFixture fixture(set.mDataNo);
        // The fixture writes only the first part layout; these two must exist before the first
        // move below for the other data numbers.
        for (const char* path : {"tool\\SprLayout\\eventID01", "tool\\SprLayout\\eventID02"})
            fixture.mData.writeLayout(
                path, {{"000_moveparts_0", 0}, {"001_moveparts_1", 0}, {"002_moveparts_2", 0}});
        uIdMovie& movie = fixture.movie();
        movie.mIsReady = true;
        movie.mIsMoveReq = true;
        fixture.frames(2 * 300);
        ASSERT_NE(movie.mpPart[1], nullptr) << int(set.mDataNo);
        std::set<u16> cycle;
        // A cycle of nine frames lasts 18 moves, so 40 moves pass through it at least twice.
        for (s32 i = 0; i < 40; ++i) {
            fixture.frames(1);
            cycle.insert(fixture.sprite(1));
            EXPECT_EQ(fixture.sprite(0), set.mRest0) << int(set.mDataNo);
            EXPECT_EQ(fixture.sprite(2), set.mRest2) << int(set.mDataNo);
        }
        EXPECT_EQ(*cycle.begin(), set.mFirst) << int(set.mDataNo);
        EXPECT_EQ(*cycle.rbegin(), set.mLast) << int(set.mDataNo);
        // For set 1 this is 76 - 68 + 1 = 9, so no sprite number inside the range is skipped.
        EXPECT_EQ(cycle.size(), u32(set.mLast - set.mFirst + 1)) << int(set.mDataNo);
    }
}

TEST(Movie, aDataNumberAboveThreeUsesTheMonitorLayoutWithoutAnimation) {
    MovieFixture fixture(4);
    uIdMovie& movie = fixture.movie();
    movie.mIsReady = true;
    movie.mIsMoveReq = true;
    fixture.frames(30);
    ASSERT_NE(movie.getResource(), nullptr);
    EXPECT_STREQ(movie.getItem(0)->mSprStr.c_str(), "monitor");
    // Still the sprite number written in the layout, which shows that no counter has overwritten
    // it.
    EXPECT_EQ(movie.getItem(0)->mSprId, 5);
    EXPECT_EQ(movie.getItem(0)->mIsDisp, 0);
}
