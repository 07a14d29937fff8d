/*
 * Draws the sprites of a 2D effect, either straight into the current scene or into up to three
 * texture maps. Each frame's draw picks the mode, then walks the generators and their active
 * particles; a particle's two value slots become one set of drawn values, which is wrapped around
 * the area if asked and written as a four-vertex quad. In render-target mode each map is built in
 * its own sub-scene, in a fixed order of clear, plain texture, sprites, conversion and mip maps.
 * The sprite path and the bounds test share the same corner and rotation arithmetic, so they must
 * change together.
 */
#include "Effect2DDraw.h"

#if ZE_DX10
#include "EffectPrim.h"
#include "ZeAngle.h"
#include "cRenderRelease.h"
#include "cTransTexture.h"
#include "rEffectAnim.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShaderNames.h"

#include <cmath>

using U2 = uEffect2D;

namespace {

/// The render state of a full-target quad.
constexpr u32 kFullScreenBlend = 0x01220122, kFullScreenDrawState = 0x07C842A0;

// Rotation by a table angle. The cosine is the sine read a quarter turn ahead, and the masks keep
// both lookups inside the table for large angles.
struct Turn {
    f32 mCos, mSin;
    explicit Turn(u32 angle)
        : mCos(gZeSinTable[(angle + kZeAngleQuarter) & kZeAngleMask]),
          mSin(gZeSinTable[angle & kZeAngleMask]) {}
    f32 x(f32 lx, f32 ly) const { return lx * mCos - ly * mSin; }
    f32 y(f32 lx, f32 ly) const { return lx * mSin + ly * mCos; }
};

/// `v` brought into [0, size] by whole turns of the area; unchanged without an area.
f32 wrapInto(f32 v, u32 size) {
    if (size == 0)
        return v;
    // Only the whole part is wrapped and the fraction is carried over. In an area of 100, -10.5
    // gives -0.5 + 100 - 10 = 89.5, and 250.25 gives 0.25 + 50 = 50.25.
    const s32 n = sPrim::Batch::truncSaturate(v);
    if (n < 0)
        return v - f32(n) + f32(size) - f32(u32(-s64(n)) % size);
    if (u32(n) > size)
        return v - f32(n) + f32(u32(n) % size);
    return v;
}

// Keeping the low 16 bits folds negative angles to the top of the range: -1 unit becomes 65535.
u32 angleUnits(f32 radians) { return u32(sPrim::Batch::truncSaturate(radians * kZeAnglePerRadian)) & 0xFFFF; }

// Fixed point with 8 fraction bits: 1.0 becomes 256 and 0.5 becomes 128.
s16 intensity88(f32 intensity) { return s16(sPrim::Batch::truncSaturate(intensity * 256.0f)); }

/// The wrap area and flags of the unit's data: the viewport's size for a zero width or height.
struct WrapArea {
    u32 mFlags = 0, mWidth = 0, mHeight = 0;

    WrapArea(const U2& unit, const cTrans* context) {
        const rEffect2D* effect = unit.getEffect2D();
        if (!effect)
            return;
        const ZeByteSpan data = effect->getData();
        u16 flags = 0, w = 0, h = 0;
        data.read(386, flags);
        data.read(388, w);
        data.read(390, h);
        // Bit 0 wraps in x and bit 1 in y; with neither set the sprites are drawn once, where they
        // are.
        mFlags = flags & 3;
        // One zero is enough to replace both sizes, so a stored width is dropped when the height
        // is 0. An inverted viewport rectangle counts as size 0, which wrapInto leaves alone.
        if (w == 0 || h == 0) {
            const cTrans::Rect& r = context->getBlock().mViewportRect;
            w = u16(std::max(r.x1 - r.x0, 0));
            h = u16(std::max(r.y1 - r.y0, 0));
        }
        mWidth = w;
        mHeight = h;
    }
};

/// One particle's drawn values.
struct SpriteValues {
    f32 x, y, mWidth, mHeight;
    u32 mAngle, mColour;
    s16 mIntensity;
    u32 mCell;
};

// Uses the slot that is not the newest, which is also where lerpValues starts from, so the plain
// values match interpolation at rate 0.
SpriteValues plainValues(const U2::Particle& p, u32 pass) {
    const u32 s = p.newest() ^ 1;
    SpriteValues v{p.mX[s],
                   p.mY[s],
                   p.mWidth[s],
                   p.mHeight[s],
                   angleUnits(p.mAngle[s]),
                   p.mColor[s],
                   intensity88(p.mSlotIntensity[s]),
                   0};
    // Passes 1 and 2 take only the alpha from the particle; colour is forced to white and
    // intensity to 1.0, so the map's own texture decides the rest.
    if (pass != 0) {
        v.mColour = (p.mColor[s] & 0xFF000000) | 0x00FFFFFF;
        v.mIntensity = 256;
    }
    v.mCell = effectPatternIndex(p.mPattern, p.mPatternPosition[s], p.mPatternPosition[s ^ 1], 0.0f);
    return v;
}

// Blends from the older slot at t = 0 to the newest at t = 1. The angle is mixed in radians before
// conversion, so a turn past the end of the 16-bit range does not run backwards.
SpriteValues lerpValues(const U2::Particle& p, u32 pass, f32 t) {
    const u32 n = p.newest(), s = n ^ 1;
    auto mix = [t](const f32(&slots)[2], u32 from) {
        return slots[from] + (slots[from ^ 1] - slots[from]) * t;
    };
    SpriteValues v{mix(p.mX, s),
                   mix(p.mY, s),
                   mix(p.mWidth, s),
                   mix(p.mHeight, s),
                   angleUnits(mix(p.mAngle, s)),
                   effectLerpColor(p.mColor[s], p.mColor[n], t),
                   intensity88(mix(p.mSlotIntensity, s)),
                   0};
    if (pass != 0) {
        v.mColour |= 0x00FFFFFF;
        v.mIntensity = 256;
    }
    v.mCell = effectPatternIndex(p.mPattern, p.mPatternPosition[s], p.mPatternPosition[n], t);
    return v;
}

// Shared body of the two sprite functions; kLerp is fixed at compile time so the particle loop
// does not test the mode. The pass indexes the particle's keys, hence the limit of 3.
template <bool kLerp>
void draw2DSprites(const U2& unit, const U2::Generator& g, cTrans* context, sPrim::Batch& batch, u32 pass) {
    const rEffectAnim* anim = g.mpRefs ? g.mpRefs->mpAnim : nullptr;
    if (!anim || !g.mpSprite || pass >= 3)
        return;
    const U2::SpriteBlock& s = *g.mpSprite;
    const s32 pivot[2] = {s.mPivotX, s.mPivotY};
    const WrapArea area(unit, context);
    const f32 w = f32(area.mWidth), h = f32(area.mHeight);
    const f32 t = unit.getTimeInterpolationRate();
    for (const U2::Particle* p = g.mpActiveHead; p; p = p->mpNext) {
        if (p->mpNext)
            __builtin_prefetch(p->mpNext);
        const SpriteValues v = kLerp ? lerpValues(*p, pass, t) : plainValues(*p, pass);
        s16 cell[4];
        u16 cellW = 0, cellH = 0;
        // A pattern or cell beyond the animation's records draws nothing.
        if (!anim->getCell(p->mPattern.mNumber, v.mCell, cell) ||
            !anim->getCellSize(p->mPattern.mNumber, cellW, cellH))
            continue;
        const f32 pixelW = f32(cellW) * v.mWidth, pixelH = f32(cellH) * v.mHeight;
        // e2dAddSprite wants the unrotated top-left corner and adds the pivot back itself. With x
        // = 100, pivot 16 and factor 2 it is handed 68 and, when the cell is as wide as its record
        // says, turns the sprite about 100 again.
        const f32 offX = f32(pivot[0]) * v.mWidth, offY = f32(pivot[1]) * v.mHeight;
        f32 x = v.x, y = v.y;
        if (area.mFlags & 1)
            x = wrapInto(x, area.mWidth);
        if (area.mFlags & 2)
            y = wrapInto(y, area.mHeight);
        const u32 key = p->mKey[pass][0];
        auto add = [&](f32 atX, f32 atY) {
            e2dAddSprite(batch, s.mSortDepth, atX - offX, atY - offY, pixelW, pixelH, g.mDepth, pivot, cell,
                         v.mColour, key, v.mAngle, v.mIntensity);
        };
        // A sprite crossing an edge is drawn again one area further on, so the cut part shows on
        // the opposite side. In an area 100 wide, a sprite reaching from 85 to 105 gets a copy
        // shifted by -100.
        if (area.mFlags) {
            const E2dBounds b = e2dWrapBounds(pivot, cell, v.mWidth, x, y, v.mHeight, v.mAngle);
            f32 dx = 0.0f, dy = 0.0f;
            if (area.mFlags & 1)
                dx = b.mMinX < 0.0f ? w : b.mMaxX > w ? -w : 0.0f;
            if (area.mFlags & 2)
                dy = b.mMinY < 0.0f ? h : b.mMaxY > h ? -h : 0.0f;
            if (dx != 0.0f)
                add(x + dx, y);
            if (dy != 0.0f)
                add(x, y + dy);
            // A sprite over a corner needs a fourth copy, shifted on both axes, to fill the
            // diagonally opposite corner.
            if (dx != 0.0f && dy != 0.0f)
                add(x + dx, y + dy);
        }
        add(x, y);
    }
}

/// The sprites of `pass` (0-2) of every drawn generator, over its texture of the same number when it exists.
void drawGenerators(const U2& unit, cTrans* context, sPrim& prim, sPrim::Batch& batch, u32 pass) {
    for (u32 i = 0; i < unit.getGeneratorNum(); ++i) {
        const U2::Generator& g = *unit.getGenerator(i);
        rTexture* texture = g.mpRefs ? zeCast<rTexture>(g.mpRefs->mpTexture[pass]) : nullptr;
        // The texture is looked up per pass, so a generator lacking, say, a mask texture is left
        // out of that map only.
        if (!(g.mState & U2::GeneratorDrawn) || !g.mpActiveHead || !texture)
            continue;
        batch.setTextureSet(prim.getTextureSetId(texture, nullptr, nullptr));
        if (g.mSpriteKind != 0)
            continue;
        if (unit.getControl() & U2::ControlInterpolate)
            e2dDrawSpritesLerp(unit, g, context, batch, pass);
        else
            e2dDrawSprites(unit, g, context, batch, pass);
    }
}

// Null when the resource is not a texture; callers use this to skip a map or its plain background.
cTrans::TextureBase* deviceTextureOf(cResource* resource) {
    const auto* texture = zeCast<rTexture>(resource);
    return texture ? texture->getTexture() : nullptr;
}

/// R8G8B8A8 unsigned normalised.
constexpr u32 kTempTextureFormat = 28;
/// Bytes (0xFF, 0x80, 0x80, 0xFF): the flat normal.
constexpr u32 kFlatNormal = 0xFF8080FF;
/// The sort word's pass bits after a map's sprites.
constexpr u32 kAfterSpritesSet = 0x00B00000, kAfterSpritesClear = 0x004FFFFF;

}  // namespace

// An effect with render targets never draws into the scene itself: it fills its maps in the main
// pass and does nothing in the others. The batch may be refused, in which case nothing is drawn.
void uEffect2D::draw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (isSleep() || !mpEffect2D || !context || !prim)
        return;
    if (mpEffect2D->getRenderTargetNum() > 0) {
        if (context->getBlock().getPassKind() == cTrans::Block::PassMain)
            drawRenderTargets(context);
        return;
    }
    if (sPrim::Batch* batch = prim->begin(context, getBatchMode(), this))
        drawGenerators(*this, context, *prim, *batch, 0);
}

// The temporary texture has the size of the normal map (target 1) because the heights are later
// converted across the whole of it. Without that target or a renderer the pointer is left as it
// was. The effect must already be set.
void uEffect2D::takeTempTexture() {
    const cTrans::TextureBase* target = deviceTextureOf(mpEffect2D->getRenderTarget(1));
    if (target && sRender::spInstance)
        mpTempTexture = sRender::spInstance->getTempTexture("uEffect2D", getUnitName(), target->getWidth(),
                                                            target->getHeight(), kTempTextureFormat, 0);
}

void uEffect2D::releaseTempTexture() { releaseElementToRenderer(mpTempTexture); }

// Render-target mode: draws the base, normal and mask maps (targets 0-2) each in a sub-scene, starting from a
// clear and the entry's plain texture, then the generators of that map's pass, then the target's mip maps.
void uEffect2D::drawRenderTargets(cTrans* context) {
    sPrim& prim = *sPrim::spInstance;
    sRender* render = sRender::spInstance;
    // Numbers for the sub-scenes are reserved together; the loop uses one up only for a target
    // that exists, as the test below stops before the increment otherwise.
    u32 number = cTrans::allocSubScene(mpEffect2D->getRenderTargetNum());
    for (u32 i = 0; i < 3; ++i) {
        cTrans::TextureBase* target = deviceTextureOf(mpEffect2D->getRenderTarget(i));
        if (!target ||
            !context->beginSubScene(number++, cTrans::Block::PassMain, mpEffect2D->getPath(), 0x00FFFFFF))
            continue;
        cTrans::Block& block = context->getBlock();
        // The low 24 key bits start at 0 for the clear, background and sprites, and are raised
        // once the sprites are in.
        block.mKey &= ~0x00FFFFFFu;
        const s32 width = s32(target->getWidth()), height = s32(target->getHeight());
        context->setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, width, height});
        // With a temporary texture the normal map is first drawn as heights; without one the
        // sprites go straight into the target as normals.
        cTrans::TextureBase* drawn = i == 1 && mpTempTexture ? mpTempTexture : target;
        // The clear colour suits what is drawn: white for heights, the flat normal for direct
        // normals, and for the mask an alpha over black, so 0x80 becomes 0x80000000.
        const u32 colour = i == 0   ? mRTBaseMapColor
                           : i == 1 ? (mpTempTexture ? 0xFFFFFFFF : kFlatNormal)
                                    : mRTMaskMapAlpha << 24;
        context->setRenderTarget(drawn, nullptr, 0, 0, 0, -1, -1);
        context->addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, colour, 1.0f, 0);
        if (cTrans::TextureBase* plain = deviceTextureOf(mpEffect2D->getTexture(i))) {
            context->setTechnique(tCvScreenCopy, 0);
            context->setTexture(CvBaseSampler, plain);
            e2dDrawFullScreen(*context, {0, 0, width, height}, plain->getWidth(), plain->getHeight());
        }
        if (sPrim::Batch* batch = prim.begin(context, 6, this))
            drawGenerators(*this, context, prim, *batch, i);
        // The two masks cover all 24 low bits, so the result there is exactly 0xB00000. This
        // places the conversion and mip maps after the sprites they read.
        block.mKey = (block.mKey | kAfterSpritesSet) & ~kAfterSpritesClear;
        // The normal map's sprites were drawn as heights into the temporary texture; convert them here.
        if (i == 1 && mpTempTexture) {
            // The target is switched away from the temporary texture before that texture is bound
            // for reading, since Direct3D 10 does not allow one resource to be both at once.
            context->setRenderTarget(target, nullptr, 0, 0, 0, -1, -1);
            context->setTechnique(tCvTextureConvertHeightMapToNormalMap, 0);
            context->setTexture(CvTextureHeightMapSampler, mpTempTexture);
            e2dDrawFullScreen(*context, {0, 0, width, height}, mpTempTexture->getWidth(),
                              mpTempTexture->getHeight());
        }
        // Mip maps are built last because they are derived from the finished top level.
        if (render)
            render->generateMipMaps(*context, target);
        context->endSubScene();
    }
}

void e2dDrawSprites(const U2& unit, const U2::Generator& g, cTrans* context, sPrim::Batch& batch, u32 pass) {
    draw2DSprites<false>(unit, g, context, batch, pass);
}

void e2dDrawSpritesLerp(const U2& unit, const U2::Generator& g, cTrans* context, sPrim::Batch& batch,
                        u32 pass) {
    draw2DSprites<true>(unit, g, context, batch, pass);
}

bool e2dAddSprite(sPrim::Batch& batch, s32 sortDepth, f32 x, f32 y, f32 w, f32 h, f32 z,
                  const s32 (&pivot)[2], const s16 (&cell)[4], u32 colour, u32 key, u32 angle,
                  s16 intensity) {
    const s32 depth = sPrim::Batch::checkDepthKey(sortDepth);
    // A refused depth key drops the sprite, and a cell without width or height would divide by
    // zero in the scale below.
    if (depth < 0 || cell[2] == 0 || cell[3] == 0)
        return false;
    // Bits 1 and 4 are cleared and bits 0, 2 and 3 set whatever the key says: 0xFF becomes 0xED.
    // The texel helper gets the same header, so the coordinates match the record.
    const u32 header = (key & ~0x12u) | 0x0D;
    sPrim::Record* record = batch.allocVertices(header, 1, 4, u32(depth));
    if (!record)
        return false;
    // Corners are measured from the pivot so that rotation turns about it. For x = 68, w = 64, a
    // cell 32 wide and pivot 16, the scale is 2, the pivot lands at 100 and the sides lie at -32
    // and +32.
    const f32 sx = w / f32(cell[2]), sy = h / f32(cell[3]);
    const f32 px = x + f32(pivot[0]) * sx, py = y + f32(pivot[1]) * sy;
    const f32 left = -f32(pivot[0]) * sx, right = (f32(cell[2]) - f32(pivot[0])) * sx;
    const f32 top = -f32(pivot[1]) * sy, bottom = (f32(cell[3]) - f32(pivot[1])) * sy;
    const Turn turn(angle);
    const sPrim::Batch::TexelRect rect{u16(cell[0]), u16(cell[1]), u16(cell[2]), u16(cell[3])};
    const sPrim::Batch::CornerTexels texels(rect, header);
    // Corner order is top left, top right, bottom left, bottom right; the texel arrays follow the
    // same order.
    const f32 lx[4] = {left, right, left, right}, ly[4] = {top, top, bottom, bottom};
    const s16 u[4] = {texels.u0, texels.u1, texels.u2, texels.u3},
              v[4] = {texels.v0, texels.v1, texels.v2, texels.v3};
    sPrim::Vertex* out = record->getVertices();
    for (u32 i = 0; i < 4; ++i) {
        sPrim::Vertex& vertex = out[i];
        vertex.x = px + turn.x(lx[i], ly[i]);
        vertex.y = py + turn.y(lx[i], ly[i]);
        vertex.z = z;
        // Red and blue swap places for the vertex colour.
        vertex.mColour = (colour >> 16 & 0xFF) | (colour & 0xFF) << 16 | (colour & 0xFF00FF00);
        vertex.mUV[0] = u[i];
        vertex.mUV[1] = v[i];
        vertex.mUV[2] = 0;
        // The intensity travels in the last texture coordinate, with 256 standing for 1.0.
        vertex.mUV[3] = intensity;
        vertex.mOptions[0] = 0x00;
        vertex.mOptions[1] = 0x01;
        vertex.mOptions[2] = 0;
        vertex.mOptions[3] = 0;
        vertex.mExtra[0] = 128;
        vertex.mExtra[1] = 128;
        vertex.mExtra[2] = 16;
        vertex.mExtra[3] = 0;
    }
    return true;
}

void e2dDrawFullScreen(cTrans& context, const cTrans::Rect& rect, u32 width, u32 height) {
    sRender* render = sRender::spInstance;
    // An empty source has no area to stretch over the rectangle, so it draws nothing.
    if (!render || width == 0 || height == 0)
        return;
    context.getBlock().mBlend = kFullScreenBlend;
    const f32 source[4] = {0.0f, 0.0f, f32(width), f32(height)};
    render->drawQuad(context, rect, source, f32(width), f32(height), 0x00FFFFFF, -0.5f, -0.5f,
                     kFullScreenDrawState);
}

// Bounds of the rotated sprite in area coordinates. It takes the size factors directly, where
// e2dAddSprite derives its scale from pixel sizes, and x and y are the pivot's position, not the
// corner's.
E2dBounds e2dWrapBounds(const s32 (&pivot)[2], const s16 (&cell)[4], f32 widthFactor, f32 x, f32 y,
                        f32 heightFactor, u32 angle) {
    const f32 left = -f32(pivot[0]) * widthFactor, right = (f32(cell[2]) - f32(pivot[0])) * widthFactor;
    const f32 top = -f32(pivot[1]) * heightFactor, bottom = (f32(cell[3]) - f32(pivot[1])) * heightFactor;
    const Turn turn(angle);
    const f32 lx[4] = {left, right, left, right}, ly[4] = {top, top, bottom, bottom};
    // Seeded with a real corner and not with 0, because a pivot outside the cell leaves the origin
    // outside the box.
    E2dBounds b{turn.x(lx[0], ly[0]), turn.y(lx[0], ly[0]), turn.x(lx[0], ly[0]), turn.y(lx[0], ly[0])};
    for (u32 i = 1; i < 4; ++i) {
        const f32 cx = turn.x(lx[i], ly[i]), cy = turn.y(lx[i], ly[i]);
        b.mMinX = std::min(b.mMinX, cx);
        b.mMaxX = std::max(b.mMaxX, cx);
        b.mMinY = std::min(b.mMinY, cy);
        b.mMaxY = std::max(b.mMaxY, cy);
    }
    // The position is added after the rotation. A 32 x 32 cell with its pivot at 16, factor 1 and
    // no turn, placed at x = 5, spans -11 to 21 and so crosses the left edge.
    b.mMinX += x;
    b.mMaxX += x;
    b.mMinY += y;
    b.mMaxY += y;
    return b;
}
#endif
