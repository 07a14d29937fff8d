#pragma once
// Lays out the effect files (strips, pattern animations, animation data, 2D effects and effect lists) and
// key tracks from small descriptions.
#include "ZeTypes.h"
#include "rEffectStrip.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace effect_file {

template <class T>
void append(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

/// A data block grown on demand: values and 64-byte names at chosen offsets.
struct DataBlock {
    std::string mBytes;

    void reserve(u32 size) {
        if (mBytes.size() < size)
            mBytes.resize(size, '\0');
    }
    template <class T>
    void put(u32 at, T value) {
        reserve(at + u32(sizeof(T)));
        std::memcpy(mBytes.data() + at, &value, sizeof(T));
    }
    void name(u32 at, const std::string& text) {
        reserve(at + 64);
        std::memcpy(mBytes.data() + at, text.data(), text.size() < 64 ? text.size() : 64);
    }
    /// A zeroed area of `size` bytes at the end, 16-byte aligned; its offset.
    u32 area(u32 size) {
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
    data.reserve(u32(parts.size()) * 4);
    for (size_t p = 0; p < parts.size(); ++p) {
        const u32 at = u32(data.mBytes.size());
        data.put<u32>(u32(p) * 4, at);
        data.put<u32>(at, u32(parts[p].mPoints.size()));
        data.put<u32>(at + 4, u32(parts[p].mTriangles.size()));
        u32 next = at + 8;
        for (const rEffectStrip::Point& point : parts[p].mPoints) {
            data.put(next, point);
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
    std::vector<u32> mFrames;    // frame entries as words: pattern | flags << 16 | jump << 24
    std::vector<std::array<u8, 16>> mPatLists;
};

inline std::string buildAnimation(const AnimationDesc& d) {
    std::string out;
    append(out, u32(0x00414645));
    append(out, u32(0x20051116));
    append(out, u16(d.mPatterns.size()));
    append(out, u16(d.mFrames.size()));
    append(out, u8(d.mSeqTable.size()));
    append(out, u8(0));
    append(out, u16(d.mPatLists.size()));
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
    append(out, u32(data.size()));
    append(out, value);
    return out + data;
}

inline std::string build2D(const DataBlock& data, u32 listNum, f32 frameRate) {
    return header32(0x00443245, 0x20070314, {u32(data.mBytes.size()), listNum, bitsOf(frameRate), 0, 0, 0}) +
           data.mBytes;
}

inline std::string buildList(const DataBlock& data, u32 listNum, u32 generatorWord, u32 moveWord,
                             f32 frameRate) {
    return header32(0x004C4645, 0x20070402,
                    {u32(data.mBytes.size()), listNum, generatorWord, moveWord, bitsOf(frameRate), 0}) +
           data.mBytes;
}

/// A record word: type byte and offset.
inline u32 recordWord(u32 offset, u32 type) { return offset << 8 | type; }

/// One 2D effect list entry: emitter, sprite, fade and motion blocks with their kinds; a kind above 0xFF
/// leaves that block out. The sprite starts as one white, opaque particle of size 1 and scale 1.
struct E2dEntry {
    u32 mKind[4] = {1, 0, 0x100, 0x100};
    DataBlock mBlock[4];

    E2dEntry() {
        mBlock[0].reserve(96);
        emitter<u32>(0, 1).emitter<u32>(4, 1).emitter<u32>(8, 16);
        mBlock[1].reserve(400);
        sprite<u32>(32, 0xFFFFFFFF).sprite<f32>(48, 1.0f).sprite<f32>(352, 1.0f).sprite<f32>(368, 1.0f);
        mBlock[2].reserve(16);
        mBlock[3].reserve(40);
    }
    template <class T>
    E2dEntry& emitter(u32 at, T value) {
        mBlock[0].put<T>(at, value);
        return *this;
    }
    template <class T>
    E2dEntry& sprite(u32 at, T value) {
        mBlock[1].put<T>(at, value);
        return *this;
    }
    /// Fade of `kind`: in, hold and out steps without ranges, the flags and the hold count.
    E2dEntry& fade(u32 kind, u16 in, u16 hold, u16 out, u16 flags = 0, u16 holdCount = 0) {
        mKind[2] = kind;
        mBlock[2].put<u16>(0, in);
        mBlock[2].put<u16>(4, hold);
        mBlock[2].put<u16>(8, out);
        mBlock[2].put<u16>(12, flags);
        mBlock[2].put<u16>(14, holdCount);
        return *this;
    }
    /// Motion of `kind` from its ten values (angle, speed, drift x, drift y, acceleration; each with a
    /// range).
    E2dEntry& motion(u32 kind, const std::array<f32, 10>& values) {
        mKind[3] = kind;
        for (u32 i = 0; i < 10; ++i)
            mBlock[3].put<f32>(4 * i, values[i]);
        return *this;
    }
};

/// The data block of a 2D effect: the list head `head` (400 bytes at least) and the entries' blocks.
inline DataBlock layout2D(DataBlock head, const std::vector<E2dEntry>& entries) {
    head.reserve(400 + 16 * u32(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        for (u32 b = 0; b < 4; ++b) {
            const E2dEntry& e = entries[i];
            if (e.mKind[b] > 0xFF)
                continue;
            const u32 at = head.area(u32(e.mBlock[b].mBytes.size()));
            head.mBytes.replace(at, e.mBlock[b].mBytes.size(), e.mBlock[b].mBytes);
            head.put<u32>(400 + 16 * u32(i) + 4 * b, recordWord(at, e.mKind[b]));
        }
    }
    return head;
}

// Key tracks: a header word, then the keys.
inline u32 trackHeader(u32 count, u32 interp, bool loop) { return count | interp << 27 | u32(loop) << 30; }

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

inline std::string vectorKey(u32 frame, const ZeVector3& base, const ZeVector3& range = {}) {
    std::string out;
    append(out, frame);
    for (u32 c = 0; c < 3; ++c) {
        append(out, base[c]);
        append(out, range[c]);
    }
    return out;
}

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

// Variable-frame-rate effect lists: entries of a common, type, envelope and motion block each, laid out at
// the offsets the effect unit reads, with key tracks appended behind a block's fixed fields.

/// A key track of the variable-frame-rate blocks: the header (count, time source, interpolation, loop,
/// birth-only) and the keys.
inline std::string vfrTrack(const std::vector<std::string>& keys, u32 source = 0, u32 interp = 0,
                            bool loop = false, bool birthOnly = false) {
    std::string out;
    append(out, u32(keys.size()) | source << 24 | interp << 27 | u32(loop) << 30 | u32(birthOnly) << 31);
    for (const std::string& key : keys)
        out += key;
    return out;
}

/// Pattern data of the texture pattern types: one 32-byte record per set (cell array offset, cell count, cell
/// width and height), then the cells.
inline std::string patternAnim(const std::vector<u16>& cellCounts) {
    DataBlock d;
    d.reserve(32 * u32(cellCounts.size()));
    for (size_t i = 0; i < cellCounts.size(); ++i) {
        const u32 cells = d.area(8 * std::max<u32>(cellCounts[i], 1));
        d.put<u32>(32 * u32(i), cells);
        d.put<u16>(32 * u32(i) + 4, cellCounts[i]);
        d.put<u16>(32 * u32(i) + 6, 8);
        d.put<u16>(32 * u32(i) + 8, 8);
    }
    return buildAnim(d.mBytes, 0);
}

struct VfrEntry {
    // Fixed block sizes: the common block, a type block covering every type's fields, the envelope and a
    // motion block with its path name, and the collision block with its two hit list names.
    static constexpr u32 kCommonSize = 0x150;
    static constexpr u32 kTypeSize = 0x210;
    static constexpr u32 kEnvelopeSize = 0x10;
    static constexpr u32 kMotionSize = 0xC0;
    static constexpr u32 kCollisionSize = 0xB0;

    u8 mSpawnMode = 2;
    u8 mType = 11;
    u8 mEmitMode = 0;
    u8 mMotionMode = 0;
    bool mHasType = true;
    bool mHasEnvelope = false;
    bool mHasCollision = false;
    DataBlock mCommon, mTypeBlock, mEnvelope, mMotion, mCollision;

    VfrEntry() {
        mCommon.reserve(kCommonSize);
        mTypeBlock.reserve(kTypeSize);
        mEnvelope.reserve(kEnvelopeSize);
        mMotion.reserve(kMotionSize);
        mCollision.reserve(kCollisionSize);
        masks(0xFFFFFFFF, 0xFFFFFFFF);
        particles(8);
        seeds({0});
    }

    template <class T>
    VfrEntry& common(u32 at, T value) {
        mCommon.put(at, value);
        return *this;
    }
    template <class T>
    VfrEntry& type(u32 at, T value) {
        mTypeBlock.put(at, value);
        return *this;
    }
    template <class T>
    VfrEntry& envelope(u32 at, T value) {
        mHasEnvelope = true;
        mEnvelope.put(at, value);
        return *this;
    }
    template <class T>
    VfrEntry& motion(u32 at, T value) {
        mMotion.put(at, value);
        return *this;
    }
    template <class T>
    VfrEntry& collision(u32 at, T value) {
        mHasCollision = true;
        mCollision.put(at, value);
        return *this;
    }

    VfrEntry& masks(u32 group, u32 material) { return common<u32>(0x00, group).common<u32>(0x04, material); }
    VfrEntry& particles(u16 count) { return common<u16>(0x08, count); }
    VfrEntry& endType(u8 type) { return common<u8>(0x0a, type); }
    /// The start seeds (a negative one is drawn at set-up).
    VfrEntry& seeds(const std::vector<s32>& list) {
        common<u8>(0x0b, u8(list.size()));
        for (size_t i = 0; i < list.size(); ++i)
            common<s32>(0x10 + 4 * u32(i), list[i]);
        return *this;
    }
    VfrEntry& translation(const ZeVector3& t) {
        return common<f32>(0x30, t.x).common<f32>(0x34, t.y).common<f32>(0x38, t.z);
    }
    VfrEntry& joint(s32 no) { return common<s32>(0x3c, no); }
    VfrEntry& rotation(const ZeQuaternion& q) {
        return common<f32>(0x40, q.x).common<f32>(0x44, q.y).common<f32>(0x48, q.z).common<f32>(0x4c, q.w);
    }
    /// Bits 0-3 rotation-track order, 8-11 placement mode, 20-23 base placement, 24 unit parent rows.
    VfrEntry& placement(u32 word) { return common<u32>(0x70, word); }
    VfrEntry& delay(u16 base, u16 spread) { return common<u16>(0x74, base).common<u16>(0x76, spread); }
    /// Triple A: the constant generator scale (base and range per component).
    VfrEntry& scale(const ZeVector3& base, const ZeVector3& range = {}) {
        for (u32 i = 0; i < 3; ++i)
            common<f32>(0x78 + 8 * i, base[i]).common<f32>(0x7c + 8 * i, range[i]);
        return *this;
    }
    VfrEntry& rate(u16 base, u16 range) { return common<u16>(0xa8, base).common<u16>(0xaa, range); }
    VfrEntry& cycles(u16 base, u16 range) { return common<u16>(0xac, base).common<u16>(0xae, range); }
    VfrEntry& interval(u16 base, u16 range, f32 step = 0.0f) {
        return common<u16>(0xb0, base).common<u16>(0xb2, range).common<f32>(0xb8, step);
    }
    VfrEntry& pause(u16 base, u16 range, f32 step = 0.0f) {
        return common<u16>(0xb4, base).common<u16>(0xb6, range).common<f32>(0xbc, step);
    }
    VfrEntry& randomScalar(f32 base, f32 range) { return common<f32>(0xc0, base).common<f32>(0xc4, range); }
    /// The bound point-set resource.
    VfrEntry& pointSet(const std::string& strip) {
        mCommon.name(0xe0, strip);
        return *this;
    }
    /// The path resource of motion mode 3.
    VfrEntry& path(const std::string& strip) {
        mMotion.name(0x80, strip);
        return *this;
    }
    VfrEntry& hitLists(const std::string& bounce, const std::string& stop) {
        mHasCollision = true;
        mCollision.name(0x30, bounce);
        mCollision.name(0x70, stop);
        return *this;
    }

    /// Appends `track` behind the block's bytes, 4-byte aligned, and writes its offset from the block's start
    /// as a u32 (or `Offset`) at `at`.
    template <class Offset = u32>
    static void addTrack(DataBlock& block, u32 at, const std::string& track) {
        const u32 offset = (u32(block.mBytes.size()) + 3) & ~3u;
        block.reserve(offset);
        block.mBytes += track;
        block.put(at, Offset(offset));
    }
    VfrEntry& commonTrack(u32 at, const std::string& track) {
        addTrack(mCommon, at, track);
        return *this;
    }
    template <class Offset = u32>
    VfrEntry& typeTrack(u32 at, const std::string& track) {
        addTrack<Offset>(mTypeBlock, at, track);
        return *this;
    }
    template <class Offset = u32>
    VfrEntry& motionTrack(u32 at, const std::string& track) {
        addTrack<Offset>(mMotion, at, track);
        return *this;
    }
};

/// The effect list of `entries`, with a unit generator (its common and motion blocks) when given.
inline std::string buildVfrList(const std::vector<VfrEntry>& entries, f32 frameRate,
                                const VfrEntry* unitGenerator = nullptr) {
    DataBlock data;
    data.reserve(16 * u32(entries.size()));
    auto place = [&](const DataBlock& block) {
        const u32 at = data.area(u32(block.mBytes.size()));
        std::memcpy(data.mBytes.data() + at, block.mBytes.data(), block.mBytes.size());
        return at;
    };
    auto placeMotion = [&](const VfrEntry& e) {
        const u32 at = place(e.mMotion);
        if (e.mHasCollision) {
            const u32 collision = place(e.mCollision);
            data.put<u16>(at + 6, u16(collision - at));
        }
        return at;
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const VfrEntry& e = entries[i];
        const u32 base = 16 * u32(i);
        data.put<u32>(base, recordWord(place(e.mCommon), e.mSpawnMode));
        data.put<u32>(base + 4, e.mHasType ? recordWord(place(e.mTypeBlock), e.mType) : e.mType);
        data.put<u32>(base + 8, e.mHasEnvelope ? recordWord(place(e.mEnvelope), e.mEmitMode) : e.mEmitMode);
        data.put<u32>(base + 12, recordWord(placeMotion(e), e.mMotionMode));
    }
    u32 generatorWord = 0, moveWord = 0;
    if (unitGenerator) {
        generatorWord = recordWord(place(unitGenerator->mCommon), unitGenerator->mSpawnMode);
        moveWord = recordWord(placeMotion(*unitGenerator), unitGenerator->mMotionMode);
    }
    return buildList(data, u32(entries.size()), generatorWord, moveWord, frameRate);
}

}  // namespace effect_file
