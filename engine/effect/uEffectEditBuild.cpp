// The effect unit's element work: one block with the work records, a particle pool per element and the
// root mover, built from a set data or from the selected entries of a set data list.
#include "EffectDirection.h"
#include "EffectLensFlare.h"
#include "EffectMesh.h"
#include "EffectParticleLinks.h"
#include "EffectPrim.h"
#include "ElementParam.h"
#include "ZeRandom.h"
#include "rEffectAnimation.h"
#include "rEffectSetData.h"
#include "rEffectSetDataList.h"
#include "rEffectStrip.h"
#include "sEffect.h"
#include "sMain.h"
#include "uCoord.h"
#include "uEffectEdit.h"

#include <cstring>
#include <new>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

// The particle's base size by layout row and element type, as data lay it out for a 64-byte common part.
// Row 1 gives type 14 the size of type 2, whose initialiser and update it shares: they keep their stored
// randoms there.
constexpr u16 kBaseSize[2][ElementParam::kTypeNum] = {
    {144, 144, 240, 112, 112, 272, 144, 112, 80, 112, 336, 80, 144, 144, 240, 144},
    {160, 176, 288, 128, 112, 304, 176, 112, 80, 128, 352, 80, 160, 176, 288, 160},
};
constexpr u32 kDataCommonSize = 64;
constexpr u8 kShapePartSize[2][ElementParam::kShapeKindNum] = {
    {32, 64, 64, 48, 48, 96, 96, 64, 96, 96, 96},
    {32, 80, 80, 80, 80, 96, 96, 64, 96, 96, 96},
};
constexpr u8 kTrackNo[uEffectEdit::kTrackNum] = {0, 1, 11, 12, 13, 14, 15, 18};
constexpr u8 kRootTrackNo[uEffectEdit::kTrackNum] = {0, 1, 7, 8, 9, 10, 11, 13};
constexpr u32 kEntryValues = 12;  // the build values' offset in a list entry

// The common part grows with the pointers; the type parts keep their sizes.
static_assert(sizeof(Particle) == 80);
static_assert(sizeof(Element) % 16 == 0);

/// The parts of a particle record, in their order.
struct ParticleLayout {
    u32 mBase = 0;
    u32 mExtra = 0;
    u32 mExtra2 = 0;
    u32 mPartA = 0;
    u32 mShape = 0;

    u32 total() const { return mBase + mExtra + mExtra2 + mPartA + mShape; }
};

ParticleLayout particleLayout(const u8* block) {
    ParticleLayout layout;
    const u32 type = block[ElementParam::kType];
    const u32 kindA = block[ElementParam::kKindA];
    const u32 shapeKind = block[ElementParam::kShapeKind];
    if (type >= ElementParam::kTypeNum || shapeKind >= ElementParam::kShapeKindNum ||
        kindA >= ElementParam::kKindANum)
        return layout;
    layout.mBase =
        u32(sizeof(Particle)) + kBaseSize[block[ElementParam::kLayoutRow] ? 1 : 0][type] - kDataCommonSize;
    const u32 n = block[ElementParam::kTrailPointNum];
    switch (type) {
    case 1:
    case 3:
    case 4:
    case 13:
        switch (block[ElementParam::kTrailMode]) {
        case 0:
            layout.mExtra = u32(ElementParam::align16(48 * n));
            break;
        case 1:
            layout.mExtra = u32(ElementParam::align16(32 * n + 16));
            break;
        case 2:
            layout.mExtra = u32(ElementParam::align16(48 * n + 16));
            break;
        default:
            break;
        }
        break;
    case 6:
        layout.mExtra = u32(ElementParam::align16(32 * n) + 32 * n + 80);
        break;
    case 7:
        layout.mExtra = u32(ElementParam::align16(8 * EffectLensFlare::flareCount(block)));
        break;
    default:
        break;
    }
    // The radial blur's and point light's owner key and light are pointers: their parts grow by 16 bytes
    // on 64 bits.
    if (type == 11 || type == 15)
        layout.mBase += u32(sizeof(uintptr_t) == 8 ? 16 : 0);
    if (type >= 12 && type <= 14)
        layout.mExtra2 = 32;
    layout.mPartA = kindA == 0 ? 0 : 16;
    layout.mShape = kShapePartSize[block[ElementParam::kShapeRow] ? 1 : 0][shapeKind];
    return layout;
}

/// Puts a record at the end of the free list.
void appendFree(Element& element, Particle* particle) {
    particle->mLive = 0;
    effectLinkLast(element.mpFreeTop, element.mpFreeEnd, particle);
}

/// The job number of the calling thread; the main thread's without a main system.
s32 jobIndex() { return sMain::spInstance ? sMain::spInstance->getJobIndex() : 0; }

/// The world matrix of a joint the model has; null for a number without one.
const ZeMatrix* jointMatrix(const uCoord& model, s32 jointNo) {
    const ZeMatrix* joint = model.getWorldMatrix(jointNo);
    return joint != model.getWorldMatrix(-1) ? joint : nullptr;
}

}  // namespace

u32 uEffectEdit::getShapePartSize(u32 shapeKind, bool secondRow) {
    return kShapePartSize[secondRow ? 1 : 0][std::min<u32>(shapeKind, ElementParam::kShapeKindNum - 1)];
}

bool uEffectEdit::getElementSize(const u8* block, u32& capacity, u32& size) {
    const ParticleLayout layout = particleLayout(block);
    capacity = ElementParam::read<u16>(block, ElementParam::kParticleMax);
    size = layout.total();
    return layout.mBase != 0;
}

bool uEffectEdit::isElementSelected(u32 index) const {
    if (mGroupNo < 0 && mMaterialNo < 0)
        return true;
    rEffectSetDataList::SetDataEntry entry;
    if (!mpSetDataList || !mpSetDataList->getEntry(index, entry))
        return false;
    const bool group = entry.mGroupNo < 0 || mGroupNo < 0 || entry.mGroupNo == mGroupNo;
    const bool material = entry.mMaterialNo < 0 || mMaterialNo < 0 || entry.mMaterialNo == mMaterialNo;
    return group && material;
}

// One zeroed work block for the elements: their records, then each element's particle pool (`capacities[i]`
// particles of `sizes[i]` bytes), then the root element when `rootSize` is not 0. False when no work block.
bool uEffectEdit::allocElementWork(u32 count, const u32* capacities, const u32* sizes, u32 rootSize) {
    u64 total = ElementParam::align16(u64(count) * sizeof(Element));
    for (u32 i = 0; i < count; ++i)
        total += ElementParam::align16(u64(capacities[i]) * sizes[i]);
    total += rootSize;
    u8* block = static_cast<u8*>(allocWork(total));
    if (!block) {
        mElementNum = mActiveElementNum = 0;
        mWorkSize = 0;
        return false;
    }
    std::memset(block, 0, size_t(total));
    mElementNum = mActiveElementNum = u16(count);
    mWorkSize = u32(total);
    mpElement = reinterpret_cast<Element*>(block);
    u8* pool = block + ElementParam::align16(u64(count) * sizeof(Element));
    for (u32 i = 0; i < count; ++i) {
        Element* element = new (mpElement + i) Element();
        initElement(*element, capacities[i] ? pool : nullptr, sizes[i], capacities[i]);
        pool += ElementParam::align16(u64(capacities[i]) * sizes[i]);
    }
    mpRootElement = rootSize ? new (pool) Element() : nullptr;
    if (mpRootElement)
        initElement(*mpRootElement, nullptr, 0, 0);
    mDrawWorkSize = 0;
    mpRandomIndex = &mRandomIndex;
    return true;
}

// Clears an element to an empty root-type element when the work block is laid out, keeping the two low
// bits of `mFlag`; with a pool, its `capacity` particles of `size` bytes are built there and all put on
// the free list.
void uEffectEdit::initElement(Element& element, u8* pool, u32 size, u32 capacity) {
    element.mFlag &= 0x3;
    element.mParticleNum = 0;
    element.mEmitState = 0;
    element.mIsPathReady = 0;
    element.mStepCount = element.mCreateCount = element.mBurstCount = 0;
    element.mEmitWait = element.mEmitRepeat = 0;
    element.mPeriodAccum = element.mPauseAccum = 0.0f;
    element.mPrimFlag = 0;
    element.mParticleSize = u16(size);
    element.mState = StateUpdate | StateDraw;
    element.mParticleMax = u16(capacity);
    element.mDirAxis = 6;
    element.mDrawKind = 6;
    element.mWorldMat = ZeMatrix::identity();
    element.mType = kRootType;
    element.mKindA = 5;
    element.mShapeKind = ElementParam::kShapeKindNum;
    element.mParamBits = 0;
    element.mpParam = element.mpParamA = element.mpShape = element.mpParamC = nullptr;
    element.mpKeyTable = element.mpParamE = nullptr;
    element.mKeyTableSize = 0;
    element.mpSetEntry = nullptr;
    element.mExtOffset = element.mExt2Offset = element.mPartAOffset = element.mShapeOffset = 0;
    element.mJointNo = -1;
    element.mWorldPos = element.mOffset = element.mOffset2 = ZeVector3();
    element.mWorldDir = ZeVector3(0.0f, 0.0f, 1.0f);
    element.mpActiveTop = element.mpActiveEnd = nullptr;
    element.mpFreeTop = element.mpFreeEnd = nullptr;
    if (!pool)
        return;
    for (u32 slot = 0; slot < capacity; ++slot) {
        Particle* particle = new (element.particleAt(slot, pool)) Particle();
        particle->mNo = u16(slot);
        appendFree(element, particle);
    }
}

bool uEffectEdit::buildFromSetData() {
    resetFrames();
    u32 capacity = 0, size = 0;
    if (!mpSetData || mpSetData->getParamBuffSize() == 0 ||
        !getElementSize(mpSetData->getBlock().data(), capacity, size)) {
        mEditFlag |= EditSetDataFailed;
        return false;
    }
    if (!allocElementWork(1, &capacity, &size, 0)) {
        mEditFlag |= EditWorkFailed;
        return false;
    }
    setTransMode(0);
    if (!buildSetDataElement(mpElement[0])) {
        mEditFlag |= EditBuildFailed;
        freeElements();
        return false;
    }
    mDrawWorkSize = mpElement[0].mDrawWorkSize;
    mIsBuilt = 1;
    return true;
}

u32* uEffectEdit::takeBuildScratch(u32 count, bool& isTemp) {
    const u64 bytes = u64(count) * 2 * sizeof(u32);
    const s32 job = jobIndex();
    isTemp = job < 0;
    if (isTemp)
        return static_cast<u32*>(zeAlloc(ZeHeapSlot::Temp, size_t(bytes), 16));
    if (!sEffect::spInstance || bytes > 0xFFFFFFFFull)
        return nullptr;
    return reinterpret_cast<u32*>(sEffect::spInstance->getWorkSlice(job, u32(bytes)));
}

// Builds the unit's elements from its set data list: sizes each selected entry, allocates one work block
// for all of them and the root (when `mRootNo` asks for one), then builds each. On failure sets the cause in
// `mEditFlag` (set data, work or build) and returns false.
bool uEffectEdit::buildFromList() {
    resetFrames();
    const u32 total = mpSetDataList ? mpSetDataList->getSetDataNum() : 0;
    u32 count = 0;
    for (u32 i = 0; i < total; ++i)
        count += isElementSelected(i) ? 1 : 0;
    bool isTemp = false;
    u32* capacities = count == 0 || count > 0xFFFF ? nullptr : takeBuildScratch(count, isTemp);
    if (!capacities) {
        mEditFlag |= EditSetDataFailed;
        return false;
    }
    // The scratch holds the selected entries' particle capacities, then all their particle sizes.
    u32* sizes = capacities + count;
    for (u32 i = 0, j = 0; i < total; ++i) {
        if (!isElementSelected(i))
            continue;
        ZeByteSpan block;
        ElementParam::Layout layout;
        if (!mpSetDataList->getBlock(i, block, layout) ||
            !getElementSize(block.data(), capacities[j], sizes[j])) {
            mEditFlag |= EditSetDataFailed;
            break;
        }
        ++j;
    }
    u32 rootSize = 0;
    if (!(mEditFlag & EditSetDataFailed) && mRootNo >= 0) {
        const u8* root = mpSetDataList->getData().data() + mpSetDataList->getRootParam();
        rootSize = u32(sizeof(Element) +
                       ElementParam::align16(sizeof(Particle) + getShapePartSize(root[0], root[50] != 0)));
    }
    const bool allocated =
        !(mEditFlag & EditSetDataFailed) && allocElementWork(count, capacities, sizes, rootSize);
    if (isTemp)
        zeFree(capacities);
    if (mEditFlag & EditSetDataFailed)
        return false;
    if (!allocated) {
        mEditFlag |= EditWorkFailed;
        return false;
    }
    setTransMode(0);
    bool failed = false;
    for (u32 i = 0, j = 0; i < total && !failed; ++i) {
        if (!isElementSelected(i))
            continue;
        Element& element = mpElement[j++];
        failed = !buildListElement(i, element);
        mDrawWorkSize = std::max(mDrawWorkSize, element.mDrawWorkSize);
    }
    if (!failed && mpRootElement)
        failed = !buildRootElement(*mpRootElement);
    if (failed) {
        mEditFlag |= EditBuildFailed;
        freeElements();
        return false;
    }
    mIsBuilt = 1;
    return true;
}

namespace {

/// The block's sections by its layout.
void setSections(Element& element, const u8* block, const ElementParam::Layout& layout) {
    element.mpParam = block;
    element.mType = block[ElementParam::kType];
    element.mKindA = block[ElementParam::kKindA];
    element.mShapeKind = block[ElementParam::kShapeKind];
    element.mParamBits =
        u8((block[ElementParam::kLayoutRow] ? 1 : 0) | (block[ElementParam::kShapeRow] ? 2 : 0));
    element.mpParamA = layout.mSizeA ? block + layout.mA : nullptr;
    element.mpShape = layout.mSizeB ? block + layout.mB : nullptr;
    element.mpParamC = block + layout.mC;
    element.mpKeyTable = layout.mSizeD ? block + layout.mD : nullptr;
    element.mKeyTableSize = layout.mSizeD;
    element.mpParamE = layout.mSizeE ? block + layout.mE : nullptr;
}

/// A random start: the seed when not negative, else 12 bits of the generator.
u32 randomStart(s32 seed, ZeRandom& random) { return seed >= 0 ? u32(seed) : random.next() & 0xFFF; }

}  // namespace

bool uEffectEdit::buildSetDataElement(Element& element) {
    const ZeByteSpan block = mpSetData->getBlock();
    element.mpSetEntry = &mpSetData->getRefs();
    element.mIndex = 0;
    setSections(element, block.data(), mpSetData->getLayout());
    const u32 start =
        randomStart(ElementParam::read<s32>(block.data(), ElementParam::kRandomSeed), *mpRandom);
    element.mRandomStart = u16(start);
    element.mRandomIndex = element.mRandomStart;
    mpRandomIndex = &element.mRandomIndex;
    element.mFlag &= ~0xE0;
    element.mStartWait = 0;
    element.mOffset = element.mOffset2 = ZeVector3();
    element.mJointNo = -1;
    element.mDirAxis = block.data()[ElementParam::kDirAxisDefault];
    return finishElementBuild(element);
}

// Builds element `index` of the set data list from its entry's build values: the random start (the entry's
// seed, else the block's), the start wait with its random spread, the space mode, axis, offsets and joint.
bool uEffectEdit::buildListElement(u32 index, Element& element) {
    rEffectSetDataList::SetDataEntry entry;
    ZeByteSpan block;
    ElementParam::Layout layout;
    if (!mpSetDataList->getEntry(index, entry) || !mpSetDataList->getBlock(index, block, layout))
        return false;
    auto value = [&](u32 offset, auto zero) {
        decltype(zero) v;
        std::memcpy(&v, entry.mBuildValues + (offset - kEntryValues), sizeof(v));
        return v;
    };
    element.mIndex = u16(index);
    element.mpSetEntry = mpSetDataList->getRefs(index);
    setSections(element, block.data(), layout);
    const s32 seed = value(24, s32());
    const u32 start = randomStart(
        seed >= 0 ? seed : ElementParam::read<s32>(block.data(), ElementParam::kRandomSeed), *mpRandom);
    element.mRandomStart = u16(start);
    element.mRandomIndex = element.mRandomStart + 1;
    const u16 spread = value(22, u16());
    element.mStartWait = value(20, u16());
    if (spread && sEffect::spInstance)
        element.mStartWait =
            u16(element.mStartWait +
                sEffect::spInstance->getRandomTable()[element.mRandomIndex & 0xFFF] % (spread + 1u));
    const u32 flags = value(16, u32());
    element.mFlag = u8((element.mFlag & 0x1F) | ((flags & 7) << FlagSpaceShift));
    element.mDirAxis = u8(flags >> 8);
    element.mOffset = ZeVector3(value(32, f32()), value(36, f32()), value(40, f32()));
    element.mOffset2 = ZeVector3(value(48, f32()), value(52, f32()), value(56, f32()));
    element.mJointNo = value(12, s32());
    return finishElementBuild(element);
}

bool uEffectEdit::finishElementBuild(Element& element) {
    const ParticleLayout layout = particleLayout(element.mpParam);
    u32 offset = layout.mBase;
    element.mExtOffset = layout.mExtra ? u16(offset) : 0;
    offset += layout.mExtra;
    element.mExt2Offset = layout.mExtra2 ? u16(offset) : 0;
    offset += layout.mExtra2;
    element.mPartAOffset = layout.mPartA ? u16(offset) : 0;
    offset += layout.mPartA;
    element.mShapeOffset = u16(offset);
    setTransMode(u8(getTransMode() | element.mpParam[ElementParam::kPassMask]));
    std::memcpy(element.mTrackNo, kTrackNo, sizeof(kTrackNo));
    element.mEmitFlag =
        u8((element.mEmitFlag & ~(EmitHasRoot | EmitIsRoot)) | (mpRootElement ? EmitHasRoot : 0));
    setupElement(element);
    return buildElementExtras(element);
}

// Restarts an element's random sequence and takes its spread and path settings. A curve on its first track
// drives the burst counts (`StateKeyBurst`, from a random key start), one on its second the spread
// (`StateKeySecond`).
void uEffectEdit::setupMoves(Element& element, u16 moveWord, const u8* moveBytes, const u8* moveParam,
                             const u8* pathBytes) {
    element.mRandomIndex = element.mRandomStart;
    mpRandomIndex = &element.mRandomIndex;
    element.mMoveWord = moveWord;
    std::memcpy(element.mMoveByte, moveBytes, 4);
    element.mpMoveParam = moveParam;
    std::memcpy(element.mPathByte, pathBytes, 4);
    element.mFlag = u8((element.mFlag & ~(FlagParity | 0x2 | FlagSerialByBurst)) |
                       ((moveBytes[3] & 1) ? FlagSerialByBurst : 0));
    element.mWorldMat = ZeMatrix::identity();
    element.mStepCount = 0;
    element.mState &= ~(StateKeyBurst | StateKeySecond);
    if (element.mpKeyTable) {
        if (effectGetCurve(element, element.mTrackNo[0], kMinKeySize)) {
            element.mState |= StateKeyBurst;
            element.mKeyStart = s16(randInt() & 0xFFFF);
        }
        if (effectGetCurve(element, element.mTrackNo[1], kMinKeySize))
            element.mState |= StateKeySecond;
    }
    updateElementMatrix(element);
}

// Sets an element's moves, then for a drawn type its primitive flags and draw kind by the vertex mode (an
// event unit draws vertex mode 2 in kind 6 when the renderer's mode word is 1). Still points and paths
// follow the model when the unit is linked to one; ends by resetting the element.
void uEffectEdit::setupElement(Element& element) {
    const u8* block = element.mpParam;
    const u8 moveBytes[4] = {block[40], block[41], block[42], block[43]};
    const u8 pathBytes[4] = {block[112], block[113], block[114], block[178]};
    setupMoves(element, ElementParam::read<u16>(block, ElementParam::kSpreadCount), moveBytes,
               block + ElementParam::kSpreadExtents, pathBytes);
    if (element.mType < kRootType) {
        element.mPrimFlag = getPrimFlags(block);
        switch (block[ElementParam::kVertexMode]) {
        case 1:
            element.mDrawKind = 10;
            break;
        case 2: {
            const bool event = (mEditFlag & EditEvent) != 0;
            const u32 mode = cEffectRenderer::spInstance ? cEffectRenderer::spInstance->getModeWord() : 0;
            element.mDrawKind = event && mode == 1 ? 6 : 7;
            break;
        }
        case 3:
            element.mDrawKind = 5;
            break;
        default:
            element.mDrawKind = 6;
            break;
        }
    }
    const u8 kind = element.mShapeKind;
    const bool follow = (kind == 0 || (kind >= 5 && kind <= 10)) && mpModel && mIsModelLink;
    element.mFlag = follow ? element.mFlag | FlagFollowModel : element.mFlag & ~FlagFollowModel;
    resetElement(element);
}

const u8* uEffectEdit::getRootBlock() const {
    return mpSetDataList ? mpSetDataList->getData().data() + mpSetDataList->getRootParam() : nullptr;
}

bool uEffectEdit::buildRootElement(Element& element) {
    const u32 start = randomStart(ElementParam::read<s32>(getRootBlock(), 144), *mpRandom) + mRandomIndex;
    return setupRootRecord(element, 0, start, kRootTrackNo);
}

// Binds a root element to root shape `section` of the set data list (its refs follow the sets'), with its
// random start and track numbers; the root shares the list's key table and takes its base point from
// `mRootVec`. False when its extras cannot be built.
bool uEffectEdit::setupRootRecord(Element& element, u32 section, u32 start, const u8 (&trackNo)[kTrackNum]) {
    const ZeByteSpan data = mpSetDataList->getData();
    const u8* root = getRootBlock();
    element.mpSetEntry = mpSetDataList->getRefs(mpSetDataList->getSetDataNum() + section);
    element.mType = kRootType;
    element.mKindA = 5;
    element.mIndex = 0;
    element.mShapeKind = root[section];
    element.mParamBits = root[50 + section] ? 2 : 0;
    element.mpParam = element.mpParamA = nullptr;
    const u32 shape = mpSetDataList->getRootShape(section);
    element.mpShape = shape ? data.data() + shape : nullptr;
    element.mpParamC = reinterpret_cast<const u8*>(&mRootVec);
    const u32 tailSize = ElementParam::read<u32>(root, rEffectSetDataList::kRootTailSize);
    element.mpKeyTable = tailSize ? data.data() + mpSetDataList->getTail() : nullptr;
    element.mKeyTableSize = tailSize;
    element.mRandomStart = u16(start);
    element.mEmitFlag |= EmitIsRoot;
    element.mShapeOffset = u16(sizeof(Particle));
    std::memcpy(element.mTrackNo, trackNo, sizeof(trackNo));
    const u8 moveBytes[4] = {root[2], root[3], root[52], root[53]};
    const u8 pathBytes[4] = {root[60], root[61], root[62], root[48]};
    setupMoves(element, ElementParam::read<u16>(root, 4), moveBytes, root + 8, pathBytes);
    element.mWorldDir = mDir;
    element.mPrimFlag = 0;
    resetElement(element);
    return buildElementExtras(element);
}

void uEffectEdit::resetElement(Element& element) {
    const u8* block = element.mpParam;
    const u8* root = block ? nullptr : getRootBlock();
    if (block || root) {
        const u16 periodSpread = ElementParam::read<u16>(block ? block : root, block ? 138 : 42);
        const f32 periodRate = ElementParam::read<f32>(block ? block : root, block ? 144 : 128);
        const u16 pauseSpread = ElementParam::read<u16>(block ? block : root, block ? 142 : 46);
        const f32 pauseRate = ElementParam::read<f32>(block ? block : root, block ? 148 : 132);
        element.mPeriodAccum = periodRate < 0.0f ? f32(periodSpread) : 0.0f;
        element.mPauseAccum = pauseRate < 0.0f ? f32(pauseSpread) : 0.0f;
    }
    const bool loop = (element.mKindA == 1 || element.mKindA == 2) && element.mpParamA &&
                      (ElementParam::read<u32>(element.mpParamA, 12) & 1);
    element.mFlag = loop ? element.mFlag | FlagLoop : element.mFlag & ~FlagLoop;
    element.mRandomIndex = element.mRandomStart;
    element.mIsPathReady = 0;
    element.mWorldMat = ZeMatrix::identity();
    element.mWorldDir = ZeVector3(0.0f, 0.0f, 1.0f);
}

// Sizes and allocates what an element needs beyond its particles, once at build: the draw scratch of
// trails and meshes, the GPU particle list, the shape's collision record and the path work block (zeroed).
// False when the entry has errors, its strip or animation is missing, or an allocation fails.
bool uEffectEdit::buildElementExtras(Element& element) {
    if (element.mpSetEntry && element.mpSetEntry->mErrorFlags)
        return false;
    if (const u8* block = element.mpParam) {
        switch (element.mType) {
        case 1:
        case 3:
        case 4:
        case 6:
        case 13:
            element.mDrawWorkSize = u32(sizeof(EffectPrimVertex)) * block[ElementParam::kTrailPointNum];
            break;
        case 10:
            element.mDrawWorkSize = effectMeshScratchSize(block);
            break;
        case 9: {
            const rEffectAnimation* table =
                element.mpSetEntry ? zeCast<rEffectAnimation>(element.mpSetEntry->mpAnim) : nullptr;
            if (!table || table->getPatListNum() == 0)
                return false;
            cEffectRenderer* renderer = cEffectRenderer::spInstance;
            element.mpGpuEmitter = renderer ? renderer->createGpuList(element.mParticleMax) : nullptr;
            if (!element.mpGpuEmitter) {
                mEditFlag |= EditGpuFailed;
                return false;
            }
            break;
        }
        default:
            break;
        }
    }
    // Colliding shapes point at their collision record. Strip paths keep a length table (and the part's
    // points when it follows a model); rope paths keep 48 bytes per point and an 80-byte head.
    const u8* shape = element.mpShape;
    element.mpShapeData = nullptr;
    u64 need = 0;
    if (shape) {
        switch (element.mShapeKind) {
        case 2:
        case 4:
        case 9:
            element.mpShapeData = shape + 48;
            break;
        case 8:
            element.mpShapeData = shape + 144;
            break;
        case 10:
            element.mpShapeData = shape + 128;
            break;
        default:
            break;
        }
        if (element.mShapeKind == 5 || element.mShapeKind == 8) {
            const rEffectStrip* strip = element.mpSetEntry ? element.mpSetEntry->mpShapeStrip : nullptr;
            if (!strip)
                return false;
            need = ElementParam::align16(4ull * getPathLengthNum(element));
            u32 points = 0, triangles = 0;
            if (mpModel && (shape[114] & 0x40) && strip->getPartSize(shape[112], points, triangles))
                need += ElementParam::align16(16ull * points);
        } else if (element.mShapeKind == 7 || element.mShapeKind == 10) {
            need = ElementParam::align16(48ull * shape[29] + 80);
        }
    }
    if (need) {
        u8* work = static_cast<u8*>(allocWork(need));
        if (!work)
            return false;
        std::memset(work, 0, size_t(need));
        mWorkSize += u32(need);
        element.mpPathWork = element.mpPathCur = work;
    }
    return true;
}

void uEffectEdit::freeElements() {
    auto release = [&](Element& element) {
        if (element.mpGpuEmitter && cEffectRenderer::spInstance)
            cEffectRenderer::spInstance->releaseGpuList(element.mpGpuEmitter);
        element.mpGpuEmitter = nullptr;
        freeWork(element.mpPathWork);
        element.mpPathWork = element.mpPathCur = nullptr;
    };
    for (u32 i = 0; i < mElementNum; ++i)
        release(mpElement[i]);
    if (mpRootElement)
        release(*mpRootElement);
    if (mpElement)
        freeWork(mpElement);
    mpElement = mpRootElement = nullptr;
    mElementNum = 0;
    mWorkSize = 0;
    mDrawWorkSize = 0;
    mpRandomIndex = &mRandomIndex;
}

// The primitive flags of an element, from its block's draw flags, once at build. The unit's `ModeNoReduction`
// and `ModeNoFog` force the same bits as the block's own; an occluding type gets 0x20 unless draw bit 0x400
// takes the slot first.
u32 uEffectEdit::getPrimFlags(const u8* block) const {
    const u32 draw = ElementParam::read<u32>(block, ElementParam::kDrawFlag);
    u32 flags = 0;
    if (draw & 0x10)
        flags |= 0x100;
    if (draw & 0x80)
        flags |= 0x8;
    if ((draw & 0x200) || (mModeFlag & ModeNoReduction))
        flags |= 0x2;
    if ((draw & 0x2000) || (mModeFlag & ModeNoFog))
        flags |= 0x1000;
    if (ElementParam::read<u16>(block, ElementParam::kLightMask) && !(draw & 0x1))
        flags |= 0x80;
    u32 occlusion = 0;
    switch (block[ElementParam::kType]) {
    case 7:
        occlusion = block[280];
        break;
    case 12:
        occlusion = block[328];
        break;
    case 13:
        occlusion = block[344];
        break;
    case 14:
        occlusion = block[376];
        break;
    default:
        break;
    }
    if (draw & 0x400)
        flags |= 0x1;
    else if (occlusion)
        flags |= 0x20;
    else if (block[ElementParam::kPrimitiveByte])
        flags |= (draw & 0x1000) ? 0x800 : (draw & 0x800) ? 0x400 : 0x200;
    return flags;
}

Particle* uEffectEdit::takeParticle(Element& element) {
    Particle* particle = element.mpFreeTop;
    if (!particle)
        return nullptr;
    element.mpFreeTop = particle->mpNext;
    if (!element.mpFreeTop)
        element.mpFreeEnd = nullptr;
    const u16 no = particle->mNo;
    std::memset(static_cast<void*>(particle), 0, element.mParticleSize);
    particle->mNo = no;
    effectLinkLast(element.mpActiveTop, element.mpActiveEnd, particle);
    particle->mSerial = (element.mFlag & FlagSerialByBurst) ? element.mBurstCount : element.mCreateCount;
    particle->mLive = 1;
    return particle;
}

Particle* uEffectEdit::freeParticle(Element& element, Particle* particle) {
    Particle* next = particle->mpNext;
    effectUnlink(element.mpActiveTop, element.mpActiveEnd, particle);
    particle->mpNext = nullptr;
    appendFree(element, particle);
    return next;
}

void uEffectEdit::stepParticles(Element& element, void (uEffectEdit::*update)(Particle&, Element&)) {
    stepParticlesWith(element, [&](Particle& particle) { (this->*update)(particle, element); });
}

void uEffectEdit::freeAllParticles(Element& element) {
    for (Particle* p = element.mpActiveTop; p;)
        p = freeParticle(element, p);
}

// The element's world frame, at set-up and as the unit moves: under a parent, the element's joint matrix
// (else the parent's) with the offset and direction axis carried by it (axis 6 is the unit's own direction);
// free, at the unit's position, turned to align with the direction when the unit tracks one.
void uEffectEdit::updateElementMatrix(Element& element) {
    if (mpParentMatrix) {
        const ZeMatrix* matrix = mpParentMatrix;
        if (mpModel && element.mJointNo >= 0) {
            if (const ZeMatrix* joint = jointMatrix(*mpModel, element.mJointNo))
                matrix = joint;
        }
        element.mWorldMat = *matrix;
        const ZeVector3 axis = element.mDirAxis == 6 ? mDirectionVec : effectAxisVector(element.mDirAxis);
        element.mWorldDir = normalize(transformVector(axis, *matrix));
        element.mWorldPos = transformPoint(element.mOffset + mOffsetVec, *matrix);
        return;
    }
    element.mWorldDir = element.mDirAxis == 6 ? mDir : effectAxisVector(element.mDirAxis);
    element.mWorldPos = element.mOffset + mPos;
    const u8 alignAxis = element.mMoveByte[1];
    if (element.getSpaceMode() != 1 && (mDirectionFlag & DirTracked) && alignAxis != 6)
        element.mWorldMat = effectAlignMatrix(alignAxis, element.mWorldDir);
    else
        element.mWorldMat = ZeMatrix::identity();
    element.mWorldMat.setRow(3, mPos, 1.0f);
}

u32 uEffectEdit::getType8Points(const uEffectEdit& unit, ZeVector3* positions, f32* values, u32 count,
                                u32 stride) {
    const f32 t = unit.mTimeInterpolationRate;
    u32 written = 0;
    u32 skip = 0;
    for (u32 i = 0; i < unit.mElementNum && written < count; ++i) {
        const Element& element = unit.mpElement[i];
        if (element.mType != 8)
            continue;
        for (const Particle* p = element.mpActiveTop; p && written < count; p = p->mpNext) {
            // The skip count runs on from one element to the next.
            if (skip) {
                --skip;
                continue;
            }
            skip = stride;
            const ZeVector3& cur = p->mPos[p->mCur & 1];
            const ZeVector3& prev = p->mPos[(p->mCur & 1) ^ 1];
            positions[written] = prev + (cur - prev) * t;
            const f32* slots = &partOf<f32>(*p);
            const f32 valueCur = slots[p->mCur & 1];
            const f32 valuePrev = slots[(p->mCur & 1) ^ 1];
            values[written] = valuePrev + (valueCur - valuePrev) * t;
            ++written;
        }
    }
    for (u32 i = written; i < count; ++i) {
        positions[i] = unit.mPos;
        values[i] = 0.0f;
    }
    return written;
}

const u8* effectGetCurve(const uEffectEdit::Element& element, u32 n, u32 keySize) {
    const u8* table = element.mpKeyTable;
    const u64 size = element.mKeyTableSize;
    if (!table || u64(n) * 4 + 4 > size)
        return nullptr;
    const u32 offset = ElementParam::read<u32>(table, n * 4);
    if (offset == 0 || u64(offset) + 8 > size)
        return nullptr;
    const u16 keys = ElementParam::read<u16>(table, offset);
    if (keys == 0 || u64(offset) + 8 + u64(keys) * keySize > size)
        return nullptr;
    return table + offset;
}
