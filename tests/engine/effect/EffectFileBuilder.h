/*
 * Builds each file as a byte string by appending or copying raw values in host byte order. Strips,
 * 2D effects and effect lists share the 32-byte header from header32, while the two animation
 * builders write their own 16-byte headers. Where a header holds a data size, it counts the bytes
 * after the header. DataBlock lets a caller fill the data in any order by offset, and the finished
 * block is then passed to build2D or buildList. A key track is joined by the caller: a trackHeader
 * word, then the key strings.
 */
#pragma once
// Lays out the effect files (strips, pattern animations, animation data, 2D effects and effect lists) and
// key tracks from small descriptions; tests, fuzz seeds and benchmarks share it.
#include "ZeTypes.h"
#include "rEffectStrip.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace effect_test {

// T sets the number of bytes written, so callers cast literals to the field's width.
template <class T>
void append(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

/// A data block grown on demand: values and 64-byte names at chosen offsets.
struct DataBlock {
    std::string mBytes;

    // Only grows, and new bytes are zero, so gaps between written values read as 0. Growing may
    // move the buffer, which is why callers keep offsets and not pointers.
    void reserve(u32 size) {
        if (mBytes.size() < size)
            mBytes.resize(size, '\0');
    }
    template <class T>
    void put(u32 at, T value) {
        reserve(at + u32(sizeof(T)));
        std::memcpy(mBytes.data() + at, &value, sizeof(T));
    }
    // A text of 64 bytes or more fills the field with no terminating zero; a shorter one leaves
    // the rest of the field as it was.
    void name(u32 at, const std::string& text) {
        reserve(at + 64);
        std::memcpy(mBytes.data() + at, text.data(), text.size() < 64 ? text.size() : 64);
    }
    /// A zeroed area of `size` bytes at the end, 16-byte aligned; its offset.
    u32 area(u32 size) {
        // Rounds the end up to a multiple of 16: a block of 20 bytes gives 32, one of 32 stays at
        // 32.
        const u32 at = (u32(mBytes.size()) + 15) & ~15u;
        reserve(at + size);
        return at;
    }
};

inline std::string header32(u32 magic, u32 version, const std::array<u32, 6>& words) {
    std::string out;
    append(out, magic);
    append(out, version);
    for (u32 word : words)
        append(out, word);
    return out;
}

// Lets a float travel in a header word with its bits unchanged: 1.0f becomes 0x3F800000, not 1.
inline u32 bitsOf(f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Strips.
struct StripPart {
    std::vector<rEffectStrip::Point> mPoints;
    std::vector<std::array<u16, 3>> mTriangles;
};

inline rEffectStrip::Point stripPoint(const ZeVector3& pos, const ZeVector3& dir,
                                      std::array<u8, 4> joints = {}, std::array<u8, 4> weights = {}) {
    rEffectStrip::Point point = {};
    point.mPos[0] = pos.x, point.mPos[1] = pos.y, point.mPos[2] = pos.z;
    point.mDir[0] = dir.x, point.mDir[1] = dir.y, point.mDir[2] = dir.z;
    std::memcpy(point.mJoint, joints.data(), 4);
    std::memcpy(point.mWeight, weights.data(), 4);
    return point;
}

inline std::string stripData(const std::vector<StripPart>& parts) {
    DataBlock data;
    // The offset table is reserved first, so that the first part starts behind it and not at 0.
    data.reserve(u32(parts.size()) * 4);
    for (size_t p = 0; p < parts.size(); ++p) {
        // Taken before anything of this part is written. With one part of 3 points and 1 triangle,
        // the part starts at 4, its points at 12, its triangle at 108, and the data ends at 116.
        const u32 at = u32(data.mBytes.size());
        data.put<u32>(u32(p) * 4, at);
        data.put<u32>(at, u32(parts[p].mPoints.size()));
        data.put<u32>(at + 4, u32(parts[p].mTriangles.size()));
        u32 next = at + 8;
        for (const rEffectStrip::Point& point : parts[p].mPoints) {
            data.put(next, point);
            // A point is 32 bytes: two float triples, then four joint and four weight bytes.
            next += 32;
        }
        for (const auto& triangle : parts[p].mTriangles) {
            data.put(next, rEffectStrip::Triangle{{triangle[0], triangle[1], triangle[2]}, 0});
            next += 8;
        }
    }
    return data.mBytes;
}

inline std::string buildStrip(const std::vector<StripPart>& parts, u32 jointNum = 0) {
    const std::string data = stripData(parts);
    // The header carries totals over all parts, with three indices to a triangle.
    u32 vertices = 0, indices = 0;
    for (const StripPart& part : parts) {
        vertices += u32(part.mPoints.size());
        indices += 3 * u32(part.mTriangles.size());
    }
    return header32(rEffectStrip::kMagic, rEffectStrip::kVersion,
                    {u32(data.size()), 0, u32(parts.size()), jointNum, vertices, indices}) +
           data;
}

// Pattern animations.
struct AnimationDesc {
    std::vector<std::array<u8, 16>> mPatterns;
    std::vector<u32> mSeqTable;  // first frame entry of each animation
    // Pattern 2 with flags 1 and jump 3 is 0x03010002.
    std::vector<u32> mFrames;    // frame entries as words: pattern | flags << 16 | jump << 24
    std::vector<std::array<u8, 16>> mPatLists;
};

inline std::string buildAnimation(const AnimationDesc& d) {
    std::string out;
    append(out, u32(0x00414645));
    append(out, u32(0x20051116));
    // The counts are not in the order of the sections, which run patterns, sequence table, frames,
    // pattern lists. The sequence count is a single byte, so it can express at most 255
    // animations.
    append(out, u16(d.mPatterns.size()));
    append(out, u16(d.mFrames.size()));
    append(out, u8(d.mSeqTable.size()));
    append(out, u8(0));
    append(out, u16(d.mPatLists.size()));
    // Fills up to the next multiple of 16 and adds nothing when already there. Three sequence
    // entries take 12 bytes and get 4 of padding, so the frames start aligned.
    auto pad = [&] { out.resize((out.size() + 15) & ~size_t(15), '\0'); };
    for (const auto& pattern : d.mPatterns)
        out.append(reinterpret_cast<const char*>(pattern.data()), 16);
    for (u32 entry : d.mSeqTable)
        append(out, entry);
    pad();
    for (u32 frame : d.mFrames)
        append(out, frame);
    pad();
    for (const auto& list : d.mPatLists)
        out.append(reinterpret_cast<const char*>(list.data()), 16);
    return out;
}

// Animation data, 2D effects and effect lists.
inline std::string buildAnim(const std::string& data, u32 value) {
    std::string out;
    append(out, u32(0x004E4145));
    append(out, u32(0x20060501));
    // The size leaves out this 16-byte header.
    append(out, u32(data.size()));
    append(out, value);
    return out + data;
}

inline std::string build2D(const DataBlock& data, u32 listNum, f32 frameRate) {
    return header32(0x00443245, 0x20070314, {u32(data.mBytes.size()), listNum, bitsOf(frameRate), 0, 0, 0}) +
           data.mBytes;
}

// The frame rate goes into the fifth word as float bits, after the generator and move words;
// build2D has it in the third.
inline std::string buildList(const DataBlock& data, u32 listNum, u32 generatorWord, u32 moveWord,
                             f32 frameRate) {
    return header32(0x004C4645, 0x20070402,
                    {u32(data.mBytes.size()), listNum, generatorWord, moveWord, bitsOf(frameRate), 0}) +
           data.mBytes;
}

/// A record word: type byte and offset.
inline u32 recordWord(u32 offset, u32 type) { return offset << 8 | type; }

// Key tracks: a header word, then the keys.
inline u32 trackHeader(u32 count, u32 interp, bool loop) { return count | interp << 27 | u32(loop) << 30; }

// 8 bytes, with base and spread as 16-bit integers, against 12 bytes for a float or colour key.
inline std::string intKey(u32 frame, u16 base, u16 spread) {
    std::string out;
    append(out, frame);
    append(out, base);
    append(out, spread);
    return out;
}

inline std::string floatKey(u32 frame, f32 base, f32 range = 0.0f) {
    std::string out;
    append(out, frame);
    append(out, base);
    append(out, range);
    return out;
}

inline std::string colorKey(u32 frame, u32 a, u32 b) {
    std::string out;
    append(out, frame);
    append(out, a);
    append(out, b);
    return out;
}

// Base and range alternate per component (x, x range, y, y range, z, z range), which makes 28
// bytes with the frame.
inline std::string vectorKey(u32 frame, const ZeVector3& base, const ZeVector3& range = {}) {
    std::string out;
    append(out, frame);
    for (u32 c = 0; c < 3; ++c) {
        append(out, base[c]);
        append(out, range[c]);
    }
    return out;
}

// Has the 28-byte interleaved layout of vectorKey, but its values are written as 32-bit integers,
// not floats.
inline std::string angleKey(u32 frame, const std::array<u32, 3>& base,
                            const std::array<u32, 3>& spread = {}) {
    std::string out;
    append(out, frame);
    for (u32 c = 0; c < 3; ++c) {
        append(out, base[c]);
        append(out, spread[c]);
    }
    return out;
}

}  // namespace effect_test
