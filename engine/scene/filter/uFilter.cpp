/*
 * Gives screen filters their common drawing steps: sort key, render target, source textures, a
 * quad over the viewport and the resolve that follows. Every quad pass with two coordinate pairs
 * goes through drawQuad, which sets viewport and state words, and then drawStrip, which queues the
 * vertices; target, technique and textures must be set before that. The free functions at the end
 * build on the same path or fill sample tables, which setTable copies into the context's memory.
 * Targets and textures obtained here are handed back through releaseTarget and releaseTexture.
 */
#include "uFilter.h"

#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "rTexture.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE_EX(uFilter, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)

namespace {

// Indexed by `mPass` through passCode. The codes rise with the stage but leave gaps, so a stage
// number is not itself a pass code.
constexpr u32 kPassCode[uFilter::kStageNum] = {0, 2, 5, 6, 7, 9, 10, 11};
constexpr u32 kScreenVertexDecl = 4;  // position, colour and two coordinate pairs: 32 bytes

// drawStrip copies whole ScreenVertex records into the vertex buffer, so their size has to match
// the declaration's stride.
static_assert(sizeof(uFilter::ScreenVertex) == 32);

/// The four corners in strip order; the first coordinates from `uv`, the second from `st`.
void drawQuad(cTrans& context, const cTrans::Rect& viewport, u32 rasterWord, u32 blendWord, u32 colour,
              const f32 (&uv)[4][2], const f32 (&st)[4][2]) {
    // Passes over the viewport already current queue no new viewport or parameter values.
    const cTrans::Viewport* current = context.getBlock().mpViewport;
    if (!current || current->mCount != 1 || !(current->mRect[0] == viewport))
        context.setViewport(viewport);
    const f32 w = f32(viewport.x1 - viewport.x0), h = f32(viewport.y1 - viewport.y0);
    // Holds (1/w, 1/h, w, h) and is set even when the viewport itself is unchanged. Width and
    // height must not be zero, as both are divisors.
    context.setVector(gCvViewportSizeInv, {1.0f / w, 1.0f / h, w, h});
    cTrans::Block& block = context.getBlock();
    block.mDrawState = rasterWord;
    block.mBlend = blendWord;
    // Top left, bottom left, top right, bottom right, in clip space with y upwards. Callers have
    // to list `uv` and `st` in this same order, or the picture comes out twisted.
    constexpr f32 kCorner[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
    uFilter::ScreenVertex quad[4];
    for (u32 i = 0; i < 4; ++i)
        quad[i] = {kCorner[i][0], kCorner[i][1], 0.0f,     uFilter::vertexColour(colour),
                   uv[i][0],      uv[i][1],      st[i][0], st[i][1]};
    uFilter::drawStrip(context, quad);
}

}  // namespace

uFilter::uFilter() { setTransMode(cTrans::Block::PassMain); }

// Callers build their tables on the stack, while setArray is given only a pointer, so the values
// are first copied into memory allocated from the context, aligned to 16 bytes. If that allocation
// fails, the parameter is not set.
void uFilter::setTable(cTrans& context, u32 parameter, const ZeVector4* values, u32 count) {
    auto* copy = static_cast<ZeVector4*>(context.allocData(count * u32(sizeof(ZeVector4)), 16));
    if (!copy)
        return;
    std::memcpy(copy, values, count * sizeof(ZeVector4));
    context.setArray(parameter, count, copy);
}

// Returns 0 when there is no shader manager.
u32 uFilter::samplerParameter(const char* name) {
    sShader* shader = sShader::spInstance;
    return shader ? shader->getParameter(name, sShader::TypeSampler, 1) : 0;
}

void uFilter::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "DisplayLevel");
    list.add(P("mPass", P::TypeU16, 0, this, &mPass));
    list.add(P("mPriority", P::TypeU32, 0, this, &mPriority));
    list.addGroupEnd(this);
}

// Stages past the end use the last entry: with eight stages, stage 9 yields code 11, the same as
// stage 7.
u32 uFilter::passCode(u32 stage) { return kPassCode[stage < kStageNum ? stage : kStageNum - 1]; }

// `offset` is added to the priority, so a filter that draws several passes can give them
// successive places within one stage.
void uFilter::setSortKey(cTrans& context, u32 offset) const {
    context.setKeyPassOrder(passCode(mPass), mPriority + offset);
}

void uFilter::drawStrip(cTrans& context, const ScreenVertex (&quad)[4]) {
    if (const sShader* shader = sShader::spInstance)
        context.setVertexDecl(shader->getDecl(kScreenVertexDecl));
    u32 start = 0;
    void* vertices = context.allocVertices(4, start);
    if (!vertices)
        return;
    std::memcpy(vertices, quad, sizeof(quad));
    // The count means vertices under Direct3D 10 and primitives under Direct3D 9: four vertices
    // make a strip of two triangles.
    context.draw(false, cTrans::TopologyTriangleStrip, ZE_DX10 ? 4 : 2, start);
}

#if !ZE_DX10
// Fills by drawing a quad whose four vertices all carry `colour`. The target and its full-size
// viewport stay current afterwards, so the caller has to set its own again before it draws
// anything else.
void uFilter::fillTarget(cTrans& context, cTrans::TextureBase* texture, u32 colour) {
    constexpr u32 kQuadDecl = 3;  // position, colour, one coordinate pair: 24 bytes
    constexpr u32 kFillRaster = 0x07C80440;
    struct QuadVertex {
        f32 mX, mY, mZ;
        u32 mColour;
        f32 mU, mV;
    };
    context.setRenderTarget(texture, nullptr, 0, 0, 0, -1, -1);
    // The quad covers the viewport, not the texture; without this a smaller viewport left by an
    // earlier pass would leave part of the target unfilled.
    if (texture)
        context.setViewport({0, 0, s32(texture->getWidth()), s32(texture->getHeight())});
    if (const sShader* shader = sShader::spInstance)
        context.setVertexDecl(shader->getDecl(kQuadDecl));
    context.setTechnique(tCvScreenClear, 0);
    cTrans::Block& block = context.getBlock();
    block.mDrawState = kFillRaster;
    block.mBlend = kBlendOff;
    u32 start = 0;
    auto* quad = static_cast<QuadVertex*>(context.allocVertices(4, start));
    if (!quad)
        return;
    quad[0] = {-1.0f, 1.0f, 0.0f, colour, 0.0f, 0.0f};
    quad[1] = {-1.0f, -1.0f, 0.0f, colour, 0.0f, 0.0f};
    quad[2] = {1.0f, 1.0f, 0.0f, colour, 0.0f, 0.0f};
    quad[3] = {1.0f, -1.0f, 0.0f, colour, 0.0f, 0.0f};
    context.draw(false, cTrans::TopologyTriangleStrip, 2, start);
}
#endif

// First half of a pass that endScreenPass completes; a filter sets its own parameters between the
// two. On null no event has been opened, so the caller must return without calling endScreenPass.
// The screen is bound as source and render target at once.
cTrans::TextureBase* uFilter::beginScreenPass(cTrans& context, const char* event, u32 technique,
                                              u32 pass) const {
    cTrans::TextureBase* const screen = context.getBlock().mpSceneTexture;
    if (!screen)
        return nullptr;
    setSortKey(context, 0);
    context.beginEvent(event, kWhite);
    context.setRenderTarget(screen, nullptr, cTrans::TargetMainColour, 0, 0, -1, -1);
    context.setTechnique(technique, 0);
    context.setPass(pass);
    bindPair(context, 0, screen);
    return screen;
}

cTrans::TextureBase* uFilter::beginColorCorrectPass(cTrans* context, const char* event, u32 pass) const {
    return context ? beginScreenPass(*context, event, tCvFilterColorCorrect, pass) : nullptr;
}

// Draws with what beginScreenPass has set, resolves so that later passes can read the result, and
// closes the event opened there. `sourceWidth` and `sourceHeight` turn viewport pixels into
// texture coordinates, so they have to be the size of the texture bound as source.
void uFilter::endScreenPass(cTrans& context, cTrans::TextureBase* screen, s32 sourceWidth, s32 sourceHeight) {
    const cTrans::Rect viewport = context.getBlock().mViewportRect;
    drawScreenPass(context, viewport, viewport, sourceWidth, sourceHeight, kScreenRaster, kBlendOff, kWhite,
                   0.0f, 0.0f, 1.0f, 1.0f);
    resolveViewport(context, screen);
    context.endEvent();
}

void uFilter::bindPair(cTrans& context, u32 pair, cTrans::TextureBase* texture) {
    if (!texture)
        return;
    // The same texture goes to a point and a linear sampler, so the shader can pick its filtering
    // without the caller knowing which one it reads. Any `pair` other than 0 means the second
    // pair, and a null texture leaves the earlier binding in place.
    context.setTexture(pair == 0 ? PointSampler0 : PointSampler1, texture);
    context.setTexture(pair == 0 ? LinearSampler0 : LinearSampler1, texture);
}

void uFilter::bindPair(cTrans& context, u32 pair, const rTexture* texture) {
    bindPair(context, pair, texture ? texture->getTexture() : nullptr);
}

// The viewport's rectangle serves as destination and as source, so one pixel maps to one texel at
// the same position. That holds for targets laid out like the screen, such as those filled by
// copyViewport.
void uFilter::drawViewport(cTrans& context, const cTrans::TextureBase* source, u32 blendWord) {
    const cTrans::Rect viewport = context.getBlock().mViewportRect;
    drawScreenPass(context, viewport, viewport, source ? s32(source->getWidth()) : 0,
                   source ? s32(source->getHeight()) : 0, kScreenRaster, blendWord, kWhite, 0.0f, 0.0f, 1.0f,
                   1.0f);
}

// Leaves `target` as the render target and the standard technique set; a caller that goes on
// drawing to the screen has to set both again. The picture keeps its position, so drawViewport can
// read it back with the same rectangle.
void uFilter::copyViewport(cTrans& context, cTrans::TextureBase* screen, cTrans::TextureBase* target) {
    context.setRenderTarget(target, nullptr, 0, 0, 0, -1, -1);
    context.setTechnique(tCvFilterStandard, 0);
    bindPair(context, 0, screen);
    drawViewport(context, screen, kBlendOff);
}

// Destination point and source corner are the same, so the pixels stay where they are and the rest
// of the texture, such as another view's part, is not included.
void uFilter::resolveViewport(cTrans& context, cTrans::TextureBase* screen) {
    const cTrans::Rect viewport = context.getBlock().mViewportRect;
    const s32 point[2] = {viewport.x0, viewport.y0};
    context.resolve(screen, 0, &viewport, point, 0);
}

// The last row of the inverse view matrix is its translation, which is the camera's world
// position.
ZeVector4 uFilter::eyeOf(const cTrans& context) {
    const f32(&row)[4] = context.getBlock().mViewI.m[3];
    return {row[0], row[1], row[2], row[3]};
}

// Returns null when the resource manager is absent, loading fails or the resource is not a
// texture. In the last case the reference is released here, because the caller gets no pointer to
// release it with; otherwise the caller holds it until releaseTexture.
rTexture* uFilter::loadTexture(const char* path) {
    sResource* resources = sResource::spInstance;
    cResource* resource =
        resources ? resources->getResource(&rTexture::sClassRecord, path, sResource::RequestLoad) : nullptr;
    auto* texture = zeCast<rTexture>(resource);
    if (resource && !texture)
        resource->release();
    return texture;
}

void uFilter::releaseTexture(rTexture*& texture) { cResource::replaceRef(texture); }

cTrans::Texture* uFilter::takeSceneCopy(const char* pool) {
    sRender* render = sRender::spInstance;
    if (!render)
        return nullptr;
    return render->getTempTexture(pool, "TempScene", u32(render->getBufferWidth()),
                                  u32(render->getBufferHeight()), kTargetFormat,
                                  cTrans::Element::FlagScreenSize);
}

// Unlike takeSceneCopy this creates a new texture instead of asking the renderer's pool, which
// suits content that must last beyond a frame. The caller owns it and gives it back through
// releaseTarget; without a renderer the result is null.
cTrans::Texture* uFilter::makeScreenTarget() {
    sRender* render = sRender::spInstance;
    if (!render)
        return nullptr;
    return new cTrans::Texture(u32(render->getBufferWidth()), u32(render->getBufferHeight()), 1,
                               kTargetFormat,
                               cTrans::Element::FlagScreenSize | cTrans::Element::FlagRenderTarget, kBlack);
}

// Serves pooled targets and those from makeScreenTarget alike.
void uFilter::releaseTarget(cTrans::Texture*& texture) { releaseElementToRenderer(texture); }

void uFilter::addResource(ZePropertyList& list, ZeObject* owner, const char* name, rTexture** field) {
    list.addResource(owner, name, field);
}

// `source` is in texels and is divided by the texture's size; both sizes must be non-zero. With a
// texel offset of 0.5, texels 0 to 640 of a 1280 wide texture give u from 0.5/1280 to 640.5/1280:
// the whole range shifts and its width stays the same. The second coordinate pair is passed on
// without any shift.
void drawScreenPass(cTrans& context, const cTrans::Rect& viewport, const cTrans::Rect& source,
                    s32 sourceWidth, s32 sourceHeight, u32 rasterWord, u32 blendWord, u32 colour, f32 s0,
                    f32 t0, f32 s1, f32 t1) {
    const f32 o = uFilter::kTexelOffset;
    const f32 uL = (f32(source.x0) + o) / f32(sourceWidth), uR = (f32(source.x1) + o) / f32(sourceWidth);
    const f32 vT = (f32(source.y0) + o) / f32(sourceHeight), vB = (f32(source.y1) + o) / f32(sourceHeight);
    const f32 uv[4][2] = {{uL, vT}, {uL, vB}, {uR, vT}, {uR, vB}};
    const f32 st[4][2] = {{s0, t0}, {s0, t1}, {s1, t0}, {s1, t1}};
    drawQuad(context, viewport, rasterWord, blendWord, colour, uv, st);
}

void drawScreenPassTransformed(cTrans& context, const cTrans::Rect& viewport, const cTrans::Rect& source,
                               s32 sourceWidth, s32 sourceHeight, u32 colour, const ZeMatrix& matrix,
                               u32 blendWord) {
    // The picture may be larger or smaller than the viewport: Direct3D 9's shift is half a pixel of the
    // viewport, as many source texels as a pixel spans.
    const s32 vw = viewport.x1 - viewport.x0, vh = viewport.y1 - viewport.y0;
    // A 640 texel wide source over 1280 pixels spans half a texel per pixel, so an offset of 0.5
    // becomes 0.25 texels. An empty viewport gets 0 instead of a division by zero.
    const f32 ou = vw > 0 ? uFilter::kTexelOffset * f32(source.x1 - source.x0) / f32(vw) : 0.0f;
    const f32 ov = vh > 0 ? uFilter::kTexelOffset * f32(source.y1 - source.y0) / f32(vh) : 0.0f;
    const f32 uL = (f32(source.x0) + ou) / f32(sourceWidth), uR = (f32(source.x1) + ou) / f32(sourceWidth);
    const f32 vT = (f32(source.y0) + ov) / f32(sourceHeight), vB = (f32(source.y1) + ov) / f32(sourceHeight);
    const f32 corner[4][2] = {{uL, vT}, {uL, vB}, {uR, vT}, {uR, vB}};
    f32 uv[4][2];
    for (u32 i = 0; i < 4; ++i) {
        const f32 u = corner[i][0], v = corner[i][1];
        // Row vector times matrix for the point (u, v, 0, 1): row 3 is the translation and row 2
        // drops out. It works on normalised coordinates, so a translation of 0.5 moves the picture
        // by half the texture, and a rotation turns about (0, 0) unless the matrix moves the
        // centre itself.
        uv[i][0] = u * matrix.m[0][0] + v * matrix.m[1][0] + matrix.m[3][0];
        uv[i][1] = u * matrix.m[0][1] + v * matrix.m[1][1] + matrix.m[3][1];
    }
    const f32 st[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    drawQuad(context, viewport, uFilter::kScreenRaster, blendWord, colour, uv, st);
}

void copyScreenTexture(cTrans& context, const rTexture* target, const cTrans::Rect& rect) {
    cTrans::Block& block = context.getBlock();
    // Taken by value before the pass below changes the viewport, and put back at the end together
    // with the screen as render target, so the caller can go on drawing to the scene. Technique,
    // pass and textures are not restored.
    const cTrans::Rect viewport = block.mViewportRect;
    cTrans::TextureBase* const screen = block.mpSceneTexture;
    if (!screen)
        return;
    context.setRenderTarget(target ? target->getTexture() : nullptr, nullptr, 0, 0, 0, -1, -1);
    context.setTexture(PointSampler0, screen);
    context.setTexture(LinearSampler0, screen);
    context.setTechnique(tCvFilterStandard, 0);
    context.setPass(1);
    drawScreenPass(context, rect, rect, s32(screen->getWidth()), s32(screen->getHeight()),
                   uFilter::kScreenRaster, uFilter::kBlendOff, uFilter::kWhite, 0.0f, 0.0f, 1.0f, 1.0f);
    context.setViewport(viewport);
    context.setRenderTarget(screen, block.mpSceneDepth ? screen : nullptr, 0, 0, 0, -1, -1);
}

void setSampleOffsets4x4(cTrans& context, u32 width, u32 height) {
    // The grid's first tap: two texels back from a texel edge, the texel itself from a texel centre.
    constexpr f32 kOrigin = ZE_DX10 ? -2.0f : 0.0f;
    // Row by row, one texel apart: at width 640 the x offsets are 0 to 3/640 with origin 0, and
    // -2/640 to 1/640 with origin -2.
    ZeVector4 table[16];
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 4; ++j)
            table[i * 4 + j] = {(f32(j) + kOrigin) / f32(width), (f32(i) + kOrigin) / f32(height), 0.0f,
                                0.0f};
    }
    uFilter::setTable(context, gCvSampleOffsets, table, 16);
}

// The texel itself, then its right, lower and diagonal neighbours. Sizes are those of the texture
// being sampled.
void setSampleOffsets2x2(cTrans& context, u32 width, u32 height) {
    const f32 x = 1.0f / f32(width), y = 1.0f / f32(height);
    const ZeVector4 table[4] = {
        {0.0f, 0.0f, 0.0f, 0.0f}, {x, 0.0f, 0.0f, 0.0f}, {0.0f, y, 0.0f, 0.0f}, {x, y, 0.0f, 0.0f}};
    uFilter::setTable(context, gCvSampleOffsets, table, 4);
}

// Eight irregular taps, the first at the centre. The points lie within a unit disc and are divided
// by the texture size, so no tap is as much as one texel away.
void setPoissonOffsets8(cTrans& context, u32 width, u32 height) {
    constexpr f32 kPoint[8][2] = {{0.0f, 0.0f},
                                  {0.527837f, -0.085868f},
                                  {-0.040088f, 0.536087f},
                                  {-0.670445f, -0.179949f},
                                  {-0.419418f, -0.616039f},
                                  {0.440453f, -0.639399f},
                                  {-0.757088f, 0.349334f},
                                  {0.574619f, 0.685879f}};
    ZeVector4 table[8];
    for (u32 i = 0; i < 8; ++i)
        table[i] = {kPoint[i][0] / f32(width), kPoint[i][1] / f32(height), 0.0f, 0.0f};
    uFilter::setTable(context, gCvSampleOffsets, table, 8);
}

void setGaussianWeights13(cTrans& context, u32 width, u32 height, f32 scale) {
    ZeVector4 table[13];
    u32 n = 0;
    f32 sum = 0.0f;
    for (s32 i = -2; i <= 2; ++i) {
        for (s32 j = -2; j <= 2; ++j) {
            // Keeps the diamond |i| + |j| <= 2 of the 5 by 5 grid: 1 + 4 + 8 = 13 taps, exactly
            // the size of `table`. Widening the limit would write past its end.
            if (std::abs(i) + std::abs(j) > 2)
                continue;
            // Weights depend on the grid step alone, so `scale` spreads the taps without changing
            // them. They sum to about 5.44 before the division below, which brings the centre to
            // about 0.18 and the total to 1, so brightness is kept.
            const f32 weight = std::exp(-f32(i * i + j * j) * 0.5f);
            table[n++] = {f32(i) * scale / f32(width), f32(j) * scale / f32(height), 0.0f, weight};
            sum += weight;
        }
    }
    for (ZeVector4& tap : table)
        tap.w /= sum;
    uFilter::setTable(context, gCvSampleWeights, table, 13);
}

// One direction of a separable blur: `size` is the texture's height when `vertical` is set and its
// width otherwise. The weights are not normalised; being doubled, they add up to about 1.98, so
// each pass also brightens the picture nearly twofold.
void setGaussianWeights15(cTrans& context, u32 size, bool vertical) {
    // Deviation 3 texels: g(k) = exp(-k^2 / 18) / sqrt(2 pi 9), doubled.
    auto g = [](f32 k) { return 2.0f * std::exp(-k * k / 18.0f) / std::sqrt(18.0f * 3.14159265f); };
    ZeVector4 table[15];
    table[0] = {0.0f, 0.0f, 0.0f, g(0.0f)};
    for (u32 k = 1; k <= 7; ++k) {
        const f32 offset = f32(k) / f32(size);
        table[k] =
            vertical ? ZeVector4(0.0f, offset, 0.0f, g(f32(k))) : ZeVector4(offset, 0.0f, 0.0f, g(f32(k)));
        // Entries 8 to 14 mirror entries 1 to 7 on the other side of the centre with the same
        // weight; k = 3 fills entries 3 and 10.
        table[7 + k] = {-table[k].x, -table[k].y, 0.0f, table[k].w};
    }
    uFilter::setTable(context, gCvSampleWeights, table, 15);
}

// Packs the source factor from bit 0, the operation from bit 5, the destination factor from bit 8
// and the alpha half from bit 16. An index out of range turns blending off altogether, so a bad
// property value cannot spill into a neighbouring field. Source 12, operation 0, destination 13
// and alpha part 0 become 14 | 15 << 8 = 0x0F0E.
u32 blendWordFromProperties(u32 source, u32 destination, u32 operation, u32 alphaPart) {
    constexpr u32 kFactorNum = 14, kOperationNum = 6;
    if (source >= kFactorNum || destination >= kFactorNum || operation >= kOperationNum)
        return uFilter::kBlendOff;
    // Indices 12 and 13 name the blend factor (14) and its inverse (15).
    auto factor = [](u32 index) { return index < 12 ? index : index + 2; };
    return factor(source) | operation << 5 | factor(destination) << 8 | (alphaPart & 0xFFFF) << 16;
}
