#pragma once
// Base of the screen filters: units that rewrite the image of the view being drawn with full-screen
// passes, ordered among themselves by their stage and priority in the sort key; and the full-screen quads,
// the screen copy, the sample tables and the blend word that the filters and other screen passes share.
#include "cTrans.h"
#include "cUnit.h"

class cResource;
class rTexture;

class uFilter : public cUnit {
    ZE_CLASS(uFilter, cUnit)
public:
    static constexpr u32 kStageNum = 8;
    /// The blend word of "no blending" and the raster word of a screen pass: no depth test or write, no
    /// culling, every colour channel, scissor on.
    static constexpr u32 kBlendOff = 0x01220122;
    static constexpr u32 kScreenRaster = 0x07C842A0;
    static constexpr u32 kWhite = 0xFFFFFFFF;
    static constexpr u32 kBlack = 0xFF000000;
    /// The scene copies and owned targets of the filters: R8G8B8A8 (A8R8G8B8 in Direct3D 9), sized by the
    /// screen.
    static constexpr u32 kTargetFormat = ZE_DX10 ? 28 : 21;
    /// Half-float targets: R16G16B16A16F (A16B16G16R16F in Direct3D 9).
    static constexpr u32 kHalfFloatFormat = ZE_DX10 ? 10 : 113;
    /// The 24-byte screen vertex's declaration.
    static constexpr u32 kQuadDecl = 3;
    /// The shader system's point stream of the point passes: its declaration and stride.
    static constexpr u32 kPointIndexDecl = 15;
    static constexpr u32 kPointIndexStride = 4;

    /// Stage 5, priority 1; drawn only in scenes whose kind has bit 0.
    uFilter();
    ~uFilter() override = default;

    /// The unit's list, then the group "DisplayLevel".
    void registerProperties(ZePropertyList& list) override;

    /// The sort key's layer of a stage: 0, 2, 5, 6, 7, 9, 10, 11; stages past 7 count as 7.
    static u32 passCode(u32 stage);
    /// In the current block: layer = the stage's code, order = (priority + offset) mod 2^20; the sub-scene
    /// bits stay.
    void setSortKey(cTrans& context, u32 offset) const;

    u16 mPass = 5;      // stage, 0 to 7
    u32 mPriority = 1;  // lower draws first within a stage

    /// The 32-byte vertex of the screen quads: position, colour (bytes R, G, B, A: `vertexColour`) and two
    /// coordinate pairs.
    struct ScreenVertex {
        f32 mX, mY, mZ;
        u32 mColour;
        f32 mU, mV;
        f32 mS, mT;
    };

    /// The vertex word of a colour given as 0xAARRGGBB: bytes R, G, B, A in Direct3D 10, the word itself in
    /// Direct3D 9.
    static constexpr u32 vertexColour(u32 argb) {
        return ZE_DX10 ? (argb & 0xFF00FF00) | (argb & 0xFF) << 16 | ((argb >> 16) & 0xFF) : argb;
    }
    /// Where a texture coordinate taken from a pixel edge lands in its texel: Direct3D 9 samples texel
    /// centres at whole pixel coordinates.
    static constexpr f32 kTexelOffset = ZE_DX10 ? 0.0f : 0.5f;
    /// Four vertices as one triangle strip with the screen-quad declaration under the current key and state
    /// words (four vertices in Direct3D 10, two primitives in Direct3D 9); nothing when the context's
    /// vertex space is exhausted.
    static void drawStrip(cTrans& context, const ScreenVertex (&quad)[4]);
#if !ZE_DX10
    /// Fills the whole of `texture` with `colour` (0xAARRGGBB) by a quad of "tCvScreenClear"; the texture
    /// stays bound as the target.
    static void fillTarget(cTrans& context, cTrans::TextureBase* texture, u32 colour);
#endif

    /// The rest of the standard pass: the quad over the viewport from the same rectangle of a source of
    /// `sourceWidth` x `sourceHeight`, the copy back into `screen` and the end of the event.
    static void endScreenPass(cTrans& context, cTrans::TextureBase* screen, s32 sourceWidth,
                              s32 sourceHeight);
    /// `texture` on "PointSampler<pair>" and "LinearSampler<pair>" (pairs 0 and 1); null binds nothing.
    static void bindPair(cTrans& context, u32 pair, cTrans::TextureBase* texture);
    static void bindPair(cTrans& context, u32 pair, const rTexture* texture);
    /// The quad over the viewport from the same rectangle of `source` with the screen raster word.
    static void drawViewport(cTrans& context, const cTrans::TextureBase* source, u32 blendWord);
    /// Copies `count` float4 values into the context's command memory and points the array parameter at them.
    static void setTable(cTrans& context, u32 parameter, const ZeVector4* values, u32 count);
    /// The index of a texture parameter, made when it is missing; 0 without a shader system.
    static u32 samplerParameter(const char* name);
    /// Copies the viewport of the screen texture into the same place of `target` with the plain copy
    /// pass; the target stays bound.
    static void copyViewport(cTrans& context, cTrans::TextureBase* screen, cTrans::TextureBase* target);
    /// The copy of the render target into `screen` at the viewport's place.
    static void resolveViewport(cTrans& context, cTrans::TextureBase* screen);

    /// 1 / (end - start), or 0 when the two are equal.
    static f32 inverseRange(f32 start, f32 end) { return end - start == 0.0f ? 0.0f : 1.0f / (end - start); }
    /// The eye position of the current view: the inverse view's fourth row.
    static ZeVector4 eyeOf(const cTrans& context);
    /// A texture loaded at once, with a reference for the caller; null when it cannot be had.
    static rTexture* loadTexture(const char* path);
    /// Drops the reference and clears the field.
    static void releaseTexture(rTexture*& texture);
    /// The pooled screen-size copy "TempScene" of pool `pool`, with a reference; null without a
    /// renderer.
    static cTrans::Texture* takeSceneCopy(const char* pool);
    /// An owned screen-size render target from the "Resource" heap; null without a renderer or memory.
    static cTrans::Texture* makeScreenTarget();
    /// Gives a pooled or owned target back to the renderer and clears the field.
    static void releaseTarget(cTrans::Texture*& texture);
    /// Publishes `field` of `owner` as `name` of the custom type "resource".
    static void addResource(ZePropertyList& list, ZeObject* owner, const char* name, rTexture** field);

protected:
    /// The standard pass up to its parameters: null (nothing recorded) without a screen texture;
    /// otherwise the sort key, the event `event`, the renderer's main colour target sized as the screen
    /// texture, the technique's pass and the screen texture on the sampler pair 0. Returns the screen
    /// texture.
    cTrans::TextureBase* beginScreenPass(cTrans& context, const char* event, u32 technique, u32 pass) const;
    /// `beginScreenPass` of a pass of the colour-correction technique; null without a context too.
    cTrans::TextureBase* beginColorCorrectPass(cTrans* context, const char* event, u32 pass) const;
};

/// One screen-aligned quad over `viewport` (target pixels) reading `source` (texels of a source of
/// `sourceWidth` x `sourceHeight`), with the raster and blend words, vertex colour `colour` (0xAARRGGBB)
/// and second coordinates (s0, t0)-(s1, t1), drawn as a four-vertex strip under the current sort key.
/// Nothing is drawn when the context's vertex space is exhausted.
void drawScreenPass(cTrans& context, const cTrans::Rect& viewport, const cTrans::Rect& source,
                    s32 sourceWidth, s32 sourceHeight, u32 rasterWord, u32 blendWord, u32 colour, f32 s0,
                    f32 t0, f32 s1, f32 t1);
/// The same quad with the screen raster word, its first coordinates (u, v, 0, 1) x `matrix` and its second
/// coordinates the unit square. On Direct3D 9 the coordinates move by half a viewport pixel in source texels
/// (half a texel when the source rectangle has the viewport's size).
void drawScreenPassTransformed(cTrans& context, const cTrans::Rect& viewport, const cTrans::Rect& source,
                               s32 sourceWidth, s32 sourceHeight, u32 colour, const ZeMatrix& matrix,
                               u32 blendWord);
/// Copies `rect` of the view's screen texture into the same rectangle of `target`'s device texture, then
/// restores the viewport and the screen texture as target (with the main depth buffer when the view has a
/// screen depth texture). Nothing without a screen texture.
void copyScreenTexture(cTrans& context, const rTexture* target, const cTrans::Rect& rect);

/// "gCvSampleOffsets": the 4 x 4 taps ((j - 2) / width, (i - 2) / height) of row i, column j; in Direct3D 9,
/// whose coordinates sit on texel centres, (j / width, i / height).
void setSampleOffsets4x4(cTrans& context, u32 width, u32 height);
/// "gCvSampleOffsets": the 2 x 2 taps (0, 0), (1 / width, 0), (0, 1 / height), (1 / width, 1 / height).
void setSampleOffsets2x2(cTrans& context, u32 width, u32 height);
/// "gCvSampleOffsets": eight Poisson-disc taps in texels of a `width` x `height` texture.
void setPoissonOffsets8(cTrans& context, u32 width, u32 height);
/// "gCvSampleWeights": the 13 taps with |i| + |j| <= 2 at (i, j) x scale texels, in w the weights
/// exp(-(i^2 + j^2) / 2) divided by their sum.
void setGaussianWeights13(cTrans& context, u32 width, u32 height, f32 scale);
/// "gCvSampleWeights": 15 taps of a Gaussian of deviation 3 along x (or y when `vertical`), k / size apart:
/// the centre, then k = 1 to 7, then their mirror images; not normalised.
void setGaussianWeights15(cTrans& context, u32 size, bool vertical);

/// The blend word of the published blend indices: source factor (0 to 13) in bits 0-4, operation (0 to 5)
/// in bits 5-7, destination factor in bits 8-15 and `alphaPart` in bits 16-31; factors 12 and 13 are the
/// blend factor and its inverse. Indices outside the tables give blending off.
u32 blendWordFromProperties(u32 source, u32 destination, u32 operation, u32 alphaPart);
