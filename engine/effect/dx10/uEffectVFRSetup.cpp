// Set-up and release of the variable-frame-rate effect unit's work block: the entry test and measure, the
// generator records with their pools, the host's records, and each generator's side memory.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectParticleLinks.h"
#include "EffectPrim.h"
#include "sEffectVFR.h"
#include "sMain.h"
#include "uEffectEdit.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Rounds up to a multiple of 16: 17 gives 32, while 0 and 32 stay as they are.
constexpr u64 align16(u64 n) { return (n + 15) & ~u64(15); }

// Both tables are indexed by generator type. Bit 0 of the type block's byte 2 picks between them
// in initGeneratorType; types 7 to 11 and 16 get the same value from either.
constexpr u8 kDrawTypeFaded[uEffectVFR::kGeneratorTypeNum] = {16, 17, 18, 19, 20, 21, 22, 7, 8,
                                                              9,  10, 11, 23, 24, 25, 26, 27};
constexpr u8 kDrawTypePlain[uEffectVFR::kGeneratorTypeNum] = {0, 1,  2,  3,  4,  5,  6,  7, 8,
                                                              9, 10, 11, 12, 13, 14, 15, 27};

/// Types that may carry a rotation block and a world direction pair: 0 to 6 and 12 to 16.
bool isOrientedType(u32 type) { return type <= 6 || (type >= 12 && type <= 16); }

// Extracts a four-bit field from the word at `offset`: with shift 8, the word 0x600 gives 6.
u32 axisAt(const ZeByteSpan& block, u32 offset, u32 shift) {
    return (vfrRead<u32>(block, offset) >> shift) & 15;
}

/// The envelope block of a record word: a fade curve (a track header) for kinds 3 and 4, else the 16-byte
/// envelope.
ZeByteSpan envelopeBlock(const ZeByteSpan& data, u32 word) {
    // The size passed on is only the minimum that must be present. The span still runs to the end
    // of the data, so a curve longer than its 4-byte header stays readable.
    const u32 kind = word & 0xFF;
    return vfrBlockOf(data, word, kind == 3 || kind == 4 ? 4 : uEffectVFR::kEnvelopeSize);
}

// measureEntry and setupGenerator both decide through this test whether a record gets its 16
// envelope bytes, so the measured size and the layout agree.
bool hasEnvelope(const ZeByteSpan& block, u32 kind) { return !block.empty() && kind >= 1 && kind <= 4; }

}  // namespace

s32 vfrJobIndex() { return sMain::spInstance ? sMain::spInstance->getJobIndex() : 0; }

// A record word packs a byte offset in its upper 24 bits and a kind or mode in the low byte:
// 0x12003 means offset 0x120, kind 3. A word below 256 has offset 0, which stands for "no block",
// and gives an empty span, as does a block that would not fit in the data.
ZeByteSpan vfrBlockOf(const ZeByteSpan& data, u32 word, u32 size) {
    const u32 offset = word >> 8;
    if (word < 256 || !data.contains(offset, size))
        return {};
    // The span reaches to the end of the data rather than stopping after `size` bytes, so callers
    // may read fields beyond the size they asked for.
    return data.sub(offset, data.size() - offset);
}

// Works like vfrBlockOf, but with a plain offset counted from the start of `block`; 0 again means
// absent.
ZeByteSpan vfrSubBlock(const ZeByteSpan& block, u32 offset, u32 size) {
    if (offset == 0 || !block.contains(offset, size))
        return {};
    return block.sub(offset, block.size() - offset);
}

// Size of the fixed front part of a particle record. The result 0 marks a type without particle
// records, and measureEntry turns it into a failed set-up.
u32 vfrParticleBaseSize(u32 type) {
    using U = uEffectVFR;
    switch (type) {
    case 0:
        return sizeof(U::SpriteParticle);
    case 1:
    case 12:
        return sizeof(U::RibbonParticle);
    case 3:
    case 13:
        return sizeof(U::LineStripParticle);
    case 4:
    case 14:
        return sizeof(U::LineParticle);
    case 8:
        return sizeof(U::GpuParticle);
    case 9:
        return sizeof(U::BlurParticle);
    case 10:
        return sizeof(U::LightParticle);
    case 11:
        return sizeof(U::ValueParticle);
    case 15:
        return sizeof(U::TrailParticle);
    case 2:
        return sizeof(U::PolygonParticle);
    case 5:
        return sizeof(U::ModelParticle);
    case 6:
        return sizeof(U::ShapeParticle);
    case 7:
        return sizeof(U::ScreenRectParticle);
    case 16:
        return sizeof(U::CustomParticle);
    default:
        return 0;
    }
}

// Bytes of per-particle type data a generator of `type` needs after the base record, read from its type
// block: types 1, 3, 4 and 12-14 size by a point count and a layout code; 0 when the type keeps none.
u32 vfrTypeBlockSize(uEffectVFR& unit, const ZeByteSpan& typeBlock, u32 type) {
    u32 count = 0, code = 0, subCode = 0;
    switch (type) {
    case 1:
    case 3:
        count = vfrRead<u8>(typeBlock, 0x161);
        code = vfrRead<u8>(typeBlock, 0x160);
        break;
    case 4:
        count = vfrRead<u8>(typeBlock, 0x41);
        code = vfrRead<u8>(typeBlock, 0x40);
        break;
    case 12:
    case 13:
        count = vfrRead<u8>(typeBlock, 0x161);
        // Types 12 to 14 ignore the layout byte that types 1, 3 and 4 read and go straight to code
        // 5, where the sub code alone picks the size.
        code = 5;
        subCode = vfrRead<u8>(typeBlock, 0x166);
        break;
    case 14:
        count = vfrRead<u8>(typeBlock, 0x41);
        code = 5;
        subCode = vfrRead<u8>(typeBlock, 0x46);
        break;
    case 7:
        // Eight bytes per counted item, rounded up: a count of 3 needs 24 bytes and takes 32.
        return u32(align16(8u * vfrRead<u8>(typeBlock, 0x30)));
    case 10:
        return axisAt(typeBlock, 0x34, 8) == 1 ? u32(sizeof(uEffectVFR::SpotRecord)) : 0;
    case 15:
        return 32u * vfrRead<u8>(typeBlock, 0x160);
    case 16:
        // Clamping before the narrowing keeps a huge custom size from wrapping to a small one, so
        // the 0xFFFF limit in measureEntry still rejects it.
        return u32(std::min<u64>(align16(unit.getCustomBlockSize(typeBlock)), 0xFFFFFFFF));
    default:
        return 0;
    }
    // Without this exit a zero count would still get the constant part of a formula, such as the
    // 80 bytes of code 1.
    if (count == 0)
        return 0;
    switch (code) {
    case 1:
        // The point count scales the block and a constant is added: 10 points under code 1 take 32
        // * 10 + 80 = 400 bytes.
        return 32 * count + 80;
    case 2:
        return 48 * count + 32;
    case 3:
        return 64 * count + 128;
    case 4:
        return 32 * count + 48;
    case 5:
        // The size is fixed here whatever the count. For types 12 to 14 the storage per point is
        // the path table that finishGenerator reserves in side memory.
        return subCode == 0 ? 176 : subCode == 1 ? 80 : subCode == 2 ? 96 : 0;
    default:
        return 48 * count;
    }
}

// The block exists only when bits 0x20 and 0x04 are both set. With 0x20 and 0x01 but not 0x04,
// initGeneratorType prepares a direction for the whole generator instead.
u32 vfrRotBlockSize(u32 type, const ZeByteSpan& typeBlock) {
    return isOrientedType(type) && (vfrRead<u8>(typeBlock, 2) & 0x24) == 0x24 ? 48 : 0;
}

// The motion part closes the particle record. Modes 0 to 6 index the table; a higher mode adds no
// bytes.
u32 vfrMotionBlockSize(u32 mode) {
    constexpr u8 kSize[] = {48, 96, 80, 128, 96, 128, 112};
    return mode < std::size(kSize) ? kSize[mode] : 0;
}

// Finds the four-bit axis code, whose place depends on the type. Types 1, 3 and 4 also depend on a
// layout byte: layout 1 reads one word, layout 4 another, and other layouts get the fixed code 6.
// Types outside 1 to 6 return kNoAxis, which leaves ParticleAxis unset.
u32 vfrRotationAxisCode(u32 type, const ZeByteSpan& typeBlock) {
    auto byLayout = [&](u32 layoutAt, u32 firstAt, u32 fourthAt) -> u32 {
        const u8 layout = vfrRead<u8>(typeBlock, layoutAt);
        return layout == 1 ? axisAt(typeBlock, firstAt, 8) : layout == 4 ? axisAt(typeBlock, fourthAt, 8) : 6;
    };
    switch (type) {
    case 1:
        return byLayout(0x160, 0x200, 0x1d0);
    case 2:
        return axisAt(typeBlock, 0x190, 8);
    case 3:
        return byLayout(0x160, 0x1d0, 0x1a0);
    case 4:
        return byLayout(0x40, 0xb0, 0x80);
    case 5:
        return axisAt(typeBlock, 0xe0, 4);
    case 6:
        return axisAt(typeBlock, 0x160, 12);
    default:
        return uEffectVFR::kNoAxis;
    }
}

// Entries.

bool uEffectVFR::matchEntry(u32 entry) const {
    rEffectList::Entry words;
    if (!mpEffectList || !mpEffectList->getEntry(entry, words))
        return false;
    const ZeByteSpan common = vfrBlockOf(mpEffectList->getData(), words.mGenerator, kCommonSize);
    return !common.empty() && (vfrRead<u32>(common, 0) & mGroupBits) &&
           (vfrRead<u32>(common, 4) & mMaterialBits);
}

// Adds up the parts that setupGenerator later lays out. The two must use the same size functions
// and the same envelope test, or particles would overrun their slots in the pool.
bool uEffectVFR::measureEntry(u32 entry, u32& count, u32& size) {
    rEffectList::Entry words;
    if (!mpEffectList || !mpEffectList->getEntry(entry, words))
        return false;
    const ZeByteSpan data = mpEffectList->getData();
    const ZeByteSpan typeBlock = vfrBlockOf(data, words.mUnit, kTypeHeadSize);
    const u32 type = words.mUnit & 0xFF;
    const u32 base = vfrParticleBaseSize(type);
    if (typeBlock.empty() || base == 0)
        return false;
    // The sum is taken in 64 bits so that a large type block cannot wrap it. As an example, an
    // envelope with motion mode 0 adds 16 + 48 = 64 bytes to the base, type and rotation parts.
    const u64 total = u64(base) + vfrTypeBlockSize(*this, typeBlock, type) +
                      vfrRotBlockSize(type, typeBlock) +
                      (hasEnvelope(envelopeBlock(data, words.mExtra), words.mExtra & 0xFF) ? 16 : 0) +
                      vfrMotionBlockSize(words.mMove & 0xFF);
    // A record must fit the pool's 16-bit size field.
    if (total > 0xFFFF)
        return false;
    // The pool capacity may be zero; the generator then gets no particle records.
    count = vfrRead<u16>(vfrBlockOf(data, words.mGenerator, kCommonSize), 0x08);
    size = u32(total);
    return true;
}

// Set-up.

bool uEffectVFR::setup() {
    mModeFlags = (mModeFlags & ~u32(ModeSleep | ModeRestart | ModeEndRequest | ModeFailureMask)) |
                 ModeFirstUpdate | ModeChildBirth;
    mLifeCount = mLifeFrame;
    mTimeInterpolationRate = 1.0f;
    mTimer = 0;
    mStepNum = 0;
    const u32 listNum = mpEffectList ? mpEffectList->getListNum() : 0;
    if (listNum == 0) {
        mModeFlags |= ModeNothingToRun;
        return false;
    }
    mModeFlags &= ~ModeHost;
    u64 extra = 0;
    // A list with a unit generator makes a parentless unit the host. A unit with a parent instead
    // reserves room for one host particle and its motion part, and copies the parent's stamp so
    // that both carry the same one.
    if (mpEffectList->getUnitGeneratorType() != 0 && !isUGInvalidMode()) {
        if (mpParentEffect) {
            extra = align16(vfrMotionBlockSize(mpEffectList->getUnitMoveType()) + kHostParticleOfs);
            mSetupStamp = mpParentEffect->mSetupStamp;
        } else {
            mModeFlags |= ModeHost;
            mSetupStamp = sEffectVFR::spInstance ? sEffectVFR::spInstance->getFrameCount() : 0;
        }
    } else {
        mSetupStamp = 0;
    }
    u32 n = 0;
    for (u32 i = 0; i < listNum; ++i)
        n += matchEntry(i) ? 1 : 0;
    if (n == 0) {
        mModeFlags |= ModeNothingToRun;
        return false;
    }
    // The unit's own random index is the starting point; initGenerator moves this pointer to the
    // generator it is working on.
    mpRandomIndex = &mRandomIndex;

    if (isHost()) {
        const u64 size = align16(sizeof(Generator)) + u64(n) * sizeof(ChildUnitGenerator);
        // The row count is stored in 16 bits, so a larger n is treated like a failed allocation.
        u8* block = static_cast<u8*>(n <= 0xFFFF ? allocWork(size) : nullptr);
        if (!block) {
            clearCounters();
            mModeFlags |= ModeNoMemory;
            return false;
        }
        std::memset(block, 0, size_t(size));
        mpGenerator = new (block) Generator();
        mpChildUnitGenerator = block + align16(sizeof(Generator));
        // The counts are set before setupHost because releaseWork walks mGeneratorNum generators
        // if it fails.
        mGeneratorNum = mGeneratorMoveNum = 1;
        mChildUnitGeneratorNum = u16(n);
        mGeneratorBuffSize = u32(sizeof(Generator));
        // The host generator has no particle pool, so this call only resets the record to its
        // defaults.
        vfrInitPool(*mpGenerator, nullptr, 0, 0);
        mDrawWorkSize = 0;
        if (!setupHost()) {
            mModeFlags |= ModeGeneratorRefused;
            releaseWork();
            return false;
        }
        mUnitState |= UnitSetUp;
        return true;
    }

    const sEffectVFR* system = sEffectVFR::spInstance;
    // Temporary space from this job's slice: n capacities followed by n record sizes, 4 bytes
    // each. Measuring every entry first lets all generators and pools share one allocation.
    u32* scratch = reinterpret_cast<u32*>(
        system && u64(n) * 8 <= 0xFFFFFFFF ? system->getWorkSlice(vfrJobIndex(), n * 8) : nullptr);
    if (!scratch) {
        mModeFlags |= ModeNothingToRun;
        return false;
    }
    u32* counts = scratch;
    u32* sizes = scratch + n;
    u64 total = align16(u64(n) * sizeof(Generator));
    for (u32 i = 0, k = 0; i < listNum; ++i) {
        if (!matchEntry(i))
            continue;
        if (!measureEntry(i, counts[k], sizes[k])) {
            mModeFlags |= ModeNothingToRun;
            return false;
        }
        // Each pool is rounded up so that the next one starts on a 16-byte boundary: 10 records of
        // 150 bytes take 1500 and reserve 1504.
        total += align16(u64(counts[k]) * sizes[k]);
        ++k;
    }
    total += align16(extra);
    u8* block = static_cast<u8*>(allocWork(total));
    if (!block) {
        clearCounters();
        mModeFlags |= ModeNoMemory;
        return false;
    }
    std::memset(block, 0, size_t(total));
    mpGenerator = reinterpret_cast<Generator*>(block);
    for (u32 k = 0; k < n; ++k)
        new (mpGenerator + k) Generator();
    mGeneratorNum = mGeneratorMoveNum = u16(n);
    mChildUnitGeneratorNum = 0;
    mGeneratorBuffSize = u32(total);
    mDrawWorkSize = 0;
    // The pools follow the generator array in row order, stepping by the same rounded sizes that
    // made up the total.
    u8* pool = block + align16(u64(n) * sizeof(Generator));
    for (u32 k = 0; k < n; ++k) {
        // This replaces the whole generator record, so it has to come before setupGenerator fills
        // in the blocks and modes.
        vfrInitPool(mpGenerator[k], pool, sizes[k], counts[k]);
        pool += align16(u64(counts[k]) * sizes[k]);
    }
    // After the loop `pool` points just past the last pool, where the extra bytes were reserved.
    // In a child this pointer therefore names the host particle's room, while in a host it names
    // the override rows.
    mpChildUnitGenerator = extra != 0 ? pool : nullptr;
    for (u32 i = 0, row = 0; i < listNum; ++i) {
        if (!matchEntry(i))
            continue;
        if (!setupGenerator(row++, i)) {
            mModeFlags |= ModeGeneratorRefused;
            releaseWork();
            return false;
        }
    }
    mUnitState |= UnitSetUp;
    return true;
}

// Used when the main allocation fails, so that loops over the generators find none.
void uEffectVFR::clearCounters() {
    mGeneratorNum = mGeneratorMoveNum = mChildUnitGeneratorNum = 0;
    mGeneratorBuffSize = 0;
}

// Binds generator `row` to list entry `entry`: its blocks, modes and the layout of its particle record (base,
// type, rotation, envelope, then motion parts), then rolls its start values. The unit's draw passes gain the
// generator's. False when the generator cannot be finished.
bool uEffectVFR::setupGenerator(u32 row, u32 entry) {
    Generator& g = mpGenerator[row];
    rEffectList::Entry words;
    // The result needs no check because matchEntry has just read the same entry successfully.
    mpEffectList->getEntry(entry, words);
    const ZeByteSpan data = mpEffectList->getData();
    g.mCommon = vfrBlockOf(data, words.mGenerator, kCommonSize);
    g.mTypeParam = vfrBlockOf(data, words.mUnit, kTypeHeadSize);
    g.mEmitParam = envelopeBlock(data, words.mExtra);
    g.mMotionParam = vfrBlockOf(data, words.mMove, kMotionSize);
    // The low byte of each word is the kind or mode; the upper bits were used above to find the
    // block.
    g.mSpawnMode = u8(words.mGenerator);
    g.mType = u8(words.mUnit);
    g.mEmitMode = u8(words.mExtra);
    g.mMotionMode = u8(words.mMove);
    g.mEntryNo = u16(entry);
    const u32 base = vfrParticleBaseSize(g.mType);
    const u32 typeSize = vfrTypeBlockSize(*this, g.mTypeParam, g.mType);
    const u32 rotSize = vfrRotBlockSize(g.mType, g.mTypeParam);
    const u32 emitSize = hasEnvelope(g.mEmitParam, g.mEmitMode) ? 16 : 0;
    // Offset 0 means the part is absent, which is unambiguous because the base part always comes
    // first. With 80 type bytes, no rotation and an envelope, mRotOfs is 0, mEmitOfs is base + 80
    // and mMotionOfs is base + 96.
    g.mTypeOfs = u16(typeSize ? base : 0);
    g.mRotOfs = u16(rotSize ? base + typeSize : 0);
    g.mEmitOfs = u16(emitSize ? base + typeSize + rotSize : 0);
    g.mMotionOfs = u16(base + typeSize + rotSize + emitSize);
    g.mRecordSize = base + typeSize + rotSize + emitSize + vfrMotionBlockSize(g.mMotionMode);
    g.mpEntryRes = mpEffectList->getRefs(entry);
    initGenerator(row);
    // Has to follow initGenerator, which writes the pass bits read here.
    setTransMode(u8(getTransMode() | (g.mDrawFlags & DrawPassMask)));
    return finishGenerator(g);
}

// Rolls a generator's start values once its blocks are laid out: the random seed, the wait before its
// first emission, the random triples, the draw pass and hook and the motion vector. The host's
// `ChildUnitGenerator` of the same row overrides the values it flags. Ends by resetting the emission
// schedule.
void uEffectVFR::initGenerator(u32 row) {
    Generator& g = mpGenerator[row];
    const ZeByteSpan& c = g.mCommon;
    const uEffectVFR* host = mpParentEffect;
    // Rows count matching entries on both sides, so row `row` of the host's records belongs to the
    // generator of the same row here.
    const ChildUnitGenerator* over = host ? host->getChildUnitGenerator(row) : nullptr;
    auto overrides = [&](u32 flag) { return over && (over->mFlags & flag); };

    // The byte at 0x0b counts the seeds to pick from; a negative seed asks for a random one.
    s32 seed = 0;
    if (overrides(ChildUnitGenerator::FlagSeed)) {
        seed = over->mSeed;
    } else {
        const u32 seedNum = vfrRead<u8>(c, 0x0b);
        // With a count of 3 and a random value of 8, pick is 2 and the seed is read at 0x18. A
        // count of 0 or 1 uses the first seed without drawing a number.
        const u32 pick = seedNum > 1 ? mpRandom->next() % seedNum : 0;
        seed = vfrRead<s32>(c, 0x10 + 4 * pick);
    }
    if (seed < 0)
        seed = s32(mpRandom->next() & 0xFFF);
    g.mRandomIndex = u32(seed);
    g.mSeed = u16(seed);
    // From here the unit's current random index is this generator's own, freshly seeded. It must
    // be set before the rolls below.
    mpRandomIndex = &g.mRandomIndex;

    // Cleared first so that only this pass decides them. initGeneratorType may set DrawBaseMatrix
    // again further down.
    g.mDrawFlags &= ~u32(DrawDirSlot | DrawDirPair | DrawNumberByStep | DrawBaseMatrix);
    if (vfrRead<u16>(c, 0xce) & 1)
        g.mDrawFlags |= DrawNumberByStep;
    if (vfrRead<u8>(c, 0xcf) == 2)
        g.mDrawFlags |= DrawBaseMatrix;
    g.mBaseMatrix = ZeMatrix::identity();
    g.mMatrix = g.mBaseMatrix;

    g.mRandomScalar = randomRange(vfrRead<f32>(c, 0xc0), vfrRead<f32>(c, 0xc4));
    // The wait before the first emission: a base, a random spread and the unit's own wait frame.
    const u16 waitSpread = vfrRead<u16>(c, 0x76);
    g.mWait = vfrRead<u16>(c, 0x74);
    // The + 1 makes the spread inclusive: a base of 10 with a spread of 5 gives 10 to 15, before
    // the unit's wait is added.
    if (waitSpread != 0)
        g.mWait = u16(g.mWait + randomWord() % (u32(waitSpread) + 1));
    g.mWait = u16(g.mWait + mWaitFrame);

    // Reads three pairs of limits, 8 bytes apart: for 0x78 the pairs start at 0x78, 0x80 and 0x88.
    auto rangedTriple = [&](u32 at) {
        ZeVector3 v;
        for (u32 i = 0; i < 3; ++i)
            v[i] = randomRange(vfrRead<f32>(c, at + 8 * i), vfrRead<f32>(c, at + 8 * i + 4));
        return v;
    };
    auto rawTriple = [&] {
        ZeVector3 v;
        for (u32 i = 0; i < 3; ++i)
            v[i] = random();
        return v;
    };
    g.mTripleC = overrides(ChildUnitGenerator::FlagTripleC) ? over->mTripleC : rangedTriple(0x120);
    g.mGenFlags &= ~u16(GenDrawnMask);
    if (vfrRead<u32>(c, 0x13c) != 0) {
        // The triple is kept as drawn, without applying the range at 0x78, and the flag records
        // which form it holds.
        g.mTripleA = rawTriple();
        g.mGenFlags |= GenRawTripleA;
    } else {
        g.mTripleA = rangedTriple(0x78);
    }
    if (vfrRead<u32>(c, 0x140) != 0) {
        g.mRandomWord = randomWord();
        g.mGenFlags |= GenRandomWord;
    }
    if (vfrRead<u32>(c, 0x144) != 0)
        g.mGenFlags |= GenAnimatedShape;
    if (vfrRead<u32>(c, 0x148) != 0) {
        g.mTripleB = rawTriple();
        g.mGenFlags |= GenRawTripleB;
    }
    if (vfrRead<u32>(c, 0x14c) != 0) {
        g.mTripleD = rawTriple();
        g.mGenFlags |= GenRawTripleD;
    }

    // The generator starts where it stands, with no movement yet.
    g.mFrame = 0;
    updateGenerator(g);
    // Read after updateGenerator so that it holds the position just worked out.
    g.mPrevPos = g.getPos();
    g.mPosDelta = {};

    const ZeByteSpan& t = g.mTypeParam;
    // The host's unit generator has no type block and skips this step.
    if (!t.empty()) {
        // An override packs both values in one word: 0x0302 gives pass 2 and hook 3. Each has its
        // own flag, so one can be overridden while the other comes from the type block.
        const u32 pass = overrides(ChildUnitGenerator::FlagPass) ? over->mPassHook & 0xFF : vfrRead<u8>(t, 0);
        const u32 hook = overrides(ChildUnitGenerator::FlagHook) ? (over->mPassHook >> 8) & 15
                                                                 : vfrRead<u32>(t, 0x10) >> 28;
        initGeneratorType(g, pass, hook);
    }

    const ZeByteSpan& m = g.mMotionParam;
    if (g.mMotionMode >= 3 && g.mMotionMode <= 6) {
        // The lambda runs only without an override, so an overridden triple makes no random draws.
        g.mMotionTriple = overrides(ChildUnitGenerator::FlagMotionTriple) ? over->mMotionTriple : [&] {
            ZeVector3 v;
            for (u32 i = 0; i < 3; ++i)
                v[i] = randomRange(vfrRead<f32>(m, 0x50 + 8 * i), vfrRead<f32>(m, 0x54 + 8 * i));
            return v;
        }();
        g.mMotionScale = overrides(ChildUnitGenerator::FlagMotionScale)
                             ? over->mMotionScale
                             : randomRange(vfrRead<f32>(m, 0x68), vfrRead<f32>(m, 0x6c));
        g.mMotionVec = g.mMotionTriple * g.mMotionScale;
    }
    // The motion block's bit 0x4 counts only when there is a parent or a parent effect to follow.
    const bool follows = (vfrRead<u8>(m, 0) & 0x4) && (getParent() || mpParentEffect);
    if (follows || (g.mGenFlags & GenDrawnMask))
        g.mDrawFlags |= DrawCarried;
    else
        g.mDrawFlags &= ~u32(DrawCarried);
    vfrResetEmission(g);
}

// Translates the type block's option bits into draw, primitive and particle flags. Primitive and
// particle flags are only ever added here, so it relies on vfrInitPool having reset the record.
void uEffectVFR::initGeneratorType(Generator& g, u32 pass, u32 hook) {
    const ZeByteSpan& t = g.mTypeParam;
    g.mDrawFlags = (g.mDrawFlags & ~u32(DrawPassMask | DrawHookMask)) | pass | (hook << DrawHookShift);
    const u32 options = vfrRead<u32>(t, 0x04);
    struct Bit {
        u32 mOption;
        u32 mFlag;
    };
    constexpr Bit kPrim[] = {
        {0x4, PrimOption4}, {0x20, PrimOption20}, {0x80, PrimOption80}, {0x1000, PrimOption1000}};
    for (const Bit& b : kPrim)
        g.mPrimFlags |= (options & b.mOption) ? b.mFlag : 0;
    g.mDrawFlags |= (options & 0x40000) ? u32(DrawScaleAfterRotation) : 0;
    g.mDrawFlags |= (options & 0x200) ? u32(DrawWorldSizeScale) : 0;
    g.mParticleFlags |= (options & (1u << 20)) ? u32(ParticleLocalFrame) : 0;
    // Bit 21 brings the local frame with it, even when bit 20 is clear.
    g.mParticleFlags |= (options & (1u << 21)) ? u32(ParticleLocalFrame | ParticleTurnAngles) : 0;
    if (vfrRead<u32>(t, 0x08) != 0)
        g.mPrimFlags |= PrimTypeWord;
    const u8 fadeBits = vfrRead<u8>(t, 2);
    // At most one blend flag is chosen, in order of priority: the fade bit, then option 0x10, then
    // a non-zero byte 3, within which 0x400 wins over 0x800. If none applies, no blend flag is
    // added.
    if (fadeBits & 0x2)
        g.mPrimFlags |= PrimBlendFade;
    else if (options & 0x10)
        g.mPrimFlags |= PrimBlendAdd;
    else if (vfrRead<u8>(t, 3) != 0)
        g.mPrimFlags |= (options & 0x400)   ? PrimBlend400
                        : (options & 0x800) ? PrimBlend800
                                            : PrimBlendDefault;
    const u8 kind = vfrRead<u8>(t, 1);
    g.mPrimKind = kind == 1 ? 10 : kind == 2 ? 7 : kind == 3 ? 5 : 6;
    if (g.mType < kGeneratorTypeNum)
        g.mDrawType = (fadeBits & 1) ? kDrawTypeFaded[g.mType] : kDrawTypePlain[g.mType];
    // Needs bits 0x20 and 0x01 with 0x04 clear: 0x21 passes, while 0x25 fails and has a rotation
    // block in each particle instead.
    if (isOrientedType(g.mType) && (fadeBits & 0x25) == 0x21)
        vfrInitGeneratorDir(g, vfrFadeBlock(t));
    // These types use the base matrix whatever the common block's byte at 0xcf says.
    if (g.mType >= 12 && g.mType <= 14)
        g.mDrawFlags |= DrawBaseMatrix;
    if (g.mType >= 1 && g.mType <= 6 && vfrRotationAxisCode(g.mType, t) != kNoAxis)
        g.mParticleFlags |= ParticleAxis;
}

// A host unit runs one unit generator from the list's own blocks, which starts the children; it takes its
// relation and end type from the common block and keeps a blank override row for each matching entry.
// False without a common block or when the generator cannot be finished.
bool uEffectVFR::setupHost() {
    Generator& g = mpGenerator[0];
    const ZeByteSpan data = mpEffectList->getData();
    const u32 listNum = mpEffectList->getListNum();
    g.mCommon = vfrBlockOf(data, mpEffectList->getGeneratorWord(), kCommonSize);
    g.mMotionParam = vfrBlockOf(data, mpEffectList->getMoveWord(), kMotionSize);
    // The relation, end type and start values below are all read from this block.
    if (g.mCommon.empty())
        return false;
    g.mSpawnMode = u8(mpEffectList->getUnitGeneratorType());
    g.mType = kUnitGeneratorType;
    g.mEmitMode = 0;
    g.mMotionMode = u8(mpEffectList->getUnitMoveType());
    g.mEntryNo = 0;
    g.mTypeOfs = g.mRotOfs = g.mEmitOfs = 0;
    // The motion part sits at the same offset that a child allows for when it reserves room for
    // its host particle.
    g.mMotionOfs = kHostParticleOfs;
    // The unit generator's references come after those of the list entries, at index listNum, when
    // the list has them.
    g.mpEntryRes = mpEffectList->getRefsNum() > listNum ? mpEffectList->getRefs(listNum) : nullptr;
    mRelationType = u8(axisAt(g.mCommon, 0x70, 8));
    mEndType = vfrRead<u8>(g.mCommon, 0x0a);
    initGenerator(0);
    // setup reserved exactly as many rows as entries match, and the rows are filled in the same
    // order.
    ChildUnitGenerator* records = reinterpret_cast<ChildUnitGenerator*>(mpChildUnitGenerator);
    for (u32 i = 0, row = 0; i < listNum; ++i) {
        if (!matchEntry(i))
            continue;
        ChildUnitGenerator* record = new (records + row++) ChildUnitGenerator();
        record->mEntryNo = u16(i);
    }
    return finishGenerator(g);
}

// Gives back GPU lists and side blocks first, because their pointers live in the generators, and
// then the main block that holds those generators. Particle pools and override rows go with the
// main block.
void uEffectVFR::releaseWork() {
    for (u32 i = 0; i < mGeneratorNum; ++i) {
        Generator& g = mpGenerator[i];
        if (g.mpGpuBuffer && cEffectRenderer::spInstance)
            cEffectRenderer::spInstance->releaseGpuList(g.mpGpuBuffer);
        g.mpGpuBuffer = nullptr;
        freeWork(g.mpSideBlock);
        // The motion record and the path table point into the side block, so they are cleared with
        // it and not freed separately.
        g.mpSideBlock = g.mpMotionRecord = g.mpPathTable = nullptr;
        g.mMotionRecordSize = 0;
    }
    freeWork(mpGenerator);
    mpGenerator = nullptr;
    mpChildUnitGenerator = nullptr;
    mChildUnitGeneratorNum = mGeneratorMoveNum = mGeneratorNum = 0;
    mDrawWorkSize = 0;
    mKillNo = 0;
    // The pointer may still name an index inside a generator of the freed block, so it goes back
    // to the unit's own.
    mpRandomIndex = &mRandomIndex;
}

// Pools.

void vfrInitPool(uEffectVFR::Generator& g, u8* memory, u32 size, u32 count) {
    using U = uEffectVFR;
    constexpr u32 kKept = U::DrawDirSlot | U::DrawDirPair | U::DrawHold | 0xC00000;
    const u32 kept = g.mDrawFlags & kKept;
    g = U::Generator();
    g.mDrawFlags = kept;
    g.mParticleSize = u16(size);
    g.mParticleMax = u16(count);
    g.mGenFlags = U::GenRunning | U::GenDrawable;
    g.mTripleA = g.mScale = g.mWorldScale = {1.0f, 1.0f, 1.0f};
    g.mMatrix = g.mLocalMatrix = g.mBaseMatrix = ZeMatrix::identity();
    g.mType = U::kUnitGeneratorType;
    g.mTripleC = g.mMotionVec = g.mMotionTriple = {1.0f, 1.0f, 1.0f};
    g.mMotionScale = 1.0f;
    if (!memory || count == 0)
        return;
    U::Particle* prev = nullptr;
    for (u32 i = 0; i < count; ++i) {
        // The step is the full record size, since the type, rotation, envelope and motion parts
        // follow the base record.
        auto* p = reinterpret_cast<U::Particle*>(memory + size_t(i) * size);
        p->mIndex = u16(i);
        p->mAlive = 0;
        p->mpPrev = prev;
        p->mpNext = nullptr;
        if (prev)
            prev->mpNext = p;
        prev = p;
    }
    g.mpFreeHead = reinterpret_cast<U::Particle*>(memory);
    g.mpFreeTail = prev;
}

// Moves the first free record to the end of the active list, or returns null when the pool is used
// up. The active list is therefore in order of birth.
uEffectVFR::Particle* vfrTakeParticle(uEffectVFR::Generator& g) {
    uEffectVFR::Particle* p = g.mpFreeHead;
    if (!p)
        return nullptr;
    g.mpFreeHead = p->mpNext;
    if (g.mpFreeHead)
        g.mpFreeHead->mpPrev = nullptr;
    else
        g.mpFreeTail = nullptr;
    // The index is the record's fixed place in the pool, so it is saved across the clearing of the
    // whole record.
    const u16 index = p->mIndex;
    std::memset(static_cast<void*>(p), 0, g.mParticleSize);
    p->mIndex = index;
    // Linking has to follow the memset, which would otherwise wipe the new links.
    effectLinkLast(g.mpActiveHead, g.mpActiveTail, p);
    p->mBirthNo = (g.mDrawFlags & uEffectVFR::DrawNumberByStep) ? g.mStepCount : g.mEmitCount;
    p->mAlive = 1;
    return p;
}

// Returns the next active particle, read before the links change, so that a loop can go on while
// it frees. Freed records join the tail, so the one that has been free longest is reused first.
uEffectVFR::Particle* vfrFreeParticle(uEffectVFR::Generator& g, uEffectVFR::Particle* p) {
    uEffectVFR::Particle* next = p->mpNext;
    effectUnlink(g.mpActiveHead, g.mpActiveTail, p);
    p->mpNext = nullptr;
    effectLinkLast(g.mpFreeHead, g.mpFreeTail, p);
    return next;
}

// The generator's side memory.

bool uEffectVFR::finishGenerator(Generator& g) {
    if (g.mpEntryRes && (g.mpEntryRes->mErrorFlags & 0xFFF))
        return false;
    const ZeByteSpan& t = g.mTypeParam;
    u32 points = 0, subMode = 3;
    u64 scratch = 0;
    switch (t.empty() ? kUnitGeneratorType : g.mType) {
    case 1:
    case 3:
        points = vfrRead<u8>(t, 0x161);
        break;
    case 4:
        points = vfrRead<u8>(t, 0x41);
        break;
    case 6: {
        // Twice the span plus 4: from 2 to 10 gives 20. A reversed range, such as a difference of
        // -3, would give -2 and is held at 0.
        const s32 v = std::max(0, 2 * (s32(vfrRead<u16>(t, 0x176)) - s32(vfrRead<u16>(t, 0x174))) + 4);
        scratch = (vfrRead<u32>(t, 0x160) >> 28) != 0 ? align16(20 * u64(v)) : 16 * u64(v);
        break;
    }
    case 8:
        g.mpGpuBuffer = cEffectRenderer::spInstance
                            ? cEffectRenderer::spInstance->createGpuList(g.mParticleMax)
                            : nullptr;
        if (!g.mpGpuBuffer) {
            mModeFlags |= ModeResourceMissing;
            return false;
        }
        break;
    case 12:
    case 13:
        points = vfrRead<u8>(t, 0x161);
        subMode = vfrRead<u8>(t, 0x166);
        break;
    case 14:
        points = vfrRead<u8>(t, 0x41);
        subMode = vfrRead<u8>(t, 0x46);
        break;
    case 15:
        scratch = align16(32u * vfrRead<u8>(t, 0x163) + 40u * vfrRead<u8>(t, 0x160) + 47);
        break;
    case 16:
        scratch = getCustomDrawSize(t);
        break;
    default:
        break;
    }
    // The strip draws fill one point record per point.
    scratch += u64(sizeof(EffectPrimVertex)) * points;
    u64 pathEach = 0, pathArea = 0;
    // Sub mode 3, the starting value, means no path table. With 10 particles, 8 points and sub
    // mode 1, each path takes 128 bytes and the area 10 * (128 + 16) = 1440, the 16 being the
    // path's header.
    if (subMode != 3 && points != 0) {
        pathEach = (subMode == 0 || subMode == 2 ? 32 : 16) * u64(points);
        pathArea = align16(u64(g.mParticleMax) * (pathEach + 16));
    }

    const ZeByteSpan& m = g.mMotionParam;
    u64 record = 0;
    switch (g.mMotionMode) {
    case 3: {
        u32 samples = 0, segments = 0, pathPoints = 0;
        vfrPathTableSize(g, samples, segments, pathPoints);
        record = align16(4 * u64(samples) * segments);
        // Room for the points is added only for a unit with a model parent whose motion block also
        // sets bit 0x4000.
        if ((mUnitState & UnitModelParent) && (vfrRead<u32>(m, 0x78) & 0x4000))
            record += align16(16 * u64(pathPoints));
        break;
    }
    case 4:
        record = align16(48 * u64(vfrRead<u8>(m, 0x78)) + 143);
        break;
    case 5:
        // Mode 5 cannot run with a zero word here, so the generator is refused.
        if (vfrRead<u32>(m, 0x70) == 0)
            return false;
        break;
    default:
        break;
    }
    if (g.mMotionMode != 5)
        g.mCollision = vfrSubBlock(m, vfrRead<u16>(m, 0x06), kCollisionSize);

    // The motion record comes first, then one 16-byte header per particle, then the points.
    // `record` is already a multiple of 16, so the headers start on a 16-byte step from the
    // block's start.
    const u64 side = pathArea + record;
    if (side > 0) {
        u8* block = static_cast<u8*>(allocWork(side));
        if (!block)
            return false;
        std::memset(block, 0, size_t(side));
        mGeneratorBuffSize = u32(std::min<u64>(u64(mGeneratorBuffSize) + side, 0xFFFFFFFF));
        g.mpSideBlock = block;
        g.mpMotionRecord = record > 0 ? block : nullptr;
        g.mMotionRecordSize = u32(record);
        if (pathArea > 0) {
            g.mpPathTable = block + record;
            u8* area = g.mpPathTable + 16 * size_t(g.mParticleMax);
            auto* paths = reinterpret_cast<PathRecord*>(g.mpPathTable);
            for (u32 i = 0; i < g.mParticleMax; ++i) {
                paths[i].mSubMode = u8(subMode);
                paths[i].mPointNum = u8(points);
                // Each particle owns a fixed stretch chosen by its number: with 128 bytes per
                // path, particle 2 starts 256 bytes into the area.
                paths[i].mpPoints = area + size_t(i) * pathEach;
            }
        }
    }
    // Keeps the largest need of a single generator, not the sum over all of them.
    mDrawWorkSize = u32(std::max<u64>(mDrawWorkSize, std::min<u64>(scratch, 0xFFFFFFFF)));
    return true;
}
#endif
