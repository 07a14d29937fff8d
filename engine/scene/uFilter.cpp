/*
 * Maps a filter's stage and priority to fields of the draw sort key, and draws the full-screen
 * quad shared by the screen passes. The two halves meet in the context's current block: setSortKey
 * writes the key there, and drawScreenPass draws under whatever key it finds. A pass therefore
 * sets its key, technique and textures first and calls drawScreenPass last.
 */
#include "uFilter.h"

#include "ZeProperty.h"
#include "cTransVertexDecl.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cstring>

ZE_CLASS_DEFINE_EX(uFilter, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)

namespace {

// Indexed by stage and rising, so stages keep their order as layers. The default stage 5 gives
// layer 9, which uFlatWater::drawFilter sets directly.
constexpr u32 kPassCode[uFilter::kStageNum] = {0, 2, 5, 6, 7, 9, 10, 11};
constexpr u32 kScreenDecl = 4;  // position, colour and two coordinate pairs: 32 bytes

struct ScreenVertex {
    f32 mX, mY, mZ;
    u32 mColour;
    f32 mU, mV;
    f32 mS, mT;
};
static_assert(sizeof(ScreenVertex) == 32);

}  // namespace

uFilter::uFilter() { setTransMode(1); }

void uFilter::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("DisplayLevel", P::TypeGroup, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mPass", P::TypeU16, 0, this, &mPass));
    list.add(P("mPriority", P::TypeU32, 0, this, &mPriority));
    list.add(P("", P::TypeGroupEnd, P::FlagNoWrite, this));
}

u32 uFilter::passCode(u32 stage) { return kPassCode[stage < kStageNum ? stage : kStageNum - 1]; }

void uFilter::setSortKey(cTrans& context, u32 offset) const {
    context.setKeyPass(passCode(mPass));
    context.setKeyOrder(mPriority + offset);
}

void drawScreenPass(cTrans& context, const cTrans::Rect& viewport, const cTrans::Rect& source,
                    s32 sourceWidth, s32 sourceHeight, u32 rasterWord, u32 blendWord, u32 colour, f32 s0,
                    f32 t0, f32 s1, f32 t1) {
    context.setViewport(viewport);
    const f32 w = f32(viewport.x1 - viewport.x0), h = f32(viewport.y1 - viewport.y0);
    // Both sides are divided by, so the viewport must not be empty; 1280 x 720 gives (1/1280,
    // 1/720, 1280, 720).
    context.setVector(gCvViewportSizeInv, {1.0f / w, 1.0f / h, w, h});
    cTrans::Block& block = context.getBlock();
    block.mDrawState = rasterWord;
    block.mBlend = blendWord;
    if (const sShader* shader = sShader::spInstance)
        context.setVertexDecl(shader->getDecl(kScreenDecl));
    // Texel edges become fractions of the source: x0 = 320 and x1 = 960 of 1280 give 0.25 and
    // 0.75.
    const f32 uL = f32(source.x0) / f32(sourceWidth), uR = f32(source.x1) / f32(sourceWidth);
    const f32 vT = f32(source.y0) / f32(sourceHeight), vB = f32(source.y1) / f32(sourceHeight);
    // Strip order, left edge then right; v grows downwards while clip y grows upwards, so the top
    // corners take vT.
    const ScreenVertex quad[4] = {{-1.0f, 1.0f, 0.0f, colour, uL, vT, s0, t0},
                                  {-1.0f, -1.0f, 0.0f, colour, uL, vB, s0, t1},
                                  {1.0f, 1.0f, 0.0f, colour, uR, vT, s1, t0},
                                  {1.0f, -1.0f, 0.0f, colour, uR, vB, s1, t1}};
    u32 start = 0;
    void* vertices = context.allocVertices(4, start);
    if (!vertices)
        return;
    std::memcpy(vertices, quad, sizeof(quad));
    context.draw(false, cTrans::TopologyTriangleStrip, 4, start);
}
