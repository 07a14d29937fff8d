// Times the Direct3D 9 execution of 10,000 draws per frame on the main thread: one technique, a float4
// parameter changed by every draw and two alternating blend words; against a plain loop of Direct3D 9 calls
// making the same draws with the shaders, declaration, stream and fixed states set once, in the same run.
// The quads are 4 x 4 pixels so that the device's fill stays small; each frame ends when the device has
// drawn it, and the time of the calls alone is printed beside.
#include "BenchDevice.h"
#include "BenchQuadDraws.h"
#include "BenchRender.h"
#include "cTransBuffer.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <d3d9.h>

#include <cstdio>
#include <vector>

namespace {

using T = cTrans::Technique;
using bench::kBlends;
using bench::kDraws;
constexpr u32 kFrames = 20;

/// Waits until the device has executed everything given to it.
void finish(IDirect3DDevice9* device) {
    IDirect3DQuery9* query = nullptr;
    device->CreateQuery(D3DQUERYTYPE_EVENT, &query);
    query->Issue(D3DISSUE_END);
    while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
    }
    query->Release();
}

}  // namespace

int main() {
    BenchDevice benchDevice(benchDataFolder());
    sRender& render = benchDevice.render();
    sShader& shader = benchDevice.shader();
    IDirect3DDevice9* device = render.getDevice();

    using E = cTrans::Element;
    auto* colour = new cTrans::Texture(256, 256, 1, D3DFMT_A8R8G8B8, E::FlagRenderTarget, 0);
    auto* image = new cTrans::Texture(16, 16, 1, D3DFMT_A8R8G8B8, E::FlagRenderTarget, 0);
    bench::QuadDraws draws;
    if (!draws.record(render, shader, colour, image, 0, 2))
        return 1;

    render.beginDeviceFrame();
    render.render();
    finish(device);
    double engineCalls = 0.0;
    const double engine = benchFrames(
        kFrames,
        [&] {
            render.beginDeviceFrame();
            render.render();
        },
        [&] { finish(device); }, engineCalls);
    const sRender::ExecuteStats stats = render.getExecuteStats();

    // The same draws by hand: everything bound once, then per draw the value, the blend states and the call.
    T* technique = shader.getTechniqueHandle(tCvBackBufferCopy);
    const u32 word = technique->getCombination(0);
    auto* vertexShader = static_cast<IDirect3DVertexShader9*>(
        technique->getDeviceShader(T::StageVertex, T::vertexIndex(word)));
    auto* pixelShader =
        static_cast<IDirect3DPixelShader9*>(technique->getDeviceShader(T::StagePixel, T::pixelIndex(word)));
    IDirect3DSurface9* target = nullptr;
    static_cast<IDirect3DTexture9*>(colour->getView())->GetSurfaceLevel(0, &target);
    const D3DVIEWPORT9 viewport = {0, 0, 4, 4, 0.0f, 1.0f};
    double plainCalls = 0.0;
    const double plain = benchFrames(
        kFrames,
        [&] {
            device->SetRenderTarget(0, target);
            device->SetDepthStencilSurface(nullptr);
            device->SetViewport(&viewport);
            device->SetRenderState(D3DRS_ZENABLE, FALSE);
            device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
            device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
            device->SetVertexDeclaration(shader.getDecl(3)->getHandle());
            device->SetStreamSource(0, shader.getScreenQuad()->getBuffer(), 0, 24);
            device->SetVertexShader(vertexShader);
            device->SetPixelShader(pixelShader);
            device->SetTexture(0, image->getView());
            device->BeginScene();
            for (u32 i = 0; i < kDraws; ++i) {
                const f32 value[4] = {f32(i) / kDraws, 0.5f, 0.25f, 0.75f};
                device->SetPixelShaderConstantF(21, value, 1);  // "gCvGammaFactor0"
                const bool blend = (i & 1) != 0;
                device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
                if (blend) {
                    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
                    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
                }
                device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
            }
            device->EndScene();
        },
        [&] { finish(device); }, plainCalls);
    target->Release();

    std::printf("%u draws per frame (%u constant calls, %u render states, %u shader sets)\n", stats.mDraws,
                stats.mConstants, stats.mRenderStates, stats.mShaders);
    std::printf("execution %8.2f ms per frame (%.2f ms of calls), plain loop %8.2f ms (%.2f ms of calls), "
                "ratio %.2f (calls %.2f)\n",
                engine, engineCalls, plain, plainCalls, engine / plain, engineCalls / plainCalls);
    render.releaseElement(colour);
    render.releaseElement(image);
    return 0;
}
