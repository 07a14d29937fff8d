/*
 * Loads, saves and evaluates single motion files. The first group of tests compares header,
 * records and key blocks with the description they were built from, and expects altered or cut
 * files to be refused. The second group evaluates one-track motions through a cursor, which
 * remembers the key it stands on between calls, so the order of the calls is part of what is
 * tested. Decoding of packed rotations is compared bit for bit with a formula or with a second
 * decoder.
 */
#include "rMotion.h"
#include "MotionBuilder.h"

#include <cmath>

using namespace motion_test;

namespace {

using Motions = ResourceHeapTest;

/// Binds a cursor to a one-track MOT's track; the motion must outlive the cursor's use.
struct OneTrack {
    // The cursor keeps pointers into the motion's image, so binding has to follow the load. A
    // constructor cannot use the ASSERT macros, as they return from the function, so a failed load
    // is only reported here.
    explicit OneTrack(const TrackDesc& track, u32 frameNum = 10) {
        MotDesc desc;
        desc.mFrameNum = frameNum;
        desc.mTracks = {track};
        EXPECT_TRUE(loadBytes(mMotion, buildMot(desc)));
        mCursor.bind(mMotion.getTrack(0), 1.0f);
    }
    // The fallback (9, 9, 9) occurs in no expected result. If a bound track were mistaken for an
    // absent one, the comparison would fail.
    ZeVector3 vector(f32 frame, f32 frameCount = 10) {
        ZeVector3 out;
        return rMotion::evalVectorTrack(ZeVector3(9, 9, 9), mCursor, out, frame, frameCount);
    }
    ZeQuaternion rotation(f32 frame, f32 frameCount = 10) {
        ZeQuaternion out;
        return rMotion::evalRotationTrack(mCursor, out, frame, frameCount);
    }

    rMotion mMotion;
    TrackCursor mCursor;
};

void expectVector(const ZeVector3& actual, const ZeVector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

void expectRotation(const ZeQuaternion& actual, const ZeQuaternion& expected, const char* what,
                    f32 tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
}

// The length must not be 0. The inputs here are blends of rotations that are not opposite to each
// other, so it stays well above that.
ZeQuaternion normalised(ZeQuaternion q) {
    const f32 length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Blends the components and normalises afterwards, without turning one side to the nearer sign
// first; the expected values hold only for evaluators that do the same.
ZeQuaternion quatLerp(const ZeQuaternion& a, const ZeQuaternion& b, f32 t) {
    return normalised(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

}  // namespace

TEST_F(Motions, loadKeepsHeaderRecordsAndKeyBlocks) {
    // The tracks include three packed or Hermite kinds and a kind 0 block of three bytes, which
    // the loader has to keep although it cannot evaluate it.
    MotDesc desc;
    desc.mFrameNum = 7;
    desc.mLoopFrame = 3;
    desc.mTracks = {
        {rMotion::KindVectorFrames,
         rMotion::UsageTranslation,
         0,
         4,
         0.5f,
         samples({{1, 2, 3}, {4, 5, 6}}),
         {7, 8, 9, 0}},
        {rMotion::KindVectorHermite, rMotion::UsageScale, 1, 5, 1.0f, hermiteKey({1, 1, 1}, 0, kNoTangents)},
        {rMotion::KindRotationPacked, rMotion::UsageRootRotation, 2, 6, 0.25f,
         words<u64>({packedKey(1, 2, 3, 0, 0)})},
        {rMotion::KindRotationPacked32, rMotion::UsageRotation, 2, 7, 1.0f,
         words<u32>({packed32(1, 2, 3, 0)})},
        {0, 0, 0, 0, 1.0f, "xyz"},
    };
    const std::string file = buildMot(desc);
    rMotion motion;
    ASSERT_TRUE(loadBytes(motion, file));
    EXPECT_EQ(motion.getAttr(), 0x12u);
    EXPECT_STREQ(motion.getExtension(), "mot");
    const rMotion::Header* header = motion.getHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->mFrameNum, 7u);
    EXPECT_EQ(header->mLoopFrame, 3);
    EXPECT_EQ(header->mBaseTrans[2], 3.0f);
    ASSERT_EQ(motion.getTrackNum(), 5u);
    for (u32 i = 0; i < 5; ++i) {
        const MotionTrack& track = motion.getTrack(i);
        EXPECT_EQ(track.mpRecord->mKind, desc.mTracks[i].mKind) << i;
        EXPECT_EQ(track.mpRecord->mUsage, desc.mTracks[i].mUsage) << i;
        EXPECT_EQ(track.mpRecord->mJointType, desc.mTracks[i].mJointType) << i;
        EXPECT_EQ(track.mpRecord->mJointNo, desc.mTracks[i].mJointNo) << i;
        EXPECT_EQ(track.mpRecord->mWeight, desc.mTracks[i].mWeight) << i;
        EXPECT_EQ(track.mpRecord->mEnd[0], desc.mTracks[i].mEnd[0]) << i;
        ASSERT_EQ(track.mKeySize, desc.mTracks[i].mKeys.size()) << i;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(track.mpKeys), track.mKeySize),
                  desc.mTracks[i].mKeys)
            << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(track.mpKeys) % 4, 0u) << i;
    }

    // Two records naming one block resolve to the same keys.
    std::string shared = file;
    // The header takes 44 bytes and each record 32, with the key size at 8 and the key offset at
    // 12. Record 4 is pointed at the block of record 3, and its size is raised from 3 to 4 to
    // cover the one packed word there.
    putValue<u32>(shared, 44 + 32 * 4 + 12, getValue<u32>(file, 44 + 32 * 3 + 12));
    putValue<u32>(shared, 44 + 32 * 4 + 8, 4);
    rMotion sharing;
    ASSERT_TRUE(loadBytes(sharing, shared));
    EXPECT_EQ(sharing.getTrack(4).mpKeys, sharing.getTrack(3).mpKeys);

    // The image is all the resource holds: its destruction gives everything back.
    const u32 before = heapUsed();
    {
        rMotion other;
        ASSERT_TRUE(loadBytes(other, file));
        EXPECT_GT(heapUsed(), before);
    }
    EXPECT_EQ(heapUsed(), before);
}

TEST_F(Motions, saveWritesHeaderAndRecordsAsLoadedWithKeysPaddedByOnes) {
    MotDesc desc;
    // The two-byte block stands before another track, so that padding is needed between two blocks
    // to bring the next one to a multiple of four. The padding bytes have the value 1, which makes
    // the comparison of whole files depend on them.
    desc.mTracks = {
        {rMotion::KindVectorConstant, 1, 2, 3, 0.5f, samples({{1, 2, 3}}), {1, 2, 3, 4}},
        {rMotion::KindVectorHermite, 1, 2, 3, 0.5f,
         hermiteKey({1, 2, 3}, 0, {1, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent})},
        {0, 0, 0, 0, 1.0f, "ab"},
        {rMotion::KindRotationPacked32, 0, 0, 0, 1.0f, words<u32>({packed32(3, 2, 1, 5)})},
    };
    const std::string file = buildMot(desc);
    rMotion motion;
    ASSERT_TRUE(loadBytes(motion, file));
    const std::string saved = saveBytes(motion);
    EXPECT_EQ(saved, file);
    // The 2-byte block of track 2 is followed by two 0x01 bytes.
    const u32 at = getValue<u32>(saved, 44 + 32 * 2 + 12);
    EXPECT_EQ(saved.substr(at, 4), std::string("ab\x01\x01"));

    rMotion empty;
    ZeMemoryStream out;
    EXPECT_FALSE(empty.save(out));
    EXPECT_EQ(out.tell(), 0u);
}

TEST_F(Motions, tracksSharingAnOffsetWithDifferentSizesSaveTheirOwnKeys) {
    MotDesc desc;
    desc.mTracks = {{0, 0, 0, 0, 1.0f, "abcd"}, {0, 0, 0, 1, 1.0f, "WXYZ"}};
    std::string file = buildMot(desc);
    // The second track reads 8 bytes from the first one's offset: "abcd" then its own block.
    putValue<u32>(file, 44 + 32 + 8, 8);
    putValue<u32>(file, 44 + 32 + 12, getValue<u32>(file, 44 + 12));
    rMotion motion;
    ASSERT_TRUE(loadBytes(motion, file));
    rMotion again;
    ASSERT_TRUE(loadBytes(again, saveBytes(motion)));
    for (u32 t = 0; t < 2; ++t) {
        const MotionTrack& track = again.getTrack(t);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(track.mpKeys), track.mKeySize),
                  t ? "abcdWXYZ" : "abcd")
            << t;
    }
}

TEST_F(Motions, badFilesFailWithoutReadingOutsideTheImage) {
    MotDesc desc;
    // The Hermite track is built for the patches below: its first key has no tangents and takes 16
    // bytes, so the second key starts at 16. That one has three tangents and needs 28 bytes.
    desc.mTracks = {
        {rMotion::KindVectorFrames, 0, 0, 0, 1.0f, samples({{1, 2, 3}})},
        {rMotion::KindVectorHermite, 0, 0, 0, 1.0f,
         hermiteKey({1, 2, 3}, 4, kNoTangents) +
             hermiteKey({4, 5, 6}, 0, {1, 2, kAbsent, kAbsent, kAbsent, 6})},
    };
    const std::string good = buildMot(desc);
    const u32 before = heapUsed();
    for (size_t cut = 0; cut < good.size(); ++cut) {
        rMotion motion;
        EXPECT_FALSE(loadBytes(motion, good.substr(0, cut))) << "cut at " << cut;
        EXPECT_EQ(motion.getHeader(), nullptr);
        EXPECT_EQ(heapUsed(), before) << "cut at " << cut;
    }
    auto patched = [&](u32 offset, u32 value) {
        std::string bytes = good;
        putValue<u32>(bytes, offset, value);
        return bytes;
    };
    // This is the key offset of record 1. In each key, byte 0 is the size and byte 2 the low byte
    // of the duration.
    const u32 keys1 = getValue<u32>(good, 44 + 32 + 12);
    std::string smallKey = good;
    smallKey[keys1 + 16] = char(16);  // the second key has three tangents but claims 16 bytes
    std::string longChain = good;
    longChain[keys1 + 16 + 2] = 1;  // the last key's duration is not 0: the chain runs out
    std::string shortVector = good;
    putValue<u32>(shortVector, 44 + 8, 11);
    // The word at 4 holds version 41 in its low half and the track count in its high half, so
    // 0x0063 asks for 99 records. The key size 0xFFFFFFF0 tests for overflow: added to an offset
    // of 108 in 32 bits it wraps to 92, which would look as if it lay inside the file.
    const struct {
        const char* mpWhat;
        std::string mBytes;
    } cases[] = {
        {"wrong magic", patched(0, 0x00544F4E)},
        {"version 40", patched(4, 0x00020028)},
        {"version 42", patched(4, 0x0002002A)},
        {"track count past the end", patched(4, 0x00630029)},
        {"key data past the end", patched(44 + 12, u32(good.size()))},
        {"key data misaligned", patched(44 + 12, keys1 + 2)},
        {"key size past the end", patched(44 + 8, 0xFFFFFFF0u)},
        {"a sample shorter than 12 bytes", shortVector},
        {"a key smaller than its tangents", smallKey},
        {"a key chain without its last key", longChain},
    };
    for (const auto& c : cases) {
        rMotion motion;
        EXPECT_FALSE(loadBytes(motion, c.mBytes)) << c.mpWhat;
        EXPECT_EQ(heapUsed(), before) << c.mpWhat;
    }
    rMotion empty;
    EXPECT_FALSE(loadBytes(empty, ""));
}

TEST(MotionEval, vectorTracksPerKind) {
    // There is one sample per frame. In the motion's last interval the end value takes the place
    // of the next sample: frame 3.5 of 4 gives (30 + 100) / 2 = 65. It does so even if another
    // sample exists: frame 1.5 of 2.5 gives (10 + 100) / 2 = 55, not 15.
    const std::vector<ZeVector3> values = {{1, 1, 1}, {10, 20, 30}, {20, 40, 60}, {30, 60, 90}};
    const std::array<f32, 4> end = {100, 200, 300, 0};
    const struct {
        const char* mpWhat;
        u8 mKind;
        f32 mFrame;
        f32 mFrameCount;
        ZeVector3 mExpected;
    } cases[] = {
        {"kind 1 on a sample", 1, 2, 10, {20, 40, 60}},
        {"kind 1 between samples", 1, 1.5f, 10, {15, 30, 45}},
        {"kind 1 on the last frame", 1, 3, 4, {30, 60, 90}},
        {"kind 1 in the last interval goes to the end value", 1, 3.5f, 4, {65, 130, 195}},
        {"kind 1 with samples after the last interval", 1, 1.5f, 2.5f, {55, 110, 165}},
        {"kind 1 past its samples holds the last one", 1, 9, 20, {30, 60, 90}},
        {"kind 2 at any frame", 2, 2.5f, 10, {1, 1, 1}},
        {"kind 3 is no vector kind", 3, 1, 10, {0, 0, 0}},
        {"kind 9 is unknown", 9, 1, 10, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        OneTrack track({c.mKind, 0, 0, 0, 1.0f, samples(values), end});
        // A kind that holds no vectors gives zero, whereas an unbound cursor, tried below, gives
        // the caller's fallback. The two cases must stay apart.
        expectVector(track.vector(c.mFrame, c.mFrameCount), c.mExpected, c.mpWhat);
    }
    TrackCursor none;
    ZeVector3 out;
    expectVector(rMotion::evalVectorTrack(ZeVector3(1, 2, 3), none, out, 5, 10), {1, 2, 3}, "no track");
}

TEST(MotionEval, hermiteKeysFollowTheirTangentsAndRestartBackwards) {
    // p0 = 0 with tangents out (1, 2, 3) and in (4, 5, 6), 4 frames to p1 = (10, 20, 30), then 4 to p2.
    const std::string keys = hermiteKey({0, 0, 0}, 4, {1, 2, 3, 4, 5, 6}) +
                             hermiteKey({10, 20, 30}, 4, {kAbsent, 1, kAbsent, kAbsent, kAbsent, kAbsent}) +
                             hermiteKey({20, 20, 20}, 0, kNoTangents);
    // The keys start at frames 0, 4 and 8. Tangents enter the sum as stored, without the
    // interval's length: halfway, x is 0.125 x 1 + 0.5 x 10 - 0.125 x 4 = 4.625. After the last
    // key, the fraction of the frame blends towards the end value, so 8.5 gives (20 + 40) / 2 =
    // 30.
    OneTrack track({rMotion::KindVectorHermite, 0, 0, 0, 1.0f, keys, {40, 40, 40, 0}}, 20);
    const u8* first = track.mCursor.mpKey;
    const struct {
        const char* mpWhat;
        f32 mFrame;
        f32 mFrameCount;
        ZeVector3 mExpected;
    } cases[] = {
        {"on the first key", 0, 20, {0, 0, 0}},
        // t = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125.
        {"half way", 2, 20, {4.625f, 9.625f, 14.625f}},
        // t = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875.
        {"a quarter", 1, 20, {1.515625f, 3.171875f, 4.828125f}},
        {"on the second key", 4, 20, {10, 20, 30}},
        // Second interval, t = 0.5: out y = 1 only.
        {"second interval", 6, 20, {15, 20.125f, 25}},
        {"on the last key", 8, 20, {20, 20, 20}},
        {"after the last key towards the end value", 8.5f, 20, {30, 30, 30}},
        // The interval ends beyond the motion: p1 is the end value (40, 40, 40).
        {"an interval cut by the motion's end", 6, 7, {25, 30.125f, 35}},
    };
    for (const auto& c : cases) {
        // The table is not sorted by frame. Binding again before a step back keeps these rows
        // independent of the restart that is tested separately below; the last row needs it, as it
        // goes from 8.5 to 6. In that row t still comes from the key's full four frames.
        if (c.mFrame < track.mCursor.mStartFrame)
            track.mCursor.bind(track.mMotion.getTrack(0), 1.0f);
        expectVector(track.vector(c.mFrame, c.mFrameCount), c.mExpected, c.mpWhat);
    }
    // Backwards restarts at the first key.
    track.vector(8, 20);
    EXPECT_NE(track.mCursor.mpKey, first);
    expectVector(track.vector(2, 20), {4.625f, 9.625f, 14.625f}, "backwards");
    EXPECT_EQ(track.mCursor.mpKey, first);
    EXPECT_EQ(track.mCursor.mStartFrame, 0.0f);
}

TEST(MotionEval, rotationTracksPerKind) {
    // Only x, y and z are stored, and w is the root of 1 minus their squared length: 0.6 gives
    // 0.8. The last sample has a squared length of 1.08, for which no root exists, so w becomes 0.
    // It is returned as stored on a frame and normalised between frames.
    const std::vector<ZeVector3> values = {{0, 0, 0}, {0.6f, 0, 0}, {0, 0.8f, 0}, {0.6f, 0.6f, 0.6f}};
    const ZeQuaternion q0{0, 0, 0, 1}, q1{0.6f, 0, 0, 0.8f}, q2{0, 0.8f, 0, 0.6f}, over{0.6f, 0.6f, 0.6f, 0};
    const ZeQuaternion end{0, 0, -1, 0};
    const struct {
        const char* mpWhat;
        u8 mKind;
        f32 mFrame;
        f32 mFrameCount;
        ZeQuaternion mExpected;
    } cases[] = {
        {"kind 3 on a sample", 3, 1, 10, q1},
        {"kind 3 between samples", 3, 1.5f, 10, quatLerp(q1, q2, 0.5f)},
        {"kind 3 above length 1 on a frame gets w 0", 3, 3, 10, over},
        {"kind 3 above length 1 between frames keeps w 0", 3, 3.5f, 10, normalised(over)},
        {"kind 3 in the last interval goes to the end value", 3, 2.25f, 3, quatLerp(q2, end, 0.25f)},
        {"kind 4 at any frame", 4, 2.5f, 10, q0},
        {"kind 1 is no rotation kind", 1, 1, 10, {0, 0, 0, 0}},
        {"kind 5 is no rotation kind", 5, 1, 10, {0, 0, 0, 0}},
        {"kind 0 is unknown", 0, 1, 10, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Kind 5 needs a valid key chain, because the loader walks such chains and would refuse
        // plain samples before the evaluator was reached.
        const std::string keys = c.mKind == 5 ? hermiteKey({0, 0, 0}, 0, kNoTangents) : samples(values);
        OneTrack track({c.mKind, 0, 0, 0, 1.0f, keys, {end.x, end.y, end.z, end.w}});
        expectRotation(track.rotation(c.mFrame, c.mFrameCount), c.mExpected, c.mpWhat);
    }
    TrackCursor none;
    ZeQuaternion out;
    // Without a track a rotation is the identity, while a kind that holds no rotations gives four
    // zeros.
    expectRotation(rMotion::evalRotationTrack(none, out, 5, 10), {0, 0, 0, 1}, "no track");
}

TEST(MotionEval, packed32KeysDecodeBitForBitAsTheirFormulaForEveryAnglePair) {
    // The decoder's sine and cosine of each 9-bit angle come from a table.
    for (u32 a = 0; a < 512; ++a) {
        for (u32 b = 0; b < 512; ++b) {
            // Length is derived from both angles so that all 262144 pairs are covered without a
            // third loop, while the 11-bit field still varies: a = b = 511 gives 10220 % 2048 =
            // 2028.
            const u32 length = (a * 7 + b * 13) % 2048;
            // The types and the order of these operations are part of the expectation. The square
            // root argument is formed in single precision and the products in double, rounded once
            // at the end; another order can change the last bit, and the comparison is exact.
            const f32 c = f32(length) * 0.00048851978f;
            const f32 w = 1.0f - c * c;
            const f64 r = std::sqrt(1.0f - w * w);
            const f64 fa = f64(f32(a) * 0.0030739654f), fb = f64(f32(b) * 0.0030739654f);
            const ZeQuaternion q = rMotion::decodePacked32(packed32(a, b, length, 0));
            ASSERT_EQ(q.x, f32(r * std::sin(fa) * std::cos(fb))) << a << " " << b;
            ASSERT_EQ(q.y, f32(r * std::sin(fb))) << a << " " << b;
            ASSERT_EQ(q.z, f32(r * std::cos(fa) * std::cos(fb))) << a << " " << b;
            ASSERT_EQ(q.w, w) << a << " " << b;
        }
    }
}

TEST(MotionEval, packedKeysDecodeWithTheirScalesAndSigns) {
    // The largest angle stands for a quarter turn and the largest length for c = 1, hence w = 0
    // and r = 1. With both angles 0 only z = cos a x cos b remains; raising b moves the whole
    // length to y, raising a moves it to x. The sign bits 1, 2 and 4 negate x, y and z.
    const struct {
        const char* mpWhat;
        u64 mKey;
        u32 mValue;
        ZeQuaternion mExpected;
    } cases[] = {
        {"zero", packedKey(0, 0, 0, 0, 0), packed32(0, 0, 0, 0), {0, 0, 0, 1}},
        {"largest length", packedKey(0, 0, 524287, 0, 0), packed32(0, 0, 2047, 0), {0, 0, 1, 0}},
        {"b at its top", packedKey(0, 131071, 524287, 0, 0), packed32(0, 511, 2047, 0), {0, 1, 0, 0}},
        {"a at its top", packedKey(131071, 0, 524287, 0, 0), packed32(511, 0, 2047, 0), {1, 0, 0, 0}},
        {"negate x", packedKey(131071, 0, 524287, 1, 0), packed32(511, 0, 2047, 1), {-1, 0, 0, 0}},
        {"negate y", packedKey(0, 131071, 524287, 2, 0), packed32(0, 511, 2047, 2), {0, -1, 0, 0}},
        {"negate z", packedKey(0, 0, 524287, 4, 0), packed32(0, 0, 2047, 4), {0, 0, -1, 0}},
    };
    for (const auto& c : cases) {
        expectRotation(rMotion::decodePacked(c.mKey), c.mExpected, c.mpWhat, 2e-5f);
        expectRotation(rMotion::decodePacked32(c.mValue), c.mExpected, c.mpWhat, 2e-5f);
    }
    // The duration, 9 here, must not leak into the rotation. The comparisons are exact because a
    // length of 0 gives the precise identity and the largest length a w of precisely 0, whatever
    // the angles and signs are.
    const ZeQuaternion zero = rMotion::decodePacked(packedKey(0, 0, 0, 0, 9));
    EXPECT_EQ(zero.w, 1.0f);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(rMotion::decodePacked(packedKey(5, 7, 524287, 7, 0)).w, 0.0f);
    EXPECT_EQ(rMotion::decodePacked32(packed32(5, 7, 2047, 0)).w, 0.0f);
    // A half-length key: w = 1 - c^2 = 0.75, r = sqrt(1 - w^2); a = b = pi/4.
    const ZeQuaternion half = rMotion::decodePacked32(packed32(255, 255, 1023, 0));
    const f64 c = 1023 * 0.00048851978;
    const f64 w = 1 - c * c;
    const f64 r = std::sqrt(1 - w * w);
    const f64 a = 255 * 0.0030739654;
    expectRotation(half,
                   {f32(r * std::sin(a) * std::cos(a)), f32(r * std::sin(a)),
                    f32(r * std::cos(a) * std::cos(a)), f32(w)},
                   "half length", 2e-6f);
}

TEST(MotionEval, fourWideDecodeMatchesThePolynomialAndTheLibrary) {
    // The full key space is too large to try, so the angles advance in odd steps that also vary
    // their low bits: 33 values of a, 17 of b and 6 lengths, which include both ends and their
    // neighbours. The expression (a + b) & 7 runs through the sign combinations.
    for (u32 a = 0; a < 131072; a += 4093) {
        for (u32 b = 0; b < 131072; b += 8191) {
            for (u32 c : {0u, 1u, 77777u, 262143u, 524286u, 524287u}) {
                const u64 key = packedKey(a, b, c, (a + b) & 7, 0);
                const ZeQuaternion wide = rMotion::decodePacked(key);
                const ZeQuaternion scalar = rMotion::decodePackedScalar(key);
                // Comparing bytes also tells -0 from 0, which an ordinary comparison of floats
                // would accept as equal.
                ASSERT_EQ(std::memcmp(&wide, &scalar, sizeof(wide)), 0) << a << " " << b << " " << c;
                // The polynomial itself strays up to 4.6e-5 from the sine (near |u| = 1), so the
                // components agree within 1e-4.
                const ZeQuaternion library = rMotion::decodePackedLibrary(key);
                ASSERT_NEAR(wide.x, library.x, 1e-4f) << a << " " << b << " " << c;
                ASSERT_NEAR(wide.y, library.y, 1e-4f) << a << " " << b << " " << c;
                ASSERT_NEAR(wide.z, library.z, 1e-4f) << a << " " << b << " " << c;
                // No sine or cosine enters w, so here even the library version has to agree
                // exactly.
                ASSERT_EQ(wide.w, library.w);
            }
        }
    }
}

TEST(MotionEval, packedKeysSearchBothWaysFromTheCursor) {
    // The durations 2, 3 and 0 place the keys at frames 0, 2 and 5. Frame 4 is therefore (4 - 2) /
    // 3 = 2/3 of the way from key 1 to key 2.
    const u64 k0 = packedKey(1000, 2000, 100000, 0, 2);
    const u64 k1 = packedKey(50000, 3000, 200000, 0, 3);
    const u64 k2 = packedKey(90000, 60000, 300000, 0, 0);
    const ZeQuaternion d0 = rMotion::decodePacked(k0), d1 = rMotion::decodePacked(k1),
                       d2 = rMotion::decodePacked(k2);
    const ZeQuaternion end{0, 0, 0, 1};
    OneTrack track(
        {rMotion::KindRotationPacked, 0, 0, 0, 1.0f, words<u64>({k0, k1, k2}), {end.x, end.y, end.z, end.w}},
        20);
    const u8* first = track.mCursor.mpKey;
    // The steps depend on each other: each search starts at the key where the previous one
    // stopped, and the rows go forward, back, forward and back again.
    const struct {
        const char* mpWhat;
        f32 mFrame;
        ZeQuaternion mExpected;
        u32 mKey;  // the cursor's key after the call
    } steps[] = {
        {"on the first key", 0, d0, 0},
        {"between keys 0 and 1", 1, quatLerp(d0, d1, 0.5f), 0},
        {"on key 1", 2, d1, 1},
        {"on the last key", 5, d2, 2},
        {"back between keys 0 and 1", 1, quatLerp(d0, d1, 0.5f), 0},
        {"forward past key 1", 4, quatLerp(d1, d2, 2.0f / 3.0f), 1},
        {"back to key 0", 0, d0, 0},
    };
    for (const auto& step : steps) {
        const ZeQuaternion q = track.rotation(step.mFrame, 20);
        // Exactly on a key the decoded value is returned without any blending, so its bytes must
        // match. The rows are recognised by their text, which makes the leading "on " part of the
        // test.
        if (std::string(step.mpWhat).find("on ") == 0) {
            EXPECT_EQ(std::memcmp(&q, &step.mExpected, sizeof(q)), 0) << step.mpWhat;
        }
        expectRotation(q, step.mExpected, step.mpWhat);
        // Packed keys take 8 bytes each, and the cursor stays on the key that starts the current
        // interval.
        EXPECT_EQ(track.mCursor.mpKey, first + 8 * step.mKey) << step.mpWhat;
    }
    // After the last key, the spherical interpolation towards the end value by the frame's fraction.
    const ZeQuaternion towardsEnd = track.rotation(5.5f, 20);
    // At half a frame both weights are sin(theta / 2) / sin(theta). The identity has only a w
    // component, so its share is added there alone.
    const f32 d = d2.w;  // dot with the identity
    const f32 theta = std::acos(d);
    const f32 k0w = std::sin(0.5f * theta) / std::sin(theta);
    expectRotation(towardsEnd, {k0w * d2.x, k0w * d2.y, k0w * d2.z, k0w * d2.w + k0w}, "slerp to the end",
                   1e-5f);

    // A frame before the first key's start gives the first key as it is.
    track.mCursor.bind(track.mMotion.getTrack(0), 1.0f);
    // Setting the start by hand puts the frame before the first key, a position no earlier key can
    // cover.
    track.mCursor.mStartFrame = 3;
    const ZeQuaternion before = track.rotation(1.5f, 20);
    EXPECT_EQ(std::memcmp(&before, &d0, sizeof(before)), 0);
}

TEST(MotionEval, packedKeysEndAtTheBlocksLastKey) {
    // The last key says 7 frames, yet nothing follows it.
    const u64 k0 = packedKey(1000, 2000, 100000, 0, 2);
    const u64 k1 = packedKey(1010, 2000, 100000, 0, 7);
    const ZeQuaternion d1 = rMotion::decodePacked(k1);
    // An end value within linear range of the last key.
    const ZeQuaternion end{d1.x, d1.y, d1.z + 1e-5f, d1.w};
    OneTrack track(
        {rMotion::KindRotationPacked, 0, 0, 0, 1.0f, words<u64>({k0, k1}), {end.x, end.y, end.z, end.w}}, 20);
    // Key 1 starts at frame 2, so a whole frame of its seven has passed. The value is still
    // exactly that key: only the fraction of the current frame leads towards the end value, not
    // the time since the key started.
    const ZeQuaternion on = track.rotation(3, 20);
    EXPECT_EQ(std::memcmp(&on, &d1, sizeof(on)), 0);
    // Nearly equal quaternions take linear weights: (1 - t) q + t e, not normalised.
    const ZeQuaternion mid = track.rotation(3.25f, 20);
    const ZeQuaternion linear{0.75f * d1.x + 0.25f * end.x, 0.75f * d1.y + 0.25f * end.y,
                              0.75f * d1.z + 0.25f * end.z, 0.75f * d1.w + 0.25f * end.w};
    // Normalising, or using spherical weights, would change the last bits, so the exact comparison
    // shows which branch was taken.
    EXPECT_EQ(std::memcmp(&mid, &linear, sizeof(mid)), 0);
}

TEST(MotionEval, packed32ValuesPerFrame) {
    const u32 v0 = packed32(10, 20, 300, 0), v1 = packed32(200, 100, 1500, 2);
    const ZeQuaternion d0 = rMotion::decodePacked32(v0), d1 = rMotion::decodePacked32(v1);
    const ZeQuaternion end{1, 0, 0, 0};
    // These values have no duration; the whole part of the frame is the index. Frame 1.5 of 2 lies
    // in the last interval and blends value 1 with the end value, linearly and normalised, unlike
    // the spherical blend of the 64-bit keys.
    OneTrack track({rMotion::KindRotationPacked32, 0, 0, 0, 1.0f, words<u32>({v0, v1}), {1, 0, 0, 0}});
    const ZeQuaternion on = track.rotation(1, 10);
    EXPECT_EQ(std::memcmp(&on, &d1, sizeof(on)), 0);
    expectRotation(track.rotation(0.5f, 10), quatLerp(d0, d1, 0.5f), "between values");
    expectRotation(track.rotation(1.5f, 2), quatLerp(d1, end, 0.5f), "towards the end value");
}

TEST(MotionEval, forwardPlaybackMovesTheCursorOneKeyAtATime) {
    std::string hermite;
    std::vector<u64> packed;
    for (u32 i = 0; i < 1000; ++i) {
        // Durations alternate between 1 and 2, which places the last key at 500 x 1 + 499 x 2 =
        // 1498 frames. The loop runs to 1600 and so also covers frames past it. No key is shorter
        // than the step of one frame, so one key per call is the most a cursor may advance.
        const u16 duration = i == 999 ? 0 : u16(1 + i % 2);
        hermite += hermiteKey({f32(i), 0, 0}, duration, kNoTangents);
        packed.push_back(packedKey(i * 100, i * 50, i * 500, 0, duration));
    }
    OneTrack vectors({rMotion::KindVectorHermite, 0, 0, 0, 1.0f, hermite}, 2000);
    OneTrack rotations({rMotion::KindRotationPacked, 0, 0, 0, 1.0f, words(packed)}, 2000);
    u32 hermiteIndex = 0;
    const u8* previousHermite = vectors.mCursor.mpKey;
    const u8* previousPacked = rotations.mCursor.mpKey;
    for (f32 frame = 0; frame < 1600; frame += 1) {
        vectors.vector(frame, 2000);
        rotations.rotation(frame, 2000);
        const u8* hermiteKeyAt = vectors.mCursor.mpKey;
        if (hermiteKeyAt != previousHermite) {
            // A key's first byte is its size, so this address is the key directly after the
            // previous one. Skipping a key, or restarting the chain, would give another address.
            ASSERT_EQ(hermiteKeyAt, previousHermite + previousHermite[0]) << frame;
            ++hermiteIndex;
        }
        // Packed keys have a fixed size, so the distance alone shows that at most one key was
        // passed.
        ASSERT_LE(rotations.mCursor.mpKey - previousPacked, 8) << frame;
        previousHermite = hermiteKeyAt;
        previousPacked = rotations.mCursor.mpKey;
    }
    // Without this a cursor that never moved would pass the loop, as the comparison inside it runs
    // only after a change.
    EXPECT_GT(hermiteIndex, 900u);
}
