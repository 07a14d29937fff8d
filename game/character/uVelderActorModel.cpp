/*
 * Coats a character model with a second drawn layer, ice or carbon, that fades in over a set time.
 * Each move advances a small state machine which picks the texture set and look values, and runs
 * the opacity from 0 to 1. The main pass reads that state: while a coating exists, the model's
 * primitives are drawn first and its freeze primitives are then walked again with the coating's
 * own states and constants. Move and draw share only the member fields, many of which are also
 * exposed as editable properties.
 */
#include "uVelderActorModel.h"
#include "sResource.h"

#include "ZeProperty.h"
#include "cFreezeLook.h"
#include "cMaterial.h"
#include "rTexture.h"
#include "sVelderMain.h"

#include <algorithm>

ZE_CLASS_DEFINE(uVelderActorModel, uActorModel, Unit)

namespace {

// The three values that differ between the coatings; the remaining look fields keep their values
// when a freeze starts.
struct ActorLook {
    f32 mFresnelFactor;
    f32 mSpecularPow;
    f32 mNormalFactor;
};
constexpr ActorLook kIce{0.05f, 16.0f, 15.0f};
constexpr ActorLook kCarbon{0.0f, 1.0f, 0.0f};

}  // namespace

uVelderActorModel::uVelderActorModel() {
    // The order must match cFreezeLook::kMapNames, since index i pairs a name with a member. A map
    // that fails to load leaves null in its slot.
    rTexture** const textures[] = {&mpIceBase,    &mpIceNormal,    &mpIceMask,
                                   &mpCarbonBase, &mpCarbonNormal, &mpCarbonMask};
    for (u32 i = 0; i < cFreezeLook::kMapNum; ++i)
        *textures[i] = static_cast<rTexture*>(
            velderLoadOptional(&rTexture::sClassRecord, cFreezeLook::kMapNames[i], sResource::RequestLoad));
    useSet(mpIceBase, mpIceNormal, mpIceMask);
}

uVelderActorModel::~uVelderActorModel() {
    // The three mpFreezeTex pointers are left out because they alias one of these sets; releasing
    // them too would drop a reference twice.
    for (rTexture* texture :
         {mpIceBase, mpIceNormal, mpIceMask, mpCarbonBase, mpCarbonNormal, mpCarbonMask}) {
        if (texture)
            texture->release();
    }
}

void uVelderActorModel::registerProperties(ZePropertyList& list) {
    uActorModel::registerProperties(list);
    using P = ZeProperty;
    const auto real = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    const auto flag = [&](const char* name, bool* field) { list.add(P(name, P::TypeBool, 0, this, field)); };

    list.addPage(this, "Freeze");
    list.addPage(this, "Set");
    // mFreezeSet and mFreezeTimeMax appear again on the "Control" page, bound to the same fields,
    // so either page edits the same value.
    flag("mFreezeSet", &mFreezeSet);
    real("mFreezeTimeMax", &mFreezeTimeMax);
    flag("mIsCarbon", &mIsCarbon);
    list.addPageEnd(this);
    list.addPage(this, "Control");
    flag("mFreezeSet", &mFreezeSet);
    list.add(P("mFreezeRno", P::TypeU32, 0, this, &mFreezeRno));
    real("mFreezeRadius", &mFreezeRadius);
    real("mFreezeTimeMax", &mFreezeTimeMax);
    real("mFreezeTimeNow", &mFreezeTimeNow);
    list.addPageEnd(this);
    list.addPage(this, "Sphere");
    list.add(P("mSphereCenter", P::TypeVector3, 0, this, &mSphereCenter));
    real("mSphereRadius", &mSphereRadius);
    real("mSphereBandWidth", &mSphereBandWidth);
    list.addPageEnd(this);
    list.addPage(this, "Material");
    real("mFresnelBias", &mFresnelBias);
    real("mFresnelFactor", &mFresnelFactor);
    real("mEnvmapPower", &mEnvmapPower);
    real("mSpecularPow", &mSpecularPow);
    real("mNormalBias", &mNormalBias);
    real("mNormalFactor", &mNormalFactor);
    flag("mFogEnable", &mFogEnable);
    real("mIceTransparency", &mIceTransparency);
    list.add(P("mTransmit", P::TypeVector3, 0, this, &mTransmit));
    list.addPageEnd(this);
    list.addPage(this, "Textures");
    // Order here is the set in use, then ice, then carbon, unlike the constructor's array, which
    // has no set in use.
    rTexture** const textures[] = {&mpFreezeTexBase, &mpFreezeTexNormal, &mpFreezeTexMask,
                                   &mpIceBase,       &mpIceNormal,       &mpIceMask,
                                   &mpCarbonBase,    &mpCarbonNormal,    &mpCarbonMask};
    cFreezeLook::addTextureProperties(list, this, textures);
    list.addPageEnd(this);
    list.addPageEnd(this);
}

void uVelderActorModel::move() {
    uActorModel::move();
    updateFreeze();
}

void uVelderActorModel::useSet(rTexture* base, rTexture* normal, rTexture* mask) {
    mpFreezeTexBase = base;
    mpFreezeTexNormal = normal;
    mpFreezeTexMask = mask;
}

void uVelderActorModel::updateFreeze() {
    if (!mFreezeSet) {
        // A negative band ends the coating only while mSphereRadius is 0, because hasCoating()
        // accepts either. Resetting the step makes the next set flag start a new fade.
        mSphereBandWidth = -1.0f;
        mFreezeRno = FreezeStart;
        return;
    }
    if (mFreezeRno == FreezeStart) {
        mFreezeTimeNow = mFreezeTimeMax;
        // A band of 0 already satisfies hasCoating(), so the coating pass runs from this frame
        // although the radius is 0.
        mSphereBandWidth = 0.0f;
        mSphereRadius = 0.0f;
        mIceTransparency = 0.0f;
        // Read only at the start: changing mIsCarbon during a fade has no effect until the flag
        // has been off for one update and is set again.
        if (mIsCarbon)
            useSet(mpCarbonBase, mpCarbonNormal, mpCarbonMask);
        else
            useSet(mpIceBase, mpIceNormal, mpIceMask);
        const ActorLook& look = mIsCarbon ? kCarbon : kIce;
        mFresnelFactor = look.mFresnelFactor;
        mSpecularPow = look.mSpecularPow;
        mNormalFactor = look.mNormalFactor;
        mFreezeRno = FreezeFading;
    }
    if (mFreezeRno != FreezeFading)
        return;
    // The fade starts in the frame the coating is set.
    mFreezeTimeNow -= sVelderMain::getStepDelta();
    // With a maximum of 5 and a step of 1, the first frame gives 1 - 4/5 = 0.2 and the fifth
    // reaches 0 and finishes. A fade started with a maximum of 0 goes straight to the other
    // branch, so it does not divide by zero.
    if (mFreezeTimeNow > 0.0f) {
        mIceTransparency = 1.0f - mFreezeTimeNow / mFreezeTimeMax;
    } else {
        mIceTransparency = 1.0f;
        mFreezeRno = FreezeDone;
    }
}

/// The model's primitive walk again over its freeze primitives, each set up with the coating.
struct uVelderActorModel::CoatingPass final : ColourPathPass {
    CoatingPass(uVelderActorModel& unit, u32 drawKey, s32 technique)
        : ColourPathPass(unit, drawKey), mUnit(unit), mTechnique(technique) {}
    bool takes(const cMaterial& material, u32) const override {
        return cFreezeLook::isFreezeMaterial(material);
    }
    void bind(cTrans* ctx, cMaterial& material, bool cached) override {
        mUnit.applyMaterial(ctx, &material);
        // The freeze material's variants a, b and c pick the pipeline a + 7 b + 35 c.
        u32 pipeline = material.getFragment(0) + 7 * material.getFragment(1) + 35 * material.getFragment(2);
        // Replaces variant a with 6 and keeps b and c: a=2, b=3, c=1 gives 2 + 21 + 35 = 58, which
        // becomes 56 + 6 = 62.
        if (cached)
            pipeline = pipeline / 7 * 7 + 6;
        // Switches only when the technique or the 21-bit variant field differs from what the
        // context already holds.
        if (ctx->getTechnique() != u32(mTechnique) ||
            ((ctx->getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF) != pipeline)
            ctx->setTechnique(u32(mTechnique), pipeline);
        cTrans::Block& block = ctx->getBlock();
        // Written after applyMaterial so that the coating's two state words are the ones left in
        // the block.
        block.mDrawState = kCoatingDepth;
        block.mBlend = kCoatingBlend;
        const cTrans::Rect& rect = block.mViewportRect;
        // The floor of 1 keeps an empty viewport from dividing by zero below. Dividing by the size
        // turns pixels into screen fractions: a factor of 15 at width 1920 gives about 0.0078.
        const f32 width = f32(std::max(rect.x1 - rect.x0, 1)), height = f32(std::max(rect.y1 - rect.y0, 1));
        const cFreezeLook look =
            cFreezeLook::of(mUnit,
                            ZeVector4(mUnit.mNormalFactor / width, mUnit.mNormalFactor / height,
                                      mUnit.mNormalBias + 1.0f, 0.0f),
                            material.getTransparency());
        look.write(ctx);
    }

    uVelderActorModel& mUnit;
    s32 mTechnique;
};

// The main pass: an uncoated model draws its depth first and then its primitives; a coated one (the
// freeze look) draws its primitives and then the coating over them. Other passes draw as a plain model.
void uVelderActorModel::draw(cTrans* ctx) {
    if (ctx->getBlock().getPassKind() != cTrans::Block::PassMain) {
        uModel::draw(ctx);
        return;
    }
    if (!mpModel)
        return;
    const s32 mask = cullTest(ctx);
    if (mask < 0)
        return;
    ZeVector3 pos;
    getDrawPos(pos);
    mShape.blend(*ctx);
    setupDraw(ctx, pos);
    // Without a coating this frame needs no second walk, so it ends after the depth and colour
    // draws.
    if (!hasCoating()) {
        drawZPrepass(ctx, pos, mask);
        drawPrimitives(ctx, pos, mask, -1);
        return;
    }
    drawPrimitives(ctx, pos, mask, -1);
    const s32 technique = cFreezeLook::findTechnique();
    // No technique leaves the model drawn uncoated; it also keeps the unsigned casts in bind()
    // from seeing a negative number.
    if (technique < 0)
        return;
    const s32 depth = getViewDepth(ctx, pos);
    CoatingPass pass(*this, drawKeyAt(depth), technique);
    // A model without joints uses 0 instead of asking for a level of detail by depth.
    pass.mLodMask = mJointNum > 0 ? getLod(depth) : 0;
    drawLoop(ctx, mask, pass);
}
