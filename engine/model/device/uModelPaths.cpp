// The model unit's draw: pass dispatch, the primitive loop shared by the draw paths, and the colour path.
#include "ZeShapes.h"
#include "cMaterial.h"
#include "cMaterialStandard.h"
#include "cTransBuffer.h"
#include "rFurTable.h"
#include "rModel.h"
#include "rTexture.h"
#include "sLight.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uModel.h"

#include <cstring>

namespace {

// Index given to sShader::getDecl for a primitive whose skinned vertices come from the stream-out
// buffer; it replaces the declaration named in the primitive's own record.
constexpr u32 kStreamOutDecl = 14;
/// The Types that draw depth: opaque and alpha-tested, also blended with the alpha test.
constexpr u32 kDepthTypes = cMaterial::TypeOpaque | cMaterial::TypeAlphaTest | cMaterial::TypeBlendAlphaTest;

// Complete draw-state words. They are assigned to Block::mDrawState rather than or-ed in, so
// nothing of the previous state survives.
constexpr u32 kCasterDepth = 0x07D002A3;
constexpr u32 kCasterAlphaDepth = 0x07D002A7;
constexpr u32 kVelocityDepth = 0x07D00423;
constexpr u32 kReceiverBlend = 0x02A20625;
constexpr u32 kReceiverDepth = 0x25D042A1;
constexpr u32 kZPassDepth = 0x27D042A3;
constexpr u32 kZPassTranslucentDepth = 0x241003A3;

// An inverted box, the neutral start for growing: the first minimum() and maximum() against it
// yield exactly the first primitive's bounds. A zero-sized box at the origin would instead drag
// the origin into each batch.
ZeAabb emptyBox() {
    return ZeAabb(ZeVector3(kZeFloatMax, kZeFloatMax, kZeFloatMax),
                  ZeVector3(-kZeFloatMax, -kZeFloatMax, -kZeFloatMax));
}

/// A float parameter's value as the render context holds it.
f32 floatParameter(const cTrans* ctx, u32 parameter) {
    // The slot is wider than a float on 64-bit builds; the float's bit pattern sits in its low 32
    // bits. Slot value 0x3F800000 therefore reads as 1.0, where a numeric cast would give about
    // 1.07e9.
    const u32 bits = u32(ctx->getSlot(parameter));
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

/// Whether group bits hold the pass's shadow group ("CvShadowGroup" truncated). Direct3D 9 takes the group
/// modulo 32; the other program knows groups 0 to 31 only.
bool isInShadowGroup(const cTrans* ctx, u32 bits) {
    // The cast drops the fraction toward zero, so 2.9 selects group 2.
    const s32 group = s32(floatParameter(ctx, CvShadowGroup));
#if ZE_DX10
    // The range is tested first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. With bits 0x8, group 3 passes, while groups 2 and 32 fail.
    return group >= 0 && group <= 31 && (bits >> group & 1);
#else
    // Masking wraps the group instead of rejecting it: 33 tests bit 1 and -1 tests bit 31.
    return (bits >> (u32(group) & 31) & 1) != 0;
#endif
}

}  // namespace

// Independent of the Type: a TypeOpaque material with a transparency of 0.5 counts as translucent,
// which is why the passes test both.
bool uModel::PrimitivePass::isTranslucent(const cMaterial& material) {
    return material.getTransparency() < 1.0f;
}

// The last digit of a pipeline number counted in sevens. Digit 6 stands for vertices already
// skinned into the stream-out buffer; other primitives use the material's skin value, which has to
// stay below 7 or it would run into the next group.
u32 uModel::PrimitivePass::skinDigit(const cMaterial& material, bool cached) {
    return cached ? 6 : material.getSkin();
}

// Setup shared by the colour passes. A primitive joins the open run only if its mBatch has all
// bits of the mask 0x8B. drawLoop then takes mDrawDecl for uncached primitives and binds the
// second vertex stream for each one.
uModel::ColourPathPass::ColourPathPass(uModel& model, u32 drawKey) : mModel(model), mDrawKey(drawKey) {
    mBatchMask = 0x8B;
    mIsDrawDecl = true;
    mIsStream1 = true;
}

// Runs for each accepted primitive, also when the material stays the same, because the key depends
// on the primitive. The record's offset adds an even step from 0 to 254: an mSortOffset of 5 adds
// 10, and so does 0x85, whose top bit is masked off. For rigid models, whose keys are multiples of
// 256, the offset cannot reach the next priority.
void uModel::ColourPathPass::prepare(cTrans* ctx, u32 primitive) {
    const rModel::Primitive& record = mModel.mpModel->getPrimitives()[primitive];
    mModel.getMaterial(record.mMaterial)
        ->setSortKey(ctx,
                     mModel.primitiveSortKey(ctx, primitive, mDrawKey) + 2 * (record.mSortOffset & 0x7F));
}

// Reselects the current technique and pass with the pipeline's last base-seven digit replaced by
// 6, so it has to follow the call that applied the material. Pipeline 16 becomes 16 / 7 * 7 + 6 =
// 20. The pass bits are read before setTechnique and handed back after it.
void uModel::ColourPathPass::bindCachedSkin(cTrans* ctx) {
    const u32 pipeline = (ctx->getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF;
    const u32 variant = ctx->getSelect() & cTrans::SelectPassMask;
    ctx->setTechnique(ctx->getTechnique(), pipeline / 7 * 7 + 6);
    ctx->setPass(variant);
}

// The main colour pass. For models without joints it gathers the world box of the open run in
// taken() and hands it to the light system just before that run is drawn.
struct uModel::ColourPass final : ColourPathPass {
    using ColourPathPass::ColourPathPass;
    // Stretch-only materials have no colour draw; the velocity pass draws them when stretching is
    // on.
    bool takes(const cMaterial& material, u32) const override {
        return !(material.getType() & cMaterial::TypeStretchOnly);
    }
    void bind(cTrans* ctx, cMaterial& material, bool cached) override {
        // The material goes first: bindCachedSkin edits the selection it finds and would otherwise
        // work on that of the previous material.
        mModel.applyMaterial(ctx, &material);
        if (cached)
            bindCachedSkin(ctx);
    }
    // drawLoop calls this after flushing the previous run, so the box holds the bounds of the open
    // run's primitives and no others.
    void taken(u32 primitive) override {
        if (mModel.mJointNum == 0)
            mModel.growBatchBox(mBox, primitive);
    }
    void beforeFlush(cTrans* ctx, u32) override {
        // Models without joints light each batch over its world box.
        if (mModel.mJointNum == 0 && sLight::spInstance)
            sLight::spInstance->applyLightsToBox(ctx, mBox, mModel.mLightGroup);
        // Starts the next run from an empty box; without this its lights would be chosen over the
        // earlier runs' area as well.
        mBox = emptyBox();
    }

    ZeAabb mBox = emptyBox();
};

// Lays down depth ahead of the colour pass. drawZPrepass picks the Types, the pass variant and the
// depth key before the loop; bind() turns them into keys and state for each material.
struct uModel::ZPrepassPass final : PrimitivePass {
    bool takes(const cMaterial& material, u32) const override {
        const u32 type = material.getType();
        // Three conditions: the Type is in the mask, the material writes depth, and it is not a
        // translucent one of exactly TypeBlendAlphaTest. Translucent opaque or alpha-tested
        // materials do pass.
        return (type & mTypeMask) && !(isTranslucent(material) && type == cMaterial::TypeBlendAlphaTest) &&
               material.getZWrite();
    }
    // The two kinds use different key orders and draw states, and a run is drawn with a single set
    // of state, so they cannot share one.
    bool joins(const cMaterial& batch, const cMaterial& next) const override {
        return isTranslucent(batch) == isTranslucent(next);
    }
    // Translucent materials take pass order 6 by depth (8 when drawn through); the others pass order 1 by
    // skin, the non-opaque types keyed after the opaque ones. Alpha-tested materials clip at their alpha
    // reference, or at 0.75 with the half-alpha bit.
    void bind(cTrans* ctx, cMaterial& material, bool cached) override {
        // A material without a base map sets a null texture, so the previous material's map does
        // not stay bound.
        const rTexture* baseMap = material.getBaseMap();
        ctx->setTexture(CvSamplerAlbedoMap, baseMap ? baseMap->getTexture() : nullptr);
        const u32 type = material.getType();
        cTrans::Block& block = ctx->getBlock();
        if (isTranslucent(material)) {
            const bool through = material.getZThrough();
            // Drawn-through materials keep the low 19 bits of the depth key and set bit 19: key
            // 0x12345 becomes 0x92345. The others use the key unchanged.
            ctx->setKeyPassOrder(through ? 8 : 6, through ? (mDepthKey & 0x7FFFF) | 0x80000 : mDepthKey);
            block.mDrawState = kZPassTranslucentDepth;
        } else {
            const u32 skin = material.getSkin();
            // With skin 2 the order value is 2 for an opaque material, 0x80002 for an alpha-tested
            // one and 0xC0002 for a blended one, which keeps the three groups apart within pass
            // order 1.
            ctx->setKeyPassOrder(1, (type & cMaterial::TypeOpaque)           ? skin
                                    : (type & cMaterial::TypeBlendAlphaTest) ? skin | 0xC0000
                                                                             : skin | 0x80000);
            block.mDrawState = kZPassDepth;
        }
        // Types without the TypeAlphaTest bit keep 0.03. An alpha reference of 128 gives 128 /
        // 255, about 0.502, unless the half-alpha bit replaces it with 0.75.
        f32 blendFactor = 0.03f;
        if (type & cMaterial::TypeAlphaTest)
            blendFactor = mIsHalfAlpha ? 0.75f : f32(material.getAlphaRef()) * (1.0f / 255.0f);
        ctx->setFloat(gCvBlendFactor, blendFactor);
        ctx->setTechnique(mTechnique, skinDigit(material, cached));
        // Passes come in pairs, opaque first: 0 and 1 normally, 2 and 3 when mVariant is 2.
        ctx->setPass((type & cMaterial::TypeOpaque) ? mVariant : mVariant + 1);
    }

    // Opaque alone by default; drawZPrepass sets kDepthTypes when the scene's depth needs the
    // other Types too.
    u32 mTypeMask = cMaterial::TypeOpaque;
    u32 mVariant = 0;           // 2 with a clip plane
    u32 mDepthKey = 0;          // of the draw position
    u32 mTechnique = 0;         // "tCvMaterialZPass"
    bool mIsHalfAlpha = false;  // pass word bit 9
};

// The position the draw paths derive view depth and sort keys from. It starts as the model's own
// sphere centre, which stays in force without a parent or when the top unit gives no sphere.
void uModel::getDrawPos(ZeVector3& out) const {
    out = ZeVector3(mBoundingSphere.x, mBoundingSphere.y, mBoundingSphere.z);
    const cUnit* top = getParent();
    if (!top)
        return;
    // Attached models take the position of the unit that carries them all.
    for (u32 depth = 0; depth < 256; ++depth) {
        // Climbs until the parent is not a uCoord or has no parent of its own. The limit of 256
        // steps ends the climb even if the parent links form a loop.
        const auto* coord = zeCast<uCoord>(top);
        if (!coord || !coord->getParent())
            break;
        top = coord->getParent();
    }
    ZeSphere sphere;
    if (top->getBoundingSphere(sphere))
        out = sphere.center();
}

void uModel::applyMaterial(cTrans* ctx, cMaterial* material) { material->apply(ctx, 0); }

// Once per pass the unit is drawn in: culls, blends the shape keys and sets the shared state, then runs
// the path of the pass. The main pass chooses a jointed model's detail level by distance; reflections and
// environment-map faces draw it at level 4.
void uModel::draw(cTrans* ctx) {
    if (!mpModel)
        return;
    // A negative result means the whole unit is culled. Any other value is passed down to
    // drawLoop, which hands it to the cull test of each primitive.
    const s32 mask = cullTest(ctx);
    if (mask < 0)
        return;
    ZeVector3 pos;
    getDrawPos(pos);
    // Shape blending and the shared setup come after the cull test, so a culled unit pays for
    // neither, and before the switch, since the paths below draw with their results.
    mShape.blend(*ctx);
    setupDraw(ctx, pos);
    switch (ctx->getBlock().getPassKind()) {
    case cTrans::Block::PassMain:
        // The depth prepass goes ahead of the colour draw. The -1 tells drawPrimitives to pick the
        // detail level from the view depth.
        drawZPrepass(ctx, pos, mask);
        drawPrimitives(ctx, pos, mask, -1);
#if ZE_DX10
        drawFur(ctx, pos, mask);
#endif
        break;
    case cTrans::Block::PassReflection:
    case cTrans::Block::PassEnvMapFace:
        drawPrimitives(ctx, pos, mask, 4);
        break;
    case cTrans::Block::PassVelocity:
        drawVelocity(ctx, pos, mask);
        break;
    case cTrans::Block::PassShadowReceive:
        drawShadowReceiver(ctx, pos, mask);
        break;
    case cTrans::Block::PassShadowCast:
    case cTrans::Block::PassShadowBlock:
        drawShadowCaster(ctx, pos, mask);
        break;
    // Other pass kinds draw nothing here.
    default:
        break;
    }
}

// Draws depth into shadow maps. Opaque casters skip the texture; the rest bind their base map and
// use the second group of seven pipelines.
struct uModel::ShadowCasterPass final : PrimitivePass {
    // Primitives that cast shadows (flag bit 5) with Types 1, 2 and 8.
    bool takes(const cMaterial& material, u32 flags) const override {
        return (flags & rModel::Primitive::FlagCastsShadow) && (material.getType() & kDepthTypes) != 0;
    }
    void bind(cTrans* ctx, cMaterial& material, bool cached) override {
        const u32 type = material.getType();
        // Skinned casters of one vertex buffer sort together (rigid ones by their skin digit alone on
        // Direct3D 9).
        ctx->setKeyOrder(ZE_DX10 || mIsJointed ? material.getSkin() * 1024 | mBufferBits
                                               : material.getSkin());
        // The key pass and draw state change together: 1 with kCasterDepth for purely opaque
        // materials, 6 with kCasterAlphaDepth for those that need the base map.
        if (type == cMaterial::TypeOpaque) {
            ctx->setKeyPass(1);
            ctx->getBlock().mDrawState = kCasterDepth;
        } else {
            const rTexture* baseMap = material.getBaseMap();
            ctx->setTexture(CvSamplerAlbedoMap, baseMap ? baseMap->getTexture() : nullptr);
            ctx->setKeyPass(6);
            ctx->getBlock().mDrawState = kCasterAlphaDepth;
        }
        // An alpha-tested caster with skin 3 uses pipeline 7 * 1 + 3 = 10, or 13 when its vertices
        // are cached. An opaque one uses 3 or 6.
        ctx->setTechnique(mTechnique,
                          7 * ((type & cMaterial::TypeOpaque) ? 0 : 1) + skinDigit(material, cached));
        ctx->setPass(0);
    }

    u32 mBufferBits = 0;      // ten bits of the vertex buffer's address: one model's draws sort together
    bool mIsJointed = false;  // the model has joints
    u32 mTechnique = 0;       // "tCvMaterialShadowCaster"
};

// Draws the run from its first to its last record in one call. The material and part are unused
// here; they are passed for overrides such as the velocity pass.
void uModel::PrimitivePass::drawBatch(cTrans* ctx, const cModelData::Primitive& first,
                                      const cModelData::Primitive& last, const cMaterial&, u32) {
    rModel::drawStrip(*ctx, first, last);
}

// Writes motion vectors, in up to two draws per run: a plain one and a stretched one. As drawBatch
// sees only the last primitive's material and part, joins() and joinsParts() keep runs uniform in
// both respects.
struct uModel::VelocityPass final : PrimitivePass {
    // Blended Types stay out, and translucent materials drawn through the depth.
    bool takes(const cMaterial& material, u32) const override {
        return !(material.getType() & cMaterial::TypeBlend) &&
               !(material.getZThrough() && isTranslucent(material));
    }
    // The stretch-only bit decides whether the plain draw happens, and drawBatch reads it once for
    // the entire run.
    bool joins(const cMaterial& batch, const cMaterial& next) const override {
        return (batch.getType() & cMaterial::TypeStretchOnly) ==
               (next.getType() & cMaterial::TypeStretchOnly);
    }
    // The fur widening is likewise set once per run, so fur and other parts must not mix.
    bool joinsParts(u32 batchPart, u32 nextPart) const override {
        return isFur(batchPart) == isFur(nextPart);
    }
    void bind(cTrans* ctx, cMaterial& material, bool cached) override {
        ctx->setTechnique(mTechnique, skinDigit(material, cached));
        ctx->setPass(1);
    }
    void drawBatch(cTrans* ctx, const cModelData::Primitive& first, const cModelData::Primitive& last,
                   const cMaterial& material, u32 part) override {
#if ZE_DX10
        // Fur widens the outline it blurs.
        ctx->setFloat(gCvBaseBlendFactor, furWidening(part));
#endif
        // Stretch-only materials skip the plain draw. If stretching is off as well, their run
        // draws nothing.
        if (!(material.getType() & cMaterial::TypeStretchOnly)) {
            ctx->setVector(gCvVelocityStretchEnable, ZeVector4());
            PrimitivePass::drawBatch(ctx, first, last, material, part);
        }
        // The same geometry again with stretching enabled. Both draws set the enable vector
        // themselves, so neither depends on what the previous run left in it.
        if (mIsStretch) {
            ctx->setVector(gCvVelocityStretchEnable, ZeVector4(1.0f, 1.0f, 1.0f, 1.0f));
            PrimitivePass::drawBatch(ctx, first, last, material, part);
        }
    }
#if ZE_DX10
    bool isFur(u32 part) const { return mpFur && mpFur->isFurPart(part); }
    f32 furWidening(u32 part) const {
        // Half the product of depth scale and length: a scale of 0.5 and a length of 2 widen by
        // 0.5. Other parts get 0, which also clears the value left by an earlier fur run.
        return isFur(part) ? mpFur->mDepthScale * mpFur->mLength * 0.5f : 0.0f;
    }

    const rFurTable::FurTable* mpFur = nullptr;  // the model's fur-table entry
#else
    static bool isFur(u32) { return false; }
#endif
    bool mIsStretch = false;  // "gCvStretchMotionBlur"; always on Direct3D 9
    u32 mTechnique = 0;       // "tCvMaterialVelocity"
};

// Draws motion vectors for jointed models within the motion blur distance. The checks come before
// any state is changed, so an early return leaves the context as it was.
s32 uModel::drawVelocity(cTrans* ctx, const ZeVector3& pos, s32 mask) {
    if (!mpModel || mRenderInfo.mMotionBlurWait != 0 || mJointNum == 0)
        return 0;
    const s32 depth = getViewDepth(ctx, pos);
    if (depth > mRenderInfo.mMotionBlurDist)
        return 0;
    VelocityPass pass;
    pass.mIsStretch = !ZE_DX10 || ctx->getSlot(gCvStretchMotionBlur) != 0;
    // The model's own limit replaces the velocity factor's second component for this path.
    const uintptr_t savedFactor = ctx->getSlot(gCvVelocityFactor);
    const auto* factor = reinterpret_cast<const ZeVector4*>(savedFactor);
    const f32 limit = mRenderInfo.mMotionBlurLimite;
    // A limit of zero or below leaves the shared factor in force.
    if (limit > 0.0f) {
        ZeVector4 value = factor ? *factor : ZeVector4();
        // A NaN compares unequal to itself, so this is false if any component is NaN. In that case
        // the vector is uploaded even when its y already equals the limit.
        const bool isNumber =
            value.x == value.x && value.y == value.y && value.z == value.z && value.w == value.w;
        if (value.y != limit || !isNumber) {
            value.y = limit;
            ctx->copyVectors(gCvVelocityFactor, &value, 1);
        }
    }
    cTrans::Block& block = ctx->getBlock();
    block.mDrawState = kVelocityDepth;
    block.mBlend = cTrans::kDefaultBlend;
    // Clears what an earlier draw may have left on the second stream.
    bindStream(ctx, 1, nullptr, 0, 0);
    pass.mLodMask = getLod(depth);
    pass.mBatchMask = 0x29;
    sShader* shader = sShader::spInstance;
#if ZE_DX10
    const auto* furTable = shader ? zeCast<rFurTable>(shader->getFurTable()) : nullptr;
    // A model without an entry in the fur table gets null, and isFur() then answers false for each
    // part.
    pass.mpFur = furTable ? furTable->findTable(getUnitName()) : nullptr;
#endif
    // Without the shader system the technique is 0; drawLoop then also skips vertex declarations
    // and joint tables.
    pass.mTechnique = shader ? shader->getTechnique("tCvMaterialVelocity") : 0;
    drawLoop(ctx, mask, pass);
    // Must come after drawLoop, because the last run is drawn by the flush at its end and still
    // needs the model's limit.
    if (ctx->getSlot(gCvVelocityFactor) != savedFactor)
        ctx->setSlot(gCvVelocityFactor, savedFactor);
    return 0;
}

// Draws shadows onto receiving primitives. Since the sort key depends on the record's offset as
// well as on the material, prepare() sets it for each primitive, while bind() handles what depends
// on the material alone.
struct uModel::ShadowReceiverPass final : PrimitivePass {
    ShadowReceiverPass(uModel& unit) : mUnit(unit) {}
    // Primitives that receive shadows (flag bit 6) with Types 1, 2 and 8.
    bool takes(const cMaterial& material, u32 flags) const override {
        return (flags & rModel::Primitive::FlagReceivesShadow) && (material.getType() & kDepthTypes) != 0;
    }
    bool joins(const cMaterial& batch, const cMaterial& next) const override {
        return isTranslucent(batch) == isTranslucent(next);
    }
    void prepare(cTrans* ctx, u32 primitive) override {
        const rModel::Primitive& record = mUnit.mpModel->getPrimitives()[primitive];
        const cMaterial& material = *mUnit.getMaterial(record.mMaterial);
        const u32 type = material.getType();
        // Even steps from 0 to 254. The constants 1 and 3 added below give blended and translucent
        // materials odd distances from the draw key.
        const u32 offset = 2 * (record.mSortOffset & 0x7F);
        u32 category, value;
        if (isTranslucent(material)) {
            // Translucent opaque materials ignore the record's sort offset and take the draw key
            // plus 2. With key 0x1000 and an offset field of 4 the other Types get 0x1000 + 8 + 3
            // = 0x100B.
            value = type == cMaterial::TypeOpaque ? mDrawKey + 2 : mDrawKey + offset + 3;
            category = material.getZThrough() ? 8 : 6;
            if (category == 8)
                value = (type == cMaterial::TypeOpaque ? value & 0x7FFFF : value) | 0x80000;
        } else if (type == cMaterial::TypeBlendAlphaTest) {
            category = 6;
            value = mDrawKey + offset + 1;
        } else {
            // What is left is neither translucent nor blended, so depth does not matter and the
            // skin decides the order. The values lie near the top of the 20-bit range: skin 1
            // gives 0xFFFC0, and skins up to 64 still fit.
            category = type == cMaterial::TypeAlphaTest ? 3 : 5;
            value = material.getSkin() + 0xFFFBF;
        }
        // The order value is cut to 20 bits, so a larger key cannot spill over into neighbouring
        // bits.
        ctx->setKeyPassOrder(category, value & 0xFFFFF);
    }
    void bind(cTrans* ctx, cMaterial& material, bool cached) override {
        const rTexture* baseMap = material.getBaseMap();
        ctx->setTexture(CvSamplerAlbedoMap, baseMap ? baseMap->getTexture() : nullptr);
        const u32 alpha = material.getType() != cMaterial::TypeOpaque ? 1 : 0;
        const u32 mode = bakedShadowMode(ctx, material);
        // Mixed-radix index: 2 alpha states, 2 caster states, 3 baked modes, then the filter.
        // Filter 5, mode 1, caster 1, alpha 1 and skin 2 give 7 * (60 + 4 + 2 + 1) + 2 = 471. A
        // new option has to change the factors above it.
        ctx->setTechnique(mTechnique,
                          7 * (12 * mFilter + 4 * mode + 2 * mCaster + alpha) + skinDigit(material, cached));
        ctx->setPass(mShadowType);
        // The strength in w fades with the material: a shadow strength of 0.6 on a material of
        // transparency 0.5 is drawn at 0.3.
        ctx->setVector(CvShadowColor,
                       ZeVector4(mColour.x, mColour.y, mColour.z, mColour.w * material.getTransparency()));
    }

    /// Direct3D 9's rigid receivers under "CvShadowMask" with a standard material's baked shadow map bind
    /// it: mode 2 when the material also has a normal or mask map, else 1; 0 otherwise.
    u32 bakedShadowMode(cTrans* ctx, const cMaterial& material) const {
#if ZE_DX10
        (void)ctx;
        (void)material;
        return 0;
#else
        // The cast gives null for other kinds of material, which then fall through to mode 0.
        const auto* standard = zeCast<cMaterialStandard>(&material);
        const rTexture* baked = standard ? standard->getMap(cMaterialStandard::MapShadow) : nullptr;
        if (mUnit.mJointNum > 0 || !ctx->getSlot(CvShadowMask) || !baked)
            return 0;
        // Besides choosing the mode this binds the map, so bind() has to call it for each material
        // it sets up.
        ctx->setTexture(CvSamplerShadowMap, baked->getTexture());
        return standard->getMap(cMaterialStandard::MapNormal) || standard->getMap(cMaterialStandard::MapMask)
                   ? 2
                   : 1;
#endif
    }

    uModel& mUnit;
    u32 mDrawKey = 0;     // the biased depth key of the draw position
    u32 mShadowType = 0;  // "CvShadowType"
    u32 mFilter = 0;      // "CvShadowPCF" + 4 x "CvShadowBlocker"
    u32 mCaster = 0;      // 1 when the model also casts shadows
    ZeVector4 mColour;    // the caster's or the non-caster's shadow colour
    u32 mTechnique = 0;   // "tCvMaterialShadowReceiver"
};

// Draws the model as a shadow receiver if its receive group matches the pass's group. The block's
// blend and draw state are set once here, and ShadowReceiverPass leaves both alone.
s32 uModel::drawShadowReceiver(cTrans* ctx, const ZeVector3& pos, s32 mask) {
    if (!mpModel)
        return 0;
    if (!isInShadowGroup(ctx, mShadowRecvGroup))
        return 0;
    cTrans::Block& block = ctx->getBlock();
    block.mBlend = kReceiverBlend;
    block.mDrawState = kReceiverDepth;
    ShadowReceiverPass pass(*this);
    const s32 depth = getViewDepth(ctx, pos);
    // Only jointed models get a level from the depth; rigid ones are filtered by the levels of
    // their parts in drawLoop.
    if (mJointNum > 0)
        pass.mLodMask = getLod(depth);
#if ZE_DX10
    // Both streams are cleared before the loop, which then binds stream 0 again for each
    // primitive.
    bindStream(ctx, 0, nullptr, 0, 0);
    bindStream(ctx, 1, nullptr, 0, 0);
    pass.mBatchMask = 0xBD;
    pass.mDrawKey = getBiasedDepthKey(depth);
#else
    // The streams stay as they are; rigid models order by their priority alone and set stream 0 per run.
    pass.mBatchMask = mJointNum > 0 ? 0xBD : 0xFD;
    pass.mDrawKey = drawKeyAt(depth);
    // Affects rigid models alone: drawLoop ignores the flag when the model has joints.
    pass.mIsStream0PerRun = true;
#endif
    pass.mShadowType = u32(s32(floatParameter(ctx, CvShadowType)));
    const u32 filter = u32(s32(floatParameter(ctx, CvShadowPCF)));
    // The blocker flag adds 4 to the filter: 2 with a blocker gives 6. A filter value of 4 or more
    // would overlap the blocker's range.
    pass.mFilter = filter + 4 * (ctx->getSlot(CvShadowBlocker) != 0 ? 1 : 0);
    pass.mCaster = (getTransMode() & cTrans::Block::PassShadowCast) ? 1 : 0;
    // The slot holds the address of a vector, chosen by whether this model also casts. An empty
    // slot falls back to a default-built vector.
    const auto* colour = reinterpret_cast<const ZeVector4*>(
        ctx->getSlot(pass.mCaster ? CvShadowColorCaster : CvShadowColorNoCaster));
    pass.mColour = colour ? *colour : ZeVector4();
    sShader* shader = sShader::spInstance;
    pass.mTechnique = shader ? shader->getTechnique("tCvMaterialShadowReceiver") : 0;
    drawLoop(ctx, mask, pass);
    return 0;
}

// Draws the model into a shadow map if its cast group matches the pass's group. The level of
// detail comes from whether the model also receives shadows, and rigid models take one level for
// all their parts.
s32 uModel::drawShadowCaster(cTrans* ctx, const ZeVector3& pos, s32 mask) {
    if (!mpModel)
        return 0;
    if (!isInShadowGroup(ctx, mShadowCastGroup))
        return 0;
    cTrans::Block& block = ctx->getBlock();
    block.mBlend = cTrans::kDefaultBlend;
    bindStream(ctx, 1, nullptr, 0, 0);
    const bool flip = (mRenderInfo.mRenderMode & RenderInfo::RenderCullFlip) != 0;
    // An exclusive-or, so a swap already in force is undone rather than set twice. The same
    // operation after the loop restores the flag; a return added in between would leave it toggled
    // for later draws.
    if (flip)
        block.mFlags ^= cTrans::Block::kCullSwap;
    // A model that receives no shadow casts with its far LOD.
    const bool receives = (getTransMode() & cTrans::Block::PassShadowReceive) != 0;
    ShadowCasterPass pass;
    // Makes rigid models use the mLodMask set below in place of their part levels.
    pass.mRigidByParts = false;
    if (mJointNum > 0)
        pass.mLodMask = receives ? getLod(getViewDepth(ctx, pos)) : 4;
    else
        pass.mLodMask = receives ? 1 : 4;
    pass.mBatchMask = 0x3D;
    // Bits 8 to 17 of the address: 0x12345600 gives 0x56. With skin 2 the caster key is then 2 *
    // 1024 | 86 = 2134. Different buffers can share a value, which affects the sorting but not
    // what is drawn.
    pass.mBufferBits = u32(reinterpret_cast<uintptr_t>(mpModel->getVertexBuffer(0)) >> 8) & 0x3FF;
    pass.mIsJointed = mJointNum > 0;
    pass.mIsStream0PerRun = !ZE_DX10;
    sShader* shader = sShader::spInstance;
    pass.mTechnique = shader ? shader->getTechnique("tCvMaterialShadowCaster") : 0;
    drawLoop(ctx, mask, pass);
    if (flip)
        block.mFlags ^= cTrans::Block::kCullSwap;
    return 0;
}

// The colour pass. Only jointed models use a detail level here, `lod` or the one of the unit's depth; the
// others pass 0 and choose by their part levels.
s32 uModel::drawPrimitives(cTrans* ctx, const ZeVector3& pos, s32 mask, s32 lod) {
    if (!mpModel)
        return 0;
    const bool jointed = mJointNum > 0;
    const s32 depth = getViewDepth(ctx, pos);
    ColourPass pass(*this, drawKeyAt(depth));
    // An explicit level wins over the distance: reflections pass 4, the main pass passes -1.
    pass.mLodMask = jointed ? (lod >= 0 ? u32(lod) : getLod(depth)) : 0;
    drawLoop(ctx, mask, pass);
    return 0;
}

// Draws depth first if the model asks for it or if the scene's depth texture needs it. The second
// reason overrides the first, so a model beyond its prepass distance can still be drawn here.
s32 uModel::drawZPrepass(cTrans* ctx, const ZeVector3& pos, s32 mask) {
    if (!mpModel)
        return 0;
    ZPrepassPass pass;
    bool wanted = (mRenderInfo.mRenderMode & RenderInfo::RenderZPrepass) != 0;
    const s32 depth = getViewDepth(ctx, pos);
    if (mJointNum > 0) {
        pass.mLodMask = getLod(depth);
        // The distance limit applies to jointed models alone and withdraws only the model's own
        // request.
        if (depth > mRenderInfo.mZPrepassDist)
            wanted = false;
    }
    cTrans::Block& block = ctx->getBlock();
#if ZE_DX10
    const auto* clip = reinterpret_cast<const ZeVector4*>(ctx->getSlot(gCvClipPlane));
    // An empty slot and the plane (0, 0, 0, 1) both count as no clip plane; any other plane
    // selects passes 2 and 3.
    pass.mVariant =
        clip && (clip->x != 0.0f || clip->y != 0.0f || clip->z != 0.0f || clip->w != 1.0f) ? 2 : 0;
    // A multisampled sub-scene with a depth texture takes the alpha-tested Types too, wanted or not.
    const bool widens = block.mpSceneDepth && block.getSampleCount() != 1;
    pass.mDepthKey = getDepthKey(depth);
#else
    // User clip planes travel with the streams; any pass that renders the scene's depth widens the Types.
    const bool widens = block.mpSceneDepth != nullptr;
    pass.mDepthKey = mJointNum > 0 ? getDepthKey(depth) : u32(256 * mRenderInfo.mPriorityBias);
    pass.mIsStream0PerRun = true;
#endif
    // A widened pass draws all depth Types, and a merely wanted one stays with opaque. With
    // neither, the function returns before it touches the block or the streams.
    if (widens)
        pass.mTypeMask = kDepthTypes;
    else if (!wanted)
        return 0;
    block.mBlend = cTrans::kDefaultBlend;
    block.mDrawState = kZPassDepth;
    bindStream(ctx, 1, nullptr, 0, 0);
    pass.mBatchMask = 0x3D;
    pass.mIsHalfAlpha = (block.mFlags & cTrans::Block::kTargetBit9) != 0;
    sShader* shader = sShader::spInstance;
    pass.mTechnique = shader ? shader->getTechnique("tCvMaterialZPass") : 0;
    drawLoop(ctx, mask, pass);
    return 0;
}

// Jointed models sort by depth, rigid ones by priority alone: a bias of 3 gives 768 at any
// distance. The factor 256 leaves room for the primitives' sort offsets of up to 254.
u32 uModel::drawKeyAt(s32 depth) const {
    return mJointNum > 0 ? getBiasedDepthKey(depth) : u32(256 * mRenderInfo.mPriorityBias);
}

u32 uModel::primitiveSortKey(const cTrans* ctx, u32 primitive, u32 drawKey) const {
    const rModel::Primitive& record = mpModel->getPrimitives()[primitive];
    const rModel::Bound* bound = mpModel->getPrimitiveBounds(primitive);
    // Falls back to the model's key unless the record asks for its own, has a non-zero bound count
    // and the bounds exist.
    if (!(record.mFlags & rModel::Primitive::FlagSortSphere) || !bound || record.mBoundNum == 0)
        return drawKey;
    // Primitives that ask for it sort by their first bound record's centre.
    const ZeMatrix& carrier = mJointNum > 0 && bound->mJoint < mJointNum ? mpJoint[bound->mJoint].mWorldMat
                                                                         : *uCoord::getWorldMatrix(-1);
    // The bound is stored in the space of its carrier: the joint's matrix if the joint index is
    // valid, otherwise the unit's world matrix.
    const ZeVector3 centre =
        transformPoint(ZeVector3(bound->mSphere[0], bound->mSphere[1], bound->mSphere[2]), carrier);
    // Uses depth for rigid models too, so such a primitive leaves the priority order that
    // drawKeyAt gives the rest of its model.
    return getBiasedDepthKey(getViewDepth(ctx, centre));
}

// Grows `box` by the primitive's first bound record: its box moved by the unit's position, or for a scaled or
// rotated unit the box around its sphere carried by the world matrix.
void uModel::growBatchBox(ZeAabb& box, u32 primitive) const {
    const rModel::Bound* bound = mpModel->getPrimitiveBounds(primitive);
    // Without bounds the box is left as it was.
    if (!bound || mpModel->getPrimitives()[primitive].mBoundNum == 0)
        return;
    const ZeMatrix& world = *uCoord::getWorldMatrix(-1);
    ZeVector3 lo, hi;
    // An axis-aligned box cannot simply be moved once the unit is rotated or scaled. The sphere
    // can: its radius grows by the longest matrix row, so radius 2 with row lengths 1, 3 and 1
    // becomes 6.
    if (mRenderInfo.mVFCullLevel & (RenderInfo::CullScaled | RenderInfo::CullRotated)) {
        const f32 r = bound->mSphere[3] * largestRowLength(world);
        const ZeVector3 c =
            transformPoint(ZeVector3(bound->mSphere[0], bound->mSphere[1], bound->mSphere[2]), world);
        lo = c - ZeVector3(r, r, r);
        hi = c + ZeVector3(r, r, r);
    } else {
        // Adding the translation is enough here because the flags rule out scaling and rotation.
        lo = ZeVector3(bound->mMin[0], bound->mMin[1], bound->mMin[2]) + world.translation();
        hi = ZeVector3(bound->mMax[0], bound->mMax[1], bound->mMax[2]) + world.translation();
    }
    box.min = minimum(box.min, lo);
    box.max = maximum(box.max, hi);
}

// Walks the primitives in index order and merges neighbours into runs that are drawn with one
// call. A run stays open while state is set for its members; the draw happens in flush(), when a
// primitive cannot join or the loop ends. The pass object supplies the filter, the join rules and
// the state.
void uModel::drawLoop(cTrans* ctx, s32 mask, PrimitivePass& pass) {
    sShader* shader = sShader::spInstance;
    const bool jointed = mJointNum > 0;
    // Filled and read only when byParts is true; otherwise its contents are undefined.
    u8 partLods[kPartLodNum];
    const bool byParts = !jointed && pass.mRigidByParts;
    if (jointed)
        countDraw(ctx, pass.mLodMask);
    else if (byParts)
        getPartLods(ctx, partLods);
    ctx->setModelIndexBuffer(mpModel->getIndexBuffer());
    const rModel::Primitive* primitives = mpModel->getPrimitives();
    // A first of -1 means no run is open. The signed 64-bit type keeps that marker apart from any
    // u32 primitive index.
    s64 first = -1, last = -1;
    bool batchCached = false;
    // Values meant to match no real index, so the first accepted primitive binds its material and
    // joint table.
    u32 material = ~0u, palette = ~0u;
    bool materialCached = false;
    // Jointed models bind stream 0 for each primitive whatever the pass asks.
    const bool isStream0PerRun = !jointed && pass.mIsStream0PerRun;
    // Draws the open run, if there is one. Per-run streams use the first primitive's offset and
    // stride, so the whole run has to share them; the material and part come from the last one.
    // Clearing first marks the run closed, which makes a second call harmless.
    auto flush = [&] {
        if (first < 0)
            return;
        pass.beforeFlush(ctx, u32(first));
        if (isStream0PerRun) {
            const rModel::Primitive& a = primitives[first];
            bindStream(ctx, 0, mpModel->getVertexBuffer(0), a.mVertexOffset[0], a.mStride[0]);
        }
        const rModel::Primitive& b = primitives[last];
        pass.drawBatch(ctx, primitives[first], b, *getMaterial(b.mMaterial), b.mPart);
        first = -1;
    };
    for (u32 p = 0; p < mpModel->getPrimitiveNum(); ++p) {
        const rModel::Primitive& primitive = primitives[p];
        // A part number beyond the table gets kNoPartLod, which also avoids reading past the
        // array.
        const u32 lodMask = byParts ? (primitive.mPart < kPartLodNum ? partLods[primitive.mPart] : kNoPartLod)
                                    : pass.mLodMask;
        // A rejected primitive does not flush, but it leaves a gap in the indices: after 4 and 5,
        // with 6 rejected, 7 is not last + 1 and starts a new run.
        if (!takesPrimitive(ctx, p, mask, pass, lodMask))
            continue;
        cMaterial* unitMaterial = getMaterial(primitive.mMaterial);
        const bool cached = isStreamOutValid(p);
        // Joining needs an open run, a directly following index, all bits of the batch mask, the
        // same vertex source and the pass's consent. With mask 0x3D an mBatch of 0x3F joins, while
        // 0x39 lacks bit 0x04 and does not.
        const bool joins = first >= 0 && s64(p) == last + 1 &&
                           (primitive.mBatch & pass.mBatchMask) == pass.mBatchMask && cached == batchCached &&
                           pass.joins(*getMaterial(primitives[last].mMaterial), *unitMaterial) &&
                           pass.joinsParts(primitives[last].mPart, primitive.mPart);
        // Has to come before anything below: prepare(), the material and the streams overwrite
        // state that the pending run is still to be drawn with.
        if (!joins)
            flush();
        pass.prepare(ctx, p);
        // Direct3D 9 reads shape maps in the skinned vertex programs only.
        if ((primitive.mFlags & rModel::Primitive::FlagShapeTextures) && (ZE_DX10 || jointed))
            bindShapeTextures(p, ctx);
        // This check is separate from the run: a new run with the same material keeps the state
        // already bound. Key values that vary by primitive therefore belong in prepare(), not in
        // bind().
        if (primitive.mMaterial != material || cached != materialCached) {
            material = primitive.mMaterial;
            materialCached = cached;
            // Cached vertices have their own layout, so they override both of the record's
            // declarations.
            const u32 decl =
                cached ? kStreamOutDecl : (pass.mIsDrawDecl ? primitive.mDrawDecl : primitive.mStreamOutDecl);
            if (shader)
                ctx->setVertexDecl(shader->getDecl(decl));
            pass.bind(ctx, *unitMaterial, cached);
        }
        // The table is uploaded on change only. An index outside the slot table is skipped and
        // leaves the previous table set.
        if (primitive.mPalette != palette && primitive.mPalette < mShaderSlotNum && shader) {
            palette = primitive.mPalette;
            shader->setObjectTable(*ctx, mShaderSlot[palette]);
        }
        if (!isStream0PerRun)
            bindStream(ctx, 0, mpModel->getVertexBuffer(0), primitive.mVertexOffset[0], primitive.mStride[0]);
        if (pass.mIsStream1)
            bindStream(ctx, 1, mpModel->getVertexBuffer(1), primitive.mVertexOffset[1], primitive.mStride[1]);
#if ZE_DX10
        // The offset is moved back by 16 bytes per vertex before the primitive's first, so
        // indexing lands on its cached data. With data at 4096 and a base of 100 the stream starts
        // at 2496, and vertex 100 is read at 2496 + 1600 = 4096. Uncached primitives clear the
        // stream instead.
        if (cached && shader) {
            const s64 base = s64(primitive.mBaseVertex) + primitive.mFirstVertex;
            bindStream(ctx, 2, shader->getStreamOutBuffer(), u32(s64(mpSOInfo->mpOffsets[p]) - 16 * base),
                       uModel::kStreamOutStride);
        } else {
            bindStream(ctx, 2, nullptr, 0, 0);
        }
#endif
        // Called once the previous run is flushed, so a pass that gathers data per run adds this
        // primitive to the right one.
        pass.taken(p);
        if (first < 0)
            first = p;
        last = p;
        batchCached = cached;
    }
    // The last run has no following primitive to close it, so it is drawn here.
    flush();
}

// Decides whether a primitive is drawn in this pass. The cheap record and material tests run first
// and the cull test last.
bool uModel::takesPrimitive(const cTrans* ctx, u32 p, s32 mask, const PrimitivePass& pass,
                            u32 lodMask) const {
    const rModel::Primitive& primitive = mpModel->getPrimitives()[p];
    const cMaterial* material = getMaterial(primitive.mMaterial);
    // The order matters: the material is checked for null before takes() dereferences it. A level
    // mask of 0 rejects each primitive.
    if (!(primitive.mLodMask & lodMask) || !isPartsDisp(primitive.mPart) || !primitive.mEnable || !material ||
        !pass.takes(*material, primitive.mFlags) || !pass.takesPart(primitive.mPart))
        return false;
#if !ZE_DX10
    // A joint group without room in the joint table is not drawn: its constant arrays would point past it.
    if (mJointNum > 0 && (primitive.mPalette >= mShaderSlotNum || mShaderSlot[primitive.mPalette] == kNoSlot))
        return false;
#endif
    // Jointed and rigid models have separate cull tests; for both a negative result means culled.
    return (mJointNum > 0 ? cullPrimitive(ctx, p, mask) : cullPrimitiveRigid(ctx, p, mask)) >= 0;
}

// Skips the call when the block already records the same buffer, offset and stride, so drawLoop
// can ask for every primitive without repeated binds. A null buffer matches only if the recorded
// offset and stride equal the given ones too.
void uModel::bindStream(cTrans* ctx, u32 index, cTrans::VertexBuffer* buffer, u32 offset, u32 stride) {
    const cTrans::StreamSource& source = ctx->getBlock().mStream.mSource[index];
    if (source.mpBuffer == (buffer ? buffer->getBuffer() : nullptr) && source.mOffset == offset &&
        source.mStride == stride)
        return;
    ctx->setModelStream(index, buffer, offset, stride);
}
