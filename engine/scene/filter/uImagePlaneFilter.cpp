/*
 * Draws one textured quad over the viewport, or leaves the job to the renderer's fillScreen when
 * mRestoreFrame is set. draw picks a shader pass from the texture's kind and encoding, binds the
 * texture, and places it with getTextureMatrix and a source rectangle. One reference to the
 * texture is held; setTexture exchanges it and the destructor drops it.
 */
#include "uImagePlaneFilter.h"

#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"

#include <cmath>

ZE_CLASS_DEFINE(uImagePlaneFilter, uFilter, Unit)

namespace {

/// 0xAARRGGBB of a colour, each component clamped to 0..1, times 255 and truncated.
u32 packColour(const ZeVector4& c) {
    // The conversion truncates: 0.5 times 255 is 127.5 and becomes 127.
    auto byte = [](f32 v) { return u32((v > 1.0f ? 1.0f : v < 0.0f ? 0.0f : v) * 255.0f); };
    return byte(c.w) << 24 | byte(c.x) << 16 | byte(c.y) << 8 | byte(c.z);
}

// The offset sits in the fourth row because vectors multiply from the left; products of these
// matrices therefore apply from left to right.
ZeMatrix translation(f32 x, f32 y) {
    ZeMatrix m = ZeMatrix::identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    return m;
}

ZeMatrix scaling(f32 x, f32 y) {
    ZeMatrix m = ZeMatrix::identity();
    m.m[0][0] = x;
    m.m[1][1] = y;
    return m;
}

}  // namespace

uImagePlaneFilter::uImagePlaneFilter() {
    // Without a shader system the texture stays null, and draw then draws no plane unless
    // mRestoreFrame is set.
    if (sShader* shader = sShader::spInstance)
        setTexture(shader->getSysTexture(0));
}

uImagePlaneFilter::~uImagePlaneFilter() { releaseTexture(mpTexture); }

void uImagePlaneFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mSrcBlend", P::TypeU32, 0, this, &mSrcBlend));
    list.add(P("mDstBlend", P::TypeU32, 0, this, &mDstBlend));
    list.add(P("mBlendOp", P::TypeU32, 0, this, &mBlendOp));
    list.add(P("mColor", P::TypeVector4, 0, this, &mColor));
    list.add(P("mRegionAdjust", P::TypeBool, 0, this, &mRegionAdjust));
    list.add(P("mRestoreFrame", P::TypeBool, 0, this, &mRestoreFrame));
    addResource(list, this, "mpTexture", &mpTexture);
    list.addGroup(this, "Transform");
    list.add(P("mPos", P::TypeFloat2, 0, this, &mPos));
    list.add(P("mScale", P::TypeFloat2, 0, this, &mScale));
    list.add(P("mAngle", P::TypeF32, 0, this, &mAngle));
}

void uImagePlaneFilter::setTexture(rTexture* texture) {
    releaseTexture(mpTexture);
    mpTexture = texture;
    if (texture)
        texture->addRef();
}

u32 uImagePlaneFilter::textureKind(const rTexture* texture) {
    const cTrans::TextureBase* device = texture ? texture->getTexture() : nullptr;
    if (!device)
        return 0;
    if (ZeClassInfo::isKindOf(device, &cTrans::CubeTexture::sClassRecord))
        return 3;
    if (ZeClassInfo::isKindOf(device, &cTrans::Texture::sClassRecord))
        return device->getHeight() == 1 ? 1 : 2;
    return 4;
}

ZeMatrix uImagePlaneFilter::getTextureMatrix(u32 width, u32 height) const {
    // Scaling v by height / width puts both axes in the same unit, so the rotation does not shear
    // a picture that is not square.
    const f32 a = width ? f32(height) / f32(width) : 1.0f;
    const f32 theta = mAngle * 0.017453292f;
    ZeMatrix rotation = ZeMatrix::identity();
    rotation.m[0][0] = std::cos(theta);
    rotation.m[0][1] = std::sin(theta);
    rotation.m[1][0] = -std::sin(theta);
    rotation.m[1][1] = std::cos(theta);
    const f32 sx = mScale.x != 0.0f ? 1.0f / mScale.x : 0.0f;
    const f32 sy = mScale.y != 0.0f ? 1.0f / mScale.y : 0.0f;
    // Moves the centre to the origin, evens out the aspect, turns, shifts, scales, then undoes the
    // first two steps. It maps plane coordinates to texture coordinates, so shift and scale enter
    // inverted: with mScale.x = 2 and no turn or shift, u = 1 becomes 0.5, then 0.25, then 0.75,
    // and the picture looks twice as wide.
    return translation(-0.5f, -0.5f) * scaling(1.0f, a) * rotation * translation(-mPos.x, -mPos.y) *
           scaling(sx, sy) * scaling(1.0f, 1.0f / a) * translation(0.5f, 0.5f);
}

void uImagePlaneFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = context ? context->getBlock().mpSceneTexture : nullptr;
    if (!screen)
        return;
    cTrans& trans = *context;
    const cTrans::Block& block = trans.getBlock();
    const cTrans::Rect viewport = block.mViewportRect;
    setSortKey(trans, 0);
    trans.beginEvent("ImagePlane", kWhite);
    // Other stages draw into whatever target is current.
    if (mPass == 5)
        trans.setRenderTarget(screen, nullptr, 0, 0, 0, -1, -1);
    ZeVector4 colour = mColor;
    if (mPass < 5) {
        // Below the filter stage the scene surface holds colour at half scale.
        colour.x *= 0.5f;
        colour.y *= 0.5f;
        colour.z *= 0.5f;
    }
    const u32 blend = blendWordFromProperties(mSrcBlend, mDstBlend, mBlendOp, kAlphaKeep);
    const u32 kind = textureKind(mpTexture);
    // A nonzero kind proves that mpTexture and its device texture are not null, so the order of
    // these tests matters. Nonzero sizes keep the divisions by width and height below finite.
    const bool hasSize =
        kind != 0 && mpTexture->getTexture()->getWidth() != 0 && mpTexture->getTexture()->getHeight() != 0;
    if (mRestoreFrame) {
        if (sRender* render = sRender::spInstance)
            render->fillScreen(trans, packColour(colour), blend);
    } else if (hasSize) {
        cTrans::TextureBase* const texture = mpTexture->getTexture();
        trans.setVector(gCvTextureColor, colour);
        const u32 encode = texture->getEncode();
        const u32 cube = kind == 3 ? 1 : 0;
        // Encodings 1 and 2 select base passes 2 and 4, any other value 0, and a cube map takes
        // the pass after its base: a cube map of encoding 2 gives 4 + 1 = 5.
        const u32 pass = (encode == 1 ? 2 : encode == 2 ? 4 : 0) + cube;
        trans.setTechnique(tCvFilterImagePlane, 0);
        trans.setPass(pass);
        if (encode == 2)
            trans.setVector(gCvBaseMapScale, texture->getRange());
        if (cube) {
            trans.setTexture(CubeSampler, texture);
            ZeMatrix world = block.mViewI;
            if (block.mFlags & cTrans::Block::kCullSwap) {
                // Mirrored views turn the cube with the camera's own axes and a flipped x.
                const ZeVector3 eye = block.mViewI.row(3);
                ZeMatrix look;
                look.setLookAt(eye, eye + block.mViewI.row(2), block.mViewI.row(1));
                // With row vectors the first column produces the view's x, so negating it mirrors
                // left and right.
                for (u32 i = 0; i < 4; ++i)
                    look.m[i][0] = -look.m[i][0];
                world = inverse(look);
            }
            trans.setMatrix(gCvWorld, world);
        } else {
            bindPair(trans, 0, texture);
        }
        const u32 tw = texture->getWidth(), th = texture->getHeight();
        u32 sw = tw, sh = th;  // the size on the device
        ZeMatrix matrix = getTextureMatrix(tw, th);
#if !ZE_DX10
        // A device that rounds textures up to powers of two keeps the picture in the top-left part.
        const cTrans::TextureBase::SurfaceSize surface = texture->getSurfaceSize();
        if (surface.w && surface.h) {
            sw = surface.w;
            sh = surface.h;
        }
        // Goes from surface to picture coordinates, applies the placement, and goes back. A
        // picture 300 wide on a surface of 512 has its right edge at 300/512; times 512/300 that
        // is 1, as getTextureMatrix expects.
        matrix = scaling(f32(sw) / f32(tw), f32(sh) / f32(th)) * matrix *
                 scaling(f32(tw) / f32(sw), f32(th) / f32(sh));
#endif
        cTrans::Rect source = {0, 0, s32(tw), s32(th)};
        if (mRegionAdjust) {
            // Multiplied first, so that an edge that maps onto a whole texel is not truncated below it.
            const f32 sw = f32(screen->getWidth()), sh = f32(screen->getHeight());
            // Scales the viewport's edges from screen pixels to texels: on a screen 1280 wide,
            // edge 640 falls on texel 640 x 512 / 1280 = 256 of a texture 512 wide.
            source = {s32(f32(viewport.x0) * f32(tw) / sw), s32(f32(viewport.y0) * f32(th) / sh),
                      s32(f32(viewport.x1) * f32(tw) / sw), s32(f32(viewport.y1) * f32(th) / sh)};
        }
        drawScreenPassTransformed(trans, viewport, source, s32(sw), s32(sh), kWhite, matrix, blend);
    }
    trans.endEvent();
}
