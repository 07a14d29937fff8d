// Motion track figures: evaluation per key kind over a forward sweep, the four-wide packed decode beside
// the library sine and cosine, long against short tracks in forward playback, and loading a 10 MB motion
// list beside reading its bytes.
#include "BenchClock.h"
#include "ZeMemoryStream.h"
#include "ZeVector.h"
#include "rMotion.h"
#include "rMotionList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds motion files in memory from repeatable pseudo-random key data, loads them through the
// real resource classes and prints what using them costs. The byte writers at the top feed the
// single-motion and list builders, whose layouts have to match what the loaders expect, offsets
// included. The timing helpers take finished data, keep set-up outside the clock and report the
// median of several rounds. Their sums end in one volatile variable, so the measured work has a
// visible result. A file that fails to load ends the program with exit code 1.
constexpr u32 kTrackNum = 10000;
constexpr u32 kFrameNum = 30;
constexpr int kRounds = 5;

template <class T>
void put(std::string& out, T value) {
    // Copies the value's bytes in memory order with no padding, so the width of T is the field's
    // width in the file. That is why callers cast, as in u8(1) or u16(tracks).
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

void pad(std::string& out, char fill) {
    while (out.size() % 4 != 0)
        out.push_back(fill);
}

// The product wraps at 32 bits and the shift leaves 24 of them, which an f32 holds exactly, so the
// result is at least 0 and always below 1. Noise of 1 is 10368889 / 16777216, about 0.618.
f32 noise(u32 i) { return f32((i * 2654435761u) >> 8) / 16777216.0f; }

/// Key data of one track of `kind` over `frames` frames; keyed kinds get `keys` keys.
std::string keyData(u8 kind, u32 frames, u32 keys, u32 seed) {
    std::string out;
    switch (kind) {
    case 1:
    case 3:
        for (u32 i = 0; i < frames * 3; ++i)
            put(out, noise(seed + i) * (kind == 3 ? 0.5f : 10.0f));
        break;
    case 2:
    case 4:
        for (u32 i = 0; i < 3; ++i)
            put(out, noise(seed + i) * 0.5f);
        break;
    case 5:
        for (u32 k = 0; k < keys; ++k) {
            // The first byte is the key's whole size: 4 bytes of head plus 3 floats make 16, plus
            // 9 floats make 40. It has to agree with the float count written below.
            put(out, u8(k % 2 ? 40 : 16));  // every other key carries six tangents
            put(out, u8(k % 2 ? 0x3F : 0));
            // Duration in whole frames up to the next key; 0 marks the last one. The division
            // rounds down, so `keys` must not exceed `frames`, or inner keys would get 0 too. 30
            // frames with 10 keys give 3.
            put(out, u16(k + 1 == keys ? 0 : frames / keys));
            for (u32 i = 0; i < (k % 2 ? 9u : 3u); ++i)
                put(out, noise(seed + k * 9 + i));
        }
        break;
    case 6:
        for (u32 k = 0; k < keys; ++k) {
            // Three fields of 17, 17 and 19 bits fill bits 0 to 52. The remainders keep each
            // within its width, so none spills into its neighbour.
            const u64 abc = u64(seed * 31 + k * 977) % 131071 | u64((seed + k) * 7919 % 131071) << 17 |
                            u64((seed * 13 + k) % 524287) << 34;
            // The duration has only the top 8 bits, so `frames / keys` must stay at or below 255;
            // the largest used here is 100.
            put(out, abc | u64(k + 1 == keys ? 0 : frames / keys) << 56);
        }
        break;
    default:
        for (u32 i = 0; i < frames; ++i)
            put(out, u32(((seed + i) * 2654435761u) & 0x1FFFFFFF));
        break;
    }
    return out;
}

/// A MOT file of `tracks` tracks of one kind.
std::string motionFile(u8 kind, u32 tracks, u32 frames, u32 keys) {
    std::string out;
    put(out, rMotion::kMagic);
    put(out, rMotion::kVersion);
    put(out, u16(tracks));
    put(out, frames);
    put(out, s32(-1));
    out.append(28, '\0');
    std::vector<std::string> data;
    for (u32 t = 0; t < tracks; ++t) {
        // The data is held back because the records come first in the file, and a record's data
        // offset is known only once all records are written. The u32 zero below holds its place.
        data.push_back(keyData(kind, frames, keys, t * 101));
        put(out, kind);
        out.append(3, '\0');
        put(out, 1.0f);
        put(out, u32(data.back().size()));
        put(out, u32(0));
        put(out, 0.0f);
        put(out, 0.0f);
        put(out, 0.0f);
        put(out, 1.0f);
    }
    for (u32 t = 0; t < tracks; ++t) {
        const u32 at = u32(out.size());
        // 44 is the size of the file header and 32 that of a record, whose offset field lies 12
        // bytes in, after kind, filler, weight and size. Changing either layout above means
        // changing these numbers. Offsets count from the start of the file.
        std::memcpy(out.data() + 44 + 32 * t + 12, &at, 4);
        out += data[t];
        pad(out, 0x01);
    }
    return out;
}

/// A motion list of about `bytes` bytes: entries of 50 per-frame vector tracks over 85 frames.
std::string listFile(u32 bytes) {
    constexpr u32 kTracks = 50;
    constexpr u32 kFrames = 85;
    // An entry takes 50 * (32 + 1020) + 192 = 52792 bytes, so 10 MB gives 198 entries. The
    // division leaves out the alignment bytes, 8 between one entry and the next.
    const u32 entries = bytes / (kTracks * (32 + kFrames * 12) + 192);
    std::string out;
    put(out, rMotionList::kMagic);
    put(out, rMotionList::kVersion);
    put(out, u16(entries));
    const u32 slots = u32(out.size());
    out.append(4 * entries, '\0');
    for (u32 e = 0; e < entries; ++e) {
        while (out.size() % 16 != 0)
            out.push_back('\0');
        const u32 header = u32(out.size());
        // Fills this entry's slot in the offset table, which was reserved as zeros because the
        // aligned position is known only now.
        std::memcpy(out.data() + slots + 4 * e, &header, 4);
        out.append(192, '\0');
        const u32 records = u32(out.size());
        std::memcpy(out.data() + header, &records, 4);
        std::memcpy(out.data() + header + 4, &kTracks, 4);
        std::memcpy(out.data() + header + 8, &kFrames, 4);
        // Position just past this entry's key data, stored in two header fields. For the last
        // entry it equals the file size.
        const u32 sequences = records + kTracks * 32 + kTracks * kFrames * 12;
        std::memcpy(out.data() + header + 116, &sequences, 4);
        std::memcpy(out.data() + header + 188, &sequences, 4);
        for (u32 t = 0; t < kTracks; ++t) {
            put(out, u8(1));
            out.append(3, '\0');
            put(out, 1.0f);
            put(out, kFrames * 12);
            // The offset is computed ahead of the data, so the loop below must append exactly 1020
            // bytes per track, in the same order and without padding.
            put(out, records + kTracks * 32 + t * kFrames * 12);
            out.append(16, '\0');
        }
        for (u32 t = 0; t < kTracks; ++t)
            out += keyData(1, kFrames, 0, e * kTracks + t);
    }
    return out;
}

// Writing a sum to a volatile keeps the optimiser from dropping the evaluations that produced it.
volatile f32 gSink;

/// ns per evaluation of every track of `motion` (of `frames` frames) at frames `first`, + 0.5, + 1, ...
/// below `last`.
double sweep(rMotion& motion, f32 frames, f32 first, f32 last) {
    std::vector<TrackCursor> cursors(motion.getTrackNum());
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        // Every round starts again at `first`, so the cursors are bound afresh, before the clock
        // starts.
        for (u32 t = 0; t < motion.getTrackNum(); ++t)
            cursors[t].bind(motion.getTrack(t), 1.0f);
        f32 sum = 0;
        u64 evaluations = 0;
        const auto start = std::chrono::steady_clock::now();
        // Steps of 0.5 are exact in an f32, so no error builds up: 0 to 30 gives 60 frames, and
        // with 10000 tracks 600000 evaluations. `first` must be below `last`, as the time is
        // divided by that count.
        for (f32 frame = first; frame < last; frame += 0.5f) {
            for (TrackCursor& cursor : cursors) {
                if (cursor.mpTrack->mKind == 1 || cursor.mpTrack->mKind == 2 || cursor.mpTrack->mKind == 5) {
                    ZeVector3 v;
                    sum += rMotion::evalVectorTrack(ZeVector3(), cursor, v, frame, frames).x;
                } else {
                    ZeQuaternion q;
                    sum += rMotion::evalRotationTrack(cursor, q, frame, frames).x;
                }
            }
            evaluations += cursors.size();
        }
        rounds.push_back(secondsSince(start) * 1e9 / double(evaluations));
        gSink = sum;
    }
    return median(rounds);
}

// Nanoseconds a key for `decode`, the median of the rounds, over 4 million keys whose three fields (17, 17
// and 19 bits) each take many values.
template <class Decode>
double decodeTime(Decode decode) {
    // Building the key is inside the timed loop, so both decoders carry the same extra cost and
    // their ratio lies somewhat nearer to 1 than the decoding alone would give.
    constexpr u32 kKeys = 4000000;
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        f32 sum = 0;
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < kKeys; ++i) {
            const u64 key = u64(i * 977u % 131071) | u64(i * 7919u % 131071) << 17 | u64(i % 524287) << 34;
            const ZeQuaternion q = decode(key);
            sum += q.x + q.y + q.z;
        }
        rounds.push_back(secondsSince(start) * 1e9 / kKeys);
        gSink = sum;
    }
    return median(rounds);
}

}  // namespace

int main() {
    std::printf("evaluation, %u tracks per kind, %u frames, forward sweep in half frames:\n", kTrackNum,
                kFrameNum);
    for (u8 kind = 1; kind <= 7; ++kind) {
        rMotion motion;
        // With 10 keys over 30 frames, kinds 5 and 6 have keys 3 frames apart and the last at
        // frame 27, so 6 of the 60 swept frames lie at or after the last key.
        const std::string file = motionFile(kind, kTrackNum, kFrameNum, 10);
        ZeMemoryStream in(const_cast<char*>(file.data()), u32(file.size()), ZeMemoryStream::AccessRead);
        if (!motion.load(in)) {
            std::printf("kind %u: the motion does not load\n", kind);
            return 1;
        }
        std::printf("  kind %u: %6.1f ns per evaluation\n", kind,
                    sweep(motion, f32(kFrameNum), 0.0f, f32(kFrameNum)));
    }

    const double wide = decodeTime([](u64 key) { return rMotion::decodePacked(key); });
    const double library = decodeTime([](u64 key) { return rMotion::decodePackedLibrary(key); });
    std::printf(
        "packed decode: four-wide %.1f ns, library sine and cosine %.1f ns, ratio %.2f (aim <= 0.5)\n", wide,
        library, wide / library);

    for (u8 kind : {u8(5), u8(6)}) {
        rMotion longTrack;
        rMotion shortTrack;
        // 100 tracks keep both in the cache; frames between keys and before the short track's last key
        // make both interpolate every time.
        const std::string longFile = motionFile(kind, 100, 1000, 1000);
        // Keys come 100 frames apart here, the last at frame 900, against one per frame in the
        // long file.
        const std::string shortFile = motionFile(kind, 100, 1000, 10);
        ZeMemoryStream longIn(const_cast<char*>(longFile.data()), u32(longFile.size()),
                              ZeMemoryStream::AccessRead);
        ZeMemoryStream shortIn(const_cast<char*>(shortFile.data()), u32(shortFile.size()),
                               ZeMemoryStream::AccessRead);
        if (!longTrack.load(longIn) || !shortTrack.load(shortIn)) {
            std::printf("kind %u: the long or short motion does not load\n", kind);
            return 1;
        }
        // Starting at 0.25 puts the frames at .25 and .75, never on a key, and the last is 899.75,
        // just before the short track's final key.
        const double longTime = sweep(longTrack, 1000.0f, 0.25f, 900.0f);
        const double shortTime = sweep(shortTrack, 1000.0f, 0.25f, 900.0f);
        std::printf(
            "kind %u forward playback: 1,000 keys %.1f ns, 10 keys %.1f ns, ratio %.2f (aim about 1.0)\n",
            kind, longTime, shortTime, longTime / shortTime);
    }

    const std::string list = listFile(10u << 20);
    std::vector<double> loads;
    std::vector<double> reads;
    // Sized ahead of the rounds, so the read timing includes no allocation.
    std::vector<u8> copy(list.size());
    for (int round = 0; round < kRounds; ++round) {
        ZeMemoryStream in(const_cast<char*>(list.data()), u32(list.size()), ZeMemoryStream::AccessRead);
        rMotionList motions;
        auto start = std::chrono::steady_clock::now();
        if (!motions.load(in)) {
            std::printf("the motion list does not load\n");
            return 1;
        }
        loads.push_back(secondsSince(start));
        // The load has already moved the first stream on, so the plain read gets a new one over
        // the same bytes.
        ZeMemoryStream again(const_cast<char*>(list.data()), u32(list.size()), ZeMemoryStream::AccessRead);
        start = std::chrono::steady_clock::now();
        again.read(copy.data(), u32(copy.size()));
        reads.push_back(secondsSince(start));
    }
    const double megabytes = double(list.size()) / (1024.0 * 1024.0);
    std::printf("motion list of %.1f MB: load %.0f MB/s, reading the bytes %.0f MB/s\n", megabytes,
                megabytes / median(loads), megabytes / median(reads));
    return 0;
}
