// State objects from draw-state and blend codes, the off-screen targets and the release of the renderer's
// device objects.
#include "sRender.h"

#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "sShader.h"

#include "sRenderCom.h"

#include <d3d10.h>

#include <cstring>

// Turns packed state words into D3D10 state objects, sets them on the device, and creates and
// releases the off-screen targets. applyStates looks up the current words among the combinations
// already built; on a miss describeStates unpacks them and findOrCreate supplies a shared object
// for each description. mApplied records what was last set, so that unchanged states are skipped.
// Samplers go their own way through bindSampler, which keeps one state object with its words.
// releaseDeviceObjects undoes all of this, giving back the references of the combinations first
// and then those of the caches.
static_assert(sizeof(D3D10_BLEND_DESC) == 68 && sizeof(D3D10_RASTERIZER_DESC) == 40 &&
              sizeof(D3D10_DEPTH_STENCIL_DESC) == 52);
// Stops the build if the two element types differ in size; the order of their members is not
// checked here.
static_assert(sizeof(cTrans::VertexDecl::InputElement) == sizeof(D3D10_INPUT_ELEMENT_DESC));

namespace {

constexpr u32 kStencilOff = 0xFFFF1118;  // function always, operations keep, masks 0xFF

/// The cached object of a description: the first whose own description has the same bytes.
template <class State, class Desc, class Create>
State* findOrCreate(cRenderTable<State*>& cache, const Desc& desc, Create create, const char* call) {
    // The search is linear and asks the device object for its description, so the table needs no
    // separate keys.
    for (State* state : cache) {
        Desc cached;
        // memcmp also compares padding, such as the two bytes after the 8-bit stencil masks in the
        // depth-stencil description. describeStates zeroes its descriptions for the same reason; a
        // description with stray padding bytes would miss its match.
        std::memset(&cached, 0, sizeof(cached));
        state->GetDesc(&cached);
        if (std::memcmp(&cached, &desc, sizeof(Desc)) == 0) {
            // The caller gets a reference of its own, beside the one the cache holds.
            state->AddRef();
            return state;
        }
    }
    State* pstate = nullptr;
    sRender::checkResult(create(&desc, &pstate), call);
    // A failed creation puts nothing in the cache, so the loop above never meets a null entry.
    if (!pstate)
        return nullptr;
    // The reference from the creation goes to the cache, and the AddRef below makes the caller's.
    cache.append() = pstate;
    pstate->AddRef();
    return pstate;
}

}  // namespace

// Unpacks the words into three descriptions and touches no device state. The code word holds the
// depth, cull, colour mask, scissor and multisample fields; the blend word holds the colour blend
// in its low half and the alpha blend in its high half, each as source, operation and destination.
void sRender::describeStates(u32 code, u32 blend, u32 stencilA, u32 stencilB, D3D10_BLEND_DESC& blendDesc,
                             D3D10_RASTERIZER_DESC& rasterizerDesc, D3D10_DEPTH_STENCIL_DESC& depthDesc) {
    std::memset(&blendDesc, 0, sizeof(blendDesc));
    // Alpha to coverage is taken from the code word only while blending is off, which is what the
    // default blend word means.
    blendDesc.AlphaToCoverageEnable = (code & 0x4) && blend == kDefaultBlend;
    blendDesc.BlendEnable[0] = blend != kDefaultBlend;
    blendDesc.SrcBlend = D3D10_BLEND(blend & 0x1F);
    blendDesc.BlendOp = D3D10_BLEND_OP((blend >> 5) & 0x7);
    blendDesc.DestBlend = D3D10_BLEND((blend >> 8) & 0xFF);
    blendDesc.SrcBlendAlpha = D3D10_BLEND((blend >> 16) & 0x1F);
    blendDesc.BlendOpAlpha = D3D10_BLEND_OP((blend >> 21) & 0x7);
    blendDesc.DestBlendAlpha = D3D10_BLEND(blend >> 24);
    // Only target 0 gets a write mask. The others stay at the zero from memset, so nothing is
    // written to further targets.
    blendDesc.RenderTargetWriteMask[0] = UINT8((code >> 22) & 0xF);

    // Fields not set below stay zero, which means no depth bias and clockwise triangles as front
    // faces.
    std::memset(&rasterizerDesc, 0, sizeof(rasterizerDesc));
    rasterizerDesc.FillMode = D3D10_FILL_SOLID;
    // With the swap flag, 2 ^ 1 gives 3 and 3 ^ 1 gives 2. The range test keeps 1, no culling,
    // from turning into 0, which is not a cull mode.
    u32 cull = (code >> 19) & 0x7;
    // Front and back (2 and 3) swapped.
    if ((code & cTrans::kDrawCullSwap) && (cull == 2 || cull == 3))
        cull ^= 1;
    rasterizerDesc.CullMode = D3D10_CULL_MODE(cull);
    rasterizerDesc.DepthClipEnable = TRUE;
    rasterizerDesc.ScissorEnable = (code >> 26) & 1;
    rasterizerDesc.MultisampleEnable = (code >> 29) & 1;

    std::memset(&depthDesc, 0, sizeof(depthDesc));
    // For example, low bits 0x23 switch the depth test on, switch depth writes on, and give 0x23
    // >> 3 = 4, the less-or-equal comparison.
    depthDesc.DepthEnable = code & 1;
    depthDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK((code >> 1) & 1);
    depthDesc.DepthFunc = D3D10_COMPARISON_FUNC((code >> 3) & 0xF);
    // Only bit 0 of this word reaches the description. The reference value in the bits above it is
    // not part of a D3D10 state object and is passed when the state is set.
    depthDesc.StencilEnable = stencilA & 1;
    depthDesc.StencilReadMask = UINT8(stencilB >> 16);
    depthDesc.StencilWriteMask = UINT8(stencilB >> 24);
    D3D10_DEPTH_STENCILOP_DESC face = {};
    face.StencilFailOp = D3D10_STENCIL_OP((stencilB >> 8) & 0xF);
    face.StencilDepthFailOp = D3D10_STENCIL_OP((stencilB >> 12) & 0xF);
    face.StencilPassOp = D3D10_STENCIL_OP((stencilB >> 4) & 0xF);
    face.StencilFunc = D3D10_COMPARISON_FUNC(stencilB & 0xF);
    // Both faces get the same operations, since the words carry one set.
    depthDesc.FrontFace = face;
    depthDesc.BackFace = face;
}

// The returned reference belongs to the caller. applyStates stores it in a combination, and
// releaseDeviceObjects gives it back from there; the same holds for the two methods below.
ID3D10BlendState* sRender::getBlendState(const D3D10_BLEND_DESC& desc) {
    return findOrCreate(
        mBDState, desc,
        [this](const D3D10_BLEND_DESC* d, ID3D10BlendState** out) {
            return mpD3DDevice->CreateBlendState(d, out);
        },
        "getDevice()->CreateBlendState(&desc,&pstate)");
}

ID3D10RasterizerState* sRender::getRasterizerState(const D3D10_RASTERIZER_DESC& desc) {
    return findOrCreate(
        mRSState, desc,
        [this](const D3D10_RASTERIZER_DESC* d, ID3D10RasterizerState** out) {
            return mpD3DDevice->CreateRasterizerState(d, out);
        },
        "getDevice()->CreateRasterizerState(&desc,&pstate)");
}

ID3D10DepthStencilState* sRender::getDepthStencilState(const D3D10_DEPTH_STENCIL_DESC& desc) {
    return findOrCreate(
        mDSState, desc,
        [this](const D3D10_DEPTH_STENCIL_DESC* d, ID3D10DepthStencilState** out) {
            return mpD3DDevice->CreateDepthStencilState(d, out);
        },
        "getDevice()->CreateDepthStencilState(&desc,&pstate)");
}

// Puts the record back to its initial values. Needed when the device's state has been cleared, as
// the record would otherwise make applyStates skip states that are no longer set.
void sRender::forgetAppliedStates() { mApplied = AppliedStates(); }

// Sets the blend, depth-stencil and rasterizer states for a state word and blend word with the current
// stencil words. Each combination is built once and kept until the device objects go; a state already
// set on the device is not set again.
void sRender::applyStates(u32 code, u32 blend) {
    const u32 a = mStencilA;
    // With the stencil test off, a fixed word replaces mStencilB, so leftover values there do not
    // produce combinations that differ in nothing visible.
    const u32 b = (a & 1) ? mStencilB : kStencilOff;
    if (mReductionTarget) {
        // Keeps the colour blend and replaces the alpha half: 0x22 is source factor 2 (one) with
        // operation 1 (add), and 0x06 is the inverse source alpha as destination factor. Alpha
        // thus becomes source + destination * (1 - source alpha).
        blend = (blend & 0xFFFF) | 0x06220000;
        // Bit 25 is the top bit of the four-bit write mask, which lets alpha be written. Both
        // changes come before the search, so the adjusted words are the key.
        code |= 0x02000000;
    }
    const StateCombination* found = nullptr;
    for (const StateCombination& combination : mStateCombination) {
        // The whole of mStencilA is compared, reference included. Combinations that differ only in
        // the reference are separate entries, yet they share one depth-stencil object through the
        // cache.
        if (combination.mCode == code && combination.mBlend == blend && combination.mStencilA == a &&
            combination.mStencilB == b) {
            found = &combination;
            break;
        }
    }
    // The blend factor is 0 on the call that builds a combination and 0.5 on later ones.
    FLOAT factor = 0.5f;
    if (!found) {
        D3D10_BLEND_DESC blendDesc;
        D3D10_RASTERIZER_DESC rasterizerDesc;
        D3D10_DEPTH_STENCIL_DESC depthDesc;
        describeStates(code, blend, a, b, blendDesc, rasterizerDesc, depthDesc);
        StateCombination& combination = mStateCombination.append();
        combination.mStencilA = a;
        combination.mStencilB = b;
        combination.mCode = code;
        combination.mBlend = blend;
        // Objects are often shared between combinations; each combination still holds its own
        // reference to each of its three.
        combination.mpRasterizer = getRasterizerState(rasterizerDesc);
        combination.mpBlend = getBlendState(blendDesc);
        combination.mpDepthStencil = getDepthStencilState(depthDesc);
        found = &combination;
        factor = 0.0f;
    }
    if (found->mpBlend != mApplied.mpBlend) {
        const FLOAT factors[4] = {factor, factor, factor, factor};
        mpD3DDevice->OMSetBlendState(found->mpBlend, factors, 0xFFFFFFFF);
        mApplied.mpBlend = found->mpBlend;
    }
    // Bits 1 to 8 hold the reference: 0x0B means stencil on with reference 5.
    const u32 reference = (a >> 1) & 0xFF;
    // The reference goes to the device in the same call as the object, so a change of either one
    // requires the call.
    if (found->mpDepthStencil != mApplied.mpDepthStencil || reference != mApplied.mStencilRef) {
        mpD3DDevice->OMSetDepthStencilState(found->mpDepthStencil, reference);
        mApplied.mpDepthStencil = found->mpDepthStencil;
        mApplied.mStencilRef = reference;
    }
    if (found->mpRasterizer != mApplied.mpRasterizer) {
        mpD3DDevice->RSSetState(found->mpRasterizer);
        mApplied.mpRasterizer = found->mpRasterizer;
    }
}

// Decodes a sampler's state words. Filters other than point and linear mixes (or anisotropic) fall back to
// point; a comparison other than "always" makes it a comparison sampler. The mip bias is a signed 10-bit
// field in 32nds, the border colour ARGB.
void sRender::describeSampler(const u32 (&words)[5], D3D10_SAMPLER_DESC& desc) {
    const u32 minFilter = (words[0] >> 27) & 0x7, magFilter = (words[0] >> 24) & 0x7,
              mipFilter = words[1] & 0x7;
    // Zero is point filtering for minification, magnification and mips, the fallback when neither
    // branch below applies.
    u32 filter = 0;
    // The minification filter alone decides this; the other two are then ignored.
    if (minFilter == sShader::FilterAnisotropic) {
        filter = D3D10_FILTER_ANISOTROPIC;
    } else if ((minFilter == sShader::FilterPoint || minFilter == sShader::FilterLinear) &&
               (magFilter == sShader::FilterPoint || magFilter == sShader::FilterLinear) &&
               mipFilter <= sShader::FilterLinear) {
        // These are the bits of D3D10_FILTER. Linear minification and magnification with point
        // mips give 0x10 | 0x4 = 0x14. A mip value below linear counts as point.
        filter = (minFilter == sShader::FilterLinear ? 0x10 : 0) |
                 (magFilter == sShader::FilterLinear ? 0x4 : 0) |
                 (mipFilter == sShader::FilterLinear ? 0x1 : 0);
    }
    if (words[4] != D3D10_COMPARISON_ALWAYS)
        filter |= 0x80;
    std::memset(&desc, 0, sizeof(desc));
    desc.Filter = D3D10_FILTER(filter);
    desc.AddressU = D3D10_TEXTURE_ADDRESS_MODE(words[0] & 0xF);
    desc.AddressV = D3D10_TEXTURE_ADDRESS_MODE((words[0] >> 4) & 0xF);
    desc.AddressW = D3D10_TEXTURE_ADDRESS_MODE((words[0] >> 8) & 0xF);
    // Shifting the field to the top of the word and back extends its sign: 0x3F0 becomes -16, a
    // bias of -0.5. The range is -16 to just under +16.
    desc.MipLODBias = FLOAT(s32(((words[1] >> 10) & 0x3FF) << 22) >> 22) / 32.0f;
    // Stored as one less than the real value, so 0 to 15 gives 1 to 16, the range D3D10 accepts.
    desc.MaxAnisotropy = ((words[0] >> 20) & 0xF) + 1;
    desc.ComparisonFunc = D3D10_COMPARISON_FUNC(words[4]);
    const u32 border = words[2];
    // Reorders ARGB bytes to the RGBA floats of D3D10: 0xFF800000 gives red 128 / 255, about 0.5,
    // and alpha 1.
    desc.BorderColor[0] = FLOAT((border >> 16) & 0xFF) / 255.0f;
    desc.BorderColor[1] = FLOAT((border >> 8) & 0xFF) / 255.0f;
    desc.BorderColor[2] = FLOAT(border & 0xFF) / 255.0f;
    desc.BorderColor[3] = FLOAT(border >> 24) / 255.0f;
    desc.MinLOD = 0.0f;
    desc.MaxLOD = D3D10_FLOAT32_MAX;
}

// Binds a sampler to a slot of one shader stage and creates its state object on first use or after
// its words have changed. Stages are numbered as in createLoggedShader.
void sRender::bindSampler(u32 index, u32 stage, u32 slot) {
    sShader::SamplerDesc& sampler = sShader::spInstance->getSamplerDesc(index);
    // A differing check word means that the words were changed since the object was built. The
    // next test relies on comRelease leaving the pointer null to bring about the rebuild.
    if (sampler.mpState && sampler.mCheck != sampler.checkWord())
        comRelease(sampler.mpState);
    if (!sampler.mpState) {
        D3D10_SAMPLER_DESC desc;
        describeSampler(sampler.mWord, desc);
        mpD3DDevice->CreateSamplerState(&desc, &sampler.mpState);
        // Stored along with the new object, so that later binds reuse it until the words change.
        sampler.mCheck = sampler.checkWord();
    }
    ID3D10SamplerState* state = sampler.mpState;
    if (stage == 0)
        mpD3DDevice->VSSetSamplers(slot, 1, &state);
    else if (stage == 1)
        mpD3DDevice->PSSetSamplers(slot, 1, &state);
    else
        mpD3DDevice->GSSetSamplers(slot, 1, &state);
}

// Run by `resetDevice`: the scene's colour target in the HDR format (multisampled when
// the MSAA setting is supported, with its own depth then), a single-sample depth of at least 2048 x 2048
// that shaders can read, and the frame textures that follow the back buffer's size.
void sRender::createOffScreenTargets() {
    ID3D10Device* pd = mpD3DDevice;
    // One sample is the starting point, and it stays in force when the MSAA setting is not
    // supported.
    mOffScreenSampleCount = 1;
    mOffScreenSampleQuality = 0;
    if (isMSAASupported(mMSAA))
        getMSAASamples(mMSAA, mOffScreenSampleCount, mOffScreenSampleQuality);
    const bool multisampled = mOffScreenSampleCount > 1;
    const UINT width = UINT(mBackBufferSize.w), height = UINT(mBackBufferSize.h);
    const DXGI_FORMAT colourFormat = DXGI_FORMAT(getHDRFormat(mHDRLevel));

    D3D10_TEXTURE2D_DESC desc = {};
    desc.Width = width;
    desc.Height = height;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = colourFormat;
    desc.SampleDesc = {mOffScreenSampleCount, mOffScreenSampleQuality};
    desc.Usage = D3D10_USAGE_DEFAULT;
    desc.BindFlags = D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE;
    ID3D10Texture2D* poffscreen = nullptr;
    checkResult(pd->CreateTexture2D(&desc, nullptr, &poffscreen),
                "pd->CreateTexture2D(&desc,NULL,&poffscreen)");
    if (poffscreen) {
        D3D10_RENDER_TARGET_VIEW_DESC rtvdesc = {};
        rtvdesc.Format = colourFormat;
        rtvdesc.ViewDimension =
            multisampled ? D3D10_RTV_DIMENSION_TEXTURE2DMS : D3D10_RTV_DIMENSION_TEXTURE2D;
        checkResult(pd->CreateRenderTargetView(poffscreen, &rtvdesc, &mpOffScreenTarget),
                    "pd->CreateRenderTargetView(poffscreen,&rtvdesc,&mpOffScreenTarget)");
        D3D10_SHADER_RESOURCE_VIEW_DESC srvdesc = {};
        srvdesc.Format = colourFormat;
        // A multisampled view has no mip fields to fill in. The plain one must name its single
        // level, because a count left at zero is not valid.
        if (multisampled) {
            srvdesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2DMS;
        } else {
            srvdesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
            srvdesc.Texture2D.MipLevels = 1;
        }
        checkResult(pd->CreateShaderResourceView(poffscreen, &srvdesc, &mpOffScreenTargetResource),
                    "pd->CreateShaderResourceView(poffscreen,&srvdesc,&mpOffScreenTargetResource)");
        // The views hold their own references to the texture, so it lives on until they are
        // released.
        poffscreen->Release();
    }

    // Typeless, so that the depth has both a depth view and a shader view.
    desc.Format = DXGI_FORMAT_R24G8_TYPELESS;
    // Colour and depth targets bound together must have the same sample count. The description
    // still carries the colour target's size and samples, and only the format and the binding
    // change. Without multisampling mpOffScreenDepth is not created here.
    if (multisampled) {
        desc.BindFlags = D3D10_BIND_DEPTH_STENCIL;
        ID3D10Texture2D* pdepth = nullptr;
        checkResult(pd->CreateTexture2D(&desc, nullptr, &pdepth), "pd->CreateTexture2D(&desc,NULL,&pdepth)");
        if (pdepth) {
            D3D10_DEPTH_STENCIL_VIEW_DESC dsvdesc = {};
            dsvdesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
            dsvdesc.ViewDimension = D3D10_DSV_DIMENSION_TEXTURE2DMS;
            checkResult(pd->CreateDepthStencilView(pdepth, &dsvdesc, &mpOffScreenDepth),
                        "pd->CreateDepthStencilView(pdepth,&dsvdesc,&mpOffScreenDepth)");
            pdepth->Release();
        }
    }
    // Each side is raised on its own: 1920 x 1080 gives 2048 x 2048, and 2560 x 1440 gives 2560 x
    // 2048.
    desc.Width = width > 2048 ? width : 2048;
    desc.Height = height > 2048 ? height : 2048;
    // The description may still hold the multisample settings from above, so they are reset here.
    desc.SampleDesc = {1, 0};
    desc.BindFlags = D3D10_BIND_DEPTH_STENCIL | D3D10_BIND_SHADER_RESOURCE;
    ID3D10Texture2D* pdepth = nullptr;
    checkResult(pd->CreateTexture2D(&desc, nullptr, &pdepth), "pd->CreateTexture2D(&desc,NULL,&pdepth)");
    if (pdepth) {
        D3D10_DEPTH_STENCIL_VIEW_DESC dsvdesc = {};
        dsvdesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
        dsvdesc.ViewDimension = D3D10_DSV_DIMENSION_TEXTURE2D;
        checkResult(pd->CreateDepthStencilView(pdepth, &dsvdesc, &mpDepthStencilSurface),
                    "pd->CreateDepthStencilView(pdepth,&dsvdesc,&mpDepthStencilSurface)");
        D3D10_SHADER_RESOURCE_VIEW_DESC srvdesc = {};
        // Reads the 24 depth bits as a normalised value in the red channel; the stencil bits are
        // not visible through this view.
        srvdesc.Format = DXGI_FORMAT_R24_UNORM_X8_TYPELESS;
        srvdesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
        srvdesc.Texture2D.MipLevels = 1;
        checkResult(pd->CreateShaderResourceView(pdepth, &srvdesc, &mpOffScreenDepthResource),
                    "pd->CreateShaderResourceView(pdepth,&srvdesc,&mpOffScreenDepthResource)");
        pdepth->Release();
    }

    // The half-size copies are made only at an effect detail other than 1.
    using E = cTrans::Element;
    constexpr u32 kFrameFlags = E::FlagScreenSize | E::FlagRenderTarget;
    mpScreenTexture = new cTrans::Texture(width, height, 1, colourFormat, kFrameFlags, 0);
    mpScreenZTexture = new cTrans::Texture(width, height, 1, DXGI_FORMAT_R16_UNORM, kFrameFlags, 0);
    if (mEffectDetail != 1) {
        // Sizes are halved with integer division, so an odd width such as 1365 gives 682. The
        // colour copy uses a float format when the HDR level is not 0.
        mpReductionScreenTexture = new cTrans::Texture(
            width / 2, height / 2, 1,
            mHDRLevel != 0 ? DXGI_FORMAT_R16G16B16A16_FLOAT : DXGI_FORMAT_R8G8B8A8_UNORM, kFrameFlags, 0);
        mpScreenReductionZTexture =
            new cTrans::Texture(width / 2, height / 2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, kFrameFlags, 0);
    }
    // Only the width is halved here; the height stays that of the back buffer.
    mpCacheFrameTexture =
        new cTrans::Texture(width / 2, height, 1, DXGI_FORMAT_R8G8B8A8_UNORM, kFrameFlags, kCacheFrameFill);
}

// Drops the targets and the frame textures, and with them the captured frame, although
// keepCapturedFrame makes that one. The texture pointers are set to null so that none is left
// pointing at a released element.
void sRender::releaseOffScreenTargets() {
    comRelease(mpOffScreenTarget);
    comRelease(mpOffScreenDepth);
    comRelease(mpDepthStencilSurface);
    comRelease(mpOffScreenTargetResource);
    comRelease(mpOffScreenDepthResource);
    for (cTrans::Texture** texture : {&mpScreenTexture, &mpScreenZTexture, &mpReductionScreenTexture,
                                      &mpScreenReductionZTexture, &mpCacheFrameTexture, &mpCapturedFrame}) {
        releaseElement(*texture);
        *texture = nullptr;
    }
}

// At shutdown, before the device goes: every state object and declaration is released, and every element's
// use marks are cleared so that the sweep deletes those without references.
void sRender::releaseDeviceObjects() {
    releaseOffScreenTargets();
    releaseTempTextures();
    releaseElement(mpQuadVertexBuffer);
    mpQuadVertexBuffer = nullptr;

    // Unbinds everything, so the device's bindings no longer hold on to the objects released
    // below.
    if (mpD3DDevice)
        mpD3DDevice->ClearState();
    forgetAppliedStates();
    // These are the references handed out by findOrCreate, one for each object in a combination.
    for (StateCombination& combination : mStateCombination) {
        comRelease(combination.mpRasterizer);
        comRelease(combination.mpBlend);
        comRelease(combination.mpDepthStencil);
    }
    mStateCombination.clear();
    // The caches' own references come next. A blend state used by three combinations has four
    // references, three of them dropped above and the last one here.
    for (ID3D10BlendState*& state : mBDState)
        comRelease(state);
    mBDState.clear();
    for (ID3D10RasterizerState*& state : mRSState)
        comRelease(state);
    mRSState.clear();
    for (ID3D10DepthStencilState*& state : mDSState)
        comRelease(state);
    mDSState.clear();
    // The loop variable is a copy of the pointer, so the table still holds the old values until it
    // is cleared.
    for (cTrans::VertexDecl* decl : mVertexDecl)
        releaseElement(decl);
    mVertexDecl.clear();
    comRelease(mpBackBufferSurface);

    // Comes after the releases above, so that the sweep finds the renderer's own references
    // already gone.
    forEachElement([](cTrans::Element& element) {
        element.setUseMark(0, 0);
        element.setUseMark(1, 0);
    });
    sweepElements();
}
