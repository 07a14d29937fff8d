// The model unit's per-draw parameters, joint palettes, stream-out cache and foot placement.
#include "ZeShapes.h"
#include "cMaterial.h"
#include "rModel.h"
#include "sCollision.h"
#include "sLight.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uModel.h"

#include <cstring>

namespace {

constexpr f32 kFootEpsilon = 1.1920929e-7f;
constexpr u32 kFootAttrMask = 0x3FFFFF00;

/// Pass kinds that are lit.
bool isLitPass(u32 kind) {
    return kind == cTrans::Block::PassMain || kind == cTrans::Block::PassReflection ||
           kind == cTrans::Block::PassEnvMapFace;
}

#if ZE_DX10
constexpr u64 kStreamOutBytes = 4194304;
constexpr u32 kStreamOutBatchMask = 0x29;
constexpr u32 kStreamOutBlend = 0x01220122;
constexpr u32 kStreamOutDepth = 0x07C842A0;

/// One stream-output declaration entry, laid out as the device's: semantic, index, start component,
/// component count, output slot.
struct StreamOutEntry {
    const char* mpSemantic;
    u32 mIndex;
    u8 mStart, mCount, mSlot;
};
/// The cached vertex: one four-component "PACKED" element. Static: the draw records its address.
const StreamOutEntry kPackedDecl[] = {{"PACKED", 0, 0, 4, 0}};

/// A material record the stream-out cache cannot hold.
bool isUncachedMaterial(const rModel::Material& material) {
    const u32 digit = material.mPipelineWord & 0xF;
    return (material.mFlags & rModel::Material::KindStretchOnly) != 0 || digit == 1 || digit == 4;
}

u32 vertexCount(const rModel::Primitive& primitive) {
    return u32(primitive.mLastVertex) - primitive.mFirstVertex + 1;
}
#endif

}  // namespace

#if ZE_DX10
void uModel::updateStreamOut() {
    if (!mpSOInfo || !mpModel)
        return;
    u32 lodMask = 0, draws = 0;
    for (u32 i = 0; i < kContextMax; ++i) {
        lodMask |= mpSOInfo->mLodMask[i];
        draws += mpSOInfo->mDrawNum[i];
        mpSOInfo->mLodMask[i] = 0;
        mpSOInfo->mDrawNum[i] = 0;
    }
    const u32 primitiveNum = mpModel->getPrimitiveNum();
    std::memset(mpSOInfo->mpBits, 0, sizeof(u32) * ((primitiveNum + 31) / 32));
    sShader* shader = sShader::spInstance;
    const sRender* render = sRender::spInstance;
    if (!mRenderInfo.mSOEnable || draws < 3 || !shader || !render)
        return;

    const rModel::Primitive* primitives = mpModel->getPrimitives();
    const rModel::Material* materials = mpModel->getMaterials();
    u64 vertexNum = 0;
    s64 firstVertex = 0;
    for (u32 p = 0; p < primitiveNum; ++p) {
        const rModel::Primitive& primitive = primitives[p];
        if (!(primitive.mLodMask & lodMask) || !isPartsDisp(primitive.mPart) ||
            primitive.mMaterial >= mpModel->getMaterialNum() ||
            isUncachedMaterial(materials[primitive.mMaterial]))
            continue;
        mpSOInfo->mpBits[p / 32] |= 1u << (p % 32);
        vertexNum += vertexCount(primitive);
        const s64 first = s64(primitive.mBaseVertex) + primitive.mFirstVertex;
        firstVertex = first > firstVertex ? first : firstVertex;
    }
    if (vertexNum == 0)
        return;
    // Later offsets are at least 16 x F, so that no primitive's stream offset goes negative. A request that
    // cannot fit, or a buffer already full, leaves the counter alone so that it never wraps.
    const u64 floor = uModel::kStreamOutStride * u64(firstVertex);
    const u64 size = uModel::kStreamOutStride * vertexNum;
    u64 offset = kStreamOutBytes;
    if (floor < kStreamOutBytes && size < kStreamOutBytes && shader->getStreamOutCount() < kStreamOutBytes) {
        if (shader->getStreamOutCount() < floor)
            shader->addStreamOut(u32(floor));
        offset = shader->addStreamOut(u32(size));
    }
    if (offset + size >= kStreamOutBytes) {
        std::memset(mpSOInfo->mpBits, 0, sizeof(u32) * ((primitiveNum + 31) / 32));
        return;
    }
    u32 at = u32(offset);
    for (u32 p = 0; p < primitiveNum; ++p) {
        if (mpSOInfo->mpBits[p / 32] >> (p % 32) & 1) {
            mpSOInfo->mpOffsets[p] = at;
            at += uModel::kStreamOutStride * vertexCount(primitives[p]);
        }
    }
    mpSOInfo->mFrame = render->getFrameCounter();
    mRenderInfo.mSOActive = 1;
}
#endif

void uModel::setupDraw(cTrans* ctx, const ZeVector3&) {
    const ZeMatrix& world = *uCoord::getWorldMatrix(-1);
    if (mpModel && mJointNum > 0) {
        // Written as values, not as references to the model: draws are submitted a frame later.
        const ZeVector4& boxSize = mpModel->getBoxSize();
        const ZeVector4& boxOrigin = mpModel->getBoxOrigin();
        ctx->setVector(gCvQuantPosScale, ZeVector4(boxSize.x, boxSize.y, boxSize.z, 0.0f));
        ctx->setVector(gCvQuantPosOffset, ZeVector4(boxOrigin.x, boxOrigin.y, boxOrigin.z, 0.0f));
        const ZeVector3 scale = (mBoundingBoxMax - mBoundingBoxMin) * 0.55f;
        const ZeVector3 centre = (mBoundingBoxMin + mBoundingBoxMax) * 0.5f;
        ctx->setVector(gCvStreamOutQuantPosScale, ZeVector4(scale.x, scale.y, scale.z, 0.0f));
        ctx->setVector(gCvStreamOutQuantPosInvScale,
                       ZeVector4(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z, 1.0f));
        ctx->setVector(gCvStreamOutQuantPosOffset, ZeVector4(centre.x, centre.y, centre.z, 0.0f));
    }
    ctx->setMatrix(gCvWorld, world);
    ctx->setMatrix(gCvPrevWorld, mPrevWorldMat);
    if (mpModel && mJointNum > 0)
        writePalettes(ctx);
    if (isLitPass(ctx->getBlock().getPassKind()) && sLight::spInstance)
        sLight::spInstance->applyLights(ctx, mBoundingSphere, mLightGroup);
}

// Fills each palette's shader slot with the skin matrices of its joints (the inverse bind matrix times the
// joint's world matrix), stored transposed as three rows of four. After the first slot, the stream-out pass
// is drawn when its record belongs to this frame.
void uModel::writePalettes([[maybe_unused]] cTrans* ctx) {
    sShader* shader = sShader::spInstance;
    if (!shader)
        return;
    const ZeMatrix* inverse = mpModel->getInverseMatrices();
    for (u32 i = 0; i < mShaderSlotNum; ++i) {
        auto* out = static_cast<f32*>(shader->getObjectSpan(mShaderSlot[i]));
        if (!out)
            continue;
        const rModel::Palette& palette = mpModel->getPalettes()[i];
        for (u32 k = 0; k < palette.mJointNum; ++k, out += 12) {
            const u32 j = palette.mJoint[k];
            const ZeMatrix skin = j < mJointNum ? inverse[j] * mpJoint[j].mWorldMat : ZeMatrix::identity();
            for (u32 r = 0; r < 3; ++r) {
                for (u32 c = 0; c < 4; ++c)
                    out[r * 4 + c] = skin.m[c][r];
            }
        }
        if (mRenderInfo.mMotionBlurWait != 0)
            --mRenderInfo.mMotionBlurWait;
#if ZE_DX10
        const sRender* render = sRender::spInstance;
        if (i == 0 && mpSOInfo && shader->getStreamOutBuffer() && render &&
            mpSOInfo->mFrame == render->getFrameCounter())
            drawStreamOut(ctx);
#endif
    }
}

#if ZE_DX10
// Runs the skinning pass for the primitives marked in `mpSOInfo`'s bits, writing their vertices to the
// shader system's stream-out buffer. Neighbouring marked primitives whose batch bits join them go out as one
// draw; the draw key is 0 for the pass and restored after.
void uModel::drawStreamOut(cTrans* ctx) {
    sShader* shader = sShader::spInstance;
    if (!mpSOInfo || !mpModel || !shader)
        return;
    for (u32 stream = 0; stream < 3; ++stream)
        ctx->setModelStream(stream, nullptr, 0, 0);
    cTrans::Block& block = ctx->getBlock();
    block.mBlend = kStreamOutBlend;
    block.mDrawState = kStreamOutDepth;
    const u32 key = ctx->getKey();
    ctx->setKey(0);
    cTrans::VertexBuffer* target = shader->getStreamOutBuffer();
    const u32 technique = shader->getTechnique("tCvMaterialStreamOut");
    const rModel::Primitive* primitives = mpModel->getPrimitives();
    s64 first = -1, last = -1;
    auto flush = [&] {
        if (first < 0)
            return;
        const rModel::Primitive& a = primitives[first];
        const rModel::Primitive& b = primitives[last];
        ctx->drawStreamOut(target, mpSOInfo->mpOffsets[first], u32(a.mBaseVertex + a.mFirstVertex),
                           u32(b.mLastVertex) - a.mFirstVertex + 1, kPackedDecl, 1, uModel::kStreamOutStride);
        first = -1;
    };
    u32 material = ~0u;
    for (u32 p = 0; p < mpModel->getPrimitiveNum(); ++p) {
        if (!(mpSOInfo->mpBits[p / 32] >> (p % 32) & 1))
            continue;
        const rModel::Primitive& primitive = primitives[p];
        if (first < 0 || s64(p) != last + 1 ||
            (primitive.mBatch & kStreamOutBatchMask) != kStreamOutBatchMask)
            flush();
        if (primitive.mFlags & rModel::Primitive::FlagShapeTextures)
            bindShapeTextures(p, ctx);
        if (primitive.mMaterial != material) {
            material = primitive.mMaterial;
            ctx->setVertexDecl(shader->getDecl(primitive.mStreamOutDecl));
            const cMaterial* unitMaterial = getMaterial(material);
            ctx->setTechnique(technique, unitMaterial ? unitMaterial->getSkin() : 0);
            ctx->setPass(0);
        }
        if (primitive.mPalette < mShaderSlotNum)
            shader->setObjectTable(*ctx, mShaderSlot[primitive.mPalette]);
        ctx->setModelStream(0, mpModel->getVertexBuffer(0), primitive.mVertexOffset[0], primitive.mStride[0]);
        if (first < 0)
            first = p;
        last = p;
    }
    flush();
    ctx->setKey(key);
}
#endif

// Called by the leg solvers after the pose. The segment runs past the joint by the heel height, and the
// joint is set short of the hit by the heel height. With ankle adjustment the foot also turns to the
// surface's slope. `AttrLanded` is set only on the first grounded update, `AttrGrounded` while the ground is
// found.
bool uModel::adjustFoot(Joint& joint, const ZeVector3& point) {
    if (!mFootAdjust)
        return false;
    ZeVector3 dir = joint.mWorldMat.translation() - point;
    const f32 len = length(dir);
    if (len >= kFootEpsilon)
        dir = dir * (1.0f / len);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    ZePlane plane;
    const ZeLineSegment segment(point, point + dir * (len + mHeelHeight));
    const u32 flags =
        collision ? collision->checkSegment(segment, &hit, &plane, nullptr, 0xFFFFFFFF, kFootAttrMask) : 0;
    if (!(flags & 3)) {
        joint.mAttr &= u8(~(Joint::AttrGrounded | Joint::AttrLanded));
        return false;
    }
    const ZeVector3 foot = point + dir * (length(hit - point) - mHeelHeight);
    if (mAnkleAdjust) {
        ZeVector3 n = plane.normal();
        const f32 nLen = length(n);
        if (nLen >= kFootEpsilon)
            n = n * (1.0f / nLen);
        const ZeVector3 up(0.0f, 1.0f, 0.0f);
        const f32 c = dot(n, up);
        ZeQuaternion turn;
        if (c < -0.999f) {
            const ZeVector3 axis = normalize(cross(up, ZeVector3(1.0f, 0.0f, 0.0f)));
            turn = ZeQuaternion(axis.x, axis.y, axis.z, 0.0f);
        } else {
            const f32 s = zeSqrt(2.0f * (1.0f + c));
            const ZeVector3 v = cross(up, n) * (1.0f / s);
            turn = ZeQuaternion(v.x, v.y, v.z, s * 0.5f);
        }
        joint.mWorldMat.setRow(3, ZeVector3(), 1.0f);
        joint.mWorldMat = joint.mWorldMat * quatToMatrix(turn);
    }
    joint.mWorldMat.setRow(3, foot, 1.0f);
    if (joint.mAttr & Joint::AttrGrounded)
        joint.mAttr &= u8(~Joint::AttrLanded);
    else
        joint.mAttr |= Joint::AttrLanded;
    joint.mAttr |= Joint::AttrGrounded;
    return true;
}
