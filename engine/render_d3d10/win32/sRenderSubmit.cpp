// Command submission: one frame's merged command list executed on the device, every piece of state set
// only when a command asks for something other than what the device holds.
#include "ZeMemory.h"
#include "cRenderDecls.h"
#include "cTransBuffer.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "sRender.h"
#include "sRenderCom.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <d3d10.h>

#include <cstring>

namespace {

using T = cTrans::Technique;

constexpr u32 kStageNum = 3;
constexpr u32 kSlotNum = 16;      // shader-resource and sampler slots of a stage
constexpr u32 kRegisterNum = 16;  // constant-buffer registers of a stage
constexpr u32 kDepthOnlyMask = 0xFC3FFFFB;
constexpr u32 kStencilQuadB = 0xFFFF1138;

ID3D10ShaderResourceView* const kNoViews[kSlotNum] = {};
ID3D10SamplerState* const kNoSamplers[kSlotNum] = {};

bool sameTarget(const cTrans::TargetRecord& a, const cTrans::TargetRecord& b) {
    return std::memcmp(a.mpView, b.mpView, sizeof(a.mpView)) == 0 && a.mViewNum == b.mViewNum &&
           a.mSampleCount == b.mSampleCount && a.mColourFormat == b.mColourFormat && a.mWidth == b.mWidth &&
           a.mHeight == b.mHeight && a.mDepthFormat == b.mDepthFormat && a.mHalfSize == b.mHalfSize;
}

bool sameResolve(const cTrans::ResolveRecord& a, const cTrans::ResolveRecord& b) {
    return a.mpTarget == b.mpTarget && a.mFlags == b.mFlags && a.mSource == b.mSource && a.mX == b.mX &&
           a.mY == b.mY && a.mMip == b.mMip && a.mSlice == b.mSlice && a.mDrawState == b.mDrawState;
}

bool sameSources(const cTrans::StreamSource (&a)[4], const cTrans::StreamSource (&b)[4]) {
    for (u32 i = 0; i < 4; ++i) {
        if (a[i].mpBuffer != b[i].mpBuffer || a[i].mOffset != b[i].mOffset || a[i].mStride != b[i].mStride)
            return false;
    }
    return true;
}

}  // namespace

/// The state of one submission: what it last set on the device (null or -1: unknown).
class sRender::Submission {
public:
    explicit Submission(sRender& render)
        : mRender(render), mpDevice(render.mpD3DDevice), mpShader(sShader::spInstance),
          mStats(render.mSubmitStats) {
        mStats = SubmitStats();
        std::memset(mSampler, 0xFF, sizeof(mSampler));
    }

    void run(const SortItem* items, u32 count) {
        for (u32 i = 0; i < count; ++i) {
            if (i + 2 < count)
                __builtin_prefetch(items[i + 2].mpRecord);
            execute(items[i].mpRecord);
        }
    }

private:
    void execute(const void* record) {
        const u32 type = *static_cast<const u32*>(record);
        switch (type) {
        case cTrans::CommandScissor: {
            const cTrans::Rect& rect = static_cast<const cTrans::ScissorRecord*>(record)->mRect;
            const D3D10_RECT scissor = {rect.x0, rect.y0, rect.x1, rect.y1};
            mpDevice->RSSetScissorRects(1, &scissor);
            break;
        }
        case cTrans::CommandStencil: {
            const auto& stencil = *static_cast<const cTrans::StencilRecord*>(record);
            if (stencil.mField >= 128 && stencil.mField <= 135)
                mRender.setStencilField(stencil.mField - 128, stencil.mValue);
            break;
        }
        case cTrans::CommandDrawIndexed:
        case cTrans::CommandDraw:
        case cTrans::CommandDrawCall:
        case cTrans::CommandStreamOut:
        case cTrans::CommandDrawInstanced:
            draw(*static_cast<const cTrans::DrawHeader*>(record));
            break;
        case cTrans::CommandRenderTarget:
            setTarget(*static_cast<const cTrans::TargetRecord*>(record));
            break;
        case cTrans::CommandClear:
            clear(*static_cast<const cTrans::ClearRecord*>(record));
            break;
        case cTrans::CommandResolve:
            resolve(*static_cast<const cTrans::ResolveRecord*>(record));
            break;
        case cTrans::CommandDepthOnly:
            mDepthOnly = static_cast<const cTrans::ValueRecord*>(record)->mValue != 0;
            mCode = -1;
            break;
        case cTrans::CommandCallback: {
            const auto& callback = *static_cast<const cTrans::CallbackRecord*>(record);
            if (callback.mResetCache) {
                forgetShaders();
                mDrawsBegun = false;
            }
            callback.mpRoutine(callback.mArgument, callback.mSecond);
            break;
        }
        case cTrans::CommandSkipMask:
            mSkipMask = static_cast<const cTrans::ValueRecord*>(record)->mValue;
            break;
        case cTrans::CommandRawTarget:
            mDrawsBegun = false;
            mpColourView = static_cast<const cTrans::RawTargetRecord*>(record)->mpTarget;
            mpDevice->OMSetRenderTargets(1, &mpColourView, nullptr);
            mpDepthView = nullptr;
            mHasTarget = false;
            break;
        default:  // 6, 12 to 16 and unknown words
            break;
        }
    }

    /// What a target change, clear or resolve makes the next draw set again.
    void forgetShaders() {
        mpShaderSet = nullptr;
        mpDecl = nullptr;
        mpStream = nullptr;
        mHasSources = false;
    }
    void forgetForTarget() {
        forgetShaders();
        mCode = -1;
        mBlend = -1;
        mDrawsBegun = false;
        if (mpStreamOutTarget) {
            mpDevice->SOSetTargets(0, nullptr, nullptr);
            mpStreamOutTarget = nullptr;
        }
    }

    // Draws.
    void draw(const cTrans::DrawHeader& record) {
        if (!mDrawsBegun) {
            mDrawsBegun = true;
            mHasViewport = false;
        }
        if ((record.mDrawState >> 30) & mSkipMask) {
            ++mStats.mSkippedDraws;
            return;
        }
        mDrawnSinceResolve = true;
        setViewports(record.mpViewport);
        setGeometry(record.mpStream);
        const u32 code = mDepthOnly ? record.mDrawState & kDepthOnlyMask : record.mDrawState;
        if (s64(code) != mCode || s64(record.mBlend) != mBlend || mRender.mStencilA != mStencilA ||
            mRender.mStencilB != mStencilB) {
            mRender.applyStates(code, record.mBlend);
            mCode = code;
            mBlend = record.mBlend;
            mStencilA = mRender.mStencilA;
            mStencilB = mRender.mStencilB;
            ++mStats.mStates;
        }
        if (record.mpShader != mpShaderSet && !setShaders(record)) {
            ++mStats.mSkippedDraws;
            return;
        }
        setLayout();
        call(record);
    }

    void setViewports(const cTrans::Viewport* viewport) {
        if (!viewport || (mHasViewport && viewport == mpViewport))
            return;
        mpViewport = viewport;
        if (mHasViewport && std::memcmp(viewport, &mViewport, sizeof(mViewport)) == 0)
            return;
        mViewport = *viewport;
        mHasViewport = true;
        D3D10_VIEWPORT viewports[cTrans::kViewportMax];
        const u32 count = viewport->mCount < cTrans::kViewportMax ? viewport->mCount : cTrans::kViewportMax;
        const s32 shift = mRender.mReductionTarget ? 1 : 0;
        for (u32 i = 0; i < count; ++i) {
            const cTrans::Rect& r = viewport->mRect[i];
            viewports[i] = {r.x0 >> shift,
                            r.y0 >> shift,
                            UINT(r.x1 - r.x0) >> shift,
                            UINT(r.y1 - r.y0) >> shift,
                            viewport->mMinDepth[i],
                            viewport->mMaxDepth[i]};
        }
        mpDevice->RSSetViewports(count, viewports);
        ++mStats.mViewports;
    }

    void setGeometry(const cTrans::Stream* stream) {
        if (!stream || stream == mpStream)
            return;
        mpStream = stream;
        if (stream->mpIndexBuffer != mpIndexBuffer || !mHasIndexBuffer) {
            mpDevice->IASetIndexBuffer(stream->mpIndexBuffer, DXGI_FORMAT_R16_UINT, 0);
            mpIndexBuffer = stream->mpIndexBuffer;
            mHasIndexBuffer = true;
        }
        mpDecl = stream->mpDecl;
        if (mHasSources && sameSources(stream->mSource, mSources))
            return;
        ID3D10Buffer* buffers[4];
        UINT strides[4], offsets[4];
        for (u32 i = 0; i < 4; ++i) {
            mSources[i] = stream->mSource[i];
            buffers[i] = stream->mSource[i].mpBuffer;
            strides[i] = stream->mSource[i].mStride;
            offsets[i] = stream->mSource[i].mOffset;
        }
        mpDevice->IASetVertexBuffers(0, 4, buffers, strides, offsets);
        mHasSources = true;
    }

    /// A device shader of a record, made the first time it is needed.
    template <class Object>
    Object* deviceShader(T::Shader& shader, u32 stage) {
        if (!shader.mpDevice) {
            Object* object = nullptr;
            if (stage == T::StageVertex) {
                sRender::checkResult(
                    mpDevice->CreateVertexShader(shader.mpCode, shader.mCodeSize,
                                                 reinterpret_cast<ID3D10VertexShader**>(&object)),
                    "IRender->getDevice()->CreateVertexShader((DWORD*)pvs->pcode,pvs->codesize,&pshader)");
            } else if (stage == T::StagePixel) {
                sRender::checkResult(
                    mpDevice->CreatePixelShader(shader.mpCode, shader.mCodeSize,
                                                reinterpret_cast<ID3D10PixelShader**>(&object)),
                    "IRender->getDevice()->CreatePixelShader((DWORD*)pps->pcode,pps->codesize,&pshader)");
            } else {
                sRender::checkResult(
                    mpDevice->CreateGeometryShader(shader.mpCode, shader.mCodeSize,
                                                   reinterpret_cast<ID3D10GeometryShader**>(&object)),
                    "IRender->getDevice()->CreateGeometryShader((DWORD*)pgs->pcode,pgs->codesize,&pshader)");
            }
            shader.mpDevice = object;
        }
        return static_cast<Object*>(shader.mpDevice);
    }

    /// The geometry shader streaming a vertex shader's output in the record's layout.
    ID3D10GeometryShader* streamOutShader(T::Shader& vertex, const cTrans::StreamOutRecord& record) {
        if (!vertex.mpStreamOut) {
            ID3D10GeometryShader* object = nullptr;
            sRender::checkResult(
                mpDevice->CreateGeometryShaderWithStreamOutput(
                    vertex.mpCode, vertex.mCodeSize,
                    static_cast<const D3D10_SO_DECLARATION_ENTRY*>(record.mpDecl), record.mDeclNum,
                    record.mStride, &object),
                "IRender->getDevice()->CreateGeometryShaderWithStreamOutput((DWORD*)pvs->pcode,pvs->codesize,"
                "pc->pdecl,pc->declnum,pc->stride,&pshader)");
            vertex.mpStreamOut = object;
        }
        return static_cast<ID3D10GeometryShader*>(vertex.mpStreamOut);
    }

    void bindShaders(ID3D10VertexShader* vs, ID3D10PixelShader* ps, ID3D10GeometryShader* gs) {
        if (vs != mpVS || !mHasShaders)
            mpDevice->VSSetShader(vs);
        if (ps != mpPS || !mHasShaders)
            mpDevice->PSSetShader(ps);
        if (gs != mpGS || !mHasShaders)
            mpDevice->GSSetShader(gs);
        mpVS = vs;
        mpPS = ps;
        mpGS = gs;
        mHasShaders = true;
    }

    /// A new shader set: its shaders, then its resources and parameters. False when it has no vertex
    /// shader.
    bool setShaders(const cTrans::DrawHeader& record) {
        const cTrans::ShaderRecord* set = record.mpShader;
        T* technique = set ? set->mpTechnique : nullptr;
        T::Shader* shaders[kStageNum] = {};
        if (technique) {
            for (u32 stage = 0; stage < kStageNum; ++stage)
                shaders[stage] = technique->getShader(T::Stage(stage), set->mCombination);
        }
        if (!shaders[T::StageVertex]) {
            mpShaderSet = nullptr;
            return false;
        }
        mpShaderSet = set;
        ++mStats.mShaderSets;
        auto* vs = deviceShader<ID3D10VertexShader>(*shaders[T::StageVertex], T::StageVertex);
        ID3D10PixelShader* ps = nullptr;
        if (shaders[T::StagePixel] && !mDepthOnly)
            ps = deviceShader<ID3D10PixelShader>(*shaders[T::StagePixel], T::StagePixel);
        ID3D10GeometryShader* gs = nullptr;
        if (record.mType == cTrans::CommandStreamOut)
            gs = streamOutShader(*shaders[T::StageVertex],
                                 static_cast<const cTrans::StreamOutRecord&>(record));
        else if (shaders[T::StageGeometry])
            gs = deviceShader<ID3D10GeometryShader>(*shaders[T::StageGeometry], T::StageGeometry);
        mpVertexRecord = shaders[T::StageVertex];
        bindShaders(vs, ps, gs);
        bindParameters(shaders, set->mpValue);
        return true;
    }

    /// The input layout of the vertex shader and declaration, chosen again whenever either changes.
    void setLayout() {
        if (mpVertexRecord == mpLayoutVertex && mpDecl == mpLayoutDecl && mHasLayout)
            return;
        ID3D10InputLayout* layout = mpDecl ? inputLayout(*mpVertexRecord, *mpDecl) : nullptr;
        mpLayoutVertex = mpVertexRecord;
        mpLayoutDecl = mpDecl;
        mHasLayout = true;
        if (layout != mpLayout) {
            mpDevice->IASetInputLayout(layout);
            mpLayout = layout;
            ++mStats.mLayouts;
        }
    }

    /// The vertex shader's layout for the declaration, made and kept the first time they meet.
    ID3D10InputLayout* inputLayout(T::Shader& vertex, cTrans::VertexDecl& decl) {
        for (u32 k = 0; k < vertex.mLayoutNum; ++k) {
            if (vertex.mpLayouts[k].mpDecl == &decl)
                return static_cast<ID3D10InputLayout*>(vertex.mpLayouts[k].mpLayout);
        }
        ID3D10InputLayout* layout = nullptr;
        sRender::checkResult(
            mpDevice->CreateInputLayout(reinterpret_cast<const D3D10_INPUT_ELEMENT_DESC*>(decl.getHandle()),
                                        decl.getElementNum(), vertex.mpCode, vertex.mCodeSize, &layout),
            "pd->CreateInputLayout(pvdecl->getHandle(),pvdecl->getElementNum(),pvs->pcode,"
            "pvs->codesize,&pvs->playout[k])");
        if (!layout)
            return nullptr;
        if (vertex.mLayoutNum == vertex.mLayoutMax) {
            const u32 max = vertex.mLayoutMax ? vertex.mLayoutMax * 2 : 4;
            auto* grown = static_cast<T::Layout*>(zeAlloc(ZeHeapSlot::Resource, max * sizeof(T::Layout), 16));
            for (u32 k = 0; k < vertex.mLayoutNum; ++k)
                grown[k] = vertex.mpLayouts[k];
            zeFree(vertex.mpLayouts);
            vertex.mpLayouts = grown;
            vertex.mLayoutMax = max;
        }
        vertex.mpLayouts[vertex.mLayoutNum++] = {&decl, layout};
        return layout;
    }

    /// Textures, buffers and constant-buffer values of a new shader set, vertex, pixel then geometry.
    void bindParameters(T::Shader* const (&shaders)[kStageNum], const uintptr_t* values) {
        const uintptr_t* stageValues[kStageNum] = {};
        for (u32 stage = 0; stage < kStageNum; ++stage) {
            stageValues[stage] = values;
            if (!shaders[stage])
                continue;
            const T::Shader& shader = *shaders[stage];
            values += shader.getBindingNum();
            bindTextures(stage, shader, stageValues[stage]);
            bindBuffers(stage, shader, stageValues[stage]);
            writeConstants(shader, stageValues[stage]);
        }
        for (u32 stage = 0; stage < kStageNum; ++stage) {
            if (shaders[stage])
                bindConstants(stage, *shaders[stage]);
        }
    }

    void bindTextures(u32 stage, const T::Shader& shader, const uintptr_t* values) {
        u32 end = 0;
        bool changed = false;
        for (u32 b = 0; b < shader.getTextureNum(); ++b) {
            const u32 word = shader.mpBindings[b];
            const u32 slot = (word >> 10) & 0x1F, samplerSlot = (word >> 15) & 0x1F, desc = word >> 20;
            if (slot >= kSlotNum || samplerSlot >= kSlotNum)
                continue;
            auto* view = reinterpret_cast<ID3D10ShaderResourceView*>(values[b]);
            if (mResource[stage][slot] != view) {
                mResource[stage][slot] = view;
                changed = true;
            }
            end = slot + 1 > end ? slot + 1 : end;
            if (mSampler[stage][samplerSlot] != desc) {
                mRender.bindSampler(desc, stage, samplerSlot);
                mSampler[stage][samplerSlot] = desc;
            }
        }
        if (changed)
            setResources(stage, end);
    }

    void setResources(u32 stage, u32 count) {
        if (stage == T::StageVertex)
            mpDevice->VSSetShaderResources(0, count, mResource[stage]);
        else if (stage == T::StagePixel)
            mpDevice->PSSetShaderResources(0, count, mResource[stage]);
        else
            mpDevice->GSSetShaderResources(0, count, mResource[stage]);
    }

    void setRegister(u32 stage, u32 reg, ID3D10Buffer* buffer) {
        if (reg >= kRegisterNum || mRegister[stage][reg] == buffer)
            return;
        mRegister[stage][reg] = buffer;
        if (stage == T::StageVertex)
            mpDevice->VSSetConstantBuffers(reg, 1, &buffer);
        else if (stage == T::StagePixel)
            mpDevice->PSSetConstantBuffers(reg, 1, &buffer);
        else
            mpDevice->GSSetConstantBuffers(reg, 1, &buffer);
    }

    void bindBuffers(u32 stage, const T::Shader& shader, const uintptr_t* values) {
        const u32 first = shader.getTextureNum();
        for (u32 b = first; b < first + shader.getBufferNum(); ++b)
            setRegister(stage, (shader.mpBindings[b] >> 10) & 0x7FF,
                        reinterpret_cast<ID3D10Buffer*>(values[b]));
    }

    /// Writes the values that changed since they were last written into their constant buffers.
    void writeConstants(const T::Shader& shader, const uintptr_t* values) {
        u32 b = shader.getTextureNum() + shader.getBufferNum();
        for (u32 s = 0; s < shader.getSlotNum(); ++s) {
            const u32 slot = shader.mpSlots[s];
            sShader::ConstantDesc& constant = mpShader->getConstantDesc(slot & 0xFF);
            const u32 scalars = (slot >> 8) & 0xFF, arrays = (slot >> 16) & 0xFF,
                      references = (slot >> 24) & 0xF;
            for (u32 kind = 0; kind < 3; ++kind) {
                const u32 num = kind == 0 ? scalars : kind == 1 ? arrays : references;
                for (u32 i = 0; i < num; ++i, ++b) {
                    const u32 word = shader.mpBindings[b];
                    const u32 parameter = word & 0x3FF;
                    if (mWrittenValid[parameter] && mWritten[parameter] == values[b])
                        continue;
                    mWritten[parameter] = values[b];
                    mWrittenValid[parameter] = 1;
                    write(constant, kind, word, values[b]);
                    mDirty[(slot & 0xFF) >> 5] |= 1u << (slot & 31);
                }
            }
        }
    }

    static void write(sShader::ConstantDesc& constant, u32 kind, u32 word, uintptr_t value) {
        const u32 offset = ((word >> 10) & 0x7FF) * 4;
        if (offset >= constant.mBufSize)
            return;
        u8* at = constant.mpData + offset;
        const u32 room = constant.mBufSize - offset;
        if (kind == 0) {
            const u32 bits = u32(value);
            std::memcpy(at, &bits, room < 4 ? room : 4);
            return;
        }
        const void* source = reinterpret_cast<const void*>(value);
        u32 bytes = kind == 1 ? (word >> 21) * 4 : 0;
        if (kind == 2 && source) {
            const auto& array = *static_cast<const sShader::RefArray*>(source);
            source = array.mpData;
            bytes = array.mCount * 16;
        }
        bytes = bytes < room ? bytes : room;
        if (source)
            std::memcpy(at, source, bytes);
        else
            std::memset(at, 0, bytes);
    }

    void bindConstants(u32 stage, const T::Shader& shader) {
        for (u32 s = 0; s < shader.getSlotNum(); ++s) {
            const u32 slot = shader.mpSlots[s];
            const u32 index = slot & 0xFF;
            sShader::ConstantDesc& constant = mpShader->getConstantDesc(index);
            if (mDirty[index >> 5] & 1u << (index & 31)) {
                mpShader->uploadConstant(constant);
                mDirty[index >> 5] &= ~(1u << (index & 31));
                ++mStats.mUploads;
            }
            setRegister(stage, slot >> 28, constant.mpConstantBuf);
        }
    }

    void setTopology(u32 topology) {
        if (s64(topology) == mTopology)
            return;
        mpDevice->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY(topology));
        mTopology = topology;
    }

    // Issues one draw record. `mTopologyCount` holds the topology in its low byte and the index or vertex
    // count above it; a draw-call record runs its routine instead, and a stream-out record draws points
    // into its target.
    void call(const cTrans::DrawHeader& header) {
        ++mStats.mDraws;
        switch (header.mType) {
        case cTrans::CommandDrawIndexed: {
            const auto& record = static_cast<const cTrans::DrawRecord&>(header);
            setTopology(record.mTopologyCount & 0xFF);
            mpDevice->DrawIndexed(record.mTopologyCount >> 8, record.mStartIndex, record.mBaseVertex);
            break;
        }
        case cTrans::CommandDraw: {
            const auto& record = static_cast<const cTrans::DrawRecord&>(header);
            setTopology(record.mTopologyCount & 0xFF);
            mpDevice->Draw(record.mTopologyCount >> 8, u32(record.mBaseVertex));
            break;
        }
        case cTrans::CommandDrawCall: {
            const auto& record = static_cast<const cTrans::DrawCallRecord&>(header);
            record.mpRoutine(record.mArgument, record.mSecond);
            break;
        }
        case cTrans::CommandStreamOut: {
            const auto& record = static_cast<const cTrans::StreamOutRecord&>(header);
            ID3D10Buffer* target = record.mpTarget ? record.mpTarget->getBuffer() : nullptr;
            if (target != mpStreamOutTarget || record.mTargetOffset != mStreamOutOffset) {
                const UINT offset = record.mTargetOffset;
                mpDevice->SOSetTargets(1, &target, &offset);
                mpStreamOutTarget = target;
                mStreamOutOffset = record.mTargetOffset;
            }
            setTopology(cTrans::TopologyPoints);
            mpDevice->Draw(record.mVertexNum, record.mStartVertex);
            break;
        }
        case cTrans::CommandDrawInstanced: {
            const auto& record = static_cast<const cTrans::DrawInstancedRecord&>(header);
            setTopology(record.mTopologyCount & 0xFF);
            mpDevice->DrawInstanced(record.mTopologyCount >> 8, record.mInstanceNum, record.mStartVertex,
                                    record.mStartInstance);
            break;
        }
        default:
            break;
        }
    }

    // Targets.
    void unbindResources() {
        mpDevice->PSSetShaderResources(0, kSlotNum, kNoViews);
        mpDevice->VSSetShaderResources(0, kSlotNum, kNoViews);
        mpDevice->GSSetShaderResources(0, kSlotNum, kNoViews);
        mpDevice->PSSetSamplers(0, kSlotNum, kNoSamplers);
        mpDevice->VSSetSamplers(0, kSlotNum, kNoSamplers);
        mpDevice->GSSetSamplers(0, kSlotNum, kNoSamplers);
        std::memset(mResource, 0, sizeof(mResource));
        std::memset(mSampler, 0xFF, sizeof(mSampler));
    }

    void setTarget(const cTrans::TargetRecord& record) {
        forgetForTarget();
        if (mHasTarget && sameTarget(record, mTarget))
            return;
        mTarget = record;
        mHasTarget = true;
        mRender.mReductionTarget = record.mHalfSize ? 1 : 0;
        mpColourView = record.mViewNum ? record.mpView[0]
                                       : (record.mColourFormat >= 0 ? mRender.mpOffScreenTarget : nullptr);
        mpDepthView = record.mDepthFormat < 0 ? nullptr
                                              : (record.mSampleCount == 1 ? mRender.mpDepthStencilSurface
                                                                          : mRender.mpOffScreenDepth);
        unbindResources();
        if (record.mViewNum < 2)
            mpDevice->OMSetRenderTargets(1, &mpColourView, mpDepthView);
        else
            mpDevice->OMSetRenderTargets(record.mViewNum, record.mpView, mpDepthView);
        restoreScissor();
        ++mStats.mTargets;
    }

    void restoreScissor() {
        const D3D10_RECT whole = {0, 0, LONG(mTarget.mWidth), LONG(mTarget.mHeight)};
        mpDevice->RSSetScissorRects(1, &whole);
    }

    // Clears.
    void clear(const cTrans::ClearRecord& record) {
        forgetForTarget();
        mDrawnSinceResolve = true;
        const s32 width = mHasTarget ? s32(mTarget.mWidth) : mRender.mBackBufferSize.w;
        const s32 height = mHasTarget ? s32(mTarget.mHeight) : mRender.mBackBufferSize.h;
        const cTrans::Rect whole = {0, 0, width, height};
        if (!record.mLimited || record.mRect == whole) {
            if ((record.mFlags & cTrans::ClearColour) && mpColourView) {
                const u32 c = record.mColour;
                const FLOAT colour[4] = {f32((c >> 16) & 0xFF) / 255.0f, f32((c >> 8) & 0xFF) / 255.0f,
                                         f32(c & 0xFF) / 255.0f, f32(c >> 24) / 255.0f};
                mpDevice->ClearRenderTargetView(mpColourView, colour);
                ++mStats.mDirectClears;
            }
            const u32 depthFlags = record.mFlags & (cTrans::ClearDepth | cTrans::ClearStencil);
            if (depthFlags && mpDepthView) {
                mpDevice->ClearDepthStencilView(mpDepthView, depthFlags, record.mDepth, u8(record.mStencil));
                ++mStats.mDirectClears;
            }
            return;
        }
        quadClear(record);
    }

    /// A technique's first shaders through the renderer's quad buffer, with no parameters.
    bool bindQuadTechnique(u32 technique, u32 entry, bool pixel) {
        T* handle = mpShader->getTechniqueHandle(technique);
        if (!handle)
            return false;
        const u32 word = handle->getCombination(entry);
        T::Shader* vertex = handle->getShader(T::StageVertex, word);
        T::Shader* pixelShader = handle->getShader(T::StagePixel, word);
        if (!vertex)
            return false;
        auto* vs = deviceShader<ID3D10VertexShader>(*vertex, T::StageVertex);
        auto* ps =
            pixel && pixelShader ? deviceShader<ID3D10PixelShader>(*pixelShader, T::StagePixel) : nullptr;
        bindShaders(vs, ps, nullptr);
        mpVertexRecord = vertex;
        mpDecl = mpShader->getDecl(3);
        setLayout();
        mpShaderSet = nullptr;
        return true;
    }

    /// Four vertices into the renderer's quad buffer, bound as stream 0 and drawn as a strip.
    void drawQuad(const ZeQuadVertex (&quad)[4]) {
        cTrans::VertexBuffer& buffer = *mRender.mpQuadVertexBuffer;
        if (void* memory = buffer.lock()) {
            std::memcpy(memory, quad, sizeof(quad));
            buffer.unlock();
        }
        ID3D10Buffer* vb = buffer.getBuffer();
        const UINT stride = sizeof(ZeQuadVertex), offset = 0;
        mpDevice->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
        mHasSources = false;
        mpStream = nullptr;
        setTopology(cTrans::TopologyTriangleStrip);
        mpDevice->Draw(4, 0);
    }

    void setViewport(const cTrans::Rect& rect) {
        const D3D10_VIEWPORT viewport = {rect.x0, rect.y0, UINT(rect.x1 - rect.x0), UINT(rect.y1 - rect.y0),
                                         0.0f,    1.0f};
        mpDevice->RSSetViewports(1, &viewport);
        mHasViewport = false;
    }

    void quadClear(const cTrans::ClearRecord& record) {
        const u32 savedA = mRender.mStencilA, savedB = mRender.mStencilB;
        if (record.mFlags & cTrans::ClearStencil)
            mRender.setStencilWords(1 | (record.mStencil & 0xFF) << 1, kStencilQuadB);
        else
            mRender.setStencilWords(0, savedB);
        const bool colour = (record.mFlags & cTrans::ClearColour) && mpColourView;
        u32 code = colour ? 0x03C842A0 : 0x000842A0;
        code = ((record.mFlags & cTrans::ClearDepth) && mpDepthView) ? (code & ~0x38u) | 0x43
                                                                     : (code & ~0x3Bu) | 0x40;
        mRender.applyStates(code, kDefaultBlend);
        mCode = -1;
        if (bindQuadTechnique(tCvScreenClear, 0, colour)) {
            const u32 c = zeSwapRedBlue(record.mColour);
            const f32 z = record.mDepth;
            const ZeQuadVertex quad[4] = {
                {-1, 1, z, c, 0, 0}, {-1, -1, z, c, 0, 1}, {1, 1, z, c, 1, 0}, {1, -1, z, c, 1, 1}};
            setViewport(record.mRect);
            drawQuad(quad);
            ++mStats.mQuadClears;
        }
        mRender.setStencilWords(savedA, savedB);
    }

    // Resolves.
    void resolve(const cTrans::ResolveRecord& record) {
        if (!mHasTarget || ((record.mDrawState >> 30) & mSkipMask))
            return;
        if (!mDrawnSinceResolve && mHasResolve && sameResolve(record, mResolve)) {
            ++mStats.mSkippedResolves;
            return;
        }
        mResolve = record;
        mHasResolve = true;
        mDrawnSinceResolve = false;
        mHasViewport = false;
        forgetShaders();
        mCode = -1;
        mBlend = -1;
        if (mpStreamOutTarget) {
            mpDevice->SOSetTargets(0, nullptr, nullptr);
            mpStreamOutTarget = nullptr;
        }
        cTrans::TextureBase* target = record.mpTarget;
        if (!mpColourView || !target)
            return;
        const Size& screen = mRender.mBackBufferSize;
        const cTrans::Rect whole = {0, 0, screen.w, screen.h};
        const bool depth = (record.mFlags & cTrans::ResolveDepth) != 0;
        if (depth || !(record.mSource == whole) || (mRender.mSLI && mRender.mOffScreenSampleCount == 1)) {
            copyByDrawing(record, depth);
            return;
        }
        ID3D10Resource* source = nullptr;
        mpColourView->GetResource(&source);
        ID3D10Resource* destination = target->getTexture(target->getCopy());
        if (source && destination) {
            D3D10_RESOURCE_DIMENSION dimension = D3D10_RESOURCE_DIMENSION_UNKNOWN;
            source->GetType(&dimension);
            D3D10_TEXTURE2D_DESC desc = {};
            if (dimension == D3D10_RESOURCE_DIMENSION_TEXTURE2D)
                static_cast<ID3D10Texture2D*>(source)->GetDesc(&desc);
            // A resolve needs a multisampled source; a single-sample one is copied.
            if (desc.SampleDesc.Count > 1) {
                mpDevice->ResolveSubresource(destination, record.mMip, source, 0,
                                             DXGI_FORMAT(target->getFormat()));
            } else {
                mpDevice->CopyResource(destination, source);
            }
            ++mStats.mResolves;
        }
        comRelease(source);
    }

    void copyByDrawing(const cTrans::ResolveRecord& record, bool depth) {
        cTrans::TextureBase& target = *record.mpTarget;
        ID3D10RenderTargetView* view =
            target.getTargetView(target.getCopy(), record.mSlice * target.getLevelCount() + record.mMip);
        if (!view)
            return;
        unbindResources();
        mpDevice->OMSetRenderTargets(1, &view, nullptr);
        mRender.applyStates(cTrans::kCopyDrawState, kDefaultBlend);
        const u32 samples = mRender.mOffScreenSampleCount;
        const u32 row = depth ? 4 : samples >= 8 ? 3 : samples >= 4 ? 2 : samples >= 2 ? 1 : 0;
        const bool bound = bindQuadTechnique(tCvResolve, row, true);
        if (bound) {
            const u32 sampler = mpShader->getParameterDesc(CvBaseSampler).mSamplerIndex;
            mRender.bindSampler(sampler, T::StagePixel, 0);
            ID3D10ShaderResourceView* source =
                depth ? mRender.mpOffScreenDepthResource : mRender.mpOffScreenTargetResource;
            mpDevice->PSSetShaderResources(0, 1, &source);
            // The source rectangle rides in the texture coordinates, so it lands at the destination point.
            const cTrans::Rect& s = record.mSource;
            const f32 x0 = f32(s.x0), y0 = f32(s.y0), x1 = f32(s.x1), y1 = f32(s.y1);
            const ZeQuadVertex quad[4] = {
                {-1, 1, 0, 0, x0, y0}, {-1, -1, 0, 0, x0, y1}, {1, 1, 0, 0, x1, y0}, {1, -1, 0, 0, x1, y1}};
            const cTrans::Rect destination = {record.mX, record.mY, record.mX + (s.x1 - s.x0),
                                              record.mY + (s.y1 - s.y0)};
            setViewport(destination);
            const D3D10_RECT scissor = {destination.x0, destination.y0, destination.x1, destination.y1};
            mpDevice->RSSetScissorRects(1, &scissor);
            drawQuad(quad);
            mpDevice->PSSetShaderResources(0, 1, kNoViews);
            ++mStats.mResolveDraws;
        }
        mpDevice->OMSetRenderTargets(1, &mpColourView, mpDepthView);
        restoreScissor();
        mCode = -1;
    }

    sRender& mRender;
    ID3D10Device* mpDevice;
    sShader* mpShader;
    SubmitStats& mStats;

    bool mDrawsBegun = false;
    bool mDepthOnly = false;
    u32 mSkipMask = 0;
    bool mDrawnSinceResolve = false;
    bool mHasResolve = false;
    cTrans::ResolveRecord mResolve;

    const cTrans::Viewport* mpViewport = nullptr;
    cTrans::Viewport mViewport;
    bool mHasViewport = false;
    const cTrans::Stream* mpStream = nullptr;
    ID3D10Buffer* mpIndexBuffer = nullptr;
    bool mHasIndexBuffer = false;
    cTrans::StreamSource mSources[4];
    bool mHasSources = false;
    s64 mTopology = -1;
    cTrans::VertexDecl* mpDecl = nullptr;
    const cTrans::ShaderRecord* mpShaderSet = nullptr;
    T::Shader* mpVertexRecord = nullptr;
    ID3D10VertexShader* mpVS = nullptr;
    ID3D10PixelShader* mpPS = nullptr;
    ID3D10GeometryShader* mpGS = nullptr;
    bool mHasShaders = false;
    T::Shader* mpLayoutVertex = nullptr;
    cTrans::VertexDecl* mpLayoutDecl = nullptr;
    ID3D10InputLayout* mpLayout = nullptr;
    bool mHasLayout = false;

    s64 mCode = -1, mBlend = -1;
    u32 mStencilA = 0, mStencilB = 0;

    ID3D10ShaderResourceView* mResource[kStageNum][kSlotNum] = {};
    u32 mSampler[kStageNum][kSlotNum];  // descriptor indices; ~0 unknown
    ID3D10Buffer* mRegister[kStageNum][kRegisterNum] = {};
    uintptr_t mWritten[sShader::kParameterMax] = {};
    u8 mWrittenValid[sShader::kParameterMax] = {};
    u32 mDirty[sShader::kConstantMax / 32] = {};

    cTrans::TargetRecord mTarget;
    bool mHasTarget = false;
    ID3D10RenderTargetView* mpColourView = nullptr;
    ID3D10DepthStencilView* mpDepthView = nullptr;
    ID3D10Buffer* mpStreamOutTarget = nullptr;
    u32 mStreamOutOffset = 0;
};

void sRender::render() {
    if (mDisableRendering || mChangeFlags || !mpD3DDevice || !sShader::spInstance)
        return;
    const u32 parity = mFrameParity ^ 1;
    mReductionTarget = 0;
    mStencilA = 0;
    mStencilB = 0x00001110;
    forgetAppliedStates();
    if (mSLI) {
        for (ID3D10DepthStencilView* depth : {mpDepthStencilSurface, mpOffScreenDepth}) {
            if (depth)
                mpD3DDevice->ClearDepthStencilView(depth, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, 1.0f, 0);
        }
        if (mpOffScreenTarget) {
            const FLOAT black[4] = {};
            mpD3DDevice->ClearRenderTargetView(mpOffScreenTarget, black);
        }
    }
    Submission submission(*this);
    submission.run(mpSortList[parity], mSortCount[parity]);
    mpD3DDevice->ClearState();
    forgetAppliedStates();
}
