/*
 * Records rendering commands into memory lent by the caller and sorts them by key. Each command is
 * a record plus a small item that holds the current block's key and the record's offset, so state
 * that affects order has to be set before the command is added. Camera, stream and shader
 * parameters live in a stack of blocks, one per nested sub-scene; setters change the block and
 * raise stale bits in mSelect, and the next draw copies what is stale into the command memory,
 * where later draws share it. setCommandMemory() must come before any recording, and sortItems()
 * after the last item.
 */
#include "cTrans.h"

#include "ZeCriticalSection.h"
#include "ZeFrustum.h"
#include "ZeProperty.h"
#include "cTransBuffer.h"
#include "cTransElement.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <algorithm>
#include <cstring>
#include <new>

ZE_CLASS_DEFINE(cTrans, ZeObject, System)

s32 cTrans::sSubSceneCounter = cTrans::kSubSceneMain;

namespace {

ZeCriticalSection sSubSceneLock;

// Matrices here multiply row vectors, with the translation in row 3; parameters are stored
// transposed, so each stored row holds one column of the original.
ZeMatrix transposed(const ZeMatrix& m) {
    ZeMatrix t;
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            t.m[i][j] = m.m[j][i];
    }
    return t;
}

}  // namespace

cTrans::cTrans() {
    for (Block& block : mBlock) {
        block.mView = block.mProj = block.mProjI = block.mViewProj = block.mViewI = block.mViewProjI =
            ZeMatrix::identity();
    }
}

void cTrans::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mTagNum", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this, &mTagNum));
    list.add(P("Used", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&cTrans::getUsed>, nullptr));
    list.add(P("Size", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&cTrans::getSize>, nullptr));
    // setCommandMemory() does not zero this counter, so it adds up over frames.
    list.add(P("Dropped", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this, &mDroppedNum));
}

// Hands the context the frame's command memory and its share of the dynamic vertex and index buffers, and
// resets the recording state. Items grow up from the start and data down from the end of `memory`.
void cTrans::setCommandMemory(void* memory, u32 size, const void* frameBase, VertexBuffer* vertexBuffer,
                              void* vertexBase, u32 vertexStart, u32 vertexSize, IndexBuffer* indexBuffer,
                              void* indexBase, u32 indexStart, u32 indexNum) {
    // Everything is stale at first, so that no draw refers to a shader or stream record in the
    // memory used before.
    mSelect = SelectAllStale;
    mpBufferStart = static_cast<u8*>(memory);
    mpItem = reinterpret_cast<Item*>(memory);
    mpBufferEnd = mpDataTop = mpBufferStart + size;
    mpFrameBase = static_cast<const u8*>(frameBase);
    mTagNum = 0;
    mViewportIndex = 0;
    mpBlock = &mBlock[0];
    mpParam = mBlock[0].mParam;
    mpShaderRecord = nullptr;
    mpBlockStream = nullptr;
    mpDynamicStream = nullptr;
    mTechnique = 0;
    mDepth = 0;
    mIsFull = 0;
    mpVertexBuffer = vertexBuffer;
    mpIndexBuffer = indexBuffer;
    if (vertexBuffer)
        vertexBuffer->setUseMark();
    if (indexBuffer)
        indexBuffer->setUseMark();
    mpVertexBase = static_cast<u8*>(vertexBase);
    // Without a base the position stays null, which allocVertices() takes as no room; the index
    // range below works the same way.
    mpVertexPos = mpVertexBase ? mpVertexBase + vertexStart : nullptr;
    mpVertexEnd = mpVertexBase ? mpVertexPos + vertexSize : nullptr;
    mpIndexBase = static_cast<u8*>(indexBase);
    // Indices are 16 bits wide, so start index 300 lies 600 bytes in.
    mpIndexPos = mpIndexBase ? mpIndexBase + 2 * indexStart : nullptr;
    mpIndexEnd = mpIndexBase ? mpIndexPos + 2 * indexNum : nullptr;
}

// Forgets the command memory and the dynamic buffer ranges. Vertex and index requests count as
// dropped from here until setCommandMemory() is called again.
void cTrans::clearCommands() {
    mpBufferStart = mpBufferEnd = mpDataTop = nullptr;
    mpItem = nullptr;
    mTagNum = 0;
    mpShaderRecord = nullptr;
    mpBlockStream = nullptr;
    mpDynamicStream = nullptr;
    mpBlock = &mBlock[0];
    mpParam = mBlock[0].mParam;
    mDepth = 0;
    mSelect = SelectAllStale;
    mpVertexBase = mpVertexPos = mpVertexEnd = nullptr;
    mpIndexBase = mpIndexPos = mpIndexEnd = nullptr;
}

// Queues a record under the key the block has at this moment; later key changes do not move it.
// There is no room check here, so the record must have been allocated successfully first.
void cTrans::addItem(const void* record) {
    mpItem[mTagNum].mKey = mpBlock->mKey;
    // Measured from the frame's base, not from this context's own memory, so whoever resolves the
    // offset needs the same base.
    mpItem[mTagNum].mOffset = u32(static_cast<const u8*>(record) - mpFrameBase);
    ++mTagNum;
}

// Resets the block at `depth` and makes it current. Only the key comes from the enclosing block;
// parameters, streams and camera start afresh, so callers follow up with copyDefaults().
void cTrans::startBlock(u32 depth, u32 kind) {
    Block& block = mBlock[depth];
    const u32 key = depth == 0 ? 0 : mBlock[depth - 1].mKey;
    block = Block();
    block.mView = block.mProj = block.mProjI = block.mViewProj = block.mViewI = block.mViewProjI =
        ZeMatrix::identity();
    block.mKey = key;
    block.mFlags = (kind & Block::kPassKindMask) | Block::kSampleModeNone;
    mDepth = depth;
    mpBlock = &block;
    mpParam = block.mParam;
    // The stream record was a copy of another block's stream.
    mpBlockStream = nullptr;
    // Adds the stale bits only; the chosen pass and variant stay selected across the change of
    // block.
    mSelect |= SelectAllStale;
}

void cTrans::copyDefaults() {
    sShader* shader = sShader::spInstance;
    if (!shader)
        return;
    const u32 num = shader->getParameterNum();
    for (u32 i = 0; i < num && i < kParameterMax; ++i)
        mpParam[i] = shader->getParameterDesc(i).mValue;
    // Runs after the loop, so whatever it sets on this context replaces the plain defaults.
    shader->bindDefaults(*this);
}

void cTrans::resetScene(u32 phase, u32 viewport) {
    startBlock(0, 1);
    // Bits 29-31 hold the phase and bits 24-28 the sub-scene number; phase 2 puts 0x40000000 on
    // top of the number. Being the highest bits, they outweigh everything else in the sort.
    mpBlock->mKey = (phase & 0x7) << 29 | kSubSceneMain << 24;
    mViewportIndex = viewport;
    sSubSceneCounter = kSubSceneMain;
    copyDefaults();
}

// Reserves `count` consecutive numbers and returns the lowest: with the counter at 20, a count of
// 3 returns 17 and reserves 17 to 19. Numbers run downwards from the main scene's, so reserved
// sub-scenes sort ahead of it within a phase. The lock keeps two callers from getting the same
// numbers.
u32 cTrans::allocSubScene(u32 count) {
    ZeScopedLock lock(sSubSceneLock);
    sSubSceneCounter -= s32(count);
    return u32(sSubSceneCounter);
}

bool cTrans::beginSubScene(u32 number, u32 kind, const char* name, u32 colour) {
    // On false no block was opened, so the caller must not call endSubScene(), which would close
    // the enclosing sub-scene instead.
    if (mDepth + 1 >= kBlockNum) {
        ++mDroppedNum;
        return false;
    }
    startBlock(mDepth + 1, kind);
    // Keeps the inherited phase, replaces the sub-scene number and clears the lower bits; number 5
    // in phase 0 gives 0x05000000.
    mpBlock->mKey = (mpBlock->mKey & 0xE0000000u) | (number & 0x1F) << 24;
    // The marker takes the key while its low bits are zero. As the sort keeps the order of equal
    // keys, it stays ahead of what is added later under this phase and number.
    if (SubSceneRecord* marker = allocRecord<SubSceneRecord>()) {
        marker->mNumber = number;
        marker->mpName = name ? name : "";
        marker->mColour = colour;
        addItem(marker);
    }
    copyDefaults();
    return true;
}

// Closes the innermost sub-scene with an end marker (pass 11, order 12), then goes back to the enclosing
// block and sets its camera and viewport again; every selection is stale after.
void cTrans::endSubScene() {
    if (mDepth == 0)
        return;
    // The end marker needs its key set while the inner block is still current, so this comes
    // before the depth goes down.
    setKeyPass(11);
    setKeyOrder(12);
    if (SubSceneRecord* marker = allocRecord<SubSceneRecord>()) {
        marker->mEnd = 1;
        marker->mColour = 0xFFFFFFFF;
        addItem(marker);
    }
    --mDepth;
    mpBlock = &mBlock[mDepth];
    mpParam = mpBlock->mParam;
    mpBlockStream = nullptr;
    const Block& block = *mpBlock;
    // These write into the enclosing block's own parameters; where a constant still holds the same
    // rows, setVectors() finds them equal and makes no copy.
    setMatrix(gCvView, block.mView);
    setMatrix(gCvViewI, block.mViewI);
    setMatrix(gCvProj, block.mProj);
    setMatrix(gCvViewProj, block.mViewProj);
    setVector(gCvEyePos,
              {block.mViewI.m[3][0], block.mViewI.m[3][1], block.mViewI.m[3][2], block.mViewI.m[3][3]});
    setViewport(block.mViewportRect);
    mSelect |= SelectAllStale;
}

// Stores the camera in the current block with its inverses, frustum planes and the depth scale, and sets
// the camera constants; the world matrix goes back to identity.
void cTrans::storeCamera(const ZeMatrix& view, const ZeMatrix& proj, const Rect& rect) {
    Block& block = *mpBlock;
    block.mView = view;
    block.mProj = proj;
    block.mProjI = inverse(proj);
    block.mViewProj = view * proj;
    block.mViewI = rigidInverse(view);
    block.mViewProjI = inverse(block.mViewProj);
    // The planes are derived from the inverse of the combined matrix, so that has to be computed
    // first.
    frustumPlanes(block.mViewProjI, block.mPlane, kZeFrustumPlaneMax);
    const f32 persRate = sRender::spInstance ? sRender::spInstance->getPersRate() : 0.5f;
    // A rate of 0.5 and a projection term of 2 give a scale of 1. A zero term gives 0 instead of a
    // division by zero.
    block.mDepthScale = proj.m[1][1] != 0.0f ? 1.0f / (persRate * proj.m[1][1]) : 0.0f;
    block.mViewportRect = rect;
    setMatrix(gCvProj, block.mProj);
    setMatrix(gCvViewProj, block.mViewProj);
    setMatrix(gCvWorld, ZeMatrix::identity());
    setMatrix(gCvProjI, block.mProjI);
    setMatrix(gCvView, block.mView);
    setMatrix(gCvViewI, block.mViewI);
    setMatrix(gCvViewProjI, block.mViewProjI);
    setVector(gCvEyePos,
              {block.mViewI.m[3][0], block.mViewI.m[3][1], block.mViewI.m[3][2], block.mViewI.m[3][3]});
}

// Looks up the current technique and the combination word for the selected pass and variant.
// Returns null, with `word` left as it was, when there is no shader system or no such technique.
cTrans::Technique* cTrans::selectCombination(u32& word) {
    sShader* shader = sShader::spInstance;
    Technique* technique = shader ? shader->getTechniqueHandle(mTechnique) : nullptr;
    if (!technique)
        return nullptr;
    technique->setUseMark();
    const u32 pass = mSelect & SelectPassMask;
    const u32 variant = (mSelect >> SelectVariantShift) & 0x1FFFFF;
    // The table holds one row of pipelines per pass: pass 2, 12 pipelines and variant 5 give entry
    // 29. The 64-bit product cannot wrap before the range test.
    const u64 entry = u64(pass) * technique->getPipelineNum() + variant;
    // An entry past the table names no shader of any stage.
    word = entry < technique->getCombinationNum() ? technique->getCombination(u32(entry)) : ~0u;
    return technique;
}

// Takes the record and its value array in one allocation, with the array directly behind the
// record. The values are not initialised; the caller has to fill all `valueNum` of them.
cTrans::ShaderRecord* cTrans::allocShaderRecord(Technique* technique, u32 valueNum) {
    auto* record = static_cast<ShaderRecord*>(
        allocData(u32(sizeof(ShaderRecord) + valueNum * sizeof(uintptr_t)), alignof(ShaderRecord)));
    if (!record)
        return nullptr;
    *record = ShaderRecord();
    record->mpTechnique = technique;
    record->mValueNum = valueNum;
    record->mpValue = reinterpret_cast<uintptr_t*>(record + 1);
    return record;
}

// Puts a new viewport in the command memory and makes it the block's current one. Draws store only
// the pointer, so a change needs a new viewport: editing this one would also alter draws already
// recorded with it. When memory is full the block keeps its former viewport.
cTrans::Viewport* cTrans::pushViewport(const Rect& rect) {
    Viewport* viewport = static_cast<Viewport*>(allocData(sizeof(Viewport), 16));
    if (!viewport)
        return nullptr;
    *viewport = Viewport();
    viewport->mRect[0] = rect;
    viewport->mMaxDepth[0] = 1.0f;
    viewport->mCount = 1;
    mpBlock->mpViewport = viewport;
    return viewport;
}

// Queues a target change and returns the record, already in the list, with only sizes, formats and
// the half-size flag filled in. The colour texture decides the size when both are given.
cTrans::TargetRecord* cTrans::addTarget(TextureBase* colour, TextureBase* depth, u32 flags, u32 mip,
                                        s32 colourFormat, s32 depthFormat) {
    TextureBase* sized = colour ? colour : depth;
    if (!sized)
        return nullptr;
    sized->setUseMark();
    const u32 width = sized->getWidth() >> mip, height = sized->getHeight() >> mip;
    // Mip 1 of a 1280x720 target gives 640, 360 and their reciprocals. The test keeps a mip
    // shifted down to zero from dividing by zero.
    if (width != 0 && height != 0)
        setVector(gCvScreen, {f32(width), f32(height), 1.0f / f32(width), 1.0f / f32(height)});
    TargetRecord* record = allocRecord<TargetRecord>();
    if (!record)
        return nullptr;
    // An explicit format of 0 or more wins over the texture's own; -1 in the record means there is
    // no such target.
    record->mColourFormat = colour ? (colourFormat >= 0 ? colourFormat : s32(colour->getFormat())) : -1;
    record->mWidth = width;
    record->mHeight = height;
    record->mDepthFormat = depth ? (depthFormat >= 0 ? depthFormat : kDefaultDepthFormat) : -1;
    record->mHalfSize = (flags & TargetHalfSize) ? 1 : 0;
    addItem(record);
    return record;
}

// The highest sample flag wins when several are set. `single` is returned when none is, so the
// caller decides how a target without multisampling is counted.
u32 cTrans::sampleCount(u32 flags, u32 single) {
    return (flags & TargetSamples8)   ? 8
           : (flags & TargetSamples4) ? 4
           : (flags & TargetSamples2) ? 2
                                      : single;
}

// Several choices share a sample count; choice 4, like 0 and anything above 8, gives no flag.
u32 cTrans::sampleFlagsOf(u32 choice) {
    switch (choice) {
    case 1:
        return TargetSamples2;
    case 2:
    case 5:
    case 7:
        return TargetSamples4;
    case 3:
    case 6:
    case 8:
        return TargetSamples8;
    default:
        return 0;
    }
}

cTrans::ResolveRecord* cTrans::addResolve(TextureBase* target, const Rect* source, const s32* point) {
    if (!target)
        return nullptr;
    target->setUseMark();
    ResolveRecord* record = allocRecord<ResolveRecord>();
    if (!record)
        return nullptr;
    record->mpTarget = target;
    record->mSource = source ? *source : Rect{0, 0, s32(target->getWidth()), s32(target->getHeight())};
    // Rounds down to a multiple of 8: 13 becomes 8 and -3 becomes -8.
    record->mX = point ? point[0] & ~7 : 0;
    record->mY = point ? point[1] & ~7 : 0;
    record->mDrawState = mpBlock->mDrawState;
    addItem(record);
    return record;
}

uintptr_t* cTrans::setTexture(u32 slot, TextureBase* texture) {
    uintptr_t value = 0;
    if (texture) {
        value = reinterpret_cast<uintptr_t>(texture->getView());
        // Marked before setSlot(), which returns early for an unchanged value, so a texture that
        // stays bound is still marked as used.
        texture->setUseMark();
    }
    setSlot(slot, value);
    return &mpParam[slot];
}

void cTrans::setClipPlaneEnable(bool enable) {
    Stream& stream = mpBlock->mStream;
    if ((stream.mClip & 1) == (enable ? 1u : 0u))
        return;
    stream.mClip = enable ? 1 : 0;
    // Both kinds of stream record carry the clip state, so both have to be made again.
    mSelect |= SelectBlockStreamStale | SelectDynamicStreamStale;
    // With clipping off the plane is (0, 0, 0, 1), which gives 1 for every point with w = 1 and so
    // cuts nothing away.
    if (sShader::kHasClipPlane)
        setVector(gCvClipPlane, enable ? stream.mClipPlane : ZeVector4(0.0f, 0.0f, 0.0f, 1.0f));
}

void cTrans::setClipPlane(const ZeVector4& plane) {
    Stream& stream = mpBlock->mStream;
    // Compares addresses, not values: only the block's own plane is skipped, while an equal plane
    // from elsewhere still makes the streams stale.
    if (&plane == &stream.mClipPlane)
        return;
    stream.mClipPlane = plane;
    mSelect |= SelectBlockStreamStale | SelectDynamicStreamStale;
    if (sShader::kHasClipPlane)
        setVector(gCvClipPlane, plane);
}

void cTrans::worldToScreen(const ZeVector3& point, s32& x, s32& y) const {
    const ZeVector4 p = worldToScreenF(point);
    // The conversion cuts towards zero: 99.7 becomes 99 and -0.5 becomes 0.
    x = s32(p.x);
    y = s32(p.y);
}

// Projects a world point with the current block's camera. The result is relative to the viewport's
// corner, since x0 and y0 are not added, and y grows downwards: in a 1280x720 viewport, projected
// (0.5, 0.5) lands at (960, 180).
ZeVector4 cTrans::worldToScreenF(const ZeVector3& point) const {
    const ZeMatrix& m = mpBlock->mViewProj;
    f32 clip[4] = {};
    const f32 in[4] = {point.x, point.y, point.z, 1.0f};
    for (u32 c = 0; c < 4; ++c) {
        for (u32 r = 0; r < 4; ++r)
            clip[c] += in[r] * m.m[r][c];
    }
    const Rect& rect = mpBlock->mViewportRect;
    const f32 w = clip[3] != 0.0f ? clip[3] : 1.0f;
    return {f32(rect.x1 - rect.x0) * (clip[0] / w + 1.0f) * 0.5f,
            f32(rect.y1 - rect.y0) * (1.0f - clip[1] / w) * 0.5f, clip[2] / w, 1.0f};
}

// Stable bottom-up merge sort by ascending key, so items with equal keys keep the order they were
// added in. It uses the space directly behind the items as scratch, which must have room for
// another mTagNum of them.
void cTrans::sortItems() {
    const u32 n = mTagNum;
    if (n < 2)
        return;
    Item* source = mpItem;
    Item* scratch = mpItem + n;
    // The first pass pairs items into the scratch, swapping only when the second key is strictly smaller.
    for (u32 i = 0; i < n; i += 2) {
        if (i + 1 < n && source[i + 1].mKey < source[i].mKey) {
            scratch[i] = source[i + 1];
            scratch[i + 1] = source[i];
        } else {
            scratch[i] = source[i];
            if (i + 1 < n)
                scratch[i + 1] = source[i + 1];
        }
    }
    // The smallest power of two not below n. For 5 items it is 8, so runs of 2 and then 4 are
    // merged; for 2 items the first pass was enough.
    u32 limit = 1;
    while (limit < n)
        limit <<= 1;
    Item* from = scratch;
    Item* to = source;
    for (u32 width = 2; width < limit; width <<= 1) {
        for (u32 left = 0; left < n; left += 2 * width) {
            // Both ends are clamped to n for a short last run. With 5 items and width 2, the run
            // at 4 has nothing to its right and is just copied.
            const u32 middle = left + width < n ? left + width : n;
            const u32 right = left + 2 * width < n ? left + 2 * width : n;
            u32 a = left, b = middle, out = left;
            while (a < middle && b < right) {
                // The right run's item goes first only when its key is strictly smaller.
                if (from[b].mKey < from[a].mKey)
                    to[out++] = from[b++];
                else
                    to[out++] = from[a++];
            }
            // At most one of the two runs has items left here, so their order is settled and long
            // remainders can be copied as a block.
            if (width >= 32) {
                std::memcpy(&to[out], &from[a], (middle - a) * sizeof(Item));
                out += middle - a;
                std::memcpy(&to[out], &from[b], (right - b) * sizeof(Item));
            } else {
                while (a < middle)
                    to[out++] = from[a++];
                while (b < right)
                    to[out++] = from[b++];
            }
        }
        Item* swap = from;
        from = to;
        to = swap;
    }
    // The sorted items may end up in the scratch half, as with 2 or 5 items, so they must be
    // reached through mpItem and not through the memory's start.
    mpItem = from;
}

// Selects a technique and variant and goes back to pass 0, even when only the pass differs.
// setPass() therefore has to come after this call.
void cTrans::setTechnique(u32 technique, u32 variant) {
    const u32 select = (mSelect & SelectAllStale) | (variant & 0x1FFFFF) << SelectVariantShift;
    if (technique != mTechnique || (mSelect & SelectPassMask) != 0 ||
        ((mSelect >> SelectVariantShift) & 0x1FFFFF) != (variant & 0x1FFFFF)) {
        mTechnique = technique;
        mSelect = select | SelectShaderStale;
    }
}

void cTrans::setPass(u32 pass) {
    if ((mSelect & SelectPassMask) != (pass & SelectPassMask))
        mSelect = (mSelect & ~u32(SelectPassMask)) | (pass & SelectPassMask) | SelectShaderStale;
}

void cTrans::setSlot(u32 parameter, uintptr_t value) {
    if (parameter >= kParameterMax || mpParam[parameter] == value)
        return;
    // Equal values return above, so setting the same state again lets the following draws share
    // the existing shader record.
    mpParam[parameter] = value;
    markStale();
}

void cTrans::setBool(u32 parameter, bool value) { setSlot(parameter, value ? 1 : 0); }

void cTrans::setSwitch(u32 parameter, bool on) {
#if ZE_DX10
    setBool(parameter, on);
#else
    setFloat(parameter, on ? 1.0f : 0.0f);
#endif
}

// Going through u32 first avoids sign extension in a 64-bit slot: -1 is stored as 0xFFFFFFFF.
void cTrans::setInt(u32 parameter, s32 value) { setSlot(parameter, u32(value)); }

// Stores the bit pattern, not a converted number: 1.0f becomes 0x3F800000.
void cTrans::setFloat(u32 parameter, f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, 4);
    setSlot(parameter, bits);
}

// Copies the rows only when they differ from what the slot points at. The slot is read as a
// pointer, so a parameter set through setInt() or setFloat() must not be passed here.
void cTrans::setVectors(u32 parameter, const ZeVector4* values, u32 count) {
    if (parameter >= kParameterMax)
        return;
    // Only the rows the parameter holds are compared: a three-row world matrix's block ends before a
    // matrix's fourth row.
    const sShader* shader = sShader::spInstance;
    const u32 rows = shader && parameter < shader->getParameterNum()
                         ? std::min(count, shader->getParameterDesc(parameter).getCount())
                         : 0;
    const auto* current = reinterpret_cast<const ZeVector4*>(mpParam[parameter]);
    // Without a shader system, or for a parameter it does not know, `rows` is 0 and the values are
    // copied each time.
    if (current && rows > 0 && std::memcmp(current, values, rows * sizeof(ZeVector4)) == 0)
        return;
    copyVectors(parameter, values, count);
}

// Always makes a fresh copy, so earlier shader records keep the rows they point at and the caller
// may reuse `values` at once. When memory is full the slot keeps its former value.
void cTrans::copyVectors(u32 parameter, const ZeVector4* values, u32 count) {
    if (parameter >= kParameterMax)
        return;
    auto* copy = static_cast<ZeVector4*>(allocData(count * u32(sizeof(ZeVector4)), 16));
    if (!copy)
        return;
    std::memcpy(copy, values, count * sizeof(ZeVector4));
    mpParam[parameter] = reinterpret_cast<uintptr_t>(copy);
    markStale();
}

void cTrans::setMatrix(u32 parameter, const ZeMatrix& matrix) {
    const ZeMatrix t = transposed(matrix);
    setVectors(parameter, reinterpret_cast<const ZeVector4*>(&t), 4);
}

void cTrans::copyMatrix(u32 parameter, const ZeMatrix& matrix) {
    const ZeMatrix t = transposed(matrix);
    copyVectors(parameter, reinterpret_cast<const ZeVector4*>(&t), 4);
}

// Stores the count and the pointer, not the elements, so the array has to stay valid until the
// commands have been used. Changing elements in place with the same pointer and count goes
// unnoticed here.
void cTrans::setArray(u32 parameter, u32 count, const ZeVector4* elements) {
    if (parameter >= kParameterMax)
        return;
    const auto* current = reinterpret_cast<const sShader::RefArray*>(mpParam[parameter]);
    if (current && current->mCount == count && current->mpData == elements)
        return;
    auto* record = static_cast<sShader::RefArray*>(allocData(sizeof(sShader::RefArray), 16));
    if (!record)
        return;
    record->mCount = count;
    record->mpData = elements;
    mpParam[parameter] = reinterpret_cast<uintptr_t>(record);
    markStale();
}

void cTrans::setVertexDecl(VertexDecl* decl) {
    Stream& stream = mpBlock->mStream;
    if (stream.mpDecl == decl)
        return;
    stream.mpDecl = decl;
    if (decl)
        decl->setUseMark();
    mSelect |= SelectBlockStreamStale | SelectDynamicStreamStale;
}

void cTrans::setModelStream(u32 index, VertexBuffer* buffer, u32 offset, u32 stride) {
    if (index >= 4)
        return;
    StreamSource& source = mpBlock->mStream.mSource[index];
    source.mpBuffer = buffer ? buffer->getBuffer() : nullptr;
    source.mOffset = offset;
    source.mStride = stride;
    // Whole vertices from the offset to the buffer's end: size 4096, offset 96 and stride 40 give
    // 100. The offset must not lie past the end. Without a buffer or stride the count is -1.
    source.mCount = (buffer && stride) ? s32((buffer->getSize() - offset) / stride) : -1;
    if (buffer)
        buffer->setUseMark();
    mSelect |= SelectBlockStreamStale;
}

void cTrans::setModelIndexBuffer(IndexBuffer* buffer) {
    mpBlock->mStream.mpIndexBuffer = buffer ? buffer->getBuffer() : nullptr;
    if (buffer)
        buffer->setUseMark();
    mSelect |= SelectBlockStreamStale;
}

// Room for `count` vertices of the current declaration in the dynamic buffer; null (counted as dropped)
// when they do not fit. A new stream record starts when the stride changes or the stream went stale.
void* cTrans::allocVertices(u32 count, u32& startVertex) {
    VertexDecl* decl = mpBlock->mStream.mpDecl;
    const u32 stride = decl ? decl->getStride(0) : 0;
    // Computed in 64 bits so that a huge count cannot wrap and seem to fit.
    const u64 bytes = u64(count) * stride;
    // A request that would fill the range exactly is refused too, as the test is >= and not >.
    if (!mpVertexPos || stride == 0 || bytes >= u64(mpVertexEnd - mpVertexPos)) {
        ++mDroppedNum;
        return nullptr;
    }
    if ((mSelect & SelectDynamicStreamStale) || !mpDynamicStream ||
        mpDynamicStream->mSource[0].mStride != stride) {
        auto* stream = static_cast<Stream*>(allocData(sizeof(Stream), 16));
        if (!stream)
            return nullptr;
        *stream = Stream();
        stream->mpDecl = decl;
        stream->mpIndexBuffer = mpIndexBuffer ? mpIndexBuffer->getBuffer() : nullptr;
        stream->mClip = mpBlock->mStream.mClip;
        stream->mClipPlane = mpBlock->mStream.mClipPlane;
        // The source begins at the current position with a count of 0, so vertex numbers restart
        // with each new stream record.
        stream->mSource[0] = {mpVertexBuffer ? mpVertexBuffer->getBuffer() : nullptr,
                              u32(mpVertexPos - mpVertexBase), stride, 0};
        mpDynamicStream = stream;
        mSelect &= ~u32(SelectDynamicStreamStale);
    }
    void* vertices = mpVertexPos;
    mpVertexPos += bytes;
    // Relative to the stream record, not to the buffer: requests for 4 and then 6 vertices in one
    // record start at 0 and 4.
    startVertex = u32(mpDynamicStream->mSource[0].mCount);
    mpDynamicStream->mSource[0].mCount += s32(count);
    return vertices;
}

u16* cTrans::allocIndices(u32 count, u32& startIndex) {
    if (!mpIndexPos || u64(count) * 2 >= u64(mpIndexEnd - mpIndexPos)) {
        ++mDroppedNum;
        return nullptr;
    }
    auto* indices = reinterpret_cast<u16*>(mpIndexPos);
    // Counted from the buffer's start, unlike the start vertex above: a position 600 bytes in is
    // index 300.
    startIndex = u32((mpIndexPos - mpIndexBase) / 2);
    mpIndexPos += 2 * count;
    return indices;
}

// Points a draw record at the current shader record and stream, recording them first when stale: a model
// draw copies the block's stream, other draws use the dynamic one. False when the memory is full.
bool cTrans::fillHeader(DrawHeader& header, u32 type, bool model) {
    header.mType = type;
    if (mSelect & SelectShaderStale) {
        if (!resolveShaders())
            return false;
    }
    header.mpShader = mpShaderRecord;
    if (model) {
        // Draws share one copy until the block's stream changes. A copy is needed because the
        // block goes on changing after the draw is recorded.
        if ((mSelect & SelectBlockStreamStale) || !mpBlockStream) {
            auto* copy = static_cast<Stream*>(allocData(sizeof(Stream), 16));
            if (!copy)
                return false;
            *copy = mpBlock->mStream;
            mpBlockStream = copy;
            mSelect &= ~u32(SelectBlockStreamStale);
        }
        header.mpStream = mpBlockStream;
    } else {
        header.mpStream = mpDynamicStream;
    }
    header.mpViewport = mpBlock->mpViewport;
    header.mBlend = mpBlock->mBlend;
    // The cull swap bit is taken from the block's flags and overrides whatever the draw state
    // holds in that place.
    header.mDrawState = (mpBlock->mDrawState & ~kDrawCullSwap) | (mpBlock->mFlags & Block::kCullSwap) << 20;
    return true;
}

// Allocates a draw record and fills the part common to all draws. The caller sets the rest and has
// to call addItem(), without which the record is never reached.
template <class T>
T* cTrans::beginDraw(u32 type, bool model) {
    // Read before allocating, since a failing step may raise the counter itself.
    const u32 dropped = mDroppedNum;
    T* record = allocRecord<T>();
    if (record && fillHeader(*record, type, model))
        return record;
    // The draw goes whole (its item is never added), and counts once.
    mDroppedNum = dropped + 1;
    return nullptr;
}

bool cTrans::drawIndexed(bool model, u32 topology, u32 count, u32 startIndex, s32 baseVertex, u32 minIndex,
                         u32 vertexNum) {
    DrawRecord* record = beginDraw<DrawRecord>(CommandDrawIndexed, model);
    if (!record)
        return false;
    // Topology in the low 8 bits, count in the upper 24: topology 4 with 36 indices gives 0x2404.
    // A count must stay below 2^24 to fit.
    record->mTopologyCount = (topology & 0xFF) | count << 8;
    record->mBaseVertex = baseVertex;
    record->mStartIndex = startIndex;
    record->mMinIndex = minIndex;
    record->mVertexNum = vertexNum;
    addItem(record);
    return true;
}

bool cTrans::draw(bool model, u32 topology, u32 vertexNum, u32 startVertex) {
    DrawRecord* record = beginDraw<DrawRecord>(CommandDraw, model);
    if (!record)
        return false;
    record->mTopologyCount = (topology & 0xFF) | vertexNum << 8;
    // Draws without indices use the same record type, and their first vertex travels in the base
    // vertex field.
    record->mBaseVertex = s32(startVertex);
    addItem(record);
    return true;
}

bool cTrans::drawInstanced(bool model, u32 topology, u32 vertexNum, u32 startVertex, u32 startInstance,
                           u32 instanceNum) {
    DrawInstancedRecord* record = beginDraw<DrawInstancedRecord>(CommandDrawInstanced, model);
    if (!record)
        return false;
    record->mTopologyCount = (topology & 0xFF) | vertexNum << 8;
    record->mStartVertex = startVertex;
    record->mStartInstance = startInstance;
    record->mInstanceNum = instanceNum;
    addItem(record);
    return true;
}

bool cTrans::drawCall(DrawRoutine routine, uintptr_t argument, uintptr_t second) {
    // Takes the block's stream, not the dynamic one, so vertices from allocVertices() are not
    // reached through this header.
    DrawCallRecord* record = beginDraw<DrawCallRecord>(CommandDrawCall, true);
    if (!record)
        return false;
    record->mpRoutine = routine;
    record->mArgument = argument;
    record->mSecond = second;
    addItem(record);
    return true;
}

bool cTrans::drawStreamOut(VertexBuffer* target, u32 targetOffset, u32 startVertex, u32 vertexNum,
                           const void* decl, u32 declNum, u32 stride) {
    StreamOutRecord* record = beginDraw<StreamOutRecord>(CommandStreamOut, true);
    if (!record)
        return false;
    // Marked only once the draw has its record, so a dropped draw leaves the target unmarked.
    if (target)
        target->setUseMark();
    record->mpTarget = target;
    record->mTargetOffset = targetOffset;
    record->mStartVertex = startVertex;
    record->mVertexNum = vertexNum;
    // Only the pointer is kept; the declaration has to stay valid as long as the record is in use.
    record->mpDecl = decl;
    record->mDeclNum = declNum;
    record->mStride = stride;
    addItem(record);
    return true;
}

// The scissor is an item in the sorted list and not part of a draw's header as the viewport is, so
// its key has to place it ahead of the draws it should affect.
void cTrans::addScissor(const Rect& rect) {
    if (ScissorRecord* record = allocRecord<ScissorRecord>()) {
        record->mRect = rect;
        addItem(record);
    }
}

void cTrans::addStencilField(u32 field, u32 value) {
    if (StencilRecord* record = allocRecord<StencilRecord>()) {
        record->mField = field;
        record->mValue = value;
        addItem(record);
    }
}

void cTrans::addClear(const Rect* rect, u32 flags, u32 colour, f32 depth, u32 stencil) {
    if (ClearRecord* record = allocRecord<ClearRecord>()) {
        // Without a rectangle mRect keeps its default, so it means something only when mLimited is
        // 1.
        record->mLimited = rect ? 1 : 0;
        if (rect)
            record->mRect = *rect;
        record->mFlags = flags;
        record->mColour = colour;
        record->mDepth = depth;
        record->mStencil = stencil;
        addItem(record);
    }
}

void cTrans::addDepthOnly(bool on) {
    if (ValueRecord* record = allocRecord<ValueRecord>()) {
        // This record type also serves addBeginMarker(), so the command has to be set by hand.
        record->mType = CommandDepthOnly;
        record->mValue = on ? 1 : 0;
        addItem(record);
    }
}

void cTrans::addCallback(Callback routine, uintptr_t argument, uintptr_t second, bool resetCache) {
    if (CallbackRecord* record = allocRecord<CallbackRecord>()) {
        // The arguments are plain integers; anything they point at has to live until the routine
        // runs.
        record->mpRoutine = routine;
        record->mArgument = argument;
        record->mSecond = second;
        record->mResetCache = resetCache ? 1 : 0;
        addItem(record);
    }
}

void cTrans::addReserved(u32 a, u32 b, u32 c) {
    if (ReservedRecord* record = allocRecord<ReservedRecord>()) {
        record->mWord[0] = a;
        record->mWord[1] = b;
        record->mWord[2] = c;
        addItem(record);
    }
}

void cTrans::addBeginMarker(u32 mask) {
    if (ValueRecord* record = allocRecord<ValueRecord>()) {
        record->mType = CommandSkipMask;
        record->mValue = mask;
        addItem(record);
    }
}

// Keeps the name's pointer without copying the text, so the string must outlive the recorded
// commands. Begin and end are sorted like other items, so a pair encloses only what sorts between
// their keys.
void cTrans::beginEvent(const char* name, u32 colour) {
    if (EventRecord* record = allocRecord<EventRecord>()) {
        record->mpName = name ? name : "";
        record->mColour = colour;
        addItem(record);
    }
}

void cTrans::endEvent() {
    if (EventRecord* record = allocRecord<EventRecord>()) {
        record->mEnd = 1;
        addItem(record);
    }
}

// Unlike addTarget(), this neither marks the target as used nor updates the screen size constant.
void cTrans::addRawTarget(DeviceTarget* target) {
    if (RawTargetRecord* record = allocRecord<RawTargetRecord>()) {
        record->mpTarget = target;
        addItem(record);
    }
}
