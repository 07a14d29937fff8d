// Drawing: the draw's gates, the transparency with the parent's and the near fade, and the per-material
// opacity and light-map scale.
#include "GameShared.h"
#include "uCharacter.h"

#include "cFreezeLook.h"
#include "cMaterialStandard.h"
#include "cPlayer.h"
#include "sShaderNames.h"
#include "sVelderMain.h"
#include "uCloth.h"
#include "uCtrlCamera.h"

namespace {

constexpr f32 kNearFadeRange = 400.0f;  // from the local player's camera
constexpr f32 kNearFadeClear = 50.0f;   // fully transparent at this distance or nearer
constexpr u32 kNoFadeMark = 0x20;       // the main object's system flag that keeps meshes unmarked
constexpr u32 kFlag1SortTransparent = 1u << 12;

/// The local player's camera position; false without a local camera.
bool localCameraPos(ZeVector3& out) {
    const cPlayer* local = cPlayer::getLocal();
    const uCtrlCamera* camera = local ? local->getCtrlCam() : nullptr;
    if (!camera)
        return false;
    ZeVector3 target;
    camera->getCameraPosTarget(out, target);
    return true;
}

}  // namespace

void uCharacter::draw(cTrans* ctx) {
    if (!mpModel || (mUCharFlag1 & Flag1NoDraw))
        return;
    // Counted down ahead of the culling tests, so the wait also runs out while the character is
    // off screen. It holds back only enemy-controlled humans, mechs and creatures.
    if (mDrawWaitTimer > 0.0f)
        mDrawWaitTimer -= frameStep();
    if (mDrawWaitTimer > 0.0f && mControlStatus == ControlEnemy &&
        (mGroup == GroupHuman || mGroup == GroupMech || mGroup == GroupCreature))
        return;
    const auto* parent = zeCast<uCharacter>(getParent());
    if (isCulled() || (parent && parent->isCulled()) || !isVisibleAlpha())
        return;
    // The glass look belongs to the main pass; in other passes a dissolving character is drawn
    // like any other.
    if (ctx->getBlock().getPassKind() == cTrans::Block::PassMain && isDissolving())
        drawDissolve(ctx);
    else
        uModel::draw(ctx);
    if (mpCloth)
        mpCloth->draw(ctx);
}

/// The colour primitives with the glass look of the freeze technique over their own pipelines; a primitive
/// whose set-up is refused (no such technique, no standard material) is drawn as usual.
struct uCharacter::GlassPass final : ColourPathPass {
    GlassPass(uCharacter& unit, u32 drawKey) : ColourPathPass(unit, drawKey), mUnit(unit) {}
    bool takes(const cMaterial& material, u32) const override { return !(material.getType() & 16); }
    void bind(cTrans* ctx, cMaterial& material, bool cached) override {
        // The material's normal set-up comes first, and the glass technique and blend are then
        // laid over it. A refused primitive simply keeps that set-up.
        mUnit.applyMaterial(ctx, &material);
        const bool glass = mTechnique >= 0 && zeCast<cMaterialStandard>(&material);
        if (glass)
            ctx->setTechnique(u32(mTechnique), material.getPipeline());
        if (cached)
            bindCachedSkin(ctx);
        if (!glass)
            return;
        const cFreezeLook look =
            cFreezeLook::of(mUnit, ZeVector4(1.0f, mUnit.mNormalWrap, mUnit.mNormalBias + 1.0f, 0.0f),
                            material.getTransparency());
        look.write(ctx);
        if (look.mTransparency < 1.0f)
            ctx->getBlock().mBlend = cMaterial::kBlendAlpha;
    }

    uCharacter& mUnit;
    s32 mTechnique = cFreezeLook::findTechnique();
};

void uCharacter::drawDissolve(cTrans* ctx) {
    const s32 mask = cullTest(ctx);
    if (mask < 0)
        return;
    ZeVector3 pos;
    getDrawPos(pos);
    mShape.blend(*ctx);
    setupDraw(ctx, pos);
    drawZPrepass(ctx, pos, mask);
    // One depth serves both the sort key and the level of detail, so the two agree for the whole
    // pass.
    const s32 depth = getViewDepth(ctx, pos);
    GlassPass pass(*this, drawKeyAt(depth));
    pass.mLodMask = mJointNum > 0 ? getLod(depth) : 0;
    drawLoop(ctx, mask, pass);
}

// The final value is the parent's transparency times the near fade times the character's own. With
// a living parent the distance is measured from the parent's position, so that parts carried by
// one body fade together.
void uCharacter::setDrawAlpha(f32 transparency, bool near) {
    f32 parentAlpha = 1.0f;
    ZeVector3 point = getPos();
    if (const auto* parent = zeCast<uCharacter>(getParent()); isAlive(parent)) {
        parentAlpha = parent->mRenderInfo.getTransparency();
        point = parent->getPos();
    }
    f32 fade = 1.0f;
    bool fading = false;
    ZeVector3 camera;
    if ((mUCharFlag0 & Flag0NearFade) && near && localCameraPos(camera)) {
        const f32 distance = length(point - camera);
        if (distance < kNearFadeRange) {
            // The fade is linear between the two limits: at a distance of 225 it is (225 - 50) /
            // 350 = 0.5.
            fading = true;
            fade = distance <= kNearFadeClear
                       ? 0.0f
                       : (distance - kNearFadeClear) / (kNearFadeRange - kNearFadeClear);
        }
    }
    // This flag wants the meshes marked as transparent but not faded, so it overrides the distance
    // fade.
    if (mUCharFlag1 & kFlag1SortTransparent) {
        fading = true;
        fade = 1.0f;
    }
    const sVelderMain* main = sVelderMain::getInstance();
    const bool mark = fading && !(main && (main->mSystemFlag & kNoFadeMark));
    // The meshes' transparent mark is the materials' 0x10000000 bit.
    for (u32 i = 0; i < getMaterialNum(); ++i)
        getMaterial(i)->setZThrough(mark);
    // Without the mark the near fade is dropped as well; only the parent's and the character's own
    // transparency remain.
    if (!mark)
        fade = 1.0f;
    // A parent that is not opaque may already carry the same fade; applying it again would turn
    // 0.5 into 0.25.
    if (parentAlpha != 1.0f)
        fade = 1.0f;
    mRenderInfo.setTransparency(parentAlpha * fade * transparency);
}

void uCharacter::updateTransparency() {
    if (mControlStatus != ControlPlayer || isPuppet())
        applyTransparencyNear();
    else if (cPlayer::findNoByChar(this) < 0)
        applyTransparency();
}

void uCharacter::applyTransparency() {
    setDrawAlpha(mTransparency, false);
    if (mRenderInfo.getTransparency() <= 0.0f)
        mMomentFlag |= MomentTransparent;
}

void uCharacter::applyTransparencyNear() { setDrawAlpha(mTransparency, true); }

void uCharacter::applyMaterial(cTrans* ctx, cMaterial* material) {
    u32 number = kMaterialNum;
    // `number` stays at kMaterialNum when the material is not one of the character's own, which
    // makes the opacity below read as 1.
    for (u32 i = 0; i < getMaterialNum(); ++i) {
        if (getMaterial(i) == material) {
            number = i;
            break;
        }
    }
    if (auto* standard = zeCast<cMaterialStandard>(material)) {
        const ZeVector3 scale = getMaterialLightMapScale(number);
        if (standard->getLightMapScale() != scale)
            standard->setLightMapScale(scale);
    }
    uModel::applyMaterial(ctx, material);
    // Material numbers past the table read as opaque.
    const f32 opacity = number < kMaterialNum ? f32(mMaterialTransparency[number]) / 255.0f : 1.0f;
    if (opacity >= 1.0f)
        return;
    // Written after the base class has applied the material, so that this factor and blend mode
    // are the ones in force for the draw.
    ctx->setFloat(gCvBlendFactor, material->getBaseMapFactor().w * material->getTransparency() * opacity);
    ctx->getBlock().mBlend = cMaterial::kBlendAlpha;
}

// Rebuilds world matrices in one pass over the joints, so a parent has to come before its children
// in the array. The excluded joint keeps the matrix it has, and its children follow that one.
void uCharacter::recalcJoints(s32 excluded) {
    const ZeMatrix& world = *uCoord::getWorldMatrix(-1);
    for (u32 j = 0; j < mJointNum; ++j) {
        if (s32(j) == excluded)
            continue;
        Joint& joint = mpJoint[j];
        ZeMatrix local;
        joint.getMatrix(local);
        for (u32 r = 0; r < 3; ++r)
            local.setRow(r, local.row(r) * joint.mScale[r], 0.0f);
        // A parent number outside the array marks a root, which hangs on the character's own world
        // matrix. The scale is already in the parent's matrix, so children inherit it.
        joint.mWorldMat = local * (joint.mParent < mJointNum ? mpJoint[joint.mParent].mWorldMat : world);
    }
}
