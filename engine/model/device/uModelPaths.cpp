// The model unit's draw: pass dispatch, the primitive loop shared by the draw paths, and the colour path.
#include "ZeShapes.h"
#include "cMaterial.h"
#include "cTransBuffer.h"
#include "rModel.h"
#include "sLight.h"
#include "sShader.h"
#include "uModel.h"

namespace {

constexpr u32 kStreamOutDecl = 14;
constexpr u32 kStreamOutStride = 16;
constexpr f32 kLargest = 3.4028235e38f;

/// Pass kinds of the render state's pass word.
enum PassKind : u32 { PassMain = 1, PassReflection = 2, PassEnvMapFace = 16 };

}  // namespace

void uModel::getDrawPos(ZeVector3& out) const {
    out = ZeVector3(mBoundingSphere.x, mBoundingSphere.y, mBoundingSphere.z);
    const cUnit* top = getParent();
    if (!top)
        return;
    // Attached models take the position of the unit that carries them all.
    for (u32 depth = 0; depth < 256; ++depth) {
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

void uModel::draw(cTrans* ctx) {
    if (!mpModel)
        return;
    const s32 mask = cullTest(ctx);
    if (mask < 0)
        return;
    ZeVector3 pos;
    getDrawPos(pos);
    mShape.blend(*ctx);
    setupDraw(ctx, pos);
    switch (ctx->getBlock().mFlags & 0xFF) {
    case PassMain:
        drawPrimitives(ctx, pos, mask, -1);
        break;
    case PassReflection:
    case PassEnvMapFace:
        drawPrimitives(ctx, pos, mask, 4);
        break;
    default:
        break;
    }
}

s32 uModel::drawPrimitives(cTrans* ctx, const ZeVector3& pos, s32 mask, s32 lod) {
    if (!mpModel)
        return 0;
    const bool jointed = mJointNum > 0;
    const s32 depth = getViewDepth(ctx, pos);
    PrimitivePass pass;
    pass.mLodMask = jointed ? (lod >= 0 ? u32(lod) : getLod(depth)) : 0;
    pass.mBatchMask = 0x8B;
    pass.mIsColour = true;
    pass.mDrawKey = jointed ? getBiasedDepthKey(depth) : u32(256 * mRenderInfo.mPriorityBias);
    drawLoop(ctx, mask, pass);
    return 0;
}

u32 uModel::primitiveSortKey(const cTrans* ctx, u32 primitive, u32 drawKey) const {
    const rModel::Primitive& record = mpModel->getPrimitives()[primitive];
    const rModel::Bound* bound = mpModel->getPrimitiveBounds(primitive);
    if (!(record.mFlags & 0x80) || !bound || record.mBoundNum == 0)
        return drawKey;
    // Primitives that ask for it sort by their first bound record's centre.
    const ZeMatrix& carrier = mJointNum > 0 && bound->mJoint < mJointNum ? mpJoint[bound->mJoint].mWorldMat
                                                                         : *uCoord::getWorldMatrix(-1);
    const ZeVector3 centre =
        transformPoint(ZeVector3(bound->mSphere[0], bound->mSphere[1], bound->mSphere[2]), carrier);
    return getBiasedDepthKey(getViewDepth(ctx, centre));
}

void uModel::growBatchBox(ZeAabb& box, u32 primitive) const {
    const rModel::Bound* bound = mpModel->getPrimitiveBounds(primitive);
    if (!bound || mpModel->getPrimitives()[primitive].mBoundNum == 0)
        return;
    const ZeMatrix& world = *uCoord::getWorldMatrix(-1);
    ZeVector3 lo, hi;
    if (mRenderInfo.mVFCullLevel & (RenderInfo::CullScaled | RenderInfo::CullRotated)) {
        const f32 r = bound->mSphere[3] * largestRowLength(world);
        const ZeVector3 c =
            transformPoint(ZeVector3(bound->mSphere[0], bound->mSphere[1], bound->mSphere[2]), world);
        lo = c - ZeVector3(r, r, r);
        hi = c + ZeVector3(r, r, r);
    } else {
        lo = ZeVector3(bound->mMin[0], bound->mMin[1], bound->mMin[2]) + world.translation();
        hi = ZeVector3(bound->mMax[0], bound->mMax[1], bound->mMax[2]) + world.translation();
    }
    box.min = minimum(box.min, lo);
    box.max = maximum(box.max, hi);
}

void uModel::drawLoop(cTrans* ctx, s32 mask, const PrimitivePass& pass) {
    sShader* shader = sShader::spInstance;
    const bool jointed = mJointNum > 0;
    u8 partLods[kPartLodNum];
    if (jointed)
        countDraw(ctx, pass.mLodMask);
    else
        getPartLods(ctx, partLods);
    ctx->setModelIndexBuffer(mpModel->getIndexBuffer());
    const rModel::Primitive* primitives = mpModel->getPrimitives();
    const ZeAabb empty(ZeVector3(kLargest, kLargest, kLargest), ZeVector3(-kLargest, -kLargest, -kLargest));
    ZeAabb box = empty;
    s64 first = -1, last = -1;
    bool batchCached = false;
    u32 material = ~0u, palette = ~0u;
    bool materialCached = false;
    auto flush = [&] {
        if (first < 0)
            return;
        if (!jointed && pass.mIsColour && sLight::spInstance)
            sLight::spInstance->applyLightsToBox(ctx, box, mLightGroup);
        box = empty;
        const rModel::Primitive& a = primitives[first];
        const rModel::Primitive& b = primitives[last];
        ctx->drawIndexed(true, cTrans::TopologyTriangleStrip, b.mFirstIndex + b.mIndexNum - a.mFirstIndex,
                         a.mFirstIndex, a.mBaseVertex);
        first = -1;
    };
    for (u32 p = 0; p < mpModel->getPrimitiveNum(); ++p) {
        const rModel::Primitive& primitive = primitives[p];
        const u32 lodMask =
            jointed ? pass.mLodMask : (primitive.mPart < kPartLodNum ? partLods[primitive.mPart] : 0xFF);
        cMaterial* unitMaterial = getMaterial(primitive.mMaterial);
        if (!(primitive.mLodMask & lodMask) || !isPartsDisp(primitive.mPart) || !primitive.mEnable ||
            !unitMaterial || (pass.mIsColour && (unitMaterial->getType() & 16)))
            continue;
        if ((jointed ? cullPrimitive(ctx, p, mask) : cullPrimitiveRigid(ctx, p, mask)) < 0)
            continue;
        const bool cached = isStreamOutValid(p);
        const bool joins = first >= 0 && s64(p) == last + 1 &&
                           (primitive.mBatch & pass.mBatchMask) == pass.mBatchMask && cached == batchCached;
        if (!joins)
            flush();
        if (pass.mIsColour)
            unitMaterial->setSortKey(ctx, primitiveSortKey(ctx, p, pass.mDrawKey) +
                                              2 * (primitive.mSortOffset & 0x7F));
        if (primitive.mFlags & 1)
            bindShapeTextures(p, ctx);
        if (primitive.mMaterial != material || cached != materialCached) {
            material = primitive.mMaterial;
            materialCached = cached;
            if (shader)
                ctx->setVertexDecl(shader->getDecl(cached ? kStreamOutDecl : primitive.mDrawDecl));
            applyMaterial(ctx, unitMaterial);
            if (cached) {
                // Cached vertices are read through the stream-out skin digit.
                const u32 pipeline = (ctx->getSelect() >> cTrans::SelectVariantShift) & 0x1FFFFF;
                ctx->setTechnique(ctx->getTechnique(), pipeline / 7 * 7 + 6);
                ctx->setPass(0);
            }
        }
        if (primitive.mPalette != palette && primitive.mPalette < mShaderSlotNum && shader) {
            palette = primitive.mPalette;
            shader->setObjectTable(*ctx, mShaderSlot[palette]);
        }
        bindStream(ctx, 0, mpModel->getVertexBuffer(0), primitive.mVertexOffset[0], primitive.mStride[0]);
        if (pass.mIsColour)
            bindStream(ctx, 1, mpModel->getVertexBuffer(1), primitive.mVertexOffset[1], primitive.mStride[1]);
        if (cached && shader) {
            const s64 base = s64(primitive.mBaseVertex) + primitive.mFirstVertex;
            bindStream(ctx, 2, shader->getStreamOutBuffer(), u32(s64(mpSOInfo->mpOffsets[p]) - 16 * base),
                       kStreamOutStride);
        } else {
            bindStream(ctx, 2, nullptr, 0, 0);
        }
        if (!jointed && pass.mIsColour)
            growBatchBox(box, p);
        if (first < 0)
            first = p;
        last = p;
        batchCached = cached;
    }
    flush();
}

void uModel::bindStream(cTrans* ctx, u32 index, cTrans::VertexBuffer* buffer, u32 offset, u32 stride) {
    const cTrans::StreamSource& source = ctx->getBlock().mStream.mSource[index];
    if (source.mpBuffer == (buffer ? buffer->getBuffer() : nullptr) && source.mOffset == offset &&
        source.mStride == stride)
        return;
    ctx->setModelStream(index, buffer, offset, stride);
}
