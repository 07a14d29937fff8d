/*
 * Builds a facial animation and a facial pattern file in memory, loads them and compares fields,
 * key search, curve values and saved bytes with the descriptions they came from. Two functions
 * supply the sample contents to all the tests, so the track and entry numbers used later follow
 * the order of the addTrack and addEntry calls. The last test alters single fields of a good file
 * and expects each load to fail, leaving an empty resource and an unused heap.
 */
#include "FacialBuilder.h"
#include "ModelTestSupport.h"

#include <cmath>

namespace {

using A = FacialAnimationDesc;

/// Eyes on joints 3 and 4; track 0 linear over keys at 0, 10 and 20, track 1 a Bezier with its handles on
/// the chord, track 2 interpolation 0, track 3 Hermite, track 4 without keys.
FacialAnimationDesc animationKinds() {
    // The first argument of addTrack is the track's default. It decides the result only for tracks
    // 2 and 4, which give 4 and 0.25; the 7 of track 0 shows up in no expected value, because that
    // track's keys decide there.
    A d;
    d.mFrameNum = 60;
    d.mEyeJointNum[0] = 3;
    d.mEyeJointNum[1] = 4;
    d.addTrack(7.0f,
               {A::key(0, kZeKeyLinear, 0.0f), A::key(10, kZeKeyLinear, 1.0f), A::key(20, kZeKeyStep, 5.0f)});
    A::Track& bezier = d.addTrack(0.0f, {A::key(0, kZeKeyBezier, 0.0f), A::key(10, kZeKeyLinear, 1.0f)});
    // Handles at thirds of the chord make the cubic a straight line: its control points lie at
    // frames 0, 10/3, 20/3 and 10 with values 0, 1/3, 2/3 and 1. The left tangents are negative
    // because they are measured back from key 1.
    bezier.mKeys[0].mRTanY = 1.0f / 3.0f;
    bezier.mKeys[0].mRTanX = 10.0f / 3.0f;
    bezier.mKeys[1].mLTanY = -1.0f / 3.0f;
    bezier.mKeys[1].mLTanX = -10.0f / 3.0f;
    d.addTrack(4.0f, {A::key(0, kZeKeyDefault, 9.0f), A::key(10, kZeKeyLinear, 1.0f)});
    // Start value 1 with slope 0.5, end value 3 with slope 0.25, over two frames.
    A::Track& hermite = d.addTrack(0.0f, {A::key(0, kZeKeyHermite, 1.0f), A::key(2, kZeKeyLinear, 3.0f)});
    hermite.mKeys[0].mRTanY = 0.5f;
    hermite.mKeys[0].mRight = 1.0f;
    hermite.mKeys[1].mLTanY = 0.25f;
    hermite.mKeys[1].mLeft = 3.0f;
    d.addTrack(0.25f);
    return d;
}

/// A rotation with a target per track on joint 2, a translation with its base only on joint 7 and a
/// scale with two targets on joint 9.
FacialPatternDesc patternKinds() {
    FacialPatternDesc d;
    // A rotation value takes four floats, a translation or scale value three, so these lists hold
    // 2, 1 and 3 values. The second argument separates per-track entries (3 and 1) from one with a
    // base only (0).
    d.addEntry(rFacialPattern::ChannelRotation, 3, 2, {0, 0, 0, 1, 0.5f, 0, 0, 0.5f});
    d.addEntry(rFacialPattern::ChannelTranslation, 0, 7, {1, 2, 3});
    d.addEntry(rFacialPattern::ChannelScale, 1, 9, {1, 1, 1, 2, 2, 2, 3, 3, 3});
    return d;
}

using FacialFiles = ResourceHeapTest;

}  // namespace

TEST_F(FacialFiles, animationsLoadWithEveryFieldAndSaveTheSameBytes) {
    const std::string file = buildFacialAnimation(animationKinds());
    rFacialAnimation animation;
    EXPECT_STREQ(animation.getExtension(), "fca");
    EXPECT_EQ(animation.getAttr(), 0x12u);
    // Nothing has been loaded yet, so save has no contents to write and must say so instead of
    // producing a file.
    ZeMemoryStream unused;
    EXPECT_FALSE(animation.save(unused));
    ASSERT_TRUE(loadBytes(animation, file));
    EXPECT_EQ(animation.getTrackNum(), 5u);
    EXPECT_EQ(animation.getFrameNum(), 60u);
    EXPECT_EQ(animation.getEyeJointNum(0), 3);
    EXPECT_EQ(animation.getEyeJointNum(1), 4);
    EXPECT_EQ(animation.getTrack(0)->mKeyNum, 3u);
    EXPECT_EQ(animation.getTrack(2)->mDefault, 4.0f);
    EXPECT_EQ(animation.getTrack(4)->mKeyNum, 0u);
    EXPECT_EQ(animation.getTrack(5), nullptr);
    const rFacialAnimation::Key& key = animation.getKeys(1)[1];
    EXPECT_EQ(key.mFrame, 10);
    EXPECT_EQ(key.mInterpolation, u32(kZeKeyLinear));
    EXPECT_EQ(key.mLTanX, -10.0f / 3.0f);
    EXPECT_EQ(animation.getKeys(3)[0].mRight, 1.0f);
    EXPECT_EQ(saveBytes(animation), file);

    // An empty stream is refused before the loaded file is given up.
    EXPECT_FALSE(loadBytes(animation, ""));
    EXPECT_EQ(animation.getTrackNum(), 5u);
    animation.unload();
    EXPECT_EQ(heapUsed(), 0u);
}

TEST_F(FacialFiles, keysAreFoundAndSegmentsFollowTheirInterpolation) {
    rFacialAnimation animation;
    ASSERT_TRUE(loadBytes(animation, buildFacialAnimation(animationKinds())));
    // findKey gives the last key at or before the frame: 9.5 lies before key 1 at 10 and gives 0,
    // while 10 itself gives 1. Frames outside the keys are clamped, -5 to key 0 and 25 to key 2. A
    // track without keys also gives 0, so that result alone does not prove a key exists.
    struct KeyCase {
        f32 mFrame;
        u32 mKey;
    } const keyCases[] = {{9.5f, 0}, {10.0f, 1}, {25.0f, 2}, {-5.0f, 0}, {0.0f, 0}, {20.0f, 2}};
    for (const KeyCase& c : keyCases)
        EXPECT_EQ(animation.findKey(0, c.mFrame), c.mKey) << "at " << c.mFrame;
    EXPECT_EQ(animation.findKey(4, 3.0f), 0u);

    // The left key's interpolation rules its segment. Key 1 of track 0 is linear, so frame 15
    // gives 1 + 0.5 x (5 - 1) = 3 although key 2 is a step key. For the Hermite row both slopes
    // are multiplied by the two frames: 0.5 + 0.125 x 1 + 1.5 - 0.125 x 0.5 = 2.0625.
    struct Case {
        u32 mTrack, mKey;
        f32 mFrame, mValue;
    } const cases[] = {
        {0, 0, 5.0f, 0.5f},     // linear
        {0, 1, 15.0f, 3.0f},    // linear toward a step key
        {0, 2, 30.0f, 5.0f},    // from the last key on: its value
        {1, 0, 2.5f, 0.25f},    // Bezier with its handles on the chord: the straight line
        {1, 0, 5.0f, 0.5f},     //
        {1, 0, 7.5f, 0.75f},    //
        {2, 0, 5.0f, 4.0f},     // interpolation 0: the track's default whatever the keys hold
        {3, 0, 1.0f, 2.0625f},  // Hermite: 0.5 p0 + 0.125 m0 + 0.5 p1 - 0.125 m1, m = slope x 2
        {4, 0, 3.0f, 0.25f},    // no keys: the default
    };
    for (const Case& c : cases)
        EXPECT_NEAR(animation.evalTrack(c.mTrack, c.mKey, c.mFrame), c.mValue, 1e-6f)
            << "track " << c.mTrack << " at " << c.mFrame;
    // A segment between named keys needs no search: halfway from value 0 to 1 gives 0.5. A key or
    // track that does not exist gives 0 and not a track's default.
    EXPECT_EQ(animation.evalSegment(0, 1, 0, 5.0f), 0.5f);
    EXPECT_EQ(animation.evalSegment(2, 3, 0, 5.0f), 0.0f);  // no key 3
    EXPECT_EQ(animation.evalTrack(5, 0, 5.0f), 0.0f);       // no track 5
}

TEST_F(FacialFiles, patternsLoadWithEveryValueAndSaveTheSameBytes) {
    const std::string file = buildFacialPattern(patternKinds());
    rFacialPattern pattern;
    ZeMemoryStream unused;
    EXPECT_STREQ(pattern.getExtension(), "fcp");
    EXPECT_EQ(pattern.getAttr(), 0x12u);
    ASSERT_TRUE(loadBytes(pattern, file));
    ASSERT_EQ(pattern.getEntryNum(), 3u);
    const rFacialPattern::Entry& rotation = *pattern.getEntry(0);
    EXPECT_EQ(rotation.mJointNo, 2u);
    // No argument of addEntry sets these two fields; they must still come through the load
    // unchanged, since saving has to reproduce the file byte for byte.
    EXPECT_EQ(rotation.mKept0, 0x5Au);
    EXPECT_EQ(rotation.mKept1, 0x66666666u);
    EXPECT_TRUE(rFacialPattern::isPerTrack(rotation));
    EXPECT_FALSE(rFacialPattern::isPerTrack(*pattern.getEntry(1)));
    EXPECT_TRUE(rFacialPattern::isPerTrack(*pattern.getEntry(2)));
    EXPECT_EQ(pattern.getValueNum(0), 2u);
    EXPECT_EQ(pattern.getValueNum(1), 1u);
    EXPECT_EQ(pattern.getValueNum(2), 3u);
    // The second index picks the value and the subscript its component, so this is the eighth
    // float of the rotation's list. The first number past the values or entries gives null.
    EXPECT_EQ(pattern.getValue(0, 1)[3], 0.5f);
    EXPECT_EQ(pattern.getValue(1, 0)[2], 3.0f);
    EXPECT_EQ(pattern.getValue(2, 2)[0], 3.0f);
    EXPECT_EQ(pattern.getValue(1, 1), nullptr);
    EXPECT_EQ(pattern.getEntry(3), nullptr);
    EXPECT_EQ(saveBytes(pattern), file);
    pattern.unload();
    EXPECT_FALSE(pattern.save(unused));
    EXPECT_EQ(heapUsed(), 0u);
}

TEST_F(FacialFiles, badFilesFailWithTheirPlaceAndLeaveNothing) {
    // The patches below rest on the record layout: each track record takes 12 bytes, with its key
    // count at 0 and its key offset at 8. Thus kTracksAt + 12 is the key count of track 1.
    constexpr u32 kTracksAt = sizeof(rFacialAnimation::Header);
    const std::string goodAnimation = buildFacialAnimation(animationKinds());
    auto changed = [](std::string bytes, u32 offset, u32 value) {
        putValue(bytes, offset, value);
        return bytes;
    };
    FacialAnimationDesc one = animationKinds();
    one.mVersion = 1;
    FacialAnimationDesc three = animationKinds();
    three.mVersion = 3;
    std::string magic = goodAnimation;
    magic[1] = 'X';
    // A fault in a track is expected at the start of that track's record, whichever of its fields
    // was changed; the track count is expected at its own offset, 8.
    std::vector<BadFile> animations = {
        {"wrong magic", magic, BadFile::kNoLine},
        {"version 1", buildFacialAnimation(one), BadFile::kNoLine},
        {"version 3", buildFacialAnimation(three), BadFile::kNoLine},
        {"more tracks than the file holds", changed(goodAnimation, 8, 1000), 8},
        {"key offset past the end", changed(goodAnimation, kTracksAt + 8, u32(goodAnimation.size()) + 36),
         kTracksAt},
        {"key offset misaligned",
         changed(goodAnimation, kTracksAt + 12 + 8, getValue<u32>(goodAnimation, 44) + 2), kTracksAt + 12},
        {"more keys than the file holds", changed(goodAnimation, kTracksAt + 12, 1000), kTracksAt + 12},
    };
    addCuts(animations, goodAnimation, kTracksAt);

    constexpr u32 kEntriesAt = sizeof(rFacialPattern::Header);
    const std::string goodPattern = buildFacialPattern(patternKinds());
    FacialPatternDesc two = patternKinds();
    two.mVersion = 2;
    // Pattern faults are expected at the field itself. Entries take 16 bytes with the data size at
    // 8 and the data offset at 12. The size 12 x 1000 divides evenly into translation values, so
    // it passes the whole-value rule and fails at the offset field instead; 20 and 16 bytes fail
    // that rule at once.
    std::vector<BadFile> patterns = {
        {"version 2", buildFacialPattern(two), BadFile::kNoLine},
        {"more entries than the file holds", changed(goodPattern, 4, 0x01000001), 6},
        {"data offset past the end", changed(goodPattern, kEntriesAt + 12, u32(goodPattern.size())),
         kEntriesAt + 12},
        {"data larger than the file", changed(goodPattern, kEntriesAt + 16 + 8, 12 * 1000), kEntriesAt + 28},
        {"rotation data that are not whole values", changed(goodPattern, kEntriesAt + 8, 20), kEntriesAt + 8},
        {"translation data that are not whole values", changed(goodPattern, kEntriesAt + 24, 16),
         kEntriesAt + 24},
        {"no base value", changed(goodPattern, kEntriesAt + 40, 0), kEntriesAt + 40},
    };
    addCuts(patterns, goodPattern, kEntriesAt);

    rFacialAnimation animation;
    animation.setPath("test\\face");
    // One resource takes all the bad files in turn, so a refused load must also leave it fit for
    // the next one. The path is set beforehand because the expected message contains it.
    for (const BadFile& c : animations) {
        SCOPED_TRACE(c.mName);
        expectRefused(animation, c, "rFacialAnimation: test\\face");
        EXPECT_FALSE(animation.hasData());
        EXPECT_EQ(animation.getTrackNum(), 0u);
        EXPECT_EQ(heapUsed(), 0u);
    }
    rFacialPattern pattern;
    pattern.setPath("test\\face");
    for (const BadFile& c : patterns) {
        SCOPED_TRACE(c.mName);
        expectRefused(pattern, c, "rFacialPattern: test\\face");
        EXPECT_FALSE(pattern.hasData());
        EXPECT_EQ(pattern.getEntryNum(), 0u);
        EXPECT_EQ(heapUsed(), 0u);
    }
}
