// Command execution: one frame's merged command list played on the device, every call filtered through
// what the execution set last.
#include "FwOs.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "sRender.h"
#include "sRenderCom.h"
#include "sShader.h"

#include <d3d9.h>

#include <cstring>

namespace {

using T = cTrans::Technique;

// Clears bit 2 (alpha test) and bits 22 to 25 (colour mask), the positions setDrawState reads. The
// pass bits 30 and 31 survive the mask.
constexpr u32 kDepthOnlyMask = 0xFC3FFFFB;  // alpha test and colour writes off
// The cached words are u32 widened to s64, so no real word, not even 0xFFFFFFFF, compares equal to
// -1.
constexpr s64 kUnknown = -1;
// forgetMissing masks parameter numbers with this value minus one, which indexes correctly only
// while it is a power of two.
constexpr u32 kStageParameterMax = sShader::kParameterMax;
constexpr u32 kSamplerCache = 16;
// Registers are taken from an 8-bit field, so none can equal this marker.
constexpr u32 kNoRegister = 0xFFFF;

/// The viewport a record names on the device, halved (rounding sizes up) for a reduced target.
D3DVIEWPORT9 deviceViewport(const cTrans::Viewport& record, bool reduced) {
    const cTrans::Rect& r = record.mRect[0];
    D3DVIEWPORT9 viewport = {DWORD(r.x0 > 0 ? r.x0 : 0), DWORD(r.y0 > 0 ? r.y0 : 0), DWORD(r.x1 - r.x0),
                             DWORD(r.y1 - r.y0),         record.mMinDepth[0],        record.mMaxDepth[0]};
    if (reduced) {
        viewport.X /= 2;
        viewport.Y /= 2;
        // Adding one before halving keeps small viewports alive: a width of 1 stays 1 instead of
        // becoming 0, and 641 becomes 321.
        viewport.Width = (viewport.Width + 1) / 2;
        viewport.Height = (viewport.Height + 1) / 2;
    }
    return viewport;
}

// Compares member by member, so padding bytes cannot make two equal records differ. setTarget uses
// it to drop a repeated target; a new field that affects the binding has to be added here too.
bool sameTarget(const cTrans::TargetRecord& a, const cTrans::TargetRecord& b) {
    return a.mpTexture == b.mpTexture && a.mZero == b.mZero && a.mMip == b.mMip && a.mSlice == b.mSlice &&
           a.mSampleCount == b.mSampleCount && a.mColourFormat == b.mColourFormat && a.mWidth == b.mWidth &&
           a.mHeight == b.mHeight && a.mDepthFormat == b.mDepthFormat && a.mHalfSize == b.mHalfSize;
}

// The draw-state word is part of the comparison, so two otherwise equal copies with different pass
// bits count as different.
bool sameCopy(const cTrans::ResolveRecord& a, const cTrans::ResolveRecord& b) {
    return a.mpTarget == b.mpTarget && a.mFlags == b.mFlags && a.mSource == b.mSource && a.mX == b.mX &&
           a.mY == b.mY && a.mMip == b.mMip && a.mSlice == b.mSlice && a.mDrawState == b.mDrawState;
}

/// Level `mip` (of `face` for cube maps) of a device texture, with a reference; null without one.
IDirect3DSurface9* surfaceOf(IDirect3DBaseTexture9* texture, u32 mip, u32 face) {
    if (!texture)
        return nullptr;
    // Stays null for a texture that is neither 2D nor cube, so callers test the result. For a 2D
    // texture `face` is ignored. Whoever gets a surface must release it.
    IDirect3DSurface9* surface = nullptr;
    if (texture->GetType() == D3DRTYPE_CUBETEXTURE)
        static_cast<IDirect3DCubeTexture9*>(texture)->GetCubeMapSurface(D3DCUBEMAP_FACES(face), mip,
                                                                        &surface);
    else if (texture->GetType() == D3DRTYPE_TEXTURE)
        static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(mip, &surface);
    return surface;
}

/// Four registers from a slot's value: its first component is the value, the rest 0.
struct Register {
    // A float constant register is four words wide and the device reads whole registers, so a
    // single value needs the three zeros behind it. The low 32 bits are stored as they are, which
    // passes a float's bit pattern through unchanged.
    u32 mWord[4] = {};
    explicit Register(uintptr_t value) { mWord[0] = u32(value); }
};

}  // namespace

/// The state of one execution: what it last set on the device (kUnknown or null: set it again).
class sRender::Execution {
public:
    explicit Execution(sRender& render)
        : mRender(render), mpDevice(render.mpD3DDevice), mpShader(sShader::spInstance),
          mStats(render.mExecuteStats) {
        mStats = ExecuteStats();
        // Sets every entry to 0xFFFFFFFF. Descriptor indices are 8 bits wide, so the first texture
        // on a cached sampler always applies its sampler states.
        std::memset(mSampler, 0xFF, sizeof(mSampler));
    }
    ~Execution() { comRelease(mpCopySurface); }

    void run(const SortItem* items, u32 count) {
        for (u32 i = 0; i < count; ++i) {
            // Records are scattered in memory, so the one two items ahead is fetched early. The
            // test keeps the lookahead from reading past the end of the list.
            if (i + 2 < count)
                __builtin_prefetch(items[i + 2].mpRecord);
            execute(items[i].mpRecord);
        }
        finish();
    }

private:
    struct Value {
        // Zero is a legitimate value (a null texture, false), so whether anything was sent is told
        // by mRegister and not by this field.
        uintptr_t mValue = 0;
        u16 mRegister = kNoRegister;  // kNoRegister: not sent
    };

    void execute(const void* record) {
        // A record starts with its command type as a 32-bit word; that word alone decides which
        // record type the pointer is cast to.
        switch (*static_cast<const u32*>(record)) {
        case cTrans::CommandScissor: {
            const cTrans::Rect& r = static_cast<const cTrans::ScissorRecord*>(record)->mRect;
            const RECT rect = {r.x0, r.y0, r.x1, r.y1};
            // Not cached. setTarget resets the scissor to the whole target, so a scissor record
            // takes effect only when it comes after its target.
            mpDevice->SetScissorRect(&rect);
            break;
        }
        case cTrans::CommandStencil: {
            const auto& state = *static_cast<const cTrans::StencilRecord*>(record);
            // Goes straight to the device, past setState: it is not counted in mRenderStates, and
            // mDrawState and mBlend do not learn of it. A field those words also cover would keep
            // this value until the word is sent again.
            mpDevice->SetRenderState(D3DRENDERSTATETYPE(state.mField), state.mValue);
            break;
        }
        case cTrans::CommandDrawIndexed:
        case cTrans::CommandDraw:
        case cTrans::CommandDrawCall:
            draw(*static_cast<const cTrans::DrawHeader*>(record));
            break;
        case cTrans::CommandRenderTarget:
            setTarget(*static_cast<const cTrans::TargetRecord*>(record));
            break;
        case cTrans::CommandClear:
            clear(*static_cast<const cTrans::ClearRecord*>(record));
            break;
        case cTrans::CommandResolve:
            copy(*static_cast<const cTrans::ResolveRecord*>(record));
            break;
        case cTrans::CommandDepthOnly:
            // Takes effect in draw, which masks the record's state word while the flag is set.
            mDepthOnly = static_cast<const cTrans::ValueRecord*>(record)->mValue != 0;
            mDrawState = kUnknown;
            break;
        case cTrans::CommandCallback: {
            const auto& callback = *static_cast<const cTrans::CallbackRecord*>(record);
            // Drops the scene, binding, geometry and declaration. Draw state, blend, viewport,
            // current shaders and sent values stay cached, so a routine has to leave those as it
            // found them. Without the flag the routine may run inside an open scene.
            if (callback.mResetCache) {
                endScene();
                mpBinding = nullptr;
                mpGeometry = nullptr;
                mpDecl = nullptr;
            }
            callback.mpRoutine(callback.mArgument, callback.mSecond);
            break;
        }
        case kClipPlaneCommand: {
            const auto* words = static_cast<const u32*>(record);
            // Word 1 is the plane index and words 2 to 5 the four floats, copied out because the
            // record is read as integers. This does not enable clipping; the stream's mClip does,
            // and setGeometry then overwrites plane 0.
            f32 plane[4];
            std::memcpy(plane, words + 2, sizeof(plane));
            mpDevice->SetClipPlane(words[1], plane);
            break;
        }
        case cTrans::CommandSkipMask:
            // Tested against the top two bits of later draw and copy state words; 0 lets
            // everything through.
            mPassMask = static_cast<const cTrans::ValueRecord*>(record)->mValue;
            break;
        case cTrans::CommandRawTarget:
            rawTarget(static_cast<const cTrans::RawTargetRecord*>(record)->mpTarget);
            break;
        default:  // 6, 13 to 16, 18 and unknown words
            break;
        }
    }

    static constexpr u32 kClipPlaneCommand = 12;

    void endScene() {
        // draw opens the scene on demand, so calling this without an open scene does nothing and
        // keeps begin and end paired.
        if (mInScene)
            mpDevice->EndScene();
        mInScene = false;
    }

    /// What a target change or a clear makes the next draw set again.
    void forgetDrawState() {
        // A null pointer matches no stream or binding a draw brings, so the next draw goes through
        // setGeometry and setShaders again. Viewport, clip enable, current shaders and sent values
        // are not touched; callers that disturb those reset them themselves.
        mpBinding = nullptr;
        mpGeometry = nullptr;
        mpDecl = nullptr;
        mDrawState = kUnknown;
        mBlend = kUnknown;
    }

    void setState(D3DRENDERSTATETYPE state, DWORD value) {
        mpDevice->SetRenderState(state, value);
        ++mStats.mRenderStates;
    }

    // Draws.
    void draw(const cTrans::DrawHeader& record) {
        // Bits 30 and 31 name the passes of the draw. With 0x40000000 the shift gives 1, so mask 1
        // skips it and mask 2 draws it. Before the first target record nothing is drawn.
        if (!mHasTarget || ((record.mDrawState >> 30) & mPassMask)) {
            ++mStats.mSkippedDraws;
            return;
        }
        const cTrans::ShaderRecord* binding = record.mpShader;
        T* technique = binding ? binding->mpTechnique : nullptr;
        T::Shader* vertex = technique ? technique->getShaderAt(T::StageVertex, binding->mVertex) : nullptr;
        // Covers a missing binding, a missing technique and a vertex shader the technique does not
        // return. Leaving here means no scene is opened and no state is changed.
        if (!vertex) {
            ++mStats.mSkippedDraws;
            return;
        }
        // Opened by the first draw that gets this far, and kept open over the following draws
        // until something calls endScene.
        if (!mInScene) {
            mpDevice->BeginScene();
            mInScene = true;
        }
        // A draw without a viewport keeps the one on the device, which after a change of target 0
        // or a clear is the whole target.
        if (record.mpViewport)
            setViewport(*record.mpViewport);
        // Compared by address: a stream object whose contents change between two draws is not
        // noticed. A draw without a stream keeps the previous geometry.
        if (record.mpStream && record.mpStream != mpGeometry)
            setGeometry(*record.mpStream);
        setDrawState(mDepthOnly ? record.mDrawState & kDepthOnlyMask : record.mDrawState);
        setBlend(record.mBlend);
        T::Shader* pixel = technique->getShaderAt(T::StagePixel, binding->mPixel);
        // On failure mpBinding keeps its old value, so the next draw with this binding tries again
        // instead of drawing with the wrong shaders.
        if (binding != mpBinding) {
            if (!setShaders(vertex, pixel)) {
                ++mStats.mSkippedDraws;
                return;
            }
            mpBinding = binding;
        }
        // Runs on each draw, even with an unchanged binding; the value cache makes that cheap. The
        // binding holds the vertex shader's values first and the pixel shader's right after: with
        // 5 vertex references the pixel values start at mpValue[5].
        sendValues(*vertex, binding->mpValue, false);
        if (pixel)
            sendValues(*pixel, binding->mpValue + vertex->getReferenceNum(), true);
        call(record);
    }

    void setViewport(const cTrans::Viewport& record) {
        const D3DVIEWPORT9 viewport = deviceViewport(record, mReduced);
        // A bytewise compare works because the structure is six 4-byte members without padding.
        // mHasViewport is false once something else has changed the device's viewport.
        if (mHasViewport && std::memcmp(&viewport, &mViewport, sizeof(viewport)) == 0)
            return;
        mViewport = viewport;
        mHasViewport = true;
        mpDevice->SetViewport(&viewport);
    }

    void setGeometry(const cTrans::Stream& stream) {
        mpGeometry = &stream;
        const s64 clip = stream.mClip & 1;
        // mClip survives forgetDrawState, so the enable state is sent only when clipping really
        // switches on or off.
        if (clip != mClip) {
            setState(D3DRS_CLIPPLANEENABLE, DWORD(clip));
            mClip = clip;
        }
        // The plane belongs to the stream, so it is sent with each new clipping stream, even when
        // the enable state did not change.
        if (clip)
            mpDevice->SetClipPlane(0, &stream.mClipPlane.x);
        mpDevice->SetIndices(stream.mpIndexBuffer);
        IDirect3DVertexDeclaration9* decl = stream.mpDecl ? stream.mpDecl->getHandle() : nullptr;
        if (decl != mpDecl) {
            mpDevice->SetVertexDeclaration(decl);
            mpDecl = decl;
        }
        // Sets all four slots, empty ones included; otherwise buffers of the previous geometry
        // would stay bound in slots this one does not use.
        for (u32 i = 0; i < 4; ++i) {
            const cTrans::StreamSource& source = stream.mSource[i];
            mpDevice->SetStreamSource(i, source.mpBuffer, source.mpBuffer ? source.mOffset : 0,
                                      source.mpBuffer ? source.mStride : 0);
        }
    }

    // Sets the depth, alpha-test, cull, colour-mask, scissor, point-sprite and multisampling states of a
    // draw-state word when it changed. `kDrawCullSwap` mirrors the cull; a reduced target always takes
    // alpha writes.
    void setDrawState(u32 word) {
        // Comparing the whole word is enough because mReduced, which also shapes the result,
        // changes only in setTarget, and that forgets the word.
        if (s64(word) == mDrawState)
            return;
        mDrawState = word;
        const bool alphaTest = (word >> 2) & 1;
        setState(D3DRS_ALPHATESTENABLE, alphaTest);
        // The function and reference are left stale while the test is off. Turning it on changes
        // the word, so they are sent then.
        if (alphaTest) {
            setState(D3DRS_ALPHAFUNC, (word >> 7) & 0xF);
            setState(D3DRS_ALPHAREF, (word >> 11) & 0xFF);
        }
        u32 colour = (word >> 22) & 0xF;
        // The low three bits are the colour channels and bit 3 is alpha: a mask of 0x7 becomes
        // 0xF. A depth-only draw, whose mask is 0, still gets 0x8 here.
        if (mReduced)
            colour = (colour & 0x7) | 0x8;
        setState(D3DRS_COLORWRITEENABLE, colour);
        u32 cull = (word >> 19) & 0x7;
        // CW (2) becomes CCW (3) and the reverse, while NONE (1) stays NONE. Any other number ends
        // as CW.
        if (word & cTrans::kDrawCullSwap)
            cull = cull == D3DCULL_NONE ? u32(D3DCULL_NONE)
                   : cull == D3DCULL_CW ? u32(D3DCULL_CCW)
                                        : u32(D3DCULL_CW);
        setState(D3DRS_CULLMODE, cull);
        setState(D3DRS_POINTSPRITEENABLE, (word >> 27) & 1);
        setState(D3DRS_SCISSORTESTENABLE, (word >> 26) & 1);
        setState(D3DRS_ZENABLE, word & 1);
        setState(D3DRS_MULTISAMPLEANTIALIAS, (word >> 29) & 1);
        setState(D3DRS_ZWRITEENABLE, (word >> 1) & 1);
        // The compare function has no effect with depth testing off, so the call is saved.
        if (word & 1)
            setState(D3DRS_ZFUNC, (word >> 3) & 0xF);
    }

    void setBlend(u32 word) {
        if (s64(word) == mBlend)
            return;
        mBlend = word;
        // The default word stands for blending off. The factors on the device stay as they were,
        // and the next other word sends them all again.
        if (word == cTrans::kDefaultBlend) {
            setState(D3DRS_ALPHABLENDENABLE, FALSE);
            return;
        }
        setState(D3DRS_ALPHABLENDENABLE, TRUE);
        setState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
        // Low half: source factor in bits 0 to 4, operation in 5 to 7, destination in 8 to 15; the
        // high half repeats this for alpha. For example 0x06220625 gives source 5 (source alpha),
        // operation 1 (add) and destination 6 (inverse source alpha) for colour, and 2 (one), 1
        // and 6 for alpha.
        setState(D3DRS_BLENDOP, (word >> 5) & 0x7);
        setState(D3DRS_SRCBLEND, word & 0x1F);
        setState(D3DRS_DESTBLEND, (word >> 8) & 0xFF);
        // A reduced target gathers coverage in its alpha, whatever the word asks for: new = source
        // + old * (1 - source). Drawing 0.5 over 0.5 gives 0.75. Draws with the default word do
        // not come here and write their alpha directly.
        if (mReduced) {
            setState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
            setState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
            setState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);
        } else {
            setState(D3DRS_BLENDOPALPHA, (word >> 21) & 0x7);
            setState(D3DRS_SRCBLENDALPHA, (word >> 16) & 0x1F);
            setState(D3DRS_DESTBLENDALPHA, (word >> 24) & 0xFF);
        }
    }

    /// The binding's device shaders, made on first use; values of the previous shaders' parameters that
    /// the new ones do not read are forgotten. False when the vertex shader cannot be made.
    bool setShaders(T::Shader* vertex, T::Shader* pixel) {
        // The made shader is stored on the technique's shader object, so it outlives this
        // execution and later frames find it ready.
        if (!vertex->mpDevice) {
            IDirect3DVertexShader9* made = nullptr;
            sRender::checkResult(
                mpDevice->CreateVertexShader(reinterpret_cast<const DWORD*>(vertex->mpCode), &made),
                "IRender->getDevice()->CreateVertexShader((DWORD*)pvs->pcode,&pshader)");
            vertex->mpDevice = made;
        }
        if (pixel && !pixel->mpDevice) {
            IDirect3DPixelShader9* made = nullptr;
            sRender::checkResult(
                mpDevice->CreatePixelShader(reinterpret_cast<const DWORD*>(pixel->mpCode), &made),
                "IRender->getDevice()->CreatePixelShader((DWORD*)pps->pcode,&pshader)");
            pixel->mpDevice = made;
        }
        // Only the vertex shader decides the result. A pixel shader without a device object is
        // bound as null below and the draw goes on.
        if (!vertex->mpDevice)
            return false;
        if (vertex != mpVertex) {
            // Must run before mpVertex is replaced, since it compares the outgoing shader's
            // parameters with the incoming one's.
            forgetMissing(mpVertex, vertex, false);
            mpDevice->SetVertexShader(static_cast<IDirect3DVertexShader9*>(vertex->mpDevice));
            mpVertex = vertex;
            ++mStats.mShaders;
        }
        // mpPixel starts null, and null is also a valid choice. mHasPixel tells the two apart, so
        // a first draw without a pixel shader still sets null on the device.
        if (pixel != mpPixel || !mHasPixel) {
            forgetMissing(mpPixel, pixel, true);
            mpDevice->SetPixelShader(pixel ? static_cast<IDirect3DPixelShader9*>(pixel->mpDevice) : nullptr);
            mpPixel = pixel;
            mHasPixel = true;
            ++mStats.mShaders;
        }
        return true;
    }

    /// Forgets the values of the parameters `before` read and `after` does not.
    void forgetMissing(const T::Shader* before, const T::Shader* after, bool pixel) {
        if (!before)
            return;
        // A new stamp marks all older entries of mSeen as unseen without clearing the array. It is
        // raised before use, so the initial zeros never match.
        ++mStamp;
        for (u32 r = 0; after && r < after->getReferenceNum(); ++r)
            mSeen[after->mpReferences[r] & 0xFFFF & (kStageParameterMax - 1)] = mStamp;
        Value* values = mValue[pixel ? 1 : 0];
        for (u32 r = 0; r < before->getReferenceNum(); ++r) {
            const u32 parameter = before->mpReferences[r] & 0xFFFF & (kStageParameterMax - 1);
            // The new shader may put another parameter in the same register. If A reads parameter
            // 7 from register 3 and B reads 9 from it, then on A, B, A the value of 7 must be sent
            // again even though it did not change. With a null `after`, every parameter of
            // `before` is forgotten.
            if (mSeen[parameter] != mStamp)
                values[parameter].mRegister = kNoRegister;
        }
    }

    /// The shader's values that differ from those last sent for their parameters (or that it reads from
    /// another register), class by class.
    void sendValues(const T::Shader& shader, const uintptr_t* values, bool pixel) {
        Value* cache = mValue[pixel ? 1 : 0];
        const u32 samplers = shader.getSamplerNum(), booleans = shader.getBoolNum();
        for (u32 r = 0; r < shader.getReferenceNum(); ++r) {
            const u32 word = shader.mpReferences[r];
            const u32 parameter = word & 0xFFFF;
            // Skipped without shifting the others: values are indexed by reference position, not
            // by the number sent.
            if (parameter >= kStageParameterMax)
                continue;
            const u16 reg = u16((word >> 16) & 0xFF);
            Value& cached = cache[parameter];
            // Slots are compared as raw words. For a pointer that means the address, so new data
            // written behind the same pointer is not sent again while the parameter stays cached.
            if (cached.mRegister == reg && cached.mValue == values[r])
                continue;
            cached.mRegister = reg;
            cached.mValue = values[r];
            // References are ordered samplers, booleans, then the rest, so the position tells the
            // class. With 2 samplers and 1 boolean, references 0 and 1 are textures, 2 is a
            // boolean and 3 onwards are values.
            if (r < samplers)
                sendTexture(word, values[r], pixel);
            else if (r < samplers + booleans)
                sendBool(reg, values[r], pixel);
            else
                sendValue(word, values[r], pixel);
        }
    }

    void sendTexture(u32 word, uintptr_t value, bool pixel) {
        // For a sampler the top byte is its descriptor: 0x05020011 is parameter 0x11 on sampler 2
        // with descriptor 5. Vertex samplers have their own device numbers, starting at
        // D3DVERTEXTEXTURESAMPLER0.
        const u32 sampler = (word >> 16) & 0xFF, descriptor = word >> 24;
        const u32 device = pixel ? sampler : D3DVERTEXTEXTURESAMPLER0 + sampler;
        mpDevice->SetTexture(device, reinterpret_cast<IDirect3DBaseTexture9*>(value));
        ++mStats.mTextures;
        // Filter and address states belong to the sampler and survive a texture change, so they
        // are sent only for a new descriptor. Samplers beyond the cache get their texture but no
        // states from here.
        if (sampler < kSamplerCache && mSampler[pixel ? 1 : 0][sampler] != descriptor) {
            mSampler[pixel ? 1 : 0][sampler] = descriptor;
            mRender.applySampler(descriptor, mpDevice, device, pixel);
        }
    }

    void sendBool(u32 reg, uintptr_t value, bool pixel) {
        const BOOL on = value != 0;
        if (pixel)
            mpDevice->SetPixelShaderConstantB(reg, &on, 1);
        else
            mpDevice->SetVertexShaderConstantB(reg, &on, 1);
        ++mStats.mConstants;
    }

    /// A value reference. The project's byte code keeps integers and booleans in float registers: they go
    /// as 1.0 / 0.0 or the number.
    void sendValue(u32 word, uintptr_t value, bool pixel) {
        const u32 parameter = word & 0xFFFF, reg = (word >> 16) & 0xFF, registers = word >> 24;
        const u32 type = mpShader ? mpShader->getParameterDesc(parameter).getType() : u32(sShader::TypeFloat);
        const void* data = nullptr;
        u32 count = 1;
        Register single(value);
        // The slot holds a pointer or the value itself. A reference type points to a counted array
        // (top bit of the count masked off), a non-zero register count means a pointer to that
        // many registers, and a Float4 points to one. Anything else is in the slot.
        if (type == sShader::TypeFloat4Ref) {
            const auto* array = reinterpret_cast<const sShader::RefArray*>(value);
            count = array ? array->mCount & 0x7FFFFFFF : 0;
            data = array ? array->mpData : nullptr;
        } else if (registers) {
            count = registers;
            data = reinterpret_cast<const void*>(value);
        } else if (type == sShader::TypeFloat4) {
            data = reinterpret_cast<const void*>(value);
        } else {
            if (type == sShader::TypeBool || type == sShader::TypeInt) {
                // The slot is cut to 32 bits and read as signed: 0xFFFFFFFD is sent as -3.0. Plain
                // floats skip this, since their bits are already right.
                const f32 number =
                    type == sShader::TypeBool ? (value != 0 ? 1.0f : 0.0f) : f32(s32(u32(value)));
                std::memcpy(single.mWord, &number, 4);
            }
            data = single.mWord;
        }
        // A null pointer or an empty array sends nothing, and the registers keep their earlier
        // contents.
        if (!data || count == 0)
            return;
        if (pixel)
            mpDevice->SetPixelShaderConstantF(reg, static_cast<const f32*>(data), count);
        else
            mpDevice->SetVertexShaderConstantF(reg, static_cast<const f32*>(data), count);
        ++mStats.mConstants;
    }

    void call(const cTrans::DrawHeader& header) {
        ++mStats.mDraws;
        const auto& record = static_cast<const cTrans::DrawRecord&>(header);
        // The low byte is the primitive type and the upper 24 bits the count: 0xC04 is 12
        // triangles of a triangle list (4).
        const auto type = D3DPRIMITIVETYPE(record.mTopologyCount & 0xFF);
        const u32 primitives = record.mTopologyCount >> 8;
        switch (header.mType) {
        case cTrans::CommandDrawIndexed: {
            // The record's vertex range; without one the stream's vertices from the base vertex on.
            const s32 count = header.mpStream ? header.mpStream->mSource[0].mCount : 0;
            u32 minIndex = record.mMinIndex, vertices = record.mVertexNum;
            // With 100 vertices in the stream and base vertex 40, the range is 0 to 59. When the
            // stream is missing or not longer than the base vertex, 0xFFFF is passed instead.
            if (vertices == 0) {
                minIndex = 0;
                vertices = count > record.mBaseVertex ? u32(count - record.mBaseVertex) : 0xFFFF;
            }
            mpDevice->DrawIndexedPrimitive(type, record.mBaseVertex, minIndex, vertices, record.mStartIndex,
                                           primitives);
            break;
        }
        case cTrans::CommandDraw:
            mpDevice->DrawPrimitive(type, u32(record.mBaseVertex), primitives);
            break;
        case cTrans::CommandDrawCall: {
            const auto& routine = static_cast<const cTrans::DrawCallRecord&>(header);
            // The routine runs inside the scene with this draw's states, shaders and values
            // already set. Device changes it makes are not seen by the caches.
            routine.mpRoutine(routine.mArgument, routine.mSecond);
            break;
        }
        default:
            break;
        }
    }

    // Targets, clears and copies.
    void unbindTextures(u32 count) {
        for (u32 i = 0; i < count; ++i)
            mpDevice->SetTexture(i, nullptr);
    }

    void setCopySurface(IDirect3DSurface9* surface) {
        // Taken before the old reference is released, so setting the surface already held cannot
        // destroy it.
        if (surface)
            surface->AddRef();
        comRelease(mpCopySurface);
        mpCopySurface = surface;
    }

    void setTarget(const cTrans::TargetRecord& record) {
        // After a raw target the device no longer holds mTarget, so even an equal record must be
        // applied again.
        if (mHasTarget && !mTargetStale && sameTarget(record, mTarget))
            return;
        endScene();
        forgetDrawState();
        mTarget = record;
        mHasTarget = true;
        mTargetStale = false;
        mRetargeted = true;
        mReduced = record.mHalfSize != 0;
        // A texture must not be sampled while it is the render target. The device's pixel textures
        // are now null, so the pixel value cache is dropped as well; otherwise sendValues would
        // take the old textures for still bound.
        unbindTextures(16);
        for (Value& value : mValue[1])
            value.mRegister = kNoRegister;
        std::memset(mSampler[1], 0xFF, sizeof(mSampler[1]));
        IDirect3DSurface9* colour = nullptr;
        // Both branches yield a reference of this method's own, the off-screen target through an
        // explicit AddRef, so the release below balances either way.
        if (record.mpTexture)
            colour = surfaceOf(record.mpTexture, record.mMip, record.mSlice);
        else if (record.mColourFormat >= 0 && mRender.mpOffScreenTarget)
            (colour = mRender.mpOffScreenTarget)->AddRef();
        // Target 0 cannot be unbound: a depth-only target keeps the colour surface the device holds.
        if (colour) {
            mpDevice->SetRenderTarget(0, colour);
            ++mStats.mTargets;
            mHasViewport = false;  // a new target 0 sets the viewport to the whole target
        }
        // A depth-only target sets null here, which makes copy skip its work until a target with
        // colour comes.
        setCopySurface(colour);
        comRelease(colour);
        for (u32 i = 1; i < 4; ++i)
            mpDevice->SetRenderTarget(i, nullptr);
        // A negative format means no depth surface. mHasDepth remembers it for clear.
        mpDevice->SetDepthStencilSurface(record.mDepthFormat < 0 ? nullptr : depthFor(record));
        mHasDepth = record.mDepthFormat >= 0;
        const RECT whole = {0, 0, LONG(record.mWidth), LONG(record.mHeight)};
        mpDevice->SetScissorRect(&whole);
    }

    IDirect3DSurface9* depthFor(const cTrans::TargetRecord& record) {
        if (IDirect3DSurface9* offScreen = mRender.mpOffScreenDepth) {
            D3DSURFACE_DESC desc = {};
            offScreen->GetDesc(&desc);
            // Direct3D 9 needs a depth surface at least as large as the target and with the same
            // multisampling. A 1280x720 off-screen depth serves a 640x360 target, but not a
            // 1920x1080 one. The returned surface is borrowed; no reference is added.
            if (desc.Width >= record.mWidth && desc.Height >= record.mHeight &&
                u32(desc.MultiSampleType) == (record.mSampleCount & 0x7F))
                return offScreen;
        }
        return mRender.mpDepthStencilSurface;
    }

    void rawTarget(IDirect3DSurface9* surface) {
        endScene();
        if (surface) {
            mpDevice->SetRenderTarget(0, surface);
            mHasViewport = false;
        }
        for (u32 i = 1; i < 4; ++i)
            mpDevice->SetRenderTarget(i, nullptr);
        mpDevice->SetDepthStencilSurface(nullptr);
        mHasDepth = false;
        // mTarget and the copy surface still describe the last recorded target, so the next target
        // record must not be skipped as a repeat, and copies go on reading the earlier colour
        // surface.
        mTargetStale = true;
    }

    void clear(const cTrans::ClearRecord& record) {
        endScene();
        forgetDrawState();
        mRetargeted = true;
        DWORD flags = 0;
        if (record.mFlags & cTrans::ClearColour)
            flags |= D3DCLEAR_TARGET;
        // Direct3D 9 rejects the whole clear when depth or stencil is asked for without a depth
        // surface, and the colour would be lost with it.
        if (mHasDepth) {
            flags |= (record.mFlags & cTrans::ClearDepth) ? D3DCLEAR_ZBUFFER : 0;
            flags |= (record.mFlags & cTrans::ClearStencil) ? D3DCLEAR_STENCIL : 0;
        }
        if (!flags)
            return;
        // Clears are cut by the viewport: the whole target first.
        if (mHasTarget) {
            // Leaves this viewport on the device and marks the cached one invalid, so the next
            // draw that names a viewport sends it again.
            const D3DVIEWPORT9 whole = {0, 0, mTarget.mWidth, mTarget.mHeight, 0.0f, 1.0f};
            mpDevice->SetViewport(&whole);
            mHasViewport = false;
        }
        const cTrans::Rect& r = record.mRect;
        const D3DRECT rect = {r.x0, r.y0, r.x1, r.y1};
        // A count of 0 with no rectangle clears the whole viewport.
        mpDevice->Clear(record.mLimited ? 1 : 0, record.mLimited ? &rect : nullptr, flags, record.mColour,
                        record.mDepth, record.mStencil);
    }

    // Copies a rectangle of the copy surface into a texture level and slice. Skipped when the pass mask
    // leaves it out, or when it repeats the last copy with no target change between.
    void copy(const cTrans::ResolveRecord& record) {
        if (!mHasTarget || ((record.mDrawState >> 30) & mPassMask))
            return;
        // Only setTarget and clear raise mRetargeted; draws in between do not.
        if (!mRetargeted && mHasCopy && sameCopy(record, mLastCopy)) {
            ++mStats.mSkippedCopies;
            return;
        }
        // Remembered before the surfaces are checked, so a copy that finds no surface also counts
        // as the last one and its repeats are skipped.
        mLastCopy = record;
        mHasCopy = true;
        mRetargeted = false;
        mHasViewport = false;
        forgetDrawState();
        cTrans::TextureBase* target = record.mpTarget;
        if (!mpCopySurface || !target)
            return;
        IDirect3DSurface9* destination = surfaceOf(target->getView(), record.mMip, record.mSlice);
        if (!destination)
            return;
        endScene();
        const cTrans::Rect& s = record.mSource;
        const RECT source = {s.x0, s.y0, s.x1, s.y1};
        // The destination has the source's size, so nothing is scaled: source (10,20)-(110,70)
        // placed at (0,0) fills (0,0)-(100,50).
        const RECT to = {record.mX, record.mY, record.mX + (s.x1 - s.x0), record.mY + (s.y1 - s.y0)};
        mpDevice->StretchRect(mpCopySurface, &source, destination, &to, D3DTEXF_NONE);
        destination->Release();
        ++mStats.mCopies;
    }

    void finish() {
        endScene();
        // The device holds references to what is bound, so unbinding lets those resources be
        // released after the frame. Target 0 cannot be null and stays.
        for (u32 i = 1; i < 4; ++i)
            mpDevice->SetRenderTarget(i, nullptr);
        mpDevice->SetDepthStencilSurface(nullptr);
        mpDevice->SetIndices(nullptr);
        for (u32 i = 0; i < 4; ++i)
            mpDevice->SetStreamSource(i, nullptr, 0, 0);
        mpDevice->SetVertexShader(nullptr);
        mpDevice->SetPixelShader(nullptr);
        unbindTextures(8);
        mpDevice->SetTexture(D3DDMAPSAMPLER, nullptr);
        for (u32 i = 0; i < 4; ++i)
            mpDevice->SetTexture(D3DVERTEXTEXTURESAMPLER0 + i, nullptr);
    }

    sRender& mRender;
    IDirect3DDevice9* mpDevice;
    sShader* mpShader;
    ExecuteStats& mStats;

    bool mInScene = false;
    // Meaningful only once mHasTarget is set; mLastCopy depends on mHasCopy in the same way.
    cTrans::TargetRecord mTarget;
    bool mHasTarget = false;
    bool mTargetStale = false;  // a raw target replaced it on the device
    bool mHasDepth = false;
    bool mReduced = false;
    bool mDepthOnly = false;
    bool mRetargeted = false;  // a clear or target change since the last copy
    cTrans::ResolveRecord mLastCopy;
    bool mHasCopy = false;
    u32 mPassMask = 0;
    IDirect3DSurface9* mpCopySurface = nullptr;  // held
    D3DVIEWPORT9 mViewport = {};
    bool mHasViewport = false;
    const cTrans::Stream* mpGeometry = nullptr;
    IDirect3DVertexDeclaration9* mpDecl = nullptr;
    const cTrans::ShaderRecord* mpBinding = nullptr;
    // Kept when the binding is forgotten: forgetMissing needs to know whose parameters the value
    // cache describes.
    T::Shader* mpVertex = nullptr;
    T::Shader* mpPixel = nullptr;
    bool mHasPixel = false;
    s64 mDrawState = cTrans::kDefaultDrawState;
    s64 mBlend = cTrans::kDefaultBlend;
    // Starts as off, matching the clip-plane state beginDeviceFrame sets. Changing one without the
    // other would make setGeometry skip a needed call.
    s64 mClip = 0;
    Value mValue[2][kStageParameterMax];  // vertex, pixel
    u32 mSampler[2][kSamplerCache];       // descriptor indices; ~0 unknown
    u32 mSeen[kStageParameterMax] = {};
    u32 mStamp = 0;
};

void sRender::applySampler(u32 index, IDirect3DDevice9* device, u32 sampler, bool) {
    sShader* shader = sShader::spInstance;
    // An index past the descriptor table leaves the sampler's states as they are. `sampler` is
    // already the device's number, offset for vertex samplers by the caller.
    if (!shader || !device || index >= sShader::kSamplerMax)
        return;
    const u32* w = shader->getSamplerDesc(index).mWord;
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSU, w[0] & 0xF);
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSV, (w[0] >> 4) & 0xF);
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSW, (w[0] >> 8) & 0xF);
    device->SetSamplerState(sampler, D3DSAMP_BORDERCOLOR, w[2]);
    device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, (w[0] >> 24) & 0x7);
    device->SetSamplerState(sampler, D3DSAMP_MINFILTER, (w[0] >> 27) & 0x7);
    device->SetSamplerState(sampler, D3DSAMP_MIPFILTER, w[1] & 0x7);
    // Stored as 0 to 15 for an anisotropy of 1 to 16.
    device->SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, ((w[0] >> 20) & 0xF) + 1);
    device->SetSamplerState(sampler, D3DSAMP_MAXMIPLEVEL, (w[0] >> 12) & 0xF);
    // Bits 10 to 19 are a signed 10-bit number in steps of 1/32. Shifting up and back extends the
    // sign: 0x3F0 becomes -16, a bias of -0.5.
    const s32 bias = s32(((w[1] >> 10) & 0x3FF) << 22) >> 22;
    const f32 lodBias = f32(bias) / 32.0f;
    DWORD bits = 0;
    // The state takes a float's bit pattern in a DWORD, so the bits are copied and not converted.
    std::memcpy(&bits, &lodBias, 4);
    device->SetSamplerState(sampler, D3DSAMP_MIPMAPLODBIAS, bits);
}

// Takes the frame's start time (for the render time) and sets the render states every frame's commands
// start from.
void sRender::beginDeviceFrame() {
    // Taken before the device test, so endRenderTiming has a valid start even without a device.
    mRenderStart = s64(fwOsCounter());
    IDirect3DDevice9* device = mpD3DDevice;
    if (!device)
        return;
    const struct {
        D3DRENDERSTATETYPE mState;
        DWORD mValue;
    } kDefaults[] = {{D3DRS_ALPHABLENDENABLE, FALSE},
                     {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
                     {D3DRS_SRCBLEND, D3DBLEND_ONE},
                     {D3DRS_DESTBLEND, D3DBLEND_ZERO},
                     {D3DRS_BLENDOP, D3DBLENDOP_ADD},
                     {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
                     {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
                     {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
                     {D3DRS_CULLMODE, D3DCULL_CW},
                     {D3DRS_ZENABLE, TRUE},
                     {D3DRS_ZWRITEENABLE, TRUE},
                     {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                     {D3DRS_SCISSORTESTENABLE, FALSE},
                     {D3DRS_ALPHATESTENABLE, FALSE},
                     {D3DRS_POINTSPRITEENABLE, FALSE},
                     {D3DRS_CLIPPLANEENABLE, 0},
                     {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                     {D3DRS_ALPHAREF, 8},
                     {D3DRS_COLORWRITEENABLE, 0xF}};
    for (const auto& state : kDefaults)
        device->SetRenderState(state.mState, state.mValue);
}

// Plays the sort list of the half not being built (`mFrameParity` ^ 1) on the device; nothing while
// rendering is off or a reset is pending. With SLI the targets are cleared first.
void sRender::render() {
    // Cleared before the early return, so a frame that is not rendered reports zeros instead of
    // the last frame's counts.
    mExecuteStats = ExecuteStats();
    if (mDisableRendering || mResetRequest || !mpD3DDevice)
        return;
    IDirect3DDevice9* device = mpD3DDevice;
    if (mSLI) {
        if (mpRenderTargetSurface) {
            checkResult(device->SetRenderTarget(0, mpRenderTargetSurface),
                        "pd->SetRenderTarget(0,mpRenderTargetSurface)");
            checkResult(device->SetDepthStencilSurface(mpDepthStencilSurface),
                        "pd->SetDepthStencilSurface(mpDepthStencilSurface)");
            checkResult(
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0),
                "pd->Clear(0,NULL,CVCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,0,1,0)");
        }
        if (mpOffScreenTarget) {
            checkResult(device->SetRenderTarget(0, mpOffScreenTarget),
                        "pd->SetRenderTarget(0,mpOffScreenTarget)");
            // Without an off-screen depth surface the main one is shared and simply cleared a
            // second time.
            IDirect3DSurface9* depth = mpOffScreenDepth ? mpOffScreenDepth : mpDepthStencilSurface;
            checkResult(device->SetDepthStencilSurface(depth),
                        "pd->SetDepthStencilSurface(mpOffScreenDepth)");
            checkResult(
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0),
                "pd->Clear(0,NULL,CVCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,0,1,0)");
        }
    }
    Execution execution(*this);
    // Parity 0 plays half 1 and parity 1 plays half 0, so recording can fill one half while the
    // other is read.
    const u32 half = mFrameParity ^ 1;
    execution.run(mpSortList[half], mSortCount[half]);
}
