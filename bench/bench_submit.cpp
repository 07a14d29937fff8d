// Times the submission of 10,000 draws per frame on the main thread: one technique, a float4 parameter
// changed by every draw and two alternating blend codes; against a plain loop of Direct3D 10 calls making
// the same draws with the shaders, layout, buffers and fixed states set once, in the same run. The quads
// are 4 x 4 pixels so that the device's fill stays small; each frame ends when the device has drawn it,
// and the time of the calls alone is printed beside.
#include "BenchDevice.h"
#include "BenchQuadDraws.h"
#include "BenchRender.h"
#include "cTransBuffer.h"
#include "cTransTechnique.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "sApp.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <d3d10.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using T = cTrans::Technique;
using bench::kBlends;
using bench::kDraws;
using bench::kDrawState;
constexpr u32 kFrames = 20;

/// Waits until the device has executed everything given to it.
void finish(ID3D10Device* device) {
    D3D10_QUERY_DESC desc = {D3D10_QUERY_EVENT, 0};
    ID3D10Query* query = nullptr;
    device->CreateQuery(&desc, &query);
    query->End();
    BOOL done = FALSE;
    while (query->GetData(&done, sizeof(done), 0) != S_OK || !done) {
    }
    query->Release();
}

}  // namespace

int main() {
    BenchDevice benchDevice(benchDataFolder());
    sRender& render = benchDevice.render();
    sShader& shader = benchDevice.shader();
    ID3D10Device* device = render.getDevice();

    using E = cTrans::Element;
    auto* colour = new cTrans::Texture(256, 256, 1, DXGI_FORMAT_R8G8B8A8_UNORM, E::FlagRenderTarget, 0);
    auto* image = new cTrans::Texture(16, 16, 1, DXGI_FORMAT_R8G8B8A8_UNORM, E::FlagRenderTarget, 0);
    bench::QuadDraws draws;
    if (!draws.record(render, shader, colour, image, 1, 4))
        return 1;

    render.render();
    finish(device);
    double engineCalls = 0.0;
    const double engine = benchFrames(
        kFrames, [&] { render.render(); }, [&] { finish(device); }, engineCalls);
    const sRender::SubmitStats& stats = render.getSubmitStats();

    // The same draws by hand: everything bound once, then per draw the value, the blend state and the call.
    T* technique = shader.getTechniqueHandle(tCvBackBufferCopy);
    const u32 word = technique->getCombination(1);
    T::Shader& vs = *technique->getShader(T::StageVertex, word);
    T::Shader& ps = *technique->getShader(T::StagePixel, word);
    ID3D10VertexShader* vertexShader = nullptr;
    ID3D10PixelShader* pixelShader = nullptr;
    ID3D10InputLayout* layout = nullptr;
    device->CreateVertexShader(vs.mpCode, vs.mCodeSize, &vertexShader);
    device->CreatePixelShader(ps.mpCode, ps.mCodeSize, &pixelShader);
    const cTrans::VertexDecl& decl = *shader.getDecl(3);
    device->CreateInputLayout(reinterpret_cast<const D3D10_INPUT_ELEMENT_DESC*>(decl.getHandle()),
                              decl.getElementNum(), vs.mpCode, vs.mCodeSize, &layout);
    ID3D10BlendState* blends[2] = {};
    ID3D10RasterizerState* rasterizer = nullptr;
    ID3D10DepthStencilState* depth = nullptr;
    for (u32 b = 0; b < 2; ++b) {
        D3D10_BLEND_DESC blendDesc;
        D3D10_RASTERIZER_DESC rasterizerDesc;
        D3D10_DEPTH_STENCIL_DESC depthDesc;
        sRender::describeStates(kDrawState, kBlends[b], 0, 0xFFFF1118, blendDesc, rasterizerDesc, depthDesc);
        blends[b] = render.getBlendState(blendDesc);
        if (b == 0) {
            rasterizer = render.getRasterizerState(rasterizerDesc);
            depth = render.getDepthStencilState(depthDesc);
        }
    }
    sShader::ConstantDesc& globals = shader.getConstantDesc(0);
    const u32 offset = 5 * 16;  // "gCvGammaFactor0"
    ID3D10RenderTargetView* target = colour->getTargetView(0, 0);
    ID3D10ShaderResourceView* view = image->getView();
    ID3D10Buffer* quad = shader.getScreenQuad()->getBuffer();
    const UINT stride = 24, zero = 0;
    const D3D10_VIEWPORT viewport = {0, 0, 4, 4, 0.0f, 1.0f};
    double plainCalls = 0.0;
    const double plain = benchFrames(
        kFrames,
        [&] {
            device->OMSetRenderTargets(1, &target, nullptr);
            device->RSSetState(rasterizer);
            device->OMSetDepthStencilState(depth, 0);
            device->RSSetViewports(1, &viewport);
            device->IASetInputLayout(layout);
            device->IASetVertexBuffers(0, 1, &quad, &stride, &zero);
            device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
            device->VSSetShader(vertexShader);
            device->PSSetShader(pixelShader);
            device->PSSetShaderResources(0, 1, &view);
            device->PSSetConstantBuffers(0, 1, &globals.mpConstantBuf);
            for (u32 i = 0; i < kDraws; ++i) {
                const f32 value[4] = {f32(i) / kDraws, 0.5f, 0.25f, 0.75f};
                std::memcpy(globals.mpData + offset, value, sizeof(value));
                device->UpdateSubresource(globals.mpConstantBuf, 0, nullptr, globals.mpData, globals.mBufSize,
                                          0);
                const FLOAT factor[4] = {};
                device->OMSetBlendState(blends[i & 1], factor, 0xFFFFFFFF);
                device->Draw(4, 0);
            }
            device->ClearState();
        },
        [&] { finish(device); }, plainCalls);
    for (ID3D10BlendState* blend : blends)
        blend->Release();
    rasterizer->Release();
    depth->Release();
    layout->Release();
    vertexShader->Release();
    pixelShader->Release();

    std::printf("%u draws per frame (%u uploads, %u state applications, %u shader sets)\n", stats.mDraws,
                stats.mUploads, stats.mStates, stats.mShaderSets);
    std::printf("submission %8.2f ms per frame (%.2f ms of calls), plain loop %8.2f ms (%.2f ms of calls), "
                "ratio %.2f (calls %.2f)\n",
                engine, engineCalls, plain, plainCalls, engine / plain, engineCalls / plainCalls);
    render.releaseElement(colour);
    render.releaseElement(image);
    return 0;
}
